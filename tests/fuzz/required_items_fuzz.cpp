// restool check's list of required items: every table it reads first is these
// bytes, and so are the first table it reads because a table named it, the first
// script and the first lip-sync table. The later named ones are absent: each would
// read the same bytes again, and every record of a table naming a table of the
// same bytes would make each input's work grow with the square of its length.
// The items named whatever the data holds are the same for every input and are
// left out (RequiredItems only puts them first).

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "tools/restool/RequiredItems.h"

namespace {

// The tables read whatever the data holds: the field's, the view's and the puzzles'.
bool IsFirstTable(int number) {
    static const std::set<int> first{4210, 4220, 4230, 4240, 4250, 4790, 4791, 4795, 4796, 4797, 4798};
    return first.count(number) > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    bool namedTableRead = false;
    bool scriptRead = false;
    bool cuesRead = false;
    restool::ItemReader read = [&](const std::string& tag, int number) -> std::optional<std::span<const uint8_t>> {
        if (tag == "IN#" && IsFirstTable(number)) return bytes;
        bool* once = tag == "IN#" ? &namedTableRead : tag == "ANI" ? &scriptRead : tag == "CUE" ? &cuesRead : nullptr;
        if (!once || *once) return std::nullopt;
        *once = true;
        return bytes;
    };
    (void)restool::ItemsNamedByData(read);
    return 0;
}
