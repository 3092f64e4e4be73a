// SPDX-License-Identifier: GPL-3.0-or-later
// "marbleknot --paths" prints where the title looks and exits without a window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "resources/ResFileWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("QUORIN_REGISTRY", dir.File("registry.ini").c_str(), 1);
        ::setenv("QUORIN_CONFIG_DIR", dir.File("config").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        // The built program has the default title data beside it, which it finds
        // first; a copy in a folder of its own looks further.
        std::filesystem::create_directories(dir.File("bin"));
        std::filesystem::copy_file(MARBLEKNOT_PATH, program);
    }
    void TearDown() override {
        ::unsetenv("QUORIN_REGISTRY");
        ::unsetenv("QUORIN_CONFIG_DIR");
    }
    // A data folder holding a module file of one palette item, enough for the
    // folder to count as the title's data.
    static bool WriteOneItemModule(const std::string& folder) {
        std::filesystem::create_directories(folder);
        ResFileWriter writer;
        writer.Add("PAL", 0, test::Pattern(16));
        return writer.WriteFile(folder + "MrblKnt0.res");
    }
    test::TempDir dir;
    const std::string program = dir.File("bin/marbleknot");
};

TEST_F(PathsTest, ConfiguredFolderIsReportedWithTheFilesConsulted) {
    const std::string data = dir.File("data/");
    ASSERT_TRUE(WriteOneItemModule(data));
    std::string registry = "[Software\\Quorin\\Tansel and Orrick Zuzodidovido\\3.0]\nResource Path=" + data + "\n";
    test::WriteBytes(dir.File("registry.ini"), {registry.begin(), registry.end()});

    test::RunResult run = test::RunProgram(program, {"--paths"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("resource folder: " + data + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("network installation: no\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("preference file: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Zozoziv.PRF\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("registry file: " + dir.File("registry.ini") + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("settings file: " + dir.File("config/QUORIN.INI") + " (absent)\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("settings file: " + dir.File("config/qnlaunch.ini") + " (absent)\n"), std::string::npos)
        << run.out;
    // Looking changed nothing.
    EXPECT_EQ(test::ReadBytes(dir.File("registry.ini")), std::vector<uint8_t>(registry.begin(), registry.end()));
}

TEST_F(PathsTest, MissingDataSaysWhereItLooked) {
    std::string ini = "[Tansel and Orrick Zuzodidovido]\nResource Path=" + dir.File("nowhere") +
                      "\nNetwork Installation=True\n";
    std::filesystem::create_directories(dir.File("config"));
    test::WriteBytes(dir.File("config/QUORIN.INI"), {ini.begin(), ini.end()});
    test::RunResult run = test::RunProgram(program, {"--paths"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("resource folder: none ("), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(dir.File("nowhere/MrblKnt/")), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("resource folder from QUORIN.INI: yes\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("network installation: yes (network folder " + dir.File("nowhere/MrblKnt/") + ")\n"),
              std::string::npos)
        << run.out;
}

TEST_F(PathsTest, FoldersTriedAreNamedOnceEach) {
    // Nothing configured: the program folder is both the first and the configured folder.
    test::RunResult run = test::RunProgram(program, {"--paths"});
    size_t from = run.out.find("tried: ");
    ASSERT_NE(from, std::string::npos) << run.out;
    from += 7;
    std::string list = run.out.substr(from, run.out.find(")\n", from) - from);
    std::vector<std::string> folders;
    for (size_t at = 0; at <= list.size();) {
        size_t comma = std::min(list.find(", ", at), list.size());
        folders.push_back(list.substr(at, comma - at));
        at = comma + 2;
    }
    std::vector<std::string> sorted = folders;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << list;
}

TEST_F(PathsTest, RegistryFileWithAByteOrderMarkAndOldMacLineEndsIsRead) {
    const std::string data = dir.File("data/");
    ASSERT_TRUE(WriteOneItemModule(data));
    std::string registry =
        "\xEF\xBB\xBF[Software\\Quorin\\Tansel and Orrick Zuzodidovido\\3.0]\rResource Path=" + data + "\r";
    test::WriteBytes(dir.File("registry.ini"), {registry.begin(), registry.end()});
    test::RunResult run = test::RunProgram(program, {"--paths"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("resource folder: " + data + "\n"), std::string::npos) << run.out;
}

// Settings files that are not regular files: a folder reports a huge size and a
// named pipe blocks a plain open. Both are "not a file": the run goes on as for a
// missing one.
struct OddSettingsCase {
    const char* name;
    const char* file;
    bool pipe;
};

class OddSettingsFile : public PathsTest, public ::testing::WithParamInterface<OddSettingsCase> {};

TEST_P(OddSettingsFile, IsTreatedAsMissing) {
    std::filesystem::create_directories(dir.File("config"));
    std::string path = dir.File(GetParam().file);
    if (GetParam().pipe) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    } else {
        std::filesystem::create_directory(path);
    }
    test::RunResult run = test::RunProgram(program, {"--paths"});
    EXPECT_TRUE(run.status == 0 || run.status == 1) << "crashed or hung: " << run.err;
    EXPECT_NE(run.out.find("resource folder: "), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Files, OddSettingsFile,
                         ::testing::Values(OddSettingsCase{"RegistryFolder", "registry.ini", false},
                                           OddSettingsCase{"RegistryPipe", "registry.ini", true},
                                           OddSettingsCase{"IniFolder", "config/QUORIN.INI", false},
                                           OddSettingsCase{"IniPipe", "config/QUORIN.INI", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy in an installed layout (bin/ and share/marbleknot/ side by side) finds its
// data beside it with no setting, and keeps its preferences in the user's folder.
TEST_F(PathsTest, InstalledLayoutFindsItsDataAndKeepsPreferencesInTheUsersFolder) {
    const std::string data = dir.File("share/marbleknot/");
    std::filesystem::create_directories(data);
    ResFileWriter writer;
    writer.Add("PAL", 0, test::Pattern(16));
    ASSERT_TRUE(writer.WriteFile(data + "MrblKnt0.res"));
    ::setenv("XDG_CONFIG_HOME", dir.File("home-config").c_str(), 1);
    test::RunResult run = test::RunProgram(program, {"--paths"});
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("resource folder: " + data + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("preference file: " + dir.File("home-config/marbleknot/Zozoziv.PRF") + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bin/Zozoziv.PRF")));
}

}  // namespace
