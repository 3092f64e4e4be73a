// restool check's list of required items: every table it reads to find further
// items is these bytes, and so are the first script and the first lip-sync table
// it reads (the others are absent: each would parse the same bytes again).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/restool/RequiredItems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    bool scriptRead = false;
    bool cuesRead = false;
    restool::ItemReader read = [&](const std::string& tag, int) -> std::optional<std::vector<uint8_t>> {
        if (tag == "IN#") return bytes;
        bool* once = tag == "ANI" ? &scriptRead : tag == "CUE" ? &cuesRead : nullptr;
        if (!once || *once) return std::nullopt;
        *once = true;
        return bytes;
    };
    (void)restool::RequiredItems(read);
    return 0;
}
