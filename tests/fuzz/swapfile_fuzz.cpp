// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the child desktop's swap file.

#include <cstdint>
#include <cstdlib>

#include "engine/ChildNames.h"

// Parses arbitrary bytes as a swap-file record, and aborts if an input of at least the minimum
// size fails to parse, if any parsed name or folder exceeds its fixed size, or if either child
// folder comes out shorter than the install folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto record = ParseSwapFile({data, size});
    if (!record) {
        if (size >= SwapFileRecord::kMinimumSize) std::abort();
        return 0;
    }
    if (record->installFolder.size() > SwapFileRecord::kFolderSize) std::abort();
    if (record->firstName.size() > SwapFileRecord::kNameSize || record->lastName.size() > SwapFileRecord::kNameSize)
        std::abort();
    for (bool large : {false, true}) {
        std::string folder = ChildFolder(*record, large);
        if (folder.size() < record->installFolder.size()) std::abort();
    }
    return 0;
}
