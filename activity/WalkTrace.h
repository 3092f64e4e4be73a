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
// Building a line costs nothing while no trace is open.

#include <cstdint>
#include <initializer_list>
#include <string>

struct TraceValue {
    TraceValue(const char* name, int number) : name(name), number(number) {}
    TraceValue(const char* name, const char* text) : name(name), text(text) {}
    const char* name;
    int number = 0;
    const char* text = nullptr;  // a string value when set
};

// The JSON line (without its newline) of an event at time t.
std::string TraceLine(uint32_t t, const char* event, std::initializer_list<TraceValue> values);

// Writes the event when a trace is open.
void TraceEvent(const char* event, std::initializer_list<TraceValue> values = {});
