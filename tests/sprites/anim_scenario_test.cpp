// SPDX-License-Identifier: GPL-3.0-or-later
// A whole scene, headless: module 4 is entered from start-up, its Enter handler
// builds an animation from an "ANI" item, and frame steps at the view timer's 55 ms
// move it across the backdrop. The view is looked at (and saved) at two moments.

#include <gtest/gtest.h>
#include <png.h>

#include <sstream>

#include "shell/MarbleknotTitle.h"
#include "engine/ModuleHandlers.h"
#include "platform/clock/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/Platform.h"
#include "shell/ScriptRun.h"
#include "shell/VtfApp.h"
#include "tests/sprites/AnimFixture.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/files/HeadlessFileSystem.h"

namespace {

constexpr uint8_t kBackdrop = 40;
constexpr uint8_t kSprite = 20;
constexpr int kStartX = 100;
constexpr int kY = 200;
constexpr uint32_t kTimerMs = 55;

CVtrAnim* gWalker = nullptr;

void EnterScene() {
    gWalker = theEngine->module.anims->Create(2, {kStartX, kY});
    gWalker->LoadScript(theEngine->ResolveResId(20));
}

class SceneTitle : public CMarbleknotTitle {
public:
    using CMarbleknotTitle::CMarbleknotTitle;
    const ModuleHandlers* GetModuleHandlers(int module) override { return module == 4 ? &table : nullptr; }
    ModuleHandlers table;
};

class AnimScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter m0;
        m0.Add("SPR", 1, test::SolidSprite(4, 4, 1));
        m0.WriteFile(dir.File("MrblKnt0.res"));
        ResFileWriter m4;
        m4.Add("PNT", 4000, test::PointRecord(0, 0));
        m4.Add("SPR", 4000, test::ZlibSprite(640, 480, std::vector<uint8_t>(640 * 480, kBackdrop)));
        m4.Add("SPR", 4005, test::SolidSprite(10, 10, kSprite));
        // Show sprite 5, then ten times: 20 pixels right, wait 6 ticks.
        m4.Add("ANI", 4020, test::AniItem({{AI_SET_SPRITE, 5},
                                           {AI_MOVE_BY, CAnimInstr::PackXY(20, 0)},
                                           {AI_WAIT, 6},
                                           {AI_LOOP, LoopOperand{10, 10, -3}.Pack()},
                                           {AI_EMPTY, 0}}));
        m4.Add("SP#", 4000, test::SpotListItem({4101}));
        m4.Add("SPT", 4101, test::SpotRecord(250, 250, 350, 350));
        m4.WriteFile(dir.File("MrblKnt4.res"));
        headless->files->SetProgramFolder(dir.Path());
        title = std::make_unique<SceneTitle>(headless->platform, "/LM");
        title->table.Enter = EnterScene;
        gWalker = nullptr;
    }
    void TearDown() override {
        if (title) title->EngineShutdown();
    }
    void Frame() {
        headless->clock->Advance(kTimerMs);
        title->FrameStep();
    }
    uint8_t At(int x, int y) const { return headless->display->Index(x, y); }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<SceneTitle> title;
};

TEST_F(AnimScenarioTest, AnimationFromAnAniItemCrossesTheBackdrop) {
    title->EngineInit();
    ASSERT_EQ(title->install.resourcePath, dir.Path());
    title->Compose(nullptr, 0);  // the first paint starts the title
    ASSERT_EQ(title->module.currentModule, 4);
    ASSERT_NE(gWalker, nullptr);
    // Entering ran one step: the sprite is shown and has made its first move.
    EXPECT_EQ(gWalker->Position(), (Point{kStartX + 20, kY}));

    // A move every 6 ticks (100 ms) is a move every second 55 ms frame.
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(gWalker->Position(), (Point{kStartX + 80, kY}));
    headless->display->SavePng(dir.File("walker-early.png"));
    EXPECT_EQ(At(kStartX + 85, kY + 5), kSprite);
    EXPECT_EQ(At(kStartX + 75, kY + 5), kBackdrop);  // where it was: the backdrop again
    EXPECT_EQ(At(kStartX + 95, kY + 5), kBackdrop);  // where it goes next

    for (int f = 5; f < 17; ++f) Frame();
    EXPECT_EQ(gWalker->Position(), (Point{kStartX + 200, kY}));
    EXPECT_EQ(gWalker->Status(), 0);  // its last wait
    for (int f = 17; f < 19; ++f) Frame();
    EXPECT_EQ(gWalker->Status(), 1);
    EXPECT_EQ(gWalker->Position(), (Point{kStartX + 200, kY}));
    headless->display->SavePng(dir.File("walker-late.png"));
    EXPECT_EQ(At(kStartX + 205, kY + 5), kSprite);
    EXPECT_EQ(At(kStartX + 209, kY + 9), kSprite);
    EXPECT_EQ(At(kStartX + 210, kY + 5), kBackdrop);
    EXPECT_EQ(At(kStartX + 85, kY + 5), kBackdrop);
}

int gSpotClicks = 0;
int gSpriteClicks = 0;

TEST_F(AnimScenarioTest, ClickOrderAnimationsThenSpotsThenTheNearSearch) {
    title->table.Enter = [] { theEngine->module.anims->Create(4005, {300, 300}); };
    title->table.SpriteClicked = [](CVtrAnim*, int) -> int16_t { return static_cast<int16_t>(++gSpriteClicks); };
    gSpotClicks = gSpriteClicks = 0;
    title->EngineInit();
    title->Compose(nullptr, 0);
    ASSERT_EQ(title->module.currentModule, 4);
    ASSERT_EQ(title->module.spots->Size(), 1u);
    ASSERT_EQ(title->input.busyDepth, 0);

    title->HandleClick({295, 305});  // in the spot, 5 left of the sprite; the spot has no handler
    EXPECT_EQ(gSpriteClicks, 1);
    title->module.spots->At(0)->handler = [](int) { ++gSpotClicks; };
    title->HandleClick({295, 305});  // now the spot takes it before the near search
    EXPECT_EQ(gSpotClicks, 1);
    EXPECT_EQ(gSpriteClicks, 1);
    title->HandleClick({305, 305});  // on the sprite: the animation comes first
    EXPECT_EQ(gSpriteClicks, 2);
    EXPECT_EQ(gSpotClicks, 1);
}

// The colour of one pixel of a PNG the scripted run saved.
std::optional<Rgb> PngPixel(const std::string& path, int x, int y) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    size_t at = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 3;
    return Rgb{bytes[at], bytes[at + 1], bytes[at + 2]};
}

TEST_F(AnimScenarioTest, ScriptedRunShowsTheAnimationAtItsStartAndAtItsEnd) {
    // The same walk, but holding still for 2 s first; the scene palette makes the
    // backdrop blue and the sprite red.
    std::vector<Rgb> colours(256, Rgb{0, 0, 0});
    colours[kBackdrop] = {0, 0, 255};
    colours[kSprite] = {255, 0, 0};
    ResFileWriter m4;
    m4.Add("PAL", 4000, test::PaletteRecord(colours));
    m4.Add("PNT", 4000, test::PointRecord(0, 0));
    m4.Add("SPR", 4000, test::ZlibSprite(640, 480, std::vector<uint8_t>(640 * 480, kBackdrop)));
    m4.Add("SPR", 4005, test::SolidSprite(10, 10, kSprite));
    m4.Add("ANI", 4020, test::AniItem({{AI_SET_SPRITE, 5},
                                       {AI_WAIT, 120},
                                       {AI_MOVE_BY, CAnimInstr::PackXY(20, 0)},
                                       {AI_WAIT, 6},
                                       {AI_LOOP, LoopOperand{10, 10, -3}.Pack()}}));
    m4.WriteFile(dir.File("MrblKnt4.res"));

    CVtfApp app(*title, FrameOptions{});
    ASSERT_TRUE(app.InitInstance());
    std::string early = dir.File("early.png");
    std::string late = dir.File("late.png");
    std::istringstream script("wait 600\nshot " + early + "\nwait 5000\nshot " + late + "\n");
    ASSERT_EQ(RunScript(app, *headless, script, "walk"), 0);

    const Rgb blue{0, 0, 255};
    const Rgb red{255, 0, 0};
    EXPECT_EQ(PngPixel(early, kStartX + 5, kY + 5), red);
    EXPECT_EQ(PngPixel(early, kStartX + 205, kY + 5), blue);
    EXPECT_EQ(PngPixel(late, kStartX + 5, kY + 5), blue);
    EXPECT_EQ(PngPixel(late, kStartX + 200, kY), red);
    EXPECT_EQ(PngPixel(late, kStartX + 209, kY + 9), red);
    EXPECT_EQ(PngPixel(late, kStartX + 210, kY + 5), blue);
}

}  // namespace
