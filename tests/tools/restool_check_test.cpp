// SPDX-License-Identifier: GPL-3.0-or-later
// restool check: every item the engine and the activity name, found or listed as
// missing with the part of the data that makes it, and the items there that the
// title cannot use as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "base/ByteOrder.h"
#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TitleData.h"
#include "tests/tools/IntTableItem.h"

namespace {

// Runs restool's check command on a temporary folder and reads its report, which has a line for
// each missing item with the data that names it, lines for damaged items, counts of each, and a
// final complete verdict. MissingItems turns the report into tag and number pairs, which later
// tests feed back through ResFileWriter to build a folder that lacks nothing.
// RestoolLanguageCheckTest writes such a complete shared folder in SetUp. CompleteLanguage then
// copies its spoken and written items into MrblKnt4-<code>.res files, which are checked alongside
// the shared data.
struct Missing {
    std::string tag;
    int number;
};

// Counts a line only if its first word is missing and the next two fields read as a tag and an
// integer. "missing SPR 4840 (scene: ...)" gives {SPR, 4840}. "212 items missing" fails the
// integer read, and "language de: missing CAP 4020" begins with another word.
std::vector<Missing> MissingItems(const std::string& out) {
    std::vector<Missing> items;
    std::istringstream lines(out);
    std::string word, tag;
    int number = 0;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        if (fields >> word >> tag >> number && word == "missing") items.push_back({tag, number});
    }
    return items;
}

class RestoolCheckTest : public ::testing::Test {
protected:
    test::RunResult Check() { return test::RunProgram(RESTOOL_PATH, {"check", dir.Path()}); }
    void Write(int module, const ResFileWriter& writer) {
        ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt" + std::to_string(module) + ".res")));
    }
    test::TempDir dir;
};

TEST_F(RestoolCheckTest, AnEmptyFolderLacksEverythingAndSaysWhoMakesIt) {
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("MrblKnt4.res"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("missing PAL 0 (scene: "), std::string::npos);
    EXPECT_NE(r.out.find("missing SPR 4840 (scene: "), std::string::npos);
    EXPECT_NE(r.out.find("missing SND 4991 (sound: "), std::string::npos);
    EXPECT_NE(r.out.find("missing CUE 4877 (sound: "), std::string::npos);
    EXPECT_NE(r.out.find("missing IN# 4210 (field: "), std::string::npos);
    std::vector<Missing> missing = MissingItems(r.out);
    EXPECT_GT(missing.size(), 200u);
    // The summary count must equal the number of missing lines parsed from the same report.
    EXPECT_NE(r.out.find(std::to_string(missing.size()) + " items missing\n"), std::string::npos);
}

TEST_F(RestoolCheckTest, ScriptsLipSyncAndPuzzleTablesNameWhatTheyNeed) {
    ResFileWriter module4;
    std::vector<uint8_t> script;
    // The expected lines show opcode 1's operand 777 reported as SPR 4777 and opcode 4's -555 as
    // SND 4555, with this ANI 4801 named ANI 801; the operand 1500 stays SPR 1500.
    for (auto [op, value] : {std::pair<int16_t, int32_t>{1, 777}, {4, -555}, {1, 2}, {1, 1500}, {-1, 0}}) {
        le::AppendS16(script, op);
        le::AppendU32(script, static_cast<uint32_t>(value));
    }
    module4.Add("ANI", 4801, script);
    // One cue whose last field, 809, comes back as the mouth shape SPR 4809 named by CUE 833.
    std::vector<uint8_t> cues;
    le::AppendS16(cues, 1);
    le::AppendU32(cues, 100);  // milliseconds
    le::AppendU32(cues, 0);
    le::AppendU32(cues, 809);  // the sprite
    module4.Add("CUE", 4833, cues);
    // Together the two integer tables make check ask for SND 4666 as puzzle 5's clue; IN# 4805 is
    // present, so it must not be listed.
    module4.Add("IN#", 4790, IntTableItem({5, 0, 3, 2, 2, 4, 4, 0, 0, 0, 2, 0, 1}));
    module4.Add("IN#", 4805, IntTableItem({803, 666}));
    Write(4, module4);
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("missing SPR 4777 (scene: shown by ANI 801)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing SND 4555 (sound: played by ANI 801)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing SPR 4809 (scene: a mouth shape named by CUE 833)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing SND 4666 (sound: puzzle 5's clue)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing IN# 4805"), std::string::npos) << "present, so not listed";
    // Opcode 1 with operand 2 must not produce a missing SPR 4002, unlike 777 and 1500.
    for (const Missing& m : MissingItems(r.out)) EXPECT_FALSE(m.tag == "SPR" && m.number == 4002) << "no sprite";
    // Another module's sprite, which no file of the title holds: the script is damaged.
    EXPECT_NE(r.out.find("missing SPR 1500 (scene: shown by ANI 801)"), std::string::npos) << r.out;
    // No file of the title holds SPR 1500, so the ANI item naming it is also reported as damaged.
    EXPECT_NE(r.out.find("damaged ANI 4801 names SPR 1500, which none of the title's files holds\n"),
              std::string::npos)
        << r.out;
}

// The essential items of the activity, there but unusable, are listed as damaged
// with what is wrong; a missing one is listed as missing only.
TEST_F(RestoolCheckTest, EssentialItemsThatAreThereButUnusableAreListedAsDamaged) {
    ResFileWriter module4;
    module4.Add("PAL", 4000, std::vector<uint8_t>(770, 0));
    // 512 x 342 is reported as damaged, while the 640 x 480 of the complete folders below passes.
    module4.Add("PNT", 4001, test::PointRecord(512, 342));
    module4.Add("SP#", 4000, test::SpotListRecord({4001, 4002, 4003, 4004}));
    module4.Add("SPT", 4001, test::SpotRecord({10, 10, 60, 60}));
    module4.Add("SPT", 4002, std::vector<uint8_t>(8, 0));
    // Its left edge at 600 lies past the 512-wide scene written above, so it is outside; SPT 4001
    // at 10..60 stays inside and is not listed.
    module4.Add("SPT", 4003, test::SpotRecord({600, 10, 700, 60}));
    Write(4, module4);
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("damaged PAL 4000, the scene palette, gives 0 colours"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("damaged PNT 4001, the scene size, gives a scene of 512 x 342"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("damaged SPT 4002, one of hot spots 1..4 of the activity, is an empty rectangle\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("damaged SPT 4003, one of hot spots 1..4 of the activity, lies outside the scene\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("missing SPT 4004 (scene: one of hot spots 1..4 of the activity)"), std::string::npos);
    EXPECT_EQ(r.out.find("damaged SPT 4004"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("damaged SPT 4001"), std::string::npos) << r.out;
    // The four damaged items are PAL 4000, PNT 4001, SPT 4002 and SPT 4003; SPT 4004 is listed in
    // SP# 4000 but absent, so it counts only as missing.
    EXPECT_NE(r.out.find("\n4 items damaged\n"), std::string::npos) << r.out;
}

TEST_F(RestoolCheckTest, AFolderWithEveryNamedItemIsComplete) {
    std::vector<Missing> missing = MissingItems(Check().out);
    ResFileWriter files[2];
    // The essential items well-formed, every other one empty.
    files[1].Add("PAL", 4000, test::PaletteRecord(std::vector<Rgb>(256)));
    files[1].Add("PNT", 4001, test::PointRecord(640, 480));
    files[1].Add("SP#", 4000, test::SpotListRecord({4001, 4002, 4003, 4004}));
    // Hot spots 1..4 span x 100..150, 200..250, 300..350 and 400..450, all inside the 640-wide
    // scene and none empty.
    for (int n = 1; n <= 4; ++n) files[1].Add("SPT", 4000 + n, test::SpotRecord({100 * n, 10, 100 * n + 50, 60}));
    for (const Missing& m : missing) {
        // Only module 0 and module 4 files are written, so a number from 1000 to 3999 would have
        // no file; PAL 0 goes to files[0] and SPR 4840 to files[1].
        ASSERT_TRUE(m.number < 1000 || m.number >= 4000);
        ResFileWriter& file = files[m.number < 1000 ? 0 : 1];
        if (!file.Contains(m.tag, static_cast<uint16_t>(m.number))) file.Add(m.tag, static_cast<uint16_t>(m.number), {});
    }
    Write(0, files[0]);
    Write(4, files[1]);
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "complete\n");
}

// Languages: each language file in the folder is checked in front of the shared
// files, and for its own copy of every spoken line and clue list and nothing else.
class RestoolLanguageCheckTest : public RestoolCheckTest {
protected:
    void SetUp() override {
        // A complete shared folder (as above), whose spoken line 4020 has a caption.
        std::vector<Missing> missing = MissingItems(Check().out);
        shared[1].Add("PAL", 4000, test::PaletteRecord(std::vector<Rgb>(256)));
        shared[1].Add("PNT", 4001, test::PointRecord(640, 480));
        shared[1].Add("SP#", 4000, test::SpotListRecord({4001, 4002, 4003, 4004}));
        for (int n = 1; n <= 4; ++n) shared[1].Add("SPT", 4000 + n, test::SpotRecord({100 * n, 10, 100 * n + 50, 60}));
        for (const Missing& m : missing) {
            ResFileWriter& file = shared[m.number < 1000 ? 0 : 1];
            if (!file.Contains(m.tag, static_cast<uint16_t>(m.number))) file.Add(m.tag, static_cast<uint16_t>(m.number), {});
        }
        // The Contains checks keep SND 4020 and IST 4800 from being added a second time when the
        // missing list already supplied them empty.
        if (!shared[1].Contains("SND", 4020)) shared[1].Add("SND", 4020, {});
        shared[1].Add("CAP", 4020, {5, 0, 'H', 'e', 'l', 'l', 'o'});
        if (!shared[1].Contains("IST", 4800)) shared[1].Add("IST", 4800, {0, 0});
        Write(0, shared[0]);
        Write(4, shared[1]);
    }

    // The language file of code with every spoken and written item of the shared data.
    ResFileWriter CompleteLanguage() {
        CResMgr files;
        EXPECT_TRUE(files.Open(dir.File("MrblKnt4.res")));
        // Holds the numbers that carry a CAP item; any SND, CUE or CAP with one of those numbers
        // is copied, and so is every IST.
        std::vector<int> captioned;
        for (const ResEntry& e : files.Entries()) {
            if (e.tag == TagCode("CAP")) captioned.push_back(static_cast<int>(e.number));
        }
        ResFileWriter language;
        for (const char* tag : {"SND", "CUE", "CAP", "IST"}) {
            for (const ResEntry& e : files.Entries()) {
                const bool captionedLine =
                    std::find(captioned.begin(), captioned.end(), static_cast<int>(e.number)) != captioned.end();
                // For example, SND 4020 is copied because CAP 4020 exists, an SND without a
                // caption is skipped, and IST 4800 is copied regardless.
                if (e.tag != TagCode(tag) || (!captionedLine && e.tag != TagCode("IST"))) continue;
                std::vector<uint8_t> bytes(e.size);
                ResEntry entry = e;
                // The copy is read with its position set to 0 and its full size; an empty item is
                // added without a read.
                entry.position = 0;
                if (e.size) {
                    EXPECT_TRUE(files.Read(bytes.data(), entry, e.size));
                }
                language.Add(tag, static_cast<uint16_t>(e.number), bytes);
            }
        }
        return language;
    }

    void WriteLanguage(const std::string& code, const ResFileWriter& writer) {
        ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt4-" + code + ".res")));
    }

    ResFileWriter shared[2];
};

TEST_F(RestoolLanguageCheckTest, ACompleteLanguageIsCheckedAndComplete) {
    WriteLanguage("fr", CompleteLanguage());
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "language fr: complete\ncomplete\n");
}

TEST_F(RestoolLanguageCheckTest, WhatALanguageLacksOrShouldNotHoldIsListed) {
    ResFileWriter german;  // no caption of 4020, and a picture
    ResFileWriter complete = CompleteLanguage();
    german.Add("SND", 4020, {});
    german.Add("IST", 4800, {0, 0});
    german.Add("SPR", 4010, {});
    WriteLanguage("de", german);
    WriteLanguage("fr", complete);
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 1);
    // German holds SND 4020 and IST 4800 but no CAP 4020, so only the caption is missing; SPR 4010
    // is damaged because pictures belong in the shared data.
    EXPECT_NE(r.out.find("language de: missing CAP 4020 (the shared data's spoken line, untranslated)\n"),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find("language de: damaged SPR 4010 (not a spoken or written item: it belongs in the shared data)\n"),
              std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("language de: missing SND 4020"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("language fr: complete\n"), std::string::npos) << r.out;
}

TEST_F(RestoolLanguageCheckTest, AnUnreadableLanguageFileIsDamaged) {
    // Three bytes cannot be read as a resource file; the report names the path and counts it as
    // one damaged item.
    test::WriteBytes(dir.File("MrblKnt4-it.res"), {1, 2, 3});
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("damaged " + dir.File("MrblKnt4-it.res") + ": "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 items damaged\n"), std::string::npos) << r.out;
}

}  // namespace
