// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and reading arbitrary bytes as a resource file, from memory: the same
// directory parsing and item reading as from a file (the file-backed source is the
// unit tests' part: as a file, each input cost more in writing the file, opening
// it and seeking than in all the parsing). Once without and once with the
// read-ahead cache. Every entry of the directory is looked up; the first
// kEntriesRead found are also read (each read is a seek and a read, and every
// entry is read by the same code).

#include <cstdint>
#include <vector>

#include "resources/ResMgr.h"

namespace {
constexpr int kEntriesRead = 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One buffer for every input: a new one each time costs more than the reads.
    static std::vector<uint8_t> buffer;
    for (bool readAhead : {false, true}) {
        CResMgr files;
        files.SetReadAheadEnabled(readAhead);
        if (!files.OpenBytes({data, size})) continue;
        int read = 0;
        for (const ResEntry& listed : files.Entries()) {
            ResEntry* e = files.Find(listed.tag, static_cast<int>(listed.number));
            if (!e) continue;  // an unsorted directory hides some of its entries
            if (++read > kEntriesRead) continue;
            uint32_t count = e->size < 4096 ? e->size : 4096;
            buffer.resize(count + 100);
            e->position = 0;
            files.Read(buffer.data(), *e, count);
            files.Read(buffer.data(), *e, 100);
        }
        files.Close();
    }
    return 0;
}
