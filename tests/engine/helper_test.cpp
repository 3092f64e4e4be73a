// SPDX-License-Identifier: GPL-3.0-or-later
// The helper program's message at the end, and the preferences across the engine's
// life: loaded by EngineInit, saved by Quit and shut-down.

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/MarbleknotTitle.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "platform/Platform.h"
#include "resources/ResFileWriter.h"
#include "engine/Preferences.h"
#include "tests/support/TestSupport.h"
#include "platform/files/HeadlessDrives.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/windows/HeadlessWindows.h"
#include "tests/support/TitleData.h"

namespace {

using Posted = platform::HeadlessWindows::Posted;

// Fixture: a headless platform whose program folder is a temporary directory, with two helper
// windows registered by class name, so that tests can see which window the title picks and what is
// posted to it.
class HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder is set before any title is made, so the title's data and preference
        // files are looked up in the temporary directory.
        headless->files->SetProgramFolder(program.Path());
        // Both helper windows exist in every test of this fixture;
        // WithLmTheTitlesHelperClassIsKept shows that the title takes the "QuorinKHelper" window,
        // not the preschool one.
        preschoolHelper = headless->windows->Add("QuorinPSHelper", "preschool helper");
        helper = headless->windows->Add("QuorinKHelper", "helper");
    }
    // Builds a title on the shared headless platform and points its install directory at the
    // temporary folder.
    std::unique_ptr<CMarbleknotTitle> Make(const std::string& commandLine) {
        auto title = std::make_unique<CMarbleknotTitle>(headless->platform, commandLine);
        title->install.exeDirectory = program.Path();
        return title;
    }
    // Every message posted to headless windows, in posting order; tests compare it with exact
    // sequences of Posted entries.
    const std::vector<Posted>& Posts() { return headless->windows->PostedMessages(); }

    test::TempDir program;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    platform::WindowId helper = 0;
    platform::WindowId preschoolHelper = 0;
};

// None of these command lines holds "/LM" as written: one is empty, one is lowercase and one has a
// space inside it. So no helper window is chosen.
TEST_F(HelperTest, WithoutLmNoHelperIsNotified) {
    for (const char* commandLine : {"", "/lm", "/L M"}) {
        auto title = Make(commandLine);
        EXPECT_EQ(title->helperWindow, 0u) << commandLine;
        title->Quit();
        // running is set back to true after Quit so that EngineShutdown runs as on a live engine;
        // even then nothing is posted.
        title->running = true;
        title->EngineShutdown();
    }
    EXPECT_TRUE(Posts().empty());
}

TEST_F(HelperTest, WithLmTheTitlesHelperClassIsKept) {
    // "x/LMy" shows that "/LM" is found inside a longer command line, not only as a whole word.
    auto title = Make("x/LMy");
    EXPECT_EQ(title->helperWindow, helper);
}

TEST_F(HelperTest, QuitSendsTheQuitFlag) {
    // 0: Ctrl+Q or the back button at home; 1: the adult options' Exit.
    for (int32_t flag : {0, 1}) {
        auto title = Make("/LM");
        // The flag becomes the last value of the posted message, so the expected log below holds
        // one entry ending in 0 and one ending in 1.
        title->helperQuitFlag = flag;
        title->Quit();
        EXPECT_EQ(title->helperNotified, 1);
        EXPECT_EQ(title->closeRequested, 1);
        title->running = true;
        title->EngineShutdown();  // the view's end: nothing more is sent
    }
    // There is one post per Quit and none from EngineShutdown, so two rounds give exactly two
    // entries.
    EXPECT_EQ(Posts(), (std::vector<Posted>{{helper, 0x8103, 1, 0}, {helper, 0x8103, 1, 1}}));
}

// Without Quit, shut-down posts the message with the last value 1. The explicit NotifyHelperOnce
// call and the destruction of the title add nothing, so the helper is told only once.
TEST_F(HelperTest, CloseWithoutQuitSendsOneOnce) {
    auto title = Make("/LM");
    title->running = true;
    title->EngineShutdown();
    title->NotifyHelperOnce();
    title.reset();
    EXPECT_EQ(Posts(), (std::vector<Posted>{{helper, 0x8103, 1, 1}}));
}

// A fresh platform has no helper windows, so even with /LM helperWindow stays 0, and Quit neither
// counts a notification nor posts.
TEST_F(HelperTest, NoHelperWindowNoMessage) {
    auto fresh = platform::MakeHeadlessPlatform();
    CMarbleknotTitle title(fresh->platform, "/LM");
    EXPECT_EQ(title.helperWindow, 0u);
    title.Quit();
    EXPECT_EQ(title.helperNotified, 0);
    EXPECT_TRUE(fresh->windows->PostedMessages().empty());
}

// Adds writers for the data files and for a stored preference file in the program folder.
class EngineLifePrefsTest : public HelperTest {
protected:
    void WriteData() {
        ResFileWriter writer;
        // Module 0's resource file gets a single 'PAL' item of 16 pattern bytes. Without data
        // files, EngineInit goes to the CD prompt instead (see
        // CancelledSearchKeepsTheStoredPreferences).
        writer.Add("PAL", 0, test::Pattern(16));
        ASSERT_TRUE(writer.WriteFile(program.File("MrblKnt0.res")));
        // EngineStart enters the home module, whose file must be there with what
        // the activity cannot run without.
        ResFileWriter home;
        test::AddActivityEssentials(home);
        ASSERT_TRUE(home.WriteFile(program.File("MrblKnt4.res")));
    }
    // Encodes volume 57 and scan rate 12, then pads the file to 328 bytes with 0x5A. The test
    // below expects titlePrefs to begin with a padding byte, so the title's own part follows the
    // general part.
    void WriteStoredPrefs() {
        GeneralPrefs stored;
        stored.volume = 57;
        stored.scanRate = 12;
        auto bytes = EncodeGeneralPrefs(stored);
        std::vector<uint8_t> file(bytes.begin(), bytes.end());
        file.resize(328, 0x5A);
        test::WriteBytes(program.File("Zozoziv.PRF"), file);
    }
};

// After EngineInit the resource path, both stored values and the title bytes come from the program
// folder, and the screen is not locked. EngineStart then makes prefsCopy equal to prefs.
TEST_F(EngineLifePrefsTest, InitLoadsThePreferencesAndStartCopiesThem) {
    WriteData();
    WriteStoredPrefs();
    auto title = Make("");
    title->EngineInit();
    EXPECT_EQ(title->install.resourcePath, program.Path());
    EXPECT_EQ(title->preferences.prefs.volume, 57);
    EXPECT_EQ(title->preferences.prefs.scanRate, 12);
    EXPECT_EQ(title->titlePrefs.bytes[0], 0x5A);
    EXPECT_EQ(title->display.screenLocked, 0);
    title->EngineStart();
    EXPECT_EQ(title->preferences.prefsCopy, title->preferences.prefs);
}

// No preference file exists beforehand. Quit writes one to the program folder, and it decodes back
// with the changed volume of 86.
TEST_F(EngineLifePrefsTest, QuitSavesThePreferences) {
    WriteData();
    auto title = Make("");
    title->EngineInit();
    title->preferences.prefs.volume = 86;
    title->Quit();
    EXPECT_EQ(DecodeGeneralPrefs(test::ReadBytes(program.File("Zozoziv.PRF"))).volume, 86);
}

// Without data files, init ends in a quit. Close is requested, the screen stays locked and the
// stored file is byte-for-byte unchanged, so this path does not save. The /LM helper gets the
// message with flag 0.
TEST_F(EngineLifePrefsTest, CancelledSearchKeepsTheStoredPreferences) {
    WriteStoredPrefs();
    std::vector<uint8_t> before = test::ReadBytes(program.File("Zozoziv.PRF"));
    auto title = Make("/LM");
    title->EngineInit();  // no data: the CD prompt is cancelled, which quits
    EXPECT_EQ(title->closeRequested, 1);
    EXPECT_EQ(title->display.screenLocked, 1);
    EXPECT_EQ(test::ReadBytes(program.File("Zozoziv.PRF")), before);
    EXPECT_EQ(Posts(), (std::vector<Posted>{{helper, 0x8103, 1, 0}}));
}

// A scan rate changed after EngineStart reaches the file, so shut-down saves as well.
TEST_F(EngineLifePrefsTest, ShutdownSavesThePreferences) {
    WriteData();
    auto title = Make("");
    title->EngineInit();
    title->EngineStart();
    title->preferences.prefs.scanRate = 9;
    title->EngineShutdown();
    EXPECT_EQ(DecodeGeneralPrefs(test::ReadBytes(program.File("Zozoziv.PRF"))).scanRate, 9);
}

TEST_F(EngineLifePrefsTest, ChildDesktopUserKeepsPreferencesInTheChildsFolder) {
    WriteData();
    test::TempDir drive;
    std::filesystem::create_directories(drive.File("desk/ADULT"));
    // The swap file begins with the desk folder's path, ended by the zero fill, and byte 2279
    // holds 7. That 7 appears below as the "ST7" folder under desk/ADULT.
    std::vector<uint8_t> swap(2281, 0);
    std::string desk = drive.File("desk");
    std::copy(desk.begin(), desk.end(), swap.begin());
    swap[2279] = 7;
    test::WriteBytes(drive.File("NOOKBAY.SWP"), swap);
    // The swap file is given a modification time just before the headless clock's current time.
    headless->files->SetModificationTime(drive.File("NOOKBAY.SWP"), headless->files->Now() - 5);
    // The only drive listed is this temporary directory, as a fixed drive, so the search can find
    // only this swap file.
    headless->drives->Set({{drive.Path(), platform::DriveType::Fixed}});

    auto title = Make("");
    title->EngineInit();
    EXPECT_EQ(title->install.desktopSwapFound, 1);
    EXPECT_EQ(title->install.desktopSwapPath, drive.File("NOOKBAY.SWP"));
    title->preferences.prefs.volume = 14;
    ASSERT_TRUE(SavePreferences(*title));
    // The save goes to desk/ADULT/ST7 in the child's folder, and nothing is written to the program
    // folder.
    EXPECT_TRUE(std::filesystem::exists(drive.File("desk/ADULT/ST7/Zozoziv.PRF")));
    EXPECT_FALSE(std::filesystem::exists(program.File("Zozoziv.PRF")));
}

}  // namespace
