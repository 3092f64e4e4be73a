// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Installation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

// Set by the build (platform/CMakeLists.txt) from GNUInstallDirs.
#ifndef MK_INSTALL_DATA_DIR
#error "MK_INSTALL_DATA_DIR must name the installed data folder"
#endif
#ifndef MK_INSTALL_DATA_FROM_BIN
#error "MK_INSTALL_DATA_FROM_BIN must give the data folder relative to bin/"
#endif

namespace platform {

namespace {

// An empty folder stays empty, so a relative path can never gain a leading slash by this call.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// "a/bin/../share/x" becomes "a/share/x/": the folder as --paths shows it.
std::string Normal(const std::string& path) {
    return WithSlash(std::filesystem::path(path).lexically_normal().string());
}

std::string BesideProgram(const std::string& programFolder) {
    // The relative part is glued on as text and then normalised, so "/opt/p/bin" with "../share/d"
    // becomes "/opt/p/share/d/" without touching the disk.
    return Normal(WithSlash(programFolder) + MK_INSTALL_DATA_FROM_BIN);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as one; a missing path or a failed
    // stat gives false.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated as unset, falling through to the password database.
    if (home && *home) return home;
    const passwd* entry = ::getpwuid(::getuid());
    // The empty string stands for no known home folder; the caller rejects it.
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::vector<std::string> InstalledDataFolders(const std::string& programFolder) {
    std::vector<std::string> folders{BesideProgram(programFolder)};
    std::string configured = Normal(MK_INSTALL_DATA_DIR);
    // Both paths are normalised the same way, so one folder spelt two ways is listed once.
    if (configured != folders.front()) folders.push_back(configured);
    return folders;
}

bool IsInstalledProgramFolder(const std::string& programFolder) {
    // An empty folder is refused first: otherwise the relative path from bin/ alone would be
    // tested against the working folder.
    return !programFolder.empty() && IsFolder(BesideProgram(programFolder));
}

std::optional<std::string> UserPrefsFolderFromEnvironment() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    if (config && config[0] == '/') return WithSlash(config) + "marbleknot/";
    std::string home = HomeFolder();
    // A relative home is refused, as a relative XDG_CONFIG_HOME is above.
    if (home.empty() || home[0] != '/') return std::nullopt;
    return WithSlash(home) + ".config/marbleknot/";
}

}  // namespace platform
