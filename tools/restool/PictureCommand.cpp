// SPDX-License-Identifier: GPL-3.0-or-later
// restool picture: an 8-bit BMP or PCX file through the surface's own readers to
// an indexed PNG, so that artists can check what the title will show.

#include <cstdio>
#include <vector>

#include "graphics/Exceptions.h"
#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "graphics/PictureError.h"
#include "platform/files/Files.h"
#include "base/PngFile.h"
#include "tools/restool/Commands.h"

namespace restool {
namespace {

// PCX files start with the manufacturer byte 10; everything else is tried as a bitmap.
bool LooksLikePcx(const std::string& path) {
    platform::BinaryFile file;
    uint8_t first = 0;
    return file.Open(path) && file.Read(&first, 1) && first == 0x0A;
}

}  // namespace

int Picture(Args args) {
    if (args.size() != 2) return UsageError("picture");
    const std::string& in = args[0];
    const std::string& out = args[1];
    // No display: colours stay exactly as the file gives them.
    CDibG::StaticInit(nullptr, nullptr, true, 0);
    CDibG::SetDibOrientation(kDibTopDown);
    CPalId palette;
    CDibG surface;
    try {
        if (LooksLikePcx(in)) {
            surface.LoadPcxFile(in, &palette);
        } else {
            surface.LoadBmpFile(in, &palette);
        }
    } catch (const CVtrExceptionMemory&) {
        std::fprintf(stderr, "restool: %s: picture too large\n", in.c_str());
        return 1;
    } catch (const CPictureFormatError& e) {
        std::fprintf(stderr, "restool: %s: %s\n", in.c_str(), e.Reason());
        return 1;
    } catch (const CVtrExceptionResource&) {
        std::fprintf(stderr, "restool: %s: cannot read as an 8-bit BMP or PCX picture (missing, damaged or another kind)\n",
                     in.c_str());
        return 1;
    }
    const int width = surface.GetWidth();
    const int height = surface.GetHeight();
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = surface.RowAddress(y);
        std::copy(row, row + width, indices.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    platform::HardwarePalette colours = palette.Colours();
    if (!base::WriteIndexedPng(out, width, height, indices, colours)) {
        std::fprintf(stderr, "restool: %s: cannot write the PNG file\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace restool
