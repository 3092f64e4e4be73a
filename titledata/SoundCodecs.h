// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encodings of "SND" items (8-bit unsigned mono samples, 11025 Hz, silence 128)
// as one table: what each is called, how its first bytes are recognised, how it is
// decoded and how the title's data writes it. The player walks the table in its
// order and decodes an item by the first encoding that recognises it; the data
// builder writes each sound with an encoder of the table and asks the table whether
// raw samples would read as another encoding. A new encoding is a row here.
//
// The encodings, in the order they are tried (all integers little-endian):
//   external file  "FE", 0, 0, then a file name ending with a NUL: the samples are
//                  the whole file, found in the preference folder;
//   zlib           the text "ZLIB COMMPRESSED DATA FILE" and a NUL, u32 sample count
//                  U at 27, u32 compressed size C at 31, C bytes of zlib stream at 35
//                  (music);
//   block-coded    u16 block count N (1..1000), i32 (at least 1), u16 (at most
//                  10240), 2 unread bytes, then N entries of (u32 offset, u16 coded
//                  size, u16 decoded length) and the delta-coded blocks (speech);
//   raw            anything else of at least 10 bytes: the whole item is samples
//                  (short effects).
// Samples are kept in blocks of at most 10240 bytes (block-coded items keep their
// own block lengths), so that no single large allocation is needed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace titledata {

inline constexpr uint32_t kSoundBlockSize = 10240;
inline constexpr uint16_t kMaxCodedBlocks = 1000;
inline constexpr size_t kMaxExternalName = 259;
inline constexpr char kZlibMagic[] = "ZLIB COMMPRESSED DATA FILE";  // 26 characters and the NUL
inline constexpr uint32_t kZlibMagicSize = sizeof(kZlibMagic);
// The player reads this much of an item before it takes it as raw samples.
inline constexpr uint32_t kRawHeadBytes = 10;

struct SoundBlock {
    std::unique_ptr<uint8_t[]> data;
    uint32_t length = 0;
};
using SoundBlocks = std::vector<SoundBlock>;

enum class SndEncoding { ExternalFile, Zlib, BlockCoded, Raw };

// Where an item's bytes come from. ReadAt is all-or-nothing.
class ISndReader {
public:
    virtual ~ISndReader() = default;
    virtual uint32_t Size() const = 0;
    virtual bool ReadAt(uint32_t offset, void* out, uint32_t count) = 0;
};

// An item held in memory; reads past its end fail.
class SpanSndReader final : public ISndReader {
public:
    explicit SpanSndReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint32_t Size() const override { return static_cast<uint32_t>(bytes_.size()); }
    bool ReadAt(uint32_t offset, void* out, uint32_t count) override;

private:
    std::span<const uint8_t> bytes_;
};

// What decoding needs besides the item: the preference folder (ending with '/')
// that external files are found in, and the reading of such a file.
struct SndDecodeContext {
    std::string prefsFolder;
    std::function<std::optional<SoundBlocks>(const std::string& path)> readFile;
};

struct SoundCodec {
    SndEncoding encoding;
    const char* name;
    // The item's first bytes that `recognise` looks at; a shorter item is never of
    // this encoding.
    uint32_t headBytes;
    bool (*recognise)(std::span<const uint8_t> head);
    std::optional<SoundBlocks> (*decode)(ISndReader& item, const SndDecodeContext& context);
    // Null for an encoding the title's data does not write.
    std::vector<uint8_t> (*encode)(std::span<const uint8_t> samples);
};

// Every encoding, in the order the player tries them; raw is last.
std::span<const SoundCodec> SoundCodecs();
const SoundCodec& CodecOf(SndEncoding encoding);

// The item's samples by the first encoding that recognises its head, or nothing
// when it cannot be read or decoded; *encoding (when given) names that encoding.
std::optional<SoundBlocks> DecodeSoundItem(ISndReader& item, const SndDecodeContext& context,
                                           SndEncoding* encoding = nullptr);

// The encoding other than raw that an item of these bytes would be taken for;
// nullptr when it would be raw.
const SoundCodec* OtherEncodingOf(std::span<const uint8_t> item);

// ceil(length / 10240) blocks, none empty, filled with silence; nothing when memory
// is short.
std::optional<SoundBlocks> SplitIntoBlocks(uint64_t length);

// Decodes one delta-coded block into out (its decoded length) and answers the
// sample count from the block's header. Nothing is written past out, nothing read
// past coded; samples the stream does not produce keep their values.
uint32_t DecodeDeltaBlock(std::span<const uint8_t> coded, std::span<uint8_t> out);

// The change a code of a delta group makes at a step of 1..16: a nibble code
// 0..15 adds step × (code - 8) below 8 and step × (code - 7) from 8 on, at most 127;
// a pair code c is nibble 6 + c, and a bit is minus or plus nibble 8.
int BlockCodedDelta(int step, int code);

// Whether an external file name may be used: a plain file name, with no path
// separator and no "..", that is not empty.
bool IsPlainFileName(const std::string& name);

}  // namespace titledata
