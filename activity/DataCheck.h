// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of the title's data made before the activity starts (and by restool
// check): the items the activity cannot run without must be there and well-formed,
// and no item may name an item that none of the title's files holds in a module
// other than the module's own and module 0 (a number of another module's file:
// damaged data, not a missing medium).

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "activity/RequiredItems.h"

namespace titledata {

// The scene the activity lays itself out on: its pictures and places are drawn
// for a 640 x 480 scene with its origin at the screen's corner.
inline constexpr int kSceneWidth = 640;
inline constexpr int kSceneHeight = 480;

// One damaged item: its tag and absolute number and what is wrong with it, as the
// damaged-file message says it ("HT# 4000 names SPR 1000, ...").
struct DataFault {
    std::string tag;
    int number = 0;
    std::string what;
    // The activity cannot run with it; otherwise it plays on without what it names.
    bool essential = false;

    // "TAG NUMBER what": "PNT 4001, the scene size, is missing".
    std::string Text() const;
};

// Whether the title's files hold an item (tag, absolute number).
using ItemPresence = std::function<bool(const std::string& tag, int number)>;

// The faults of the required items: essential items missing or not well-formed
// first, then the items that name another module's item that is not there.
std::vector<DataFault> FindDataFaults(const RequiredItemList& items, const ItemReader& read,
                                      const ItemPresence& present);

// What is wrong with the bytes of an essential item, or nothing. items: the list
// the item is in (a hot spot list must list the hot spots it requires).
std::optional<std::string> EssentialItemFault(const RequiredItem& item, std::span<const uint8_t> bytes,
                                              const RequiredItemList& items);

}  // namespace titledata

// The activity's CheckData handler: the check over the title's files through the
// activity calls. 1 when the activity can run (no damage, or only damage it plays
// on without), 0 when an item it cannot run without is missing or damaged. Damage
// is told in one damaged-file message: the first fault (an essential one when there
// is one) and how many more.
int CheckActivityData();
