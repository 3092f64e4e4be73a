// SPDX-License-Identifier: GPL-3.0-or-later
// The table of sound encodings: each encoding the title's data writes reads back
// through the table, and raw samples never read as another encoding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "titledata/SndEncoders.h"
#include "titledata/SoundCodecs.h"

namespace {

using namespace titledata;

std::vector<uint8_t> Wave(size_t n) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(128 + (static_cast<int>(i * 7) % 90) - 45);
    return out;
}

std::vector<uint8_t> Flat(const SoundBlocks& blocks) {
    std::vector<uint8_t> out;
    for (const SoundBlock& b : blocks) out.insert(out.end(), b.data.get(), b.data.get() + b.length);
    return out;
}

TEST(SoundCodecs, RawIsTriedLastAndEveryEncodingHasItsOwnName) {
    const auto codecs = SoundCodecs();
    ASSERT_FALSE(codecs.empty());
    EXPECT_EQ(codecs.back().encoding, SndEncoding::Raw);
    std::set<std::string> names;
    for (const SoundCodec& codec : codecs) {
        EXPECT_TRUE(names.insert(codec.name).second) << codec.name;
        EXPECT_EQ(&CodecOf(codec.encoding), &codec);
    }
}

// What an encoder writes is taken for its own encoding by the table's walk and
// decodes to the samples (the block coder within its tolerance), over one block
// and over several.
TEST(SoundCodecs, WhatEachEncoderWritesDecodesThroughTheTable) {
    for (const SoundCodec& codec : SoundCodecs()) {
        if (!codec.encode) continue;
        for (size_t length : {size_t{40}, size_t{kSoundBlockSize + 17}}) {
            const std::vector<uint8_t> samples = Wave(length);
            const std::vector<uint8_t> item = codec.encode(samples);
            SpanSndReader reader(item);
            SndEncoding found = SndEncoding::ExternalFile;
            const auto blocks = DecodeSoundItem(reader, {}, &found);
            ASSERT_TRUE(blocks.has_value()) << codec.name << " " << length;
            EXPECT_EQ(found, codec.encoding) << codec.name;
            const std::vector<uint8_t> decoded = Flat(*blocks);
            ASSERT_EQ(decoded.size(), samples.size()) << codec.name;
            int worst = 0;
            for (size_t i = 0; i < samples.size(); ++i) worst = std::max(worst, std::abs(decoded[i] - samples[i]));
            EXPECT_LE(worst, codec.encoding == SndEncoding::BlockCoded ? kBlockCoderTolerance : 0) << codec.name;
        }
    }
}

// Samples whose first bytes are another encoding's header: the table names that
// encoding, and the raw encoder leads them with silence so that they play as raw.
TEST(SoundCodecs, RawSamplesThatLookLikeAnotherEncodingAreLedBySilence) {
    std::vector<uint8_t> zlibLike(kZlibMagic, kZlibMagic + kZlibMagicSize);
    zlibLike.resize(60, 128);
    const struct {
        SndEncoding lookalike;
        std::vector<uint8_t> samples;
    } cases[] = {
        {SndEncoding::ExternalFile, {'F', 'E', 0, 0, 'x', 0, 128, 128, 128, 128}},
        {SndEncoding::Zlib, zlibLike},
        {SndEncoding::BlockCoded, {1, 0, 9, 0, 0, 0, 0, 4, 0, 0, 130, 126}},
    };
    for (const auto& c : cases) {
        const SoundCodec* other = OtherEncodingOf(c.samples);
        ASSERT_NE(other, nullptr) << CodecOf(c.lookalike).name;
        EXPECT_EQ(other->encoding, c.lookalike);
        const std::vector<uint8_t> item = EncodeRawSnd(c.samples);
        EXPECT_EQ(OtherEncodingOf(item), nullptr) << CodecOf(c.lookalike).name;
        SpanSndReader reader(item);
        SndEncoding found = SndEncoding::ExternalFile;
        const auto blocks = DecodeSoundItem(reader, {}, &found);
        ASSERT_TRUE(blocks.has_value());
        EXPECT_EQ(found, SndEncoding::Raw);
        const std::vector<uint8_t> decoded = Flat(*blocks);
        ASSERT_EQ(decoded.size(), c.samples.size() + 2);
        EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), decoded.begin() + 2));
    }
    EXPECT_EQ(OtherEncodingOf(Wave(100)), nullptr);
}

// An external file is read only by its plain name inside the preference folder,
// through the reader the player gives.
TEST(SoundCodecs, AnExternalFileIsReadByItsPlainNameInThePreferenceFolder) {
    std::vector<std::string> asked;
    const SndDecodeContext context{"/prefs/", [&](const std::string& path) -> std::optional<SoundBlocks> {
                                       asked.push_back(path);
                                       return SplitIntoBlocks(5);
                                   }};
    auto item = [](const std::string& name) {
        std::vector<uint8_t> bytes = {'F', 'E', 0, 0};
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        bytes.resize(std::max<size_t>(bytes.size(), 10), 0);
        return bytes;
    };
    for (const std::string& refused : {std::string("../x.wav"), std::string("a/b.wav"), std::string("")}) {
        const auto bytes = item(refused);
        SpanSndReader reader(bytes);
        EXPECT_FALSE(DecodeSoundItem(reader, context).has_value()) << refused;
    }
    EXPECT_TRUE(asked.empty());
    const auto bytes = item("hum.raw");
    SpanSndReader reader(bytes);
    SndEncoding found = SndEncoding::Raw;
    const auto blocks = DecodeSoundItem(reader, context, &found);
    ASSERT_TRUE(blocks.has_value());
    EXPECT_EQ(found, SndEncoding::ExternalFile);
    EXPECT_EQ(asked, (std::vector<std::string>{"/prefs/hum.raw"}));
}

}  // namespace
