// "ANI", "SP#" and "SPT" items: the same bytes go to each decoder. The animation
// program is also run for a few steps, so that damaged jumps and loops meet the
// interpreter.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sprites/spots/Spot.h"
#include "sprites/spots/SpotList.h"
#include "sprites/core/VtrAnim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);

    CVtrAnim anim;
    anim.AddRecords(ParseAniItem(bytes));
    for (uint32_t now = 0; now < 8; ++now) anim.Step(now * 40);
    (void)anim.Status();

    (void)CSpotList::ParseSpotIds(bytes);

    CSpot spot(4100);
    if (spot.Decode(bytes, {64, 69})) {
        const Rect& r = spot.rect;
        for (Point p : {Point{r.left, r.top}, Point{r.right - 1, r.bottom - 1}, Point{(r.left + r.right) / 2, r.top}})
            (void)spot.HitTest(p);
    }
    return 0;
}
