// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reports for parents and teachers, made from children's progress records: a
// CSV file with one row per puzzle, or one self-contained HTML page (inline SVG
// charts, no scripts, no outside links) with a class table and a section per
// child that prints on a page of its own. Records that could not be read are
// named in the report. Names are the only thing of a child a report shows, and
// every text from a record is escaped for the format it goes into.

#include <cstdint>
#include <string>
#include <vector>

#include "progress/ProgressReader.h"

namespace progress {

struct ReportInput {
    std::vector<ChildRecord> children;
    // Folders or files that could not be read, with why ("FOLDER: no progress record").
    std::vector<std::string> skipped;
};

// Child names as a report shows them: empty names become "(no name)" and a name
// met again gets " (2)", " (3)" and so on, in the order of the children.
std::vector<std::string> ShownNames(const std::vector<ChildRecord>& children);

// Header: child,started,ended,set,level,kind,category,goal_kind,goal,right_presses,
// wrong_presses,hints,solved,outcome,seconds.
std::string CsvReport(const ReportInput& input);
std::string HtmlReport(const ReportInput& input, int64_t nowMs);

// A CSV field: quoted when it holds a comma, quote or line break; a leading
// =, +, - or @ (a spreadsheet formula) is made text with a quote mark.
std::string CsvField(const std::string& text);
std::string HtmlEscape(const std::string& text);

}  // namespace progress
