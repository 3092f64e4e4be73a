// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/ProgressReport.h"

#include <algorithm>
#include <map>

#include "progress/ProgressSummary.h"

namespace progress {

namespace {

// The fifteen columns follow, in order, what CsvReport writes for each row: the shown name, the
// start and end times, the set letter, then the eleven values of its numbers array. A new column
// has to be added in both places.
constexpr const char* kCsvHeader =
    "child,started,ended,set,level,kind,category,goal_kind,goal,right_presses,wrong_presses,hints,solved,outcome,"
    "seconds\n";

// Inline styles keep the page free of outside links. The section.child rule makes every child's
// section after the first start on a fresh printed page.
constexpr const char* kStyle =
    "body{font-family:sans-serif;color:#222;margin:2em}"
    "h1{font-size:1.6em}h2{font-size:1.3em;border-bottom:2px solid #468;padding-bottom:.2em}"
    "table{border-collapse:collapse;margin:.8em 0}"
    "th,td{border:1px solid #999;padding:.25em .6em;text-align:right}"
    "th:first-child,td:first-child{text-align:left}"
    "th{background:#e8eef4}"
    ".note{color:#555;font-size:.9em}"
    "section.child{break-before:page;page-break-before:always}"
    "@media print{body{margin:0}}";

// This is the upper part of a day's bar, meaning puzzles solved after a wrong press, and also the
// colour of its legend square.
constexpr const char* kAllColour = "#4a78b8";
// This is the lower part of a day's bar, meaning puzzles solved without a wrong press, and also
// the colour of its legend square.
constexpr const char* kFirstColour = "#3fa34d";

// A rate with nothing solved shows an en dash, so Rate::Percent is only called here when solved is
// non-zero.
std::string Percent(const Rate& rate) { return rate.solved ? std::to_string(rate.Percent()) + "%" : "&ndash;"; }

// Cell inserts text as it is. Callers pass HtmlEscape'd names, digits, percents or fixed words.
std::string Cell(const std::string& text) { return "<td>" + text + "</td>"; }

// names[i] must belong to input.children[i], as ShownNames gives them. Each child is summarised
// here and again in ChildSection. The two level columns read sets[0] and sets[1].
std::string ClassTable(const ReportInput& input, const std::vector<std::string>& names, int64_t nowMs) {
    std::string out =
        "<h2>The class</h2><table><tr><th>Child</th><th>Days played</th><th>Puzzles solved</th>"
        "<th>First try: go-to</th><th>First try: route</th><th>Level now, set A</th><th>Level now, set B</th></tr>";
    for (size_t i = 0; i < input.children.size(); ++i) {
        const ChildSummary s = Summarise(input.children[i], nowMs);
        out += "<tr>" + Cell(HtmlEscape(names[i])) + Cell(std::to_string(s.daysPlayed)) + Cell(std::to_string(s.solved)) +
               Cell(Percent(s.goTo)) + Cell(Percent(s.route)) + Cell(std::to_string(s.sets[0].level)) +
               Cell(std::to_string(s.sets[1].level)) + "</tr>";
    }
    return out + "</table>";
}

std::string SetTable(const ChildSummary& s) {
    std::string out =
        "<table><tr><th>Set</th><th>Level now</th><th>Puzzles solved</th><th>At the first try</th><th>Hints</th>"
        "<th>Time played</th></tr>";
    // There is one row per set, lettered by SetLetter, so index 0 is "Set A" and every other index
    // is "Set B".
    for (size_t i = 0; i < kSets; ++i) {
        const SetSummary& set = s.sets[i];
        out += "<tr>" + Cell(std::string("Set ") + SetLetter(static_cast<int16_t>(i))) + Cell(std::to_string(set.level)) +
               Cell(std::to_string(set.solved)) + Cell(std::to_string(set.firstTry)) + Cell(std::to_string(set.hints)) +
               Cell(Duration(set.playedMs)) + "</tr>";
    }
    return out + "</table>";
}

std::string Rect(int x, int y, int w, int h, const char* colour) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"" + colour + "\"/>";
}

// The label goes into the SVG unescaped. DayChart passes only numbers, two-digit days and fixed
// legend words.
std::string Text(int x, int y, const std::string& text, const char* anchor = "middle") {
    return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" text-anchor=\"" + anchor +
           "\" font-size=\"11\" fill=\"#333\">" + text + "</text>";
}

// Puzzles solved on each day, the first-try ones in their own colour at the foot.
std::string DayChart(const ChildSummary& s) {
    // The bars sit in a 140-pixel-high area that starts 10 pixels from the top. The extra 40
    // pixels below hold the day numbers and the legend.
    constexpr int kLeft = 30, kTop = 10, kBarWidth = 26, kGap = 10, kHeight = 140;
    // With 14 days the width is 30 + 14 × 36 + 10 = 544 pixels.
    const int width = kLeft + static_cast<int>(s.lastDays.size()) * (kBarWidth + kGap) + 10;
    // Starting at 1 keeps the scaling below from dividing by zero when no day has a solved puzzle.
    // An empty chart then labels its top with 1.
    int most = 1;
    for (const DayCount& d : s.lastDays) most = std::max(most, d.solved);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(kTop + kHeight + 40) + "\" role=\"img\" aria-label=\"Puzzles a day\">";
    out += "<line x1=\"" + std::to_string(kLeft) + "\" y1=\"" + std::to_string(kTop + kHeight) + "\" x2=\"" +
           std::to_string(width - 5) + "\" y2=\"" + std::to_string(kTop + kHeight) + "\" stroke=\"#333\"/>";
    out += Text(kLeft - 6, kTop + 10, std::to_string(most), "end") + Text(kLeft - 6, kTop + kHeight, "0", "end");
    for (size_t i = 0; i < s.lastDays.size(); ++i) {
        const DayCount& d = s.lastDays[i];
        const int x = kLeft + kGap / 2 + static_cast<int>(i) * (kBarWidth + kGap);
        // Heights scale to the busiest day and are rounded down. For example, with most = 8 a day
        // with 4 solved gets 4 × 140 / 8 = 70 pixels.
        const int all = d.solved * kHeight / most;
        const int first = d.firstTry * kHeight / most;
        // The blue part covers only the stretch above the green one. With all = 70 and first = 35,
        // blue runs from y = 80 with height 35 and green from y = 115 with height 35.
        if (all > first) out += Rect(x, kTop + kHeight - all, kBarWidth, all - first, kAllColour);
        if (first > 0) out += Rect(x, kTop + kHeight - first, kBarWidth, first, kFirstColour);
        if (d.solved > 0) out += Text(x + kBarWidth / 2, kTop + kHeight - all - 3, std::to_string(d.solved));
        // Characters 8 and 9 of the YYYY-MM-DD date from LastDays are the day of the month.
        out += Text(x + kBarWidth / 2, kTop + kHeight + 14, d.date.substr(8, 2));
    }
    out += Rect(kLeft, kTop + kHeight + 24, 10, 10, kFirstColour) + Text(kLeft + 14, kTop + kHeight + 33, "at the first try", "start");
    out += Rect(kLeft + 130, kTop + kHeight + 24, 10, 10, kAllColour) +
           Text(kLeft + 144, kTop + kHeight + 33, "after a wrong press", "start");
    return out + "</svg>";
}

std::string ChildSection(const ChildRecord& record, const std::string& name, int64_t nowMs) {
    const ChildSummary s = Summarise(record, nowMs);
    std::string out = "<section class=\"child\"><h2>" + HtmlEscape(name) + "</h2>";
    // This writes "1 day" in the singular and "days" for every other count, including 0.
    out += "<p>Played on " + std::to_string(s.daysPlayed) + (s.daysPlayed == 1 ? " day" : " days") + "; " +
           std::to_string(s.solved) + " guided puzzles solved. First try: go-to puzzles " + Percent(s.goTo) +
           ", route puzzles " + Percent(s.route) + ".</p>";
    out += SetTable(s);
    out += "<h3>Puzzles a day, the last " + std::to_string(s.lastDays.size()) + " days</h3>" + DayChart(s);
    return out + "</section>";
}

}  // namespace

// A map counts each base name as it is met. For example, "Ana", "" and "Ana" become "Ana", "(no
// name)" and "Ana (2)".
std::vector<std::string> ShownNames(const std::vector<ChildRecord>& children) {
    std::vector<std::string> names;
    std::map<std::string, int> seen;
    for (const ChildRecord& child : children) {
        const std::string base = child.name.empty() ? "(no name)" : child.name;
        const int n = ++seen[base];
        names.push_back(n == 1 ? base : base + " (" + std::to_string(n) + ")");
    }
    return names;
}

std::string CsvField(const std::string& text) {
    std::string value = text;
    // The formula guard runs before quoting, so the added mark ends up inside the quotes. For
    // example, "-5, x" becomes "'-5, x" and is then written as "\"'-5, x\"".
    if (!value.empty() && std::string("=+-@").find(value[0]) != std::string::npos) value.insert(0, "'");
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        // Each quote inside the value is doubled. For example, say "hi" is written as "say ""hi"""
        // inside the outer quotes.
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// HtmlEscape works byte by byte. Only the five ASCII characters listed are replaced, so UTF-8
// letters pass through unchanged.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// There is one row per puzzle, in record order. A child with no puzzles gives no rows.
std::string CsvReport(const ReportInput& input) {
    std::string out = kCsvHeader;
    const std::vector<std::string> names = ShownNames(input.children);
    for (size_t i = 0; i < input.children.size(); ++i) {
        const std::string child = CsvField(names[i]);
        for (const PuzzleEntry& p : input.children[i].puzzles) {
            const std::string numbers[] = {
                std::to_string(p.level), std::string(KindName(p.type)), std::to_string(p.category),
                std::to_string(p.goalKind), std::to_string(p.goal), std::to_string(p.rightPresses),
                std::to_string(p.wrongPresses), std::to_string(p.hints), p.outcome == Outcome::Solved ? "1" : "0",
                std::string(OutcomeName(p.outcome)), std::to_string((p.endedMs - p.startedMs) / 1000)};
            out += child + "," + LocalIsoTime(p.startedMs) + "," + LocalIsoTime(p.endedMs) + "," + SetLetter(p.set);
            for (const std::string& n : numbers) out += "," + n;
            out += "\n";
        }
    }
    return out;
}

std::string HtmlReport(const ReportInput& input, int64_t nowMs) {
    const std::vector<std::string> names = ShownNames(input.children);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Marbleknot: progress</title><style>";
    out += kStyle;
    out += "</style></head><body><h1>Marbleknot: what the children did</h1>";
    out += "<p class=\"note\">Made on " + LocalDate(nowMs) +
           ". A puzzle counts at the first try when it was solved without a wrong press.</p>";
    out += ClassTable(input, names, nowMs);
    // The "Not read" list appears only when something was skipped, and its lines are escaped like
    // names.
    if (!input.skipped.empty()) {
        out += "<h3>Not read</h3><ul>";
        for (const std::string& line : input.skipped) out += "<li>" + HtmlEscape(line) + "</li>";
        out += "</ul>";
    }
    // Sections come in the same order as the class table, under the same shown names.
    for (size_t i = 0; i < input.children.size(); ++i) out += ChildSection(input.children[i], names[i], nowMs);
    return out + "</body></html>\n";
}

}  // namespace progress
