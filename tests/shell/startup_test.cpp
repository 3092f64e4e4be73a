// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: refusing a second copy and too few colours, the installation settings,
// the resource-folder search in its order, the CD root written back, the network
// installation and user, and the media check and prompt.

#include <gtest/gtest.h>

#include <filesystem>

#include "graphics/Exceptions.h"
#include "platform/Platform.h"
#include "shell/MarbleknotTitle.h"
#include "graphics/DirtyList.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "shell/Startup.h"
#include "tests/support/RunningTitle.h"
#include "tests/support/TestSupport.h"
#include "platform/files/HeadlessDrives.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/windows/HeadlessInstanceLock.h"
#include "platform/files/HeadlessSettings.h"
#include "platform/windows/HeadlessWindows.h"

namespace {

// Registry key that Registry() writes to unless told otherwise; the CD test reads "Resource Path"
// back from it to see where the found CD root was stored.
const std::string kTitleKey = "Software\\Quorin\\Tansel and Orrick Zuzodidovido\\3.0";
// Serves twice: as the ini section Ini() writes to by default, and as the caption every message
// box in these tests is expected to carry.
const std::string kSection = "Tansel and Orrick Zuzodidovido";

// Creates the folder and writes a resource file holding one PAL entry (id 0, 16 pattern bytes) as
// MrblKnt0.res. A folder counts as found when this file is in it. The folder must end in '/'
// because the file name is appended directly. An ASSERT failing here only returns from this
// helper, so the calling test goes on.
void WriteModuleZero(const std::string& folder) {
    std::filesystem::create_directories(folder);
    ResFileWriter writer;
    writer.Add("PAL", 0, test::Pattern(16));
    ASSERT_TRUE(writer.WriteFile(folder + "MrblKnt0.res"));
}

// Each test gets a fresh headless platform and title, with the program folder and a separate root
// holding every other folder. Nothing is written to the real machine's settings, drives or
// windows.
class StartupTest : public ::testing::Test {
protected:
    // Every test starts with an empty command line on the Linux version word; tests that need
    // another host or /NETLAUNCH call Make again.
    void SetUp() override { Make(""); }
    // Rebuilds everything, so a test can switch command line or host mid-way. The old title is
    // destroyed before the platform it was built from is replaced. The version word selects host
    // behaviour: 0x80000003 reads the launcher ini for the network user, and kCheckedHost turns
    // the media check on.
    void Make(const std::string& commandLine, uint32_t versionWord = platform::kLinuxVersionWord) {
        title.reset();
        headless = platform::MakeHeadlessPlatform();
        headless->platform.versionWord = versionWord;
        headless->files->SetProgramFolder(program.Path());
        headless->files->SetTempFolder(root.File("tmp/"));
        title = std::make_unique<CMarbleknotTitle>(headless->platform, commandLine);
        // The short code names the subfolder tried after each candidate folder, e.g. TITLE/ then
        // TITLE/MrblKnt/, and prefixes the module file names.
        title->install.shortCode = "MrblKnt";
        title->install.exeDirectory = program.Path();
    }
    // Runs the search as the program does at start, with prompts, copies and write-backs allowed.
    // Pass a report to collect every folder tried, in order.
    bool Search(SearchReport* report = nullptr) {
        return SearchResourceFolder(*title, title->mediaGuard, SearchMode::Interactive, report);
    }
    // Tests pass kNetworkLauncherKey instead of the title key to set the network user's name and
    // prefs folder.
    void Registry(const std::string& name, const std::string& value, const std::string& key = kTitleKey) {
        headless->settings->Registry().Set(key, name, value);
    }
    void Ini(const std::string& name, const std::string& value, const std::string& file = kQuorinIni,
             const std::string& section = kSection) {
        headless->settings->Profile(file).Set(section, name, value);
    }
    // root.File gives no trailing slash; the search reports folders with one, so comparisons go
    // through this.
    std::string Folder(const std::string& name) { return root.File(name) + "/"; }
    std::vector<std::string> Texts() { return test::MessageBoxTexts(*headless->messageBox); }

    // The program folder is always the first one the search tries.
    test::TempDir program;
    test::TempDir root;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<CMarbleknotTitle> title;
};

// The program folder holds module 0, so the search stops there. The configured folder, which also
// holds it, is never tried, and nothing is written back. A successful search leaves module 0's
// file open and the media check enabled.
TEST_F(StartupTest, ResourceFileInTheProgramFolderWinsAndNothingIsWrittenBack) {
    WriteModuleZero(program.Path());
    WriteModuleZero(Folder("configured"));
    Registry("Resource Path", Folder("configured"));
    SearchReport report;
    ASSERT_TRUE(Search(&report));
    EXPECT_EQ(title->install.resourcePath, program.Path());
    EXPECT_EQ(report.tried, std::vector<std::string>{program.Path()});
    EXPECT_EQ(headless->settings->Writes(), 0);
    EXPECT_TRUE(title->moduleFiles[0].IsOpen());
    EXPECT_EQ(title->mediaGuard.mediaCheckEnabled, 1);
}

// The configured value lacks a trailing '/'. The search tries it with one added, then with the
// short code below it, where module 0 actually is.
TEST_F(StartupTest, ConfiguredFolderIsTriedAsGivenThenWithTheShortCode) {
    std::string configured = root.File("TITLE");  // no trailing '/'
    WriteModuleZero(configured + "/MrblKnt/");
    Registry("Resource Path", configured);
    SearchReport report;
    ASSERT_TRUE(Search(&report));
    EXPECT_EQ(report.tried, (std::vector<std::string>{program.Path(), configured + "/", configured + "/MrblKnt/"}));
    EXPECT_EQ(title->install.resourcePath, configured + "/MrblKnt/");
    EXPECT_EQ(headless->settings->Writes(), 0);
    EXPECT_EQ(title->install.resourcePathFromIni, 0);
}

// An installed copy: the data folders beside the program and as configured at build
// time come right after the program folder and before any configured path.
TEST_F(StartupTest, InstalledDataFoldersComeAfterTheProgramFolderAndBeforeTheConfiguredOne) {
    // Neither folder is created here. The one beside the program is tried and passes because
    // module 0 is missing there; the build-time one holds the file.
    const std::string beside = Folder("usr/share/marbleknot");
    const std::string configuredAtBuild = Folder("usr/local/share/marbleknot");
    WriteModuleZero(configuredAtBuild);
    WriteModuleZero(Folder("configured"));
    Registry("Resource Path", Folder("configured"));
    headless->files->SetInstalledDataFolders({beside, configuredAtBuild});
    SearchReport report;
    ASSERT_TRUE(Search(&report));
    EXPECT_EQ(title->install.resourcePath, configuredAtBuild);
    // The configured folder also holds module 0 but is never reached, because the installed
    // folders come first.
    EXPECT_EQ(report.tried, (std::vector<std::string>{program.Path(), beside, configuredAtBuild}));
    EXPECT_EQ(headless->settings->Writes(), 0);

    // Data in the program folder still wins, and without installed data the
    // configured path is found as before.
    WriteModuleZero(program.Path());
    // Closes module 0's file, which the previous search left open, before searching again.
    title->CloseResourceFile(0);
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->install.resourcePath, program.Path());
    // With module 0 gone from the program folder and both installed folders, the configured folder
    // is the only one left that holds it.
    std::filesystem::remove(program.Path() + "MrblKnt0.res");
    std::filesystem::remove(configuredAtBuild + "MrblKnt0.res");
    title->CloseResourceFile(0);
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->install.resourcePath, Folder("configured"));
}

// A registry value is set only so the title key exists while naming no folder. That alone is
// enough for the ini's path to be used and flagged as coming from the ini.
TEST_F(StartupTest, IniIsReadOnlyWhenTheRegistryNamesNoFolder) {
    WriteModuleZero(Folder("from-ini"));
    Registry("Network Installation", "false");  // the key opens but holds no path
    Ini("Resource Path", root.File("from-ini"));
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->install.resourcePath, Folder("from-ini"));
    EXPECT_EQ(title->install.resourcePathFromIni, 1);
}

TEST_F(StartupTest, NoSettingsAtAllMeansTheProgramFolderAndNotFromIni) {
    WriteModuleZero(program.Path());
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->install.resourcePathFromIni, 0);
    EXPECT_EQ(title->install.networkInstall, 0);
}

// The registry accepts "true" in any case but nothing longer. The ini accepts only the exact
// spelling "True", so "TRUE" there gives 0.
TEST_F(StartupTest, NetworkInstallationSpellings) {
    struct Case {
        bool inRegistry;
        const char* value;
        int network;
    };
    for (Case c : {Case{true, "true", 1}, Case{true, "TRUE", 1}, Case{true, "True", 1}, Case{true, "yes", 0},
                   Case{true, "TRUE ish", 0}, Case{false, "True", 1}, Case{false, "TRUE", 0}, Case{false, "true", 0}}) {
        // Fresh settings each round, so values from an earlier case do not leak into this one.
        Make("");
        std::string share = Folder("share");
        WriteModuleZero(share + "MrblKnt/");
        // An earlier case with network installation on copied module 0 into the program folder.
        // Removing it keeps the program folder from winning and skipping the share.
        std::filesystem::remove(program.File("MrblKnt0.res"));
        if (c.inRegistry) {
            Registry("Resource Path", share);
            Registry("Network Installation", c.value);
        } else {
            Ini("Resource Path", share);
            Ini("Network Installation", c.value);
        }
        ASSERT_TRUE(Search()) << c.value;
        EXPECT_EQ(title->install.networkInstall, c.network) << c.inRegistry << " " << c.value;
    }
}

// The share path is given without a slash. The search finds module 0 under share/MrblKnt/, records
// that as the network path, copies the file into the program folder and then uses the program
// folder. It shows no message and starts no download (state 0, module -1).
TEST_F(StartupTest, NetworkInstallationCopiesModuleZeroToTheProgramFolder) {
    std::string share = Folder("share");
    WriteModuleZero(share + "MrblKnt/");
    Registry("Resource Path", root.File("share"));
    Registry("Network Installation", "TRUE");
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->install.networkPath, share + "MrblKnt/");
    EXPECT_EQ(title->install.resourcePath, program.Path());
    EXPECT_TRUE(std::filesystem::exists(program.File("MrblKnt0.res")));
    EXPECT_EQ(title->install.downloadState, 0);
    EXPECT_EQ(title->install.downloadModule, -1);
    EXPECT_TRUE(Texts().empty());
}

// Folder() does not create the share, so the copy has no source. The search fails, shows one
// message and asks the program to close.
TEST_F(StartupTest, FailedNetworkCopyQuits) {
    Registry("Resource Path", Folder("empty-share"));
    Registry("Network Installation", "TRUE");
    EXPECT_FALSE(Search());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Resource file does not exist."});
    EXPECT_EQ(title->closeRequested, 1);
}

// /NETLAUNCH must appear in exactly that case, but anywhere in the command line, even inside a
// longer word. Both the user name and the prefs folder must be non-empty for network preferences
// to be turned on.
TEST_F(StartupTest, NetlaunchNeedsBothUserValues) {
    struct Case {
        const char* commandLine;
        const char* user;
        const char* folder;
        int networkPrefs;
    };
    for (Case c : {Case{"/NETLAUNCH", "ada", "/home/ada", 1}, Case{"x /NETLAUNCHy", "ada", "/home/ada", 1},
                   Case{"", "ada", "/home/ada", 0}, Case{"/netlaunch", "ada", "/home/ada", 0},
                   Case{"/NETLAUNCH", "", "/home/ada", 0}, Case{"/NETLAUNCH", "ada", "", 0}}) {
        Make(c.commandLine);
        std::string share = Folder("share");
        WriteModuleZero(share + "MrblKnt/");
        Registry("Resource Path", share);
        Registry("Network Installation", "true");
        Registry("User Name", c.user, kNetworkLauncherKey);
        Registry("Prefs Directory", c.folder, kNetworkLauncherKey);
        ASSERT_TRUE(Search());
        EXPECT_EQ(title->preferences.networkPrefs, c.networkPrefs) << c.commandLine << "|" << c.user << "|" << c.folder;
    }
}

// With no launcher key in the registry, the user values come from the launcher ini's General
// section.
TEST_F(StartupTest, NetlaunchFromTheLauncherIni) {
    Make("/NETLAUNCH");
    WriteModuleZero(program.Path());
    Ini("User Name", "ada", kLauncherIni, "General");
    Ini("Prefs Directory", "/home/ada", kLauncherIni, "General");
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->preferences.networkPrefs, 1);
}

// The parameter is true when the missing configured path comes from the ini, and false when it
// comes from the registry.
class CdSearchTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CdSearchTest, CdFoundOnAnIso9660MountStoresItsRoot) {
    bool fromIni = GetParam();
    std::string cd = root.File("cdrom");
    WriteModuleZero(cd + "/MrblKnt/");
    // Three mounts in mountinfo form. Only the third has the iso9660 type after the " - "
    // separator, so only it is taken for a CD drive.
    std::string mountinfo = "25 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "26 25 8:2 / " + root.File("disk") + " rw - ext4 /dev/sda2 rw\n"
                            "28 25 11:0 / " + cd + " ro - iso9660 /dev/sr0 ro\n";
    headless->drives->Set(platform::ParseMountInfo(mountinfo));
    if (fromIni)
        Ini("Resource Path", root.File("gone"));
    else
        Registry("Resource Path", root.File("gone"));
    // The configured "gone" folder does not exist, so the search falls through to the CD. There it
    // finds module 0 under cdrom/MrblKnt/.
    ASSERT_TRUE(Search());
    EXPECT_EQ(title->install.resourcePath, cd + "/MrblKnt/");
    EXPECT_EQ(title->install.resourcePathFromIni, fromIni ? 1 : 0);
    auto registry = headless->settings->ReadRegistry(kTitleKey, "Resource Path", 260);
    std::string ini = headless->settings->ReadProfile(kQuorinIni, kSection, "Resource Path", "", 260);
    // The CD root, without the short code, is written back as the new "Resource Path" to the store
    // the old path came from. The other store stays empty, and exactly one write happens.
    EXPECT_EQ(fromIni ? ini : registry.value_or(""), cd + "/");
    EXPECT_EQ(fromIni ? registry.value_or("") : ini, "");
    EXPECT_EQ(headless->settings->Writes(), 1);
    EXPECT_TRUE(Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(RegistryOrIni, CdSearchTest, ::testing::Values(false, true));

// The scan looks only at CD-ROM drives, in list order; the fixed root and the removable drive are
// skipped. The first CD lacks module 0 at its root and in its short-code folder, so both are
// tried. The second holds it at its root, so its subfolder is never tried, and that root is
// written back to the registry.
TEST_F(StartupTest, ScanSkipsCdDrivesWithoutTheTitle) {
    std::string first = Folder("cd1");
    std::string second = Folder("cd2");
    std::filesystem::create_directories(first);
    WriteModuleZero(second);
    headless->drives->Set({{"/", platform::DriveType::Fixed},
                           {first, platform::DriveType::CdRom},
                           {Folder("usb"), platform::DriveType::Removable},
                           {second, platform::DriveType::CdRom}});
    Registry("Resource Path", root.File("gone"));
    SearchReport report;
    ASSERT_TRUE(Search(&report));
    EXPECT_EQ(title->install.resourcePath, second);
    EXPECT_EQ(report.tried, (std::vector<std::string>{program.Path(), Folder("gone"), Folder("gone") + "MrblKnt/",
                                                      first, first + "MrblKnt/", second}));
    EXPECT_EQ(headless->settings->ReadRegistry(kTitleKey, "Resource Path", 260), second);
}

// OK rescans and Cancel quits. Each round retries the configured folder and the CD, each with its
// short-code folder, but the program folder only once at the very start.
TEST_F(StartupTest, NoFolderPromptsForTheCdOkRescansCancelQuits) {
    std::string cd = Folder("cd");
    std::filesystem::create_directories(cd);
    headless->drives->Set({{"/", platform::DriveType::Fixed}, {cd, platform::DriveType::CdRom}});
    Registry("Resource Path", root.File("gone"));
    headless->messageBox->Script(platform::MbResult::Ok);
    headless->messageBox->Script(platform::MbResult::Cancel);
    SearchReport report;
    EXPECT_FALSE(Search(&report));
    ASSERT_EQ(headless->messageBox->Log().size(), 2u);
    for (const auto& shown : headless->messageBox->Log()) {
        EXPECT_EQ(shown.text, "Unable to read from application CD. Please insert CD and press OK\n"
                              "or press CANCEL to exit program.");
        EXPECT_EQ(shown.caption, kSection);
        EXPECT_EQ(shown.buttons, platform::MbButtons::OkCancel);
        EXPECT_EQ(shown.icon, platform::MbIcon::Stop);
    }
    std::vector<std::string> round = {Folder("gone"), Folder("gone") + "MrblKnt/", cd, cd + "MrblKnt/"};
    std::vector<std::string> want = {program.Path()};
    // Two rounds, one per scripted answer: 1 + 2 × 4 = 9 folders tried.
    for (int i = 0; i < 2; ++i) want.insert(want.end(), round.begin(), round.end());
    EXPECT_EQ(report.tried, want);
    EXPECT_EQ(title->closeRequested, 1);
    EXPECT_EQ(headless->settings->Writes(), 0);
}

// A probe still finds the share's subfolder and reports network installation. It copies nothing,
// though: the file journal stays empty and the program folder gets no module 0.
TEST_F(StartupTest, ProbeNeitherPromptsNorCopiesNorWrites) {
    std::string share = Folder("share");
    WriteModuleZero(share + "MrblKnt/");
    Registry("Resource Path", share);
    Registry("Network Installation", "true");
    SearchReport report;
    ASSERT_TRUE(SearchResourceFolder(*title, title->mediaGuard, SearchMode::Probe, &report));
    EXPECT_EQ(title->install.resourcePath, share + "MrblKnt/");
    EXPECT_EQ(title->install.networkInstall, 1);
    EXPECT_TRUE(headless->files->Journal().empty());
    EXPECT_FALSE(std::filesystem::exists(program.File("MrblKnt0.res")));

    std::filesystem::remove_all(share);
    title->CloseResourceFile(0);
    // The second probe finds no folder at all. It explains why in the report, and still shows no
    // prompt, writes no settings and requests no close.
    headless->drives->Set({{"/", platform::DriveType::Fixed}, {Folder("cd"), platform::DriveType::CdRom}});
    EXPECT_FALSE(SearchResourceFolder(*title, title->mediaGuard, SearchMode::Probe, &report));
    EXPECT_FALSE(report.whyNone.empty());
    EXPECT_TRUE(headless->messageBox->Log().empty());
    EXPECT_EQ(headless->settings->Writes(), 0);
    EXPECT_EQ(title->closeRequested, 0);
}

// Both values come from the launcher key. A null output with size 0 skips that value. A 5-byte
// buffer cannot hold the 12-character name, so the call fails instead of truncating. A fresh Make
// has no launcher key, so it gives 0.
TEST_F(StartupTest, NetworkUserFromTheRegistryWithinItsBuffers) {
    Registry("User Name", "Ada Lovelace", kNetworkLauncherKey);
    Registry("Prefs Directory", "/home/ada/prefs", kNetworkLauncherKey);
    std::string name, folder;
    EXPECT_EQ(GetNetworkUser(*title, &name, 260, &folder, 260), 1);
    EXPECT_EQ(name, "Ada Lovelace");
    EXPECT_EQ(folder, "/home/ada/prefs");
    EXPECT_EQ(GetNetworkUser(*title, nullptr, 0, &folder, 260), 1);
    EXPECT_EQ(GetNetworkUser(*title, &name, 5, nullptr, 0), 0);  // does not fit
    Make("");
    EXPECT_EQ(GetNetworkUser(*title, &name, 260, &folder, 260), 0);  // no key
}

// On this older host the values come from the launcher ini, and a short buffer truncates instead
// of failing: size 5 keeps 4 characters. Without a prefs folder the full call fails.
TEST_F(StartupTest, NetworkUserOnTheLegacyHostFromTheLauncherIni) {
    Make("", 0x80000003);
    Ini("User Name", "Ada Lovelace", kLauncherIni, "General");
    std::string name, folder;
    EXPECT_EQ(GetNetworkUser(*title, &name, 5, nullptr, 0), 1);
    EXPECT_EQ(name, "Ada ");
    EXPECT_EQ(GetNetworkUser(*title, &name, 260, &folder, 260), 0);  // no folder
    Ini("Prefs Directory", "/home/ada", kLauncherIni, "General");
    EXPECT_EQ(GetNetworkUser(*title, &name, 260, &folder, 260), 1);
    EXPECT_EQ(folder, "/home/ada");
}

// The launcher key holds both values, yet the location is reported only once networkPrefs is set.
// It is then taken from Prefs Directory.
TEST_F(StartupTest, UserPrefsLocationNeedsADesktopOrNetworkUser) {
    Registry("User Name", "ada", kNetworkLauncherKey);
    Registry("Prefs Directory", "/home/ada", kNetworkLauncherKey);
    std::string folder;
    EXPECT_EQ(GetUserPrefsLocation(*title, nullptr, 0, &folder, 260), 0);
    title->preferences.networkPrefs = true;
    EXPECT_EQ(GetUserPrefsLocation(*title, nullptr, 0, &folder, 260), 1);
    EXPECT_EQ(folder, "/home/ada");
}

// What ApplicationStart wrote on standard error.
std::string StartSays(CMarbleknotTitle& title, int bitsPerPixel, bool* started) {
    ::testing::internal::CaptureStderr();
    *started = ApplicationStart(title, bitsPerPixel);
    // Ends the capture started above. Each CaptureStderr needs this call before the next one.
    return ::testing::internal::GetCapturedStderr();
}

// A second copy is refused without a message box, and says why in one line.
TEST_F(StartupTest, SecondCopyIsRefusedByCaptionOrLock) {
    bool started = true;
    // A window whose caption matches the title's makes start-up raise that window and refuse to
    // start, with one line on standard error and no message box.
    platform::WindowId first = headless->windows->Add("SDL_app", "Tansel and Orrick Zuzodidovido Marbleknot");
    std::string said = StartSays(*title, 8, &started);
    EXPECT_FALSE(started);
    EXPECT_EQ(headless->windows->Raised(), std::vector<platform::WindowId>{first});
    EXPECT_TRUE(headless->messageBox->Log().empty());
    EXPECT_EQ(said, "marbleknot: already running; its window was brought to the front\n");

    Make("");
    // With no such window, an instance lock held by another process also refuses the start.
    headless->instanceLock->heldElsewhere = "marbleknot";
    said = StartSays(*title, 8, &started);
    EXPECT_FALSE(started);
    EXPECT_TRUE(headless->messageBox->Log().empty());
    EXPECT_EQ(said, "marbleknot: already running (another copy holds the instance lock)\n");

    Make("");
    // Neither condition holds and the display's own depth is passed, so start-up succeeds and
    // prints nothing.
    said = StartSays(*title, headless->platform.display->BitsPerPixel(), &started);
    EXPECT_TRUE(started);
    EXPECT_EQ(said, "") << "the first copy says nothing";
}

TEST_F(StartupTest, FewerThan256ColoursIsRefusedWithAMessage) {
    // 4 bits per pixel gives fewer than 256 colours. Unlike a second copy, this refusal shows an
    // information box with only OK.
    EXPECT_FALSE(ApplicationStart(*title, 4));
    ASSERT_EQ(headless->messageBox->Log().size(), 1u);
    const auto& shown = headless->messageBox->Log()[0];
    EXPECT_EQ(shown.text, "This program requires a video mode capable of displaying at least 256 simultaneous colors");
    EXPECT_EQ(shown.caption, kSection);
    EXPECT_EQ(shown.icon, platform::MbIcon::Information);
    EXPECT_EQ(shown.buttons, platform::MbButtons::Ok);
}

// The media check applies on the non-NT family from version 4 on.
constexpr uint32_t kCheckedHost = 0x80000004;

// The fixture puts module 0 under cd/MrblKnt/ on a CD-ROM drive and sets the resource path
// directly instead of searching. It enables the check and only then records the medium, so the
// medium recorded is the one behind that path.
class MediaTest : public StartupTest {
protected:
    void SetUp() override {
        Make("", kCheckedHost);
        cd = Folder("cd");
        WriteModuleZero(cd + "MrblKnt/");
        headless->drives->Set({{"/", platform::DriveType::Fixed}, {cd, platform::DriveType::CdRom}});
        title->install.resourcePath = cd + "MrblKnt/";
        title->mediaGuard.mediaCheckEnabled = 1;
        title->mediaGuard.RememberMedium();
    }
    // Leaves only the fixed root, as if the CD had been taken out.
    void RemoveCd() { headless->drives->Set({{"/", platform::DriveType::Fixed}}); }
    std::string cd;
};

TEST_F(MediaTest, PresentCdPassesTheCheck) {
    EXPECT_EQ(title->mediaGuard.MediaCheck(), 1);
    EXPECT_TRUE(headless->messageBox->Log().empty());
}

// Neither the Linux word nor a version-3 host runs the check: it passes with the CD gone and no
// prompt. Make resets the title, so the path and flag are set again each round.
TEST_F(MediaTest, OtherHostsSkipTheCheck) {
    for (uint32_t word : {platform::kLinuxVersionWord, 0x80000003u}) {
        Make("", word);
        title->install.resourcePath = cd + "MrblKnt/";
        title->mediaGuard.mediaCheckEnabled = 1;
        RemoveCd();
        EXPECT_EQ(title->mediaGuard.MediaCheck(), 1) << word;
        EXPECT_TRUE(headless->messageBox->Log().empty());
    }
}

// OK retries, and the CD is still gone, so a second prompt follows. Cancel then throws the exit
// exception and marks the check cancelled.
TEST_F(MediaTest, RemovedCdAsksAgainAndCancelEndsTheProgram) {
    RemoveCd();
    headless->messageBox->Script(platform::MbResult::Ok);
    headless->messageBox->Script(platform::MbResult::Cancel);
    title->display.screenLocked = false;
    EXPECT_THROW(title->mediaGuard.MediaCheck(), CVtrExceptionExit);
    EXPECT_EQ(headless->messageBox->Log().size(), 2u);
    EXPECT_EQ(title->mediaGuard.mediaCancelled, 1);
    // Every later prompt gives up at once.
    EXPECT_EQ(title->mediaGuard.MediaRetryPrompt(), 1);
    EXPECT_EQ(headless->messageBox->Log().size(), 2u);
}

// The screen size and dirty list must exist first, because OK marks the whole screen dirty as one
// rectangle. The prompt returns 0 so the caller tries again, and the lock flag keeps its earlier
// value.
TEST_F(MediaTest, OkRestoresTheScreenLockRedrawsAndTriesAgain) {
    title->display.screenLocked = false;
    title->GetScreenSize(&title->display.screenWidth, &title->display.screenHeight);
    title->display.dirtyList = std::make_unique<DirtyList>(title->ScreenRect());
    headless->messageBox->Script(platform::MbResult::Ok);
    EXPECT_EQ(title->mediaGuard.MediaRetryPrompt(), 0);
    EXPECT_EQ(title->display.screenLocked, 0);
    ASSERT_EQ(title->display.dirtyList->Size(), 1u);
    EXPECT_EQ(title->display.dirtyList->Rects()[0], title->ScreenRect());
}

// A check that is not enabled, as during the search, fails with 0 and shows nothing.
TEST_F(MediaTest, DuringTheSearchTheCheckGivesUpSilently) {
    title->mediaGuard.mediaCheckEnabled = 0;
    RemoveCd();
    EXPECT_EQ(title->mediaGuard.MediaCheck(), 0);
    EXPECT_TRUE(headless->messageBox->Log().empty());
}

// The first open succeeds while the CD is present. After the CD is removed, reopening prompts
// once, and Cancel throws the exit exception.
TEST_F(MediaTest, ResourceReadsAskForTheCd) {
    title->install.shortCode = "MrblKnt";
    ASSERT_TRUE(title->OpenResourceFile(0, false));
    title->CloseResourceFile(0);
    RemoveCd();
    headless->messageBox->Script(platform::MbResult::Cancel);
    EXPECT_THROW(title->OpenResourceFile(0, false), CVtrExceptionExit);
    EXPECT_EQ(headless->messageBox->Log().size(), 1u);
}

// On a host the media check does not cover (this platform's), a failed open is
// what asks for the CD. While the title's medium is in place (module 0's file is
// still where the search found it), a file that is not there is not one of the
// title's files: a number of its module (an item naming another module's item)
// asks nothing, finds nothing, and the file is not tried again.
class MediumInPlaceTest : public MediaTest {
protected:
    // Starts from MediaTest's CD and drives, then rebuilds the title for Linux, which resets the
    // path and flag. They are set again and module 0 is opened, so the medium counts as in place.
    void SetUp() override {
        MediaTest::SetUp();
        Make("", platform::kLinuxVersionWord);
        title->install.resourcePath = cd + "MrblKnt/";
        title->mediaGuard.mediaCheckEnabled = 1;
        title->mediaGuard.RememberMedium();
        ASSERT_TRUE(title->OpenResourceFile(0, false));
    }
};

// Each id comes back unchanged with no prompt. Module 1's file stays closed with NotFound, and
// module 0's file is left open.
TEST_F(MediumInPlaceTest, ANumberOfAModuleWhoseFileIsNotThereAsksNothing) {
    EXPECT_EQ(title->ResolveResId(1000), 1000);
    EXPECT_EQ(title->ResolveResId(7123), 7123);
    EXPECT_EQ(title->ResolveResId(1001), 1001);
    EXPECT_TRUE(headless->messageBox->Log().empty()) << Texts().front();
    EXPECT_FALSE(title->moduleFiles[1].IsOpen());
    EXPECT_EQ(title->moduleFiles[1].LastOpenError(), ResOpenError::NotFound);
    EXPECT_TRUE(title->moduleFiles[0].IsOpen());
}

TEST_F(MediumInPlaceTest, WithTheMediumGoneAMissingFileStillAsksForTheCd) {
    // Deleting the folder module 0 was found in means the medium is gone. The same lookup now
    // prompts for the CD, and Cancel throws.
    std::filesystem::remove_all(cd + "MrblKnt/");
    headless->messageBox->Script(platform::MbResult::Cancel);
    EXPECT_THROW(title->ResolveResId(1000), CVtrExceptionExit);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], kCdPromptText);
}

TEST_F(MediumInPlaceTest, EnteringAModuleWhoseFileIsNotThereStillOffersToTryAgain) {
    headless->messageBox->Script(platform::MbResult::Cancel);
    // Passing true, which the test name calls entering the module, gives the "could not be opened"
    // prompt that offers to try again. With Cancel the open returns false.
    EXPECT_FALSE(title->OpenResourceFile(4, true));
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("MrblKnt4.res could not be opened"), std::string::npos) << Texts()[0];
}

}  // namespace
