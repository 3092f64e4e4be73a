// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a child's progress database for the adults' view and the reports: the
// file is opened read-only and never changed. A file that is not a progress
// record, is damaged, comes from a later version or cannot be read is refused
// with a reason a person can act on.

#include <optional>
#include <string>
#include <vector>

#include "progress/ProgressTypes.h"

namespace progress {

struct ChildRecord {
    std::string name;  // as the title wrote it; may be empty
    std::string path;  // the database read
    std::vector<PuzzleEntry> puzzles;  // in the order they were written (ended)
    std::vector<VisitEntry> visits;
    std::optional<Standing> standing;
};

struct ReadResult {
    std::optional<ChildRecord> record;
    std::string problem;  // why there is no record
};

ReadResult ReadRecord(const std::string& path);

// The progress databases named fileName in folder and its sub-folders (down to
// depth levels), sorted by path; symbolic links are not followed.
std::vector<std::string> FindRecords(const std::string& folder, const std::string& fileName, int depth = 3);

// The sub-folders of folder (one level down, sorted) that hold no record named
// fileName in themselves or below.
std::vector<std::string> SubFoldersWithout(const std::string& folder, const std::string& fileName);

}  // namespace progress
