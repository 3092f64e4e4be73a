// SPDX-License-Identifier: GPL-3.0-or-later
// Idle tasks: delays in 16 ms units, firing once, restarting themselves, the task
// added last winning, and a Run that routines cannot re-enter.

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/clock/HeadlessClock.h"
#include "sprites/spots/Idle.h"

namespace {

// A clock that only moves when told, so that due times are exact.
platform::HeadlessClock gClock{1000, 0};
CIdleList* gList = nullptr;
int gFired = 0;
int gOtherFired = 0;

void Count() { ++gFired; }
void CountOther() { ++gOtherFired; }
void CountAndRestart() {
    ++gFired;
    gList->Restart(CountAndRestart);
}
void CountAndRunAgain() {
    ++gFired;
    gList->Run();  // a routine that pumps frames itself
}
void RemoveOther() {
    ++gFired;
    gList->Remove(CountOther);
}

class IdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gClock.Set(1000);
        gFired = gOtherFired = 0;
        gList = &idle;
    }
    void RunAt(uint32_t ms) {
        gClock.Set(ms);
        idle.Run();
    }
    CIdleList idle{&gClock};
};

TEST_F(IdleTest, EightHundredUnitsFireOnceAfter12800Milliseconds) {
    idle.Add(Count, 800);
    RunAt(1000 + 12799);
    EXPECT_EQ(gFired, 0);
    EXPECT_NE(idle.Find(Count), nullptr);
    RunAt(1000 + 12800);
    EXPECT_EQ(gFired, 1);
    EXPECT_EQ(idle.Find(Count), nullptr);
    RunAt(1000 + 40000);
    EXPECT_EQ(gFired, 1);
}

TEST_F(IdleTest, SelfRestartingTaskFiresEveryPeriod) {
    idle.Add(CountAndRestart, 10);  // 160 ms
    for (int i = 1; i <= 5; ++i) {
        RunAt(1000 + 160 * i - 1);
        EXPECT_EQ(gFired, i - 1);
        RunAt(1000 + 160 * i);
        EXPECT_EQ(gFired, i);
    }
    EXPECT_EQ(idle.Size(), 1u);
}

TEST_F(IdleTest, TwoTasksForOneRoutineActOnTheOneAddedLast) {
    idle.Add(Count, 10);
    gClock.Set(1100);
    idle.Add(Count, 20);  // due 1420
    CIdle* last = idle.Find(Count);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->dueTime, 1420u);
    gClock.Set(1500);
    idle.Restart(Count);
    EXPECT_EQ(last->dueTime, 1820u);
    idle.Remove(Count);
    ASSERT_NE(idle.Find(Count), nullptr);
    EXPECT_EQ(idle.Find(Count)->dueTime, 1160u);  // the first one is left
}

TEST_F(IdleTest, RunIsNotReentered) {
    idle.Add(CountAndRunAgain, 1);
    idle.Add(Count, 1);
    RunAt(2000);
    EXPECT_EQ(gFired, 2);
    EXPECT_EQ(idle.Size(), 0u);
    EXPECT_FALSE(CIdleList::Running());
}

TEST_F(IdleTest, RoutineThatRemovesAnotherDueTask) {
    idle.Add(CountOther, 1);
    idle.Add(RemoveOther, 1);  // at the head: runs first
    RunAt(2000);
    EXPECT_EQ(gFired, 1);
    EXPECT_EQ(gOtherFired, 0);
    EXPECT_EQ(idle.Size(), 0u);
}

TEST_F(IdleTest, DelayIsKeptIn16Bits) {
    gClock.Set(100000);
    idle.Add(Count, 2047);
    EXPECT_EQ(idle.Find(Count)->period, 32752);
    idle.Add(CountOther, 2048);  // wraps to -32768: due at once
    RunAt(100000);
    EXPECT_EQ(gOtherFired, 1);
    EXPECT_EQ(gFired, 0);
}

TEST_F(IdleTest, DeleteAllDiscardsEveryTask) {
    idle.Add(Count, 1);
    idle.Add(CountOther, 1);
    idle.DeleteAll();
    RunAt(5000);
    EXPECT_EQ(gFired + gOtherFired, 0);
}

}  // namespace
