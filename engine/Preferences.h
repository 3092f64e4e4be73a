// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user preference file: grade code + ".PRF" in the user's preference folder,
// holding GeneralPrefs (284 bytes) and then the title's TitlePrefs block. Called on
// the user-interface thread: reset and load by EngineInit, the title part again on
// entering the home module, save by the adult options and at shut-down and quit.
// Nothing here shows a message box; a preference file that exists but cannot be
// read is reported once on standard error, played around on the defaults and
// never saved over. A save writes the whole file once, replacing it through a
// temporary file in the same folder, so a file is never left half-written.

#include <optional>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "resources/PrefsFormat.h"
#include "resources/OptionText.h"
#include "resources/StoredOptions.h"

class CVtrEngine;

inline constexpr const char* kLauncherIni = "qnlaunch.ini";
inline constexpr const char* kNetworkLauncherKey = "Software\\Quorin\\Network Launcher";

inline constexpr const char* kOptionsKey = "Software\\Quorin\\Marbleknot\\Options";

// GeneralPrefs to the defaults, then the title's OnPrefsDefaulted hook, then the
// installation's defaults (InstallationDefaults) over both blocks.
void ResetGeneralPrefs(CVtrEngine& engine);

// The defaults an administrator gave for every user: in the installation settings'
// key kOptionsKey, an entry for each stored option by its name with a value as
// `--option` takes it ("scan-mode=two-switch"). The user's own settings file wins
// over the system-wide one entry by entry. An entry that cannot be read is told
// on standard error and left out.
std::vector<OptionSetting> InstallationDefaults(CVtrEngine& engine);

// The options given for this run, put over what the preferences hold now.
void SetRunOptions(CVtrEngine& engine, std::vector<OptionSetting> options);
// The adult saved the options: the run's options are theirs now, and saved.
void KeepRunOptions(CVtrEngine& engine);

// The folder of the preference file, ending in '/': the user's folder (created when
// missing) when a child-desktop user or network user is known; else the program
// folder when it exists and is writable; else the temporary folder. nullopt when
// none can be had.
std::optional<std::string> GetPrefsDirectory(CVtrEngine& engine);

// Creates every missing folder of path (which must hold a '/'); false when one
// cannot be made.
bool MakeDirectories(platform::IFileSystem& files, std::string path);

// The preference file's full path (an existing file's case-insensitive match wins).
std::optional<std::string> PrefsFilePath(CVtrEngine& engine);

// Both parts; true only when both were read. A missing or unreadable file gives
// the defaults. A file written elsewhere may hold anything: the general part's
// values read are kept in their ranges (ClampGeneralPrefs), and the title is told
// to do the same with its block (OnTitlePrefsLoaded).
bool LoadPreferences(CVtrEngine& engine);
// The title part alone (entering the home module reads it again).
bool LoadTitlePreferences(CVtrEngine& engine);
// Both parts in one write; true only when both were written. False, writing
// nothing, when the file exists but cannot be read.
bool SavePreferences(CVtrEngine& engine);

// A stored option's value as the preferences hold it now: the general part, or the
// title's block (GetTitlePrefs). This is where the engine and the title ask for an
// option's setting; nothing keeps a copy of it. An option of the title's block reads
// 0 when the title has no block of this layout.
int32_t StoredOptionValue(CVtrEngine& engine, const StoredOption& option);
// Whether an on/off option is on.
inline bool StoredOptionOn(CVtrEngine& engine, const StoredOption& option) {
    return StoredOptionValue(engine, option) != 0;
}

// The network user's name and preference folder; either output may be null. Values
// are cut to size - 1 bytes (legacy host) or refused when they do not fit. 1 when the
// requested values were found.
int GetNetworkUser(CVtrEngine& engine, std::string* name, size_t nameSize, std::string* folder, size_t folderSize);
// The user whose preferences are kept apart: the child-desktop user when its swap
// file was found, else the network user when networkPrefs is set; else 0.
int GetUserPrefsLocation(CVtrEngine& engine, std::string* name, size_t nameSize, std::string* folder,
                         size_t folderSize);
