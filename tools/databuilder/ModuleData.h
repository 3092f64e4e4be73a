// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the data builder collects for one resource file before writing it. Every
// producer of title data (art, field view, speech and sound, puzzles) adds its items
// here; the builder then makes the module's palette from all the pictures, remaps
// them, writes the sprites and the origin table, and writes the file.
//
// Numbers are module-relative (0..999); the file's own module number is added on
// writing. Adding the same (tag, number) twice is a builder bug and throws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace databuilder {

// Straight (not premultiplied) 8-bit RGBA, rows top to bottom.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // width * height
};

struct PictureOptions {
    int originX = 0;           // registration point, pixels from the left edge
    int originY = 0;           // registration point, pixels from the top edge
    bool compress = true;      // zlib-coded "SPR" form, else the plain one
    bool dither = false;       // error diffusion when remapping to the palette
    // Palette indices this picture must keep exactly where its colour equals one of
    // the fixed colours (marble pairs, trail colours): remaps recolour them.
    bool keepFixedColours = true;
    // A dialog's picture: remapped to the display's 20 static colours only (which
    // every palette shows the same) and drawn opaque, so that black is index 0 and
    // undrawn pixels take the dialogs' face colour, entry 7. Such pictures do not
    // take part in choosing the title palette.
    bool dialogArt = false;
};

class ModuleData {
public:
    explicit ModuleData(int module);

    int Module() const { return module_; }

    // A finished item (tables, scripts, sounds, string lists ...).
    void AddItem(std::string_view tag, int number, std::vector<uint8_t> bytes);

    // A picture that becomes sprite `number` once the module's palette is made.
    void AddPicture(int number, RgbaImage image, PictureOptions options = {});

    bool Has(std::string_view tag, int number) const;

    // An origin for the module's "HT#" table of a sprite that lives in another file:
    // the shared sprite 1 of module 0 gets its origin from the running module's table.
    void AddOrigin(int number, int x, int y);

    struct Origin {
        int number = 0;
        int x = 0;
        int y = 0;
    };
    const std::vector<Origin>& ExtraOrigins() const { return extraOrigins_; }

    struct Item {
        std::string tag;
        int number = 0;
        std::vector<uint8_t> bytes;
    };
    struct Picture {
        int number = 0;
        RgbaImage image;
        PictureOptions options;
    };
    const std::vector<Item>& Items() const { return items_; }
    const std::vector<Picture>& Pictures() const { return pictures_; }

private:
    int module_;
    std::vector<Item> items_;
    std::vector<Picture> pictures_;
    std::vector<Origin> extraOrigins_;
};

}  // namespace databuilder
