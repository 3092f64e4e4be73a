// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites/core/VtrAnim.h"

#include <algorithm>
#include <vector>

#include "base/ByteOrder.h"
#include "graphics/DibG.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/core/SpriteHost.h"

namespace {

// Any id ending in 2, such as 3002, names no sprite, so nothing is looked up for it.
bool NoSpriteId(int32_t id) { return id % 1000 == 2; }

// The record the surface's blits take; empty pixels when none can be had.
SpriteBits BitsOf(CSprite& sprite) {
    SpriteBits bits;
    // When EnsureBits fails the pixel span stays empty while the sizes and origin are still filled
    // in; a negative height counts as 0 rows.
    if (sprite.EnsureBits()) {
        size_t size = static_cast<size_t>(sprite.stride) * static_cast<size_t>(std::max(sprite.height, 0));
        bits.pixels = std::span<const uint8_t>(sprite.Pixels(), size);
    }
    bits.width = sprite.width;
    bits.height = sprite.height;
    bits.stride = sprite.stride;
    bits.originX = sprite.originX;
    bits.originY = sprite.originY;
    bits.transparent = sprite.transparent != 0;
    return bits;
}

}  // namespace

// Looked up through the host each call; Step fetches it once and hands it to Execute.
IAnimSound* CVtrAnim::Sound() const {
    CAnimList* anims = host_ ? host_->Anims() : nullptr;
    return anims ? &anims->Sound() : nullptr;
}

void CVtrAnim::Init(Point position, int32_t id) {
    x = position.x;
    y = position.y;
    // SetSprite does not invalidate; the Invalidate at the end marks the new sprite's area once
    // the position and clip are reset.
    SetSprite(id);
    instructions.clear();
    instructions.shrink_to_fit();
    clip = kNoClip;
    remap.reset();
    // markTime starts at the current tick so AI_WAIT_UNTIL_MARK measures from Init until the
    // program marks again.
    markTime = host_ ? host_->Ticks() : 0;
    pc = 0;
    wakeTime = 0;
    currentSound = 0;
    Invalidate();
}

int CVtrAnim::Append(const CAnimInstr& instruction) {
    // The array grows by kGrowBy entries at a time.
    if (instructions.size() == instructions.capacity()) instructions.reserve(instructions.capacity() + kGrowBy);
    instructions.push_back(instruction);
    return static_cast<int>(instructions.size() - 1);
}

int CVtrAnim::AddInstr(int16_t opcode, uint32_t operand) {
    CAnimInstr instruction(opcode, operand);
    // Resolve adapts the operand through the host; AddInstrXY and AddCall append without it.
    instruction.Resolve(host_);
    return Append(instruction);
}

int CVtrAnim::AddInstrXY(int16_t opcode, int16_t a, int16_t b) {
    return Append(CAnimInstr(opcode, CAnimInstr::PackXY(a, b)));
}

int CVtrAnim::AddCall(CAnimInstr::Routine routine) {
    CAnimInstr instruction(AI_CALL, 0);
    instruction.routine = routine;
    return Append(instruction);
}

void CVtrAnim::AddRecords(std::span<const AniRecord> records) {
    // Reserves for the whole batch so the per-instruction growth in Append does not reallocate
    // repeatedly.
    instructions.reserve(instructions.size() + records.size());
    for (const AniRecord& r : records) AddInstr(r.opcode, r.operand);
}

void CVtrAnim::LoadScript(int resourceId) {
    if (!host_) return;
    CResMgr* files = host_->GetResMgr(resourceId);
    ResEntry* entry = files ? files->Find(tags::ANI, resourceId) : nullptr;
    if (!entry) return;
    std::vector<uint8_t> item(entry->size);
    entry->position = 0;
    // The resource manager repeats a failed seek or read through the media prompt;
    // when the user gives up, the script is skipped.
    if (!files->Read(item.data(), *entry, entry->size)) return;
    // The parsed records go through AddInstr, so each is resolved like an instruction added
    // singly.
    std::vector<AniRecord> records = ParseAniItem(item);
    AddRecords(records);
}

void CVtrAnim::ClearInstr() {
    instructions.clear();
    instructions.shrink_to_fit();
    // pc goes back to 0 so an empty program reads as finished: Status sees pc 0 > count - 1 = -1.
    pc = 0;
}

void CVtrAnim::Step(uint32_t now) {
    IAnimSound* sound = Sound();
    // pc as unsigned: one comparison finds it before the first instruction or past
    // the last (the loop runs up to ten thousand times a step).
    auto outside = [this] { return static_cast<uint32_t>(pc) >= instructions.size(); };
    for (int executed = 0; executed < kMaxInstructionsPerStep; ++executed) {
        // A pending AI_WAIT keeps wakeTime ahead of now, so the step ends without running
        // anything.
        if (outside() || wakeTime > now) return;
        if (sound) sound->Service();
        // A copy: a routine or handler called from here may change the program.
        // Made field by field, which is a plain load of each rather than a block copy.
        const CAnimInstr& stored = instructions[static_cast<size_t>(pc)];
        CAnimInstr instruction(stored.opcode, stored.operand);
        instruction.routine = stored.routine;
        // Yielding opcodes move pc themselves (AI_WAIT, AI_YIELD) or leave it on the instruction
        // (AI_WAIT_SIGNAL, a busy AI_WAIT_SOUND), so only a non-yielding one is advanced here.
        bool yielded = Execute(instruction, now, sound);
        if (!yielded) ++pc;
        // Once pc leaves the program the instructions are dropped; AI_RESTART escapes this because
        // its pc -1 is advanced to 0 first.
        if (outside()) {
            ClearInstr();
            return;
        }
        if (yielded) return;
    }
}

void CVtrAnim::JumpTo(int64_t target, bool advanceFollows) {
    // With an advance to follow, pc may sit at -1 and become 0. Out-of-range targets become pc =
    // size: with 5 instructions, target 7 gives pc 5, which ends the program.
    int64_t lowest = advanceFollows ? -1 : 0;
    int64_t last = static_cast<int64_t>(instructions.size()) - 1;
    pc = (target < lowest || target > last) ? static_cast<int32_t>(instructions.size()) : static_cast<int32_t>(target);
}

bool CVtrAnim::WaitSoundBusy(int16_t handle) const {
    int voice = handle;
    // A handle ending in 000 means the animation's current voice; one ending in -1, such as -1 or
    // -1001, becomes voice -1.
    if (voice % 1000 == 0) {
        voice = currentSound;
    } else if (voice % 1000 == -1) {
        voice = -1;
    }
    IAnimSound* sound = Sound();
    // Answers true, so the step yields and retries the same instruction, while the voice still
    // plays; without sounds it never waits.
    return sound && sound->IsPlaying(voice);
}

void CVtrAnim::ExecuteLoop(CAnimInstr& stored) {
    // Works on the stored instruction, not Step's copy, because the running counter is written
    // back into it.
    LoopOperand loop = LoopOperand::From(stored.operand);
    int counter = loop.counter;
    // An endless counter is never decremented. With counter 3: 3→2 jumps, 2→1 jumps, 1→0 reloads
    // count and falls through, so the body runs three times.
    if (counter != LoopOperand::kEndless) --counter;
    if (counter <= 0) {
        loop.counter = loop.count;
        stored.operand = loop.Pack();
        return;
    }
    loop.counter = counter;
    stored.operand = loop.Pack();
    // Jump j leads to index pc + j + 1; the advance adds the 1.
    JumpTo(int64_t{pc} + loop.jump, true);
}

bool CVtrAnim::Execute(const CAnimInstr& in, uint32_t now, IAnimSound* sound) {
    switch (in.opcode) {
        case AI_SET_SPRITE:
            ShowSprite(in.Value(), false);
            return false;
        case AI_MOVE_BY:
            Invalidate();
            x += in.Low();
            y += in.High();
            Invalidate();
            return false;
        case AI_WAIT:
            // pc is moved past the wait before yielding, so the next step resumes after it once
            // wakeTime is reached.
            wakeTime = now + in.operand;
            ++pc;
            return true;
        case AI_PLAY_SOUND:
            if (sound) {
                // The previous voice is stopped first; a voice outside 1 to 8 is not kept, leaving
                // currentSound 0.
                sound->Stop(currentSound);
                int voice = sound->Play(in.Value(), 0);
                currentSound = (voice >= 1 && voice <= 8) ? voice : 0;
            }
            return false;
        case AI_PLAY_ON_CHANNEL:
            if (sound) {
                // Unlike AI_PLAY_SOUND, the current voice is passed to Play instead of being
                // stopped.
                int voice = sound->Play(in.Value(), currentSound);
                currentSound = (voice >= 1 && voice <= 8) ? voice : 0;
            }
            return false;
        case AI_STOP_SOUND:
            // A low half of 0 stops the animation's current voice.
            if (sound) sound->Stop(in.Low() == 0 ? currentSound : in.Low());
            return false;
        case AI_RESTART:
            // The advance after this brings pc to 0, so the program starts over within the same
            // step.
            pc = -1;
            return false;
        case AI_MOVE_TO:
            Invalidate();
            x = in.Low();
            y = in.High();
            Invalidate();
            return false;
        case AI_CALL:
            // The routine may change the program, which is why Step executes a copy.
            if (in.routine) in.routine();
            return false;
        case AI_WAIT_SOUND:
            return WaitSoundBusy(in.Low());
        case AI_LOOP:
            ExecuteLoop(instructions[static_cast<size_t>(pc)]);
            return false;
        case AI_WAIT_SIGNAL:
            // Yields without advancing; only Signal with a matching value moves pc on.
            return true;
        case AI_SIGNAL:
            if (CAnimList* anims = host_ ? host_->Anims() : nullptr) anims->SignalAll(in.Value());
            return false;
        case AI_IF_SOUND_JUMP:
            // The jump lands at pc + value + 1 after the advance, or ends the program when out of
            // range.
            if (sound && sound->IsPlaying(currentSound)) JumpTo(int64_t{pc} + in.Value(), true);
            return false;
        case AI_NOTIFY:
            if (host_) host_->AnimCallback(this, in.operand);
            return false;
        case AI_YIELD:
            ++pc;
            return true;
        case AI_MARK_TIME:
            markTime = now;
            return false;
        case AI_WAIT_UNTIL_MARK:
            // Low is a signed tick count since the mark. With markTime 100, Low 30 and now 120,
            // 130 > 120, so it jumps to pc + High + 1 and yields; High -1 re-tests the same
            // instruction next step.
            if (markTime + static_cast<uint32_t>(static_cast<int32_t>(in.Low())) > now) {
                JumpTo(int64_t{pc} + in.High() + 1, false);
                return true;
            }
            return false;
        case AI_STEP_SPRITE:
            // The step is relative to the current id and is skipped while no sprite is shown.
            if (sprite) ShowSprite(spriteId + in.Value(), false);
            return false;
        case AI_SWAP_SPRITE:
            ShowSprite(in.Value(), true);
            return false;
        default:
            // AI_EMPTY, AI_NOP, AI_LABEL and opcodes outside the table.
            return false;
    }
}

void CVtrAnim::ShowSprite(int32_t id, bool swap) {
    // Re-showing the sprite already on screen does nothing, which saves two invalidations.
    if (sprite && id == spriteId) return;
    Invalidate();
    if (swap) {
        SwapSprite(id);
    } else {
        SetSprite(id);
    }
    Invalidate();
}

void CVtrAnim::SetSprite(int32_t id) {
    spriteId = id;
    sprite = nullptr;
    CSpriteCache* sprites = host_ ? host_->Sprites() : nullptr;
    // Loaded with pixels; a failed load leaves sprite null while spriteId keeps the requested id.
    if (!NoSpriteId(id) && sprites) sprite = sprites->GetSprite(id, 1);
}

void CVtrAnim::SwapSprite(int32_t id) {
    if (id == spriteId) return;
    CSprite* previous = sprite;
    SetSprite(id);
    CSpriteCache* sprites = host_ ? host_->Sprites() : nullptr;
    // Nothing is freed when there was no previous sprite, the new id is "no sprite", the cache
    // returned the same sprite or there is no cache.
    if (!previous || NoSpriteId(id) || previous == sprite || !sprites) return;
    // A one-shot frame leaves memory. The object itself stays while something else
    // still shows it (another animation, or the shared sprite 1), so that no one is
    // left pointing at a deleted sprite; its pixels come back if it is drawn again.
    previous->FreeBits();
    CAnimList* anims = host_->Anims();
    bool shared = previous->number == 1 || (anims && anims->Shows(previous, this));
    if (!shared) sprites->DropSprite(previous->number);
}

void CVtrAnim::Signal(int32_t value) {
    // The bounds check comes first because pc may be -1 or past the end.
    if (pc < 0 || pc >= static_cast<int32_t>(instructions.size())) return;
    const CAnimInstr& current = instructions[static_cast<size_t>(pc)];
    if (current.opcode == AI_WAIT_SIGNAL && current.Value() == value) ++pc;
}

int16_t CVtrAnim::Status() const {
    int32_t count = static_cast<int32_t>(instructions.size());
    // Also covers an empty program, where count - 1 is -1, so back() below is never reached on it.
    if (pc < 0 || pc > count - 1) return 1;
    if (instructions[static_cast<size_t>(pc)].opcode == AI_WAIT_SIGNAL) return -2;
    const CAnimInstr& last = instructions.back();
    if (last.opcode == AI_RESTART) return -1;
    // A program that ends in a restart or in an endless loop never finishes on its own, hence -1.
    if (last.opcode == AI_LOOP && LoopOperand::From(last.operand).counter == LoopOperand::kEndless) return -1;
    return 0;
}

void CVtrAnim::SetClip(const Rect& r) {
    Invalidate();
    clip = r;
    Invalidate();
}

void CVtrAnim::SetRemap(const uint8_t* table, size_t size) {
    if (!table) {
        // The picture goes back to its own colours on the screen too.
        if (remap) Invalidate();
        remap.reset();
        return;
    }
    // Starts from the identity so that colours not named by a pair keep their own entry.
    if (!remap) remap = std::make_unique<std::array<uint8_t, 256>>();
    for (int i = 0; i < 256; ++i) (*remap)[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::span<const uint8_t> bytes(table, size);
    size_t count = size >= 2 ? le::U16(bytes, 0) : 0;
    // count is cut to the pairs the buffer holds: size 7 with a stated count of 5 reads only (7 -
    // 2) / 2 = 2 pairs.
    count = std::min(count, (size - std::min<size_t>(size, 2)) / 2);
    // Without a host the base is 10. With base 10, pair (5, 7) maps entry 15 to 17; the target
    // byte wraps modulo 256.
    int base = host_ ? host_->RemapBase() : 10;
    for (size_t i = 0; i < count; ++i) {
        int entry = base + bytes[2 + 2 * i];
        // A pair whose entry lies past the table's 256 colours has nowhere to go.
        if (entry < 0 || entry > 255) continue;
        (*remap)[static_cast<size_t>(entry)] = static_cast<uint8_t>(bytes[3 + 2 * i] + base);
    }
    Invalidate();
}

Rect CVtrAnim::CoveredRect() const {
    if (!sprite) return {};
    // With x 100, originX 8 and width 16, the frame runs from 92 to 108 before the clip cuts it.
    Rect frame{x - sprite->originX, y - sprite->originY, 0, 0};
    frame.right = frame.left + sprite->width;
    frame.bottom = frame.top + sprite->height;
    return frame.Intersect(clip);
}

void CVtrAnim::Invalidate() const {
    Rect covered = CoveredRect();
    if (!covered.IsEmpty() && host_) host_->Invalidate(covered);
}

void CVtrAnim::Draw(CDibG& surface, const Rect& area) {
    if (!sprite) return;
    // Only the part of the requested area inside the animation's clip is drawn.
    Rect cut = area.Intersect(clip);
    if (cut.IsEmpty()) return;
    SpriteBits bits = BitsOf(*sprite);
    if (remap) {
        surface.DrawSpriteRemapped(bits, {x, y}, cut, *remap, true);
    } else {
        surface.DrawSpriteClipped(bits, {x, y}, cut, true);
    }
}

bool CVtrAnim::HitsPoint(Point p, bool pixelTest) const {
    if (!sprite || !clip.Contains(p)) return false;
    // The test point is made relative to the animation's position; the clip is checked first, so
    // hidden parts never hit.
    Point relative{p.x - x, p.y - y};
    return pixelTest ? sprite->PtOnPixel(relative) : sprite->PtInFrame(relative);
}

void CVtrAnim::Release() {
    remap.reset();
    // The host is told last, after the remap table is gone, so whatever points at the animation
    // can let go.
    if (host_) host_->AnimDeleted(this);
}
