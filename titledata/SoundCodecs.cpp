// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/SoundCodecs.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "titledata/SndEncoders.h"

namespace titledata {
namespace {

// 27 bytes of magic and two u32 fields come first, so the zlib stream starts at 35.
constexpr uint32_t kZlibHeaderSize = 35;
// The block table follows the 10-byte header.
constexpr uint32_t kBlockCodedHeaderSize = 10;
// Deflate cannot expand data by more than about 1032 to 1; a larger sample count
// can never be produced and is refused before anything is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;

// Row = step - 1, column = nibble: step × (k - 8) for k below 8, step × (k - 7) from
// 8 on; step 16 with nibble 15 is 127, the largest signed byte.
constexpr std::array<std::array<int8_t, 16>, 16> BuildDeltaTable() {
    // No nibble gives 0, since 7 is one step down and 8 one step up; row[8] is therefore the step
    // itself, which DecodeDeltaBlock uses for bit codes.
    std::array<std::array<int8_t, 16>, 16> table{};
    for (int row = 0; row < 16; ++row) {
        int step = row + 1;
        for (int k = 0; k < 16; ++k) {
            int delta = k < 8 ? step * (k - 8) : step * (k - 7);
            table[static_cast<size_t>(row)][static_cast<size_t>(k)] = static_cast<int8_t>(std::min(delta, 127));
        }
    }
    return table;
}
constexpr auto kDeltaTable = BuildDeltaTable();

// Silence-filled blocks are made for the whole length first and then filled by consecutive reads
// from `from`; any failed read, or a start past 32-bit offsets, fails the whole.
std::optional<SoundBlocks> ReadIntoBlocks(ISndReader& item, uint32_t from, uint64_t length) {
    auto blocks = SplitIntoBlocks(length);
    if (!blocks) return std::nullopt;
    uint64_t at = from;
    for (SoundBlock& b : *blocks) {
        if (at > UINT32_MAX || !item.ReadAt(static_cast<uint32_t>(at), b.data.get(), b.length)) return std::nullopt;
        at += b.length;
    }
    return blocks;
}

std::optional<SoundBlocks> CopyIntoBlocks(std::span<const uint8_t> samples) {
    auto blocks = SplitIntoBlocks(samples.size());
    if (!blocks) return std::nullopt;
    size_t at = 0;
    for (SoundBlock& b : *blocks) {
        std::memcpy(b.data.get(), samples.data() + at, b.length);
        at += b.length;
    }
    return blocks;
}

// ---- external file -------------------------------------------------------------

bool IsExternalFile(std::span<const uint8_t> head) {
    return head[0] == 'F' && head[1] == 'E' && head[2] == 0 && head[3] == 0;
}

std::optional<SoundBlocks> DecodeExternal(ISndReader& item, const SndDecodeContext& context) {
    std::string name;
    // The name is read a byte at a time from offset 4 up to its NUL; an item that ends first
    // fails.
    for (uint32_t at = 4;; ++at) {
        char c = 0;
        if (!item.ReadAt(at, &c, 1)) return std::nullopt;
        if (c == '\0') break;
        if (name.size() >= kMaxExternalName) return std::nullopt;  // 260 characters without a NUL
        name.push_back(c);
    }
    // Only a plain file name inside the preference folder: the item must not lead
    // the program to read any other file.
    if (context.prefsFolder.empty() || !IsPlainFileName(name) || !context.readFile) return std::nullopt;
    // The joined path is held to the same 259-character limit, and readFile alone turns the file's
    // bytes into samples.
    std::string path = context.prefsFolder + name;
    if (path.size() > kMaxExternalName) return std::nullopt;
    return context.readFile(path);
}

// ---- zlib ----------------------------------------------------------------------

bool IsZlib(std::span<const uint8_t> head) { return std::memcmp(head.data(), kZlibMagic, kZlibMagicSize) == 0; }

std::optional<SoundBlocks> DecodeZlib(ISndReader& item, const SndDecodeContext&) {
    std::array<uint8_t, 4> field{};
    if (!item.ReadAt(31, field.data(), 4)) return std::nullopt;
    const uint32_t compressed = le::U32(field, 0);
    if (!item.ReadAt(27, field.data(), 4)) return std::nullopt;
    const uint32_t samples = le::U32(field, 0);
    // A compressed size beyond the item, or a sample count the stream could never
    // give, is a damaged item.
    if (item.Size() < kZlibHeaderSize || compressed > item.Size() - kZlibHeaderSize) return std::nullopt;
    // Example: 100 compressed bytes allow at most 100 × 1032 + 1024 = 104224 samples, and this is
    // checked before inflated is allocated.
    if (samples > uint64_t{compressed} * kMaxInflateRatio + 1024) return std::nullopt;
    std::vector<uint8_t> source;
    std::vector<uint8_t> inflated;
    try {
        source.resize(compressed);
        inflated.resize(samples);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!item.ReadAt(kZlibHeaderSize, source.data(), compressed)) return std::nullopt;
    uLongf produced = samples;
    int result = uncompress(inflated.data(), &produced, source.data(), compressed);
    // The header's count is the sound's length: a stream that runs on is cut there;
    // one that ends short or is damaged fails the sound.
    bool cut = result == Z_BUF_ERROR && produced == samples;
    if ((result != Z_OK && !cut) || produced != samples) return std::nullopt;
    return CopyIntoBlocks(inflated);
}

// ---- block-coded ---------------------------------------------------------------

bool IsBlockCoded(std::span<const uint8_t> head) {
    // This is a loose test, tried after the two encodings with magic bytes: count 1..1000 at 0,
    // the i32 at 2 at least 1, and the u16 at 6 at most 10240.
    uint16_t count = le::U16(head, 0);
    return count >= 1 && count <= kMaxCodedBlocks && le::S32(head, 2) >= 1 && le::U16(head, 6) <= kSoundBlockSize;
}

// The block table is read whole before any block is made, and each block is made
// only once its coded bytes were read: a damaged table or a block that cannot be
// read fails before the blocks after it are allocated (up to 1000 blocks of 10 KB).
std::optional<SoundBlocks> DecodeBlockCoded(ISndReader& item, const SndDecodeContext&) {
    constexpr uint32_t kEntrySize = 8;
    std::array<uint8_t, 2> countField{};
    if (!item.ReadAt(0, countField.data(), 2)) return std::nullopt;
    // IsBlockCoded already held the count to 1..1000, and DecodeSoundItem decodes only after
    // recognising the head, so the table is at most 8000 bytes.
    const uint16_t count = le::U16(countField, 0);
    std::vector<uint8_t> table(size_t{count} * kEntrySize);
    if (!item.ReadAt(kBlockCodedHeaderSize, table.data(), static_cast<uint32_t>(table.size()))) return std::nullopt;
    SoundBlocks blocks;
    std::vector<uint8_t> coded;
    try {
        blocks.reserve(count);
        for (size_t at = 0; at < table.size(); at += kEntrySize) {
            // Each entry has a u32 offset at 0, a u16 coded size at 4 and a u16 decoded length at
            // 6; one coded buffer is reused for every block.
            coded.resize(le::U16(table, at + 4));
            if (!item.ReadAt(le::U32(table, at), coded.data(), static_cast<uint32_t>(coded.size()))) return std::nullopt;
            SoundBlock b;
            b.length = le::U16(table, at + 6);
            // The block length comes from the table rather than the block's own header; silence
            // fills any samples the stream does not produce, and the count DecodeDeltaBlock
            // returns goes unused.
            b.data = std::make_unique_for_overwrite<uint8_t[]>(std::max<uint32_t>(b.length, 1));
            std::fill_n(b.data.get(), b.length, uint8_t{128});
            DecodeDeltaBlock(coded, std::span<uint8_t>(b.data.get(), b.length));
            blocks.push_back(std::move(b));
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    return blocks;
}

// ---- raw -----------------------------------------------------------------------

bool IsRaw(std::span<const uint8_t>) { return true; }

std::optional<SoundBlocks> DecodeRaw(ISndReader& item, const SndDecodeContext&) {
    // Raw is the whole item; DecodeSoundItem reaches it only for an item of at least 10 bytes that
    // no other encoding took.
    return ReadIntoBlocks(item, 0, item.Size());
}

// Order matters: the two encodings with magic bytes come first, then block-coded's looser test,
// and raw last, which takes anything long enough. External file has no encoder.
constexpr std::array<SoundCodec, 4> kCodecs = {{
    {SndEncoding::ExternalFile, "external file", 4, IsExternalFile, DecodeExternal, nullptr},
    {SndEncoding::Zlib, "zlib", kZlibMagicSize, IsZlib, DecodeZlib, EncodeZlibSnd},
    {SndEncoding::BlockCoded, "block-coded", kBlockCodedHeaderSize, IsBlockCoded, DecodeBlockCoded, EncodeBlockCodedSnd},
    {SndEncoding::Raw, "raw", kRawHeadBytes, IsRaw, DecodeRaw, EncodeRawSnd},
}};

}  // namespace

std::span<const SoundCodec> SoundCodecs() { return kCodecs; }

// Precondition: step is 1..16 and code is 0..15, the table's bounds. Example: step 3, code 10
// gives 3 × 3 = 9.
int BlockCodedDelta(int step, int code) { return kDeltaTable[static_cast<size_t>(step - 1)][static_cast<size_t>(code)]; }

const SoundCodec& CodecOf(SndEncoding encoding) {
    for (const SoundCodec& codec : kCodecs) {
        if (codec.encoding == encoding) return codec;
    }
    return kCodecs.back();
}

std::optional<SoundBlocks> DecodeSoundItem(ISndReader& item, const SndDecodeContext& context, SndEncoding* encoding) {
    std::vector<uint8_t> head;
    // A failed head read stops the search instead of trying the next codec; *encoding is set
    // before decoding, so it names the encoding even when decoding fails.
    for (const SoundCodec& codec : kCodecs) {
        // The head reads no further than the item, so a short item at the end of its
        // file does not fail to load.
        if (item.Size() < codec.headBytes) continue;
        head.resize(codec.headBytes);
        if (!item.ReadAt(0, head.data(), codec.headBytes)) return std::nullopt;
        if (!codec.recognise(head)) continue;
        if (encoding) *encoding = codec.encoding;
        return codec.decode(item, context);
    }
    return std::nullopt;
}

const SoundCodec* OtherEncodingOf(std::span<const uint8_t> item) {
    for (const SoundCodec& codec : kCodecs) {
        // This follows the player's order without raw, on bytes already in memory; EncodeRawSnd
        // uses it to decide on its two leading silence bytes.
        if (codec.encoding == SndEncoding::Raw || item.size() < codec.headBytes) continue;
        if (codec.recognise(item.first(codec.headBytes))) return &codec;
    }
    return nullptr;
}

bool SpanSndReader::ReadAt(uint32_t offset, void* out, uint32_t count) {
    // offset is checked first so that size - offset cannot wrap; a read of 0 bytes at the very end
    // succeeds and copies nothing.
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
    return true;
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::optional<SoundBlocks> SplitIntoBlocks(uint64_t length) {
    SoundBlocks blocks;
    try {
        // A length of 0 gives an empty list rather than nothing; a length too large to reserve
        // throws length_error and, like bad_alloc, gives nothing.
        blocks.reserve(static_cast<size_t>((length + kSoundBlockSize - 1) / kSoundBlockSize));
        for (uint64_t at = 0; at < length; at += kSoundBlockSize) {
            SoundBlock b;
            b.length = static_cast<uint32_t>(std::min<uint64_t>(kSoundBlockSize, length - at));
            b.data = std::make_unique_for_overwrite<uint8_t[]>(b.length);
            std::fill_n(b.data.get(), b.length, uint8_t{128});
            blocks.push_back(std::move(b));
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
    return blocks;
}

uint32_t DecodeDeltaBlock(std::span<const uint8_t> coded, std::span<uint8_t> out) {
    constexpr size_t kStreamStart = 9;
    // A block shorter than its header writes nothing and answers 0.
    if (coded.size() < kStreamStart) return 0;
    const uint16_t samples = le::U16(coded, 0);
    const uint32_t group = coded[4];
    size_t written = 0;
    size_t at = kStreamStart;
    int current = coded[8];
    // put moves current even once out is full, and add clamps to 0..255 before putting, as the
    // encoder assumes.
    auto put = [&](int value) {
        current = value;
        if (written < out.size()) out[written++] = static_cast<uint8_t>(value);
    };
    auto add = [&](int delta) { put(std::clamp(current + delta, 0, 255)); };

    put(current);
    // The first sample is already out; remaining counts down the header's other samples and must
    // reach exactly 0 to end the loop before coded or out runs out.
    int32_t remaining = int32_t{samples} - 1;
    while (remaining != 0 && at < coded.size() && written < out.size()) {
        const uint8_t c = coded[at++];
        // Literal bytes 128..255 give (c × 2) & 255, so 228 gives 200; 64..127 repeat current c -
        // 64 times; anything below 64 is a group header.
        if (c >= 128) {
            put((c * 2) & 0xFF);
            remaining -= 1;
        } else if (c >= 64) {
            for (int n = 0; n < c - 64; ++n) put(current);
            remaining -= c - 64;
        } else {
            const auto& row = kDeltaTable[c & 15];
            // The high nibble is the mode and the low nibble the table row, step - 1; modes 0 and
            // 3 both decode as nibbles.
            const int mode = c >> 4;
            const int step = row[8];
            if (mode == 1) {
                for (uint32_t n = 0; n < group / 8 && at < coded.size(); ++n) {
                    uint8_t bits = coded[at++];
                    for (int b = 7; b >= 0; --b) add((bits >> b) & 1 ? step : -step);
                }
            } else if (mode == 2) {
                for (uint32_t n = 0; n < group / 4 && at < coded.size(); ++n) {
                    uint8_t codes = coded[at++];
                    // Two-bit codes, highest first, pick row[6..9]: with step 5, byte 0x1B gives
                    // -10, -5, +5, +10.
                    for (int shift = 6; shift >= 0; shift -= 2) add(row[6 + ((codes >> shift) & 3)]);
                }
            } else {
                for (uint32_t n = 0; n < group / 2 && at < coded.size(); ++n) {
                    uint8_t nibbles = coded[at++];
                    add(row[nibbles >> 4]);
                    add(row[nibbles & 15]);
                }
            }
            // A whole group is counted even when the stream ended inside it.
            remaining -= static_cast<int32_t>(group);
        }
    }
    // This is the header's count, whatever was written into out.
    return samples;
}

}  // namespace titledata
