// SPDX-License-Identifier: GPL-3.0-or-later
// The single-switch scanner over small fake targets and a host with a hand-moved
// clock: timing of the scan, wrap, switch presses, removal, the table's capacity,
// the numeric-pad keys, the highlight drawing and the targets' spoken names.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "resources/PrefsFormat.h"
#include "sprites/core/SlotTable.h"
#include "sprites/core/Sprite.h"
#include "sprites/scan/SwitchScan.h"
#include "sprites/scan/SwitchTiming.h"

namespace {

// Tests CSwitchScan, the scanner that moves a highlight over targets for one or two switches, and
// the SlotTable that holds those targets. FakeHost stands in for the host: its clock moves only
// when a test moves it, and it records redraw rectangles, flushes, pointer visibility, moves,
// choices and started names. It also plays a name voice for a set length. FakeTarget sits at a
// fixed centre, counts activations, can run a hook inside Activate, and flags its own destruction.
// ScanFixture wires a host, a scanner, an 8 x 6 highlight and a 450 ms interval, and measures hold
// times by calling ScanTick once per millisecond.
class FakeHost final : public IScanHost {
public:
    uint32_t Milliseconds() override { return now; }
    bool Busy() override { return busy; }
    void Invalidate(const Rect& r) override { invalidated.push_back(r); }
    void Flush() override {
        ++flushes;
        if (onFlush) onFlush();
    }
    void ShowPointer(bool visible) override { pointerVisible = visible; }

    // Spoken names: each plays on voice kNameVoice for its length in nameLength
    // (a sound not in the map is missing from the data: it starts nothing).
    static constexpr int kNameVoice = 3;
    bool SpeakNames() override { return speak; }
    // True while either the title's other sound or the name voice is playing, so the scanner can
    // wait for both.
    bool SoundPlaying() override { return now < otherSoundEnds || VoicePlaying(kNameVoice); }
    // Records every request. A sound with no length in nameLength ends at once, so nothing audible
    // starts; the answer is kNameVoice either way.
    int PlayName(int32_t sound) override {
        played.push_back(sound);
        auto length = nameLength.find(sound);
        nameEnds = length == nameLength.end() ? now : now + length->second;
        return kNameVoice;
    }
    bool VoicePlaying(int voice) override { return voice == kNameVoice && now < nameEnds; }
    // Ends the name voice at the current time and logs the time of every stop, so a test can check
    // when, and how often, names were cut.
    void StopVoice(int voice) override {
        if (voice == kNameVoice) nameEnds = now;
        stops.push_back(now);
    }
    void NameStarted(int place, int32_t sound) override { started.push_back({place, sound, now}); }
    void Moved(int place) override { moved.push_back(place); }
    void Chosen(int place) override { chosen.push_back(place); }
    std::vector<int> moved;
    std::vector<int> chosen;

    struct Started {
        int place;
        int32_t sound;
        uint32_t at;
        // Defaulted equality lets a whole Started record be compared in one expectation.
        bool operator==(const Started&) const = default;
    };
    bool speak = false;
    uint32_t otherSoundEnds = 0;
    std::map<int32_t, uint32_t> nameLength;
    uint32_t nameEnds = 0;
    std::vector<int32_t> played;
    std::vector<uint32_t> stops;
    std::vector<Started> started;

    // The clock starts at 1000, so the first tick after switching scanning on runs at 1001.
    uint32_t now = 1000;
    bool busy = false;
    bool pointerVisible = true;
    int flushes = 0;
    std::vector<Rect> invalidated;
    // Runs inside Flush, so a test can look at the scanner's state while a flush is in progress.
    std::function<void()> onFlush;
};

class FakeTarget final : public CScanTarget {
public:
    // valid 0 makes the scan skip the target; refreshFirst 1 asks for the highlight to be removed
    // and flushed before Activate.
    FakeTarget(Point center, int32_t valid = 1, int32_t refreshFirst = 0) : CScanTarget(valid, refreshFirst), center(center) {}
    ~FakeTarget() override {
        // Lets a test see exactly when the scanner frees a target it owns.
        if (destroyed) *destroyed = true;
    }
    Point GetCenter() const override { return center; }
    void Activate() override {
        ++activations;
        if (onActivate) onActivate();
    }
    int GetKind() const override { return 99; }

    Point center;
    int activations = 0;
    std::function<void()> onActivate;
    bool* destroyed = nullptr;
};

struct ScanFixture : ::testing::Test {
    FakeHost host;
    CSwitchScan scan{host};
    CSprite highlight{1};

    void SetUp() override {
        // Every highlight rectangle below is this 8 x 6 image placed at a target's centre, with
        // offsets of 0, 0.
        ASSERT_TRUE(highlight.Create(8, 6));
        scan.SetHighlight(&highlight, 0, 0);
        scan.SetInterval(450);
    }

    // Position -1 appends. The scanner owns the target, and the returned pointer stays valid only
    // until the target is removed.
    FakeTarget* Add(Point center, int32_t valid = 1, int32_t refreshFirst = 0) {
        auto t = std::make_unique<FakeTarget>(center, valid, refreshFirst);
        FakeTarget* raw = t.get();
        EXPECT_GE(scan.AddTarget(std::move(t), -1), 0);
        return raw;
    }
    // Maps the highlighted slot to its target; with no highlight, Current is -1, and At(-1)
    // answers null.
    CScanTarget* Current() const { return scan.Targets().At(scan.Current()); }

    // Runs ScanTick every millisecond until the highlighted target changes, and
    // answers how long that took (0 when it did not change within limit ms).
    uint32_t TimeToNextAdvance(uint32_t limit = 10000) {
        int before = scan.Current();
        // waited counts ticks, so a 450 ms interval shows as 451: the advance comes on the first
        // tick after the interval has passed.
        for (uint32_t waited = 1; waited <= limit; ++waited) {
            ++host.now;
            scan.ScanTick();
            if (scan.Current() != before) return waited;
        }
        return 0;
    }
};

TEST(SlotTable, AppendsInChainOrderAndReusesTheFreedSlotFirst) {
    // Capacity 3: a fourth Append answers -1. Remove unlinks slot 1, joining 0 to 2. The next
    // Append reuses slot 1 but links it at the end of the chain, so the order reads 10, 12, 14 and
    // Last is 1. Removing slot 7, which is out of range, and At(-1) both answer null.
    SlotTable<int> table(3);
    EXPECT_EQ(table.Append(std::make_unique<int>(10)), 0);
    EXPECT_EQ(table.Append(std::make_unique<int>(11)), 1);
    EXPECT_EQ(table.Append(std::make_unique<int>(12)), 2);
    EXPECT_TRUE(table.Full());
    EXPECT_EQ(table.Append(std::make_unique<int>(13)), -1);
    ASSERT_NE(table.Remove(1), nullptr);
    EXPECT_EQ(table.Next(0), 2);
    EXPECT_EQ(table.Prev(2), 0);
    // The freed slot heads the free chain and is linked at the end of the chain.
    EXPECT_EQ(table.Append(std::make_unique<int>(14)), 1);
    std::vector<int> order;
    for (int i = table.First(); i != -1; i = table.Next(i)) order.push_back(*table.At(i));
    EXPECT_EQ(order, (std::vector<int>{10, 12, 14}));
    EXPECT_EQ(table.Last(), 1);
    EXPECT_EQ(table.Remove(7), nullptr);
    EXPECT_EQ(table.At(-1), nullptr);
}

struct RateCase {
    int16_t scanRate;
    int32_t autoProgression;
    int32_t interval;
    bool wrap;
};

class ScanOptions : public ScanFixture, public ::testing::WithParamInterface<RateCase> {};

// switchInput 1 turns scanning on. Per the cases, rates 3, 4 and 28 give 150 ms per step of the
// rate (450, 600, 4200) and rate 0 gives 500. autoProgression sets wrap.
TEST_P(ScanOptions, IntervalAndWrapComeFromThePreferences) {
    GeneralPrefs prefs;
    prefs.switchInput = 1;
    prefs.scanRate = GetParam().scanRate;
    prefs.autoProgression = GetParam().autoProgression;
    scan.ApplyScanOptions(prefs);
    EXPECT_EQ(scan.Interval(), GetParam().interval);
    EXPECT_EQ(scan.Wrap(), GetParam().wrap);
    EXPECT_TRUE(scan.IsScanning());
}

INSTANTIATE_TEST_SUITE_P(Rates, ScanOptions,
                         ::testing::Values(RateCase{3, 1, 450, true}, RateCase{0, 1, 500, true},
                                           RateCase{4, 0, 600, false}, RateCase{28, 1, 4200, true}));

TEST_F(ScanFixture, SwitchingOnHidesThePointerAndOffShowsIt) {
    Add({50, 50});
    // Switching on hides the pointer and highlights the first target in the chain.
    scan.SetScanning(true);
    EXPECT_FALSE(host.pointerVisible);
    EXPECT_TRUE(scan.IsAccepting());
    EXPECT_EQ(scan.Current(), scan.Targets().First());
    host.invalidated.clear();
    scan.SetScanning(false);
    EXPECT_TRUE(host.pointerVisible);
    EXPECT_FALSE(scan.IsScanning());
    // The highlight's area is redrawn without it.
    ASSERT_FALSE(host.invalidated.empty());
    // Target centre (50,50) plus the 8 x 6 image gives 50,50 to 58,56.
    EXPECT_EQ(host.invalidated.back(), (Rect{50, 50, 58, 56}));
}

TEST_F(ScanFixture, FirstTargetIsHeldThreeSecondsLongerThanTheOthers) {
    Add({10, 10});
    Add({20, 20});
    Add({30, 30});
    scan.SetScanning(true);
    // The first hold is 3000 + 450 ms plus the one tick on which the advance lands, 3451.
    EXPECT_EQ(TimeToNextAdvance(), 3451u);
    EXPECT_EQ(TimeToNextAdvance(), 451u);
    // Wrapping back to the first target does not add the long hold again.
    EXPECT_EQ(TimeToNextAdvance(), 451u);
    EXPECT_EQ(scan.Current(), scan.Targets().First());
    EXPECT_EQ(TimeToNextAdvance(), 451u);
}

TEST_F(ScanFixture, LongIntervalsGetNoExtraHold) {
    Add({10, 10});
    Add({20, 20});
    scan.SetInterval(2000);
    scan.SetScanning(true);
    // At 2000 ms the first target gets no 3-second hold, only the interval and one tick.
    EXPECT_EQ(TimeToNextAdvance(), 2001u);
}

TEST_F(ScanFixture, EachAdvanceFlushesTheScreen) {
    Add({10, 10});
    Add({20, 20});
    scan.SetScanning(true);
    int before = host.flushes;
    ASSERT_NE(TimeToNextAdvance(), 0u);
    EXPECT_EQ(host.flushes, before + 1);
}

TEST_F(ScanFixture, BusySectionsHoldTheScan) {
    Add({10, 10});
    Add({20, 20});
    scan.SetScanning(true);
    host.busy = true;
    // While the host is busy no advance happens, even past the interval. Once busy clears, the
    // overdue advance comes on the very next tick.
    EXPECT_EQ(TimeToNextAdvance(6000), 0u);
    host.busy = false;
    EXPECT_EQ(TimeToNextAdvance(), 1u);
}

TEST_F(ScanFixture, InvalidTargetsAreSkipped) {
    // Targets with valid 0 are passed over both when scanning starts and on each Advance.
    Add({10, 10}, 0);
    FakeTarget* second = Add({20, 20});
    Add({30, 30}, 0);
    FakeTarget* fourth = Add({40, 40});
    scan.SetScanning(true);
    EXPECT_EQ(Current(), second);
    scan.Advance();
    EXPECT_EQ(Current(), fourth);
}

TEST_F(ScanFixture, WithoutWrapTheHighlightGoesAndAPressOnlyRestarts) {
    FakeTarget* first = Add({10, 10});
    FakeTarget* second = Add({20, 20});
    scan.SetWrap(false);
    scan.SetScanning(true);
    scan.Advance();
    EXPECT_EQ(Current(), second);
    scan.Advance();
    // Without wrap, advancing past the last target leaves nothing highlighted, and the highlight
    // rectangle is empty.
    EXPECT_EQ(scan.Current(), -1);
    EXPECT_TRUE(scan.HighlightRect().IsEmpty());
    // Further advances keep it off.
    scan.Advance();
    EXPECT_EQ(scan.Current(), -1);
    // A press with nothing highlighted restarts at the first target and activates nothing.
    scan.SwitchPress();
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(first->activations + second->activations, 0);
}

TEST_F(ScanFixture, WithWrapTheScanStartsAgainAfterTheLast) {
    FakeTarget* first = Add({10, 10});
    Add({20, 20});
    scan.SetScanning(true);
    scan.Advance();
    scan.Advance();
    EXPECT_EQ(Current(), first);
}

TEST_F(ScanFixture, APressActivatesTheHighlightedTargetAndRestartsTheScan) {
    FakeTarget* first = Add({10, 10});
    FakeTarget* second = Add({20, 20});
    scan.SetScanning(true);
    scan.Advance();
    bool acceptingDuringAction = true;
    // During Activate the scanner takes no input. Afterwards it restarts at the first target, with
    // the last step set 3000 ms ahead, so the first target gets its long hold again.
    second->onActivate = [&] { acceptingDuringAction = scan.IsAccepting(); };
    host.now += 100;
    scan.SwitchPress();
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(first->activations, 0);
    EXPECT_FALSE(acceptingDuringAction);
    EXPECT_TRUE(scan.IsAccepting());
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(scan.LastStep(), host.now + 3000);
}

TEST_F(ScanFixture, RefreshFirstTakesTheHighlightOffBeforeTheAction) {
    FakeTarget* target = Add({10, 10}, 1, 1);
    scan.SetScanning(true);
    int flushesBeforeAction = -1;
    target->onActivate = [&] { flushesBeforeAction = host.flushes; };
    host.flushes = 0;
    host.invalidated.clear();
    // While the pre-action flush runs, the highlight must not be drawn.
    bool drawnDuringFlush = true;
    // With refreshFirst the highlight's rectangle is redrawn and flushed once before Activate, and
    // it is not drawn during that flush.
    host.onFlush = [&] { drawnDuringFlush = scan.IsAccepting(); };
    scan.SwitchPress();
    EXPECT_EQ(flushesBeforeAction, 1);
    EXPECT_FALSE(drawnDuringFlush);
    ASSERT_FALSE(host.invalidated.empty());
    EXPECT_EQ(host.invalidated.front(), (Rect{10, 10, 18, 16}));
}

TEST_F(ScanFixture, NoRefreshFirstMeansNoFlushBeforeTheAction) {
    FakeTarget* target = Add({10, 10});
    scan.SetScanning(true);
    int flushesBeforeAction = -1;
    host.flushes = 0;
    target->onActivate = [&] { flushesBeforeAction = host.flushes; };
    scan.SwitchPress();
    EXPECT_EQ(flushesBeforeAction, 0);
}

TEST_F(ScanFixture, ScanningCannotBeSwitchedDuringAnAction) {
    FakeTarget* target = Add({10, 10});
    scan.SetScanning(true);
    // A request to switch scanning off from inside an action is ignored: scanning stays on and the
    // pointer stays hidden.
    target->onActivate = [&] { scan.SetScanning(false); };
    scan.SwitchPress();
    EXPECT_TRUE(scan.IsScanning());
    EXPECT_FALSE(host.pointerVisible);
}

TEST_F(ScanFixture, AnActionMayRemoveEveryTargetIncludingItsOwn) {
    FakeTarget* target = Add({10, 10});
    Add({20, 20});
    bool destroyed = false;
    target->destroyed = &destroyed;
    scan.SetScanning(true);
    // Removing every target inside Activate empties the table at once, but the running target is
    // only destroyed after Activate returns.
    target->onActivate = [&] {
        scan.RemoveAllTargets();
        // The running target outlives its own removal.
        EXPECT_FALSE(destroyed);
    };
    scan.SwitchPress();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scan.Targets().Count(), 0);
    EXPECT_EQ(scan.Current(), -1);
}

TEST_F(ScanFixture, RemovingTheHighlightedTargetRestartsAtTheFirstValid) {
    // The first target is invalid, so scanning starts on the second and Advance moves to the third
    // at (30,30). Removing that target returns the highlight to the first valid one, and both
    // rectangles are redrawn.
    Add({10, 10}, 0);
    FakeTarget* second = Add({20, 20});
    Add({30, 30});
    scan.SetScanning(true);
    scan.Advance();
    int highlighted = scan.Current();
    ASSERT_NE(Current(), second);
    host.invalidated.clear();
    scan.RemoveTarget(highlighted);
    EXPECT_EQ(Current(), second);
    EXPECT_TRUE(scan.IsScanning());
    // The old place and the new one are both redrawn.
    EXPECT_NE(std::find(host.invalidated.begin(), host.invalidated.end(), Rect{30, 30, 38, 36}),
              host.invalidated.end());
    EXPECT_NE(std::find(host.invalidated.begin(), host.invalidated.end(), Rect{20, 20, 28, 26}),
              host.invalidated.end());
}

TEST_F(ScanFixture, AFullTableRefusesAndDestroysTheNewTarget) {
    // A full table refuses the extra target and destroys it; the count stays at kCapacity.
    for (int i = 0; i < CSwitchScan::kCapacity; ++i) Add({i, i});
    bool destroyed = false;
    auto extra = std::make_unique<FakeTarget>(Point{1, 1});
    extra->destroyed = &destroyed;
    EXPECT_EQ(scan.AddTarget(std::move(extra), -1), -1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scan.Targets().Count(), CSwitchScan::kCapacity);
}

TEST_F(ScanFixture, APositionReplacesThatSlotsTargetInPlace) {
    Add({10, 10});
    int slot = scan.AddTarget(std::make_unique<FakeTarget>(Point{20, 20}), -1);
    Add({30, 30});
    bool oldDestroyed = false;
    static_cast<FakeTarget*>(scan.Targets().At(slot))->destroyed = &oldDestroyed;
    auto replacement = std::make_unique<FakeTarget>(Point{99, 99});
    FakeTarget* raw = replacement.get();
    // A position holding a target replaces it in place: the old target is destroyed, the new one
    // keeps its place in the chain, and the count stays 3. Position 57, which holds no target, is
    // refused.
    EXPECT_EQ(scan.AddTarget(std::move(replacement), slot), slot);
    EXPECT_TRUE(oldDestroyed);
    EXPECT_EQ(scan.Targets().At(scan.Targets().Next(scan.Targets().First())), raw);
    EXPECT_EQ(scan.Targets().Count(), 3);
    EXPECT_EQ(scan.AddTarget(std::make_unique<FakeTarget>(Point{1, 1}), 57), -1);
}

struct KeyCase {
    int32_t before;
    bool faster;
    int32_t after;
};

class ScanKeys : public ScanFixture, public ::testing::WithParamInterface<KeyCase> {};

// SpeedUp takes 15 ms off but goes no lower than 30, so 45 becomes 30 and 30 stays. In the
// SlowDown cases 375 becomes 390, while 390 and 600 are left as they are.
TEST_P(ScanKeys, NumericPadKeysMoveTheIntervalWithinBounds) {
    scan.SetInterval(GetParam().before);
    if (GetParam().faster) scan.SpeedUp();
    else scan.SlowDown();
    EXPECT_EQ(scan.Interval(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ScanKeys,
                         ::testing::Values(KeyCase{390, false, 390}, KeyCase{375, false, 390},
                                           KeyCase{600, false, 600}, KeyCase{30, true, 30},
                                           KeyCase{45, true, 30}, KeyCase{600, true, 585}));

struct HighlightDrawing : ScanFixture {
    CDibG surface;
    DirtyList dirty{{0, 0, 100, 100}};

    // The surface is a 100 x 100 top-down DIB filled with 0. The highlight is made solid colour 7
    // with origin (2,1) and placed with offset (3,4).
    void SetUp() override {
        ScanFixture::SetUp();
        CDibG::SetDibOrientation(kDibTopDown);
        surface.Create(100, 100, nullptr);
        surface.Fill(0);
        // Highlight image: 8 x 6 of colour 7 with origin (2, 1).
        std::fill(highlight.Pixels(), highlight.Pixels() + highlight.stride * highlight.height, uint8_t{7});
        highlight.originX = 2;
        highlight.originY = 1;
        highlight.pixelsValid = 1;
        scan.SetHighlight(&highlight, 3, 4);
    }
    int Painted() const {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) n += surface.GetPixelXY(x, y) == 7;
        return n;
    }
};

TEST_F(HighlightDrawing, DrawnAtTheCentrePlusOffsetWithItsOriginClippedToTheDirtyAreas) {
    Add({40, 50});
    scan.SetScanning(true);
    // Centre (40,50) plus offset (3,4) minus origin (2,1) gives the top-left corner (41,53), and
    // the 8 x 6 image reaches (49,59).
    EXPECT_EQ(scan.HighlightRect(), (Rect{41, 53, 49, 59}));
    // Only x < 45 is dirty, so columns 41..44 are drawn: 4 x 6 = 24 pixels.
    dirty.Add({0, 0, 45, 100});
    scan.DrawHighlight(surface, dirty);
    EXPECT_EQ(surface.GetPixelXY(41, 53), 7);
    EXPECT_EQ(surface.GetPixelXY(44, 58), 7);
    EXPECT_EQ(surface.GetPixelXY(45, 53), 0);
    EXPECT_EQ(surface.GetPixelXY(40, 53), 0);
    EXPECT_EQ(Painted(), 4 * 6);
}

TEST_F(HighlightDrawing, NothingIsDrawnWhileOffOrWhenTheAreaIsClean) {
    Add({40, 50});
    dirty.Add({0, 0, 100, 100});
    // With scanning off nothing is drawn; after that, a dirty area that misses the highlight draws
    // nothing either.
    scan.DrawHighlight(surface, dirty);
    EXPECT_EQ(Painted(), 0);
    scan.SetScanning(true);
    DirtyList elsewhere{{0, 0, 100, 100}};
    elsewhere.Add({0, 0, 10, 10});
    scan.DrawHighlight(surface, elsewhere);
    EXPECT_EQ(Painted(), 0);
    scan.DrawHighlight(surface, dirty);
    EXPECT_EQ(Painted(), 8 * 6);
}

TEST_F(HighlightDrawing, TheRemapTableColoursTheHighlight) {
    Add({40, 50});
    scan.SetScanning(true);
    std::vector<uint8_t> table(256);
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
    // An identity table except 7 → 9, so the only change is the highlight's colour.
    table[7] = 9;
    scan.SetRemap(table);
    dirty.Add({0, 0, 100, 100});
    scan.DrawHighlight(surface, dirty);
    EXPECT_EQ(surface.GetPixelXY(41, 53), 9);
}

// ---- The adult's scanning settings ----

TEST_F(ScanFixture, WithTwoSwitchesTheFirstStepsTheSecondChoosesAndNothingMovesByItself) {
    FakeTarget* a = Add({10, 10});
    FakeTarget* b = Add({20, 20});
    Add({30, 30}, 0);  // not valid: skipped by the steps too
    FakeTarget* d = Add({40, 40});
    ScanSettings two;
    two.twoSwitches = true;
    scan.SetSettings(two);
    scan.SetScanning(true);
    // With two switches the first target is highlighted at once and the clock never moves the
    // highlight.
    EXPECT_EQ(Current(), a);
    EXPECT_EQ(TimeToNextAdvance(20000), 0u) << "the highlight moved by itself";
    const int flushes = host.flushes;
    scan.SwitchDown(1);
    // Each press of switch 1 steps to the next valid target and flushes at once; releasing it does
    // nothing. The steps skip the invalid third target and wrap from d back to a.
    scan.SwitchUp(1);
    EXPECT_EQ(Current(), b);
    EXPECT_GT(host.flushes, flushes) << "a step is shown at once";
    scan.SwitchDown(1);
    EXPECT_EQ(Current(), d);
    scan.SwitchDown(1);
    EXPECT_EQ(Current(), a) << "the steps go round";
    scan.SwitchDown(1);
    EXPECT_EQ(a->activations + b->activations + d->activations, 0) << "the first switch chose something";
    // Switch 2 chooses b, and the scan restarts at a. Places count from 1 in chain order, so moved
    // lists every arrival, starting with a at scanning on: a, b, d, a, b, then a again after the
    // choice.
    scan.SwitchDown(2);
    EXPECT_EQ(b->activations, 1);
    EXPECT_EQ(Current(), a) << "after a choice the scan starts at the first target";
    EXPECT_EQ(host.chosen, std::vector<int>{2});
    EXPECT_EQ(host.moved, (std::vector<int>{1, 2, 4, 1, 2, 1}));
}

// The module puts its targets up after scanning came on: with two switches nothing
// moves by itself, so the highlight has to go to the first of them at once.
TEST_F(ScanFixture, WithTwoSwitchesTargetsPutUpLaterGetTheHighlightOnTheFirst) {
    ScanSettings two;
    two.twoSwitches = true;
    scan.SetSettings(two);
    scan.SetScanning(true);
    // With no targets nothing is highlighted. The first tick after targets appear puts the
    // highlight on the first of them.
    EXPECT_EQ(scan.Current(), -1);
    FakeTarget* a = Add({10, 10});
    Add({20, 20});
    ++host.now;
    scan.ScanTick();
    EXPECT_EQ(Current(), a);
    scan.SwitchDown(2);
    EXPECT_EQ(a->activations, 1);
}

// Taking targets away starts the scan over without a trace line: leaving the
// module must not trace moves after it.
TEST_F(ScanFixture, TakingTargetsAwayTellsTheTraceNothing) {
    Add({10, 10});
    Add({20, 20});
    scan.SetScanning(true);
    host.moved.clear();
    scan.RemoveTarget(scan.Targets().First());
    scan.RemoveAllTargets();
    // Neither RemoveTarget nor RemoveAllTargets reports a move to the host.
    EXPECT_TRUE(host.moved.empty());
}

TEST_F(ScanFixture, InAutomaticScanningTheFirstSwitchChoosesAsAPressAlwaysDid) {
    FakeTarget* a = Add({10, 10});
    Add({20, 20});
    scan.SetScanning(true);
    // In automatic scanning, switch 1 chooses the highlighted target, just as SwitchPress does.
    scan.SwitchDown(1);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(host.chosen, std::vector<int>{1});
}

TEST_F(ScanFixture, TheScanStopsAfterTheChosenPassesWithoutAPress) {
    // Each round builds its own host and scanner, which hide the fixture's, and shares the
    // fixture's highlight. 60 s of 1 ms ticks at 2000 ms per target covers about ten passes.
    for (int passes : {0, 1, 2, 3}) {
        SCOPED_TRACE(passes);
        FakeHost host;
        CSwitchScan scan{host};
        scan.SetHighlight(&highlight, 0, 0);
        scan.SetInterval(2000);
        std::vector<FakeTarget*> targets;
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_unique<FakeTarget>(Point{10 * i, 10});
            targets.push_back(t.get());
            scan.AddTarget(std::move(t), -1);
        }
        ScanSettings settings;
        settings.stopAfterPasses = passes;
        scan.SetSettings(settings);
        scan.SetScanning(true);
        for (uint32_t ms = 0; ms < 60000; ++ms) {
            ++host.now;
            scan.ScanTick();
        }
        // 60 s at 2 s a target: about ten passes when nothing stops the scan.
        if (passes == 0) {
            EXPECT_FALSE(scan.Stopped());
            EXPECT_GT(host.moved.size(), 25u);
            continue;
        }
        EXPECT_TRUE(scan.Stopped());
        EXPECT_EQ(scan.Current(), -1);
        // Each pass reports one move for each of the 3 targets, counting the first arrival when
        // scanning comes on, so the scan stops after 3 x passes moves and the highlight goes.
        EXPECT_EQ(host.moved.size(), static_cast<size_t>(3 * passes));
        EXPECT_TRUE(scan.HighlightRect().IsEmpty());
        // The press that wakes it starts at the first target and chooses nothing.
        scan.SwitchDown(1);
        EXPECT_FALSE(scan.Stopped());
        EXPECT_EQ(scan.Current(), scan.Targets().First());
        for (FakeTarget* t : targets) EXPECT_EQ(t->activations, 0);
        scan.SwitchDown(1);
        EXPECT_EQ(targets[0]->activations, 1);
    }
}

TEST_F(ScanFixture, APressStartsTheCountOfPassesAgain) {
    Add({10, 10});
    Add({20, 20});
    scan.SetInterval(2000);
    ScanSettings settings;
    settings.stopAfterPasses = 2;
    scan.SetSettings(settings);
    scan.SetScanning(true);
    // One pass and a half, a press, then one pass and a half again: never stopped.
    for (int round = 0; round < 3; ++round) {
        for (uint32_t ms = 0; ms < 6500; ++ms) {
            ++host.now;
            scan.ScanTick();
        }
        EXPECT_FALSE(scan.Stopped()) << round;
        scan.SwitchDown(1);
    }
}

TEST_F(ScanFixture, WaitingLongerHoldsTheFirstTargetOfEveryPassForTwoIntervals) {
    struct Case {
        int32_t interval;
        bool wait;
        std::vector<uint32_t> times;  // A, B, C, then A again after the wrap
    };
    // With firstChoiceWait, the first target of every pass is held for two intervals, plus one
    // tick: 5001 at 2500 ms. At 450 ms the start keeps its 3451-tick hold, and the wrap gets 2 x
    // 450 + 1 = 901.
    const Case cases[] = {
        {2500, false, {2501, 2501, 2501, 2501}},
        {2500, true, {5001, 2501, 2501, 5001}},
        // Below 2 s the first target after a start already has its 3 s; wraps get
        // the second interval.
        {450, false, {3451, 451, 451, 451}},
        {450, true, {3451, 451, 451, 901}},
    };
    for (const Case& c : cases) {
        FakeHost fresh;
        CSwitchScan scanner{fresh};
        scanner.SetHighlight(&highlight, 0, 0);
        scanner.SetInterval(c.interval);
        for (int i = 0; i < 3; ++i) scanner.AddTarget(std::make_unique<FakeTarget>(Point{10 * i, 10}), -1);
        ScanSettings settings;
        settings.firstChoiceWait = c.wait;
        scanner.SetSettings(settings);
        scanner.SetScanning(true);
        std::vector<uint32_t> times;
        for (size_t k = 0; k < c.times.size(); ++k) {
            const int before = scanner.Current();
            uint32_t waited = 0;
            while (scanner.Current() == before && waited < 20000) {
                ++fresh.now;
                ++waited;
                scanner.ScanTick();
            }
            times.push_back(waited);
        }
        EXPECT_EQ(times, c.times) << c.interval << (c.wait ? " waiting longer" : "");
    }
}

TEST_F(ScanFixture, AcceptanceAndIgnoreTimesReachTheScanner) {
    FakeTarget* a = Add({10, 10});
    ScanSettings settings;
    // Per this test, the 500 makes a press count only once it has been held that long: a 200 ms
    // tap chooses nothing, while a 700 ms hold chooses a.
    settings.times = {500, 0};
    scan.SetSettings(settings);
    scan.SetScanning(true);
    scan.SwitchDown(1);
    for (int ms = 0; ms < 200; ++ms, ++host.now) scan.ScanTick();
    scan.SwitchUp(1);
    for (int ms = 0; ms < 1000; ++ms, ++host.now) scan.ScanTick();
    EXPECT_EQ(a->activations, 0) << "a 200 ms tap chose";
    scan.SwitchDown(1);
    for (int ms = 0; ms < 700; ++ms, ++host.now) scan.ScanTick();
    EXPECT_EQ(a->activations, 1) << "a 700 ms hold did not choose";
    // Scanning off and on again: the hold is forgotten.
    scan.SwitchUp(1);
    scan.SwitchDown(1);
    scan.SetScanning(false);
    scan.SetScanning(true);
    for (int ms = 0; ms < 700; ++ms, ++host.now) scan.ScanTick();
    EXPECT_EQ(a->activations, 1);
}

TEST_F(HighlightDrawing, TheLargeHighlightThickensTheShapeInYellowEdgedWithBlack) {
    // A ring: the 8 x 6 image with its inside clear.
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 7; ++x) highlight.Pixels()[y * highlight.stride + x] = 0;
    Add({40, 50});
    ScanSettings large;
    large.largeHighlight = true;
    scan.SetSettings(large);
    scan.SetScanning(true);
    // The large highlight grows by kLargeGrowth on every side. Pixels near the ring's shape are
    // kLargeInner, further ones out to the grown edge are kLargeOuter, and even the hollow middle
    // gets the outer colour.
    const int g = CSwitchScan::kLargeGrowth;
    EXPECT_EQ(scan.HighlightRect(), (Rect{41 - g, 53 - g, 49 + g, 59 + g}));
    surface.Fill(100);
    dirty.Add({0, 0, 100, 100});
    scan.DrawHighlight(surface, dirty);
    const uint8_t yellow = CSwitchScan::kLargeInner;
    const uint8_t black = CSwitchScan::kLargeOuter;
    struct Probe {
        int x, y;
        uint8_t colour;
    };
    const Probe probes[] = {
        {41, 53, yellow},          // the ring itself
        {40, 53, yellow},          // one pixel out
        {39, 53, black},           // further out
        {41 - g, 53, black},       // the edge of the growth
        {41 - g - 1, 53, 100},     // beyond it: the scene
        {42, 54, yellow},          // one pixel in
        {44, 56, black},           // the middle of the ring: edged inside too
        {48 + g, 58 + g, black},   // the far corner
    };
    for (const Probe& p : probes) EXPECT_EQ(surface.GetPixelXY(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Only the highlight's rectangle is touched.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (!scan.HighlightRect().Contains(Point{x, y})) {
                ASSERT_EQ(surface.GetPixelXY(x, y), 100) << x << "," << y;
            }
        }
    }
}

// ---- Spoken names ----

// Ticks a scanner every millisecond until its highlight moves; how long that took.
uint32_t HeldFor(FakeHost& host, CSwitchScan& scan) {
    const int arrived = scan.Current();
    uint32_t held = 0;
    // The loop gives up after 10000 ticks and answers that count, so a highlight that never moves
    // shows as 10000.
    while (scan.Current() == arrived && held < 10000) {
        ++host.now;
        ++held;
        scan.ScanTick();
    }
    return held;
}

class SpokenNames : public ScanFixture {
protected:
    void SetUp() override {
        ScanFixture::SetUp();
        // Names are spoken in every test of this fixture.
        host.speak = true;
    }
    // A length of 0 leaves the sound out of nameLength, which the host treats as missing from the
    // data.
    FakeTarget* AddNamed(Point center, int32_t name, uint32_t length) {
        FakeTarget* t = Add(center);
        scan.SetTargetName(scan.Targets().Last(), name);
        if (length) host.nameLength[name] = length;
        return t;
    }
};

TEST_F(SpokenNames, EachTargetsNameIsSaidInScanOrderAsTheHighlightReachesIt) {
    AddNamed({10, 10}, 26, 300);
    Add({20, 20});  // no name: scanned as before
    AddNamed({30, 30}, 15, 300);
    AddNamed({40, 40}, 19, 300);
    scan.SetScanning(true);
    // Eight advances run from target 1 through two full rounds and arrive at target 1 once more.
    // That last arrival's name would only start on the following tick, so six names are played,
    // and the unnamed second target adds none.
    for (int i = 0; i < 8; ++i) ASSERT_NE(TimeToNextAdvance(), 0u) << i;
    // Two rounds; the name starts on the first tick after the highlight arrives.
    const std::vector<int32_t> round{26, 15, 19};
    std::vector<int32_t> expected = round;
    expected.insert(expected.end(), round.begin(), round.end());
    EXPECT_EQ(host.played, expected);
    ASSERT_GE(host.started.size(), 3u);
    // The first name starts on the first tick after scanning comes on, at 1001, for place 1. The
    // next names belong to places 3 and 4.
    EXPECT_EQ(host.started[0], (FakeHost::Started{1, 26, 1001}));
    EXPECT_EQ(host.started[1].place, 3);
    EXPECT_EQ(host.started[2].place, 4);
}

TEST_F(SpokenNames, TheHighlightStaysUntilTheNameEndsAndTheIntervalIsAMinimum) {
    struct Case {
        int32_t interval;
        uint32_t nameLength;
        uint32_t held;  // from the arrival to the next advance, in 1 ms ticks
    };
    // The name starts one tick after the arrival; the advance comes on the tick
    // after the interval has passed, or on the tick the name has ended.
    for (Case c : {Case{30, 700, 701}, Case{450, 700, 701}, Case{450, 200, 451}, Case{450, 450, 451},
                   Case{2000, 1500, 2001}}) {
        FakeHost host2;
        host2.speak = true;
        host2.nameLength[11] = c.nameLength;
        CSwitchScan scan2(host2);
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(scan2.AddTarget(std::make_unique<FakeTarget>(Point{10 * i, 10}), -1), 0);
            scan2.SetTargetName(scan2.Targets().Last(), 11);
        }
        scan2.SetInterval(c.interval);
        scan2.SetScanning(true);
        // The first target's long hold is used up here, so the next measurement is a plain hold.
        // The two starts counted belong to the first two targets' names.
        HeldFor(host2, scan2);  // the first target, with its longer hold
        EXPECT_EQ(HeldFor(host2, scan2), c.held) << c.interval << " " << c.nameLength;
        EXPECT_EQ(host2.started.size(), 2u) << c.interval << " " << c.nameLength;
    }
}

TEST_F(SpokenNames, TheNameWaitsForTheTitlesOwnSpeechAndTheHighlightWaitsWithIt) {
    AddNamed({10, 10}, 17, 300);
    AddNamed({20, 20}, 18, 300);
    scan.SetInterval(2000);
    scan.SetScanning(true);
    host.otherSoundEnds = host.now + 2500;
    const uint32_t arrival = host.now;
    // The last tick the other sound was heard is arrival + 2499; the name starts once
    // the quiet has lasted kQuietBeforeNameMs.
    const uint32_t nameStart = arrival + 2499 + CSwitchScan::kQuietBeforeNameMs;
    // The name starts only after kQuietBeforeNameMs of quiet following the title's sound, and the
    // highlight then stays until the 300 ms name ends. That is longer than the 2000 ms interval.
    EXPECT_EQ(TimeToNextAdvance(), nameStart - arrival + 300u);
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0].at, nameStart);
}

TEST_F(SpokenNames, AShortPauseBetweenTheTitlesLinesIsNotTakenForTheName) {
    AddNamed({10, 10}, 17, 300);
    AddNamed({20, 20}, 18, 300);
    scan.SetInterval(2000);
    scan.SetScanning(true);
    // A line, a quarter-second pause, the next line.
    host.otherSoundEnds = host.now + 1000;
    // The other sound stops for 250 ms, from 1000 to 1250, and that gap is too short to count as
    // the quiet a name needs.
    for (int i = 0; i < 1250; ++i) {
        ++host.now;
        scan.ScanTick();
    }
    EXPECT_TRUE(host.started.empty()) << "the name started in the pause";
    host.otherSoundEnds = host.now + 1000;
    const uint32_t secondLineEnds = host.otherSoundEnds;
    ASSERT_GT(TimeToNextAdvance(), 0u);
    ASSERT_FALSE(host.started.empty());
    // The name waits for the same quiet after the second line, counted from that line's last tick.
    EXPECT_EQ(host.started[0].at, secondLineEnds - 1 + CSwitchScan::kQuietBeforeNameMs);
}

TEST_F(SpokenNames, APressDuringTheNameTakesThatTargetAtOnceAndCutsTheName) {
    FakeTarget* first = AddNamed({10, 10}, 10, 800);
    FakeTarget* second = AddNamed({20, 20}, 14, 800);
    scan.SetInterval(30);
    scan.SetScanning(true);
    // With a 30 ms interval, Advance moves to the second target, and a tick 5 ms later starts its
    // 800 ms name.
    scan.Advance();
    host.now += 5;
    scan.ScanTick();  // the name of the second starts
    ASSERT_TRUE(host.VoicePlaying(FakeHost::kNameVoice));
    host.now += 100;
    bool nameDuringAction = true;
    second->onActivate = [&] { nameDuringAction = host.VoicePlaying(FakeHost::kNameVoice); };
    // The press stops the name once, before the target's action runs, then restarts at the first
    // target. Its name plays on the next tick.
    scan.SwitchPress();
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(first->activations, 0);
    EXPECT_FALSE(nameDuringAction);
    EXPECT_EQ(host.stops, std::vector<uint32_t>{host.now});
    // The scan starts again at the first target, whose name is due.
    EXPECT_EQ(Current(), first);
    host.now += 1;
    scan.ScanTick();
    EXPECT_EQ(host.played.back(), 10);
}

TEST_F(SpokenNames, WithoutSpeakingOrWithoutTheSoundTheScanKeepsItsOwnTime) {
    struct Case {
        bool speak;
        bool soundInData;
    };
    for (Case c : {Case{false, true}, Case{true, false}}) {
        FakeHost host2;
        host2.speak = c.speak;
        if (c.soundInData) host2.nameLength[12] = 900;
        CSwitchScan scan2(host2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_GE(scan2.AddTarget(std::make_unique<FakeTarget>(Point{10 * i, 10}), -1), 0);
            scan2.SetTargetName(scan2.Targets().Last(), 12);
        }
        scan2.SetInterval(450);
        scan2.SetScanning(true);
        // Whether speaking is off or the sound is missing, holds keep the plain timing, 3451 then
        // 451, and no start is reported.
        EXPECT_EQ(HeldFor(host2, scan2), 3451u) << c.speak;
        EXPECT_EQ(HeldFor(host2, scan2), 451u) << c.speak;
        EXPECT_TRUE(host2.started.empty()) << c.speak;
        // Asked for only while speaking is on; a missing sound starts nothing.
        EXPECT_EQ(host2.played.size(), c.speak ? 2u : 0u) << c.speak;
    }
}

TEST_F(SpokenNames, SwitchingScanningOffCutsTheName) {
    AddNamed({10, 10}, 16, 900);
    scan.SetScanning(true);
    host.now += 1;
    scan.ScanTick();
    ASSERT_TRUE(host.VoicePlaying(FakeHost::kNameVoice));
    // Switching scanning off stops a name that is playing.
    scan.SetScanning(false);
    EXPECT_FALSE(host.VoicePlaying(FakeHost::kNameVoice));
    // A name given to the highlighted target later is due at once when scanning again.
    scan.SetScanning(true);
    // A name set on the highlighted target after scanning comes back on plays on the next tick.
    scan.SetTargetName(scan.Current(), 13);
    host.nameLength[13] = 100;
    host.now += 1;
    scan.ScanTick();
    EXPECT_EQ(host.played.back(), 13);
}

}  // namespace
