// Arbitrary bytes as an 8-bit bitmap file, created and reloaded, and as a packed
// bitmap, in both row orders. The "file" is a memory file, written in place for
// each input, so that no disk is touched.

#include <cstdint>
#include <span>
#include <string>

#include "tests/fuzz/MemoryFile.h"
#include "platform/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file("bmp_fuzz");
    if (!file.Hold(data, size)) return 0;
    const std::string& path = file.Path();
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
