// SPDX-License-Identifier: GPL-3.0-or-later
// The activity call interface over a title with module 4 open: resolving of
// numbers, the scene origin, the appended instructions, the random generator, the
// refresh, idle, data, spot and scanning calls.

#include <gtest/gtest.h>

#include <set>

#include "calls/VtrCalls.h"
#include "engine/EngineScanHost.h"
#include "graphics/Colours.h"
#include "graphics/DirtyList.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/events/Events.h"
#include "platform/events/HeadlessEvents.h"
#include "resources/TagCode.h"
#include "sprites/scan/SwitchScan.h"
#include "tests/sprites/AnimFixture.h"
#include "text/Text.h"

namespace {

// On top of the animation setup it adds a scanner and module 4 with sprite 4007, spot 4010 at
// (100, 100, 120, 140), spot list 4000 naming that spot, and table 4020 of three 16-bit values.
class VtrCalls : public test::AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        fx.title->CreateScanner();
        OpenModule4([](ResFileWriter& m4) {
            m4.Add("SPR", 4007, test::SolidSprite(6, 8, 22));
            m4.Add("SPT", 4010, test::SpotRecord(100, 100, 120, 140));
            m4.Add("SP#", 4000, test::SpotListItem({4010}));
            std::vector<uint8_t> table;
            le::AppendS16(table, 2);
            le::AppendS16(table, -7);
            le::AppendS16(table, 300);
            m4.Add("IN#", 4020, table);
        });
        // The calls add this origin to scene coordinates, so scene point (10, 20) lands at (74,
        // 89) on the screen.
        fx.title->display.originX = 64;
        fx.title->display.originY = 69;
        VtrResetDefaults();
    }
    // The scanner created in SetUp is destroyed here.
    void TearDown() override { fx.title->DestroyScanner(); }
};

// Number 5 resolves to 4005 in module 4; the new animation holds just its SET_SPRITE, and VtrAnimX
// gives the scene coordinate back, 74 - 64 = 10.
TEST_F(VtrCalls, CreateAnimPlacesAtTheSceneOriginAndSetsTheResolvedSprite) {
    CVtrAnim* anim = VtrCreateAnim(10, 20, 5);
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->Position(), (Point{74, 89}));
    EXPECT_EQ(anim->spriteId, 4005);
    ASSERT_EQ(anim->Count(), 1u);
    EXPECT_EQ(anim->instructions[0].opcode, AI_SET_SPRITE);
    EXPECT_EQ(anim->instructions[0].operand, 4005u);
    EXPECT_EQ(VtrAnimX(anim), 10);
}

// Sprite 6 resolves to 4006 and the move goes to (30 + 64, 40 + 69) = (94, 109); finishing shows
// the origin was added once, not again when the instruction runs.
TEST_F(VtrCalls, ShowAtAppendsFourInstructionsAndOffsetsTheMoveOnce) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    const size_t before = anim->Count();
    VtrAnimShowAt(anim, 6, 30, 40);
    ASSERT_EQ(anim->Count(), before + 4);
    const auto& added = anim->instructions;
    EXPECT_EQ(added[before].opcode, AI_SET_SPRITE);
    EXPECT_EQ(added[before].operand, 4006u);
    EXPECT_EQ(added[before + 1].opcode, AI_MOVE_TO);
    EXPECT_EQ(added[before + 1].Low(), 94);
    EXPECT_EQ(added[before + 1].High(), 109);
    EXPECT_EQ(added[before + 2].opcode, AI_WAIT);
    EXPECT_EQ(added[before + 2].operand, 2u);
    EXPECT_EQ(added[before + 3].opcode, AI_NOP);
    // Run to the end: the animation stands at the scene point plus the origin.
    anims().FinishAll();
    EXPECT_EQ(anim->Position(), (Point{94, 109}));
}

// ClearInstr empties the list first, so it holds only what these four calls add: three each from
// Show and MoveTo, two from Wait, one from WaitSound.
TEST_F(VtrCalls, ShowMoveToAndWaitAppendTheirInstructions) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    anim->ClearInstr();
    VtrAnimShow(anim, 7);
    VtrAnimMoveTo(anim, 1, 2);
    VtrAnimWait(anim, 9);
    VtrAnimWaitSound(anim, 0);
    std::vector<int16_t> ops;
    for (const CAnimInstr& i : anim->instructions) ops.push_back(i.opcode);
    EXPECT_EQ(ops, (std::vector<int16_t>{AI_SET_SPRITE, AI_WAIT, AI_NOP, AI_MOVE_TO, AI_WAIT, AI_NOP, AI_WAIT, AI_NOP,
                                         AI_WAIT_SOUND}));
    // Index 6 is the WAIT appended by VtrAnimWait, carrying its 9 ticks.
    EXPECT_EQ(anim->instructions[6].operand, 9u);
    // 0 resolves to 4000, which the instruction takes as the animation's own sound.
    EXPECT_EQ(anim->instructions[8].operand, 4000u);
}

// Status answers 1 when nothing is left to play, including for null and for all with no
// animations, and 0 while an animation still waits; skipping all makes it 1.
TEST_F(VtrCalls, StatusOfNoneAndOfAllWithoutAnimations) {
    EXPECT_EQ(VtrAnimStatus(nullptr), 1);
    EXPECT_EQ(VtrAnimStatus(VtrAllAnims()), 1);
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    VtrAnimWait(anim, 30);
    EXPECT_EQ(VtrAnimStatus(anim), 0);
    EXPECT_EQ(VtrAnimStatus(VtrAllAnims()), 0);
    VtrAnimSkip(VtrAllAnims());
    EXPECT_EQ(VtrAnimStatus(anim), 1);
}

// Every call takes null without effect, and none of them creates an animation.
TEST_F(VtrCalls, NullAnimationsAreIgnored) {
    VtrAnimShowAt(nullptr, 5, 1, 1);
    VtrAnimClip(nullptr, nullptr);
    VtrAnimSkip(nullptr);
    VtrAnimWaitDone(nullptr);
    VtrDeleteAnim(nullptr);
    EXPECT_EQ(anims().Size(), 0u);
}

// (1, 2, 30, 40) plus the origin gives (65, 71, 94, 109); null resets the clip to the full range
// of plus and minus 32767.
TEST_F(VtrCalls, ClipAddsTheOriginAndNullClearsIt) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    VtrRect16 r;
    VtrSetRect16(&r, 1, 2, 30, 40);
    VtrAnimClip(anim, &r);
    EXPECT_EQ(anim->clip, (Rect{65, 71, 94, 109}));
    VtrAnimClip(anim, nullptr);
    EXPECT_EQ(anim->clip, (Rect{-32767, -32767, 32767, 32767}));
}

// A code passed to VtrRefreshTransition and the code it is expected to use.
struct RefreshCase {
    int16_t asked;
    int16_t used;
};

class VtrRefreshTransitions : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(VtrRefreshTransitions, SixAndUnknownCodesBecomeZero) {
    EXPECT_EQ(VtrRefreshTransition(GetParam().asked), GetParam().used);
}

// In these cases 6, 11 and -1 become 0; 0, 1, 5, 7 and 10 are kept.
INSTANTIATE_TEST_SUITE_P(Codes, VtrRefreshTransitions,
                         ::testing::Values(RefreshCase{0, 0}, RefreshCase{1, 1}, RefreshCase{5, 5},
                                           RefreshCase{6, 0}, RefreshCase{7, 7}, RefreshCase{10, 10},
                                           RefreshCase{11, 0}, RefreshCase{-1, 0}));

// While leaving, refresh neither finishes the waiting animation nor takes the dirty rectangle; the
// flag is cleared after, since the title is shared by the following steps.
TEST_F(VtrCalls, RefreshDoesNothingWhileLeaving) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    VtrAnimWait(anim, 20);
    fx.title->display.dirtyList = std::make_unique<DirtyList>(Rect{0, 0, 640, 480});
    fx.title->display.dirtyList->Add({0, 0, 10, 10});
    fx.title->module.leaving = true;
    VtrRefresh(0);
    EXPECT_EQ(VtrAnimStatus(anim), 0);
    EXPECT_EQ(fx.title->display.dirtyList->Size(), 1u);
    fx.title->module.leaving = false;
}

// During entry the animation is left waiting; outside it, refresh finishes it, so the status turns
// to 1.
TEST_F(VtrCalls, RefreshFinishesAnimationsUnlessEntering) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    VtrAnimWait(anim, 20);
    fx.title->module.inEnter = true;
    VtrRefresh(0);
    EXPECT_EQ(VtrAnimStatus(anim), 0);
    fx.title->module.inEnter = false;
    VtrRefresh(6);
    EXPECT_EQ(VtrAnimStatus(anim), 1);
}

// The generator is the running engine's: a title exists while these run.
class VtrRandomTest : public ::testing::Test {
protected:
    // Only a title, with no module open, since the generator needs nothing else.
    test::TitleFixture fx;
};

// n of 0 or 1 always gives 0; otherwise each result is the raw value modulo n, so seed 1 first
// gives 41 % 10 = 1 for n = 10.
TEST_F(VtrRandomTest, ZeroAndOneAnswerZeroAndTheGeneratorIsTheClassicOne) {
    VtrSeedRandom(1);
    EXPECT_EQ(VtrRandom(0), 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(VtrRandom(1), 0);
    // Seeded with 1: the classic sequence 41, 18467, 6334, 26500, 19169.
    VtrSeedRandom(1);
    const int16_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int16_t e : expected) EXPECT_EQ(VtrRandom(32767), e % 32767);
    VtrSeedRandom(1);
    EXPECT_EQ(VtrRandom(10), 41 % 10);
}

// Both seeds share the low 16 bits 0x8000, which sign-extend to 0xFFFF8000, so both give the same
// first result; the expected value is recomputed from that state with the same multiplier and
// increment.
TEST_F(VtrRandomTest, TheSeedIsTheLow16BitsSignExtended) {
    VtrSeedRandom(0x12348000u);
    int16_t a = VtrRandom(30000);
    VtrSeedRandom(0xFFFF8000u);
    EXPECT_EQ(VtrRandom(30000), a);
    // State 0xFFFF8000 x 214013 + 2531011, bits 16-30.
    uint32_t state = 0xFFFF8000u * 214013u + 2531011u;
    EXPECT_EQ(a, static_cast<int16_t>(((state >> 16) & 0x7FFF) % 30000));
}

// 500 draws with n = 6 all fall in 0 to 5, and every one of the six values turns up.
TEST_F(VtrRandomTest, ResultsStayBelowN) {
    VtrSeedRandom(77);
    std::set<int16_t> seen;
    for (int i = 0; i < 500; ++i) {
        int16_t r = VtrRandom(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 6u);
}

// Counts runs of the idle routine registered below.
int idleRuns = 0;
void IdleRoutine() { ++idleRuns; }

// Starting the same routine again keeps one task and sets its due time from the clock, now 100 ms
// later, so it moves forward; removing it leaves no tasks.
TEST_F(VtrCalls, StartIdleTwiceLeavesOneTaskRestarted) {
    VtrStartIdle(10, IdleRoutine);
    uint32_t firstDue = fx.title->module.idleTasks->Find(IdleRoutine)->dueTime;
    fx.headless->clock->Advance(100);
    VtrStartIdle(10, IdleRoutine);
    EXPECT_EQ(fx.title->module.idleTasks->Size(), 1u);
    EXPECT_GT(fx.title->module.idleTasks->Find(IdleRoutine)->dueTime, firstDue);
    VtrRemoveIdle(IdleRoutine);
    EXPECT_EQ(fx.title->module.idleTasks->Size(), 0u);
}

// 20 resolves to 4020, whose six bytes are read whole and decode little-endian as 2, -7 and 300;
// the caller frees the buffer. A missing item gives null and a size of 0.
TEST_F(VtrCalls, LoadDataReadsTheWholeItemAndMissingOnesGiveNull) {
    uint32_t size = 0;
    uint8_t* table = VtrLoadData(TagCode("IN#"), 20, &size);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(size, 6u);
    EXPECT_EQ(le::S16(std::span<const uint8_t>(table, size), 0), 2);
    EXPECT_EQ(le::S16(std::span<const uint8_t>(table, size), 2), -7);
    EXPECT_EQ(le::S16(std::span<const uint8_t>(table, size), 4), 300);
    VtrFreeData(table);
    EXPECT_EQ(VtrLoadData(TagCode("IN#"), 21, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

// 7 resolves to 4007, which exists, so preloading answers 1; 4008 is absent and answers 0.
// Dropping takes 4007 out of the cache.
TEST_F(VtrCalls, SpritesArePreloadedAndDroppedByResolvedNumber) {
    EXPECT_EQ(VtrPreloadSprite(7), 1);
    EXPECT_EQ(VtrPreloadSprite(8), 0);
    EXPECT_NE(cache().Lookup(4007), nullptr);
    VtrDropSprite(7);
    EXPECT_EQ(cache().Lookup(4007), nullptr);
}

// Reset to -1 before the press, so a changed value shows the handler ran.
int spotNumber = -1;
void SpotHandler(int number) { spotNumber = number; }

// Spot 10 resolves to 4010 and gets the handler; 11 resolves to 4011, which was not loaded, and is
// ignored. With the origin the spot covers (164, 169, 184, 209), 20 by 40, so with offset (1, 2)
// its centre is (175, 191). The press passes the module-relative 10.
TEST_F(VtrCalls, SpotHandlersAndSpotScanTargets) {
    ASSERT_EQ(fx.title->module.spots->LoadSpots(4000), 1);
    VtrSetSpotHandler(10, SpotHandler);
    VtrSetSpotHandler(11, SpotHandler);  // unknown: nothing
    ASSERT_NE(fx.title->module.spots->Find(4010), nullptr);
    EXPECT_EQ(fx.title->module.spots->Find(4010)->handler, &SpotHandler);
    CSwitchScan& scan = *fx.title->input.scanner;
    EXPECT_EQ(VtrAddScanSpot(-1, 10, 1, 2, 0, 1), 0);
    scan.SetScanning(true);
    EXPECT_EQ(VtrIsScanning(), 1);
    // The spot's rectangle is (164, 169, 184, 209) on the screen.
    EXPECT_EQ(scan.Targets().At(scan.Current())->GetCenter(), (Point{164 + 1 + 10, 169 + 2 + 20}));
    spotNumber = -1;
    scan.SwitchPress();
    EXPECT_EQ(spotNumber, 10);
}

int clickedSprite = -1;
CVtrAnim* clickedAnim = nullptr;
// Records which animation and sprite were clicked and answers 1.
int16_t SpriteClicked(CVtrAnim* anim, int sprite) {
    clickedAnim = anim;
    clickedSprite = sprite;
    return 1;
}

// Sprite 4002 has no image; its target still takes slot 0, but scanning starts at slot 1. The
// centre is the position (74, 89) plus offset (3, 4) plus half of the 10-pixel sprite: (82, 98).
// Deleting the animation removes its target, leaving one and no current one.
TEST_F(VtrCalls, AnimScanTargetsCentreOnTheSpriteSkipNoSpriteAndGoWithTheirAnimation) {
    handlers.SpriteClicked = SpriteClicked;
    CVtrAnim* blank = VtrCreateAnim(0, 0, 2);  // sprite 4002: no sprite
    CVtrAnim* anim = VtrCreateAnim(10, 20, 5);
    CSwitchScan& scan = *fx.title->input.scanner;
    EXPECT_EQ(VtrAddScanAnim(-1, blank, 0, 0, 0, 1), 0);
    EXPECT_EQ(VtrAddScanAnim(-1, anim, 3, 4, 0, 1), 1);
    scan.SetScanning(true);
    ASSERT_EQ(scan.Current(), 1);
    // (74 + 3 + 10 / 2, 89 + 4 + 10 / 2) with the sprite's origin at (0, 0).
    EXPECT_EQ(scan.Targets().At(1)->GetCenter(), (Point{82, 98}));
    scan.SwitchPress();
    EXPECT_EQ(clickedAnim, anim);
    EXPECT_EQ(clickedSprite, 5);
    VtrDeleteAnim(anim);
    EXPECT_EQ(scan.Targets().Count(), 1);
    EXPECT_EQ(scan.Current(), -1);
}

// The animation takes slot 0 and the spot slot 1; naming a free slot (8 here) or -1 changes
// nothing, and the count stays at 2.
TEST_F(VtrCalls, ScanNamesGoToTheirSlotsAndAFreeSlotIsLeftAlone) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    const int first = VtrAddScanAnim(-1, anim, 0, 0, 0, 1);
    const int second = VtrAddScanSpot(-1, 10, 0, 0, 0, 1);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    VtrSetScanName(second, 27);
    VtrSetScanName(first, 15);
    VtrSetScanName(first + second + 7, 19);  // a free slot
    VtrSetScanName(-1, 19);
    const auto& targets = fx.title->input.scanner->Targets();
    // Module-relative numbers, as the activity plays its sounds.
    EXPECT_EQ(targets.At(first)->nameSound, 15);
    EXPECT_EQ(targets.At(second)->nameSound, 27);
    EXPECT_EQ(targets.Count(), 2);
}

// Slots are given out in order 0 to kCapacity - 1; one more answers -1, and clearing empties the
// table.
TEST_F(VtrCalls, AFullScanTableAnswersMinusOne) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, 5);
    for (int i = 0; i < CSwitchScan::kCapacity; ++i) ASSERT_EQ(VtrAddScanAnim(-1, anim, 0, 0, 0, 1), i);
    EXPECT_EQ(VtrAddScanAnim(-1, anim, 0, 0, 0, 1), -1);
    VtrClearScanTargets();
    EXPECT_EQ(fx.title->input.scanner->Targets().Count(), 0);
}

// A click queues a press and a release; peeking with 0 only reports it, while peeking with 1 takes
// both events.
TEST_F(VtrCalls, PeekClickFindsAndOptionallyTakesAPendingPress) {
    platform::HeadlessEventQueue& events = *fx.headless->events;
    EXPECT_EQ(VtrPeekClick(1), 0);
    events.Click({5, 5});
    EXPECT_EQ(VtrPeekClick(0), 1);
    EXPECT_EQ(events.Pending(), 2u);
    EXPECT_EQ(VtrPeekClick(1), 1);
    // The press and its release are both taken.
    EXPECT_EQ(events.Pending(), 0u);
    EXPECT_EQ(VtrPeekClick(1), 0);
}

// Back is flagged and all pending input is dropped, the click and the key press alike.
TEST_F(VtrCalls, RequestBackSetsTheFlagAndDropsPendingInput) {
    fx.headless->events->Click({5, 5});
    fx.headless->events->Press('A');
    VtrRequestBack();
    EXPECT_EQ(fx.title->input.backRequested, 1);
    EXPECT_EQ(fx.headless->events->Pending(), 0u);
}

}  // namespace

namespace {

// Adds a full-screen dirty list so text calls have somewhere to invalidate; texts are cleared
// before the base teardown.
class VtrTextCalls : public VtrCalls {
protected:
    void SetUp() override {
        VtrCalls::SetUp();
        fx.title->display.dirtyList = std::make_unique<DirtyList>(Rect{0, 0, 640, 480});
    }
    void TearDown() override {
        fx.title->module.texts.clear();
        VtrCalls::TearDown();
    }
};

// (10, 20, 110, 60) plus the origin gives (74, 89, 174, 129), and the coalesced dirty area equals
// it, so creating a text invalidates only its own bounds.
TEST_F(VtrTextCalls, TextsArePlacedAtTheOriginWithTheDefaultsAndInvalidated) {
    VtrSetTextFont(3);
    VtrSetTextColours(2, 5, 0);
    VtrRect16 r;
    VtrSetRect16(&r, 10, 20, 110, 60);
    CText* text = VtrCreateText("hello there", &r, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Bounds(), (Rect{74, 89, 174, 129}));
    EXPECT_EQ(text->fontNumber, 3);
    EXPECT_EQ(text->foreground, ColourOfCode(2));
    EXPECT_EQ(text->background, ColourOfCode(5));
    EXPECT_EQ(text->style, 0);
    ASSERT_EQ(fx.title->module.texts.size(), 1u);
    EXPECT_TRUE(fx.title->display.dirtyList->Intersects({74, 89, 174, 129}));
    EXPECT_EQ(fx.title->display.dirtyList->Coalesce(), (Rect{74, 89, 174, 129}));

    // Module entry puts colours and style back; the font number stays.
    fx.title->ResetCallDefaults();
    EXPECT_EQ(fx.title->display.textDefaults.foreground, ColourOfCode(0));
    EXPECT_EQ(fx.title->display.textDefaults.background, ColourOfCode(14));
    EXPECT_EQ(fx.title->display.textDefaults.style, 4);
    EXPECT_EQ(fx.title->display.textDefaults.fontNumber, 3);
}

// Moving invalidates the old place (64, 69, 114, 89) and the new one (164, 169, 224, 199), whose
// union is (64, 69, 224, 199); deleting invalidates the text's last place.
TEST_F(VtrTextCalls, MovingInvalidatesBothPlacesAndDeletingRemovesTheObject) {
    VtrRect16 r{0, 0, 50, 20};
    CText* text = VtrCreateText("a", &r, 0);
    fx.title->display.dirtyList->RemoveAll();
    VtrRect16 moved{100, 100, 160, 130};
    VtrMoveText(text, &moved);
    EXPECT_EQ(text->Bounds(), (Rect{164, 169, 224, 199}));
    EXPECT_EQ(fx.title->display.dirtyList->Coalesce(), (Rect{64, 69, 224, 199}));
    VtrSetText(text, "b c");
    EXPECT_EQ(text->text, "b c");
    fx.title->display.dirtyList->RemoveAll();
    VtrDeleteText(text);
    EXPECT_TRUE(fx.title->module.texts.empty());
    EXPECT_EQ(fx.title->display.dirtyList->Coalesce(), (Rect{164, 169, 224, 199}));
    // Deleting null is ignored.
    VtrDeleteText(nullptr);
}

}  // namespace
