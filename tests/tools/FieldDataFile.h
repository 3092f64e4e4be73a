// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built module 4 file read back for the tests of the field's data: its 'IN#'
// tables, sprites (size and pixels) and palette.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "resources/ResMgr.h"

namespace test {

class FieldDataFile {
public:
    // The title data the build made (the folder TITLE_DATA_DIR names).
    static std::string Path();

    explicit FieldDataFile(const std::string& path);
    bool IsOpen() const { return open_; }

    bool Has(uint32_t tag, int number);
    std::optional<std::vector<uint8_t>> Item(uint32_t tag, int number);
    // An 'IN#' table's values (without its count); empty when missing.
    std::vector<int16_t> Table(int number);

    struct Sprite {
        int width = 0;
        int height = 0;
        int stride = 0;
        std::vector<uint8_t> pixels;
        uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * stride + x]; }
    };
    std::optional<Sprite> SpriteOf(int number);
    std::vector<Rgb> Palette();

private:
    CResMgr files_;
    bool open_ = false;
};

}  // namespace test
