// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders of small resource items for tests: sprites in both forms, origin tables,
// scene origins, and an engine fixture over module files in a temporary folder.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "platform/Platform.h"
#include "base/Types.h"
#include "resources/ResFileWriter.h"
#include "tests/support/TestSupport.h"

namespace test {

// Rows of stride bytes, pixel (x, y) = fill(x, y); padding bytes are 0.
std::vector<uint8_t> SpritePixels(int width, int height, uint8_t (*fill)(int x, int y));
// "SPR" record, plain form: width, height, block size, block.
std::vector<uint8_t> PlainSprite(int width, int height, const std::vector<uint8_t>& block);
// "SPR" record, zlib form: -width, height, compressed length, inflated length, stream.
std::vector<uint8_t> ZlibSprite(int width, int height, const std::vector<uint8_t>& block);
// A sprite of one colour index.
std::vector<uint8_t> SolidSprite(int width, int height, uint8_t index);
// "PNT" and "HT#" records.
std::vector<uint8_t> PointRecord(int16_t a, int16_t b);
struct Origin {
    int16_t id, x, y;
};
std::vector<uint8_t> OriginTable(const std::vector<Origin>& origins);

// "PAL" record: count, then red, green, blue of each colour.
std::vector<uint8_t> PaletteRecord(const std::vector<Rgb>& colours);
// "SP#" record: a count word (which readers skip) and the hot spots' numbers.
std::vector<uint8_t> SpotListRecord(std::initializer_list<int> ids);
// "SPT" record of a rectangle, without a mask.
std::vector<uint8_t> SpotRecord(const Rect& r);

// The colours and places of the small title that WriteSmallTitle makes.
struct SmallTitle {
    static constexpr Rgb kSky{90, 160, 230};        // index 10 of the scene palette
    static constexpr Rgb kGrass{60, 170, 70};       // index 11
    static constexpr Rgb kButton{220, 60, 40};      // index 20 (12 in the title palette)
    static constexpr Rgb kButtonDown{250, 220, 60}; // index 21 (13 in the title palette)
    static constexpr Point kBackButton{6, 441};     // top-left of the back button
    static constexpr int kButtonSize = 30;
    // Hot spots 1..4, which the activity cannot run without, in the sky's top right
    // corner (nothing is drawn for them).
    static constexpr Rect kHotSpots[4] = {{560, 10, 630, 60}, {560, 70, 630, 120}, {480, 10, 550, 60},
                                          {480, 70, 550, 120}};
};
// Module 0 (title palette 0 in greys with the button colours, sprite 1) and module 4 (scene palette 4000, a
// 640 x 480 backdrop of sky over grass, 'PNT' 4001, back button images 100 to 103,
// the hot spot list and hot spots 1..4) in folder.
void WriteSmallTitle(const std::string& folder);
// The items of module 4 that the activity cannot run without (it checks them
// before it starts), each added unless the writer holds it already: a scene
// palette of 256 greys, the scene size 640 x 480, the hot spot list and hot spots
// 1..4 at SmallTitle::kHotSpots.
void AddActivityEssentials(ResFileWriter& m4);

// An engine over module files written into a temporary folder.
class TitleFixture {
public:
    explicit TitleFixture(std::string commandLine = "");
    ~TitleFixture();
    void WriteModule(int module, const ResFileWriter& writer);
    std::string ModulePath(int module) const;

    TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<CMarbleknotTitle> title;
};

}  // namespace test
