// SPDX-License-Identifier: GPL-3.0-or-later
// "ANI", "SP#" and "SPT" items: the same bytes go to each decoder. The animation
// program is also run for up to eight steps, so that damaged jumps and loops meet
// the interpreter.
//
// Hot spot masks are limited to 64 KB: every input would otherwise pay for
// allocating and clearing up to 16 MB, and the size limit itself is a plain
// comparison that the unit tests cover.

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/ByteOrder.h"
#include "sprites/spots/Spot.h"
#include "sprites/spots/SpotList.h"
#include "sprites/core/VtrAnim.h"

namespace {

constexpr int64_t kMaxFuzzMaskBytes = int64_t{1} << 16;

// The bytes of the mask a "SPT" record declares (0 for a record without one).
int64_t DeclaredMaskBytes(std::span<const uint8_t> record) {
    if (record.size() <= CSpot::kHeaderSize) return 0;
    const int64_t width = int64_t{le::S16(record, 4)} - le::S16(record, 0) + 1;
    const int64_t height = int64_t{le::S16(record, 6)} - le::S16(record, 2) + 1;
    if (width <= 0 || height <= 0) return 0;
    return SpotMask::RowBytesFor(static_cast<int>(width)) * height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);

    CVtrAnim anim;
    anim.AddRecords(ParseAniItem(bytes));
    for (uint32_t now = 0; now < 8 * 40; now += 40) {
        anim.Step(now);
        // Only a program that waits for a later time goes on to the next step: one
        // that ran the step's whole allowance of instructions without waiting (or
        // ended) would only do the same again.
        const bool waiting = anim.pc >= 0 && anim.pc < static_cast<int32_t>(anim.Count()) && anim.wakeTime > now;
        if (!waiting) break;
    }
    (void)anim.Status();

    (void)CSpotList::ParseSpotIds(bytes);

    if (DeclaredMaskBytes(bytes) > kMaxFuzzMaskBytes) return 0;
    CSpot spot(4100);
    if (spot.Decode(bytes, {64, 69})) {
        const Rect& r = spot.rect;
        for (Point p : {Point{r.left, r.top}, Point{r.right - 1, r.bottom - 1}, Point{(r.left + r.right) / 2, r.top}})
            (void)spot.HitTest(p);
    }
    return 0;
}
