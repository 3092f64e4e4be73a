// SPDX-License-Identifier: GPL-3.0-or-later
// The help file's name and how it is shown: through the platform's viewer, with a
// message box for a missing file or viewer; and the desktop viewer's start without a
// shell, reaped when it ends.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/help/HeadlessHelpViewer.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "shell/options/HelpFile.h"
#include "tests/support/RunningTitle.h"

namespace {

// Processes whose parent is this one, running or zombie, from /proc.
int ChildProcessCount() {
    int count = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after the last ')'.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(text.substr(close + 1));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self) ++count;
    }
    return count;
}

TEST(HelpFileTest, Name) {
    EXPECT_EQ(HelpFilePath("/data/", "Zozoziv", false), "/data/Zozoziv4.html");
    EXPECT_EQ(HelpFilePath("/data", "Zozoziv", false), "/data/Zozoziv4.html");
    EXPECT_EQ(HelpFilePath("/data", "Zozoziv", true), "/data/Zozoziv3.html");
}

class HelpTest : public ::testing::Test {
protected:
    std::string HelpPath() { return run.title->install.resourcePath + "Zozoziv4.html"; }
    void WriteHelp() { std::ofstream(HelpPath()) << "<html></html>"; }
    const std::vector<platform::HeadlessMessageBox::Shown>& Boxes() { return run.headless->messageBox->Log(); }
    test::RunningTitle run;
};

TEST_F(HelpTest, TheFileGoesToTheViewer) {
    WriteHelp();
    EXPECT_TRUE(OpenHelpFile(*run.title));
    EXPECT_EQ(run.headless->helpViewer->Requests(), std::vector<std::string>{HelpPath()});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HelpTest, AnUpperCaseCopyIsFound) {
    std::ofstream(run.title->install.resourcePath + "ZOZOZIV4.HTML") << "<html></html>";
    EXPECT_TRUE(OpenHelpFile(*run.title));
    EXPECT_EQ(run.headless->helpViewer->Requests(), std::vector<std::string>{run.title->install.resourcePath + "ZOZOZIV4.HTML"});
}

TEST_F(HelpTest, AMissingFileIsToldAndNothingStarts) {
    EXPECT_FALSE(OpenHelpFile(*run.title));
    EXPECT_TRUE(run.headless->helpViewer->Requests().empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("Zozoziv4.html"), std::string::npos);
    EXPECT_NE(Boxes()[0].text.find("missing"), std::string::npos);
}

TEST_F(HelpTest, AMissingViewerIsTold) {
    WriteHelp();
    run.headless->helpViewer->Answer(platform::HelpResult::ViewerMissing);
    EXPECT_FALSE(OpenHelpFile(*run.title));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find("xdg-open"), std::string::npos);
}

// The desktop viewer, with a small program of the test's own standing in for
// xdg-open: the path arrives as one argument, untouched by any shell.
TEST(SpawnHelpViewerTest, StartsTheViewerWithThePathAsOneArgument) {
    test::TempDir dir;
    const std::string viewer = dir.File("viewer");
    const std::string out = dir.File("args");
    std::ofstream(viewer) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << "'\n";
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    const std::string path = dir.File("a b;$(touch x)*.html");
    auto help = platform::MakeSpawnHelpViewer(viewer);
    EXPECT_EQ(help->Show(path), platform::HelpResult::Started);
    std::string written;
    for (int i = 0; i < 500 && written.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream file(out);
        written.assign(std::istreambuf_iterator<char>(file), {});
    }
    EXPECT_EQ(written, path + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
    // The finished viewer is collected by the viewer service: no child of this
    // process stays behind, not even as a zombie.
    int children = -1;
    for (int i = 0; i < 500 && children != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        children = ChildProcessCount();
    }
    EXPECT_EQ(children, 0);
}

TEST(SpawnHelpViewerTest, AMissingViewerIsReported) {
    auto help = platform::MakeSpawnHelpViewer("no-such-viewer-program-here");
    EXPECT_EQ(help->Show("/x.html"), platform::HelpResult::ViewerMissing);
}

}  // namespace
