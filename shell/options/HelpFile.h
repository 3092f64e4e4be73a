// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's help for parents and teachers: an HTML page in the resource folder,
// named after the grade code, shown in the user's viewer without waiting for it.

#include <string>

class CVtrEngine;

// folder + '/' (unless it ends with one) + gradeCode + "4.html" ("3.html" on the
// legacy host).
std::string HelpFilePath(const std::string& folder, const std::string& gradeCode, bool legacyHost);

// Opens the engine's help file; a missing file or viewer is told in a message box.
// True when the viewer was started.
bool OpenHelpFile(CVtrEngine& engine);
