// SPDX-License-Identifier: GPL-3.0-or-later
// restool check's list of required items. The input is cut into one piece per
// table it reads first, whatever the data holds (the field's, the view's and the
// puzzles'), and one each for the first table it reads because a table named it,
// the first script and the first lip-sync table. Each piece is a length byte
// (times four) and that many bytes, so that the tables differ, as in real data,
// and each input's work grows with its length, not with the number of tables. The
// later named tables, scripts and lip-sync tables are absent: every record naming
// one would otherwise read it again. The items named whatever the data holds are
// the same for every input and are left out (RequiredItems only puts them first).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "activity/RequiredItems.h"

namespace {

constexpr std::array<int, 11> kFirstTables{4210, 4220, 4230, 4240, 4250, 4790, 4791, 4795, 4796, 4797, 4798};
enum Piece : size_t { kNamedTable = kFirstTables.size(), kScript, kCues, kPieces };

// The input's pieces: a length byte (times four), then that many bytes (or what is left).
std::array<std::span<const uint8_t>, kPieces> Cut(std::span<const uint8_t> bytes) {
    std::array<std::span<const uint8_t>, kPieces> pieces{};
    size_t at = 0;
    for (auto& piece : pieces) {
        if (at >= bytes.size()) break;
        const size_t length = std::min(bytes.size() - at - 1, size_t{bytes[at]} * 4);
        piece = bytes.subspan(at + 1, length);
        at += length + 1;
    }
    return pieces;
}

// Whether the tag is this one: three bytes compared, without a traced memcmp per call.
bool Is(const std::string& tag, const char (&name)[4]) {
    return tag.size() == 3 && tag[0] == name[0] && tag[1] == name[1] && tag[2] == name[2];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto pieces = Cut({data, size});
    bool namedTableRead = false;
    bool scriptRead = false;
    bool cuesRead = false;
    titledata::ItemReader read = [&](const std::string& tag, int number) -> std::optional<std::span<const uint8_t>> {
        const bool table = Is(tag, "IN#");
        if (table) {
            const auto first = std::find(kFirstTables.begin(), kFirstTables.end(), number);
            if (first != kFirstTables.end()) return pieces[static_cast<size_t>(first - kFirstTables.begin())];
        }
        const bool script = Is(tag, "ANI");
        const bool cues = Is(tag, "CUE");
        bool* once = table ? &namedTableRead : script ? &scriptRead : cues ? &cuesRead : nullptr;
        if (!once || *once) return std::nullopt;
        *once = true;
        return pieces[table ? kNamedTable : script ? kScript : kCues];
    };
    (void)titledata::ItemsNamedByData(read);
    return 0;
}
