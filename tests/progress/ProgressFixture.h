// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the progress tests share: a recorder on a clock the test moves, the lines
// it says, and puzzles to record.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "progress/ProgressLog.h"
#include "tests/support/TestSupport.h"

namespace progtest {

// A puzzle of set, level and kind (0 go-to, 1 route), with wrong presses.
inline progress::PuzzleEntry Puzzle(int16_t set, int16_t level, int16_t type, int wrong,
                                    progress::Outcome outcome = progress::Outcome::Solved) {
    progress::PuzzleEntry e;
    e.set = set;
    e.level = level;
    e.layout = type == 0 ? 2 : 3;
    e.type = type;
    e.category = static_cast<int16_t>(1 + set);
    e.goalKind = 0;
    e.goal = static_cast<int16_t>(3 + level);
    e.rightPresses = 4;
    e.wrongPresses = wrong;
    e.hints = wrong >= 2 ? 1 : 0;
    e.outcome = outcome;
    return e;
}

class ProgressTest : public ::testing::Test {
protected:
    // A recorder whose clock reads nowMs and whose lines go to said.
    std::unique_ptr<progress::ProgressLog> MakeLog() {
        return std::make_unique<progress::ProgressLog>([this] { return nowMs; },
                                                       [this](const std::string& line) { said.push_back(line); });
    }
    std::string Db() const { return dir.File("Zozoziv-progress.sqlite"); }
    // Records a puzzle that takes seconds, starting now.
    void Play(progress::ProgressLog& log, const progress::PuzzleEntry& e, int seconds = 30,
              const progress::Standing& standing = {}) {
        log.PuzzleStarted();
        nowMs += seconds * 1000;
        log.PuzzleEnded(e, standing);
        nowMs += 5000;
    }

    test::TempDir dir;
    int64_t nowMs = 1'765'000'000'000;  // December 2025
    std::vector<std::string> said;
};

}  // namespace progtest
