// SPDX-License-Identifier: GPL-3.0-or-later
// The activity calls for animations, hot spots, idle tasks and scanning.

#include <memory>

#include "base/ByteOrder.h"
#include "calls/CallsEngine.h"
#include "calls/VtrCalls.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/VtrAnim.h"
#include "sprites/scan/ScanTarget.h"
#include "sprites/scan/SwitchScan.h"
#include "sprites/spots/Idle.h"
#include "sprites/spots/SpotList.h"

namespace {

// Recognises the "every animation" value by its address alone.
bool IsAll(const CVtrAnim* anim) { return anim == VtrAllAnims(); }

// Sign-extended 16-bit operand, as a 32-bit instruction operand.
uint32_t Operand(int16_t value) { return static_cast<uint32_t>(static_cast<int32_t>(value)); }

// Scene to screen: scene (10, 20) with origin (32, 16) becomes (42, 36), truncated to 16 bits.
void AppendMoveTo(CVtrAnim* anim, int16_t x, int16_t y) {
    CVtrEngine& e = Engine();
    // Offset here and appended unresolved, so the origin is added once.
    anim->AddInstrXY(AI_MOVE_TO, static_cast<int16_t>(x + e.display.originX), static_cast<int16_t>(y + e.display.originY));
}

// The delay is copied into the instruction when it is appended, so a later change of frameDelay
// leaves instructions already queued unchanged.
void AppendFrameWait(CVtrAnim* anim) {
    anim->AddInstr(AI_WAIT, Operand(Engine().calls.frameDelay));
    anim->AddInstr(AI_NOP, 0);
}

}  // namespace

// Restores the call state's defaults, among them the frame delay that AppendFrameWait reads.
void VtrResetDefaults() { Engine().calls.ResetDefaults(); }

// A function-local static: one marker for the program's life, made on the first call.
CVtrAnim* VtrAllAnims() {
    static CVtrAnim marker;
    return &marker;
}

// Answers null when there is no animation list. Create gets the resolved sprite id and the screen
// position, but the appended AI_SET_SPRITE carries the number as given, sign-extended.
CVtrAnim* VtrCreateAnim(int16_t x, int16_t y, int16_t sprite) {
    CVtrEngine& e = Engine();
    if (!e.module.anims) return nullptr;
    CVtrAnim* anim = e.module.anims->Create(e.ResolveResId(sprite), {x + e.display.originX, y + e.display.originY});
    anim->AddInstr(AI_SET_SPRITE, Operand(sprite));
    return anim;
}

void VtrDeleteAnim(CVtrAnim* anim) {
    CVtrEngine& e = Engine();
    // Deleting releases the animation, which withdraws its scan targets.
    if (anim && e.module.anims) e.module.anims->Delete(anim);
}

// Appends the raw instruction. The operand gets no origin offset, unlike the move calls.
void VtrAnimInstr(CVtrAnim* anim, int16_t opcode, uint32_t operand) {
    if (anim) anim->AddInstr(opcode, operand);
}

// The script number is resolved like any other resource number before loading.
void VtrAnimScript(CVtrAnim* anim, int16_t script) {
    if (anim) anim->LoadScript(Engine().ResolveResId(script));
}

void VtrAnimSetSprite(CVtrAnim* anim, int16_t sprite) {
    if (anim) anim->AddInstr(AI_SET_SPRITE, Operand(sprite));
}

// Sprite change, then a frame wait, so successive Show calls play as frames spaced frameDelay
// ticks apart.
void VtrAnimShow(CVtrAnim* anim, int16_t sprite) {
    if (!anim) return;
    anim->AddInstr(AI_SET_SPRITE, Operand(sprite));
    AppendFrameWait(anim);
}

// The sprite is set, then the animation moves, then it waits, so the new picture and the new
// position fall in the same frame.
void VtrAnimShowAt(CVtrAnim* anim, int16_t sprite, int16_t x, int16_t y) {
    if (!anim) return;
    anim->AddInstr(AI_SET_SPRITE, Operand(sprite));
    AppendMoveTo(anim, x, y);
    AppendFrameWait(anim);
}

void VtrAnimMoveTo(CVtrAnim* anim, int16_t x, int16_t y) {
    if (!anim) return;
    AppendMoveTo(anim, x, y);
    AppendFrameWait(anim);
}

// The operand is sign-extended: ticks -1 becomes 0xFFFFFFFF.
void VtrAnimWait(CVtrAnim* anim, int16_t ticks) {
    if (!anim) return;
    anim->AddInstr(AI_WAIT, Operand(ticks));
    anim->AddInstr(AI_NOP, 0);
}

void VtrAnimWaitSound(CVtrAnim* anim, int16_t sound) {
    if (anim) anim->AddInstr(AI_WAIT_SOUND, Operand(sound));
}

// Answers 1 for null, and for the marker when there is no list. For the marker it otherwise
// answers the list's combined status.
int16_t VtrAnimStatus(CVtrAnim* anim) {
    if (!anim) return 1;
    if (IsAll(anim)) return Engine().module.anims ? Engine().module.anims->ListStatus() : 1;
    return anim->Status();
}

// Returns at once for null, for the marker or when there is no list. Each pass steps the
// animations, flushes the screen and rests.
void VtrAnimWaitDone(CVtrAnim* anim) {
    CVtrEngine& e = Engine();
    if (!anim || IsAll(anim) || !e.module.anims) return;
    // An endless program never reports finished; waiting for it would hang the title,
    // as would waiting for an animation that a handler deleted meanwhile.
    while (e.module.anims->Contains(anim) && anim->Status() != 1 && anim->Status() != -1) {
        e.AnimateAndFlush();
        e.Rest();
    }
}

// The marker skips every listed animation; any other pointer skips only itself.
void VtrAnimSkip(CVtrAnim* anim) {
    if (!anim) return;
    if (!IsAll(anim)) anim->Skip();
    else if (Engine().module.anims) Engine().module.anims->SkipAll();
}

void VtrAnimClear(CVtrAnim* anim) {
    if (!anim) return;
    if (!IsAll(anim)) anim->ClearInstr();
    else if (Engine().module.anims) Engine().module.anims->ClearAll();
}

void VtrAnimToFront(CVtrAnim* anim) {
    if (anim && Engine().module.anims) Engine().module.anims->ToFront(anim);
}

// Screen x back to scene x: x 42 with origin 32 gives 10. Null gives 0.
int16_t VtrAnimX(CVtrAnim* anim) { return anim ? static_cast<int16_t>(anim->x - Engine().display.originX) : 0; }

// A null clip turns clipping off. Otherwise each edge is moved by the origin, so left 0 with
// origin 32 clips at screen x 32.
void VtrAnimClip(CVtrAnim* anim, const VtrRect16* clip) {
    if (!anim) return;
    if (!clip) {
        anim->SetClip(CVtrAnim::kNoClip);
        return;
    }
    CVtrEngine& e = Engine();
    anim->SetClip({clip->left + e.display.originX, clip->top + e.display.originY, clip->right + e.display.originX, clip->bottom + e.display.originY});
}

void VtrAnimRemap(CVtrAnim* anim, const uint8_t* table) {
    if (!anim) return;
    if (!table) {
        anim->SetRemap(nullptr, 0);
        return;
    }
    // Reads the little-endian pair count from the first two bytes.
    const int count = le::S16(std::span<const uint8_t>(table, 2), 0);
    // The length is 2 + 2 × count, so a count of 3 gives 8 bytes. A negative count is treated as
    // 0. The table pointer is passed on as given.
    anim->SetRemap(table, 2 + 2 * static_cast<size_t>(count > 0 ? count : 0));
}

// Does nothing when there is no spot list or no spot with the resolved number.
void VtrSetSpotHandler(int16_t spot, VtrSpotHandler handler) {
    CVtrEngine& e = Engine();
    if (!e.module.spots) return;
    if (CSpot* found = e.module.spots->Find(e.ResolveResId(spot))) found->handler = handler;
}

// Adds the routine with its units only when it is not yet listed. A second start restarts it
// instead of adding a duplicate, and its units are not passed.
void VtrStartIdle(int16_t units, VtrIdleRoutine routine) {
    CIdleList* idle = Engine().module.idleTasks.get();
    if (!idle) return;
    if (!idle->Find(routine)) idle->Add(routine, units);
    else idle->Restart(routine);
}

void VtrRestartIdle(VtrIdleRoutine routine) {
    if (CIdleList* idle = Engine().module.idleTasks.get()) idle->Restart(routine);
}

void VtrRemoveIdle(VtrIdleRoutine routine) {
    if (CIdleList* idle = Engine().module.idleTasks.get()) idle->Remove(routine);
}

// Answers -1 when there is no scanner. The scanner takes ownership of the target. dx and dy are
// passed without the origin offset.
int VtrAddScanAnim(int position, CVtrAnim* anim, int dx, int dy, int16_t refreshFirst, int16_t enabled) {
    CVtrEngine& e = Engine();
    if (!e.input.scanner) return -1;
    auto target = std::make_unique<CAnimScanTarget>(e.spriteHost, anim, dx, dy, refreshFirst, enabled);
    return e.input.scanner->AddTarget(std::move(target), position);
}

int VtrAddScanSpot(int position, int16_t spot, int dx, int dy, int16_t refreshFirst, int16_t enabled) {
    CVtrEngine& e = Engine();
    if (!e.input.scanner) return -1;
    auto target = std::make_unique<CSpotScanTarget>(e.spriteHost, e.ResolveResId(spot), dx, dy, refreshFirst, enabled);
    return e.input.scanner->AddTarget(std::move(target), position);
}

void VtrClearScanTargets() {
    if (CSwitchScan* scanner = Engine().input.scanner.get()) scanner->RemoveAllTargets();
}

void VtrSetScanName(int target, int16_t sound) {
    if (CSwitchScan* scanner = Engine().input.scanner.get()) scanner->SetTargetName(target, sound);
}

// Answers 0 when there is no scanner.
int16_t VtrIsScanning() {
    CSwitchScan* scanner = Engine().input.scanner.get();
    return scanner && scanner->IsScanning() ? 1 : 0;
}
