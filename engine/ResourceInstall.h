// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies of resource files on a network installation: before a module's file is
// opened it is copied from networkPath to the program folder; only module 0's, the
// home module's and one other module's copy are kept at a time. Called on the
// user-interface thread by start-up (module 0), entering a module, and shut-down.
// Problems are told in OK message boxes captioned with the title text.

class CVtrEngine;

// True when module's file is available in the program folder.
bool DownloadResourceFile(CVtrEngine& engine, int module, bool announce);
// True when the local copy of module's file was deleted.
bool DeleteResourceCopy(CVtrEngine& engine, int module);
