// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity's trace: one JSON object per line for what the game does, written
// only when a trace file is open (marbleknot --trace FILE). Each line carries "t"
// (milliseconds of the engine clock) and "event"; the events are
//   enter, leave                 the module
//   mode     walk                "free" or "guided"
//   move     button x y facing   a direction press the walker took (after it)
//   refused  button x y facing   a direction press whose step was refused (a bump)
//   lay      x y colour | object a marble (or a puzzle's object) laid on the field
//   collect  x y colour          a marble collected
//   idle-prompt number           an idle prompt played
//   puzzle   number type kind goal goal_x goal_y x y facing set level choice
//                                a guided puzzle set ("choice" says how it was found)
//   press    button right refused x y facing   a guided-walk press and its outcome
//   hint     enabled             the buttons a hint left enabled (a list)
//   level    set level streak    the level after a solved puzzle
//   puzzle-end outcome set level right wrong hints
//                                a puzzle handed to the progress record (after
//                                the record took it): "solved", "walk-switched",
//                                "set-switched" or "left"
//   remembered level_a level_b   the sets' levels taken back from the child's
//                                progress record as guided walk starts
// The engine's scanner host adds
//   scan-name target sound       a scan target's spoken name started ("target": its
//                                place in the scan order, 1 for the first)
// and the shell, for the engine's caption band,
//   caption  sound text          a spoken line's words put up in the caption band
// Building a line costs nothing while no trace is open.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

struct TraceValue {
    TraceValue(const char* name, int number) : name(name), number(number) {}
    TraceValue(const char* name, const char* text) : name(name), text(text) {}
    TraceValue(const char* name, bool flag) : name(name), kind(Kind::kFlag), number(flag ? 1 : 0) {}
    // A list of numbers (kept as a view: the list must outlive the call).
    TraceValue(const char* name, std::span<const int16_t> list) : name(name), kind(Kind::kList), list(list) {}
    enum class Kind { kNumber, kFlag, kList };
    const char* name;
    Kind kind = Kind::kNumber;
    int number = 0;
    const char* text = nullptr;  // a string value when set
    std::span<const int16_t> list;
};

// The JSON line (without its newline) of an event at time t.
std::string TraceLine(uint32_t t, const char* event, std::initializer_list<TraceValue> values);

// Writes the event when a trace is open.
void TraceEvent(const char* event, std::initializer_list<TraceValue> values = {});
