// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Paths.h"

#include "engine/VtrEngine.h"
#include "engine/Preferences.h"
#include "engine/ChildNames.h"
#include "platform/Platform.h"
#include "shell/Startup.h"

namespace {

// Joins the items with ", " and puts no separator before the first, so {"a","b"} gives "a, b" and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

}  // namespace

PathsReport DescribePaths(CVtrEngine& engine) {
    PathsReport report;
    platform::Platform& platform = engine.Platform();
    // The engine has not been initialised, so these install fields are filled in here first;
    // SearchResourceFolder reads the short code and the program folder.
    engine.install.desktopSwapFound = FindDesktopSwapFile(platform, &engine.install.desktopSwapPath, kPathCapacity);
    engine.install.shortCode = engine.GetShortCode();
    engine.install.exeDirectory = platform.files->ProgramFolder();

    // The search switches the guard's media check off while it tries folders. Probe mode never
    // prompts, downloads, writes back or quits.
    StartupMediaGuard guard(engine);
    SearchReport search;
    report.resourceFolderFound = SearchResourceFolder(engine, guard, SearchMode::Probe, &search);
    // The search may leave module 0's file open in the folder it found, and this report only
    // looks, so the file is closed again.
    engine.CloseResourceFile(0);
    auto& lines = report.lines;
    lines.push_back("program folder: " + engine.install.exeDirectory);
    if (report.resourceFolderFound)
        lines.push_back("resource folder: " + engine.install.resourcePath);
    else
        lines.push_back("resource folder: none (" + search.whyNone + "; tried: " + Joined(search.tried) + ")");
    lines.push_back(std::string("resource folder from QUORIN.INI: ") + (engine.install.resourcePathFromIni ? "yes" : "no"));
    lines.push_back(engine.install.networkInstall ? "network installation: yes (network folder " + engine.install.networkPath + ")"
                                          : std::string("network installation: no"));
    lines.push_back(engine.install.desktopSwapFound ? "child desktop swap file: " + engine.install.desktopSwapPath
                                            : std::string("child desktop swap file: none"));
    auto prefsFile = PrefsFilePath(engine);
    lines.push_back("preference file: " + (prefsFile ? *prefsFile : std::string("none (no folder can be had)")));
    // The settings layer adds its own lines about the two INI files at the end.
    for (const std::string& line : platform.settings->Describe({kQuorinIni, kLauncherIni})) lines.push_back(line);
    return report;
}
