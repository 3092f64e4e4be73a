// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reward scene after a solved puzzle: up to ten animation scripts from table
// 500 + r, played in the first-person view around the walker's own figure. Its
// pictures and sounds are loaded while the collect sound still plays, so that the
// scene starts without a pause.

#include <cstdint>
#include <span>
#include <vector>

class Walker;

// The sprites and sounds a scene's script shows and plays.
struct ScriptPreloads {
    std::vector<int16_t> sprites;
    std::vector<int16_t> sounds;
};

// What an "ANI" item shows and plays: the sprite of every AI_SET_SPRITE and the
// sound of every AI_PLAY_SOUND and AI_PLAY_ON_CHANNEL, up to the end marker (-1)
// or the last whole record.
ScriptPreloads PreloadsOf(std::span<const uint8_t> item);

class RewardScene {
public:
    static constexpr int16_t kFirstTable = 500;
    static constexpr int kMaxScripts = 10;
    // The value that runs on the walker's in-view figure.
    static constexpr int kFigureScript = 2;

    // Loads every sprite and sound of reward r's scripts.
    static void Preload(int16_t reward);
    // Plays reward r's scene and waits until it and its sounds have ended.
    static void Play(int16_t reward, Walker& walker);
};
