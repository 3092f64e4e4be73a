// SPDX-License-Identifier: GPL-3.0-or-later
// restool sound: "SND" items of every encoding to WAV files that sox reads.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/ByteOrder.h"
#include "resources/ResFileWriter.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

using soundtest::BlockCodedItem;
using soundtest::CodedBlock;

namespace {

// Writes SND items of three encodings into a temporary resource file, runs restool's sound command
// through the shell and inspects the WAV files it writes. Shell runs a command line with stderr
// merged into the captured output. SetUp stores a block-coded item 4010, a zlib item 4011 holding
// raw, and an external item 4012 that names voice.raw. WavSamples checks the 44-byte header and
// returns the data chunk, and sox reads the same files back.
struct Outcome {
    int status;
    std::string output;
};

Outcome Shell(const std::string& command) {
    Outcome run{-1, {}};
    // status stays -1 if popen fails or the command ends other than by exiting, for example by a
    // signal.
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The samples of the three blocks below, worked out by hand from the block format:
// a run of 4 after the first sample; a mode-1 group (step 1, code 0xF0) from 100;
// a mode-2 group (step 3, codes 0, 1, 2, 3) from 100.
const std::vector<uint8_t> kCodedSamples{128, 128, 128, 128, 128,                      //
                                         100, 101, 102, 103, 104, 103, 102, 101, 100,  //
                                         100, 94,  91,  94,  100};

class RestoolSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter writer;
        writer.Add("SND", 4010,
                   BlockCodedItem({{CodedBlock(5, 8, 0x80, {0x44}), 5},
                                   {CodedBlock(9, 8, 100, {0x10, 0xF0}), 9},
                                   {CodedBlock(5, 4, 100, {0x22, 0x1B}), 5}}));
        writer.Add("SND", 4011, soundtest::ZlibItem(raw));
        writer.Add("SND", 4012, soundtest::ExternalItem("voice.raw"));
        ASSERT_TRUE(writer.WriteFile(file));
        // voice.raw is written beside the resource file, where item 4012 names it;
        // MissingItemOrFileIsAFileProblem deletes it to get status 1.
        test::WriteBytes(dir.File("voice.raw"), raw);
    }
    Outcome Restool(const std::string& args) { return Shell(std::string(RESTOOL_PATH) + " sound " + args); }
    // The data chunk of a WAV file that has exactly the header restool writes.
    std::vector<uint8_t> WavSamples(const std::string& path) {
        auto bytes = test::ReadBytes(path);
        EXPECT_GE(bytes.size(), 44u);
        if (bytes.size() < 44) return {};
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le::U16(bytes, 20), 1);      // PCM
        EXPECT_EQ(le::U16(bytes, 22), 1);      // mono
        EXPECT_EQ(le::U32(bytes, 24), 11025u);  // rate
        EXPECT_EQ(le::U16(bytes, 34), 8);      // bits
        // Offset 40 holds the data size. Copying no more than follows the 44-byte header means a
        // short file yields fewer samples and fails the comparison instead of reading past the
        // end. For raw's 30001 samples the size is 30001, so any padding byte after the data is
        // left out.
        uint32_t size = le::U32(bytes, 40);
        EXPECT_LE(44 + size, bytes.size());
        return std::vector<uint8_t>(bytes.begin() + 44, bytes.begin() + 44 + std::min<size_t>(size, bytes.size() - 44));
    }

    test::TempDir dir;
    std::string file = dir.File("MrblKnt4.res");
    std::vector<uint8_t> raw = test::Pattern(30001, 17);
};

TEST_F(RestoolSoundTest, BlockCodedItemGivesTheDecodersSamples) {
    Outcome run = Restool(file + " 4010 " + dir.File("coded.wav"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("block-coded"), std::string::npos) << run.output;
    EXPECT_EQ(WavSamples(dir.File("coded.wav")), kCodedSamples);
}

TEST_F(RestoolSoundTest, NegativeNumberReverses) {
    ASSERT_EQ(Restool(file + " -4010 " + dir.File("back.wav")).status, 0);
    // A negative item number plays the same item backwards, so the samples come out in reverse
    // order.
    std::vector<uint8_t> reversed(kCodedSamples.rbegin(), kCodedSamples.rend());
    EXPECT_EQ(WavSamples(dir.File("back.wav")), reversed);
}

TEST_F(RestoolSoundTest, ZlibAndExternalItemsDecode) {
    ASSERT_EQ(Restool(file + " 4011 " + dir.File("zlib.wav")).status, 0);
    EXPECT_EQ(WavSamples(dir.File("zlib.wav")), raw);
    Outcome external = Restool(file + " 4012 " + dir.File("external.wav"));
    ASSERT_EQ(external.status, 0) << external.output;
    EXPECT_EQ(WavSamples(dir.File("external.wav")), raw);
}

TEST_F(RestoolSoundTest, SoxReadsTheWav) {
    // An odd sample count exercises the chunk's padding byte.
    ASSERT_EQ(Restool(file + " 4011 " + dir.File("zlib.wav")).status, 0);
    std::string wav = dir.File("zlib.wav");
    Outcome rate = Shell("sox --i -r " + wav);
    ASSERT_EQ(rate.status, 0) << rate.output;
    EXPECT_EQ(rate.output, "11025\n");
    EXPECT_EQ(Shell("sox --i -c " + wav).output, "1\n");
    EXPECT_EQ(Shell("sox --i -b " + wav).output, "8\n");
    // -s reports the sample count, which must be raw's 30001 and not the padded 30002 bytes.
    EXPECT_EQ(Shell("sox --i -s " + wav).output, "30001\n");
    Outcome info = Shell("sox --i " + wav);
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.output.find("Unsigned"), std::string::npos) << info.output;
}

TEST_F(RestoolSoundTest, MissingItemOrFileIsAFileProblem) {
    EXPECT_EQ(Restool(file + " 4999 " + dir.File("x.wav")).status, 1);
    EXPECT_EQ(Restool(dir.File("none.res") + " 4010 " + dir.File("x.wav")).status, 1);
    std::remove(dir.File("voice.raw").c_str());
    EXPECT_EQ(Restool(file + " 4012 " + dir.File("x.wav")).status, 1);
}

TEST_F(RestoolSoundTest, BadArgumentsAreUsageErrors) {
    EXPECT_EQ(Restool(file + " four " + dir.File("x.wav")).status, 2);
    EXPECT_EQ(Restool(file + " 4010").status, 2);
    // Status 2 for an item word that is not a number, for a missing output path and for item 0.
    EXPECT_EQ(Restool(file + " 0 " + dir.File("x.wav")).status, 2);
}

}  // namespace
