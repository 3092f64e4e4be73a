// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of resource files on a network installation.

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/MarbleknotTitle.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "engine/ResourceInstall.h"
#include "platform/Platform.h"
#include "tests/support/RunningTitle.h"
#include "tests/support/TestSupport.h"
#include "platform/files/HeadlessFileSystem.h"

namespace {

// Checks how resource files are copied from a network share into the program's folder and removed
// again, running on a headless platform. The fixture points the title's install settings at two
// temporary folders and writes source files for modules 0, 2, 3 and 4 to the share, each 100 + m
// bytes long. The headless file system keeps a journal of copies and deletions and can be set to
// report given free space, copy time or failures. Texts returns the messages shown by the headless
// message box.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        title.install.shortCode = "MrblKnt";
        title.install.exeDirectory = local.Path();
        title.install.networkPath = share.Path();
        title.install.networkInstall = true;
        title.install.downloadState = 0;
        title.install.downloadModule = -1;
        // Module 5 has no source, and module 2's source is 102 bytes, which the free-space cases
        // rely on.
        for (int m : {0, 2, 3, 4}) test::WriteBytes(Source(m), test::Pattern(100 + m));
    }
    std::string Source(int m) { return share.File("MrblKnt" + std::to_string(m) + ".res"); }
    std::string Local(int m) { return local.File("MrblKnt" + std::to_string(m) + ".res"); }
    std::vector<std::string> Texts() { return test::MessageBoxTexts(*headless->messageBox); }

    test::TempDir share;
    test::TempDir local;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    CMarbleknotTitle title{headless->platform, ""};
};

TEST_F(InstallTest, HomeModuleIsCopiedOnceAndNeverAnnounced) {
    ASSERT_TRUE(DownloadResourceFile(title, 4, true));
    EXPECT_EQ(test::ReadBytes(Local(4)), test::Pattern(104));
    std::filesystem::remove(Source(4));
    // The source is gone, yet the second request succeeds and the journal still holds only the
    // first copy, so module 4 is not copied again.
    ASSERT_TRUE(DownloadResourceFile(title, 4, true));
    EXPECT_EQ(headless->files->Journal(), std::vector<std::string>{"copy " + Source(4) + " -> " + Local(4)});
    EXPECT_TRUE(Texts().empty());
    // Taking module 4 sets downloadState to 1 and leaves downloadModule at -1.
    EXPECT_EQ(title.install.downloadState, 1);
    EXPECT_EQ(title.install.downloadModule, -1);
}

TEST_F(InstallTest, AnotherModulesCopyIsDeletedBeforeTheNextOneIsCopied) {
    ASSERT_TRUE(DownloadResourceFile(title, 2, false));
    // The second request for module 2 finds it recorded in downloadModule and adds nothing to the
    // journal.
    ASSERT_TRUE(DownloadResourceFile(title, 2, false));  // recorded: no second copy
    ASSERT_TRUE(DownloadResourceFile(title, 3, false));
    // Asking for module 3 first deletes module 2's copy, then copies module 3, which becomes the
    // recorded module.
    EXPECT_EQ(headless->files->Journal(),
              (std::vector<std::string>{"copy " + Source(2) + " -> " + Local(2), "delete " + Local(2),
                                        "copy " + Source(3) + " -> " + Local(3)}));
    EXPECT_FALSE(std::filesystem::exists(Local(2)));
    EXPECT_TRUE(std::filesystem::exists(Local(3)));
    EXPECT_EQ(title.install.downloadModule, 3);
}

TEST_F(InstallTest, ModuleZeroIsNeverRecordedAndCopiedEveryTime) {
    ASSERT_TRUE(DownloadResourceFile(title, 0, false));
    ASSERT_TRUE(DownloadResourceFile(title, 0, false));
    // Module 0 is never recorded, so each request copies it again.
    EXPECT_EQ(headless->files->Journal().size(), 2u);
    EXPECT_EQ(title.install.downloadModule, -1);
}

TEST_F(InstallTest, AnnouncedCopyReportsWholeSecondsOfDownloadTime) {
    headless->files->SetCopyMilliseconds(2900);
    ASSERT_TRUE(DownloadResourceFile(title, 2, true));
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Resource file will now be downloaded.",
                                                 "Resource file download completed successfully.\n\n"
                                                 "Download Time = 2 seconds"}));
    for (const auto& shown : headless->messageBox->Log()) {
        EXPECT_EQ(shown.buttons, platform::MbButtons::Ok);
        EXPECT_EQ(shown.caption, title.GetTitleText());
    }
}

TEST_F(InstallTest, FailuresAreToldAndAnswerFalse) {
    struct Case {
        const char* what;
        int module;
        std::function<void(platform::HeadlessFileSystem&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"missing source", 5, [](platform::HeadlessFileSystem&) {}, "Resource file does not exist."},
        {"one byte short", 2, [](platform::HeadlessFileSystem& f) { f.SetFreeSpace(101); },
         "Not enough memory to download resource file."},
        {"copy fails", 2, [](platform::HeadlessFileSystem& f) { f.SetCopyFails(true); },
         "Resource file download failed."},
    };
    // Each case gets its own platform and title, so free space, failure settings and shown
    // messages do not carry from one case to the next.
    for (const Case& c : cases) {
        auto own = platform::MakeHeadlessPlatform();
        CMarbleknotTitle other(own->platform, "");
        other.install.shortCode = "MrblKnt";
        other.install.exeDirectory = local.Path();
        other.install.networkPath = share.Path();
        c.arrange(*own->files);
        EXPECT_FALSE(DownloadResourceFile(other, c.module, false)) << c.what;
        ASSERT_EQ(own->messageBox->Log().size(), 1u) << c.what;
        EXPECT_EQ(own->messageBox->Log()[0].text, c.message) << c.what;
    }
}

TEST_F(InstallTest, ExactlyEnoughFreeSpaceIsEnough) {
    // Free space equal to the file's 102 bytes passes.
    headless->files->SetFreeSpace(102);
    EXPECT_TRUE(DownloadResourceFile(title, 2, false));
    EXPECT_TRUE(Texts().empty());
}

TEST_F(InstallTest, FailedDeletionIsToldAndKeepsTheRecord) {
    ASSERT_TRUE(DownloadResourceFile(title, 2, false));
    headless->files->SetDeleteFails(true);
    EXPECT_FALSE(DeleteResourceCopy(title, 2));
    // The failed deletion says one message, leaves the copy in place and leaves module 2 recorded.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Deletion of resource file failed."});
    EXPECT_TRUE(std::filesystem::exists(Local(2)));
    ASSERT_TRUE(DownloadResourceFile(title, 3, false));
    // With deletions still failing, taking module 3 leaves module 2's copy where it was.
    EXPECT_TRUE(std::filesystem::exists(Local(2)));
}

TEST_F(InstallTest, ShutdownRemovesTheCopiesOfThisRun) {
    for (int m : {0, 4, 2}) ASSERT_TRUE(DownloadResourceFile(title, m, false));
    title.running = true;
    // With the title running, shutdown deletes the copies of modules 0, 2 and 4, including the
    // unrecorded module 0 and module 4, and shows nothing.
    title.EngineShutdown();
    for (int m : {0, 2, 4}) EXPECT_FALSE(std::filesystem::exists(Local(m))) << m;
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
