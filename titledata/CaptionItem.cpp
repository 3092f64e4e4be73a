// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/CaptionItem.h"

#include <algorithm>
#include <stdexcept>

#include "base/ByteOrder.h"

namespace titledata {
namespace {

bool Acceptable(std::string_view text) {
    return !text.empty() && text.size() <= kMaxCaptionBytes && text.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ParseCaptionItem(std::span<const uint8_t> item) {
    // Without the two count bytes there is nothing to read.
    if (item.size() < kCaptionCountSize) return std::nullopt;
    const size_t count = le::U16(item, 0);
    // The item must be exactly the count plus two bytes, so both a short item and trailing bytes
    // are refused; for example, a count of 5 needs 7 bytes.
    if (item.size() != kCaptionCountSize + count) return std::nullopt;
    std::string text(item.begin() + kCaptionCountSize, item.end());
    if (!Acceptable(text)) return std::nullopt;
    return text;
}

std::vector<uint8_t> EncodeCaptionItem(std::string_view text) {
    if (!Acceptable(text)) throw std::invalid_argument("a caption must be 1 to 1024 bytes without a NUL");
    std::vector<uint8_t> out(kCaptionCountSize + text.size());
    // Acceptable limits the size to 1024, so the 16-bit count cannot truncate.
    le::PutU16(out, 0, static_cast<uint16_t>(text.size()));
    std::copy(text.begin(), text.end(), out.begin() + kCaptionCountSize);
    return out;
}

}  // namespace titledata
