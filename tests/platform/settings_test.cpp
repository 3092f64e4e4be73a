// SPDX-License-Identifier: GPL-3.0-or-later
// Initialisation-file text, profile and registry semantics, and where the settings
// files are found.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files/HeadlessSettings.h"
#include "platform/files/IniFile.h"
#include "platform/files/Settings.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::IniFile;

// Each line hits one parsing rule: a line without '=', an entry before any section, a ';' comment
// that holds '=', a name and value padded with spaces and ended by CR, an empty name, unprintable
// bytes, an unclosed header, a quoted value, and two headers that differ only in case.
constexpr const char* kMessy =
    "garbage line without equals\n"
    "top=before any section\n"
    "[Tansel and Orrick Zuzodidovido]\n"
    "; a comment=not an entry\n"
    "  Resource Path =  /srv/title/  \r\n"
    "Network Installation=True\n"
    "=no name\n"
    "\x01\x02\xff binary junk\n"
    "[ broken section\n"
    "Quoted=\"  spaced  \"\n"
    "[COMMON]\n"
    "WING=1\n"
    "[common]\n"
    "WING=2\n";

// Lookups ignore case in section and entry names and trim surrounding spaces and a trailing CR.
// They also strip one pair of quotes while keeping the spaces inside them.
TEST(IniFileTest, ReadsEntriesAndIgnoresGarbage) {
    IniFile ini = IniFile::Parse(kMessy);
    EXPECT_EQ(ini.Get("Tansel and Orrick Zuzodidovido", "Resource Path"), "/srv/title/");
    EXPECT_EQ(ini.Get("TANSEL AND ORRICK ZUZODIDOVIDO", "network installation"), "True");
    EXPECT_EQ(ini.Get("Tansel and Orrick Zuzodidovido", "Quoted"), "  spaced  ");
    EXPECT_FALSE(ini.Get("Tansel and Orrick Zuzodidovido", "; a comment"));
    // An entry above the first header belongs to no section, not even to one with an empty name.
    EXPECT_FALSE(ini.Get("", "top"));
    // The first of two sections that differ only in case wins.
    EXPECT_EQ(ini.Get("Common", "WING"), "1");
    // A header without its closing bracket opens no section, yet parsing goes on past it.
    EXPECT_FALSE(ini.HasSection("broken section"));
    EXPECT_TRUE(ini.HasSection("common"));
}

// A file's text under a case name: the same entries each time, with only the line endings or a
// leading byte order mark changed.
struct LineEndCase {
    const char* name;
    const char* text;
};

class IniFileLines : public ::testing::TestWithParam<LineEndCase> {};

// Every form must yield the same section and values. CR-only endings must split lines, and a byte
// order mark before the first header must not hide that header.
TEST_P(IniFileLines, FirstSectionIsFoundWhateverTheEditorWrote) {
    IniFile ini = IniFile::Parse(GetParam().text);
    EXPECT_TRUE(ini.HasSection("Title"));
    EXPECT_EQ(ini.Get("Title", "Resource Path"), "/srv/title/");
    EXPECT_EQ(ini.Get("Title", "Network Installation"), "True");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IniFileLines,
    ::testing::Values(LineEndCase{"Unix", "[Title]\nResource Path=/srv/title/\nNetwork Installation=True\n"},
                      LineEndCase{"Dos", "[Title]\r\nResource Path=/srv/title/\r\nNetwork Installation=True\r\n"},
                      LineEndCase{"OldMac", "[Title]\rResource Path=/srv/title/\rNetwork Installation=True"},
                      LineEndCase{"ByteOrderMark",
                                  "\xEF\xBB\xBF[Title]\r\nResource Path=/srv/title/\r\nNetwork Installation=True\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Set finds the existing section and entry whatever their case and rewrites that one line. Every
// line the parser skipped, garbage and comments included, comes back unchanged from Text, and the
// old value is gone.
TEST(IniFileTest, SettingAnEntryChangesOnlyThatLine) {
    IniFile ini = IniFile::Parse(kMessy);
    ASSERT_TRUE(ini.Set("tansel and orrick zuzodidovido", "RESOURCE PATH", "/media/cdrom/"));
    IniFile again = IniFile::Parse(ini.Text());
    EXPECT_EQ(again.Get("Tansel and Orrick Zuzodidovido", "Resource Path"), "/media/cdrom/");
    std::string text = ini.Text();
    EXPECT_NE(text.find("garbage line without equals\n"), std::string::npos);
    EXPECT_NE(text.find("; a comment=not an entry\n"), std::string::npos);
    EXPECT_EQ(text.find("/srv/title/"), std::string::npos);
}

// A new entry in an existing section goes after that section's last entry and before the blank
// line that follows it, so z and v land under x in the order set. A new section is appended at the
// end after a blank line. Reparsing the result gives every value back.
TEST(IniFileTest, NewEntriesGoIntoTheirSectionAndNewSectionsAtTheEnd) {
    IniFile ini = IniFile::Parse("[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(ini.Set("a", "z", "3"));
    ASSERT_TRUE(ini.Set("C", "w", "4"));
    ASSERT_TRUE(ini.Set("A", "v", "5"));
    EXPECT_EQ(ini.Text(), "[A]\nx=1\nz=3\nv=5\n\n[B]\ny=2\n\n[C]\nw=4\n");
    IniFile again = IniFile::Parse(ini.Text());
    EXPECT_EQ(again.Get("A", "z"), "3");
    EXPECT_EQ(again.Get("B", "y"), "2");
    EXPECT_EQ(again.Get("C", "w"), "4");
}

// Text writes LF line ends even for a file read with CRLF. The value is written verbatim but reads
// back trimmed and unquoted. Setting y again as Y leaves one line, spelled as in the latest Set.
// Lookups follow each Set without a reparse, and a copy carries both the lookups and the text.
TEST(IniFileTest, SetEntriesReadBackAtOnceAndSettingAgainKeepsOneLine) {
    IniFile ini = IniFile::Parse("[A]\r\nx=1\r\n");
    ASSERT_TRUE(ini.Set("A", "x", "first"));
    ASSERT_TRUE(ini.Set("A", "x", "  \"second\"  "));
    ASSERT_TRUE(ini.Set("B", "y", "new"));
    ASSERT_TRUE(ini.Set("b", "Y", "newer"));
    // Read from the same object (no new parse), and from a copy of it.
    const IniFile copy = ini;
    const IniFile& same = ini;
    for (const IniFile* file : {&same, &copy}) {
        EXPECT_EQ(file->Get("a", "X"), "second");
        EXPECT_EQ(file->Get("B", "y"), "newer");
        EXPECT_TRUE(file->HasSection("b"));
        EXPECT_EQ(file->Text(), "[A]\nx=  \"second\"  \n\n[B]\nY=newer\n");
    }
}

// Each refused call would change the file's shape: a newline in a value would start a header line,
// '=' in a name would split the entry, ']' would end a header early, and a blank name could not be
// read back. A refusal writes nothing, so Text stays empty.
TEST(IniFileTest, RefusesTextThatWouldChangeTheFilesStructure) {
    IniFile ini;
    EXPECT_FALSE(ini.Set("A", "x", "one\n[Injected]"));
    EXPECT_FALSE(ini.Set("A", "x=y", "1"));
    EXPECT_FALSE(ini.Set("A]", "x", "1"));
    EXPECT_FALSE(ini.Set("A", "  ", "1"));
    EXPECT_EQ(ini.Text(), "");
}

// The size counts a terminating byte, as a C buffer would, so size 4 keeps three characters and
// size 0 keeps none.
TEST(IniFileTest, ProfileValuesAreCutToTheirBuffer) {
    EXPECT_EQ(platform::FitProfileValue("abcdef", 4), "abc");
    EXPECT_EQ(platform::FitProfileValue("abc", 4), "abc");
    EXPECT_EQ(platform::FitProfileValue("abc", 0), "");
}

// Unlike a profile value, a registry value that does not fit is reported absent rather than cut:
// ten characters need size 11. The profile entry does not exist, so the default is returned, cut
// to four characters for size 5. Key paths match whatever their case.
TEST(HeadlessSettingsTest, RegistryValuesThatDoNotFitCountAsAbsent) {
    platform::HeadlessSettings settings;
    settings.Registry().Set("Software\\Quorin\\T\\3.0", "Network Installation", "true");
    settings.Registry().Set("Software\\Quorin\\T\\3.0", "Long", "0123456789");
    EXPECT_TRUE(settings.RegistryKeyExists("software\\quorin\\t\\3.0"));
    EXPECT_FALSE(settings.RegistryKeyExists("Software\\Quorin\\Other"));
    EXPECT_EQ(settings.ReadRegistry("Software\\Quorin\\T\\3.0", "Network Installation", 10), "true");
    EXPECT_FALSE(settings.ReadRegistry("Software\\Quorin\\T\\3.0", "Long", 10));
    EXPECT_EQ(settings.ReadRegistry("Software\\Quorin\\T\\3.0", "Long", 11), "0123456789");
    EXPECT_EQ(settings.ReadProfile("QUORIN.INI", "S", "E", "fallback-value", 5), "fall");
}

class FileSettingsTest : public ::testing::Test {
protected:
    // Gives the user registry, the installed registry that fills in for it, and the profile
    // folder, all inside the test's temporary folder. The profile folder path ends in a slash.
    platform::SettingsLocations Where() {
        return {dir.File("user/registry.ini"), dir.File("etc/registry.ini"), dir.File("config/")};
    }
    test::TempDir dir;
};

// The user file's a=1 hides the installed a=9. The value b and the section found only in the
// installed file are still read, and a value in neither file is absent.
TEST_F(FileSettingsTest, UserRegistryWinsAndTheInstalledOneFillsIn) {
    std::filesystem::create_directories(dir.File("user"));
    std::filesystem::create_directories(dir.File("etc"));
    test::WriteBytes(dir.File("user/registry.ini"), {'[', 'K', ']', '\n', 'a', '=', '1', '\n'});
    std::string etc = "[K]\na=9\nb=2\n[Only Installed]\nc=3\n";
    test::WriteBytes(dir.File("etc/registry.ini"), {etc.begin(), etc.end()});
    platform::FileSettings settings(Where());
    EXPECT_EQ(settings.ReadRegistry("K", "a", 260), "1");
    EXPECT_EQ(settings.ReadRegistry("k", "B", 260), "2");
    EXPECT_TRUE(settings.RegistryKeyExists("only installed"));
    EXPECT_FALSE(settings.ReadRegistry("K", "missing", 260));
}

// Neither folder exists beforehand: the write creates user/ and its file, and leaves the installed
// registry unwritten.
TEST_F(FileSettingsTest, WritesGoToTheUserRegistryCreatingItsFolder) {
    platform::FileSettings settings(Where());
    ASSERT_TRUE(settings.WriteRegistry("Software\\Quorin\\T\\3.0", "Resource Path", "/media/cd/"));
    EXPECT_EQ(settings.ReadRegistry("Software\\Quorin\\T\\3.0", "Resource Path", 260), "/media/cd/");
    EXPECT_FALSE(std::filesystem::exists(dir.File("etc/registry.ini")));
    std::vector<uint8_t> bytes = test::ReadBytes(dir.File("user/registry.ini"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[Software\\Quorin\\T\\3.0]\nResource Path=/media/cd/\n");
}

// The file on disk is upper case and is found under a lower-case name. The write goes into that
// file instead of creating a lower-case twin.
TEST_F(FileSettingsTest, InitialisationFilesAreFoundWhateverTheirCase) {
    std::filesystem::create_directories(dir.File("config"));
    std::string text = "[General]\nUser Name=Ada\n";
    test::WriteBytes(dir.File("config/QNLAUNCH.INI"), {text.begin(), text.end()});
    platform::FileSettings settings(Where());
    EXPECT_EQ(settings.ReadProfile("qnlaunch.ini", "general", "user name", "", 260), "Ada");
    EXPECT_EQ(settings.ReadProfile("qnlaunch.ini", "General", "Prefs Directory", "none", 260), "none");
    ASSERT_TRUE(settings.WriteProfile("qnlaunch.ini", "General", "Prefs Directory", "/home/ada/"));
    EXPECT_EQ(settings.ReadProfile("QNLAUNCH.INI", "General", "Prefs Directory", "", 260), "/home/ada/");
    EXPECT_FALSE(std::filesystem::exists(dir.File("config/qnlaunch.ini")));
}

// The four variables are saved first and put back at the end. The checks inside use EXPECT, so a
// failed case still reaches the restore loop.
TEST(SettingsLocationsTest, EnvironmentChoosesTheFiles) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"QUORIN_REGISTRY", "QUORIN_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    struct Case {
        const char* registry;
        const char* configDir;
        const char* xdg;
        std::string wantRegistry;
        std::string wantProfiles;
    };
    // QUORIN_REGISTRY names the registry file outright, and QUORIN_CONFIG_DIR names the profile
    // folder, with a slash added when missing and not doubled when present. Without them both come
    // from XDG_CONFIG_HOME plus quorin/, and without that from HOME plus .config/quorin/. The
    // installed registry path stays fixed in every case.
    for (const Case& c : {Case{"/r.ini", "/cfg", "/xdg", "/r.ini", "/cfg/"},
                          Case{nullptr, nullptr, "/xdg", "/xdg/quorin/registry.ini", "/xdg/quorin/"},
                          Case{nullptr, "/cfg/", nullptr, "/home/q/.config/quorin/registry.ini", "/cfg/"}}) {
        auto set = [](const char* name, const char* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        set("QUORIN_REGISTRY", c.registry);
        set("QUORIN_CONFIG_DIR", c.configDir);
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", "/home/q");
        platform::SettingsLocations where = platform::SettingsLocationsFromEnvironment();
        EXPECT_EQ(where.registry, c.wantRegistry);
        EXPECT_EQ(where.registryFallback, "/etc/quorin/registry.ini");
        EXPECT_EQ(where.profileFolder, c.wantProfiles);
    }
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

}  // namespace
