// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding of "SND" items into blocks of samples (8-bit unsigned mono, 11025 Hz):
// the item is decoded by the first encoding of the title data's codec table that
// recognises it (titledata/SoundCodecs.h holds the encodings, their layouts and
// their limits). Here: reading items from the resource files, external files from
// the preference folder, and what the player does with the decoded blocks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "titledata/SoundCodecs.h"

class CResMgr;
struct ResEntry;

using titledata::DecodeDeltaBlock;
using titledata::ISndReader;
using titledata::IsPlainFileName;
using titledata::kMaxCodedBlocks;
using titledata::kMaxExternalName;
using titledata::kSoundBlockSize;
using titledata::SndEncoding;
using titledata::SoundBlock;
using titledata::SoundBlocks;
using titledata::SpanSndReader;
using titledata::SplitIntoBlocks;

const char* DescribeSndEncoding(SndEncoding encoding);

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

// The item's samples, or nothing when it cannot be read or decoded. prefsFolder ends
// with '/'; an external file name must be a plain file name inside it.
std::optional<SoundBlocks> DecodeSnd(ISndReader& item, const std::string& prefsFolder,
                                     SndEncoding* encoding = nullptr);

// Reverses the order of all samples across the chain of blocks.
void ReverseSamples(SoundBlocks& blocks);
uint64_t TotalLength(const SoundBlocks& blocks);
// All samples in one vector, for tools and tests.
std::vector<uint8_t> Flatten(const SoundBlocks& blocks);
