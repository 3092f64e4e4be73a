// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/ProgressSummary.h"

#include <ctime>
#include <set>

namespace progress {

namespace {

std::tm Local(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::string Format(const std::tm& t, const char* format) {
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, which gives an empty string.
    const size_t n = std::strftime(text, sizeof text, format, &t);
    return std::string(text, n);
}

// The local dates of the days ending with the day of nowMs, oldest first.
std::vector<DayCount> LastDays(int64_t nowMs, int days) {
    std::vector<DayCount> out;
    std::tm day = Local(nowMs);
    day.tm_hour = 12;  // noon: a step of a day never lands on the wrong date
    day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    // With days = 3 the loop steps back 2, 1, then 0 days. mktime turns a tm_mday below 1 into a
    // day of the previous month, so the window crosses month ends.
    for (int back = days - 1; back >= 0; --back) {
        std::tm d = day;
        d.tm_mday -= back;
        std::mktime(&d);
        out.push_back({Format(d, "%Y-%m-%d"), 0, 0});
    }
    return out;
}

}  // namespace

ChildSummary Summarise(const ChildRecord& record, int64_t nowMs, int days) {
    ChildSummary s;
    s.lastDays = LastDays(nowMs, days);
    std::set<std::string> played;
    for (const PuzzleEntry& p : record.puzzles) {
        // p.set is used directly as the index into sets.
        SetSummary& set = s.sets[static_cast<size_t>(p.set)];
        // Time and hints count for every puzzle. The solved and first-try counts, days played and
        // the day bars count solved puzzles only, dated by their local start day.
        set.playedMs += p.endedMs - p.startedMs;
        set.hints += p.hints;
        if (p.outcome != Outcome::Solved) continue;
        const bool first = p.wrongPresses == 0;
        ++set.solved;
        set.firstTry += first;
        ++s.solved;
        // Type 0 counts as a go-to puzzle, and every other type counts as a route puzzle.
        Rate& rate = p.type == 0 ? s.goTo : s.route;
        ++rate.solved;
        rate.firstTry += first;
        const std::string date = LocalDate(p.startedMs);
        played.insert(date);
        for (DayCount& day : s.lastDays) {
            if (day.date == date) {
                ++day.solved;
                day.firstTry += first;
            }
        }
    }
    s.daysPlayed = static_cast<int>(played.size());
    // Without a stored standing, every level keeps SetSummary's default.
    if (record.standing) {
        for (size_t i = 0; i < kSets; ++i) s.sets[i].level = record.standing->sets[i].level;
    }
    return s;
}

std::string LocalDate(int64_t ms) { return Format(Local(ms), "%Y-%m-%d"); }

std::string LocalIsoTime(int64_t ms) {
    const std::tm t = Local(ms);
    std::string offset = Format(t, "%z");  // +HHMM
    // "%z" gives "+0200", which becomes "+02:00".
    if (offset.size() == 5) offset.insert(3, ":");
    return Format(t, "%Y-%m-%dT%H:%M:%S") + offset;
}

// Seconds and minutes round down. For example, 59999 ms gives "59 s", and 3,900,000 ms is 65
// minutes, which gives "1 h 05 min".
std::string Duration(int64_t ms) {
    const int64_t seconds = ms / 1000;
    if (seconds < 60) return std::to_string(seconds) + " s";
    const int64_t minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const int64_t m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

// Every value other than 0 gives 'B'.
char SetLetter(int16_t set) { return set == 0 ? 'A' : 'B'; }

}  // namespace progress
