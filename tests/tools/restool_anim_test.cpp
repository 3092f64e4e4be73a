// SPDX-License-Identifier: GPL-3.0-or-later
// restool anim: an "ANI" script one instruction a line, operands as the opcodes read them.

#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "resources/ResFileWriter.h"
#include "sprites/core/AnimInstr.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/Restool.h"

namespace {

// Builds ANI items from opcode and operand pairs, writes them into a temporary resource file and
// runs restool's anim command on them, comparing stdout, stderr and exit status with expected
// text. Records lays the records end to end, XY packs two coordinates into one operand, and the
// fixture's Write stores the bytes as ANI 4020 in MrblKnt4.res before each run. The tests cover
// the decoded listing, an absent item number and malformed arguments.
std::vector<uint8_t> Records(const std::vector<AniRecord>& records) {
    std::vector<uint8_t> out;
    for (const AniRecord& r : records) {
        le::AppendS16(out, r.opcode);
        le::AppendU32(out, r.operand);
    }
    return out;
}

uint32_t XY(int16_t a, int16_t b) { return CAnimInstr::PackXY(a, b); }

class RestoolAnimTest : public ::testing::Test {
protected:
    void Write(const std::vector<uint8_t>& item) {
        ResFileWriter writer;
        writer.Add("ANI", 4020, item);
        ASSERT_TRUE(writer.WriteFile(file));
    }
    // dir must stay declared before file: members are initialised in declaration order, and file's
    // initialiser calls dir.File.
    test::TempDir dir;
    std::string file = dir.File("MrblKnt4.res");
};

TEST_F(RestoolAnimTest, PrintsEachInstructionWithItsOperandDecoded) {
    auto item = Records({{AI_SET_SPRITE, 5},
                         {AI_MOVE_BY, XY(-3, 4)},
                         {AI_WAIT, 30},
                         {AI_PLAY_SOUND, static_cast<uint32_t>(-12)},
                         {AI_STOP_SOUND, 0xFFFF},
                         {AI_LOOP, LoopOperand{3, 3, -5}.Pack()},
                         {AI_WAIT_SIGNAL, 5},
                         {AI_MARK_TIME, 0},
                         {AI_WAIT_UNTIL_MARK, XY(30, -1)},
                         {AI_WAIT_SOUND, 0},
                         {AI_LOOP, LoopOperand{1, 4095, -10}.Pack()},
                         {40, 0x12345678},
                         {AI_EMPTY, 0},
                         {AI_NOP, 0}});
    // The expected text has no line for this lone byte, nor for the AI_EMPTY and AI_NOP records
    // before it, and stderr must stay empty.
    item.push_back(0);  // a partial record
    Write(item);
    auto r = Restool({"anim", file, "4020"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Jump targets count from the next instruction: record 5's jump -5 gives 5 + 1 - 5 = 1, and
    // record 8's jump -1 gives 8. AI_STOP_SOUND's 0xFFFF prints as handle -1, a counter of 4095
    // prints as endless, and an unknown opcode keeps its operand in hex.
    EXPECT_EQ(r.out,
              "0 AI_SET_SPRITE sprite 5\n"
              "1 AI_MOVE_BY dx -3 dy 4\n"
              "2 AI_WAIT ticks 30\n"
              "3 AI_PLAY_SOUND sound -12 (backwards)\n"
              "4 AI_STOP_SOUND handle -1 (every voice)\n"
              "5 AI_LOOP count 3 counter 3 jump -5 (to 1)\n"
              "6 AI_WAIT_SIGNAL value 5\n"
              "7 AI_MARK_TIME\n"
              "8 AI_WAIT_UNTIL_MARK ticks 30 jump -1 (to 8)\n"
              "9 AI_WAIT_SOUND handle 0 (this animation's sound)\n"
              "10 AI_LOOP count 1 counter endless jump -10 (to 1)\n"
              "11 unknown-40 operand 0x12345678 (does nothing)\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(RestoolAnimTest, MissingItemIsAFileProblem) {
    Write(Records({{AI_NOP, 0}}));
    auto r = Restool({"anim", file, "4021"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ANI 4021"), std::string::npos);
}

TEST_F(RestoolAnimTest, WrongUsage) {
    Write(Records({}));
    for (std::vector<std::string> args : {std::vector<std::string>{"anim", file},
                                          std::vector<std::string>{"anim", file, "x"},
                                          std::vector<std::string>{"anim", file, "70000"}}) {
        // Whether the number is absent, non-numeric or above 65535, each run must end with status
        // 2 and the anim usage text.
        auto r = Restool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: restool anim"), std::string::npos);
    }
    EXPECT_EQ(Restool({"anim", file, "4020"}).out, "");
}

}  // namespace
