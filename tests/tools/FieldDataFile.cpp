// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tools/FieldDataFile.h"

#include "base/ByteOrder.h"
#include "graphics/PaletteItem.h"
#include "resources/TagCode.h"
#include "sprites/core/Sprite.h"

namespace test {

std::string FieldDataFile::Path() { return std::string(TITLE_DATA_DIR) + "/MrblKnt4.res"; }

// open_ records whether Open succeeded; every reader checks it first, so a missing file reads as
// absent items rather than as a failure.
FieldDataFile::FieldDataFile(const std::string& path) { open_ = files_.Open(path); }

// Numbers are relative to the module: item n is looked up as 4000 + n.
bool FieldDataFile::Has(uint32_t tag, int number) { return open_ && files_.Find(tag, 4000 + number) != nullptr; }

std::optional<std::vector<uint8_t>> FieldDataFile::Item(uint32_t tag, int number) {
    if (!open_) return std::nullopt;
    ResEntry* entry = files_.Find(tag, 4000 + number);
    if (!entry) return std::nullopt;
    std::vector<uint8_t> bytes(entry->size);
    // Rewinds the entry so the read starts at the item's first byte even if an earlier read moved
    // it.
    entry->position = 0;
    // A zero-size item gives an empty vector without reading.
    if (entry->size > 0 && !files_.Read(bytes.data(), *entry, entry->size)) return std::nullopt;
    return bytes;
}

std::vector<int16_t> FieldDataFile::Table(int number) {
    std::vector<int16_t> values;
    auto bytes = Item(tags::IN, number);
    if (!bytes || bytes->size() < 2) return values;
    // A negative count reads as zero; value i takes bytes 2+2i and 3+2i, so the loop stops where
    // the bytes end: a count of 5 in 8 bytes gives 3 values.
    size_t count = static_cast<size_t>(std::max<int>(0, le::S16(*bytes, 0)));
    for (size_t i = 0; i < count && 3 + 2 * i < bytes->size(); ++i) values.push_back(le::S16(*bytes, 2 + 2 * i));
    return values;
}

std::optional<FieldDataFile::Sprite> FieldDataFile::SpriteOf(int number) {
    auto bytes = Item(tags::SPR, number);
    if (!bytes) return std::nullopt;
    CSprite decoded(4000 + number);
    if (!decoded.Decode(*bytes)) return std::nullopt;
    Sprite s{decoded.width, decoded.height, decoded.stride, {}};
    // Copies stride * height bytes, so rows keep their padding and Sprite::At indexes by stride.
    s.pixels.assign(decoded.Pixels(), decoded.Pixels() + static_cast<size_t>(s.stride) * s.height);
    return s;
}

std::vector<Rgb> FieldDataFile::Palette() {
    std::vector<Rgb> colours;
    auto bytes = Item(tags::PAL, 0);
    if (!bytes) return colours;
    auto bgr = PaletteItem::Decode(*bytes, 1.0);
    if (!bgr) return colours;
    // The decoded palette holds 256 blue-green-red triples; each is reordered to red-green-blue.
    for (size_t i = 0; i < 256; ++i) colours.push_back(Rgb{(*bgr)[3 * i + 2], (*bgr)[3 * i + 1], (*bgr)[3 * i]});
    return colours;
}

}  // namespace test
