// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/CaptionItem.h"

#include <vector>

#include "resources/ResMgr.h"
#include "resources/TagCode.h"

std::optional<std::string> ReadCaptionItem(CResMgr& files, int number) {
    if (!files.IsOpen()) return std::nullopt;
    ResEntry* entry = files.Find(tags::CAP, number);
    // The whole item is read only when its size can be a caption's.
    constexpr size_t kCountSize = titledata::kCaptionCountSize;
    if (!entry || entry->size < kCountSize || entry->size > kCountSize + kMaxCaptionBytes) return std::nullopt;
    std::vector<uint8_t> bytes(entry->size);
    entry->position = 0;
    if (!files.Read(bytes.data(), *entry, entry->size)) return std::nullopt;
    return ParseCaptionItem(bytes);
}
