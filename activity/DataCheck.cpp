// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/DataCheck.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "graphics/PaletteItem.h"
#include "base/ByteOrder.h"
#include "resources/TagCode.h"
#include "calls/VtrCalls.h"
#include "sprites/spots/Spot.h"
#include "sprites/spots/SpotList.h"

namespace titledata {

namespace {

// Palette entries 10..245 are the title's own colours: a scene palette gives them all.
constexpr int kTitleColours = 246;

std::optional<std::string> PaletteFault(std::span<const uint8_t> bytes) {
    if (!PaletteItem::Decode(bytes, 1.0)) return "is not a palette (a colour count and that many colours)";
    const int count = le::S16(bytes, 0);
    if (count >= kTitleColours) return std::nullopt;
    return "gives " + std::to_string(count) + " colours of the " + std::to_string(kTitleColours) +
           " the pictures use";
}

std::optional<std::string> SceneSizeFault(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return "is too short for a width and a height";
    const int width = le::S16(bytes, 0);
    const int height = le::S16(bytes, 2);
    if (width == kSceneWidth && height == kSceneHeight) return std::nullopt;
    return "gives a scene of " + std::to_string(width) + " x " + std::to_string(height) + ", not " +
           std::to_string(kSceneWidth) + " x " + std::to_string(kSceneHeight);
}

bool CoversNothing(const SpotMask& mask) {
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (mask.At(x, y)) return false;
        }
    }
    return true;
}

std::optional<std::string> SpotFault(const RequiredItem& item, std::span<const uint8_t> bytes) {
    CSpot spot(item.number);
    if (!spot.Decode(bytes, {0, 0})) return "is not a hot spot (a rectangle and its mask)";
    if (spot.rect.IsEmpty()) return "is an empty rectangle";
    if (!Rect{0, 0, kSceneWidth, kSceneHeight}.Contains(spot.rect)) return "lies outside the scene";
    if (!spot.mask.Empty() && CoversNothing(spot.mask)) return "has a mask that covers nothing";
    return std::nullopt;
}

// A hot spot list lists the hot spots that the list requires (by their numbers
// in its module or by absolute numbers).
std::optional<std::string> SpotListFault(const RequiredItem& list, std::span<const uint8_t> bytes,
                                         const RequiredItemList& items) {
    const int base = list.number / 1000 * 1000;
    std::vector<int> listed;
    for (uint16_t id : CSpotList::ParseSpotIds(bytes)) listed.push_back(id < 1000 ? base + id : id);
    for (const RequiredItem& spot : items) {
        if (!spot.essential || spot.tag != "SPT") continue;
        if (std::find(listed.begin(), listed.end(), spot.number) == listed.end())
            return "does not list SPT " + std::to_string(spot.number);
    }
    return std::nullopt;
}

void FindEssentialFaults(const RequiredItemList& items, const ItemReader& read, const ItemPresence& present,
                         std::vector<DataFault>& faults) {
    for (const RequiredItem& item : items) {
        if (!item.essential) continue;
        const std::string what = ", " + std::string(item.why) + ", ";
        if (!present(item.tag, item.number)) {
            faults.push_back({item.tag, item.number, what + "is missing", true});
            continue;
        }
        const auto bytes = read(item.tag, item.number);
        if (!bytes) {
            faults.push_back({item.tag, item.number, what + "cannot be read", true});
            continue;
        }
        if (auto wrong = EssentialItemFault(item, *bytes, items))
            faults.push_back({item.tag, item.number, what + *wrong, true});
    }
}

// An item that names an item of another module (not module 0, whose file the
// title always has) that is not there: the naming item is damaged. The activity
// plays on without what it names (an essential item's own faults are found by its
// check). An item named in its own module that is missing is left out, as the
// engine does without it.
void FindNamesOfMissingItems(const RequiredItemList& items, const ItemPresence& present,
                             std::vector<DataFault>& faults) {
    for (const RequiredItem& item : items) {
        if (item.namedByTag.empty()) continue;
        const int module = item.number / 1000;
        if (module == 0 || module == item.namedBy / 1000 || present(item.tag, item.number)) continue;
        faults.push_back({item.namedByTag, item.namedBy,
                          "names " + item.tag + " " + std::to_string(item.number) +
                              ", which none of the title's files holds",
                          false});
    }
}

}  // namespace

std::string DataFault::Text() const {
    const bool aside = !what.empty() && what.front() == ',';
    return tag + " " + std::to_string(number) + (aside ? "" : " ") + what;
}

std::optional<std::string> EssentialItemFault(const RequiredItem& item, std::span<const uint8_t> bytes,
                                              const RequiredItemList& items) {
    if (item.tag == "PAL") return PaletteFault(bytes);
    if (item.tag == "PNT") return SceneSizeFault(bytes);
    if (item.tag == "SPT") return SpotFault(item, bytes);
    if (item.tag == "SP#") return SpotListFault(item, bytes, items);
    return std::nullopt;
}

std::vector<DataFault> FindDataFaults(const RequiredItemList& items, const ItemReader& read,
                                      const ItemPresence& present) {
    std::vector<DataFault> faults;
    FindEssentialFaults(items, read, present, faults);
    FindNamesOfMissingItems(items, present, faults);
    return faults;
}

}  // namespace titledata

namespace {

// Item buffers of the activity calls, kept until the check is over (the list of
// required items views them) and then given back.
struct CallBuffer {
    void operator()(uint8_t* buffer) const { VtrFreeData(buffer); }
};
using HeldItems = std::deque<std::unique_ptr<uint8_t[], CallBuffer>>;

}  // namespace

int CheckActivityData() {
    // The check reads module 4's items and asks for numbers of 1000 and more only,
    // which the calls take as absolute numbers.
    HeldItems held;
    const titledata::ItemReader read = [&held](const std::string& tag,
                                               int number) -> std::optional<std::span<const uint8_t>> {
        uint32_t size = 0;
        uint8_t* buffer = VtrLoadData(TagCode(tag), static_cast<int16_t>(number), &size);
        if (!buffer) return std::nullopt;
        held.emplace_back(buffer);
        return std::span<const uint8_t>(buffer, size);
    };
    const titledata::RequiredItemList items = titledata::RequiredItems(read);
    const std::vector<titledata::DataFault> faults =
        titledata::FindDataFaults(items, read, [](const std::string& tag, int number) {
            return VtrItemExists(TagCode(tag), static_cast<int16_t>(number)) != 0;
        });
    if (faults.empty()) return 1;
    const titledata::DataFault& first = faults.front();
    std::string what = first.Text();
    if (faults.size() > 1) what += "; " + std::to_string(faults.size() - 1) + " more items are damaged";
    VtrReportDamagedItem(static_cast<int16_t>(first.number), what);
    return first.essential ? 0 : 1;
}
