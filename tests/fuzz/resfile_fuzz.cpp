// Opening and reading arbitrary bytes as a resource file, once as a file (a memory
// file written in place for each input, so that the file-backed source is driven
// too) and once as bytes in memory with the read-ahead cache on. Every entry of the
// directory is looked up; the first kEntriesRead found are also read (each read is
// a seek and a read, and every entry is read by the same code).

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/MemoryFile.h"
#include "resources/ResMgr.h"

namespace {
constexpr int kEntriesRead = 4;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file("resfile_fuzz");
    if (!file.Hold(data, size)) return 0;
    const std::string& path = file.Path();
    // One buffer for every input: a new one each time costs more than the reads.
    static std::vector<uint8_t> buffer;
    for (bool fromMemory : {false, true}) {
        CResMgr files;
        files.SetReadAheadEnabled(fromMemory);
        if (!(fromMemory ? files.OpenBytes({data, size}) : files.Open(path))) continue;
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
