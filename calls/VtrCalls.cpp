// SPDX-License-Identifier: GPL-3.0-or-later
// The activity calls for the screen, time, input and resources.

#include "calls/VtrCalls.h"

#include <new>

#include "calls/CallsEngine.h"
#include "engine/DamagedFile.h"
#include "graphics/DirtyList.h"
#include "platform/Platform.h"
#include "platform/events/Events.h"
#include "sprites/core/AnimList.h"
#include "sprites/core/SpriteCache.h"

uint32_t VtrTicks() { return Engine().EngineTicks(); }

// Does nothing while the module is leaving. Outside module entry every animation is finished
// first. The flush happens only when the dirty list holds something.
void VtrRefresh(int16_t transition) {
    CVtrEngine& e = Engine();
    if (e.module.leaving) return;
    if (!e.module.inEnter && e.module.anims) e.module.anims->FinishAll();
    if (!e.display.dirtyList || e.display.dirtyList->Empty()) return;
    e.Flush(VtrRefreshTransition(transition));
}

// -1 gives 0, 11 gives 0, and 3 stays 3.
int16_t VtrRefreshTransition(int16_t transition) {
    // Transition 6 has no effect of its own, and unknown codes fall back to none.
    const bool known = (transition >= 0 && transition <= 5) || (transition >= 7 && transition <= 10);
    return known ? transition : 0;
}

// The unsigned subtraction keeps the elapsed count right when the tick counter wraps past zero.
// Each pass runs one frame and then rests.
void VtrWait(uint32_t ticks) {
    CVtrEngine& e = Engine();
    const uint32_t start = e.EngineTicks();
    while (e.EngineTicks() - start < ticks) {
        e.FrameStep();
        e.Rest();
        // A close request ends the wait after this one frame: the handler goes on to
        // its end at once, and its loops that wait a frame at a time still advance.
        if (e.closeRequested) break;
    }
}

void VtrSeedRandom(uint32_t milliseconds) { Engine().calls.random.Seed(milliseconds); }

int16_t VtrRandom(int16_t n) { return Engine().calls.random.Next(n); }

void VtrFlushInput() { Engine().Platform().events->Discard(platform::kInputEvents); }

void VtrBeginBusy() { Engine().BeginBusy(); }

void VtrEndBusy() { Engine().EndBusy(); }

// A pending mouse-up is looked at, or removed when remove is nonzero, but its result is ignored.
// The answer depends only on a pending mouse-down, which is also removed when remove is set.
int16_t VtrPeekClick(int16_t remove) {
    platform::IEventQueue& events = *Engine().Platform().events;
    const uint32_t up = platform::KindOf(platform::EventType::MouseUp);
    const uint32_t down = platform::KindOf(platform::EventType::MouseDown);
    if (remove) events.Remove(up);
    else events.Peek(up);
    const bool pending = remove ? events.Remove(down).has_value() : events.Peek(down).has_value();
    return pending ? 1 : 0;
}

// Sets the back flag and drops every pending input event.
void VtrRequestBack() {
    CVtrEngine& e = Engine();
    e.input.backRequested = true;
    e.Platform().events->Discard(platform::kInputEvents);
}

// The exit is allowed when the showExitButton preference is nonzero.
bool VtrExitAllowed() { return Engine().preferences.prefs.showExitButton != 0; }

void VtrSetBackButton(int16_t active) { Engine().input.backButton.SetActive(active != 0); }

void VtrShowBackdrop(int16_t picture) {
    CVtrEngine& e = Engine();
    e.ShowBackdrop(e.ResolveResId(picture));
}

void VtrSetRect16(VtrRect16* rect, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!rect) return;
    *rect = {left, top, right, bottom};
}

// *size is zeroed first, so every failure leaves it 0. The caller owns the buffer, allocated with
// new[], and frees it with VtrFreeData.
uint8_t* VtrLoadData(uint32_t tag, int16_t number, uint32_t* size) {
    if (size) *size = 0;
    CVtrEngine& e = Engine();
    const int id = e.ResolveResId(number);
    CResMgr* file = e.GetResMgr(id);
    ResEntry* entry = file ? file->Find(tag, id) : nullptr;
    if (!entry) return nullptr;
    // At least one byte, so that an empty item still gives a buffer to free.
    uint8_t* buffer = new (std::nothrow) uint8_t[entry->size > 0 ? entry->size : 1];
    if (!buffer) return nullptr;
    // Rewinds the entry so that the read starts at the item's first byte, whatever an earlier read
    // left there.
    entry->position = 0;
    // When the read fails, the buffer is freed and null is returned.
    if (entry->size > 0 && !file->Read(buffer, *entry, entry->size)) {
        delete[] buffer;
        return nullptr;
    }
    if (size) *size = entry->size;
    return buffer;
}

// delete[] of null does nothing, so freeing the null of a failed load has no effect.
void VtrFreeData(uint8_t* buffer) { delete[] buffer; }

int16_t VtrItemExists(uint32_t tag, int16_t number) {
    CVtrEngine& e = Engine();
    const int id = e.ResolveResId(number);
    CResMgr* file = e.GetResMgr(id);
    return file && file->Find(tag, id) ? 1 : 0;
}

// The module number is the resolved id divided by 1000: id 12045 names module 12.
void VtrReportDamagedItem(int16_t number, const std::string& what) {
    CVtrEngine& e = Engine();
    ReportDamagedItem(e, e.ResolveResId(number) / 1000, what);
}

// Answers 1 only when the sprite list exists and GetSprite gives a sprite for the resolved id.
int16_t VtrPreloadSprite(int16_t sprite) {
    CVtrEngine& e = Engine();
    const int id = e.ResolveResId(sprite);
    return e.module.sprites && e.module.sprites->GetSprite(id, 1) ? 1 : 0;
}

void VtrDropSprite(int16_t sprite) {
    CVtrEngine& e = Engine();
    const int id = e.ResolveResId(sprite);
    if (e.module.sprites) e.module.sprites->DropSprite(id);
}
