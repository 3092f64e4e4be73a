// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of marbleknot and the discovery of its installation: refusing a second
// copy and too few colours, reading the installation settings (registry and
// QUORIN.INI) and switches, finding the resource folder (program folder, configured
// folder, the folder with the short code, CD drives, then the CD prompt), and the
// media check and retry prompt that the resource layer asks while the title runs.
// All on the user-interface thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "resources/MediaGuard.h"

class CVtrEngine;

inline constexpr const char* kQuorinIni = "QUORIN.INI";
inline constexpr const char* kTooFewColoursText =
    "This program requires a video mode capable of displaying at least 256 simultaneous colors";
inline constexpr const char* kCdPromptText =
    "Unable to read from application CD. Please insert CD and press OK\nor press CANCEL to exit program.";

// "Software\Quorin\<title text>\<version>".
std::string TitleRegistryKey(CVtrEngine& engine);

// Refuses a second copy (a window with the engine's caption, which is brought to the
// front, or the instance lock held elsewhere), saying so in one line on standard
// error, and a display below 8 bits per pixel. False ends the program at once. The main frame and view are made by the caller.
bool ApplicationStart(CVtrEngine& engine, int bitsPerPixel);

// The media check and retry prompt, installed into the resource files with
// SetMediaGuard. The two flags are the prompt's own: the check is armed once the
// start-up search is over, and once the user cancelled every later prompt gives up.
class StartupMediaGuard final : public IMediaGuard {
public:
    explicit StartupMediaGuard(CVtrEngine& engine) : engine_(engine) {}
    int MediaCheck() override;
    // Cancel raises CVtrExceptionExit, which ends the program.
    int MediaRetryPrompt() override;
    // Once the search has found the title's folder: whether module 0's file, which
    // the search found there, still is.
    bool MediumInPlace() override;
    // Notes the drive that holds resourcePath; the search calls it when it found the
    // folder, so that the check knows which medium to wait for once it is gone.
    void RememberMedium();

    int32_t mediaCheckEnabled = 0;
    int32_t mediaCancelled = 0;

private:
    CVtrEngine& engine_;
    std::string checkedPath_;  // resourcePath whose drive root is remembered
    std::string mediaRoot_;
};

enum class SearchMode {
    Interactive,  // the program's start: copies, prompts, writes back, quits on cancel
    Probe,        // "--paths": looks only; no copy, prompt, write-back or quit
};

struct SearchReport {
    std::vector<std::string> tried;  // folders in which module 0's file was looked for
    std::string whyNone;             // set when the search ended without a folder
    size_t roundStart = 0;           // where in tried the latest round of the search began
};

// Sets resourcePath (and the network fields); true when module 0's file was found
// and opened. False ends EngineInit (the user cancelled or the network copy failed;
// Quit has been called).
bool SearchResourceFolder(CVtrEngine& engine, StartupMediaGuard& guard, SearchMode mode = SearchMode::Interactive,
                          SearchReport* report = nullptr);
