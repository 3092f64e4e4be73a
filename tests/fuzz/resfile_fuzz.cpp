// Opening and reading arbitrary bytes as a resource file.

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "resources/ResMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/resfile_fuzz." + std::to_string(::getpid());
    if (!platform::WriteWholeFile(path, {data, size})) return 0;
    for (bool readAhead : {false, true}) {
        CResMgr files;
        files.SetReadAheadEnabled(readAhead);
        if (!files.Open(path)) continue;
        std::vector<uint8_t> buffer;
        for (const ResEntry& listed : files.Entries()) {
            ResEntry* e = files.Find(listed.tag, static_cast<int>(listed.number));
            if (!e) continue;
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
