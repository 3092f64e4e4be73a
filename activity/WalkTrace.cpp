// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/WalkTrace.h"

#include "calls/VtrTrace.h"

namespace {

void AppendString(std::string& out, const char* text) {
    out += '"';
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// An empty list gives [], so the value stays valid JSON.
void AppendList(std::string& out, std::span<const int16_t> list) {
    out += '[';
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(list[i]);
    }
    out += ']';
}

}  // namespace

// Values follow "t" and "event" in the order given: t 5, event "mode" and {"walk", "free"} give
// {"t":5,"event":"mode","walk":"free"}.
std::string TraceLine(uint32_t t, const char* event, std::initializer_list<TraceValue> values) {
    std::string out = "{\"t\":" + std::to_string(t) + ",\"event\":";
    AppendString(out, event);
    for (const TraceValue& v : values) {
        out += ',';
        AppendString(out, v.name);
        out += ':';
        // A set text wins over the kind, so a value built from a string is quoted.
        if (v.text) AppendString(out, v.text);
        else if (v.kind == TraceValue::Kind::kFlag) out += v.number ? "true" : "false";
        else if (v.kind == TraceValue::Kind::kList) AppendList(out, v.list);
        else out += std::to_string(v.number);
    }
    out += '}';
    return out;
}

void TraceEvent(const char* event, std::initializer_list<TraceValue> values) {
    // Checked before TraceLine runs, so no string is built while no trace is open.
    if (!VtrTracing()) return;
    VtrTraceWrite(TraceLine(VtrTraceMilliseconds(), event, values));
}
