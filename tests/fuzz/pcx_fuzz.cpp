// Reading arbitrary bytes as an 8-bit PCX file, and decoding them from memory. The
// "file" is a memory file, written in place for each input, so that no disk is
// touched.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("pcx_fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) return 0;
    if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    static const bool started = [] {
        CDibG::StaticInit(nullptr, nullptr, true, 0);
        return true;
    }();
    (void)started;
    for (int order : {kDibBottomUp, kDibTopDown}) {
        CDibG::SetDibOrientation(order);
        CPalId palette;
        CDibG surface;
        try {
            surface.LoadPcxFile(path, &palette);
            surface.ReloadPcxFile(path, &palette);
        } catch (const CVtrExceptionBase&) {
        }
        CDibG memory;
        try {
            memory.DecodePcx({data, size}, {}, &palette);
        } catch (const CVtrExceptionBase&) {
        }
    }
    return 0;
}
