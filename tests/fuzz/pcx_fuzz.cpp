// Reading arbitrary bytes as an 8-bit PCX file, and decoding them from memory.

#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/pcx_fuzz." + std::to_string(::getpid());
    if (!platform::WriteWholeFile(path, {data, size})) return 0;
    CDibG::StaticInit(nullptr, nullptr, true, 0);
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
