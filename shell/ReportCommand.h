// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// marbleknot --report [--format html|csv] [--out FILE] [FOLDER...]: the report of
// the user's own progress record (no folder), or of every child's record found in
// the folders. Folders without a record, and records that cannot be read, are
// named in the report and on standard error; the status is 1 only when nothing
// could be read (2 when the report cannot be written).

#include <string>
#include <vector>

#include "progress/ProgressReport.h"

class CVtrEngine;
struct CommandLine;

// The records of the folders given (each searched with its sub-folders), or of the
// engine's own user when none is given.
progress::ReportInput GatherRecords(CVtrEngine& engine, const std::vector<std::string>& folders);

int RunReport(const CommandLine& options);
