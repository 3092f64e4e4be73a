// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CVtrAnim: a sprite at a scene position, driven by a program of CAnimInstr
// instructions that run in engine ticks (1/60 s). The engine's CAnimList owns every
// animation, steps them from the frame loop, draws them in the compositor and
// hit-tests them for clicks.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/Types.h"
#include "sprites/core/AnimInstr.h"

class CDibG;
class CSprite;
class IAnimSound;
class ISpriteHost;

class CVtrAnim {
public:
    static constexpr size_t kGrowBy = 20;
    static constexpr Rect kNoClip{-32767, -32767, 32767, 32767};
    // Instructions one Step runs at most. A program that cycles without ever
    // yielding resumes at its next step instead of holding up the frame loop.
    static constexpr int kMaxInstructionsPerStep = 10000;

    // host: where sprites, scripts, the clock and the module's handlers come from;
    // without one the animation only steps and draws what it is given.
    explicit CVtrAnim(ISpriteHost* host = nullptr) : host_(host) {}
    CVtrAnim(const CVtrAnim&) = delete;
    CVtrAnim& operator=(const CVtrAnim&) = delete;

    void Init(Point position, int32_t spriteId);
    // Appends an instruction, resolved for the running module; answers its index.
    int AddInstr(int16_t opcode, uint32_t operand);
    // Appends with a in the low and b in the high half, unresolved.
    int AddInstrXY(int16_t opcode, int16_t a, int16_t b);
    // Appends an AI_CALL of a routine of the program's own.
    int AddCall(CAnimInstr::Routine routine);
    // Appends the program of an "ANI" item (resolved number); a missing or
    // unreadable item adds nothing.
    void LoadScript(int resourceId);
    void AddRecords(std::span<const AniRecord> records);

    void Step(uint32_t now);
    // 1 finished, -2 waiting for a signal, -1 endless, 0 running.
    int16_t Status() const;
    void Skip() { pc = static_cast<int32_t>(instructions.size()); }
    void ClearInstr();
    void Signal(int32_t value);

    // Sprite changes without invalidating.
    void SetSprite(int32_t id);
    void SwapSprite(int32_t id);
    void SetClip(const Rect& clip);
    // null frees the table; otherwise a 16-bit count and that many (from, to) byte
    // pairs, both offset by the engine's remapBase. size bounds what is read.
    void SetRemap(const uint8_t* table, size_t size);

    // The screen area the sprite covers, cut to the clip rectangle; empty without a sprite.
    Rect CoveredRect() const;
    void Invalidate() const;
    void Draw(CDibG& surface, const Rect& area);
    bool HitsPoint(Point p, bool pixelTest) const;
    // Drops the remap table; the switch scanner's targets on the animation go with it.
    void Release();

    CSprite* Sprite() const { return sprite; }
    Point Position() const { return {x, y}; }
    size_t Count() const { return instructions.size(); }
    const uint8_t* RemapTable() const { return remap ? remap->data() : nullptr; }
    // Set once the animation list has deleted it while still walking over it.
    bool Retired() const { return retired_; }

    int32_t x = 0;
    int32_t y = 0;
    CSprite* sprite = nullptr;
    std::vector<CAnimInstr> instructions;
    int32_t pc = 0;
    uint32_t markTime = 0;
    uint32_t wakeTime = 0;
    std::unique_ptr<std::array<uint8_t, 256>> remap;
    Rect clip = kNoClip;
    int32_t currentSound = 0;
    int32_t spriteId = 2;

private:
    friend class CAnimList;
    int Append(const CAnimInstr& instruction);
    // Runs one instruction; true when it yielded. Jumps set pc.
    // sound: the engine's sounds (Sound()), found once a step rather than per instruction.
    bool Execute(const CAnimInstr& instruction, uint32_t now, IAnimSound* sound);
    // pc for a jump whose target is index target; advanceFollows when the step's
    // own advance comes after. A target outside the program ends it.
    void JumpTo(int64_t target, bool advanceFollows);
    // Ops 1, 20 and 21: a sprite change with the areas before and after invalidated.
    void ShowSprite(int32_t id, bool swap);
    void ExecuteLoop(CAnimInstr& stored);
    bool WaitSoundBusy(int16_t handle) const;

    // The sound calls of the host's animation list; null without one.
    IAnimSound* Sound() const;

    ISpriteHost* host_ = nullptr;
    bool retired_ = false;
};
