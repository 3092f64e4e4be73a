// Reading arbitrary bytes as an 8-bit bitmap file, creating and reloading.

#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/bmp_fuzz." + std::to_string(::getpid());
    if (!platform::WriteWholeFile(path, {data, size})) return 0;
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    for (int order : {kDibBottomUp, kDibTopDown}) {
        CDibG::SetDibOrientation(order);
        CPalId palette;
        CDibG surface;
        try {
            surface.LoadBmpFile(path, &palette);
            surface.ReloadBmpFile(path, &palette);
        } catch (const CVtrExceptionBase&) {
        }
        // The packed form reads the same header without the file header.
        if (size > 14) {
            CDibG packed;
            try {
                packed.LoadResourceBitmap({data + 14, size - 14}, &palette);
            } catch (const CVtrExceptionBase&) {
            }
        }
    }
    return 0;
}
