// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SndDecoder.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "resources/ResMgr.h"

namespace {

// An external file's samples: the whole file.
std::optional<SoundBlocks> ReadExternalFile(const std::string& path) {
    platform::BinaryFile file;
    if (!file.Open(path)) return std::nullopt;
    // Fails when the end cannot be found or the file cannot be rewound to its start for reading.
    auto length = file.SeekEnd();
    if (!length || !file.Seek(0)) return std::nullopt;
    auto blocks = SplitIntoBlocks(*length);
    if (!blocks) return std::nullopt;
    for (SoundBlock& b : *blocks) {
        // Each read must fill its whole block, so a short file fails as a whole rather than
        // yielding partial samples.
        if (!file.Read(b.data.get(), b.length)) return std::nullopt;
    }
    return blocks;
}

}  // namespace

const char* DescribeSndEncoding(SndEncoding encoding) {
    // The first codec in the table with this encoding names it.
    for (const titledata::SoundCodec& codec : titledata::SoundCodecs()) {
        if (codec.encoding == encoding) return codec.name;
    }
    return "unknown";
}

uint32_t ResItemSndReader::Size() const { return entry_.size; }

bool ResItemSndReader::ReadAt(uint32_t offset, void* out, uint32_t count) {
    // entry_ is a reference, so moving its position here also moves it in the caller's entry.
    entry_.position = offset;
    return files_.Read(out, entry_, count);
}

// Two cursors meet in the middle: lo/i from the front and hi/j (one past) from the back, each
// skipping empty blocks. [A B][C] swaps A and C to [C B][A]; then j hits 0, hi steps to block 0
// with j = 2, and i = 1 is not below j - 1, so B stays.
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
        // Stops once the cursors meet or cross; in an odd count the middle sample stays in place.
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

std::optional<SoundBlocks> DecodeSnd(ISndReader& item, const std::string& prefsFolder, SndEncoding* encoding) {
    // External files named by an item are read from prefsFolder through ReadExternalFile.
    return titledata::DecodeSoundItem(item, {prefsFolder, ReadExternalFile}, encoding);
}
