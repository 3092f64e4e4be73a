// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/ModuleData.h"

#include <stdexcept>

namespace databuilder {

ModuleData::ModuleData(int module) : module_(module) {}

void ModuleData::AddItem(std::string_view tag, int number, std::vector<uint8_t> bytes) {
    // Numbers are module-relative; the module's base is added only when the file is written.
    if (number < 0 || number > 999) {
        throw std::logic_error("item " + std::string(tag) + " " + std::to_string(number) + " is outside 0..999");
    }
    // Sprites must go through AddPicture so that they are remapped to the palette; a ready-made
    // "SPR" item would bypass that.
    if (tag == "SPR") throw std::logic_error("sprites are added as pictures (AddPicture)");
    // Has scans every item added so far, so each call costs time linear in the number of items.
    if (Has(tag, number)) {
        throw std::logic_error("item " + std::string(tag) + " " + std::to_string(number) + " is added twice");
    }
    items_.push_back(Item{std::string(tag), number, std::move(bytes)});
}

void ModuleData::AddPicture(int number, RgbaImage image, PictureOptions options) {
    if (number < 0 || number > 999) {
        throw std::logic_error("sprite " + std::to_string(number) + " is outside 0..999");
    }
    if (Has("SPR", number)) throw std::logic_error("sprite " + std::to_string(number) + " is added twice");
    // Rejects an empty image and any image whose pixel vector does not hold exactly width * height
    // entries. Without this check, the remap and the row copy in SpriteRecord would read past the
    // buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        throw std::logic_error("sprite " + std::to_string(number) + " has no pixels or a wrong pixel count");
    }
    pictures_.push_back(Picture{number, std::move(image), options});
}

void ModuleData::AddOrigin(int number, int x, int y) {
    // A sprite of this module carries its origin in its PictureOptions; OriginTable writes that
    // one.
    if (Has("SPR", number)) throw std::logic_error("sprite " + std::to_string(number) + " has its own origin");
    for (const Origin& o : extraOrigins_) {
        if (o.number == number) throw std::logic_error("origin of " + std::to_string(number) + " is added twice");
    }
    extraOrigins_.push_back(Origin{number, x, y});
}

bool ModuleData::Has(std::string_view tag, int number) const {
    // Pictures are kept apart from other items, so an "SPR" lookup searches only pictures. AddItem
    // refuses that tag, so nothing is missed.
    if (tag == "SPR") {
        for (const Picture& p : pictures_) {
            if (p.number == number) return true;
        }
        return false;
    }
    for (const Item& item : items_) {
        if (item.tag == tag && item.number == number) return true;
    }
    return false;
}

}  // namespace databuilder
