// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "CAP" items: the words of a spoken sound, numbered like its "SND" item, shown in
// the caption band while the sound plays.
//
// Layout (little-endian): an unsigned 16-bit byte count n (1..kMaxCaptionBytes),
// then n bytes of text in the title's code page (Windows-1252, as every text of the
// title and its fonts), no NUL among them, and nothing after. Blanks separate words;
// the band breaks the text into lines itself.
//
// A damaged item (shorter than its count says, longer, empty, over the limit, or
// holding a NUL) reads as no caption: the band shows nothing for that sound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace titledata {

// Longer than any line a character says; a count above it marks a damaged item.
inline constexpr size_t kMaxCaptionBytes = 1024;
// The byte count before the text.
inline constexpr size_t kCaptionCountSize = 2;

// The text of an item's bytes, or nullopt when the item is damaged.
std::optional<std::string> ParseCaptionItem(std::span<const uint8_t> item);

// The item for a text in the code page; throws std::invalid_argument for an empty
// text, one over the limit or one holding a NUL (it could not be read back).
std::vector<uint8_t> EncodeCaptionItem(std::string_view text);

}  // namespace titledata
