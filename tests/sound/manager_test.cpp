// SPDX-License-Identifier: GPL-3.0-or-later
// The sound manager: loading by number, the cache, playing on voices, stopping,
// play-and-wait and activation, over a real resource file and the headless device.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/clock/HeadlessClock.h"
#include "resources/ResFileWriter.h"
#include "sound/SoundManager.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TestSupport.h"

using platform::WaveResult;
using soundtest::BlockCodedItem;
using soundtest::CodedBlock;
using soundtest::Filled;

namespace {

// A 25000-sample sound with no silence value in it, so that it can be found in the
// device's recording.
std::vector<uint8_t> Voice(size_t size, uint8_t start) {
    auto v = test::Pattern(size, start);
    // Replacing 128 with 129 keeps the silence value out of the sound, so the sound can be found
    // among the silence in the recording.
    for (auto& s : v) {
        if (s == 128) s = 129;
    }
    // The two zero bytes are also played, since a raw item keeps its header bytes as samples.
    v[0] = v[1] = 0;  // a block count of 0: raw
    return v;
}

bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    // Searches for a contiguous run, not for scattered samples.
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResFileWriter writer;
        writer.Add("SND", 4001, longSound);
        writer.Add("SND", 4002, Voice(10000, 50));
        // 4003 decodes to 90 and then 99 samples of 120. The middle block is empty, and the third
        // block has no stream, so it gives its first sample 20 and then silence up to its 100
        // samples.
        writer.Add("SND", 4003, BlockCodedItem({{CodedBlock(100, 8, 90, {0x80 | 60, 0x7F, 0x40 + 35}), 100},
                                                 {CodedBlock(1, 8, 0, {}), 0},
                                                 {CodedBlock(100, 8, 20, {}), 100}}));
        writer.Add("SND", 4004, Voice(20480, 1));
        ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt4.res")));
    }
    bool Open() { return sound.Open(); }
    // What the device played, once it has had the time to play what it holds.
    std::vector<uint8_t> Played() {
        clock.Advance(1000);
        return device.Recording();
    }
    void PlayOut() {
        // The bound of 100000 polls stops a sound that never ends from hanging the test; the
        // ASSERT then reports it.
        for (int i = 0; i < 100000 && sound.IsPlaying(-1); ++i) {
        }
        ASSERT_FALSE(sound.IsPlaying(-1));
    }

    test::TempDir dir;
    std::vector<uint8_t> longSound = Voice(25000, 5);
    soundtest::FakeSoundHost host{dir.Path()};
    platform::HeadlessClock clock{0, 1};
    platform::HeadlessWaveOut device{clock};
    platform::HeadlessPumpTimer timer;
    SoundMixer mixer;
    // Declared after everything it uses, so the host, mixer, device, timer and clock are built
    // before the manager and destroyed after it.
    SoundManager sound{host, mixer, MixerServices{&device, &timer, &clock, false}};
};

TEST_F(SoundManagerTest, OpenEnablesAndLeavesTheVolumeAlone) {
    device.SetVolume(0x12341234);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(sound.Enabled());
    uint32_t volume = 0;
    device.GetVolume(&volume);
    // Open with no custom volume setting leaves the device volume as it was.
    EXPECT_EQ(volume, 0x12341234u);
}

struct VolumeCase {
    int32_t percent;
    uint32_t expected;
};
class CustomVolumeTest : public SoundManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(CustomVolumeTest, SetsBothHalves) {
    host.volume = {true, GetParam().percent};
    ASSERT_TRUE(Open());
    uint32_t volume = 0;
    device.GetVolume(&volume);
    EXPECT_EQ(volume, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Percentages, CustomVolumeTest,
                         ::testing::Values(VolumeCase{0, 0}, VolumeCase{14, 0x23D623D6}, VolumeCase{50, 0x7FFF7FFF},
                                           VolumeCase{100, 0xFFFFFFFF}));

TEST_F(SoundManagerTest, RefusedDeviceLeavesSoundOff) {
    device.SetScript({.open = WaveResult::NoDriver});
    EXPECT_FALSE(Open());
    // Every call below must do nothing harmful with sound off, and nothing is loaded into the
    // cache.
    EXPECT_EQ(sound.Play(4001, 0), -1);
    EXPECT_FALSE(sound.IsPlaying(-1));
    sound.StopVoice(1);
    sound.StopAll();
    sound.PlayAndWait(4001, 50);
    EXPECT_EQ(sound.CachedCount(), 0u);
}

TEST_F(SoundManagerTest, PlayedSoundReachesTheDeviceWhole) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(sound.Play(4001, 0), 1);
    EXPECT_TRUE(sound.IsPlaying(1));
    EXPECT_TRUE(sound.IsPlaying(-1));
    PlayOut();
    EXPECT_TRUE(Contains(Played(), longSound));
}

TEST_F(SoundManagerTest, VoiceOutsideOneToEightTakesAFreeOne) {
    ASSERT_TRUE(Open());
    // Voice 9 is out of range, so the first free voice, 1, is taken. Voice 0 then takes 2, and an
    // explicit 5 is kept as given.
    EXPECT_EQ(sound.Play(4001, 9), 1);
    EXPECT_EQ(sound.Play(4002, 0), 2);
    EXPECT_EQ(sound.Play(4002, 5), 5);
    EXPECT_FALSE(sound.IsPlaying(0));
    EXPECT_FALSE(sound.IsPlaying(9));
    EXPECT_TRUE(sound.IsPlaying(5));
}

TEST_F(SoundManagerTest, BackwardsCopyIsCachedApart) {
    ASSERT_TRUE(Open());
    const LoadedSound* forward = sound.Load(4001);
    const LoadedSound* backward = sound.Load(-4001);
    ASSERT_TRUE(forward && backward);
    EXPECT_NE(forward, backward);
    EXPECT_EQ(sound.CachedCount(), 2u);
    EXPECT_EQ(backward->number, -4001);
    auto reversed = Flatten(forward->blocks);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Flatten(backward->blocks), reversed);
    // A second load of the same number returns the cached copy, and playing a cached sound adds no
    // entry.
    EXPECT_EQ(sound.Load(4001), forward);
    sound.Play(4001, 0);
    EXPECT_EQ(sound.CachedCount(), 2u);
    PlayOut();
    sound.Play(-4001, 0);
    PlayOut();
    EXPECT_TRUE(Contains(Played(), reversed));
}

TEST_F(SoundManagerTest, RawSoundOf20480BytesIsTwoBlocks) {
    ASSERT_TRUE(Open());
    const LoadedSound* s = sound.Load(4004);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->blocks.size(), 2u);
    EXPECT_EQ(s->blocks[0].length, 10240u);
    EXPECT_EQ(s->length, 20480u);
}

TEST_F(SoundManagerTest, EmptyBlockKeepsTheSoundOnOneVoice) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(sound.Play(4003, 0), 1);
    // Voices 2 to 8 stay silent, so the empty middle block did not move the sound to another
    // voice.
    for (int v = 2; v <= 8; ++v) EXPECT_FALSE(sound.IsPlaying(v)) << v;
    PlayOut();
    auto played = Played();
    // The first block, then the third straight after it: the empty one in between
    // neither breaks the sound nor sends the rest to another voice.
    EXPECT_TRUE(Contains(played, soundtest::Concat({{90}, Filled(99, 120), {20}})));
}

TEST_F(SoundManagerTest, MissingSoundPlaysNothingButAnswersItsVoice) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(sound.Play(4999, 0), 1);
    EXPECT_FALSE(sound.IsPlaying(1));
    EXPECT_EQ(sound.CachedCount(), 0u);
    // Channel index is the voice minus one: voice 1 stays held, so the next failed play answers 2.
    EXPECT_EQ(sound.Mixer().Channel(0).reserved, 1);  // held for the sound that failed
    EXPECT_EQ(sound.Play(4999, 0), 2);
    sound.StopVoice(1);  // stopping the voice gives it back
    EXPECT_EQ(sound.Mixer().Channel(0).reserved, 0);
    EXPECT_EQ(sound.Mixer().Channel(1).reserved, 1);
}

TEST_F(SoundManagerTest, LoadOpensAClosedModuleFileAndClosesItWhenTheLoadFails) {
    ASSERT_TRUE(Open());
    // The failed load opens module 4's file and closes it again; a successful load leaves it open.
    EXPECT_FALSE(sound.Load(4999));
    EXPECT_EQ(host.opens, 1);
    EXPECT_EQ(host.closes, 1);
    EXPECT_FALSE(host.files[4].IsOpen());
    EXPECT_TRUE(sound.Load(4002));
    EXPECT_TRUE(host.files[4].IsOpen());
    // Module 7 has no file on disk, and 12001 is beyond the ten module slots.
    EXPECT_FALSE(sound.Load(7001));  // no such file
    EXPECT_FALSE(sound.Load(12001));  // no such module
}

TEST_F(SoundManagerTest, StopVoiceAgainstStopAll) {
    ASSERT_TRUE(Open());
    sound.Play(4001, 1);
    sound.Play(4002, 2);
    sound.StopVoice(1);
    EXPECT_FALSE(sound.IsPlaying(1));
    EXPECT_TRUE(sound.IsPlaying(2));
    // Stopping one voice keeps its sound cached.
    EXPECT_EQ(sound.CachedCount(), 2u);
    sound.StopVoice(0);  // nothing
    EXPECT_TRUE(sound.IsPlaying(2));
    // -1 stops every voice and frees the cache.
    sound.StopVoice(-1);
    EXPECT_FALSE(sound.IsPlaying(-1));
    EXPECT_EQ(sound.CachedCount(), 0u);
}

TEST_F(SoundManagerTest, ActivationReleasesAndRetakesTheDevice) {
    ASSERT_TRUE(Open());
    sound.Play(4001, 0);
    sound.Activate(false);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(sound.IsPlaying(-1));
    // Deactivation also empties the cache and stops the pump timer.
    EXPECT_EQ(sound.CachedCount(), 0u);
    EXPECT_TRUE(timer.Running().empty());
    sound.Activate(true);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(timer.Running().size(), 1u);
    EXPECT_EQ(sound.Play(4002, 0), 2);
    EXPECT_TRUE(sound.IsPlaying(2));
}

TEST_F(SoundManagerTest, ReopeningDiscardsEverything) {
    ASSERT_TRUE(Open());
    sound.Play(4001, 0);
    ASSERT_TRUE(Open());
    // The second Open drops the cache and every voice, and opens the device again, for two opens
    // in all.
    EXPECT_EQ(sound.CachedCount(), 0u);
    EXPECT_FALSE(sound.IsPlaying(-1));
    EXPECT_EQ(device.GetCounts().opens, 2);
}

TEST_F(SoundManagerTest, OutputHasVolumeControlFollowsTheDevice) {
    // Answered from the device's capabilities, and it works before Open.
    EXPECT_TRUE(sound.OutputHasVolumeControl());
    device.SetScript({.volumeCaps = false});
    EXPECT_FALSE(sound.OutputHasVolumeControl());
}

// ---- play and wait ---------------------------------------------------------------

TEST_F(SoundManagerTest, BeepIsAShortToneThatDoesNotPileUp) {
    sound.Beep();  // sound off: nothing, and no crash
    ASSERT_TRUE(Open());
    sound.Beep();
    EXPECT_TRUE(sound.IsPlaying(-1));
    sound.Beep();  // the first still sounds: no second voice
    EXPECT_TRUE(sound.IsPlaying(1));
    EXPECT_FALSE(sound.IsPlaying(2));
    PlayOut();
    std::vector<uint8_t> played = Played();
    // Loud samples lie outside 100..156 around the silence value 128.
    auto loud = std::count_if(played.begin(), played.end(), [](uint8_t s) { return s < 100 || s > 156; });
    EXPECT_GT(loud, 0);
    // Well under a second of tone at 11025 samples a second.
    auto heard = std::count_if(played.begin(), played.end(), [](uint8_t s) { return s != 128; });
    // Fewer than 11025 / 4 = 2756 samples that are not silence, a quarter second at the mixer
    // rate.
    EXPECT_LT(heard, 11025 / 4);
    sound.Beep();  // once it has ended, the next beep sounds again
    EXPECT_TRUE(sound.IsPlaying(-1));
}

TEST_F(SoundManagerTest, PlayAndWaitEndsOnAClickThatStillReachesTheProgram) {
    ASSERT_TRUE(Open());
    using M = ISoundHost::Message;
    // The wait takes messages until ClickOrKey; the Other after it must stay queued.
    host.messages = {M::None, M::Other, M::None, M::ClickOrKey, M::Other};
    sound.PlayAndWait(4001, 100);
    // The click ended the wait and was handed on; the message behind it still waits.
    EXPECT_EQ(host.handled, (std::vector<M>{M::None, M::Other, M::None, M::ClickOrKey}));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(sound.IsPlaying(-1));  // the sound plays on
}

TEST_F(SoundManagerTest, PlayAndWaitWithoutInputWaitsForTheEnd) {
    ASSERT_TRUE(Open());
    sound.Play(4002, 0);
    sound.PlayAndWait(4001, 50);
    EXPECT_FALSE(sound.IsPlaying(-1));
    // Only 4001 remains cached.
    EXPECT_EQ(sound.CachedCount(), 1u);  // the earlier sound was stopped and freed first
    uint32_t volume = 0;
    device.GetVolume(&volume);
    EXPECT_EQ(volume, 0x7FFF7FFFu);
    // Played at half volume.
    std::vector<uint8_t> expected;
    // Each expected sample goes through the same gain the device applies, so the half-volume
    // recording can be matched exactly.
    for (uint8_t s : longSound) expected.push_back(platform::ApplyGain(s, 0x7FFF7FFF));
    EXPECT_TRUE(Contains(Played(), expected));
}

TEST_F(SoundManagerTest, PlayAndWaitGivesUpWhenTheDeviceRefusesTheVolume) {
    ASSERT_TRUE(Open());
    device.SetScript({.volume = WaveResult::NotSupported});
    // Once the volume is refused, nothing more may be written to the device.
    int writes = device.GetCounts().writes;
    sound.PlayAndWait(4001, 50);
    EXPECT_FALSE(sound.IsPlaying(-1));
    EXPECT_EQ(device.GetCounts().writes, writes);
}

}  // namespace
