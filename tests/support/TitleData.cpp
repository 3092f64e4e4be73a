// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TitleData.h"

#include <zlib.h>

#include "base/ByteOrder.h"
#include "platform/Platform.h"
#include "sprites/core/Sprite.h"
#include "sprites/core/SpriteCache.h"

namespace test {

std::vector<uint8_t> SpritePixels(int width, int height, uint8_t (*fill)(int x, int y)) {
    // Rows are padded to the stride CSprite gives for this width; the padding stays 0 from the
    // vector's initialisation.
    int stride = CSprite::StrideFor(width);
    std::vector<uint8_t> block(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) block[static_cast<size_t>(y) * stride + x] = fill(x, y);
    return block;
}

std::vector<uint8_t> PlainSprite(int width, int height, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out;
    // Each field is a little-endian 32-bit word; the third counts the whole block, row padding
    // included.
    le::AppendU32(out, static_cast<uint32_t>(width));
    le::AppendU32(out, static_cast<uint32_t>(height));
    le::AppendU32(out, static_cast<uint32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> ZlibSprite(int width, int height, const std::vector<uint8_t>& block) {
    // compressBound is the largest output compress can produce, so the buffer is big enough;
    // compress lowers packedSize to the bytes it wrote, and resize trims to that.
    uLongf packedSize = compressBound(block.size());
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, block.data(), block.size());
    packed.resize(packedSize);
    std::vector<uint8_t> out;
    // The negated width marks the zlib form; 640 is written as the 32-bit two's complement of 640.
    le::AppendU32(out, static_cast<uint32_t>(-width));
    le::AppendU32(out, static_cast<uint32_t>(height));
    le::AppendU32(out, static_cast<uint32_t>(packed.size()));
    // The inflated length is the padded block size, written after the compressed length.
    le::AppendU32(out, static_cast<uint32_t>(block.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::vector<uint8_t> SolidSprite(int width, int height, uint8_t index) {
    int stride = CSprite::StrideFor(width);
    // Same row layout as SpritePixels, with every pixel set to one index, then wrapped in the
    // plain form.
    std::vector<uint8_t> block(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) block[static_cast<size_t>(y) * stride + x] = index;
    return PlainSprite(width, height, block);
}

std::vector<uint8_t> PointRecord(int16_t a, int16_t b) {
    std::vector<uint8_t> out;
    // Two signed 16-bit little-endian words; as a "PNT" record in WriteSmallTitle they are the
    // scene size 640, 480.
    le::AppendS16(out, a);
    le::AppendS16(out, b);
    return out;
}

std::vector<uint8_t> OriginTable(const std::vector<Origin>& origins) {
    std::vector<uint8_t> out;
    for (const Origin& o : origins) {
        // Six bytes per origin, id then x then y, with no count in front; an empty list gives an
        // empty table.
        le::AppendS16(out, o.id);
        le::AppendS16(out, o.x);
        le::AppendS16(out, o.y);
    }
    return out;
}

std::vector<uint8_t> SpotListRecord(std::initializer_list<int> ids) {
    std::vector<uint8_t> out;
    // The leading count word is written as 0, not as the number of ids.
    le::AppendU16(out, 0);
    for (int id : ids) le::AppendU16(out, static_cast<uint16_t>(id));
    return out;
}

std::vector<uint8_t> SpotRecord(const Rect& r) {
    std::vector<uint8_t> out;
    // Written in the order left, top, right, bottom, each narrowed to 16 bits.
    for (int v : {r.left, r.top, r.right, r.bottom}) le::AppendS16(out, static_cast<int16_t>(v));
    return out;
}

std::vector<uint8_t> PaletteRecord(const std::vector<Rgb>& colours) {
    std::vector<uint8_t> out;
    // A signed 16-bit count: 256 colours give a record of 2 + 768 bytes.
    le::AppendS16(out, static_cast<int16_t>(colours.size()));
    for (const Rgb& c : colours) {
        out.push_back(c.red);
        out.push_back(c.green);
        out.push_back(c.blue);
    }
    return out;
}

void WriteSmallTitle(const std::string& folder) {
    std::vector<Rgb> greys(256);
    for (int i = 0; i < 256; ++i) greys[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)};
    // The buttons are drawn in the title palette (indices 12 and 13) and remapped to
    // the scene palette, which holds their colours elsewhere (20 and 21).
    greys[12] = SmallTitle::kButton;
    greys[13] = SmallTitle::kButtonDown;
    // Module 0 holds only the title palette and sprite 1, an 8 x 8 block of index 200.
    ResFileWriter m0;
    m0.Add("PAL", 0, PaletteRecord(greys));
    m0.Add("SPR", 1, SolidSprite(8, 8, 200));
    m0.WriteFile(folder + "MrblKnt0.res");

    // The scene palette is black except for the four colours the tests look for.
    std::vector<Rgb> scene(256, Rgb{0, 0, 0});
    scene[10] = SmallTitle::kSky;
    scene[11] = SmallTitle::kGrass;
    scene[20] = SmallTitle::kButton;
    scene[21] = SmallTitle::kButtonDown;
    ResFileWriter m4;
    m4.Add("PAL", 4000, PaletteRecord(scene));
    m4.Add("PNT", 4001, PointRecord(640, 480));
    // Rows 0 to 299 take index 10 and rows 300 to 479 index 11; the 640 x 480 backdrop is stored
    // in the zlib form.
    m4.Add("SPR", 4000, ZlibSprite(640, 480, SpritePixels(640, 480, [](int, int y) -> uint8_t {
                                        return y < 300 ? 10 : 11;
                                    })));
    const int size = SmallTitle::kButtonSize;
    // Images 4100 and 4102 use index 12, and 4101 and 4103 use index 13.
    m4.Add("SPR", 4100, SolidSprite(size, size, 12));
    m4.Add("SPR", 4101, SolidSprite(size, size, 13));
    m4.Add("SPR", 4102, SolidSprite(size, size, 12));
    m4.Add("SPR", 4103, SolidSprite(size, size, 13));
    // Palette 4000 and "PNT" 4001 are already in m4, so this adds only the hot spot list and hot
    // spots 1..4.
    AddActivityEssentials(m4);
    m4.WriteFile(folder + "MrblKnt4.res");
}

void AddActivityEssentials(ResFileWriter& m4) {
    // Each item is added only when absent, so a test that adds its own version first keeps it.
    if (!m4.Contains("PAL", 4000)) {
        std::vector<Rgb> greys(256);
        for (size_t i = 0; i < greys.size(); ++i) greys[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        m4.Add("PAL", 4000, PaletteRecord(greys));
    }
    if (!m4.Contains("PNT", 4001)) m4.Add("PNT", 4001, PointRecord(640, 480));
    // The list names 4001 to 4004, the "SPT" items the loop below adds.
    if (!m4.Contains("SP#", 4000)) m4.Add("SP#", 4000, SpotListRecord({4001, 4002, 4003, 4004}));
    for (int n = 1; n <= 4; ++n) {
        // n = 1 gives "SPT" 4001 from kHotSpots[0].
        if (!m4.Contains("SPT", 4000 + n)) m4.Add("SPT", 4000 + n, SpotRecord(SmallTitle::kHotSpots[n - 1]));
    }
}

TitleFixture::TitleFixture(std::string commandLine) : headless(platform::MakeHeadlessPlatform()) {
    // Members are built in declaration order, dir then headless, so both exist before the title is
    // made here.
    title = std::make_unique<CMarbleknotTitle>(headless->platform, std::move(commandLine));
    title->install.shortCode = title->GetShortCode();
    // Resources are looked up in the temporary folder, where WriteModule puts the module files.
    title->install.resourcePath = dir.Path();
    // The sprite cache works through the title's spriteHost and must be initialised before any
    // test loads sprites.
    title->module.sprites = std::make_unique<CSpriteCache>(&title->spriteHost);
    title->module.sprites->Init(CSpriteCache::kBuckets);
}

TitleFixture::~TitleFixture() {
    // Sprites are removed while the title still exists; afterwards members die in reverse order
    // (title, headless, dir), so the folder is deleted last.
    if (title && title->module.sprites) title->module.sprites->RemoveAll();
}

std::string TitleFixture::ModulePath(int module) const {
    // Module 4 gives <folder>/MrblKnt4.res, the naming WriteSmallTitle also uses.
    return dir.File("MrblKnt" + std::to_string(module) + ".res");
}

void TitleFixture::WriteModule(int module, const ResFileWriter& writer) { writer.WriteFile(ModulePath(module)); }

}  // namespace test
