#include "text/CaptionItem.h"

#include <algorithm>
#include <stdexcept>

#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"

namespace {

constexpr size_t kCountSize = 2;

bool Acceptable(std::string_view text) {
    return !text.empty() && text.size() <= kMaxCaptionBytes && text.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ParseCaptionItem(std::span<const uint8_t> item) {
    if (item.size() < kCountSize) return std::nullopt;
    const size_t count = le::U16(item, 0);
    if (item.size() != kCountSize + count) return std::nullopt;
    std::string text(item.begin() + kCountSize, item.end());
    if (!Acceptable(text)) return std::nullopt;
    return text;
}

std::vector<uint8_t> EncodeCaptionItem(std::string_view text) {
    if (!Acceptable(text)) throw std::invalid_argument("a caption must be 1 to 1024 bytes without a NUL");
    std::vector<uint8_t> out(kCountSize + text.size());
    le::PutU16(out, 0, static_cast<uint16_t>(text.size()));
    std::copy(text.begin(), text.end(), out.begin() + kCountSize);
    return out;
}

std::optional<std::string> ReadCaptionItem(CResMgr& files, int number) {
    if (!files.IsOpen()) return std::nullopt;
    ResEntry* entry = files.Find(tags::CAP, number);
    // The whole item is read only when its size can be a caption's.
    if (!entry || entry->size < kCountSize || entry->size > kCountSize + kMaxCaptionBytes) return std::nullopt;
    std::vector<uint8_t> bytes(entry->size);
    entry->position = 0;
    if (!files.Read(bytes.data(), *entry, entry->size)) return std::nullopt;
    return ParseCaptionItem(bytes);
}
