// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's sound calls: number resolving, opening sound output at start-up,
// play-and-wait over the engine's message hook, and freeing at shutdown.

#include <gtest/gtest.h>

#include "shell/MarbleknotTitle.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/audio/HeadlessPumpTimer.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "platform/Platform.h"
#include "resources/ResFileWriter.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/RunningTitle.h"
#include "tests/support/TestSupport.h"

namespace {

using TestTitle = test::FolderTitle;

std::vector<uint8_t> Tone(size_t size, uint8_t low, uint8_t high) {
    std::vector<uint8_t> v(size);
    // A square wave: i / 20 alternates parity every 20 samples, so the output has 20 lows, then 20
    // highs, and so on.
    for (size_t i = 0; i < size; ++i) v[i] = (i / 20) % 2 ? high : low;
    return v;
}

class EngineSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Modules 0, 2 and 4 each get a file; module 4 is the one Start makes current.
        Write(0, {{575, Tone(3000, 100, 150)}});
        Write(2, {{2003, Tone(4000, 90, 170)}, {2990, Tone(2000, 60, 190)}});
        Write(4, {{4005, Tone(30000, 40, 210)}, {4991, Tone(500, 110, 140)}});
    }
    void Write(int module, std::vector<std::pair<uint16_t, std::vector<uint8_t>>> items) {
        ResFileWriter writer;
        for (auto& [number, data] : items) writer.Add("SND", number, data);
        // The home module, which the activity plays, holds what it cannot run without.
        if (module == 4) test::AddActivityEssentials(writer);
        ASSERT_TRUE(writer.WriteFile(dir.File("MrblKnt" + std::to_string(module) + ".res")));
    }
    std::unique_ptr<TestTitle> Start() {
        auto title = std::make_unique<TestTitle>(headless->platform, dir.Path());
        title->EngineInit();
        // Set after EngineInit, so module-relative numbers below resolve against module 4.
        title->module.currentModule = 4;
        return title;
    }

    test::TempDir dir;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
};

struct ResolveCase {
    int number;
    int expected;
    bool opensModule2;
};
class ResolveSoundTest : public EngineSoundTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveSoundTest, KeepsTheSign) {
    auto title = Start();
    EXPECT_EQ(title->ResolveSoundNumber(GetParam().number), GetParam().expected);
    EXPECT_EQ(title->moduleFiles[2].IsOpen(), GetParam().opensModule2);
}

// Relative numbers add the current module's thousands and keep their sign (5 gives 4005, 0 gives
// 4000, -999 gives -4999). 2003 is absolute already, and it alone opens module 2's file.
INSTANTIATE_TEST_SUITE_P(Numbers, ResolveSoundTest,
                         ::testing::Values(ResolveCase{5, 4005, false}, ResolveCase{-5, -4005, false},
                                           ResolveCase{2003, 2003, true}, ResolveCase{-2003, -2003, true},
                                           ResolveCase{0, 4000, false}, ResolveCase{-999, -4999, false}));

TEST_F(EngineSoundTest, StartUpOpensSoundOutput) {
    auto title = Start();
    EXPECT_TRUE(title->audio.sound.Enabled());
    EXPECT_TRUE(headless->waveOut->IsOpen());
    // Exactly one pump timer runs once sound output is open.
    EXPECT_EQ(headless->pumpTimer->Running().size(), 1u);
}

TEST_F(EngineSoundTest, RefusedDeviceLeavesTheTitleSilent) {
    headless->waveOut->SetScript({.open = platform::WaveResult::BadDevice});
    auto title = Start();
    EXPECT_FALSE(title->audio.sound.Enabled());
    // With no device, play answers -1, and the -1 query, which asks about any voice, stays false.
    EXPECT_EQ(title->PlaySound(5), -1);
    EXPECT_FALSE(title->IsSoundPlaying(-1));
}

TEST_F(EngineSoundTest, ModuleRelativeNumbersPlayTheModulesSounds) {
    auto title = Start();
    int voice = title->PlaySound(5);
    ASSERT_GE(voice, 1);
    ASSERT_LE(voice, 8);
    EXPECT_NE(voice, 4);  // the one free voice asked for below
    EXPECT_EQ(title->PlaySoundOnVoice(-5, 4), 4);
    EXPECT_TRUE(title->IsSoundPlaying(voice));
    EXPECT_TRUE(title->IsSoundPlaying(4));
    // The forward and the backwards copy are cached apart, so 4005 and -4005 make two entries and
    // -2003 a third.
    EXPECT_NE(title->audio.sound.Load(4005), nullptr);
    EXPECT_NE(title->audio.sound.Load(-4005), nullptr);
    EXPECT_EQ(title->audio.sound.CachedCount(), 2u);
    int other = title->PlaySound(-2003);  // module 2's sound, backwards
    EXPECT_TRUE(title->IsSoundPlaying(other));
    EXPECT_NE(title->audio.sound.Load(-2003), nullptr);
    EXPECT_EQ(title->audio.sound.CachedCount(), 3u);
    title->StopSound(4);
    EXPECT_FALSE(title->IsSoundPlaying(4));
    title->StopAllSounds();
    EXPECT_FALSE(title->IsSoundPlaying(-1));
    // Stopping every sound also empties the cache.
    EXPECT_EQ(title->audio.sound.CachedCount(), 0u);
}

TEST_F(EngineSoundTest, PreloadFillsTheCacheWithoutPlaying) {
    auto title = Start();
    title->PreloadSound(5);
    EXPECT_EQ(title->audio.sound.CachedCount(), 1u);
    EXPECT_FALSE(title->IsSoundPlaying(-1));
}

TEST_F(EngineSoundTest, PlayAndWaitEndsOnAClickThatStillReachesTheProgram) {
    auto title = Start();
    int passes = 0;
    int clicksHandled = 0;
    // The first two passes report nothing; the third reports a click, which ends the wait while
    // the sound is still playing.
    title->soundHost.handleOneMessage = [&] {
        if (++passes < 3) return ISoundHost::Message::None;
        ++clicksHandled;  // the program's own handling of the click
        return ISoundHost::Message::ClickOrKey;
    };
    title->PlaySoundAndWait(4005, 100);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(clicksHandled, 1);
    EXPECT_TRUE(title->IsSoundPlaying(-1));
}

// Through the real event queue: every message taken is dispatched; a left press
// or a key press ends the wait with the sound still playing, others do not.
struct WaitMessageCase {
    const char* name;
    platform::EventType type;
    bool endsTheWait;
};

class PlayAndWaitMessages : public EngineSoundTest, public ::testing::WithParamInterface<WaitMessageCase> {};

TEST_P(PlayAndWaitMessages, AreDispatchedAndOnlyPressesEndTheWait) {
    auto title = Start();
    std::vector<platform::EventType> dispatched;
    title->dispatchMessage = [&](const platform::Event& event) { dispatched.push_back(event.type); };
    // One posted event, at (5, 5) with the character 'A', must be dispatched exactly once, whether
    // or not it ends the wait.
    headless->events->Post(platform::Event{GetParam().type, {5, 5}, 'A'});
    title->PlaySoundAndWait(4005, 100);
    ASSERT_EQ(dispatched.size(), 1u);
    EXPECT_EQ(dispatched[0], GetParam().type);
    EXPECT_EQ(title->IsSoundPlaying(-1), GetParam().endsTheWait);
}

INSTANTIATE_TEST_SUITE_P(Events, PlayAndWaitMessages,
                         ::testing::Values(WaitMessageCase{"LeftPress", platform::EventType::MouseDown, true},
                                           WaitMessageCase{"DoubleClick", platform::EventType::MouseDoubleClick, true},
                                           WaitMessageCase{"Key", platform::EventType::KeyDown, true},
                                           WaitMessageCase{"Move", platform::EventType::MouseMove, false},
                                           WaitMessageCase{"RightPress", platform::EventType::RightDown, false},
                                           WaitMessageCase{"KeyRelease", platform::EventType::KeyUp, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineSoundTest, PlayAndWaitTakesAnAbsoluteNumber) {
    auto title = Start();
    title->PlaySoundAndWait(575, 100);  // module 0's sound, not module 4's 4575
    // The 3000-sample sound plays to its end, since nothing interrupts it, and leaves one cache
    // entry.
    EXPECT_FALSE(title->IsSoundPlaying(-1));
    EXPECT_NE(title->audio.sound.Load(575), nullptr);
    EXPECT_EQ(title->audio.sound.CachedCount(), 1u);
}

TEST_F(EngineSoundTest, IntroSoundQueuesOnVoiceOneExceptInTheHomeModule) {
    auto title = Start();
    title->QueueIntroSound(4);  // repeat count 0 in this title
    EXPECT_FALSE(title->IsSoundPlaying(-1));
    title->module.currentModule = 2;
    title->QueueIntroSound(2);
    // Outside the home module, the intro sound goes on voice 1 only.
    EXPECT_TRUE(title->IsSoundPlaying(1));
    EXPECT_FALSE(title->IsSoundPlaying(2));
    title->WaitForSoundsSilently();
    EXPECT_FALSE(title->IsSoundPlaying(-1));
}

TEST_F(EngineSoundTest, ActivationFollowsTheForeground) {
    auto title = Start();
    title->PlaySound(5);
    title->ActivateSound(false);
    // Going to the background closes the device and stops what plays.
    EXPECT_FALSE(headless->waveOut->IsOpen());
    EXPECT_FALSE(title->IsSoundPlaying(-1));
    title->ActivateSound(true);
    EXPECT_TRUE(headless->waveOut->IsOpen());
    // After reactivation a new play works, which checks that the device reopened.
    EXPECT_TRUE(title->IsSoundPlaying(title->PlaySound(5)));
}

TEST_F(EngineSoundTest, ShutdownFreesEverySoundAndDestructionLetsGoOfTheDevice) {
    auto title = Start();
    title->EngineStart();
    title->PlaySound(5);
    title->ServiceSound();
    title->EngineShutdown();
    EXPECT_EQ(title->audio.sound.CachedCount(), 0u);
    EXPECT_FALSE(title->IsSoundPlaying(-1));
    title.reset();
    EXPECT_FALSE(headless->waveOut->IsOpen());
    EXPECT_TRUE(headless->pumpTimer->Running().empty());
    // The global mixer is closed too, once the title is destroyed.
    EXPECT_FALSE(theMixer.IsOpen());
}

}  // namespace
