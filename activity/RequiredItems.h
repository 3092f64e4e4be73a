// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every item that the engine and the activity name, with the part of the default
// data that makes it. Some items name further items (the puzzle tables name their
// direction lists and reward scenes, scripts and lip-sync tables name sprites and
// sounds, the origin table names sprites, the hot spot list its hot spots): those
// are required once the naming item is present, and each knows the item that named
// it. A few items are essential: the activity cannot run without them. restool
// check lists what a folder's data lacks; the title checks the essential items
// and what items name before the activity starts (activity/DataCheck.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace titledata {

// Who makes an item of the default data.
enum class Owner { kScene, kSound, kField };
const char* OwnerName(Owner owner);  // "scene", "sound", "field"

struct RequiredItem {
    std::string tag;
    int number = 0;  // absolute: module × 1000 + n
    Owner owner = Owner::kScene;
    // Who names it: a fixed text, or one that the list holding the item keeps.
    std::string_view why;
    // The item of the data that names it (absolute number); no tag when the engine
    // or the activity names it.
    std::string namedByTag;
    int namedBy = 0;
    // The activity cannot run without it: it must be there and well-formed.
    bool essential = false;
};

// Required items in the order they were found, with the reasons that name a
// number ("reward 7"), each made once and kept here for the items that view it.
// A reason per item would be a string per item, and a damaged table can name a
// thousand items. Each reason has a place of its own, which moving the list (or
// appending it to another) keeps; copying would not, so the list is move-only.
class RequiredItemList {
public:
    RequiredItemList() = default;
    RequiredItemList(RequiredItemList&&) = default;
    RequiredItemList& operator=(RequiredItemList&&) = default;
    RequiredItemList(const RequiredItemList&) = delete;
    RequiredItemList& operator=(const RequiredItemList&) = delete;

    void Add(RequiredItem item) { items_.push_back(std::move(item)); }
    // The text kept for as long as the list, for items' `why`.
    std::string_view Keep(std::string text) {
        return *reasons_.emplace_back(std::make_unique<const std::string>(std::move(text)));
    }
    // Another list's items and reasons after these.
    void Append(RequiredItemList&& other);

    const std::vector<RequiredItem>& Items() const { return items_; }
    size_t size() const { return items_.size(); }
    const RequiredItem& operator[](size_t i) const { return items_[i]; }
    std::vector<RequiredItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<RequiredItem>::const_iterator end() const { return items_.end(); }

private:
    std::vector<RequiredItem> items_;
    std::vector<std::unique_ptr<const std::string>> reasons_;
};

// Reads an item's bytes by tag and absolute number; nothing when it is absent. The
// reader keeps the bytes until RequiredItems (or ItemsNamedByData) returns: tables
// are read in place, and a table of a damaged file can be as long as the file.
using ItemReader = std::function<std::optional<std::span<const uint8_t>>(const std::string& tag, int number)>;

// The items required of modules 0 and 4, each once (the first reason kept), in
// the order they were found.
RequiredItemList RequiredItems(const ItemReader& read);

// Only the items that the data's own tables, scripts and lip-sync tables name,
// beyond those named whatever the data holds: the end of RequiredItems' list.
RequiredItemList ItemsNamedByData(const ItemReader& read);

}  // namespace titledata
