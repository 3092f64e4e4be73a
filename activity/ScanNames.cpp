// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/ScanNames.h"

#include "calls/VtrCalls.h"

namespace {

// A slot is named only when the add succeeded; -1 from a full table is passed back unchanged.
int Named(int target, int16_t name) {
    if (target >= 0) VtrSetScanName(target, name);
    return target;
}

}  // namespace

int AddNamedScanAnim(CVtrAnim* anim, int dx, int dy, int16_t name) {
    // The -1 slot argument asks the scanner to append the target.
    return Named(VtrAddScanAnim(-1, anim, dx, dy, 1, 1), name);
}

int AddNamedScanSpot(int16_t spot, int16_t name) { return Named(VtrAddScanSpot(-1, spot, 0, 0, 1, 1), name); }
