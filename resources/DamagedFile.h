// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a resource file could not be opened, as the messages need it.

#include "resources/ResMgr.h"

// Whether the file was there but is not a usable resource file (too short, wrong
// magic number, unreadable directory): asking for the CD again cannot help.
bool IsDamagedFile(ResOpenError error);
