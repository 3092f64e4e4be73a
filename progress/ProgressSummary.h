// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the adults' view and the reports show of a child's record: per set the
// level now, the puzzles solved, how many at the first try (solved with no wrong
// press), the hints and the time played; the puzzles of each of the last days; and
// the first-try rates of go-to and route puzzles. Days are the machine's local
// calendar days.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "progress/ProgressReader.h"

namespace progress {

struct SetSummary {
    int level = 1;
    int solved = 0;
    int firstTry = 0;
    int hints = 0;
    int64_t playedMs = 0;
};

struct DayCount {
    std::string date;  // YYYY-MM-DD
    int solved = 0;
    int firstTry = 0;
};

struct Rate {
    int solved = 0;
    int firstTry = 0;
    // Whole percent; -1 when nothing was solved.
    int Percent() const { return solved ? (firstTry * 100 + solved / 2) / solved : -1; }
};

struct ChildSummary {
    std::array<SetSummary, kSets> sets{};
    std::vector<DayCount> lastDays;  // oldest first, ending with today
    int daysPlayed = 0;              // days with at least one puzzle
    int solved = 0;
    Rate goTo;
    Rate route;
};

inline constexpr int kChartDays = 14;

ChildSummary Summarise(const ChildRecord& record, int64_t nowMs, int days = kChartDays);

// The local calendar date (YYYY-MM-DD) and the ISO 8601 time with its offset from
// UTC (YYYY-MM-DDTHH:MM:SS+HH:MM) of a time.
std::string LocalDate(int64_t ms);
std::string LocalIsoTime(int64_t ms);
// "1 h 05 min", "12 min", "40 s".
std::string Duration(int64_t ms);
// "A" or "B".
char SetLetter(int16_t set);

}  // namespace progress
