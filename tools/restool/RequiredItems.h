#pragma once
// Every item that the engine and the activity name, with the part of the default
// data that makes it. Some tables name further items (the puzzle tables name their
// direction lists and reward scenes, scripts and lip-sync tables name sprites and
// sounds): those are required once the naming item is present.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace restool {

// Who makes an item of the default data.
enum class Owner { kScene, kSound, kField };
const char* OwnerName(Owner owner);  // "scene", "sound", "field"

struct RequiredItem {
    std::string tag;
    int number = 0;  // absolute: module × 1000 + n
    Owner owner = Owner::kScene;
    std::string why;  // who names it
};

// Reads an item's bytes by tag and absolute number; nothing when it is absent.
using ItemReader = std::function<std::optional<std::vector<uint8_t>>(const std::string& tag, int number)>;

// The items required of modules 0 and 4, each once (the first reason kept), in
// the order they were found.
std::vector<RequiredItem> RequiredItems(const ItemReader& read);

// Only the items that the data's own tables, scripts and lip-sync tables name,
// beyond those named whatever the data holds: the end of RequiredItems' list.
std::vector<RequiredItem> ItemsNamedByData(const ItemReader& read);

}  // namespace restool
