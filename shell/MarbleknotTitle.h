// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Marbleknot title's answers to the engine's questions.

#include <memory>

#include "engine/VtrEngine.h"
#include "progress/ProgressLog.h"
#include "resources/PrefsFormat.h"
#include "shell/Startup.h"

class CMarbleknotTitle : public CVtrEngine {
public:
    static constexpr size_t kTitlePrefsSize = TitlePrefs::kSize;
    // The message that tells the helper program the title ends.
    static constexpr uint32_t kHelperMessage = 0x8103;

    CMarbleknotTitle(platform::Platform& platform, std::string commandLine);
    ~CMarbleknotTitle() override;

    std::string GetShortCode() override { return "MrblKnt"; }
    std::string GetTitleText() override { return "Tansel and Orrick Zuzodidovido"; }
    std::string GetVersionText() override { return "3.0"; }
    void ApplyStartupPrefs() override;
    void NotifyHelperOnce() override;
    const ModuleHandlers* GetModuleHandlers(int module) override;
    void Quit() override;
    int16_t RunAdultOptions() override;
    int32_t GetHomeModule() override { return 4; }
    void* GetTitlePrefs(size_t* size) override;
    void OnTitlePrefsLoaded() override;
    int16_t GetIntroRepeatCount() override { return 0; }
    const char* GetGradeCode() override { return "Zozoziv"; }
    double GetPaletteGamma(int /*palette*/) override { return 1.0; }
    void GetScreenSize(int32_t* width, int32_t* height) override;

    TitlePrefs titlePrefs;
    // The child's progress record, opened as the engine starts (after the
    // preferences, whose folder it shares); the activity reaches it through the
    // call state.
    std::unique_ptr<progress::ProgressLog> progressLog;
    // Whether the record is kept in a file; without it the sets' levels are kept
    // for the run only (a scripted run without a child's folder).
    bool keepProgress = true;
    // The media check and CD prompt that the resource files ask.
    StartupMediaGuard mediaGuard{*this};

protected:
    // The whole search: program folder, configured folder, CD drives, CD prompt.
    bool FindResourceFolder() override;
};
