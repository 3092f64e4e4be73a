#pragma once
// Builders of small resource items for tests: sprites in both forms, origin tables,
// scene origins, and an engine fixture over module files in a temporary folder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/MarbleknotTitle.h"
#include "platform/Platform.h"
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
