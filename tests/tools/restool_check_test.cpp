// restool check: every item the engine and the activity name, found or listed as
// missing with the part of the data that makes it.

#include <gtest/gtest.h>

#include <sstream>

#include "base/ByteOrder.h"
#include "resources/ResFileWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/IntTableItem.h"

namespace {

struct Missing {
    std::string tag;
    int number;
};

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
    EXPECT_NE(r.out.find(std::to_string(missing.size()) + " items missing\n"), std::string::npos);
}

TEST_F(RestoolCheckTest, ScriptsLipSyncAndPuzzleTablesNameWhatTheyNeed) {
    ResFileWriter module4;
    std::vector<uint8_t> script;
    for (auto [op, value] : {std::pair<int16_t, int32_t>{1, 777}, {4, -555}, {1, 2}, {1, 1500}, {-1, 0}}) {
        le::AppendS16(script, op);
        le::AppendU32(script, static_cast<uint32_t>(value));
    }
    module4.Add("ANI", 4801, script);
    std::vector<uint8_t> cues;
    le::AppendS16(cues, 1);
    le::AppendU32(cues, 100);  // milliseconds
    le::AppendU32(cues, 0);
    le::AppendU32(cues, 809);  // the sprite
    module4.Add("CUE", 4833, cues);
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
    for (const Missing& m : MissingItems(r.out)) {
        EXPECT_FALSE(m.tag == "SPR" && (m.number == 4002 || m.number == 5500)) << "no sprite, or another module's";
    }
}

TEST_F(RestoolCheckTest, AFolderWithEveryNamedItemIsComplete) {
    std::vector<Missing> missing = MissingItems(Check().out);
    ResFileWriter files[2];
    for (const Missing& m : missing) {
        ASSERT_TRUE(m.number < 1000 || m.number >= 4000);
        files[m.number < 1000 ? 0 : 1].Add(m.tag, static_cast<uint16_t>(m.number), {});
    }
    Write(0, files[0]);
    Write(4, files[1]);
    test::RunResult r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "complete\n");
}

}  // namespace
