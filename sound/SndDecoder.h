#pragma once
// Decoding of "SND" items into blocks of samples (8-bit unsigned mono, 11025 Hz).
// Four encodings, tested in this order (all integers little-endian):
//   external file  "FE", 0, 0, then a file name ending with a NUL: the samples are
//                  the whole file, found in the preference folder;
//   zlib           the text "ZLIB COMMPRESSED DATA FILE" and a NUL, u32 sample count
//                  U at 27, u32 compressed size C at 31, C bytes of zlib stream at 35;
//   block-coded    u16 block count N (1..1000), i32 (at least 1), u16 (at most
//                  10240), 2 unread bytes, then N entries of (u32 offset, u16 coded
//                  size, u16 decoded length) and the delta-coded blocks;
//   raw            anything else: the whole item is samples.
// Samples are kept in blocks of at most 10240 bytes (block-coded items keep their
// own block lengths), so that no single large allocation is needed.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CResMgr;
struct ResEntry;

inline constexpr uint32_t kSoundBlockSize = 10240;
inline constexpr uint16_t kMaxCodedBlocks = 1000;
inline constexpr size_t kMaxExternalName = 259;

struct SoundBlock {
    std::unique_ptr<uint8_t[]> data;
    uint32_t length = 0;
};
using SoundBlocks = std::vector<SoundBlock>;

enum class SndEncoding { ExternalFile, Zlib, BlockCoded, Raw };
const char* DescribeSndEncoding(SndEncoding encoding);

// Where an item's bytes come from. ReadAt is all-or-nothing.
class ISndReader {
public:
    virtual ~ISndReader() = default;
    virtual uint32_t Size() const = 0;
    virtual bool ReadAt(uint32_t offset, void* out, uint32_t count) = 0;
};

// An item of a resource file. As with every resource read, a read may run on past
// the item's end into the bytes that follow it in the file.
class ResItemSndReader final : public ISndReader {
public:
    ResItemSndReader(CResMgr& files, ResEntry& entry) : files_(files), entry_(entry) {}
    uint32_t Size() const override;
    bool ReadAt(uint32_t offset, void* out, uint32_t count) override;

private:
    CResMgr& files_;
    ResEntry& entry_;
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

// The item's samples, or nothing when it cannot be read or decoded. prefsFolder ends
// with '/'; an external file name must be a plain file name inside it.
std::optional<SoundBlocks> DecodeSnd(ISndReader& item, const std::string& prefsFolder,
                                     SndEncoding* encoding = nullptr);

// Decodes one delta-coded block into out (its decoded length) and answers the
// sample count from the block's header. Nothing is written past out, nothing read
// past coded; samples the stream does not produce keep their values.
uint32_t DecodeDeltaBlock(std::span<const uint8_t> coded, std::span<uint8_t> out);

// ceil(length / 10240) blocks, none empty, filled with silence; nothing when memory
// is short.
std::optional<SoundBlocks> SplitIntoBlocks(uint64_t length);
// Reverses the order of all samples across the chain of blocks.
void ReverseSamples(SoundBlocks& blocks);
uint64_t TotalLength(const SoundBlocks& blocks);
// All samples in one vector, for tools and tests.
std::vector<uint8_t> Flatten(const SoundBlocks& blocks);

// Whether an external file name may be used: a plain file name, with no path
// separator and no "..", that is not empty.
bool IsPlainFileName(const std::string& name);
