// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the sound tests: a wave device that keeps a copy of every
// buffer written to it, builders of "SND" items in each encoding, and a sound host
// over real resource files.

#include <gtest/gtest.h>
#include <zlib.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/audio/HeadlessPumpTimer.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "sound/SoundManager.h"

namespace soundtest {

// The headless device, plus a copy of each buffer at the moment it was written.
class SpyWaveOut final : public platform::IWaveOut {
public:
    explicit SpyWaveOut(platform::IClock& clock) : inner(clock) {}
    platform::WaveResult QueryFormat(const platform::WaveFormat& f) override { return inner.QueryFormat(f); }
    platform::WaveResult Open(const platform::WaveFormat& f) override { return inner.Open(f); }
    bool IsOpen() const override { return inner.IsOpen(); }
    platform::WaveResult Prepare(platform::WaveHeader& h) override { return inner.Prepare(h); }
    platform::WaveResult Unprepare(platform::WaveHeader& h) override { return inner.Unprepare(h); }
    // The buffer is copied before it is handed to the inner device, so each entry of written holds
    // the bytes as they were at this Write, even if the caller later refills the same buffer.
    platform::WaveResult Write(platform::WaveHeader& h) override {
        written.emplace_back(h.data, h.data + h.length);
        return inner.Write(h);
    }
    bool IsDone(const platform::WaveHeader& h) override { return inner.IsDone(h); }
    platform::WaveResult Pause() override { return inner.Pause(); }
    platform::WaveResult Restart() override { return inner.Restart(); }
    platform::WaveResult Reset() override { return inner.Reset(); }
    platform::WaveResult Close() override { return inner.Close(); }
    platform::WaveResult GetVolume(uint32_t* v) override { return inner.GetVolume(v); }
    platform::WaveResult SetVolume(uint32_t v) override { return inner.SetVolume(v); }
    platform::WaveResult GetCaps(platform::WaveCaps* c) override { return inner.GetCaps(c); }

    // Public, so that tests can script the wrapped device and read its state directly.
    platform::HeadlessWaveOut inner;
    // One vector per Write call, kept in call order; an empty buffer still adds an empty entry.
    std::vector<std::vector<uint8_t>> written;
};

inline std::vector<uint8_t> Filled(size_t count, uint8_t value) { return std::vector<uint8_t>(count, value); }

// Parts are joined in argument order, e.g. Concat({{1}, {2, 3}}) gives {1, 2, 3}.
inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One coded block: S, 2 unread bytes, G, 3 unread bytes, the first sample, the stream.
inline std::vector<uint8_t> CodedBlock(uint16_t samples, uint8_t group, uint8_t first, std::vector<uint8_t> stream) {
    // The header is 9 bytes: the sample count little-endian at bytes 0-1, the group at byte 4, the
    // first sample at byte 8, and zeros at bytes 2-3 and 5-7; the stream starts at byte 9. So
    // CodedBlock(5, 8, 0x80, {0x44}) is 10 bytes long.
    std::vector<uint8_t> out(9 + stream.size(), 0);
    le::PutU16(out, 0, samples);
    out[4] = group;
    out[8] = first;
    std::copy(stream.begin(), stream.end(), out.begin() + 9);
    return out;
}

struct CodedEntry {
    std::vector<uint8_t> coded;
    // Written into this block's table entry; it may differ from what the stream decodes to, which
    // lets tests cut or pad a block.
    uint16_t decodedLength;
};

// A block-coded item; the entries' offsets point at the coded blocks laid out in order.
inline std::vector<uint8_t> BlockCodedItem(const std::vector<CodedEntry>& blocks, uint16_t count = 0) {
    // Layout: a 10-byte header (u16 count, u32 1, u16 10240, u16 0), then an 8-byte entry per
    // block (u32 offset, u16 coded size, u16 decoded length), then the coded blocks back to back.
    std::vector<uint8_t> out;
    // A nonzero count changes only the header field; the table still has one entry per block, so
    // tests can claim more entries than exist.
    le::AppendU16(out, count ? count : static_cast<uint16_t>(blocks.size()));
    le::AppendU32(out, 1);
    le::AppendU16(out, 10240);
    le::AppendU16(out, 0);
    // The first block sits right after the table. For example, two blocks of 10 and 11 bytes get
    // offsets 10 + 16 = 26 and 36.
    uint32_t offset = static_cast<uint32_t>(10 + 8 * blocks.size());
    for (const auto& b : blocks) {
        le::AppendU32(out, offset);
        le::AppendU16(out, static_cast<uint16_t>(b.coded.size()));
        le::AppendU16(out, b.decodedLength);
        offset += static_cast<uint32_t>(b.coded.size());
    }
    for (const auto& b : blocks) out.insert(out.end(), b.coded.begin(), b.coded.end());
    return out;
}

// Layout: the magic text with its terminating NUL (sizeof counts it), a u32 sample count at the
// next offset, a u32 compressed size after that, and then the zlib stream. A negative
// claimedSamples writes the true count.
inline std::vector<uint8_t> ZlibItem(const std::vector<uint8_t>& samples, int64_t claimedSamples = -1) {
    uLongf size = compressBound(samples.size());
    std::vector<uint8_t> stream(size);
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function that yields a value;
    // a compression failure marks the test as failed, and the item is still built.
    EXPECT_EQ(compress(stream.data(), &size, samples.data(), samples.size()), Z_OK);
    stream.resize(size);
    const char magic[] = "ZLIB COMMPRESSED DATA FILE";
    std::vector<uint8_t> out(magic, magic + sizeof(magic));
    le::AppendU32(out, claimedSamples < 0 ? static_cast<uint32_t>(samples.size()) : static_cast<uint32_t>(claimedSamples));
    le::AppendU32(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

inline std::vector<uint8_t> ExternalItem(const std::string& name) {
    // The length-taking constructor is needed: built from the literal alone, the string would stop
    // at the first NUL and lose both zero bytes.
    std::string text = std::string("FE\0\0", 4) + name + '\0';
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A host over one folder of resource files "MrblKnt<m>.res".
class FakeSoundHost final : public ISoundHost {
public:
    explicit FakeSoundHost(std::string folder) : folder_(std::move(folder)) {}
    // A sound number picks its module by thousands, so 4003 gives files[4]. Negative numbers, and
    // any number from 10000 up (12001 gives 12), get nullptr.
    CResMgr* SoundResMgr(int number) override {
        if (number < 0 || number / 1000 >= 10) return nullptr;
        return &files[number / 1000];
    }
    // Each call is counted even when the open fails. The folder is joined to the file name with no
    // separator added, and the module index is not range-checked here.
    bool OpenModuleFile(int module) override {
        ++opens;
        return files[module].Open(folder_ + "MrblKnt" + std::to_string(module) + ".res");
    }
    void CloseModuleFile(int module) override {
        ++closes;
        files[module].Close();
    }
    std::string PrefsFolder() override { return prefsFolder; }
    int MixerRate() override { return 11025; }
    int LegacyMixBufferSize() override { return 1750; }
    VolumeSetting Volume() override { return volume; }
    // Only a message that was actually taken is added to handled; an empty queue answers None
    // without recording anything.
    Message HandleOneMessage() override {
        if (messages.empty()) return Message::None;
        Message m = messages.front();
        messages.pop_front();
        handled.push_back(m);
        return m;
    }

    // Indexed by module number, the same thousands digit SoundResMgr uses.
    CResMgr files[10];
    std::string prefsFolder;
    VolumeSetting volume;
    std::deque<Message> messages;
    std::vector<Message> handled;
    int opens = 0, closes = 0;

private:
    std::string folder_;
};

}  // namespace soundtest
