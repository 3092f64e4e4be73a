// SPDX-License-Identifier: GPL-3.0-or-later
// Animation programs: timing in ticks, loops, restarts, signals, marks, jumps out
// of the program, sound instructions, calls into the module, and "ANI" items.

#include <gtest/gtest.h>

#include "sprites/core/Sprite.h"
#include "sprites/core/SpriteCache.h"
#include "tests/sprites/AnimFixture.h"

namespace {

using test::AnimFixture;

// Packs a loop operand. The jump counts from the instruction after the loop: a loop at index 2
// with jump -3 lands on 3 - 3 = 0. The counter counts down each pass and is set back to count when
// the loop falls through, so the jump is taken count - 1 times.
uint32_t Loop(int count, int counter, int jump) { return LoopOperand{count, counter, jump}.Pack(); }
// Packs two 16-bit halves into one operand. Low() reads back the first and High() the second, used
// here as x and y.
uint32_t XY(int16_t a, int16_t b) { return CAnimInstr::PackXY(a, b); }

// Each test opens the module through OpenModule4. Numbers in operands then resolve by adding 4000,
// as sprite 5 becoming 4005 and sound -12 becoming -4012 show.
class AnimProgramTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        OpenModule4();
    }
    // The default sprite 4002 has no picture in this module, so Sprite() stays null and only the
    // program is under test.
    CVtrAnim* Make(Point at = {0, 0}, int32_t sprite = 4002) { return anims().Create(sprite, at); }
};

TEST_F(AnimProgramTest, SpriteThenWaitTwoThenNopFinishesAfterTwoTicks) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_SET_SPRITE, 5);
    a->AddInstr(AI_WAIT, 2);
    a->AddInstr(AI_NOP, 0);
    // At tick 100 the sprite is set and the wait ends at 100 + 2 = 102. Until then Status()
    // reports 0, the running state.
    a->Step(100);
    ASSERT_NE(a->Sprite(), nullptr);
    EXPECT_EQ(a->spriteId, 4005);
    EXPECT_EQ(a->Status(), 0);
    // At tick 101 the wait still holds, so the program is unfinished and keeps all three
    // instructions.
    a->Step(101);
    EXPECT_EQ(a->Status(), 0);
    EXPECT_EQ(a->Count(), 3u);
    // At tick 102 the nop runs and the program ends. The finished animation holds no instructions
    // but keeps its sprite.
    a->Step(102);
    EXPECT_EQ(a->Status(), 1);
    EXPECT_EQ(a->Count(), 0u);
    EXPECT_EQ(a->spriteId, 4005);  // the last sprite and position stay
    EXPECT_NE(a->Sprite(), nullptr);
}

// Block of 0–1, inner loop of three and outer loop of two.
TEST_F(AnimProgramTest, LoopOfThreeRunsItsBlockThreeTimesAndAgainLater) {
    CVtrAnim* a = Make();
    a->AddInstrXY(AI_MOVE_BY, 1, 0);      // 0: the block
    a->AddInstr(AI_NOP, 0);                // 1
    a->AddInstr(AI_LOOP, Loop(3, 3, -3));  // 2: back to 0
    a->AddInstrXY(AI_MOVE_BY, 0, 1);      // 3
    a->AddInstr(AI_WAIT, 1);               // 4
    a->AddInstr(AI_LOOP, Loop(2, 2, -6));  // 5: the whole again, once more
    a->AddInstr(AI_NOP, 0);                // 6
    // The inner loop takes its jump twice, giving x = 3. Then (0, 1) is added and the wait yields.
    // The outer loop has not been reached yet.
    a->Step(10);
    EXPECT_EQ(a->Position(), (Point{3, 1}));
    // The inner counter went 3, 2, 1 and was refilled when it fell through, so it can run again.
    EXPECT_EQ(LoopOperand::From(a->instructions[2].operand).counter, 3);  // reset for the next time
    // The outer loop counts 2 down to 1 and jumps to 0, and the inner loop runs its full three
    // passes again. This gives (6, 2).
    a->Step(11);
    EXPECT_EQ(a->Position(), (Point{6, 2}));
    // The outer counter reaches its end, is refilled, and the nop finishes the program without
    // moving.
    a->Step(12);
    EXPECT_EQ(a->Status(), 1);
    EXPECT_EQ(a->Position(), (Point{6, 2}));
}

// kEndless marks a counter that is never decremented, so the jump is taken on every pass whatever
// the count.
TEST_F(AnimProgramTest, EndlessLoopCounterNeverCountsDown) {
    CVtrAnim* a = Make();
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_YIELD, 0);
    // Status() is -1, the endless state, even before any step has run.
    a->AddInstr(AI_LOOP, Loop(5, LoopOperand::kEndless, -3));
    EXPECT_EQ(a->Status(), -1);
    for (uint32_t t = 0; t < 20; ++t) a->Step(t);
    EXPECT_EQ(a->Position(), (Point{20, 0}));
    EXPECT_EQ(LoopOperand::From(a->instructions[2].operand).counter, LoopOperand::kEndless);
}

// The yield limits each step to one pass, so five steps give x = 5.
TEST_F(AnimProgramTest, RestartAtTheEndIsEndlessAndCyclesFromZero) {
    CVtrAnim* a = Make();
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_YIELD, 0);
    a->AddInstr(AI_RESTART, 0);
    EXPECT_EQ(a->Status(), -1);
    for (uint32_t t = 0; t < 5; ++t) a->Step(t);
    EXPECT_EQ(a->Position(), (Point{5, 0}));
    EXPECT_EQ(a->Status(), -1);
    // Skip() ends even an endless program and sets Status() to 1.
    a->Skip();
    EXPECT_EQ(a->Status(), 1);
}

// Three programs stepped by StepAll in list order. The waiter comes first, so a signal sent later
// in the same step only releases it then.
TEST_F(AnimProgramTest, SignalFromAnotherAnimationReleasesTheWaiterAtItsNextStep) {
    CVtrAnim* waiter = Make();
    waiter->AddInstr(AI_WAIT_SIGNAL, 5);
    waiter->AddInstrXY(AI_MOVE_BY, 1, 0);
    CVtrAnim* wrongSignal = Make();
    wrongSignal->AddInstr(AI_SIGNAL, 6);
    CVtrAnim* signaller = Make();
    signaller->AddInstr(AI_WAIT, 1);
    signaller->AddInstr(AI_SIGNAL, 5);

    // The waiter is parked on signal 5, so its status is -2. The signal-6 program has already
    // finished.
    anims().StepAll(50);
    EXPECT_EQ(waiter->Status(), -2);
    EXPECT_EQ(anims().ListStatus(), 0);  // the signaller still waits its tick
    // The waiter has passed its wait (pc 1) but does not run the move until the next StepAll.
    anims().StepAll(51);                 // 6 changes nothing; then 5 arrives in this step
    EXPECT_EQ(waiter->pc, 1);
    EXPECT_EQ(waiter->Position(), (Point{0, 0}));
    anims().StepAll(52);
    EXPECT_EQ(waiter->Position(), (Point{1, 0}));
    EXPECT_EQ(anims().ListStatus(), 1);
}

// A signal with another number does not release a waiter. SignalAll compares the full 32-bit
// value.
TEST_F(AnimProgramTest, WrongSignalLeavesTheWaiterWaiting) {
    CVtrAnim* waiter = Make();
    waiter->AddInstr(AI_WAIT_SIGNAL, 5);
    waiter->AddInstr(AI_NOP, 0);
    CVtrAnim* other = Make();
    other->AddInstr(AI_SIGNAL, 6);
    anims().StepAll(1);
    anims().StepAll(2);
    EXPECT_EQ(waiter->Status(), -2);
    EXPECT_EQ(anims().ListStatus(), -2);
    // Only the low 16 bits of 0x10005 match 5. The 32-bit comparison rejects it.
    anims().SignalAll(0x10005);  // compared in 32 bits
    EXPECT_EQ(waiter->Status(), -2);
    anims().SignalAll(5);
    EXPECT_EQ(waiter->pc, 1);
}

// The mark records tick 1000. The wait's high half, -1, jumps back to the wait itself (2 - 1 = 1)
// while fewer than 30 ticks have passed.
TEST_F(AnimProgramTest, WaitUntilMarkHoldsForThirtyTicks) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_MARK_TIME, 0);
    a->AddInstrXY(AI_WAIT_UNTIL_MARK, 30, -1);
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_NOP, 0);
    a->Step(1000);
    EXPECT_EQ(a->pc, 1);
    // 1029 - 1000 = 29 ticks, so it is still held at pc 1.
    a->Step(1029);
    EXPECT_EQ(a->pc, 1);
    EXPECT_EQ(a->Position(), (Point{0, 0}));
    // 1030 - 1000 = 30 ticks, so the wait passes. The move and the nop run, and the program ends.
    a->Step(1030);
    EXPECT_EQ(a->Position(), (Point{1, 0}));
    EXPECT_EQ(a->Status(), 1);
}

// A wait of 3 run at tick 500 releases at 503, not one tick earlier.
TEST_F(AnimProgramTest, WaitCountsFromTheStepThatRanIt) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_WAIT, 3);
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_NOP, 0);
    a->Step(500);
    a->Step(502);
    EXPECT_EQ(a->Position(), (Point{0, 0}));
    a->Step(503);
    EXPECT_EQ(a->Position(), (Point{1, 0}));
}

// Opcodes 22, -2 and 0x7FFF have no handler. Each is stepped over, so the move still runs in the
// first step.
TEST_F(AnimProgramTest, OpcodesOutsideTheTableAdvance) {
    CVtrAnim* a = Make();
    a->AddInstr(22, 7);
    a->AddInstr(-2, 7);
    a->AddInstr(0x7FFF, 0);
    a->AddInstrXY(AI_MOVE_BY, 2, 3);
    a->AddInstr(AI_YIELD, 0);
    a->Step(1);
    EXPECT_EQ(a->Position(), (Point{2, 3}));
}

// Every kind of jump that leads outside the program ends it, in either direction.
struct JumpOut {
    const char* what;
    int16_t opcode;
    uint32_t operand;
};

class AnimJumpOutTest : public AnimProgramTest, public ::testing::WithParamInterface<JumpOut> {};

// The jump sits at index 2, so targets count from index 3. With 5 instructions, a target below 0
// or at 5 and above falls outside the program.
TEST_P(AnimJumpOutTest, FinishesTheAnimation) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_MARK_TIME, 0);
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    // The mark was set in this same step and 30 ticks have not passed, so a mark wait here always
    // takes its jump.
    a->AddInstr(GetParam().opcode, GetParam().operand);
    a->AddInstrXY(AI_MOVE_BY, 0, 1);
    a->AddInstr(AI_YIELD, 0);
    // Only the first move has run. Jumping out finishes the program at once and clears its
    // instructions.
    a->Step(10);
    EXPECT_EQ(a->Status(), 1) << GetParam().what;
    EXPECT_EQ(a->Count(), 0u) << GetParam().what;
    EXPECT_EQ(a->Position(), (Point{1, 0})) << GetParam().what;
}

// Loop -4 gives 3 - 4 = -1. Mark wait +2 gives 3 + 2 = 5, which equals the instruction count.
INSTANTIATE_TEST_SUITE_P(Jumps, AnimJumpOutTest,
                         ::testing::Values(JumpOut{"loop far back", AI_LOOP, Loop(3, 3, -100)},
                                           JumpOut{"loop far ahead", AI_LOOP, Loop(3, 3, 100)},
                                           JumpOut{"loop to just before the start", AI_LOOP, Loop(3, 3, -4)},
                                           JumpOut{"mark wait far back", AI_WAIT_UNTIL_MARK, XY(30, -50)},
                                           JumpOut{"mark wait past the end", AI_WAIT_UNTIL_MARK, XY(30, 2)}));

// A sound that is busy until stopped, recording what the program asked of it.
class FakeSound : public IAnimSound {
public:
    // Voices 1 to 8 are used as given. Any other voice, such as 0, gets the next free number,
    // starting at 3, and is marked busy.
    int Play(int number, int voice) override {
        played.push_back({number, voice});
        int used = (voice >= 1 && voice <= 8) ? voice : next++;
        busy[used] = true;
        return used;
    }
    // -1 frees every voice. Numbers outside 1 to 8 are only recorded.
    void Stop(int voice) override {
        stopped.push_back(voice);
        if (voice == -1) {
            for (bool& b : busy) b = false;
        } else if (voice >= 1 && voice <= 8) {
            busy[voice] = false;
        }
    }
    // -1 asks whether any voice is busy. Numbers outside 1 to 8 always report silence.
    bool IsPlaying(int voice) override {
        if (voice == -1) {
            for (bool b : busy) if (b) return true;
            return false;
        }
        return voice >= 1 && voice <= 8 && busy[voice];
    }
    void Preload(int number) override { preloaded.push_back(number); }
    void Service() override { ++services; }

    std::vector<std::pair<int, int>> played;
    std::vector<int> stopped;
    std::vector<int> preloaded;
    int services = 0;
    int next = 3;
    bool busy[9] = {};
};

// The fake is attached for each test and detached in TearDown, so the list never keeps a pointer
// to a destroyed member.
class AnimSoundTest : public AnimProgramTest {
protected:
    void SetUp() override {
        AnimProgramTest::SetUp();
        anims().SetSound(&sound);
    }
    void TearDown() override { anims().SetSound(nullptr); }
    FakeSound sound;
};

// Sounds are preloaded when the instruction is added, not when it runs.
TEST_F(AnimSoundTest, PlayResolvesAndPreloadsKeepingTheSign) {
    CVtrAnim* a = Make();
    // A negative number resolves as -(12 + 4000), keeping its sign.
    a->AddInstr(AI_PLAY_SOUND, static_cast<uint32_t>(-12));
    // 2012 is kept unchanged.
    a->AddInstr(AI_PLAY_ON_CHANNEL, 2012);
    EXPECT_EQ(sound.preloaded, (std::vector<int>{-4012, 2012}));
    EXPECT_EQ(a->instructions[0].Value(), -4012);
    a->Step(1);
    ASSERT_EQ(sound.played.size(), 2u);
    EXPECT_EQ(sound.played[0], (std::pair<int, int>{-4012, 0}));
    EXPECT_EQ(sound.played[1], (std::pair<int, int>{2012, 3}));  // on the current sound's voice
    EXPECT_EQ(a->currentSound, 3);
    // Playing first stops the animation's current sound. currentSound is still 0 at that point, so
    // only Stop(0) is recorded.
    EXPECT_EQ(sound.stopped, (std::vector<int>{0}));  // no sound of its own yet: stop nothing
    EXPECT_GE(sound.services, 2);
}

// Play 7 gets voice 3 from the fake, which becomes currentSound.
TEST_F(AnimSoundTest, WaitSoundZeroWaitsForItsOwnSoundAndMinusOneForAny) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_PLAY_SOUND, 7);
    a->AddInstr(AI_WAIT_SOUND, 0);
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_WAIT_SOUND, static_cast<uint32_t>(-1));
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_YIELD, 0);
    // Operand 0 resolves to 4000 and -1 to -4001. These resolved values still stand for "own
    // sound" and "any sound".
    EXPECT_EQ(a->instructions[1].Value(), 4000);
    EXPECT_EQ(a->instructions[3].Value(), -4001);
    a->Step(1);
    EXPECT_EQ(a->pc, 1);
    sound.busy[3] = false;
    sound.busy[5] = true;  // someone else's sound
    // Voice 3 is free, so the own-sound wait passes. The wait for any sound then sees voice 5 busy
    // and holds at pc 3.
    a->Step(2);
    EXPECT_EQ(a->pc, 3);
    EXPECT_EQ(a->Position(), (Point{1, 0}));
    sound.busy[5] = false;
    a->Step(3);
    EXPECT_EQ(a->Position(), (Point{2, 0}));
}

// The sound test jump skips one instruction, counted from the one after it, while the animation's
// sound plays.
TEST_F(AnimSoundTest, StopSoundAndIfSoundJump) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_PLAY_SOUND, 7);                       // 0
    a->AddInstr(AI_IF_SOUND_JUMP, 1);                    // 1: playing: skip 2
    a->AddInstrXY(AI_MOVE_BY, 100, 0);                   // 2
    a->AddInstr(AI_STOP_SOUND, 0);                       // 3: its own sound
    a->AddInstr(AI_IF_SOUND_JUMP, 1);                    // 4: silent: no jump
    a->AddInstrXY(AI_MOVE_BY, 1, 0);                     // 5
    a->AddInstr(AI_STOP_SOUND, static_cast<uint32_t>(-1));  // 6: every voice
    a->AddInstr(AI_YIELD, 0);
    a->Step(1);
    EXPECT_EQ(a->Position(), (Point{1, 0}));
    // 0 comes from the stop before the play, 3 from stopping its own voice, and -1 from stopping
    // every voice.
    EXPECT_EQ(sound.stopped, (std::vector<int>{0, 3, -1}));
}

// No fake sound is attached here. Operand 3 resolves to 4003, which no voice has, so the wait
// passes at once.
TEST_F(AnimProgramTest, WaitOnASoundHandleOutsideTheVoicesNeverWaits) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_WAIT_SOUND, 3);  // resolves to 4003: no voice has that number
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_YIELD, 0);
    a->Step(1);
    EXPECT_EQ(a->Position(), (Point{1, 0}));
}

// Globals, because the handlers are captureless lambdas and plain functions.
CVtrAnim* gNotified = nullptr;
uint32_t gNotifyValue = 0;
int gCalls = 0;
void CountCall() { ++gCalls; }

TEST_F(AnimProgramTest, NotifyCallsTheModulesAnimCallbackAndCallRunsTheRoutine) {
    gNotified = nullptr;
    gCalls = 0;
    handlers.AnimCallback = [](CVtrAnim* anim, uint32_t value) {
        gNotified = anim;
        gNotifyValue = value;
    };
    CVtrAnim* a = Make();
    a->AddInstr(AI_NOTIFY, 0xDEADBEEF);
    a->AddCall(CountCall);
    // A raw AI_CALL has no routine attached. Only the call added through AddCall runs, so gCalls
    // ends at 1.
    a->AddInstr(AI_CALL, 0x1234);  // as a resource would give it: no routine
    a->Step(1);
    EXPECT_EQ(gNotified, a);
    EXPECT_EQ(gNotifyValue, 0xDEADBEEFu);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(a->Status(), 1);
}

TEST_F(AnimProgramTest, NotifyWithoutAHandlerDoesNothing) {
    handlers.AnimCallback = nullptr;
    CVtrAnim* a = Make();
    a->AddInstr(AI_NOTIFY, 1);
    a->Step(1);
    EXPECT_EQ(a->Status(), 1);
}

// The callback deletes the animation during its own step. StepAll must still step b, which moves
// it to (5, 0).
TEST_F(AnimProgramTest, HandlerThatDeletesItsOwnAnimationDuringTheStep) {
    handlers.AnimCallback = [](CVtrAnim* anim, uint32_t) { theEngine->module.anims->Delete(anim); };
    CVtrAnim* a = Make();
    a->AddInstr(AI_NOTIFY, 1);
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    CVtrAnim* b = Make();
    b->AddInstrXY(AI_MOVE_BY, 5, 0);
    b->AddInstr(AI_YIELD, 0);
    anims().StepAll(1);
    EXPECT_EQ(anims().Size(), 1u);
    EXPECT_EQ(anims().At(0), b);
    EXPECT_EQ(b->Position(), (Point{5, 0}));
}

// Without a yield, a restart loop would never end the step. Each step is capped at
// kMaxInstructionsPerStep instructions.
TEST_F(AnimProgramTest, ProgramThatNeverYieldsDoesNotHoldUpTheStep) {
    CVtrAnim* a = Make();
    a->AddInstrXY(AI_MOVE_BY, 1, 0);
    a->AddInstr(AI_RESTART, 0);
    a->Step(1);
    // Each pass uses two instructions (move and restart), so x grows by half the cap per step.
    EXPECT_EQ(a->Position().x, CVtrAnim::kMaxInstructionsPerStep / 2);
    a->Step(2);
    EXPECT_EQ(a->Position().x, CVtrAnim::kMaxInstructionsPerStep);
}

// Display origin (0, 40).
TEST_F(AnimProgramTest, AddInstrMoveToAddsTheSceneOriginAndAddInstrXYDoesNot) {
    fx.title->display.originX = 0;
    fx.title->display.originY = 40;
    CVtrAnim* a = Make();
    int i = a->AddInstr(AI_MOVE_TO, XY(10, 20));
    int j = a->AddInstrXY(AI_MOVE_TO, 10, 20);
    EXPECT_EQ(a->instructions[static_cast<size_t>(i)].Low(), 10);
    // AddInstr added the origin to the y half: 20 + 40 = 60.
    EXPECT_EQ(a->instructions[static_cast<size_t>(i)].High(), 60);
    EXPECT_EQ(a->instructions[static_cast<size_t>(j)].Low(), 10);
    EXPECT_EQ(a->instructions[static_cast<size_t>(j)].High(), 20);
}

// Sprite and swap numbers get the module base added, other operands do not. Only AI_SET_SPRITE
// loads its picture at once.
TEST_F(AnimProgramTest, ResolveOfSpritesPreloadsAndKeepsOtherOperands) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_SET_SPRITE, 6);
    a->AddInstr(AI_SWAP_SPRITE, 5);
    a->AddInstr(AI_STEP_SPRITE, 1);
    a->AddInstr(AI_WAIT, 70000);
    EXPECT_EQ(a->instructions[0].Value(), 4006);
    ASSERT_NE(cache().Lookup(4006), nullptr);
    EXPECT_EQ(static_cast<CSprite*>(cache().Lookup(4006))->pixelsValid, 1);
    EXPECT_EQ(a->instructions[1].Value(), 4005);
    // The swap target is resolved to 4005 but not yet in the cache.
    EXPECT_EQ(cache().Lookup(4005), nullptr);  // resolved, not loaded
    EXPECT_EQ(a->instructions[2].Value(), 1);
    EXPECT_EQ(a->instructions[3].Value(), 70000);
}

// AI_STEP_SPRITE adds its operand to the current sprite id, but only when a sprite is shown.
TEST_F(AnimProgramTest, StepSpriteMovesThroughNumbersAndNeedsASprite) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_STEP_SPRITE, 1);  // no sprite yet: nothing
    a->AddInstr(AI_SET_SPRITE, 5);
    a->AddInstr(AI_STEP_SPRITE, 1);
    a->Step(1);
    EXPECT_EQ(a->spriteId, 4006);
    ASSERT_NE(a->Sprite(), nullptr);
    EXPECT_EQ(a->Sprite()->width, 4);
}

// Setting a sprite that does not exist keeps the resolved id 4077, drops the picture, and makes
// hit tests miss.
TEST_F(AnimProgramTest, MissingSpriteLeavesTheAnimationWithoutOne) {
    CVtrAnim* a = Make({5, 5}, 4005);
    ASSERT_NE(a->Sprite(), nullptr);
    a->AddInstr(AI_SET_SPRITE, 77);
    a->Step(1);
    EXPECT_EQ(a->Sprite(), nullptr);
    EXPECT_EQ(a->spriteId, 4077);
    EXPECT_FALSE(a->HitsPoint({5, 5}, false));
}

// Swapping away from a frame that no other animation shows removes it from the cache.
TEST_F(AnimProgramTest, SwapSpriteDropsTheOneShotFrameFromTheCache) {
    CVtrAnim* a = Make({0, 0}, 4005);
    a->AddInstr(AI_SWAP_SPRITE, 6);
    a->Step(1);
    EXPECT_EQ(a->spriteId, 4006);
    EXPECT_EQ(cache().Lookup(4005), nullptr);
}

// When another animation still shows 4005, the swap leaves it cached.
TEST_F(AnimProgramTest, SwapSpriteKeepsAFrameAnotherAnimationStillShows) {
    CVtrAnim* a = Make({0, 0}, 4005);
    CVtrAnim* b = Make({0, 0}, 4005);
    a->AddInstr(AI_SWAP_SPRITE, 6);
    a->Step(1);
    ASSERT_EQ(cache().Lookup(4005), b->Sprite());
    // Passing true to HitsPoint finds a hit, so b's pixels can still be read.
    EXPECT_TRUE(b->HitsPoint({1, 1}, true));  // its pixels come back on demand
}

// A swap to an id with no sprite keeps the old one cached. A swap to the current id does nothing.
TEST_F(AnimProgramTest, SwapSpriteToNoSpriteKeepsThePreviousInTheCache) {
    CVtrAnim* a = Make({0, 0}, 4005);
    a->SwapSprite(4002);
    EXPECT_EQ(a->Sprite(), nullptr);
    EXPECT_NE(cache().Lookup(4005), nullptr);
    a->SwapSprite(4002);  // the same id again: nothing
    EXPECT_EQ(a->spriteId, 4002);
}

// Skip() only marks the program finished. It keeps the instructions, and a later Step runs
// nothing.
TEST_F(AnimProgramTest, ClearInstrAndSkip) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_WAIT, 10);
    a->AddInstr(AI_NOP, 0);
    a->Skip();
    EXPECT_EQ(a->Status(), 1);
    a->Step(100);
    EXPECT_EQ(a->Count(), 2u);  // skipped, not cleared
    a->ClearInstr();
    EXPECT_EQ(a->Count(), 0u);
    EXPECT_EQ(a->pc, 0);
    EXPECT_EQ(a->Status(), 1);
}

// Init replaces position and sprite and clears program, remap, clip, wake time and sound.
TEST_F(AnimProgramTest, InitResetsEverything) {
    CVtrAnim* a = Make({3, 4}, 4005);
    a->AddInstr(AI_WAIT, 10);
    uint8_t remap[] = {1, 0, 5, 6};
    a->SetRemap(remap, sizeof remap);
    a->SetClip({0, 0, 1, 1});
    a->Step(5);
    a->Init({7, 8}, 4006);
    EXPECT_EQ(a->Position(), (Point{7, 8}));
    EXPECT_EQ(a->spriteId, 4006);
    EXPECT_EQ(a->Count(), 0u);
    EXPECT_EQ(a->RemapTable(), nullptr);
    EXPECT_EQ(a->clip, CVtrAnim::kNoClip);
    EXPECT_EQ(a->wakeTime, 0u);
    EXPECT_EQ(a->currentSound, 0);
}

// The first two bytes hold the pair count, then come (from, to) byte pairs. The remap base, 10
// here, is added to both bytes, and every other entry maps to itself.
TEST_F(AnimProgramTest, RemapPairsAreOffsetByTheRemapBase) {
    CVtrAnim* a = Make();
    // (1, 2) gives table[11] = 12 and (5, 7) gives table[15] = 17. The pair at 250 is skipped
    // because 250 + 10 is past index 255.
    uint8_t pairs[] = {3, 0, 1, 2, 5, 7, 250, 0};  // count 3; the last pair's entry 260 is past the table
    a->SetRemap(pairs, sizeof pairs);
    const uint8_t* table = a->RemapTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[11], 12);
    EXPECT_EQ(table[15], 17);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 255);
    // Only the pairs actually present are used. Each SetRemap builds a fresh table, so the old 15
    // → 17 entry is gone.
    uint8_t tooMany[] = {200, 0, 1, 2};  // count says 200, one pair present
    a->SetRemap(tooMany, sizeof tooMany);
    EXPECT_EQ(a->RemapTable()[11], 12);
    EXPECT_EQ(a->RemapTable()[15], 15);
    a->SetRemap(nullptr, 0);
    EXPECT_EQ(a->RemapTable(), nullptr);
}

// ListStatus: 1 empty or all finished; 0 if any runs; else -2 if any waits; else -1.
struct ListCase {
    const char* what;
    std::vector<std::vector<AniRecord>> programs;
    int16_t status;
};

class AnimListStatusTest : public AnimProgramTest, public ::testing::WithParamInterface<ListCase> {};

// The programs are only added, never stepped, so status comes from each program's instructions at
// the start.
TEST_P(AnimListStatusTest, Answers) {
    for (const auto& program : GetParam().programs) Make()->AddRecords(program);
    EXPECT_EQ(anims().ListStatus(), GetParam().status) << GetParam().what;
}

const AniRecord kWait{AI_WAIT, 5};
const AniRecord kSignalWait{AI_WAIT_SIGNAL, 1};
const AniRecord kRestart{AI_RESTART, 0};

// An endless case is judged by a restart or loop at the end. A program whose endless loop is not
// last counts as running.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimListStatusTest,
    ::testing::Values(ListCase{"empty list", {}, 1}, ListCase{"all finished", {{}, {}}, 1},
                      ListCase{"one running among the rest", {{kRestart}, {kSignalWait}, {kWait, kWait}}, 0},
                      ListCase{"waiting beats endless", {{kRestart}, {kSignalWait, kWait}}, -2},
                      ListCase{"endless only", {{kWait, kRestart}, {}}, -1}));

// FinishAll runs timed waits through to their end, leaving a at (50, 60). The restart-only program
// is left endless.
TEST_F(AnimProgramTest, FinishAllRunsTimedProgramsToTheirEnd) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_WAIT, 30);
    a->AddInstrXY(AI_MOVE_TO, 50, 60);
    a->AddInstr(AI_NOP, 0);
    CVtrAnim* b = Make();
    b->AddInstr(AI_RESTART, 0);
    anims().FinishAll();
    EXPECT_EQ(a->Status(), 1);
    EXPECT_EQ(a->Position(), (Point{50, 60}));
    EXPECT_EQ(anims().ListStatus(), -1);
}

// The wait and the endless loop keep this program from ending. FinishAll stops trying and it stays
// running (0).
TEST_F(AnimProgramTest, FinishAllGivesUpOnAProgramThatNeverEnds) {
    CVtrAnim* a = Make();
    a->AddInstr(AI_WAIT, 1);
    a->AddInstr(AI_LOOP, Loop(2, LoopOperand::kEndless, -2));
    a->AddInstr(AI_NOP, 0);  // not last: the list calls it running
    anims().FinishAll();
    EXPECT_EQ(a->Status(), 0);
}

TEST_F(AnimProgramTest, DeleteAllEmptiesTheList) {
    Make();
    Make();
    anims().DeleteAll();
    EXPECT_EQ(anims().Size(), 0u);
    EXPECT_EQ(anims().ListStatus(), 1);
}

// The list's tail is stepped and drawn last. ToFront moves a behind b.
TEST_F(AnimProgramTest, ToFrontMovesToTheTail) {
    CVtrAnim* a = Make();
    CVtrAnim* b = Make();
    anims().ToFront(a);
    EXPECT_EQ(anims().At(0), b);
    EXPECT_EQ(anims().At(1), a);
}

// "ANI" items: 6-byte records up to the first AI_EMPTY; a partial record is ignored.
TEST(AniItem, ReadsUpToTheTerminatorAndIgnoresAPartialRecord) {
    // Each record is a 16-bit opcode and a 32-bit operand. Reading stops at AI_EMPTY, so the nop
    // after it is dropped.
    auto item = test::AniItem({{AI_SET_SPRITE, 5}, {AI_WAIT, 0x01020304}, {AI_EMPTY, 0}, {AI_NOP, 0}});
    EXPECT_EQ(ParseAniItem(item), (std::vector<AniRecord>{{AI_SET_SPRITE, 5}, {AI_WAIT, 0x01020304}}));
    auto partial = test::AniItem({{AI_SET_SPRITE, 5}, {AI_MOVE_BY, 7}});
    partial.resize(partial.size() - 1);
    EXPECT_EQ(ParseAniItem(partial), (std::vector<AniRecord>{{AI_SET_SPRITE, 5}}));
    EXPECT_TRUE(ParseAniItem({}).empty());
    // Five bytes are fewer than one 6-byte record, so nothing is read.
    EXPECT_TRUE(ParseAniItem(std::vector<uint8_t>(5, 0)).empty());
}

// Records loaded from a resource pass through the same resolving as AddInstr.
TEST_F(AnimFixture, LoadScriptResolvesEveryRecord) {
    OpenModule4([](ResFileWriter& w) {
        auto item = test::AniItem({{AI_SET_SPRITE, 6}, {AI_MOVE_TO, CAnimInstr::PackXY(1, 2)}, {AI_WAIT, 2}});
        item.push_back(0x42);  // a partial record
        w.Add("ANI", 4020, item);
    });
    // Origin x 100, so the MOVE_TO x of 1 becomes 101.
    fx.title->display.originX = 100;
    CVtrAnim* a = anims().Create(4002, {0, 0});
    a->LoadScript(4020);
    ASSERT_EQ(a->Count(), 3u);
    EXPECT_EQ(a->instructions[0].Value(), 4006);
    EXPECT_EQ(a->instructions[1].Low(), 101);
    a->LoadScript(4021);  // missing: nothing added
    EXPECT_EQ(a->Count(), 3u);
}

}  // namespace
