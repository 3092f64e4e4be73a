// SPDX-License-Identifier: GPL-3.0-or-later
// The preference file: its byte layout, defaults, load and save, and the folder it
// lives in.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "shell/MarbleknotTitle.h"
#include "base/ByteOrder.h"
#include "engine/EngineCaptionHost.h"
#include "engine/EngineScanHost.h"
#include "engine/Preferences.h"
#include "platform/Platform.h"
#include "resources/OptionText.h"
#include "resources/PrefsFormat.h"
#include "sprites/scan/SwitchScan.h"
#include "tests/support/TestSupport.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/files/HeadlessSettings.h"
#include "platform/files/Settings.h"

namespace {

GeneralPrefs Unusual() {
    GeneralPrefs p;
    p.customVolume = 1;
    p.volume = 71;
    p.showPrintButton = 0;
    p.showExitButton = 0;
    p.playIntro = 0;
    p.showExtraButton = 0;
    p.switchInput = 1;
    p.scanRate = 28;
    p.autoProgression = 0;
    p.reserved36 = -7;
    p.colourPrint = 1;
    p.reserved44 = -2;
    p.reserved48 = 0x12345678;
    p.reserved52 = 0;
    for (size_t i = 0; i < p.printerMode.size(); ++i) p.printerMode[i] = static_cast<uint8_t>(i * 3 + 1);
    p.printerDriver = "HPPCL5E";
    p.printerDevice = "LaserJet 4 Plus in the hall";
    p.printerPort = "LPT1:";
    return p;
}

// Checks the default record byte by byte. Each entry gives an offset, a width of 2 or 4 bytes and
// the expected little-endian value. The two bytes after each 2-byte field (6, 30 and 46) are not
// listed, and every byte from 56 on, the printer mode and the three printer texts, must be zero.
TEST(PrefsFormatTest, DefaultsAreTheDocumentedOnes) {
    auto b = EncodeGeneralPrefs(GeneralPrefs{});
    std::span<const uint8_t> s(b);
    struct Field {
        size_t offset;
        int width;
        int32_t value;
    };
    for (Field f : {Field{0, 4, 0}, Field{4, 2, 0}, Field{8, 4, 1}, Field{12, 4, 1}, Field{16, 4, 1}, Field{20, 4, 1},
                    Field{24, 4, 0}, Field{28, 2, 4}, Field{32, 4, 1}, Field{36, 4, 1}, Field{40, 4, 0},
                    Field{44, 2, 1}, Field{48, 4, 1}, Field{52, 4, 1}}) {
        // Reads are signed, so a 2-byte field is sign-extended before it is compared with the
        // expected 32-bit value.
        int32_t got = f.width == 4 ? le::S32(s, f.offset) : le::S16(s, f.offset);
        EXPECT_EQ(got, f.value) << "offset " << f.offset;
    }
    // kGeneralPrefsSize is 284, the offset at which the save test finds the title block, so this
    // covers bytes 56 to 283.
    for (size_t i = 56; i < kGeneralPrefsSize; ++i) EXPECT_EQ(b[i], 0) << i;
}

// Every value comes from Unusual(), so a field written at the wrong offset or with the wrong width
// shows as a mismatch. The texts sit at 204, 217 and 249, which gives fields of 13, 32 and 32
// bytes.
TEST(PrefsFormatTest, EveryFieldSitsAtItsOffset) {
    GeneralPrefs p = Unusual();
    auto b = EncodeGeneralPrefs(p);
    std::span<const uint8_t> s(b);
    EXPECT_EQ(le::S32(s, 0), 1);
    EXPECT_EQ(le::S16(s, 4), 71);
    // The high half of the volume's 4-byte slot stays zero even when the 16-bit volume is set.
    EXPECT_EQ(le::U16(s, 6), 0);
    EXPECT_EQ(le::S32(s, 24), 1);
    EXPECT_EQ(le::S16(s, 28), 28);
    EXPECT_EQ(le::S32(s, 36), -7);
    EXPECT_EQ(le::S32(s, 40), 1);
    EXPECT_EQ(le::S16(s, 44), -2);
    EXPECT_EQ(le::U32(s, 48), 0x12345678u);
    EXPECT_EQ(b[56], 1);
    // printerMode byte i holds i*3+1, so byte 147 sits at file offset 203 and holds 442 mod 256,
    // which is 186.
    EXPECT_EQ(b[56 + 147], static_cast<uint8_t>(147 * 3 + 1));
    // Each std::string stops at the first zero byte, so this also checks that the encoder wrote a
    // terminator inside the field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[204])), "HPPCL5E");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[217])), "LaserJet 4 Plus in the hall");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[249])), "LPT1:");
    // Decoding the encoded bytes must give back the whole struct, reserved fields included.
    EXPECT_EQ(DecodeGeneralPrefs(b), p);
}

// Encoding and decoding alone do not clamp. The volume keeps only its low 16 bits as a signed
// value, so 32768 comes back as -32768 and 65537 (0x10001) comes back as 1. Clamping to range
// happens only in LoadPreferences.
TEST(PrefsFormatTest, VolumeIsStoredInSixteenBits) {
    struct Case {
        int32_t volume;
        int32_t loaded;
    };
    for (Case c : {Case{100, 100}, Case{-5, -5}, Case{32767, 32767}, Case{32768, -32768}, Case{65537, 1}}) {
        GeneralPrefs p;
        p.volume = c.volume;
        EXPECT_EQ(DecodeGeneralPrefs(EncodeGeneralPrefs(p)).volume, c.loaded) << c.volume;
    }
}

// Every byte from 204 to the end is 'x', so no text has a terminator. The decoder still stops one
// byte short of each field's end, giving 12, 31 and 31 characters.
TEST(PrefsFormatTest, TextsWithoutTerminatorStayInsideTheirFields) {
    std::array<uint8_t, kGeneralPrefsSize> b{};
    std::fill(b.begin() + 204, b.end(), 'x');
    GeneralPrefs p = DecodeGeneralPrefs(b);
    EXPECT_EQ(p.printerDriver, std::string(12, 'x'));
    EXPECT_EQ(p.printerDevice, std::string(31, 'x'));
    EXPECT_EQ(p.printerPort, std::string(31, 'x'));
    // Too long to fit: cut and terminated on the way out.
    p.printerDriver = std::string(40, 'd');
    // A 40-character driver is cut to 12 characters, and the zero goes at 216, the last byte of
    // its field. The device text that starts at 217 is left as it was.
    auto out = EncodeGeneralPrefs(p);
    EXPECT_EQ(out[204 + 12], 0);
    EXPECT_EQ(out[217], 'x');
}

// The print mode is a little-endian 16-bit word at bytes 10 and 11 of the title block.
TEST(PrefsFormatTest, TitleBlockPrintMode) {
    TitlePrefs t;
    t.SetPrintMode(2);
    EXPECT_EQ(t.bytes[10], 2);
    EXPECT_EQ(t.bytes[11], 0);
    EXPECT_EQ(t.PrintMode(), 2);
}

// The access word is at title-block offset 12. Captions are bit 0 and speak-each-choice is bit 1.
// The setters change only those two bits: 0xFF with both off becomes 0xFC, and 0x06 with captions
// on and speak off becomes 0x05.
TEST(PrefsFormatTest, TitleBlockAccessSwitchesKeepTheirWordsOtherBits) {
    struct Case {
        uint8_t before;  // the access word's low byte as stored
        bool captions, speak;
        uint8_t after;
    };
    for (Case c : {Case{0x00, false, false, 0x00}, Case{0x00, true, false, 0x01}, Case{0x00, false, true, 0x02},
                   Case{0x00, true, true, 0x03}, Case{0xF0, true, true, 0xF3}, Case{0xFF, false, false, 0xFC},
                   Case{0x06, true, false, 0x05}}) {
        TitlePrefs t;
        // The print mode is set first so the case can show that the access setters never touch
        // bytes 10 and 11.
        t.SetPrintMode(2);
        t.bytes[TitlePrefs::kAccessOffset] = c.before;
        // The high byte of the access word gets a recognisable value, which must survive both
        // setters.
        t.bytes[TitlePrefs::kAccessOffset + 1] = 0x5A;
        t.SetCaptions(c.captions);
        t.SetSpeakEachChoice(c.speak);
        EXPECT_EQ(t.bytes[12], c.after) << int(c.before);
        EXPECT_EQ(t.bytes[13], 0x5A) << int(c.before);
        EXPECT_EQ(t.Captions(), c.captions) << int(c.before);
        EXPECT_EQ(t.SpeakEachChoice(), c.speak) << int(c.before);
        EXPECT_EQ(t.PrintMode(), 2) << int(c.before);
    }
}

// Preference files as the title wrote them before it had the captions and
// speak-each-choice switches: the general part, then a title block that is zero but
// for the print mode the adult options write at offset 10.
struct OldFile {
    const char* name;
    GeneralPrefs general;
    int16_t printMode;
    // Encodes the general part, pads it with zeros to the full general-plus-title length, then
    // stores only the print mode inside the block. The access word stays zero, which means both
    // switches are off.
    std::vector<uint8_t> Bytes() const {
        auto g = EncodeGeneralPrefs(general);
        std::vector<uint8_t> out(g.begin(), g.end());
        out.resize(kGeneralPrefsSize + TitlePrefs::kSize, 0);
        le::PutU16(out, kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, static_cast<uint16_t>(printMode));
        return out;
    }
};

// Old files that cover a first start that never saved options, a switch user, colour printing with
// its own volume, and every general field unusual. Each has a print mode in the range 0 to 2.
std::vector<OldFile> OldFiles() {
    GeneralPrefs scanning;
    scanning.switchInput = 1;
    scanning.scanRate = 20;
    scanning.autoProgression = 0;
    GeneralPrefs colour;
    colour.colourPrint = 1;
    colour.customVolume = 1;
    colour.volume = 86;
    return {{"never through the options", GeneralPrefs{}, 0},
            {"switch user", scanning, 2},
            {"colour print, own volume", colour, 1},
            {"every field unusual", Unusual(), 2}};
}

// Points the headless file system's program and temporary folders at fresh temporary directories,
// and sets the title's exe folder to the program folder. The prefs file therefore lands in the
// program folder unless a test changes that.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless->files->SetProgramFolder(program.Path());
        headless->files->SetTempFolder(temp.Path());
        title.install.exeDirectory = program.Path();
    }
    // This is the mixed-case name that saves write.
    std::string PrefsFile() { return program.File("Zozoziv.PRF"); }
    // Fills the prefs file with size bytes of test::Pattern. FileLengthsDecideWhatLoads rebuilds
    // the same pattern to compare against it.
    void WriteFile(size_t size) { test::WriteBytes(PrefsFile(), test::Pattern(size, 3)); }

    test::TempDir program;
    test::TempDir temp;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    // Declared after headless because members are built in declaration order, and the title takes
    // headless->platform.
    CMarbleknotTitle title{headless->platform, ""};
};

// With no file present, LoadPreferences still succeeds. It replaces whatever was in memory with
// the defaults (scan rate 4, exit button on, volume 0) and does not create the file.
TEST_F(PrefsTest, FirstStartGivesTheDefaults) {
    title.preferences.prefs = Unusual();
    title.titlePrefs.bytes.fill(0);
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.scanRate, 4);
    EXPECT_EQ(title.preferences.prefs.showExitButton, 1);
    EXPECT_EQ(title.preferences.prefs.volume, 0);
    EXPECT_EQ(title.preferences.prefs, GeneralPrefs{});
    EXPECT_EQ(title.titlePrefs, TitlePrefs{});
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

TEST_F(PrefsTest, SaveThenLoadReproducesEveryField) {
    title.preferences.prefs = Unusual();
    title.titlePrefs.bytes = {};
    // Descending bytes give each title-block offset a distinct value. The range-checked bytes are
    // then set to allowed values, so the block should survive save and load unchanged.
    for (size_t i = 0; i < TitlePrefs::kSize; ++i) title.titlePrefs.bytes[i] = static_cast<uint8_t>(200 - i);
    // Values the options write: others are brought into range. The scanning bytes
    // take the last of their lists.
    title.titlePrefs.SetPrintMode(1);
    title.titlePrefs.SetByte(TitlePrefs::kAcceptAfterOffset, 5);
    title.titlePrefs.SetByte(TitlePrefs::kIgnoreForOffset, 4);
    title.titlePrefs.SetByte(TitlePrefs::kStopAfterOffset, 3);
    ASSERT_TRUE(SavePreferences(title));
    std::vector<uint8_t> file = test::ReadBytes(PrefsFile());
    // A saved file is exactly the general part followed by the title block, with nothing after it.
    ASSERT_EQ(file.size(), kGeneralPrefsSize + TitlePrefs::kSize);
    auto general = EncodeGeneralPrefs(Unusual());
    EXPECT_TRUE(std::equal(general.begin(), general.end(), file.begin()));
    EXPECT_TRUE(std::equal(title.titlePrefs.bytes.begin(), title.titlePrefs.bytes.end(), file.begin() + 284));

    TitlePrefs saved = title.titlePrefs;
    // Both parts are reset in memory, so only the file can restore them.
    ResetGeneralPrefs(title);
    title.titlePrefs = TitlePrefs{};
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs, Unusual());
    EXPECT_EQ(title.titlePrefs, saved);
}

// Only files of 284 bytes or more load the general part, and only files of 328 bytes or more load
// the title block. A length from 284 to 327 loads the general part and still returns false, while
// bytes past 328 are ignored. A part that is not loaded keeps its in-memory values, so a short
// file leaves Unusual() in place rather than giving the defaults.
TEST_F(PrefsTest, FileLengthsDecideWhatLoads) {
    struct Case {
        size_t size;
        bool result;
        bool generalLoaded;
        bool titleLoaded;
    };
    for (Case c : {Case{0, false, false, false}, Case{283, false, false, false}, Case{284, false, true, false},
                   Case{327, false, true, false}, Case{328, true, true, true}, Case{10000, true, true, true}}) {
        WriteFile(c.size);
        title.preferences.prefs = Unusual();
        title.titlePrefs = TitlePrefs{};
        EXPECT_EQ(LoadPreferences(title), c.result) << c.size;
        // The pattern is rebuilt at least 328 bytes long so that index 284 exists even for the
        // shorter files.
        std::vector<uint8_t> bytes = test::Pattern(std::max<size_t>(c.size, 328), 3);
        // Loaded values are kept in their ranges (the pattern's volume is 2055).
        EXPECT_EQ(title.preferences.prefs == ClampGeneralPrefs(DecodeGeneralPrefs(bytes)), c.generalLoaded) << c.size;
        EXPECT_EQ(title.preferences.prefs == Unusual(), !c.generalLoaded) << c.size;
        // Title-block byte 0 comes from file byte 284, the first byte after the general part.
        EXPECT_EQ(title.titlePrefs.bytes[0] == bytes[284], c.titleLoaded) << c.size;
        EXPECT_EQ(test::ReadBytes(PrefsFile()).size(), c.size) << "loading never changes the file";
    }
}

// With mode 0444, saving still succeeds: the file gets its owner write bit and holds the new
// values.
TEST_F(PrefsTest, ReadOnlyFileIsMadeWritableAndSaved) {
    WriteFile(328);
    ASSERT_EQ(::chmod(PrefsFile().c_str(), 0444), 0);
    title.preferences.prefs = Unusual();
    ASSERT_TRUE(SavePreferences(title));
    struct stat st {};
    ASSERT_EQ(::stat(PrefsFile().c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(DecodeGeneralPrefs(test::ReadBytes(PrefsFile())), Unusual());
}

// Only the all-upper-case name remains after the rename, so LoadPreferences must find that name
// when the mixed-case one is missing.
TEST_F(PrefsTest, UpperCaseFileFromACdIsUsed) {
    title.preferences.prefs = Unusual();
    ASSERT_TRUE(SavePreferences(title));
    std::filesystem::rename(PrefsFile(), program.File("ZOZOZIV.PRF"));
    ResetGeneralPrefs(title);
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs, Unusual());
}

// A write-protected program folder makes GetPrefsDirectory return the temporary folder. The file
// is saved there and not in the program folder.
TEST_F(PrefsTest, WriteProtectedProgramFolderSendsTheFileToTheTemporaryFolder) {
    headless->files->WriteProtect(program.Path());
    EXPECT_EQ(GetPrefsDirectory(title), temp.Path());
    title.preferences.prefs = Unusual();
    ASSERT_TRUE(SavePreferences(title));
    EXPECT_TRUE(std::filesystem::exists(temp.File("Zozoziv.PRF")));
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

// With the exe folder missing and no temporary folder, there is no directory. Save and load both
// fail, and the failed load leaves the in-memory prefs untouched.
TEST_F(PrefsTest, MissingProgramFolderAndNoTemporaryFolderFail) {
    title.install.exeDirectory = program.File("gone/");
    headless->files->SetTempFolder(std::nullopt);
    EXPECT_FALSE(GetPrefsDirectory(title));
    EXPECT_FALSE(SavePreferences(title));
    title.preferences.prefs = Unusual();
    EXPECT_FALSE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs, Unusual());
}

// With networkPrefs set, the directory comes from the registry's Prefs Directory for the named
// user. It is returned with a trailing slash, and GetPrefsDirectory creates it before any save.
TEST_F(PrefsTest, NetworkUserFolderIsCreatedAndUsed) {
    std::string folder = program.File("users/ada/prefs");
    headless->settings->Registry().Set("Software\\Quorin\\Network Launcher", "User Name", "ada");
    headless->settings->Registry().Set("Software\\Quorin\\Network Launcher", "Prefs Directory", folder);
    title.preferences.networkPrefs = true;
    EXPECT_EQ(GetPrefsDirectory(title), folder + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    ASSERT_TRUE(SavePreferences(title));
    EXPECT_TRUE(std::filesystem::exists(folder + "/Zozoziv.PRF"));
}

// The program folder is still usable here. Even so, a network user that the registry does not name
// makes every step fail instead of using that folder.
TEST_F(PrefsTest, UnknownNetworkUserFailsInsteadOfFallingBack) {
    title.preferences.networkPrefs = true;  // but the registry names no user
    EXPECT_FALSE(GetPrefsDirectory(title));
    EXPECT_FALSE(SavePreferences(title));
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

// The real file system, with faults: reads of chosen files fail as for a file the
// user may not read, and after a number of writes the process "dies" (every later
// write is refused with nothing written).
class FaultyFiles : public platform::IFileSystem {
public:
    // Takes ownership of the file system it wraps. Every call that is not overridden with a fault
    // is passed straight through to it.
    explicit FaultyFiles(std::unique_ptr<platform::IFileSystem> inner) : inner_(std::move(inner)) {}

    // Holds full paths exactly as callers pass them. A read of any of these paths fails before the
    // wrapped file system is asked.
    std::set<std::string> unreadable;
    // Counts down on every write. While it is above zero the write goes through, and once it
    // reaches zero every further write is refused without touching the disk.
    int writesLeft = 1000;
    // Counts every write attempted, refused ones included.
    int writes = 0;

    bool FileExists(const std::string& p) override { return inner_->FileExists(p); }
    bool FolderExists(const std::string& p) override { return inner_->FolderExists(p); }
    bool FolderWritable(const std::string& p) override { return inner_->FolderWritable(p); }
    bool MakeFolder(const std::string& p) override { return inner_->MakeFolder(p); }
    bool MakeWritable(const std::string& p) override { return inner_->MakeWritable(p); }
    bool CopyFile(const std::string& a, const std::string& b) override { return inner_->CopyFile(a, b); }
    bool DeleteFile(const std::string& p) override { return inner_->DeleteFile(p); }
    std::optional<uint64_t> FileSize(const std::string& p) override { return inner_->FileSize(p); }
    std::optional<uint64_t> FreeSpace(const std::string& p) override { return inner_->FreeSpace(p); }
    std::optional<int64_t> ModificationTime(const std::string& p) override { return inner_->ModificationTime(p); }
    int64_t Now() override { return inner_->Now(); }
    std::optional<std::vector<uint8_t>> ReadFile(const std::string& p, size_t maxBytes) override {
        if (unreadable.count(p)) return std::nullopt;
        return inner_->ReadFile(p, maxBytes);
    }
    // The count goes up before the check. The post-decrement means writesLeft = 1 allows exactly
    // one write: the first sees 1 and passes, and the second sees 0 and is refused.
    bool WriteFile(const std::string& p, std::span<const uint8_t> bytes) override {
        ++writes;
        if (writesLeft-- <= 0) return false;
        return inner_->WriteFile(p, bytes);
    }
    std::optional<std::string> TempFolder() override { return inner_->TempFolder(); }
    std::string ProgramFolder() override { return inner_->ProgramFolder(); }
    std::vector<std::string> InstalledDataFolders() override { return inner_->InstalledDataFolders(); }
    bool ProgramFolderShared() override { return inner_->ProgramFolderShared(); }
    std::optional<std::string> UserPrefsFolder() override { return inner_->UserPrefsFolder(); }

private:
    std::unique_ptr<platform::IFileSystem> inner_;
};

class PrefsFaultTest : public PrefsTest {
protected:
    // The base set-up runs first, so the folders are configured on the headless file system before
    // it is wrapped. headless->files still reaches that inner object for settings, while the
    // platform now calls through the wrapper. The fixture keeps a raw pointer for adjusting
    // faults, and the platform owns the wrapper.
    void SetUp() override {
        PrefsTest::SetUp();
        auto faulty = std::make_unique<FaultyFiles>(std::move(headless->platform.files));
        files = faulty.get();
        headless->platform.files = std::move(faulty);
    }
    // A complete file holding Unusual() and a recognisable title block.
    std::vector<uint8_t> WriteUnusualFile() {
        auto general = EncodeGeneralPrefs(Unusual());
        std::vector<uint8_t> bytes(general.begin(), general.end());
        // Title-block bytes 90+i make each offset of the block distinguishable from the defaults.
        for (size_t i = 0; i < TitlePrefs::kSize; ++i) bytes.push_back(static_cast<uint8_t>(90 + i));
        test::WriteBytes(PrefsFile(), bytes);
        return bytes;
    }
    FaultyFiles* files = nullptr;
};

// Only one write is allowed, yet the file afterwards is the complete new contents. writes == 1
// shows that the save made a single WriteFile call holding both parts.
TEST_F(PrefsFaultTest, RunKilledAfterTheFirstWriteOfASaveLeavesACompleteFile) {
    WriteUnusualFile();
    title.preferences.prefs = GeneralPrefs{};
    title.titlePrefs.bytes.fill(7);
    files->writesLeft = 1;  // the run dies after one write
    SavePreferences(title);
    std::vector<uint8_t> file = test::ReadBytes(PrefsFile());
    ASSERT_EQ(file.size(), kGeneralPrefsSize + TitlePrefs::kSize) << "a general part without its title block";
    EXPECT_EQ(DecodeGeneralPrefs(file), GeneralPrefs{});
    EXPECT_EQ(file[kGeneralPrefsSize], 7);
    EXPECT_EQ(files->writes, 1);
}

// The file is unreadable both through the wrapper and by mode 0. Both loads still succeed and give
// the defaults. The save then refuses to write over the file, so its bytes and its mode 0 stay,
// and its path is reported on standard error once across both reads.
TEST_F(PrefsFaultTest, UnreadableFileIsPlayedAroundOnTheDefaultsAndNeverSavedOver) {
    std::vector<uint8_t> before = WriteUnusualFile();
    ASSERT_EQ(::chmod(PrefsFile().c_str(), 0), 0);
    files->unreadable.insert(PrefsFile());
    title.preferences.prefs = Unusual();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadPreferences(title));
    // LoadTitlePreferences reads the file a second time, which is why the test checks that the
    // message is not repeated.
    EXPECT_TRUE(LoadTitlePreferences(title));  // entering the home module reads it again
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(title.preferences.prefs, GeneralPrefs{});
    EXPECT_EQ(title.titlePrefs, TitlePrefs{});
    EXPECT_FALSE(SavePreferences(title));
    EXPECT_EQ(test::ReadBytes(PrefsFile()), before);
    struct stat st {};
    ASSERT_EQ(::stat(PrefsFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u) << "the file's mode was changed";
    ::chmod(PrefsFile().c_str(), 0644);
    EXPECT_NE(said.find(PrefsFile()), std::string::npos) << said;
    EXPECT_EQ(said.find(PrefsFile()), said.rfind(PrefsFile())) << "said more than once: " << said;
}

// Raw 16-bit values to store for volume and scan rate, and the values LoadPreferences should give
// for them.
struct ClampCase {
    int16_t storedVolume;
    int16_t storedScanRate;
    int32_t volume;
    int16_t scanRate;
};

class PrefsClampTest : public PrefsTest, public ::testing::WithParamInterface<ClampCase> {};

// Only volume and scan rate are overwritten in an otherwise Unusual() file. Loading keeps the
// volume in 0 to 100 and the scan rate in 0 to 28: -5 gives 0, 250 gives 100 and 999 gives 28.
TEST_P(PrefsClampTest, ValuesReadAreKeptInTheirRanges) {
    auto general = EncodeGeneralPrefs(Unusual());
    std::vector<uint8_t> bytes(general.begin(), general.end());
    bytes.resize(kGeneralPrefsSize + TitlePrefs::kSize);
    le::PutU16(bytes, 4, static_cast<uint16_t>(GetParam().storedVolume));
    le::PutU16(bytes, 28, static_cast<uint16_t>(GetParam().storedScanRate));
    test::WriteBytes(PrefsFile(), bytes);
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.volume, GetParam().volume);
    EXPECT_EQ(title.preferences.prefs.scanRate, GetParam().scanRate);
}

INSTANTIATE_TEST_SUITE_P(Values, PrefsClampTest,
                         ::testing::Values(ClampCase{-5, -3, 0, 0}, ClampCase{250, 999, 100, 28},
                                           ClampCase{-32768, 32767, 0, 28}, ClampCase{100, 28, 100, 28},
                                           ClampCase{0, 0, 0, 0}, ClampCase{57, 12, 57, 12}));

// A file written elsewhere (another program, a hand edit, a damaged disk): every
// stored option read is kept in its range and saved back so; a flag holding
// anything but 0 was "on" and stays on as 1. The reserved values, whose ranges
// this title does not know, are kept as they are.
struct StoredField {
    // Several rows share a name, one per stored value tried.
    const char* name;
    size_t offset;  // in the file
    int width;      // bytes: 1, 2 or 4
    // The value written into the file, cut to the field's width.
    int32_t stored;
    // The value the file must hold after a load and a save.
    int32_t kept;
};

// Flags: any non-zero value is saved as 1. Print mode: above 2 gives 2 and below 0 gives 0.
// Accept-after is capped at 5, ignore-for at 4 and stop-after at 3. Reserved words are saved
// exactly as found.
const StoredField kStoredFields[] = {
    {"custom volume", 0, 4, -1, 1},
    {"custom volume", 0, 4, INT32_MIN, 1},
    {"volume", 4, 2, -5, 0},
    {"volume", 4, 2, 250, 100},
    {"volume", 4, 2, 32767, 100},
    {"volume", 4, 2, -32768, 0},
    {"volume", 4, 2, 57, 57},
    {"print button", 8, 4, -1, 1},
    {"print button", 8, 4, 2, 1},
    {"print button", 8, 4, 0, 0},
    {"exit button", 12, 4, INT32_MAX, 1},
    {"exit button", 12, 4, 0, 0},
    {"intro", 16, 4, 5, 1},
    {"extra button", 20, 4, -1, 1},
    {"switch input", 24, 4, -1, 1},
    {"switch input", 24, 4, 2, 1},
    {"switch input", 24, 4, 0, 0},
    {"scan rate", 28, 2, -3, 0},
    {"scan rate", 28, 2, 999, 28},
    {"scan rate", 28, 2, 32767, 28},
    {"scan rate", 28, 2, 12, 12},
    {"auto progression", 32, 4, -1, 1},
    {"auto progression", 32, 4, 0, 0},
    {"colour print", 40, 4, 32767, 1},
    {"colour print", 40, 4, -2, 1},
    {"print mode", kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 2, 32767, 2},
    {"print mode", kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 2, 3, 2},
    {"print mode", kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 2, -1, 0},
    {"print mode", kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 2, -32768, 0},
    {"print mode", kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 2, 0, 0},
    {"print mode", kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 2, 1, 1},
    {"accept after", kGeneralPrefsSize + TitlePrefs::kAcceptAfterOffset, 1, 6, 5},
    {"accept after", kGeneralPrefsSize + TitlePrefs::kAcceptAfterOffset, 1, 255, 5},
    {"accept after", kGeneralPrefsSize + TitlePrefs::kAcceptAfterOffset, 1, 3, 3},
    {"ignore for", kGeneralPrefsSize + TitlePrefs::kIgnoreForOffset, 1, 5, 4},
    {"ignore for", kGeneralPrefsSize + TitlePrefs::kIgnoreForOffset, 1, 200, 4},
    {"ignore for", kGeneralPrefsSize + TitlePrefs::kIgnoreForOffset, 1, 2, 2},
    {"stop after", kGeneralPrefsSize + TitlePrefs::kStopAfterOffset, 1, 4, 3},
    {"stop after", kGeneralPrefsSize + TitlePrefs::kStopAfterOffset, 1, 128, 3},
    {"stop after", kGeneralPrefsSize + TitlePrefs::kStopAfterOffset, 1, 1, 1},
    {"reserved 36", 36, 4, -7, -7},
    {"reserved 44", 44, 2, -2, -2},
    {"reserved 48", 48, 4, 0x12345678, 0x12345678},
};

// Reads a 1-byte field as unsigned, so 255 stays 255. Fields of 2 and 4 bytes are read as signed
// little-endian values.
int32_t FieldAt(std::span<const uint8_t> file, const StoredField& f) {
    if (f.width == 1) return file[f.offset];
    return f.width == 4 ? le::S32(file, f.offset) : le::S16(file, f.offset);
}

// Each row starts from a default file with just that one field overwritten. The loop reuses one
// title, which works because each load replaces the in-memory values.
TEST_F(PrefsTest, EveryStoredValueIsKeptInItsRangeWhenLoadedAndSavedBack) {
    for (const StoredField& f : kStoredFields) {
        const std::string what = std::string(f.name) + " stored as " + std::to_string(f.stored);
        auto general = EncodeGeneralPrefs(GeneralPrefs{});
        std::vector<uint8_t> bytes(general.begin(), general.end());
        bytes.resize(kGeneralPrefsSize + TitlePrefs::kSize);
        if (f.width == 1) {
            // A 1-byte field keeps only the low byte of stored, so 200 and 255 are written as they
            // are.
            bytes[f.offset] = static_cast<uint8_t>(f.stored);
        } else if (f.width == 4) {
            le::PutU32(bytes, f.offset, static_cast<uint32_t>(f.stored));
        } else {
            le::PutU16(bytes, f.offset, static_cast<uint16_t>(f.stored));
        }
        test::WriteBytes(PrefsFile(), bytes);
        ASSERT_TRUE(LoadPreferences(title)) << what;
        ASSERT_TRUE(SavePreferences(title)) << what;
        const std::vector<uint8_t> file = test::ReadBytes(PrefsFile());
        ASSERT_EQ(file.size(), bytes.size()) << what;
        EXPECT_EQ(FieldAt(file, f), f.kept) << what;
        // Nothing else of the file moved.
        for (size_t i = 0; i < file.size(); ++i) {
            if (i >= f.offset && i < f.offset + static_cast<size_t>(f.width)) continue;
            EXPECT_EQ(file[i], bytes[i]) << what << ": byte " << i;
        }
    }
}

// Entering the home module reads the title block again: it is kept in range too.
TEST_F(PrefsTest, TitleBlockReadAgainIsKeptInRange) {
    // The file is all zeros except for the print mode 32767. LoadTitlePreferences alone must bring
    // it to 2.
    std::vector<uint8_t> bytes(kGeneralPrefsSize + TitlePrefs::kSize, 0);
    le::PutU16(bytes, kGeneralPrefsSize + TitlePrefs::kPrintModeOffset, 32767);
    test::WriteBytes(PrefsFile(), bytes);
    ASSERT_TRUE(LoadTitlePreferences(title));
    EXPECT_EQ(title.titlePrefs.PrintMode(), 2);
}

// The prefs name is a link to a 0600 file elsewhere. Saving writes through the link: the link
// stays a link, the target gets the new contents, and the target keeps its mode.
TEST_F(PrefsTest, SymlinkedFileIsWrittenThroughToItsTarget) {
    test::TempDir elsewhere;
    std::string target = elsewhere.File("kept.PRF");
    test::WriteBytes(target, test::Pattern(328));
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink(target, PrefsFile());
    title.preferences.prefs = Unusual();
    ASSERT_TRUE(SavePreferences(title));
    EXPECT_TRUE(std::filesystem::is_symlink(PrefsFile())) << "the link was replaced by a file";
    EXPECT_EQ(DecodeGeneralPrefs(test::ReadBytes(target)), Unusual());
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(PrefsTest, SymlinkToNowhereIsNotReplaced) {
    // The link points into a missing folder. Saving fails rather than putting a regular file in
    // place of the link.
    std::filesystem::create_symlink(program.File("gone/x.PRF"), PrefsFile());
    EXPECT_FALSE(SavePreferences(title));
    EXPECT_TRUE(std::filesystem::is_symlink(PrefsFile()));
}

TEST_F(PrefsTest, TemporaryFilesOfKilledSavesAreRemovedByTheNextSave) {
    // Both names removed by the save end in a six-character suffix after ".Zozoziv.PRF.". The name
    // that is kept has a seven-letter suffix.
    for (const char* stale : {".Zozoziv.PRF.a1B2c3", ".Zozoziv.PRF.XXXXXX"}) test::WriteBytes(program.File(stale), {1});
    test::WriteBytes(program.File(".Zozoziv.PRF.notours"), {1});  // not a temporary name
    ASSERT_TRUE(SavePreferences(title));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(program.Path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    // Only the unmatched name and the saved file remain in the folder.
    EXPECT_EQ(left, (std::vector<std::string>{".Zozoziv.PRF.notours", "Zozoziv.PRF"}));
}

// An installed copy's program folder is writable by its owner (root) but is every
// user's: the file goes to the user's own folder, made when missing, and never into
// the program folder; without a user folder, to the temporary folder.
TEST_F(PrefsTest, InstalledCopyKeepsTheFileInTheUsersFolder) {
    // Marks the program folder as shared, which redirects the file to the user folder.
    headless->files->SetProgramFolderShared(true);
    // This folder does not exist yet, so GetPrefsDirectory must create it.
    const std::string user = temp.File("home/.config/marbleknot/");
    headless->files->SetUserPrefsFolder(user);
    EXPECT_EQ(GetPrefsDirectory(title), user);
    title.preferences.prefs = Unusual();
    ASSERT_TRUE(SavePreferences(title));
    EXPECT_TRUE(std::filesystem::exists(user + "Zozoziv.PRF"));
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
    ResetGeneralPrefs(title);
    // Loading looks in the same user folder, so a save and a load agree on where the file is.
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs, Unusual());
}

TEST_F(PrefsTest, InstalledCopyWithoutAUserFolderUsesTheTemporaryFolder) {
    headless->files->SetProgramFolderShared(true);
    // Neither no user folder nor "nofolder" is used; both fall back to the temporary folder.
    // MakeDirectories refuses "nofolder" too.
    for (std::optional<std::string> user : {std::optional<std::string>(), std::optional<std::string>("nofolder")}) {
        headless->files->SetUserPrefsFolder(user);
        EXPECT_EQ(GetPrefsDirectory(title), temp.Path()) << user.value_or("none");
    }
    // With the temporary folder gone as well, a shared install has nowhere to write. The program
    // folder is still not used.
    headless->files->SetTempFolder(std::nullopt);
    EXPECT_FALSE(GetPrefsDirectory(title));
    EXPECT_FALSE(SavePreferences(title));
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

// Network settings take precedence even when the install is shared and a user folder is set.
TEST_F(PrefsTest, ChildDesktopOrNetworkUserStillComesBeforeTheInstalledCopysFolder) {
    std::string folder = program.File("users/ada/prefs");
    headless->settings->Registry().Set("Software\\Quorin\\Network Launcher", "User Name", "ada");
    headless->settings->Registry().Set("Software\\Quorin\\Network Launcher", "Prefs Directory", folder);
    title.preferences.networkPrefs = 1;
    headless->files->SetProgramFolderShared(true);
    headless->files->SetUserPrefsFolder(temp.File("home/"));
    EXPECT_EQ(GetPrefsDirectory(title), folder + "/");
}

// MakeDirectories creates every missing level of a nested path and succeeds again on a path that
// already exists, with or without a trailing slash. It fails on the relative name "nofolder" and
// when a level of the path is a regular file.
TEST(MakeDirectoriesTest, CreatesEachMissingLevel) {
    test::TempDir dir;
    platform::DiskFileSystem files;
    EXPECT_TRUE(MakeDirectories(files, dir.File("a/b/c/")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/c")));
    EXPECT_TRUE(MakeDirectories(files, dir.File("a/b/c")));
    EXPECT_FALSE(MakeDirectories(files, "nofolder"));
    test::WriteBytes(dir.File("file"), {1});
    EXPECT_FALSE(MakeDirectories(files, dir.File("file/sub")));
}

}  // namespace

namespace {

// Looked up by name once, at compile time, and passed to StoredOptionOn to read each switch as the
// engine sees it.
constexpr const StoredOption& kCaptions = StoredOptionNamed("captions");
constexpr const StoredOption& kSpeak = StoredOptionNamed("speak-choices");

// Old files leave the access word zero. After ApplyStartupPrefs both switches must be off, even
// though they were on in memory, and the general part and print mode must read as written.
TEST_F(PrefsTest, FilesFromBeforeTheAccessSwitchesReadWithBothOff) {
    for (const OldFile& old : OldFiles()) {
        test::WriteBytes(PrefsFile(), old.Bytes());
        // Switched on beforehand: the stored file must switch them off again.
        title.titlePrefs.SetCaptions(true);
        title.titlePrefs.SetSpeakEachChoice(true);
        ASSERT_TRUE(LoadPreferences(title)) << old.name;
        title.ApplyStartupPrefs();
        EXPECT_FALSE(StoredOptionOn(title, kCaptions)) << old.name;
        EXPECT_FALSE(StoredOptionOn(title, kSpeak)) << old.name;
        EXPECT_EQ(title.preferences.prefs, old.general) << old.name;
        EXPECT_EQ(title.titlePrefs.PrintMode(), old.printMode) << old.name;
    }
}

// The engine asks the title's block itself for the switches: when entering the
// home module reads the block again from the file, the caption band and the
// scanner follow what the file says, as the next options dialog will show it.
TEST_F(PrefsTest, TheSwitchesFollowTheTitleBlockWhenItIsReadAgain) {
    // Both switches are saved on and read back, and the scan host is built once. The same host
    // must then follow later changes without being rebuilt.
    title.titlePrefs.SetCaptions(true);
    title.titlePrefs.SetSpeakEachChoice(true);
    ASSERT_TRUE(SavePreferences(title));
    ASSERT_TRUE(LoadPreferences(title));
    title.ApplyStartupPrefs();
    std::unique_ptr<IScanHost> scanHost = MakeEngineScanHost(title);
    EXPECT_TRUE(title.captionHost->CaptionsOn());
    EXPECT_TRUE(scanHost->SpeakNames());

    // Only the access byte of the saved file is changed. Each LoadTitlePreferences must then be
    // reflected by both the caption host and the existing scan host.
    std::vector<uint8_t> file = test::ReadBytes(PrefsFile());
    file[kGeneralPrefsSize + TitlePrefs::kAccessOffset] = 2;  // speak each choice alone
    test::WriteBytes(PrefsFile(), file);
    ASSERT_TRUE(LoadTitlePreferences(title));
    EXPECT_FALSE(title.captionHost->CaptionsOn());
    EXPECT_TRUE(scanHost->SpeakNames());
    file[kGeneralPrefsSize + TitlePrefs::kAccessOffset] = 1;  // captions alone
    test::WriteBytes(PrefsFile(), file);
    ASSERT_TRUE(LoadTitlePreferences(title));
    EXPECT_TRUE(title.captionHost->CaptionsOn());
    EXPECT_FALSE(scanHost->SpeakNames());
}

// For each old file and each of the four switch combinations: load, set the switches, save, and
// check that the file differs from the old one only in the access byte. That byte holds captions
// as 1 and speak as 2, so old readers still see their own fields unchanged.
TEST_F(PrefsTest, FilesWithTheAccessSwitchesReadTheSameInEveryOldField) {
    struct Switches {
        bool captions, speak;
    };
    for (const OldFile& old : OldFiles()) {
        for (Switches sw : {Switches{false, false}, Switches{true, false}, Switches{false, true}, Switches{true, true}}) {
            const std::string what = std::string(old.name) + " captions " + std::to_string(sw.captions) + " speak " +
                                     std::to_string(sw.speak);
            const std::vector<uint8_t> before = old.Bytes();
            test::WriteBytes(PrefsFile(), before);
            ASSERT_TRUE(LoadPreferences(title)) << what;
            title.titlePrefs.SetCaptions(sw.captions);
            title.titlePrefs.SetSpeakEachChoice(sw.speak);
            ASSERT_TRUE(SavePreferences(title)) << what;

            // The old layout's reader: the general part and the print mode, the rest
            // of the title block carried as it is. Only the access word differs.
            const std::vector<uint8_t> file = test::ReadBytes(PrefsFile());
            ASSERT_EQ(file.size(), before.size()) << what;
            EXPECT_EQ(DecodeGeneralPrefs(file), old.general) << what;
            EXPECT_EQ(le::S16(file, kGeneralPrefsSize + TitlePrefs::kPrintModeOffset), old.printMode) << what;
            for (size_t i = 0; i < file.size(); ++i) {
                if (i == kGeneralPrefsSize + TitlePrefs::kAccessOffset) continue;
                EXPECT_EQ(file[i], before[i]) << what << ": byte " << i;
            }
            EXPECT_EQ(file[kGeneralPrefsSize + TitlePrefs::kAccessOffset], (sw.captions ? 1 : 0) | (sw.speak ? 2 : 0))
                << what;

            // Read back by this title, the switches reach the engine at start-up.
            title.titlePrefs = TitlePrefs{};
            ASSERT_TRUE(LoadPreferences(title)) << what;
            title.ApplyStartupPrefs();
            EXPECT_EQ(StoredOptionOn(title, kCaptions), sw.captions) << what;
            EXPECT_EQ(StoredOptionOn(title, kSpeak), sw.speak) << what;
            EXPECT_EQ(title.preferences.prefs, old.general) << what;
        }
    }
}

}  // namespace

namespace {

// Settings given for one run (`--option`) and the installation's defaults.
std::vector<OptionSetting> Given(std::initializer_list<const char*> texts) {
    std::vector<OptionSetting> settings;
    for (const char* text : texts) {
        OptionReading reading = ReadOptionSetting(text);
        EXPECT_FALSE(reading.Refused()) << text << ": " << reading.error;
        settings.insert(settings.end(), reading.settings.begin(), reading.settings.end());
    }
    return settings;
}

// Writes the characters of text as they are, with no terminator or line ending added.
void WriteText(const std::string& path, std::string_view text) {
    test::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A run's options apply on load: "volume=default" clears customVolume, and captions turn on. The
// captions survive LoadTitlePreferences. A later save writes the values the file held under the
// options, plus the adult's own change.
TEST_F(PrefsTest, ARunsOptionsApplyButAreNotSaved) {
    GeneralPrefs stored = Unusual();
    title.preferences.prefs = stored;
    title.titlePrefs.SetCaptions(false);
    ASSERT_TRUE(SavePreferences(title));
    const std::vector<uint8_t> before = test::ReadBytes(PrefsFile());

    title.preferences.runOptions = Given({"scan-rate=3", "captions=on", "volume=default", "exit=on"});
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.scanRate, 3);
    EXPECT_EQ(title.preferences.prefs.customVolume, 0);
    EXPECT_EQ(title.preferences.prefs.showExitButton, 1);
    EXPECT_TRUE(StoredOptionOn(title, kCaptions));
    // Entering the home module reads the title's block again: the run's switch stays.
    ASSERT_TRUE(LoadTitlePreferences(title));
    EXPECT_TRUE(StoredOptionOn(title, kCaptions));

    // Saving (at the end of the run) writes what the file held under them, with
    // every other change kept.
    title.preferences.prefs.showPrintButton = 1;
    ASSERT_TRUE(SavePreferences(title));
    std::vector<uint8_t> expected = before;
    GeneralPrefs changed = stored;
    changed.showPrintButton = 1;
    // The expected file is the earlier file with only the general part replaced. The title block
    // is unchanged, so captions stay off in the file.
    const auto encoded = EncodeGeneralPrefs(changed);
    std::copy(encoded.begin(), encoded.end(), expected.begin());
    EXPECT_EQ(test::ReadBytes(PrefsFile()), expected);
    // The run itself still plays with them.
    EXPECT_EQ(title.preferences.prefs.scanRate, 3);
    EXPECT_TRUE(StoredOptionOn(title, kCaptions));
}

TEST_F(PrefsTest, ARunsOptionsAreSavedOnceTheAdultSavesTheOptions) {
    title.preferences.prefs = Unusual();
    ASSERT_TRUE(SavePreferences(title));
    title.preferences.runOptions = Given({"scan-rate=3", "captions=on"});
    ASSERT_TRUE(LoadPreferences(title));
    // KeepRunOptions makes the run's values part of what is saved. A fresh title that loads the
    // file then sees scan rate 3 and captions on.
    KeepRunOptions(title);
    ASSERT_TRUE(SavePreferences(title));

    CMarbleknotTitle next{headless->platform, ""};
    next.install.exeDirectory = program.Path();
    ASSERT_TRUE(LoadPreferences(next));
    EXPECT_EQ(next.preferences.prefs.scanRate, 3);
    EXPECT_TRUE(StoredOptionOn(next, kCaptions));
}

// A run's options over a first start: the file written holds the defaults.
TEST_F(PrefsTest, ARunsOptionsOverAFirstStartSaveTheDefaults) {
    // The run's options apply over a first start. The saved file still holds the defaults, so a
    // fresh title loads defaults with speak-each-choice off.
    title.preferences.runOptions = Given({"exit=off", "speak-choices=on"});
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.showExitButton, 0);
    EXPECT_TRUE(StoredOptionOn(title, kSpeak));
    ASSERT_TRUE(SavePreferences(title));
    CMarbleknotTitle next{headless->platform, ""};
    next.install.exeDirectory = program.Path();
    ASSERT_TRUE(LoadPreferences(next));
    EXPECT_EQ(next.preferences.prefs, GeneralPrefs{});
    EXPECT_FALSE(StoredOptionOn(next, kSpeak));
}

// Registry values under kOptionsKey give a first start its values. Volume 30 also turns
// customVolume on, and the unparsable switch-input value is skipped, so that field keeps its
// default.
TEST_F(PrefsTest, InstallationDefaultsGiveANewUsersStartButNotAnExistingFile) {
    auto& registry = headless->settings->Registry();
    registry.Set(kOptionsKey, "exit", "off");
    registry.Set(kOptionsKey, "scan-rate", "12");
    registry.Set(kOptionsKey, "volume", "30");
    registry.Set(kOptionsKey, "captions", "on");
    registry.Set(kOptionsKey, "switch-input", "perhaps");  // left out, said on standard error
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.showExitButton, 0);
    EXPECT_EQ(title.preferences.prefs.scanRate, 12);
    EXPECT_EQ(title.preferences.prefs.customVolume, 1);
    EXPECT_EQ(title.preferences.prefs.volume, 30);
    EXPECT_EQ(title.preferences.prefs.switchInput, GeneralPrefs{}.switchInput);
    EXPECT_TRUE(StoredOptionOn(title, kCaptions));

    // A user who has saved settings keeps them.
    title.preferences.prefs = GeneralPrefs{};
    title.titlePrefs = TitlePrefs{};
    ASSERT_TRUE(SavePreferences(title));
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs, GeneralPrefs{});
    EXPECT_FALSE(StoredOptionOn(title, kCaptions));
}

// The system-wide file an administrator writes, then the user's own settings file
// entry by entry; a run's options over both.
TEST_F(PrefsTest, TheUsersSettingsFileWinsOverTheSystemOneAndTheRunOverBoth) {
    // The user file's section name and key differ from the system file's only in letter case, yet
    // they still match. The user's scan-rate 20 wins over the system's 9, while exit=off, which
    // only the system file gives, still applies.
    test::TempDir config;
    const std::string system = config.File("etc.ini");
    const std::string user = config.File("user.ini");
    WriteText(system, "[Software\\Quorin\\Marbleknot\\Options]\nscan-rate=9\nexit=off\n");
    WriteText(user, "[software\\quorin\\marbleknot\\options]\nScan-Rate=20\n");
    headless->platform.settings = std::make_unique<platform::FileSettings>(
        platform::SettingsLocations{user, system, config.Path()});
    // The platform's settings object has been replaced by the file-based one, so the headless
    // settings pointer is cleared.
    headless->settings = nullptr;
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.scanRate, 20);
    EXPECT_EQ(title.preferences.prefs.showExitButton, 0);

    // Ensures no prefs file exists, so the second load is again a first start in which the
    // settings files apply, with the run's option over both.
    std::filesystem::remove(PrefsFile());
    title.preferences.runOptions = Given({"scan-rate=1"});
    ASSERT_TRUE(LoadPreferences(title));
    EXPECT_EQ(title.preferences.prefs.scanRate, 1);
    EXPECT_EQ(title.preferences.prefs.showExitButton, 0);
}

}  // namespace
