// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A resource file that is there but damaged, or an item of it: said once in a
// message box, never answered with the CD prompt (no retry can mend it).

#include <string>

#include "resources/DamagedFile.h"

class CVtrEngine;

// The full path of module's resource file in the resource folder.
std::string ResourceFilePath(const CVtrEngine& engine, int module);
// The message box for a damaged resource file at `path`.
void ReportDamagedFile(CVtrEngine& engine, const std::string& path, ResOpenError why);
// The same message for a damaged item of module's file; what says which item and
// what is wrong with it.
void ReportDamagedItem(CVtrEngine& engine, int module, const std::string& what);
