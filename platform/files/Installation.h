// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an installed copy of marbleknot keeps its files. `cmake --install` puts the
// program in bin/ and the title's data in share/marbleknot/ (GNUInstallDirs, so the
// folders follow the prefix a packager chose); the build bakes in both the data
// folder as configured and its path relative to bin/, so that a copy installed
// under DESTDIR or moved with its prefix still finds its data.
//
// An installed program's folder (/usr/bin) is shared by every user and written by
// the package manager alone, so the preference file that the title keeps in its
// program folder goes to the user's own folder instead.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The data folders of an installed copy for a program in programFolder, each
// ending in '/': first the one beside the program (programFolder + the relative
// path from bin/ to the data folder), then the configured one when it differs.
std::vector<std::string> InstalledDataFolders(const std::string& programFolder);

// Whether programFolder is the bin/ folder of an installation: the installed data
// folder stands beside it.
bool IsInstalledProgramFolder(const std::string& programFolder);

// $XDG_CONFIG_HOME/marbleknot/ (else ~/.config/marbleknot/, the home folder from
// $HOME or else the password database); nullopt when no home folder is known.
std::optional<std::string> UserPrefsFolderFromEnvironment();

}  // namespace platform
