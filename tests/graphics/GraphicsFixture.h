// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the graphics tests: a sprite made in memory, "PAL" items, and an
// engine on the headless platform with its screen made from a resource file.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "graphics/DibG.h"
#include "graphics/SpriteBits.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Platform.h"
#include "base/ByteOrder.h"
#include "resources/ResFileWriter.h"
#include "tests/support/RunningTitle.h"
#include "tests/support/TestSupport.h"

namespace gfx_test {

// A sprite in memory; rows are given top first, one string per row where each
// character c stands for index c - '0' ('.' is 0).
class TestSprite final : public SpritePicture {
public:
    TestSprite(std::vector<std::string> rows, Point origin = {}) : origin_(origin) {
        height_ = static_cast<int>(rows.size());
        width_ = height_ ? static_cast<int>(rows[0].size()) : 0;
        stride_ = (width_ + 3) / 4 * 4;
        pixels_.assign(static_cast<size_t>(stride_ * height_), 0);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                pixels_[static_cast<size_t>(y * stride_ + x)] = c == '.' ? 0 : static_cast<uint8_t>(c - '0');
            }
        }
    }
    // A width x height block of one index.
    static std::unique_ptr<TestSprite> Block(int width, int height, uint8_t index, Point origin = {}) {
        std::string row(static_cast<size_t>(width), static_cast<char>('0' + index));
        return std::make_unique<TestSprite>(std::vector<std::string>(static_cast<size_t>(height), row), origin);
    }

    SpriteBits Bits() override {
        if (missing) return {{}, width_, height_, stride_, origin_.x, origin_.y, transparent_};
        return {pixels_, width_, height_, stride_, origin_.x, origin_.y, transparent_};
    }
    Point Origin() const override { return origin_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool PtInFrame(Point p) override {
        int x = origin_.x + p.x;
        int y = origin_.y + p.y;
        return x >= 0 && x < width_ && y >= 0 && y < height_;
    }
    bool PtOnPixel(Point p) override {
        return PtInFrame(p) && pixels_[static_cast<size_t>((origin_.y + p.y) * stride_ + origin_.x + p.x)] != 0;
    }
    void SetTransparent(bool on) override { transparent_ = on; }
    bool Transparent() const { return transparent_; }

    bool missing = false;  // Bits() then has no pixels

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    Point origin_;
    bool transparent_ = true;
};

// A "PAL" item of the given colours.
inline std::vector<uint8_t> PalItem(const std::vector<Rgb>& colours, int count = -1) {
    std::vector<uint8_t> bytes;
    le::AppendS16(bytes, static_cast<int16_t>(count < 0 ? static_cast<int>(colours.size()) : count));
    for (const Rgb& c : colours) bytes.insert(bytes.end(), {c.red, c.green, c.blue});
    return bytes;
}

// 256 distinct colours: entry i = (i, 255 - i, i / 2).
inline std::vector<Rgb> Ramp() {
    std::vector<Rgb> colours;
    for (int i = 0; i < 256; ++i) {
        colours.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)});
    }
    return colours;
}

// Runs each test in both row orders of the surfaces, without a display.
class RowOrderTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        CDibG::StaticInit(nullptr, nullptr, true, 0);
        CDibG::SetDibOrientation(GetParam());
    }
    void TearDown() override { CDibG::StaticExit(); }
};

inline std::string RowOrderName(const ::testing::TestParamInfo<int>& info) {
    return info.param == kDibBottomUp ? "BottomUp" : "TopDown";
}

class TestTitle final : public test::FolderTitle {
public:
    TestTitle(platform::Platform& platform, std::string folder, double gamma)
        : FolderTitle(platform, std::move(folder)), gamma_(gamma) {}
    double GetPaletteGamma(int /*palette*/) override { return gamma_; }

private:
    double gamma_;
};

// An engine started on the headless platform. Module 0's file holds "PAL" 0 (the
// ramp); module 4's file holds what the test adds to module4 before Start().
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { CDibG::StaticInit(headless->display, nullptr, true, 0); }
    void TearDown() override {
        engine.reset();
        CDibG::StaticExit();
    }

    void Start(double gamma = 1.0) {
        module0.Add("PAL", 0, PalItem(Ramp()));
        module0.WriteFile(dir.File("MrblKnt0.res"));
        module4.WriteFile(dir.File("MrblKnt4.res"));
        engine = std::make_unique<TestTitle>(headless->platform, dir.Path(), gamma);
        engine->EngineInit();
        ASSERT_EQ(engine->display.screenLocked, 0) << "EngineInit did not finish";
        engine->running = true;
        engine->display.spriteSource = [this](int number) -> SpritePicture* {
            auto it = sprites.find(number);
            return it == sprites.end() ? nullptr : it->second.get();
        };
    }

    platform::HeadlessDisplay& View() { return *headless->display; }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    ResFileWriter module0;
    ResFileWriter module4;
    std::map<int, std::unique_ptr<TestSprite>> sprites;
    std::unique_ptr<TestTitle> engine;
};

}  // namespace gfx_test
