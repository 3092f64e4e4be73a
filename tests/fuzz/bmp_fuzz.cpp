// Arbitrary bytes as an 8-bit bitmap file. A bitmap file is a 14-byte file header
// and a packed bitmap: the packed form (after the file header) is created and
// reloaded in both row orders; the file form, a memory file written in place, is
// read once, for the file header's own check.

#include <cstdint>
#include <span>
#include <string>

#include "tests/fuzz/MemoryFile.h"
#include "platform/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"

namespace {

constexpr size_t kFileHeader = 14;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file("bmp_fuzz");
    if (!file.Hold(data, size)) return 0;
    {
        CDibG::SetDibOrientation(kDibBottomUp);
        CPalId palette;
        CDibG surface;
        try {
            surface.LoadBmpFile(file.Path(), &palette);
        } catch (const CVtrExceptionBase&) {
        }
    }
    if (size <= kFileHeader) return 0;
    const std::span<const uint8_t> packed(data + kFileHeader, size - kFileHeader);
    for (int order : {kDibBottomUp, kDibTopDown}) {
        CDibG::SetDibOrientation(order);
        CPalId palette;
        CDibG surface;
        try {
            surface.LoadResourceBitmap(packed, &palette);
            surface.ReloadResourceBitmap(packed, &palette);
        } catch (const CVtrExceptionBase&) {
        }
    }
    return 0;
}
