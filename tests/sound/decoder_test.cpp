// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding "SND" items: the delta decoder, the four encodings and damaged items.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sound/SndDecoder.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

using soundtest::BlockCodedItem;
using soundtest::CodedBlock;
using soundtest::Concat;
using soundtest::ExternalItem;
using soundtest::Filled;
using soundtest::ZlibItem;

namespace {

// Runs DecodeSnd over the bytes and joins the decoded blocks into one sample vector; nullopt means
// the item was refused. The default folder is one these tests never create.
std::optional<std::vector<uint8_t>> Decode(const std::vector<uint8_t>& item, SndEncoding* encoding = nullptr,
                                           const std::string& folder = "/nonexistent-prefs/") {
    SpanSndReader reader(item);
    auto blocks = DecodeSnd(reader, folder, encoding);
    if (!blocks) return std::nullopt;
    return Flatten(*blocks);
}

// ---- the delta decoder ---------------------------------------------------------

struct DeltaCase {
    // A label printed when the case fails.
    const char* what;
    uint8_t group;
    uint8_t first;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> expected;
};
class DeltaDecoderTest : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaDecoderTest, ProducesTheSamples) {
    const DeltaCase& c = GetParam();
    auto block = CodedBlock(static_cast<uint16_t>(c.expected.size()), c.group, c.first, c.stream);
    // Pre-filled with 0xEE so that any sample the decoder skips shows up in the comparison; the
    // block header's count is the expected length.
    std::vector<uint8_t> out(c.expected.size(), 0xEE);
    EXPECT_EQ(DecodeDeltaBlock(block, out), c.expected.size());
    EXPECT_EQ(out, c.expected) << c.what;
}

// Each expected vector can be traced: mode 1 step 1 from 100 rises four times by 1 and then falls
// four times; the clamp case holds at 255 for eight samples and then falls by 16 per sample from
// 255 to 127.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaDecoderTest,
    ::testing::Values(
        DeltaCase{"run of 4 after the first sample", 8, 0x80, {0x44}, {128, 128, 128, 128, 128}},
        DeltaCase{"mode 1 step 1, code 0xF0 from 100", 8, 100, {0x10, 0xF0},
                  {100, 101, 102, 103, 104, 103, 102, 101, 100}},
        DeltaCase{"absolute value: low 7 bits doubled", 8, 10, {0x80 | 0x45, 0xFF}, {10, 0x8A, 0xFE}},
        DeltaCase{"mode 2 step 3: codes 0..3 add -6, -3, +3, +6", 4, 100, {0x22, 0x1B}, {100, 94, 91, 94, 100}},
        DeltaCase{"mode 0 step 2: nibbles", 4, 100, {0x01, 0x08, 0xF7}, {100, 84, 86, 102, 100}},
        DeltaCase{"mode 3 is mode 0: step 16, nibble 15 adds 127", 2, 0, {0x3F, 0xF0}, {0, 127, 0}},
        DeltaCase{"clamped at 255 and at 0", 8, 250, {0x1F, 0xFF, 0x1F, 0x00},
                  {250, 255, 255, 255, 255, 255, 255, 255, 255, 239, 223, 207, 191, 175, 159, 143, 127}},
        DeltaCase{"mode 1 clamps at 0", 8, 3, {0x11, 0x00}, {3, 1, 0, 0, 0, 0, 0, 0, 0}}));

TEST(DeltaDecoder, LongStreamIsNotWrittenPastTheBlock) {
    // The header promises 50 samples, but the output span holds only 10.
    auto block = CodedBlock(50, 8, 100, {0x70});  // 48 repeats after the first sample
    std::vector<uint8_t> memory(30, 0xEE);
    std::span<uint8_t> out(memory.data() + 10, 10);
    DecodeDeltaBlock(block, out);
    // The 0xEE guard bytes on both sides of the span must be left untouched; only the 10 span
    // samples become 100.
    EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + 10, [](uint8_t b) { return b == 0xEE; }));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 100; }));
    EXPECT_TRUE(std::all_of(memory.begin() + 20, memory.end(), [](uint8_t b) { return b == 0xEE; }));
}

TEST(DeltaDecoder, ShortStreamLeavesTheRestAlone) {
    // The header promises 9 samples, the group's code byte is missing.
    auto block = CodedBlock(9, 8, 100, {0x10});
    std::vector<uint8_t> out(9, 128);
    DecodeDeltaBlock(block, out);
    // Only the first sample is written; the eight samples with no code byte keep the 128 they
    // started with.
    EXPECT_EQ(out, Concat({{100}, Filled(8, 128)}));
}

TEST(DeltaDecoder, HeaderTooShortForTheFirstSampleWritesNothing) {
    // Eight bytes end just before the first-sample byte, so the call returns 0 and leaves the
    // output as it was.
    std::vector<uint8_t> block{5, 0, 0, 0, 8, 0, 0, 0};
    std::vector<uint8_t> out(5, 128);
    EXPECT_EQ(DecodeDeltaBlock(block, out), 0u);
    EXPECT_EQ(out, Filled(5, 128));
}

// ---- the encodings ---------------------------------------------------------------

struct RawCase {
    size_t size;
    // The expected block lengths, in order.
    std::vector<uint32_t> blocks;
};
class RawSoundTest : public ::testing::TestWithParam<RawCase> {};

// A raw item is played whole, header bytes included, so the joined blocks must equal the item
// itself. It is cut into 10240-byte blocks, e.g. 10241 gives 10240 and then 1.
TEST_P(RawSoundTest, SplitsIntoBlocksOf10240) {
    auto item = test::Pattern(GetParam().size, 3);
    item[0] = 0;  // a block count of 0: not block-coded
    SpanSndReader reader(item);
    SndEncoding encoding{};
    auto blocks = DecodeSnd(reader, "", &encoding);
    ASSERT_TRUE(blocks);
    EXPECT_EQ(encoding, SndEncoding::Raw);
    std::vector<uint32_t> lengths;
    for (const auto& b : *blocks) lengths.push_back(b.length);
    EXPECT_EQ(lengths, GetParam().blocks);
    EXPECT_EQ(Flatten(*blocks), item);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RawSoundTest,
                         ::testing::Values(RawCase{20480, {10240, 10240}}, RawCase{10000, {10000}},
                                           RawCase{10241, {10240, 1}}, RawCase{10, {10}}));

// With 1001 in the count field, the item is taken as raw: the decoded samples are the item's own
// bytes, table and coded data included.
TEST(SndDecoder, TooManyCodedBlocksMeansRawHeaderIncluded) {
    auto item = BlockCodedItem({{CodedBlock(5, 8, 0x80, {0x44}), 5}}, 1001);
    SndEncoding encoding{};
    auto samples = Decode(item, &encoding);
    ASSERT_TRUE(samples);
    EXPECT_EQ(encoding, SndEncoding::Raw);
    EXPECT_EQ(*samples, item);
}

// The first block's run gives five samples of 128; the second decodes to the rise-and-fall from
// 100. Each table entry stays its own block.
TEST(SndDecoder, BlockCodedItemKeepsItsBlocks) {
    auto item = BlockCodedItem({{CodedBlock(5, 8, 0x80, {0x44}), 5},
                                {CodedBlock(9, 8, 100, {0x10, 0xF0}), 9}});
    SpanSndReader reader(item);
    SndEncoding encoding{};
    auto blocks = DecodeSnd(reader, "", &encoding);
    ASSERT_TRUE(blocks);
    EXPECT_EQ(encoding, SndEncoding::BlockCoded);
    ASSERT_EQ(blocks->size(), 2u);
    EXPECT_EQ(Flatten(*blocks), Concat({Filled(5, 128), {100, 101, 102, 103, 104, 103, 102, 101, 100}}));
}

// The first entry claims 4 samples of a 9-sample stream and keeps 100..103. The second claims 6
// while its stream yields 3 samples of 60, so the last 3 are silence (128).
TEST(SndDecoder, BlockShorterThanItsStreamIsCutAndLongerKeepsSilence) {
    auto item = BlockCodedItem({{CodedBlock(9, 8, 100, {0x10, 0xF0}), 4},
                                {CodedBlock(3, 8, 60, {0x42}), 6}});
    auto samples = Decode(item);
    ASSERT_TRUE(samples);
    EXPECT_EQ(*samples, Concat({{100, 101, 102, 103}, {60, 60, 60}, Filled(3, 128)}));
}

TEST(SndDecoder, BlockOffsetPastTheItemFails) {
    auto item = BlockCodedItem({{CodedBlock(5, 8, 0x80, {0x44}), 5}});
    // Byte 10 is the first entry's offset, just past the 10-byte header.
    le::PutU32(item, 10, 5000);
    EXPECT_FALSE(Decode(item));
}

TEST(SndDecoder, CodedSizePastTheItemFails) {
    auto item = BlockCodedItem({{CodedBlock(5, 8, 0x80, {0x44}), 5}});
    // Byte 14 is the first entry's coded size.
    le::PutU16(item, 14, 400);
    EXPECT_FALSE(Decode(item));
}

TEST(SndDecoder, EntryTablePastTheItemFails) {
    auto item = BlockCodedItem({{CodedBlock(5, 8, 0x80, {0x44}), 5}});
    // The count stays below 1001, so the item is still read as block-coded, and its table would
    // run far past the end.
    le::PutU16(item, 0, 900);  // 900 entries promised, one present
    EXPECT_FALSE(Decode(item));
}

TEST(SndDecoder, ZlibItemInflates) {
    auto samples = test::Pattern(25000, 7);
    SndEncoding encoding{};
    auto decoded = Decode(ZlibItem(samples), &encoding);
    EXPECT_EQ(encoding, SndEncoding::Zlib);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, samples);
}

TEST(SndDecoder, ZlibStreamLongerThanItsCountIsCut) {
    auto samples = test::Pattern(5000, 7);
    // A claim of 3000 samples out of a 5000-sample stream keeps only the first 3000.
    auto decoded = Decode(ZlibItem(samples, 3000));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, std::vector<uint8_t>(samples.begin(), samples.begin() + 3000));
}

TEST(SndDecoder, ZlibStreamShorterThanItsCountFails) {
    EXPECT_FALSE(Decode(ZlibItem(test::Pattern(5000), 6000)));
}

TEST(SndDecoder, ZlibCountBeyondAnyInflationFailsBeforeAllocating) {
    EXPECT_FALSE(Decode(ZlibItem(test::Pattern(100), 0xFFFFFFF0u)));
}

TEST(SndDecoder, ZlibCompressedSizePastTheItemFails) {
    auto item = ZlibItem(test::Pattern(5000));
    // Offset 31 holds the compressed size. The stream starts at 35, so a size equal to the whole
    // item runs past its end.
    le::PutU32(item, 31, static_cast<uint32_t>(item.size()));
    EXPECT_FALSE(Decode(item));
}

TEST(SndDecoder, DamagedZlibStreamFails) {
    auto item = ZlibItem(test::Pattern(5000));
    // Starting at byte 40, inside the compressed stream, every seventh byte is flipped.
    for (size_t i = 40; i < item.size(); i += 7) item[i] ^= 0x5A;
    EXPECT_FALSE(Decode(item));
}

TEST(SndDecoder, ItemShorterThanAHeaderFails) { EXPECT_FALSE(Decode({1, 2, 3, 4, 5})); }

// ---- external files ------------------------------------------------------------

class ExternalSoundTest : public ::testing::Test {
protected:
    // The folder name ends in a slash, so file names are appended to it directly.
    void SetUp() override { std::filesystem::create_directory(prefs); }
    test::TempDir dir;
    std::string prefs = dir.File("prefs/");
};

TEST_F(ExternalSoundTest, ReadsTheFileInThePreferenceFolder) {
    auto samples = test::Pattern(12000, 9);
    test::WriteBytes(prefs + "voice.raw", samples);
    SndEncoding encoding{};
    auto decoded = Decode(ExternalItem("voice.raw"), &encoding, prefs);
    EXPECT_EQ(encoding, SndEncoding::ExternalFile);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, samples);
}

TEST_F(ExternalSoundTest, MissingFileFails) { EXPECT_FALSE(Decode(ExternalItem("gone.raw"), nullptr, prefs)); }

TEST_F(ExternalSoundTest, UnknownPreferenceFolderFails) {
    // A file of that name in the working folder must not be found: the test works
    // in its temporary folder, never where it was started.
    const std::filesystem::path started = std::filesystem::current_path();
    // The working folder is restored before the check, so later tests run from the folder they
    // started in.
    std::filesystem::current_path(dir.Path());
    test::WriteBytes("voice-in-cwd.raw", {1, 2, 3});
    const bool decoded = Decode(ExternalItem("voice-in-cwd.raw"), nullptr, "").has_value();
    std::filesystem::current_path(started);
    EXPECT_FALSE(decoded);
}

class ExternalNameTest : public ExternalSoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExternalNameTest, NameLeadingOutOfTheFolderIsRefused) {
    // Every file these names could reach exists.
    test::WriteBytes(dir.File("outside.raw"), {1, 2, 3});
    std::filesystem::create_directory(prefs + "sub");
    test::WriteBytes(prefs + "sub/inner.raw", {1, 2, 3});
    test::WriteBytes(prefs + "a..b", {1, 2, 3});
    EXPECT_FALSE(Decode(ExternalItem(GetParam()), nullptr, prefs)) << GetParam();
}

// Covers a parent step, a subfolder with either slash, a bare "..", ".." inside a name, an empty
// name and an absolute path; "a..b" is refused even though it exists inside the folder.
INSTANTIATE_TEST_SUITE_P(Names, ExternalNameTest,
                         ::testing::Values("../outside.raw", "sub/inner.raw", "..", "a..b", "", "sub\\inner.raw",
                                           "/etc/passwd"));

TEST_F(ExternalSoundTest, NameWithoutItsNulWithin260CharactersFails) {
    // 260 characters leave no room for the terminating NUL within 260 bytes.
    std::string name(260, 'a');
    auto item = ExternalItem(name);
    EXPECT_FALSE(Decode(item, nullptr, prefs));
    std::string longest(259, 'b');
    EXPECT_FALSE(Decode(ExternalItem(longest), nullptr, prefs));  // the joined path is too long
}

// ---- backwards -------------------------------------------------------------------

TEST(ReverseSamples, ReversesAcrossBlocksOfAnyLength) {
    // Covers the empty case, single samples, an exact block, one past a block, and several blocks.
    // The counter is uint8_t, so it wraps after 255.
    for (uint64_t length : {0ull, 1ull, 2ull, 10240ull, 10241ull, 25001ull}) {
        auto blocks = SplitIntoBlocks(length);
        ASSERT_TRUE(blocks);
        uint8_t next = 0;
        for (auto& b : *blocks) {
            for (uint32_t i = 0; i < b.length; ++i) b.data[i] = next++;
        }
        auto expected = Flatten(*blocks);
        std::reverse(expected.begin(), expected.end());
        ReverseSamples(*blocks);
        EXPECT_EQ(Flatten(*blocks), expected) << length;
    }
}

TEST(ReverseSamples, SkipsEmptyBlocksOfCodedSounds) {
    // Absolute codes double their low 7 bits: the first block is 10, 20, 30, the second is empty,
    // and the third is 40, 50. Read backwards across the blocks this gives 50 down to 10.
    auto item = BlockCodedItem({{CodedBlock(3, 8, 10, {0x80 | 10, 0x80 | 15}), 3},
                                {CodedBlock(1, 8, 0, {}), 0},
                                {CodedBlock(2, 8, 40, {0x80 | 25}), 2}});
    SpanSndReader reader(item);
    auto blocks = DecodeSnd(reader, "");
    ASSERT_TRUE(blocks);
    ReverseSamples(*blocks);
    EXPECT_EQ(Flatten(*blocks), (std::vector<uint8_t>{50, 40, 30, 20, 10}));
}

}  // namespace
