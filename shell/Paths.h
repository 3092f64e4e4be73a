// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "marbleknot --paths": where the title looks for its data and keeps its
// preferences, for support staff and parents asking "why doesn't it find its data?".
// Looks only: no prompt, no copy, no write-back, no window.

#include <string>
#include <vector>

class CVtrEngine;

struct PathsReport {
    std::vector<std::string> lines;  // "label: value", one per line
    bool resourceFolderFound = false;
};

// Runs the swap-file search and the resource-folder search in probe mode on a
// constructed engine that has not been initialised.
PathsReport DescribePaths(CVtrEngine& engine);
