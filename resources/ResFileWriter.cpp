// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ResFileWriter.h"

#include "platform/files/Files.h"
#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"

namespace {
// Every character must be printable ASCII other than space (0x21..0x7E). A three-character tag is
// padded with a zero byte in the directory.
bool ValidTag(std::string_view tag) {
    if (tag.size() != 3 && tag.size() != 4) return false;
    for (char c : tag) {
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}
}  // namespace

bool ResFileWriter::Add(std::string_view tag, uint16_t number, std::vector<uint8_t> data, std::string* error) {
    if (!ValidTag(tag)) {
        if (error) *error = "tag '" + std::string(tag) + "' is not three or four printable characters";
        return false;
    }
    // A duplicate is judged by the tag's TagCode together with the number, not by the tag text.
    auto key = std::make_pair(TagCode(tag), number);
    if (items_.count(key)) {
        if (error) *error = "item " + std::string(tag) + " " + std::to_string(number) + " is given twice";
        return false;
    }
    items_.emplace(key, Item{std::string(tag), std::move(data)});
    return true;
}

bool ResFileWriter::Contains(std::string_view tag, uint16_t number) const {
    return items_.count(std::make_pair(TagCode(tag), number)) != 0;
}

// The file starts with the magic (2 bytes), the directory offset (4) and a zero (2). Each item's
// data then follows back to back from offset 8, then one 16-byte directory entry per item: tag
// padded to four bytes, number, offset, size and a zero. For example, one 10-byte item puts its
// data at 8..17 and the directory at 18, giving 34 bytes.
std::vector<uint8_t> ResFileWriter::Bytes() const {
    std::vector<uint8_t> out;
    le::AppendU16(out, kResourceMagic);
    le::AppendU32(out, 0);  // directory offset, filled in below
    le::AppendU16(out, 0);
    std::vector<uint32_t> offsets;
    for (const auto& [key, item] : items_) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out.insert(out.end(), item.data.begin(), item.data.end());
    }
    // This is patched once all data is in, so it points at the first directory entry.
    le::PutU32(out, 2, static_cast<uint32_t>(out.size()));
    size_t i = 0;
    // Walks the map in the same order as the loop above, so offsets[i] belongs to this item.
    for (const auto& [key, item] : items_) {
        for (size_t c = 0; c < 4; ++c) out.push_back(c < item.tag.size() ? static_cast<uint8_t>(item.tag[c]) : 0);
        le::AppendU16(out, key.second);
        le::AppendU32(out, offsets[i++]);
        le::AppendU32(out, static_cast<uint32_t>(item.data.size()));
        le::AppendU16(out, 0);
    }
    return out;
}

// *error is written only when the write fails.
bool ResFileWriter::WriteFile(const std::string& path, std::string* error) const {
    bool ok = platform::WriteWholeFile(path, Bytes());
    if (!ok && error) *error = "cannot write " + path;
    return ok;
}
