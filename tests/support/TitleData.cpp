#include "tests/support/TitleData.h"

#include <zlib.h>

#include "resources/ByteOrder.h"
#include "sprites/Sprite.h"

namespace test {

std::vector<uint8_t> SpritePixels(int width, int height, uint8_t (*fill)(int x, int y)) {
    int stride = CSprite::StrideFor(width);
    std::vector<uint8_t> block(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) block[static_cast<size_t>(y) * stride + x] = fill(x, y);
    return block;
}

std::vector<uint8_t> PlainSprite(int width, int height, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out;
    le::AppendU32(out, static_cast<uint32_t>(width));
    le::AppendU32(out, static_cast<uint32_t>(height));
    le::AppendU32(out, static_cast<uint32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> ZlibSprite(int width, int height, const std::vector<uint8_t>& block) {
    uLongf packedSize = compressBound(block.size());
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, block.data(), block.size());
    packed.resize(packedSize);
    std::vector<uint8_t> out;
    le::AppendU32(out, static_cast<uint32_t>(-width));
    le::AppendU32(out, static_cast<uint32_t>(height));
    le::AppendU32(out, static_cast<uint32_t>(packed.size()));
    le::AppendU32(out, static_cast<uint32_t>(block.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::vector<uint8_t> SolidSprite(int width, int height, uint8_t index) {
    int stride = CSprite::StrideFor(width);
    std::vector<uint8_t> block(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) block[static_cast<size_t>(y) * stride + x] = index;
    return PlainSprite(width, height, block);
}

std::vector<uint8_t> PointRecord(int16_t a, int16_t b) {
    std::vector<uint8_t> out;
    le::AppendS16(out, a);
    le::AppendS16(out, b);
    return out;
}

std::vector<uint8_t> OriginTable(const std::vector<Origin>& origins) {
    std::vector<uint8_t> out;
    for (const Origin& o : origins) {
        le::AppendS16(out, o.id);
        le::AppendS16(out, o.x);
        le::AppendS16(out, o.y);
    }
    return out;
}

TitleFixture::TitleFixture(std::string commandLine) : headless(platform::MakeHeadlessPlatform()) {
    title = std::make_unique<CMarbleknotTitle>(headless->platform, std::move(commandLine));
    title->shortCode = title->GetShortCode();
    title->resourcePath = dir.Path();
    title->sprites = std::make_unique<CSpriteCache>();
    title->sprites->Init(CSpriteCache::kBuckets);
}

TitleFixture::~TitleFixture() {
    if (title && title->sprites) title->sprites->RemoveAll();
}

std::string TitleFixture::ModulePath(int module) const {
    return dir.File("MrblKnt" + std::to_string(module) + ".res");
}

void TitleFixture::WriteModule(int module, const ResFileWriter& writer) { writer.WriteFile(ModulePath(module)); }

}  // namespace test
