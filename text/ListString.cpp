// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ListString.h"

#include <algorithm>
#include <array>

#include "resources/ResMgr.h"
#include "resources/ResourceHost.h"
#include "resources/TagCode.h"

namespace {

// The first two bytes of every list item are skipped before its strings begin; their value is
// never read.
constexpr size_t kHeaderSize = 2;

// Walks the strings of a list as its bytes arrive, chunk by chunk.
class ListReader {
public:
    // wanted is 1-based; 0 or less never matches, since count_ starts at 0 and only grows.
    explicit ListReader(int wanted) : wanted_(wanted) {}
    // True once the wanted string is complete.
    bool Feed(std::span<const uint8_t> bytes) {
        for (uint8_t b : bytes) {
            if (skip_ > 0) {
                --skip_;
                continue;
            }
            // Strings end at a zero byte. Bytes are kept only while the string being read, count_
            // + 1, is the wanted one. For example, with the header then "ab\0cd\0" and wanted 2,
            // "ab" is passed over, the first zero makes count_ 1, "cd" is kept, and the second
            // zero returns true.
            if (b != 0) {
                if (count_ + 1 == wanted_) current_.push_back(static_cast<char>(b));
                pending_ = true;
                continue;
            }
            pending_ = false;
            if (++count_ == wanted_) return true;
        }
        return false;
    }
    // At the item's end: an unterminated last string counts too.
    std::string Finish() {
        // When the item ends before the wanted string, or the wanted string was already ended by a
        // zero, the result is empty.
        if (pending_ && count_ + 1 == wanted_) return current_;
        return {};
    }
    std::string Result() const { return current_; }

private:
    int wanted_;
    int count_ = 0;
    size_t skip_ = kHeaderSize;
    bool pending_ = false;
    std::string current_;
};

}  // namespace

std::string ListStringAt(std::span<const uint8_t> item, int n) {
    if (n < 1) return {};
    ListReader reader(n);
    return reader.Feed(item) ? reader.Result() : reader.Finish();
}

std::string GetListString(IResourceHost& resources, int number, int n) {
    if (n < 1) return {};
    const int id = resources.ResolveResId(number);
    CResMgr* files = resources.GetResMgr(id);
    if (!files || !files->IsOpen()) return {};
    ResEntry* entry = files->Find(tags::IST, id);
    if (!entry) return {};
    // The position is reset so reading starts at the item's first byte. Chunks of up to 4096 bytes
    // are fed until the wanted string ends, so later bytes are never read. A failed read gives an
    // empty string, even when part of the item was already read.
    entry->position = 0;
    ListReader reader(n);
    std::array<uint8_t, 4096> chunk{};
    for (uint32_t done = 0; done < entry->size;) {
        const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(chunk.size()), entry->size - done);
        if (!files->Read(chunk.data(), *entry, count)) return {};
        if (reader.Feed({chunk.data(), count})) return reader.Result();
        done += count;
    }
    return reader.Finish();
}
