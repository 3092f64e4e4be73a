// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table through which the engine calls a module: 24 optional plain functions.
// Empty entries are skipped; entries without a name here are never called.

#include <cstdint>

class CVtrAnim;
class CVtrStatic;
class CText;

struct ModuleHandlers {
    void (*Enter)() = nullptr;                                    // 0
    // Before the scene is set up, on the module's first entry with its file open:
    // 0 when the module's data do not let it run (it has said what is damaged).
    int (*CheckData)() = nullptr;                                 // 1
    void (*Run)() = nullptr;                                      // 2
    void (*unused3)() = nullptr;                                  // 3
    void (*unused4)() = nullptr;                                  // 4
    void (*unused5)() = nullptr;                                  // 5
    void (*Tick)() = nullptr;                                     // 6
    void (*KeyDown)(uint32_t key) = nullptr;                      // 7
    void (*unused8)() = nullptr;                                  // 8
    int16_t (*SpriteClicked)(CVtrAnim* anim, int sprite) = nullptr;        // 9
    int16_t (*StaticClicked)(CVtrStatic* picture, int number) = nullptr;   // 10
    int16_t (*TextClicked)(CText* text, int word) = nullptr;               // 11
    int (*HoldLeave)() = nullptr;                                 // 12
    void (*PrintPressed)() = nullptr;                             // 13
    void (*Leave)() = nullptr;                                    // 14
    void (*ModeChanged)(uint32_t code) = nullptr;                 // 15
    void (*AnimCallback)(CVtrAnim* anim, uint32_t value) = nullptr;        // 16
    void (*unused17)() = nullptr;                                 // 17
    void (*unused18)() = nullptr;                                 // 18
    void (*unused19)() = nullptr;                                 // 19
    void (*unused20)() = nullptr;                                 // 20
    void (*unused21)() = nullptr;                                 // 21
    void (*unused22)() = nullptr;                                 // 22
    void (*unused23)() = nullptr;                                 // 23
};

// ModeChanged codes.
enum ModeChangeCode : uint32_t {
    kModeEntered = 1,
    kModeScanningOn = 2,
    kModeScanningOff = 3,
    kModeReentered = 4,
};
