// restool check's list of required items: every table, script and lip-sync table
// it reads to find further items is these bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/restool/RequiredItems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    restool::ItemReader read = [&bytes](const std::string& tag, int) -> std::optional<std::vector<uint8_t>> {
        if (tag == "IN#" || tag == "ANI" || tag == "CUE") return bytes;
        return std::nullopt;
    };
    (void)restool::RequiredItems(read);
    return 0;
}
