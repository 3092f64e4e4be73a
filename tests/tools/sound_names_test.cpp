// SPDX-License-Identifier: GPL-3.0-or-later
// The header of named sound numbers: made from the name column of the content
// tables, refusing names that would not make a constant or that clash.

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/databuilder/names/SoundNames.h"

namespace db = databuilder;

namespace {

TEST(SoundNames, NamedLinesOfBothTablesBecomeConstantsAndUnnamedOnesDoNot) {
    test::TempDir dir;
    std::ofstream(dir.File("speech.tsv")) << "# module\tsound\tname\tspeaker\twords\n"
                                             "4\t20\tWelcome\tB\tHello!\n"
                                             "4\t21\t-\tB\tNot named.\n";
    std::ofstream(dir.File("sounds.tsv")) << "4\t52\tStep\teffect\tstep-pat\t0.5\n"
                                             "0\t575\t-\tchime\tpreview.score\t0.7\n";
    const auto named = db::NamedSounds(dir.Path());
    ASSERT_EQ(named.size(), 2u);
    const std::string header = db::MakeSoundNamesHeader(named);
    EXPECT_NE(header.find("inline constexpr int16_t kWelcome = 20;"), std::string::npos) << header;
    EXPECT_NE(header.find("inline constexpr int16_t kStep = 52;"), std::string::npos) << header;
    EXPECT_EQ(header.find(" = 21;"), std::string::npos) << header;
    EXPECT_EQ(header.find(" = 575;"), std::string::npos) << header;
}

TEST(SoundNames, NamesThatCannotBeAConstantOrClashStopTheBuild) {
    const struct {
        std::vector<db::NamedSound> sounds;
        const char* why;
    } cases[] = {
        {{{"welcome", 4, 20, "speech.tsv"}}, "\"welcome\""},
        {{{"Two Words", 4, 20, "speech.tsv"}}, "\"Two Words\""},
        {{{"", 4, 20, "speech.tsv"}}, "sound 20"},
        {{{"Step", 4, 52, "sounds.tsv"}, {"Step", 4, 20, "speech.tsv"}}, "Step is given twice"},
    };
    for (const auto& c : cases) {
        try {
            db::MakeSoundNamesHeader(c.sounds);
            ADD_FAILURE() << c.why;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

// The clue board's lines are named in a namespace of their own, so a clue and a
// sound may share a name ("RedMarble" is said and written).
TEST(SoundNames, NamedClueLinesBecomeTheirStringNumbers) {
    test::TempDir dir;
    std::ofstream(dir.File("clues.tsv")) << "# list\tstring\tname\ttext\n"
                                            "800\t1\tRedMarble\tRed marble\n"
                                            "800\t14\tGoAndFindIt\tGo and find it!\n"
                                            "801\t2\t-\tNorth 2 steps\n";
    const auto clues = db::NamedClues(dir.Path());
    ASSERT_EQ(clues.size(), 2u);
    const std::string header = db::MakeSoundNamesHeader({{"RedMarble", 4, 841, "speech.tsv"}}, clues);
    const size_t sounds = header.find("namespace sounds {");
    const size_t board = header.find("namespace clues {");
    ASSERT_NE(board, std::string::npos) << header;
    EXPECT_LT(sounds, header.find("kRedMarble = 841;")) << header;
    EXPECT_LT(header.find("kRedMarble = 841;"), board) << header;
    EXPECT_GT(header.find("kRedMarble = 1;  // 'IST' 800"), board) << header;
    EXPECT_GT(header.find("kGoAndFindIt = 14;"), board) << header;
    EXPECT_EQ(header.find(" = 2;"), std::string::npos) << header;
    try {
        db::MakeSoundNamesHeader({}, {{"Duck", 800, 10, "clues.tsv"}, {"Duck", 800, 11, "clues.tsv"}});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("clues.tsv: the name Duck is given twice"), std::string::npos) << e.what();
    }
}

// A line without its name column is a line of the old layout: it is refused with
// its place, not read with its columns shifted.
TEST(SoundNames, ALineWithoutItsNameColumnIsRefused) {
    test::TempDir dir;
    std::ofstream(dir.File("speech.tsv")) << "4\t20\tB\tHello!\n";
    std::ofstream(dir.File("sounds.tsv")) << "";
    try {
        db::NamedSounds(dir.Path());
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("speech.tsv:1"), std::string::npos) << e.what();
    }
}

}  // namespace
