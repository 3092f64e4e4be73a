// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's side of the caption band: whether captions are on, the "CAP" items
// of the module files, the sound manager's voices, the clock, the palette for the
// band's text and the dirty rectangles.

#include "engine/CaptionBand.h"

class CVtrEngine;

// The program argument that turns captions on for one run.
inline constexpr char kCaptionsSwitch[] = "--captions";

class EngineCaptionHost final : public ICaptionHost {
public:
    explicit EngineCaptionHost(CVtrEngine& engine) : engine_(engine) {}

    // On when the preferences say so, or for this run with the program argument
    // "--captions".
    bool CaptionsOn() override;
    std::optional<std::string> Caption(int number) override;
    bool VoicePlaying(int voice) override;
    uint32_t SoundTicks(int number) override;
    uint32_t Ticks() override;
    TextContext TextContextNow() override;
    void Invalidate(const Rect& r) override;
    void Shown(int number, const std::string& text) override;

private:
    CVtrEngine& engine_;
};
