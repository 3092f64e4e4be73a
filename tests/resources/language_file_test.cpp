// SPDX-License-Identifier: GPL-3.0-or-later
// A language's file in front of a module's file: its items are found first, every
// other item comes from the module's file, and each is read from its own file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/StoredOptions.h"
#include "resources/TagCode.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter shared;
        shared.Add("SND", 4802, Text("english step"));
        shared.Add("CAP", 4802, Text("Walk north one step."));
        shared.Add("SND", 4020, Text("english welcome"));
        shared.Add("SPR", 4010, Text("the button's picture"));
        shared.Add("IST", 4800, Text("Red marble"));
        sharedPath = dir.File("MrblKnt4.res");
        ASSERT_TRUE(shared.WriteFile(sharedPath));
        ResFileWriter french;
        french.Add("SND", 4802, Text("pas vers le nord"));
        french.Add("CAP", 4802, Text("Fais un pas vers le nord."));
        french.Add("IST", 4800, Text("Bille rouge"));
        frenchPath = dir.File("MrblKnt4-fr.res");
        ASSERT_TRUE(french.WriteFile(frenchPath));
    }

    std::string ReadItem(const char* tag, int number) {
        ResEntry* entry = files.Find(TagCode(tag), number);
        if (!entry) return "(none)";
        std::string bytes(entry->size, '\0');
        entry->position = 0;
        if (!files.Read(bytes.data(), *entry, entry->size)) return "(unreadable)";
        return bytes;
    }

    test::TempDir dir;
    std::string sharedPath, frenchPath;
    CResMgr files;
};

TEST_F(LanguageFileTest, ItsItemsComeFirstAndTheRestFromTheSharedFile) {
    ASSERT_TRUE(files.Open(sharedPath));
    ASSERT_TRUE(files.OpenLanguageFile(frenchPath));
    struct Case {
        const char* tag;
        int number;
        const char* bytes;
    };
    for (Case c : {Case{"SND", 4802, "pas vers le nord"}, Case{"CAP", 4802, "Fais un pas vers le nord."},
                   Case{"IST", 4800, "Bille rouge"}, Case{"SND", 4020, "english welcome"},
                   Case{"SPR", 4010, "the button's picture"}, Case{"SND", 4999, "(none)"}}) {
        EXPECT_EQ(ReadItem(c.tag, c.number), c.bytes) << c.tag << " " << c.number;
    }
}

TEST_F(LanguageFileTest, WithoutOneEveryItemIsTheSharedFiles) {
    ASSERT_TRUE(files.Open(sharedPath));
    EXPECT_FALSE(files.HasLanguageFile());
    EXPECT_EQ(ReadItem("SND", 4802), "english step");
    EXPECT_EQ(ReadItem("IST", 4800), "Red marble");
}

TEST_F(LanguageFileTest, AMissingOrDamagedOneLeavesTheSharedFileAlone) {
    test::WriteBytes(dir.File("MrblKnt4-de.res"), {0x1A, 0x92, 0, 0});
    ASSERT_TRUE(files.Open(sharedPath));
    struct Case {
        std::string path;
        ResOpenError why;
    };
    for (const Case& c : {Case{dir.File("MrblKnt4-nl.res"), ResOpenError::NotFound},
                          Case{dir.File("MrblKnt4-de.res"), ResOpenError::ShortHeader}}) {
        EXPECT_FALSE(files.OpenLanguageFile(c.path)) << c.path;
        EXPECT_EQ(files.LanguageFileError(), c.why) << c.path;
        EXPECT_FALSE(files.HasLanguageFile());
        EXPECT_EQ(ReadItem("SND", 4802), "english step") << c.path;
    }
    // A language opened before is dropped by a failed one: never half of two.
    ASSERT_TRUE(files.OpenLanguageFile(frenchPath));
    EXPECT_FALSE(files.OpenLanguageFile(dir.File("MrblKnt4-nl.res")));
    EXPECT_EQ(ReadItem("SND", 4802), "english step");
}

TEST_F(LanguageFileTest, ClosingTheModuleFileClosesItsLanguageFile) {
    ASSERT_TRUE(files.Open(sharedPath));
    ASSERT_TRUE(files.OpenLanguageFile(frenchPath));
    files.Close();
    EXPECT_FALSE(files.HasLanguageFile());
    ASSERT_TRUE(files.Open(sharedPath));
    EXPECT_EQ(ReadItem("SND", 4802), "english step");
}

TEST_F(LanguageFileTest, ReadAheadServesEachFileItsOwnBytes) {
    files.SetReadAheadEnabled(true);
    ASSERT_TRUE(files.Open(sharedPath));
    ASSERT_TRUE(files.OpenLanguageFile(frenchPath));
    // Alternate between the two files so that a cache shared by both would show.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(ReadItem("SND", 4802), "pas vers le nord");
        EXPECT_EQ(ReadItem("SND", 4020), "english welcome");
    }
}

// The stored language is a row of the options table: its values are the table's
// languages by code, 0 following the locale.
TEST(StoredLanguage, TheRowReadsAndWritesTheCodeByItsIndex) {
    const StoredOption& row = StoredOptionNamed("language");
    const auto& codes = stored_options_detail::kLanguageValueNames;
    ASSERT_EQ(codes.size(), static_cast<size_t>(row.high - row.low + 1));
    EXPECT_EQ(codes[0], "");
    // The words --option takes are the codes, "auto" following the locale.
    EXPECT_EQ(row.ValueWords(), "auto|en|fr|de|es|it|nl");
    TitlePrefs title;
    title.bytes.fill(0x11);
    PrefsBlocks blocks{nullptr, &title};
    for (int32_t index = row.low; index <= row.high; ++index) {
        row.set(blocks, index);
        EXPECT_EQ(title.LanguageCode(), codes[static_cast<size_t>(index)]);
        EXPECT_EQ(row.get(blocks), index);
        EXPECT_EQ(title.bytes[12], 0x11) << "the access word is not the language's";
        EXPECT_EQ(title.bytes[28], 0x11);
    }
    // A code this title does not know reads as "follow the locale" and stays as it
    // is until a choice is written.
    title.SetLanguageCode("sv");
    EXPECT_EQ(row.get(blocks), 0);
    KeepInRange(blocks);
    EXPECT_EQ(title.LanguageCode(), "sv");
}

}  // namespace
