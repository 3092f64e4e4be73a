// SPDX-License-Identifier: GPL-3.0-or-later
// Lip-synchronised speech over a scripted host: cue tables and their timing,
// continuous lists, interruption by a click or a window message, busy sections,
// and the "CUE" item reader.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "sprites/speech/Speech.h"

namespace {

// One pass of the speech loop takes one tick: the clock moves on at every
// AnimateAndFlush. Sounds last a given number of ticks from their start.
class ScriptedHost final : public ISpeechHost {
public:
    // Each busy bracket is logged so the tests can see that a speech that cannot be cut short by a
    // click opens with "busy" and closes with "end busy".
    void BeginBusy() override { log.push_back("busy"); }
    void EndBusy() override { log.push_back("end busy"); }
    void PreloadSound(int number) override { preloaded.push_back(number); }
    // Answers true for the first otherSoundPasses queries and false after that, counting every
    // query: with 3 passes the test expects 4 queries, three busy answers and the one that lets
    // the speech start.
    bool AnySoundPlaying() override {
        ++playingQueries;
        if (otherSoundPasses > 0) {
            --otherSoundPasses;
            return true;
        }
        return false;
    }
    void DiscardInput() override {
        log.push_back("discard");
        // Only a click that has already arrived can be thrown away.
        if (clickPendingAt >= 0 && now >= static_cast<uint32_t>(clickPendingAt)) clickPendingAt = -1;
    }
    // Returns false and leaves out untouched for a sound with no table, which is how the tests
    // model a sound without cues.
    bool LoadCues(int number, std::vector<Cue>& out) override {
        log.push_back("cues " + std::to_string(number));
        auto it = cueTables.find(number);
        if (it == cueTables.end()) return false;
        out = it->second;
        return true;
    }
    void PreloadSprite(int number) override { preloadedSprites.push_back(number); }
    uint32_t EngineTicks() override { return now; }
    // A number with no length plays nothing and returns -1; a known sound plays for its length in
    // ticks from now, e.g. 101 of 10 ticks started at 5000 plays until 5010, and every sound
    // shares the one voice 3.
    int PlaySound(int number) override {
        log.push_back("play " + std::to_string(number));
        auto it = lengths.find(number);
        if (it == lengths.end()) return -1;
        playingUntil = now + it->second;
        return voice;
    }
    // With playingUntil 5010, a sound reports playing for ticks 5000 to 5009 and stops at 5010, or
    // at once after StopAllSounds.
    bool IsPlaying(int v) override { return v == voice && !stopped && now < playingUntil; }
    void StopAllSounds() override {
        log.push_back("stop");
        stopped = true;
    }
    // A click is seen only once the clock has reached its tick; asking to remove it also clears
    // clickPendingAt, and clickRemoved records which way it was peeked.
    bool PeekClick(bool remove) override {
        if (clickPendingAt < 0 || now < static_cast<uint32_t>(clickPendingAt)) return false;
        clickSeen = true;
        clickRemoved = remove;
        if (remove) clickPendingAt = -1;
        return true;
    }
    // The close message is delivered once, on the first pass at or after closeAt, and then cleared
    // so later passes see nothing.
    bool DispatchWindowMessage() override {
        if (closeAt < 0 || now < static_cast<uint32_t>(closeAt)) return false;
        closeAt = -1;
        log.push_back("close dispatched");
        return true;
    }
    // A fixed flag set by the test; dispatching the close message does not change it.
    bool Closing() override { return closing; }
    // Times are logged relative to firstTick, so "sprite 12 at 5" means the sprite was set five
    // passes after the speech began.
    void SetSprite(CVtrAnim*, int number) override {
        log.push_back("sprite " + std::to_string(number) + " at " + std::to_string(now - firstTick));
    }
    // The only place the clock moves, so every pass of the speech loop is exactly one tick.
    void AnimateAndFlush() override { ++now; }
    void Tick() override { ++ticks; }
    void ScanTick() override { ++scanTicks; }
    void Skip(CVtrAnim*) override { log.push_back("skip"); }
    void WaitDone(CVtrAnim*) override { log.push_back("done"); }

    std::map<int, std::vector<Cue>> cueTables;
    std::map<int, uint32_t> lengths;  // ticks
    std::vector<std::string> log;
    std::vector<int> preloaded;
    std::vector<int> preloadedSprites;
    // Click and close times are absolute ticks on this clock, so 5003 means three passes into the
    // speech.
    uint32_t now = 5000;
    uint32_t firstTick = 5000;
    uint32_t playingUntil = 0;
    int voice = 3;
    bool stopped = false;
    int otherSoundPasses = 0;
    int playingQueries = 0;
    int64_t clickPendingAt = -1;  // the tick at which a click arrives
    bool clickSeen = false;
    bool clickRemoved = false;
    int64_t closeAt = -1;
    bool closing = false;
    int ticks = 0;
    int scanTicks = 0;
};

// The host ignores the animation pointer, so a null one is enough.
CVtrAnim* const kAnim = nullptr;

// Drops every line that starts with prefix; rfind from position 0 matches only at the start.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) != 0) out.push_back(line);
    return out;
}

TEST(Speech, EachSoundHasItsOwnCuesAndEndsInItsRestPose) {
    ScriptedHost host;
    host.cueTables[101] = {{0, 11}, {5, 12}, {8, 13}};
    host.cueTables[102] = {{0, 21}, {3, 22}};
    host.lengths = {{101, 10}, {102, 6}};
    int channel = 0;
    const int16_t list[] = {101, 102, 0};
    // Speech runs 101 over ticks 0 to 10 and then 102 over 10 to 16; after each sound's skip its
    // last cue sprite is set again as its rest pose, and the 16 passes give 16 ticks and 16 scan
    // ticks.
    EXPECT_EQ(Speak(host, kAnim, true, true, &channel, list), 0);
    EXPECT_EQ(channel, 3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "sprite 11 at 0", "sprite 12 at 5",
                                                  "sprite 13 at 8", "skip", "sprite 13 at 10", "done", "cues 102",
                                                  "play 102", "sprite 21 at 10", "sprite 22 at 13", "skip",
                                                  "sprite 22 at 16", "done"}));
    EXPECT_EQ(host.preloaded, (std::vector<int>{101, 102}));
    // The cue sprites of both tables are preloaded in table order.
    EXPECT_EQ(host.preloadedSprites, (std::vector<int>{11, 12, 13, 21, 22}));
    EXPECT_EQ(host.ticks, 16);
    EXPECT_EQ(host.scanTicks, 16);
}

TEST(Speech, AContinuousListIsTimedByTheFirstTableAndSkippedOnceAtTheEnd) {
    ScriptedHost host;
    host.cueTables[101] = {{0, 11}, {12, 12}, {14, 13}};
    host.cueTables[102] = {{0, 21}};
    host.lengths = {{101, 10}, {102, 6}};
    const int16_t list[] = {-1, 101, 102, 0};
    // The -1 marker makes the list continuous: 102 starts when 101 ends at tick 10, 101's cues at
    // 12 and 14 still apply during 102, and one skip comes after 102 ends at 16.
    EXPECT_EQ(Speak(host, kAnim, true, true, nullptr, list), 0);
    // 101's table times both sounds; 102's is never read.
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "sprite 11 at 0", "play 102",
                                                  "sprite 12 at 12", "sprite 13 at 14", "skip", "sprite 13 at 16",
                                                  "done"}));
    EXPECT_EQ(host.preloaded, (std::vector<int>{101, 102}));
}

TEST(Speech, AClickDuringTheFirstSoundEndsOnTheLastSoundsRestPose) {
    ScriptedHost host;
    host.cueTables[101] = {{0, 11}, {5, 12}};
    host.cueTables[102] = {{0, 21}, {3, 29}};
    host.lengths = {{101, 10}, {102, 6}};
    host.clickPendingAt = 5003;
    const int16_t list[] = {101, 102, 0};
    // With the click at 5003 the sound is stopped; 102 never plays, and only its table's last
    // sprite, 29, is shown as the rest pose at tick 3.
    EXPECT_EQ(Speak(host, kAnim, true, false, nullptr, list), 1);
    EXPECT_TRUE(host.clickSeen);
    EXPECT_FALSE(host.clickRemoved);
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "sprite 11 at 0", "stop", "skip",
                                                  "cues 102", "sprite 29 at 3", "done"}));
}

TEST(Speech, TheClickIsTakenOutOfTheQueueWhenAsked) {
    ScriptedHost host;
    host.lengths = {{101, 10}};
    host.clickPendingAt = 5002;
    const int16_t list[] = {101, 0};
    // The second flag reaches PeekClick as its remove argument: true here removes the click, while
    // the test above passes false and leaves it queued.
    EXPECT_EQ(Speak(host, kAnim, true, true, nullptr, list), 1);
    EXPECT_TRUE(host.clickRemoved);
    EXPECT_EQ(host.clickPendingAt, -1);
}

TEST(Speech, ACueIsAppliedAtTheFirstPassAtOrAfterItsTick) {
    ScriptedHost host;
    // 500 ms is 30 ticks.
    std::vector<uint8_t> item;
    // Count 1, then one record of time, a middle word the parser ignores, and sprite; 500 ms times
    // 60 over 1000 gives 30 ticks.
    le::AppendS16(item, 1);
    le::AppendU32(item, 500);
    le::AppendU32(item, 0xDEADBEEF);
    le::AppendU32(item, 7);
    host.cueTables[101] = ParseCueItem(item);
    ASSERT_EQ(host.cueTables[101], (std::vector<Cue>{{30, 7}}));
    host.lengths = {{101, 40}};
    const int16_t list[] = {101, 0};
    Speak(host, kAnim, true, true, nullptr, list);
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "sprite 7 at 30", "skip",
                                                  "sprite 7 at 40", "done"}));
}

TEST(Speech, WithoutInterruptionClicksChangeNothingAndTheBusySectionDiscardsThem) {
    ScriptedHost host;
    host.cueTables[101] = {{0, 11}, {4, 12}};
    host.lengths = {{101, 8}};
    host.clickPendingAt = 5001;
    const int16_t list[] = {101, 0};
    // The click at 5001 arrives after the discard at tick 0, so it stays queued but is never
    // peeked, because this speech cannot be cut short by a click.
    EXPECT_EQ(Speak(host, kAnim, false, true, nullptr, list), 0);
    EXPECT_FALSE(host.clickSeen);
    EXPECT_EQ(host.log.front(), "busy");
    EXPECT_EQ(host.log.back(), "end busy");
    EXPECT_EQ(host.log, (std::vector<std::string>{"busy", "discard", "cues 101", "play 101", "sprite 11 at 0",
                                                  "sprite 12 at 4", "skip", "sprite 12 at 8", "done", "end busy"}));
}

TEST(Speech, ACloseRequestEndsTheSpeechAndIsDispatched) {
    ScriptedHost host;
    host.cueTables[101] = {{0, 11}, {9, 12}};
    host.lengths = {{101, 20}, {102, 20}};
    host.closeAt = 5004;
    const int16_t list[] = {101, 102, 0};
    // Also when the speech cannot be cut short by a click.
    EXPECT_EQ(Speak(host, kAnim, false, true, nullptr, list), 1);
    // The close arrives at tick 4 and ends the speech with 1; 102's table is read for a rest pose,
    // but it has none, so no sprite follows.
    EXPECT_EQ(host.log, (std::vector<std::string>{"busy", "discard", "cues 101", "play 101", "sprite 11 at 0",
                                                  "close dispatched", "skip", "cues 102", "done", "end busy"}));
}

// A speech that a handler starts after the program was asked to close (the close
// came earlier in the same handler) ends at once, cut short, in its closing pose.
TEST(Speech, WhileTheProgramClosesASpeechEndsAtOnceAsCutShort) {
    ScriptedHost host;
    host.cueTables[101] = {{0, 11}, {9, 12}};
    host.cueTables[102] = {{0, 21}, {3, 29}};
    host.lengths = {{101, 20}, {102, 20}};
    host.closing = true;
    const int16_t list[] = {101, 102, 0};
    EXPECT_EQ(Speak(host, kAnim, true, false, nullptr, list), 1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "skip", "cues 102",
                                                  "sprite 29 at 0", "done"}));
    EXPECT_EQ(host.ticks, 0) << "no module code ran";
}

TEST(Speech, ItWaitsForOtherSoundsBeforeStarting) {
    ScriptedHost host;
    host.otherSoundPasses = 3;
    host.lengths = {{101, 2}};
    const int16_t list[] = {101, 0};
    Speak(host, kAnim, true, true, nullptr, list);
    EXPECT_EQ(host.playingQueries, 4);
    EXPECT_EQ(host.log.front(), "discard");
}

TEST(Speech, ASoundWithoutCuesLeavesTheAnimationAsItIs) {
    ScriptedHost host;
    host.lengths = {{101, 5}};
    const int16_t list[] = {101, 0};
    Speak(host, kAnim, true, true, nullptr, list);
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "skip", "done"}));
}

// 101 has no length, so PlaySound fails and 101 ends at once with a skip; 102 still plays on voice
// 3, and that voice is stored in channel.
TEST(Speech, ASoundThatCannotPlayEndsAtOnceAndTheListGoesOn) {
    ScriptedHost host;
    host.cueTables[102] = {{0, 21}};
    host.lengths = {{102, 3}};
    int channel = 0;
    const int16_t list[] = {101, 102, 0};
    Speak(host, kAnim, true, true, &channel, list);
    EXPECT_EQ(channel, 3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"discard", "cues 101", "play 101", "skip", "done", "cues 102",
                                                  "play 102", "sprite 21 at 0", "skip", "sprite 21 at 3", "done"}));
}

TEST(Speech, AnEmptyOrUnterminatedListIsSafe) {
    ScriptedHost host;
    host.lengths = {{101, 1}};
    // Of the empty list, the marker-only list and the list with no 0 at its end, only the last
    // plays anything; each call discards input once, and Without drops those three entries before
    // the log is compared.
    EXPECT_EQ(Speak(host, kAnim, true, true, nullptr, std::span<const int16_t>{}), 0);
    const int16_t markerOnly[] = {-1, 0};
    EXPECT_EQ(Speak(host, kAnim, true, true, nullptr, markerOnly), 0);
    const int16_t unterminated[] = {101};
    EXPECT_EQ(Speak(host, kAnim, true, true, nullptr, unterminated), 0);
    EXPECT_EQ(Without(host.log, "discard"), (std::vector<std::string>{"cues 101", "play 101", "skip", "done"}));
}

struct CueItemCase {
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<Cue> cues;
};

// Builds a 16-bit count followed by 12-byte records of time, a zero word and sprite, then cuts cut
// bytes off the end to make a truncated item.
std::vector<uint8_t> CueBytes(int16_t count, std::vector<std::pair<int32_t, uint32_t>> records, size_t cut = 0) {
    std::vector<uint8_t> out;
    le::AppendS16(out, count);
    for (auto [ms, sprite] : records) {
        le::AppendU32(out, static_cast<uint32_t>(ms));
        le::AppendU32(out, 0);
        le::AppendU32(out, sprite);
    }
    out.resize(out.size() - cut);
    return out;
}

class CueItems : public ::testing::TestWithParam<CueItemCase> {};

TEST_P(CueItems, Decode) { EXPECT_EQ(ParseCueItem(GetParam().bytes), GetParam().cues); }

// 1000 ms gives 60 ticks; sprites keep their low 16 bits as signed, so 0x00010006 gives 6 and
// 0xFFFFFFFE gives -2; -100 ms gives -6. Times of 16 and 17 ms give 0 and 1 because the result is
// truncated toward zero. A count of 5 over 22 bytes reads only the one whole record. The largest
// time times 60 exceeds 32 bits, yet it yields 128849018.
INSTANTIATE_TEST_SUITE_P(
    Items, CueItems,
    ::testing::Values(
        CueItemCase{"TimesBecomeTicksAndSpritesTheirLow16Bits",
                    CueBytes(3, {{0, 4005}, {1000, 0x00010006}, {-100, 0xFFFFFFFE}}),
                    {{0, 4005}, {60, 6}, {-6, -2}}},
        CueItemCase{"TruncatedTowardZero", CueBytes(2, {{16, 1}, {17, 2}}), {{0, 1}, {1, 2}}},
        CueItemCase{"CountBeyondTheItemReadsTheWholeRecords", CueBytes(5, {{0, 1}, {100, 2}}, 4), {{0, 1}}},
        CueItemCase{"NegativeCount", CueBytes(-1, {{0, 1}}), {}},
        CueItemCase{"HeaderOnly", CueBytes(0, {}), {}},
        CueItemCase{"TooShortForAHeader", {0x01}, {}},
        CueItemCase{"LargeTimeDoesNotOverflow", CueBytes(1, {{0x7FFFFFFF, 1}}), {{128849018, 1}}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
