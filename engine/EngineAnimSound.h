// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound calls of animation instructions, served by the engine's sound manager.

#include "sprites/core/AnimSound.h"

class CVtrEngine;

class EngineAnimSound final : public IAnimSound {
public:
    explicit EngineAnimSound(CVtrEngine& engine) : e_(engine) {}
    int Play(int number, int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void Preload(int number) override;
    void Service() override;

private:
    CVtrEngine& e_;
};
