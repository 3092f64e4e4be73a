// SPDX-License-Identifier: GPL-3.0-or-later
// The engine object: resource managers by number, module-relative numbers, opening
// module files with and without asking, the title's answers.

#include <gtest/gtest.h>

#include "shell/MarbleknotTitle.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "platform/Platform.h"
#include "resources/ResFileWriter.h"
#include "resources/TagCode.h"
#include "tests/support/TestSupport.h"

namespace {

// The fixture points the title's resource path at a temporary directory, so the only module files
// are those WriteModule writes there.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        title = std::make_unique<CMarbleknotTitle>(headless->platform, "");
        // The short code forms the module file names, such as "MrblKnt2.res" for module 2.
        title->install.shortCode = title->GetShortCode();
        title->install.resourcePath = dir.Path();
    }
    void WriteModule(int module) {
        ResFileWriter writer;
        // Each module file holds one PAL resource numbered module × 1000, such as 2000 for module
        // 2, which the open tests then look up.
        writer.Add("PAL", static_cast<uint16_t>(module * 1000), test::Pattern(16));
        ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt" + std::to_string(module) + ".res")));
    }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    std::unique_ptr<CMarbleknotTitle> title;
};

TEST_F(EngineTest, ConstructionSetsTheGlobalPointerAndDestructionClearsIt) {
    EXPECT_EQ(theEngine, title.get());
    title.reset();
    // Destroying the title clears the global pointer again, so no later code sees a dead engine.
    EXPECT_EQ(theEngine, nullptr);
}

TEST_F(EngineTest, TitleAnswers) {
    EXPECT_EQ(title->GetShortCode(), "MrblKnt");
    EXPECT_EQ(title->GetTitleText(), "Tansel and Orrick Zuzodidovido");
    EXPECT_EQ(title->GetVersionText(), "3.0");
    EXPECT_EQ(title->GetHomeModule(), 4);
    EXPECT_EQ(title->GetIntroRepeatCount(), 0);
    EXPECT_EQ(title->GetMixerRate(), 11025);
    EXPECT_EQ(title->GetLegacyMixBufferSize(), 1750);
    EXPECT_STREQ(title->GetGradeCode(), "Zozoziv");
    EXPECT_DOUBLE_EQ(title->GetPaletteGamma(4000), 1.0);
    size_t size = 0;
    EXPECT_NE(title->GetTitlePrefs(&size), nullptr);
    EXPECT_EQ(size, 44u);
    int32_t w = 0, h = 0;
    title->GetScreenSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(title->captionText, "Tansel and Orrick Zuzodidovido Marbleknot");
}

TEST_F(EngineTest, ResourceManagerByNumber) {
    struct Case {
        int number;
        int module;  // -1: no manager
    };
    // Managers are chosen by thousands: 4567 goes to module 4, 999 to module 0 and 9999 to module
    // 9. 10000 and above, and negative numbers, have none.
    for (Case c : {Case{4567, 4}, Case{4999, 4}, Case{4000, 4}, Case{999, 0}, Case{0, 0}, Case{9999, 9},
                   Case{10000, -1}, Case{32767, -1}, Case{-1, -1}}) {
        // The expected value is the address of the element in moduleFiles, so the check compares
        // identity, not contents.
        CResMgr* want = c.module < 0 ? nullptr : &title->moduleFiles[static_cast<size_t>(c.module)];
        EXPECT_EQ(title->GetResMgr(c.number), want) << c.number;
    }
}

TEST_F(EngineTest, ModuleRelativeNumbers) {
    title->module.currentModule = 4;
    struct Case {
        int number;
        int resolved;
    };
    // Numbers from -999 to 999 take the current module's thousands, keeping their sign: 5 becomes
    // 4005 and -5 becomes -4005. Other negatives are re-based too, so -2003 becomes -4003.
    // Positives of 1000 and up stay as they are.
    for (Case c : {Case{5, 4005}, Case{-5, -4005}, Case{0, 4000}, Case{999, 4999}, Case{-2003, -4003},
                   Case{-999, -4999}, Case{1000, 1000}, Case{4001, 4001}}) {
        EXPECT_EQ(title->ResolveResId(c.number), c.resolved) << c.number;
    }
}

TEST_F(EngineTest, AGlobalNumberOpensItsModuleFile) {
    WriteModule(2);
    title->module.currentModule = 4;
    // A global number resolves to itself, and as a side effect its module file is opened and can
    // be searched.
    EXPECT_EQ(title->ResolveResId(2003), 2003);
    EXPECT_TRUE(title->moduleFiles[2].IsOpen());
    EXPECT_NE(title->moduleFiles[2].Find(tags::PAL, 2000), nullptr);
}

TEST_F(EngineTest, ANegativeNumberOpensNothing) {
    WriteModule(2);
    title->module.currentModule = 4;
    // Even though file 2 exists, a negative number is re-based to module 4 and no file is opened.
    EXPECT_EQ(title->ResolveResId(-2003), -4003);
    for (const CResMgr& files : title->moduleFiles) EXPECT_FALSE(files.IsOpen());
}

TEST_F(EngineTest, NumbersBeyondTheLastModuleOpenNothing) {
    // 12000 lies past module 9, so no file is tried and no prompt appears.
    EXPECT_EQ(title->ResolveResId(12000), 12000);
    EXPECT_TRUE(headless->messageBox->Log().empty());
}

TEST_F(EngineTest, OpeningWithoutAskingFailsQuietly) {
    EXPECT_FALSE(title->OpenResourceFile(3, false));
    EXPECT_TRUE(headless->messageBox->Log().empty());
}

TEST_F(EngineTest, OpeningWithAskingNamesTheFileAndCancelGivesUp) {
    // The scripted Cancel answers the one prompt, so opening gives up after a single try.
    headless->messageBox->Script(platform::MbResult::Cancel);
    EXPECT_FALSE(title->OpenResourceFile(3, true));
    ASSERT_EQ(headless->messageBox->Log().size(), 1u);
    const auto& shown = headless->messageBox->Log()[0];
    EXPECT_NE(shown.text.find(dir.File("MrblKnt3.res")), std::string::npos);
    EXPECT_EQ(shown.buttons, platform::MbButtons::OkCancel);
    EXPECT_EQ(shown.caption, title->GetTitleText());
}

TEST_F(EngineTest, OkTriesAgainUntilTheFileIsThere) {
    headless->messageBox->Script(platform::MbResult::Ok);
    headless->messageBox->Script(platform::MbResult::Ok);
    // The user puts the file in place while the second prompt is up.
    headless->messageBox->onShow = [&](const platform::HeadlessMessageBox::Shown&) {
        if (headless->messageBox->Log().size() == 2) WriteModule(3);
    };
    EXPECT_TRUE(title->OpenResourceFile(3, true));
    EXPECT_EQ(headless->messageBox->Log().size(), 2u);
    EXPECT_NE(title->moduleFiles[3].Find(tags::PAL, 3000), nullptr);
}

TEST_F(EngineTest, UpperCaseFileNamesFromACdAreFound) {
    ResFileWriter writer;
    writer.Add("PAL", 4000, test::Pattern(16));
    // The file is named in capitals while the short code is mixed case, and opening still
    // succeeds.
    ASSERT_TRUE(writer.WriteFile(dir.File("MRBLKNT4.RES")));
    EXPECT_TRUE(title->OpenResourceFile(4, false));
}

TEST_F(EngineTest, ModuleNumbersOutsideTheFilesCannotBeOpened) {
    // 10 and -1 are outside the indices 0 to 9 of moduleFiles, so both fail before any prompt.
    EXPECT_FALSE(title->OpenResourceFile(10, true));
    EXPECT_FALSE(title->OpenResourceFile(-1, true));
    EXPECT_TRUE(headless->messageBox->Log().empty());
}

TEST_F(EngineTest, CloseResourceFileClosesTheModule) {
    WriteModule(4);
    ASSERT_TRUE(title->OpenResourceFile(4, false));
    title->CloseResourceFile(4);
    EXPECT_FALSE(title->moduleFiles[4].IsOpen());
}

TEST(LegacyHost, VersionWord) {
    struct Case {
        uint32_t word;
        bool legacy;
    };
    // Only words with the top bit set and a low byte of 3 are legacy. The bits between are ignored
    // (0x80000A03), while a low byte of 4 or 0xFF, or a clear top bit, is not legacy.
    for (Case c : {Case{0x80000003u, true}, Case{0x80000A03u, true}, Case{0x80000004u, false},
                   Case{0x00000003u, false}, Case{0x00000006u, false}, Case{0x800000FFu, false}}) {
        EXPECT_EQ(CVtrEngine::IsLegacyHost(c.word), c.legacy) << std::hex << c.word;
    }
}

TEST(LegacyHost, SwitchesTheReadAheadCacheOn) {
    test::TempDir dir;
    ResFileWriter writer;
    writer.Add("SPR", 4001, test::Pattern(400));
    ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt4.res")));
    auto headless = platform::MakeHeadlessPlatform();
    headless->platform.versionWord = 0x80000003u;
    CMarbleknotTitle title(headless->platform, "");
    title.install.shortCode = "MrblKnt";
    title.install.resourcePath = dir.Path();
    ASSERT_TRUE(title.OpenResourceFile(4, false));
    ResEntry* e = title.moduleFiles[4].Find(tags::SPR, 4001);
    uint8_t chunk[100];
    // Four 100-byte reads of the 400-byte resource cost one file read, so the first read filled
    // the cache for the rest.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(title.moduleFiles[4].Read(chunk, *e, 100));
    EXPECT_EQ(title.moduleFiles[4].FileReadCount(), 1u);
}

TEST(EngineLife, InitWithoutDataQuitsAndKeepsTheScreenLocked) {
    auto headless = platform::MakeHeadlessPlatform();
    CMarbleknotTitle title(headless->platform, "");
    // No resource path is set, so startup finds no data. It still fills in the short code, an exe
    // directory ending in '/' and remap base 10, then asks to close with the screen left locked.
    title.EngineInit();
    EXPECT_EQ(title.install.shortCode, "MrblKnt");
    ASSERT_FALSE(title.install.exeDirectory.empty());
    EXPECT_EQ(title.install.exeDirectory.back(), '/');
    EXPECT_EQ(title.display.remapBase, 10);
    EXPECT_EQ(title.closeRequested, 1);
    EXPECT_EQ(title.display.screenLocked, 1);
}

TEST(EngineLife, TheWaitPointerCoversTheCdPromptAndTheArrowComesBack) {
    auto headless = platform::MakeHeadlessPlatform();
    std::vector<platform::CursorShape> duringPrompts;
    // The hook records the pointer shape at every prompt, to show the wait pointer was up while
    // each one was shown.
    headless->messageBox->onShow = [&](const auto&) { duringPrompts.push_back(headless->cursor->Shape()); };
    CMarbleknotTitle title(headless->platform, "");
    title.EngineInit();  // no data: the prompt is cancelled and the start ends
    ASSERT_FALSE(duringPrompts.empty());
    for (auto shape : duringPrompts) EXPECT_EQ(shape, platform::CursorShape::Wait);
    EXPECT_EQ(headless->cursor->Shape(), platform::CursorShape::Arrow);
}

TEST(EngineLife, StartRunsAndShutdownClosesModuleZeroOnce) {
    test::TempDir dir;
    ResFileWriter writer;
    writer.Add("PAL", 0, test::Pattern(16));
    ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt0.res")));
    auto headless = platform::MakeHeadlessPlatform();
    CMarbleknotTitle title(headless->platform, "");
    title.install.shortCode = "MrblKnt";
    title.install.resourcePath = dir.Path();
    // Module 0 must be open before EngineStart; shutdown is expected to close it.
    ASSERT_TRUE(title.OpenResourceFile(0, false));
    title.EngineStart();
    EXPECT_EQ(title.running, 1);
    title.EngineShutdown();
    EXPECT_EQ(title.running, 0);
    EXPECT_EQ(title.display.screenLocked, 1);
    EXPECT_FALSE(title.moduleFiles[0].IsOpen());
    // A second shutdown (the destructor's) does nothing.
    ASSERT_TRUE(title.OpenResourceFile(0, false));
    title.EngineShutdown();
    EXPECT_TRUE(title.moduleFiles[0].IsOpen());
}

}  // namespace
