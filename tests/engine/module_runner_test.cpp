// SPDX-License-Identifier: GPL-3.0-or-later
// Entering, leaving and going back: scene origin, the handlers and their order, the
// intro plan, what leaving releases, input that arrives while a module is entered.

#include <gtest/gtest.h>

#include "engine/ModuleHandlers.h"
#include "engine/Preferences.h"
#include "graphics/Exceptions.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/files/Files.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/Platform.h"
#include "platform/windows/HeadlessWindows.h"
#include "platform/windows/Windows.h"
#include "resources/TagCode.h"
#include "sprites/core/SpriteCache.h"
#include "sprites/spots/SpotList.h"
#include "tests/support/RunningTitle.h"

namespace {

using test::HandlerLog;
using test::RunningTitle;

// After the home module is entered, the handlers have run in the order Enter, Mode 1, Run; Mode 1
// follows from previousModule being 0 (compare ReenteringTheSameModuleReportsMode4). The busy
// depth and the in-enter flag are back to 0, and the screen is unlocked.
TEST(ModuleRunnerTest, EnteringTheHomeModuleCallsTheHandlersInOrder) {
    RunningTitle run;
    CVtrEngine& e = *run.title;
    EXPECT_EQ(e.module.currentModule, 4);
    EXPECT_EQ(e.module.previousModule, 0);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Enter", "Mode 1", "Run"}));
    EXPECT_EQ(e.input.busyDepth, 0);
    EXPECT_EQ(e.module.inEnter, 0);
    EXPECT_EQ(e.display.screenLocked, 0);
    // Scene numbers are the module number times 1000, so module 4's scene and palette are both
    // 4000.
    EXPECT_EQ(e.display.sceneBase, 4000);
    EXPECT_EQ(e.display.paletteNumber, 4000);
    EXPECT_EQ(e.display.wantedPaletteNumber, 4000);
    EXPECT_TRUE(e.moduleFiles[4].IsOpen());
}

TEST(ModuleRunnerTest, CornerButtonsArePlacedFromTheBottomEdge) {
    RunningTitle run;
    CVtrEngine& e = *run.title;
    EXPECT_EQ(e.input.backButton.active, 1);
    // The hit box runs from (6,441) to (35,470) inclusive: x 36 and x 5 fall outside, so the
    // button is 30 pixels wide.
    EXPECT_EQ(e.input.backButton.x, 6);
    EXPECT_EQ(e.input.backButton.y, 441);
    EXPECT_EQ(e.input.backButton.state, 0);
    ASSERT_NE(e.input.backButton.image0, nullptr);
    EXPECT_EQ(e.input.backButton.image0->Origin(), (Point{0, 0}));
    EXPECT_TRUE(e.input.backButton.HitTest({6, 441}));
    EXPECT_TRUE(e.input.backButton.HitTest({35, 470}));
    EXPECT_FALSE(e.input.backButton.HitTest({36, 441}));
    EXPECT_FALSE(e.input.backButton.HitTest({5, 441}));
    // Extra and print buttons keep their places but stay inactive (their images are
    // missing from this title, so they could not be drawn anyway).
    EXPECT_EQ(e.input.extraButton.active, 0);
    // Both positions are measured from the right edge of a 640-wide screen.
    EXPECT_EQ(e.input.extraButton.x, 640 - 112);
    EXPECT_EQ(e.input.printButton.x, 640 - 38);
    EXPECT_FALSE(e.input.extraButton.HitTest({640 - 112, 441}));
}

// The button's images are drawn in the title palette and remapped on placing, so on
// the screen they show the scene palette's colours of the same shades.
TEST(ModuleRunnerTest, TheBackButtonShowsOnTheScreenInTheScenePalette) {
    RunningTitle run;
    const platform::HeadlessDisplay& screen = *run.headless->display;
    using test::SmallTitle;
    const Point b = SmallTitle::kBackButton;
    // The button's corner pixels show kButton, while one pixel beyond on either side shows the
    // scene's grass.
    EXPECT_EQ(screen.Colour(b.x, b.y), SmallTitle::kButton);
    EXPECT_EQ(screen.Colour(b.x + SmallTitle::kButtonSize - 1, b.y + SmallTitle::kButtonSize - 1), SmallTitle::kButton);
    EXPECT_EQ(screen.Colour(b.x - 1, b.y), SmallTitle::kGrass);
    EXPECT_EQ(screen.Colour(b.x + SmallTitle::kButtonSize, b.y), SmallTitle::kGrass);
    EXPECT_EQ(screen.Colour(320, 100), SmallTitle::kSky);
}

// With false, the title is only initialised, so the preference saved here is in place before
// EngineStart enters the home module.
TEST(ModuleRunnerTest, WithoutTheExitButtonPreferenceTheHomeModuleHasNoBackButton) {
    RunningTitle run("", false);
    run.title->preferences.prefs.showExitButton = 0;
    ASSERT_TRUE(SavePreferences(*run.title));
    run.title->EngineStart();
    EXPECT_EQ(run.title->input.backButton.active, 0);
    EXPECT_FALSE(run.title->input.backButton.HitTest({10, 450}));
}

// The scene origin: 'PNT' m*1000 is the corner, m*1000+1 the size to centre, and
// without either a 512 x 342 scene is centred.
TEST(ModuleRunnerTest, SceneOriginFromPntItems) {
    // items are 'PNT' numbers with their record bytes; x and y are the expected origin.
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> items;
        int x, y;
    };
    // Traces on a 640 x 480 screen. No item: ((640-512)/2, (480-342)/2) = (64, 69). Odd size 101 x
    // 51: (269.5, 214.5) truncates to (269, 214). Size 801 x 481: (-80.5, -0.5) truncates towards
    // zero to (-80, 0). A corner item wins over the size. A 3-byte item is ignored, which gives
    // the default.
    std::vector<Case> cases = {
        {"size 640 x 480", {{4001, test::PointRecord(640, 480)}}, 0, 0},
        {"no item", {}, 64, 69},
        {"corner", {{4000, test::PointRecord(17, -3)}, {4001, test::PointRecord(640, 480)}}, 17, -3},
        {"odd size", {{4001, test::PointRecord(101, 51)}}, 269, 214},
        {"larger than the screen", {{4001, test::PointRecord(801, 481)}}, -80, 0},
        {"item too short", {{4000, {1, 0, 2}}}, 64, 69},
    };
    for (const Case& c : cases) {
        RunningTitle run("", false);
        ResFileWriter m4;
        m4.Add("PAL", 4000, test::PaletteRecord({{1, 2, 3}}));
        for (const auto& [number, bytes] : c.items) m4.Add("PNT", number, bytes);
        // Each case rewrites module 4's file with palette 4000 and its own 'PNT' items before
        // EngineStart reads them.
        m4.WriteFile(run.dir.File("MrblKnt4.res"));
        run.title->EngineStart();
        EXPECT_EQ(run.title->display.originX, c.x) << c.what;
        EXPECT_EQ(run.title->display.originY, c.y) << c.what;
    }
}

TEST(ModuleRunnerTest, MissingScenePaletteFallsBackToPalette0) {
    RunningTitle run("", false);
    ResFileWriter m4;
    m4.Add("PNT", 4001, test::PointRecord(640, 480));
    m4.WriteFile(run.dir.File("MrblKnt4.res"));
    run.title->EngineStart();
    // Without 'PAL' 4000 the scene uses palette 0, and the module is still entered.
    EXPECT_EQ(run.title->display.paletteNumber, 0);
    EXPECT_EQ(run.title->module.currentModule, 4);
}

TEST(ModuleRunnerTest, ResolvingAnAbsoluteNumberOpensItsModuleAndARelativeOneNothing) {
    RunningTitle run;
    CVtrEngine& e = *run.title;
    ResFileWriter m2;
    m2.Add("PAL", 2000, test::PaletteRecord({{1, 2, 3}}));
    m2.WriteFile(run.dir.File("MrblKnt2.res"));
    // With module 4 current, -2003 gives -4003, and 5 and -5 give 4005 and -4005. No module file
    // is opened for these.
    EXPECT_EQ(e.ResolveResId(-2003), -4003);
    EXPECT_FALSE(e.moduleFiles[2].IsOpen());
    EXPECT_EQ(e.ResolveResId(5), 4005);
    EXPECT_EQ(e.ResolveResId(-5), -4005);
    EXPECT_EQ(e.ResolveResId(2003), 2003);
    // The file is checked closed before ResolveResId(2003), so it is that call that opens
    // MrblKnt2.res; the number itself is returned unchanged.
    EXPECT_TRUE(e.moduleFiles[2].IsOpen());
}

// 991 is played unless the helper started the program; 990 is queued with the
// repeat count of the home module (0 in this title) or once for other modules.
TEST(ModuleRunnerTest, IntroPlan) {
    struct Case {
        const char* commandLine;
        uint32_t version;
        int playIntro;
        int module;
        // before and after say whether 990 is queued before the scene or after the fade; times is
        // its repeat count.
        bool play991, before, after;
        int times;
    };
    // In these cases the version word labelled legacy moves the queueing of 990 from before the
    // scene to after the fade.
    const uint32_t legacy = 0x80000003;
    for (Case c : {Case{"", 0x6, 1, 4, true, true, false, 0}, Case{"", 0x6, 1, 2, true, true, false, 1},
                   Case{"/LM", 0x6, 1, 4, false, false, false, 0}, Case{"", 0x6, 0, 2, true, false, false, 1},
                   Case{"", legacy, 1, 2, true, false, true, 1}, Case{"/LM", legacy, 1, 2, false, false, true, 1},
                   Case{"x/LMx", 0x6, 1, 2, false, false, false, 1}, Case{"/lm", 0x6, 1, 2, true, true, false, 1}}) {
        // Each case has its own platform and title, so the version word and the command line do
        // not carry over. PlanIntro is called without init or start.
        auto headless = platform::MakeHeadlessPlatform();
        headless->platform.versionWord = c.version;
        CMarbleknotTitle title(headless->platform, c.commandLine);
        title.preferences.prefs.playIntro = c.playIntro;
        auto plan = title.PlanIntro(c.module);
        std::string what = std::string(c.commandLine) + " module " + std::to_string(c.module);
        EXPECT_EQ(plan.play991, c.play991) << what;
        EXPECT_EQ(plan.queueBeforeScene, c.before) << what;
        EXPECT_EQ(plan.queueAfterFade, c.after) << what;
        EXPECT_EQ(plan.times, c.times) << what;
    }
}

// Input queued before and during entry is thrown away: no mouse, key or Close events remain, and
// the click on the back button requests no close.
TEST(ModuleRunnerTest, InputPendingWhileAModuleIsEnteredReachesNothing) {
    RunningTitle run("", false);
    platform::HeadlessEventQueue& events = *run.headless->events;
    // Input queued before and during the entry (the intro is cut short by it).
    events.Post(platform::Event{platform::EventType::RightDown, {10, 450}});
    // The replacement Enter lambda captures nothing, so it reaches the queue through this static
    // pointer.
    static platform::HeadlessEventQueue* during = nullptr;
    during = &events;
    ModuleHandlers& table = test::RecordingHandlers();
    auto enter = table.Enter;
    table.Enter = [] {
        during->Post(platform::Event{platform::EventType::RightDown, {10, 450}});
        during->Click({10, 450});  // on the back button: it would quit
        during->Press('Q', platform::kModCtrl);
    };
    run.title->EngineStart();
    // The recording table is shared by other tests, so the original Enter is put back.
    table.Enter = enter;
    EXPECT_FALSE(events.Peek(platform::kMouseEvents | platform::kKeyEvents));
    EXPECT_FALSE(events.Peek(platform::KindOf(platform::EventType::Close)));
    EXPECT_EQ(run.title->closeRequested, 0);
}

TEST(ModuleRunnerTest, LeavingModule4ReleasesItsSpritesButKeepsSprite1) {
    RunningTitle run;
    CVtrEngine& e = *run.title;
    // Sprite 1 belongs to module 0 and must survive leaving module 4.
    CSprite* shared = e.module.sprites->GetSprite(1, 1);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(e.module.sprites->Lookup(4000), nullptr);  // the backdrop
    ASSERT_NE(e.module.sprites->Lookup(4100), nullptr);  // the back button
    HandlerLog().clear();
    // Leaving runs only the Leave handler and releases module 4's sprites, backdrop, back button
    // and file. Module 0's file stays open. currentModule is not reset and still reads 4.
    e.LeaveModule(true);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Leave"}));
    EXPECT_EQ(e.module.handlers, nullptr);
    EXPECT_EQ(e.module.sprites->Lookup(4000), nullptr);
    EXPECT_EQ(e.module.sprites->Lookup(4100), nullptr);
    EXPECT_EQ(e.module.sprites->Lookup(1), shared);
    EXPECT_EQ(e.display.backdrop.sprite, nullptr);
    EXPECT_EQ(e.input.backButton.active, 0);
    EXPECT_FALSE(e.moduleFiles[4].IsOpen());
    EXPECT_TRUE(e.moduleFiles[0].IsOpen());
    EXPECT_EQ(e.module.leaving, 0);
    EXPECT_EQ(e.module.currentModule, 4);
}

TEST(ModuleRunnerTest, ReenteringTheSameModuleReportsMode4) {
    RunningTitle run;
    CVtrEngine& e = *run.title;
    // previousModule is set by hand so that EnterModule sees a return to the same module, which it
    // reports as mode 4.
    e.LeaveModule(false);
    e.module.previousModule = 4;
    HandlerLog().clear();
    e.EnterModule(4);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Enter", "Mode 4", "Run"}));
}

TEST(ModuleRunnerTest, GoBackFromTheHomeModuleQuits) {
    RunningTitle run;
    // At home, going back is a quit: close is requested, a Close event is queued and the
    // preferences are saved.
    run.title->GoBack();
    EXPECT_EQ(run.title->closeRequested, 1);
    EXPECT_TRUE(run.headless->events->Peek(platform::KindOf(platform::EventType::Close)));
    EXPECT_TRUE(platform::FileExists(run.dir.File("Zozoziv.PRF")));
}

TEST(ModuleRunnerTest, ShutdownLeavesTheModuleAndNotifiesNoHelperWithoutLM) {
    RunningTitle run;
    // A helper window is registered, but the title was made without /LM, so shut-down posts
    // nothing to it.
    run.headless->windows->Add("QuorinKHelper", "helper");
    HandlerLog().clear();
    run.title->EngineShutdown();
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Leave"}));
    EXPECT_EQ(run.title->running, 0);
    EXPECT_TRUE(run.headless->windows->PostedMessages().empty());
    // Shut-down runs Leave once, clears running and releases the sprite cache.
    EXPECT_EQ(run.title->module.sprites, nullptr);
}

// A module whose handler table asks about its data: the answer CheckData gives.
int checkDataAnswer = 1;

// A recording title whose module 4 table also has CheckData, which logs itself and returns
// checkDataAnswer; no other module gets a table.
class CheckingTitle : public test::RecordingTitle {
public:
    using RecordingTitle::RecordingTitle;
    const ModuleHandlers* GetModuleHandlers(int module) override {
        // The table is built once, on the first call, but its CheckData reads the global at every
        // call, so a test can set the answer after the table exists.
        static const ModuleHandlers table = [] {
            ModuleHandlers h = test::RecordingHandlers();
            h.CheckData = [] {
                HandlerLog().push_back("CheckData");
                return checkDataAnswer;
            };
            return h;
        }();
        return module == 4 ? &table : nullptr;
    }
};

class CheckDataTest : public ::testing::Test {
protected:
    // Writes the small title and only initialises it, so each test starts the engine itself.
    void SetUp() override {
        HandlerLog().clear();
        test::WriteSmallTitle(dir.Path());
        headless->files->SetProgramFolder(dir.Path());
        title = std::make_unique<CheckingTitle>(headless->platform, "");
        title->EngineInit();
    }
    void TearDown() override {
        // The title is destroyed before the log is cleared, so nothing it logs on the way out
        // reaches the next test. The answer is reset to passing.
        title.reset();
        HandlerLog().clear();
        checkDataAnswer = 1;
    }
    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<CheckingTitle> title;
};

// The module's data are checked before anything of the module is set up, and once:
// entering it again does not ask again.
TEST_F(CheckDataTest, AModuleWhoseDataPassAreCheckedFirstAndOnce) {
    title->EngineStart();
    // CheckData comes before Enter on the first entry and is missing on the second.
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"CheckData", "Enter", "Mode 1", "Run"}));
    title->LeaveModule(false);
    HandlerLog().clear();
    title->EnterModule(4);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"Enter", "Mode 1", "Run"}));
}

// Data the module cannot run with end the program as a told failure does: the
// exit exception, with nothing of the module set up and its file closed.
TEST_F(CheckDataTest, AModuleWhoseDataFailEndsTheProgramBeforeItIsSetUp) {
    // A zero answer makes EngineStart throw CVtrExceptionExit after only CheckData has run. The
    // file is closed, the busy depth is 0, no scene base is set and no spots exist.
    checkDataAnswer = 0;
    EXPECT_THROW(title->EngineStart(), CVtrExceptionExit);
    EXPECT_EQ(HandlerLog(), (std::vector<std::string>{"CheckData"}));
    EXPECT_FALSE(title->moduleFiles[4].IsOpen());
    EXPECT_EQ(title->input.busyDepth, 0);
    EXPECT_EQ(title->display.sceneBase, 0);
    EXPECT_EQ(title->module.spots->Size(), 0u);
}

}  // namespace
