#include "sound/SndDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/files/Files.h"
#include "base/ByteOrder.h"
#include "resources/ResMgr.h"

namespace {

constexpr char kZlibMagic[] = "ZLIB COMMPRESSED DATA FILE";  // 26 characters and the NUL
constexpr uint32_t kZlibMagicSize = sizeof(kZlibMagic);
constexpr uint32_t kZlibHeaderSize = 35;
constexpr uint32_t kProbeSize = 100;
// Deflate cannot expand data by more than about 1032 to 1; a larger sample count
// can never be produced and is refused before anything is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;

// Row = step - 1, column = nibble: step × (k - 8) for k below 8, step × (k - 7) from
// 8 on; step 16 with nibble 15 is 127, the largest signed byte.
constexpr std::array<std::array<int8_t, 16>, 16> BuildDeltaTable() {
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

std::optional<SoundBlocks> DecodeExternal(ISndReader& item, const std::string& prefsFolder) {
    std::string name;
    for (uint32_t at = 4;; ++at) {
        char c = 0;
        if (!item.ReadAt(at, &c, 1)) return std::nullopt;
        if (c == '\0') break;
        if (name.size() >= kMaxExternalName) return std::nullopt;  // 260 characters without a NUL
        name.push_back(c);
    }
    // Only a plain file name inside the preference folder: the item must not lead
    // the program to read any other file.
    if (prefsFolder.empty() || !IsPlainFileName(name)) return std::nullopt;
    std::string path = prefsFolder + name;
    if (path.size() > kMaxExternalName) return std::nullopt;
    platform::BinaryFile file;
    if (!file.Open(path)) return std::nullopt;
    auto length = file.SeekEnd();
    if (!length || !file.Seek(0)) return std::nullopt;
    auto blocks = SplitIntoBlocks(*length);
    if (!blocks) return std::nullopt;
    for (SoundBlock& b : *blocks) {
        if (!file.Read(b.data.get(), b.length)) return std::nullopt;
    }
    return blocks;
}

std::optional<SoundBlocks> DecodeZlib(ISndReader& item) {
    std::array<uint8_t, 4> field{};
    if (!item.ReadAt(31, field.data(), 4)) return std::nullopt;
    const uint32_t compressed = le::U32(field, 0);
    if (!item.ReadAt(27, field.data(), 4)) return std::nullopt;
    const uint32_t samples = le::U32(field, 0);
    // A compressed size beyond the item, or a sample count the stream could never
    // give, is a damaged item.
    if (item.Size() < kZlibHeaderSize || compressed > item.Size() - kZlibHeaderSize) return std::nullopt;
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

bool IsBlockCodedHeader(std::span<const uint8_t> header) {
    uint16_t count = le::U16(header, 0);
    return count >= 1 && count <= kMaxCodedBlocks && le::S32(header, 2) >= 1 && le::U16(header, 6) <= kSoundBlockSize;
}

// The block table is read whole before any block is made, and each block is made
// only once its coded bytes were read: a damaged table or a block that cannot be
// read fails before the blocks after it are allocated (up to 1000 blocks of 10 KB).
std::optional<SoundBlocks> DecodeBlockCoded(ISndReader& item, uint16_t count) {
    constexpr uint32_t kEntrySize = 8;
    std::vector<uint8_t> table(size_t{count} * kEntrySize);
    if (!item.ReadAt(10, table.data(), static_cast<uint32_t>(table.size()))) return std::nullopt;
    SoundBlocks blocks;
    std::vector<uint8_t> coded;
    try {
        blocks.reserve(count);
        for (size_t at = 0; at < table.size(); at += kEntrySize) {
            coded.resize(le::U16(table, at + 4));
            if (!item.ReadAt(le::U32(table, at), coded.data(), static_cast<uint32_t>(coded.size()))) return std::nullopt;
            SoundBlock b;
            b.length = le::U16(table, at + 6);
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

}  // namespace

const char* DescribeSndEncoding(SndEncoding encoding) {
    switch (encoding) {
        case SndEncoding::ExternalFile: return "external file";
        case SndEncoding::Zlib: return "zlib";
        case SndEncoding::BlockCoded: return "block-coded";
        case SndEncoding::Raw: return "raw";
    }
    return "unknown";
}

uint32_t ResItemSndReader::Size() const { return entry_.size; }

bool ResItemSndReader::ReadAt(uint32_t offset, void* out, uint32_t count) {
    entry_.position = offset;
    return files_.Read(out, entry_, count);
}

bool SpanSndReader::ReadAt(uint32_t offset, void* out, uint32_t count) {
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

void ReverseSamples(SoundBlocks& blocks) {
    if (blocks.empty()) return;
    size_t lo = 0, hi = blocks.size() - 1;
    uint32_t i = 0, j = blocks[hi].length;
    for (;;) {
        // Skip to the next byte from each end.
        while (lo < blocks.size() && i >= blocks[lo].length) {
            ++lo;
            i = 0;
        }
        while (j == 0) {
            if (hi == 0) return;
            --hi;
            j = blocks[hi].length;
        }
        if (lo > hi || (lo == hi && i >= j - 1)) return;
        std::swap(blocks[lo].data[i], blocks[hi].data[j - 1]);
        ++i;
        --j;
    }
}

uint64_t TotalLength(const SoundBlocks& blocks) {
    uint64_t total = 0;
    for (const SoundBlock& b : blocks) total += b.length;
    return total;
}

std::vector<uint8_t> Flatten(const SoundBlocks& blocks) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(TotalLength(blocks)));
    for (const SoundBlock& b : blocks) out.insert(out.end(), b.data.get(), b.data.get() + b.length);
    return out;
}

uint32_t DecodeDeltaBlock(std::span<const uint8_t> coded, std::span<uint8_t> out) {
    constexpr size_t kStreamStart = 9;
    if (coded.size() < kStreamStart) return 0;
    const uint16_t samples = le::U16(coded, 0);
    const uint32_t group = coded[4];
    size_t written = 0;
    size_t at = kStreamStart;
    int current = coded[8];
    auto put = [&](int value) {
        current = value;
        if (written < out.size()) out[written++] = static_cast<uint8_t>(value);
    };
    auto add = [&](int delta) { put(std::clamp(current + delta, 0, 255)); };

    put(current);
    int32_t remaining = int32_t{samples} - 1;
    while (remaining != 0 && at < coded.size() && written < out.size()) {
        const uint8_t c = coded[at++];
        if (c >= 128) {
            put((c * 2) & 0xFF);
            remaining -= 1;
        } else if (c >= 64) {
            for (int n = 0; n < c - 64; ++n) put(current);
            remaining -= c - 64;
        } else {
            const auto& row = kDeltaTable[c & 15];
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
                    for (int shift = 6; shift >= 0; shift -= 2) add(row[6 + ((codes >> shift) & 3)]);
                }
            } else {
                for (uint32_t n = 0; n < group / 2 && at < coded.size(); ++n) {
                    uint8_t nibbles = coded[at++];
                    add(row[nibbles >> 4]);
                    add(row[nibbles & 15]);
                }
            }
            remaining -= static_cast<int32_t>(group);
        }
    }
    return samples;
}

std::optional<SoundBlocks> DecodeSnd(ISndReader& item, const std::string& prefsFolder, SndEncoding* encoding) {
    std::array<uint8_t, 4> start{};
    if (!item.ReadAt(0, start.data(), 2) || !item.ReadAt(2, start.data() + 2, 2)) return std::nullopt;
    auto found = [&](SndEncoding e) {
        if (encoding) *encoding = e;
    };
    if (start[0] == 'F' && start[1] == 'E' && start[2] == 0 && start[3] == 0) {
        found(SndEncoding::ExternalFile);
        return DecodeExternal(item, prefsFolder);
    }
    // The probe reads no further than the item, so a short item at the end of its
    // file does not fail to load.
    std::array<uint8_t, kProbeSize> probe{};
    const uint32_t probeSize = std::min(kProbeSize, item.Size());
    if (!item.ReadAt(0, probe.data(), probeSize)) return std::nullopt;
    if (probeSize >= kZlibMagicSize && std::memcmp(probe.data(), kZlibMagic, kZlibMagicSize) == 0) {
        found(SndEncoding::Zlib);
        return DecodeZlib(item);
    }
    std::array<uint8_t, 10> header{};
    if (item.Size() < header.size() || !item.ReadAt(0, header.data(), header.size())) return std::nullopt;
    if (IsBlockCodedHeader(header)) {
        found(SndEncoding::BlockCoded);
        return DecodeBlockCoded(item, le::U16(header, 0));
    }
    found(SndEncoding::Raw);
    return ReadIntoBlocks(item, 0, item.Size());
}
