// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Startup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "graphics/Exceptions.h"
#include "engine/VtrEngine.h"
#include "platform/files/Drives.h"
#include "platform/files/Files.h"
#include "engine/ResourceInstall.h"
#include "engine/ChildNames.h"
#include "engine/DamagedFile.h"
#include "platform/Platform.h"

namespace {

constexpr const char* kInstanceLockName = "marbleknot";

// Each byte goes through unsigned char, as toupper requires for bytes above 127.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A missing value and an empty one are treated alike.
bool NonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

platform::MbResult CdPrompt(CVtrEngine& engine) {
    return engine.Platform().messageBox->Show(engine.GetTitleText(), kCdPromptText, platform::MbButtons::OkCancel,
                                              platform::MbIcon::Stop);
}

// Registry part of the search: resource path, network installation, network user.
void ReadRegistrySettings(CVtrEngine& engine) {
    platform::ISettings& settings = *engine.Platform().settings;
    std::string key = TitleRegistryKey(engine);
    // With no key for this title and version, resourcePath stays empty, so the caller falls back
    // to QUORIN.INI.
    if (!settings.RegistryKeyExists(key)) return;
    // A key without this value also leaves resourcePath empty and sends the search to the INI,
    // although networkInstall may still be set below.
    engine.install.resourcePath = settings.ReadRegistry(key, "Resource Path", kPathCapacity).value_or("");
    auto network = settings.ReadRegistry(key, "Network Installation", 10);
    // The comparison is on the upper-cased value, so "true" counts here, whereas the INI value
    // must read exactly "True".
    if (!network || Upper(*network) != "TRUE") return;
    engine.install.networkInstall = true;
    // Network preferences need the /NETLAUNCH switch, the launcher key, and both launcher values
    // non-empty.
    if (!engine.HasSwitch("/NETLAUNCH") || !settings.RegistryKeyExists(kNetworkLauncherKey)) return;
    if (NonEmpty(settings.ReadRegistry(kNetworkLauncherKey, "User Name", kPathCapacity)) &&
        NonEmpty(settings.ReadRegistry(kNetworkLauncherKey, "Prefs Directory", kPathCapacity))) {
        engine.preferences.networkPrefs = true;
    }
}

// QUORIN.INI part of the search, when the registry named no folder.
void ReadIniSettings(CVtrEngine& engine) {
    platform::ISettings& settings = *engine.Platform().settings;
    std::string section = engine.GetTitleText();
    // The default is the program folder, so a result that differs from it marks the path as coming
    // from the INI. An entry that names the program folder itself counts as not coming from the
    // INI.
    engine.install.resourcePath = settings.ReadProfile(kQuorinIni, section, "Resource Path", engine.install.exeDirectory, kPathCapacity);
    if (engine.install.resourcePath != engine.install.exeDirectory) engine.install.resourcePathFromIni = true;
    if (settings.ReadProfile(kQuorinIni, section, "Network Installation", "False", kPathCapacity) == "True")
        engine.install.networkInstall = true;
    if (engine.HasSwitch("/NETLAUNCH") &&
        !settings.ReadProfile(kLauncherIni, "General", "User Name", "", kPathCapacity).empty() &&
        !settings.ReadProfile(kLauncherIni, "General", "Prefs Directory", "", kPathCapacity).empty()) {
        engine.preferences.networkPrefs = true;
    }
}

bool TryFolder(CVtrEngine& engine, SearchReport* report) {
    // The program folder is tried again when it is also the configured one; the
    // report names each folder once a round (a rescan after the CD prompt names its
    // folders again).
    if (!report) return engine.OpenResourceFile(0, false);
    // Only names added since roundStart are checked for duplicates, so a folder tried before the
    // CD prompt is listed again in the next round.
    auto round = report->tried.begin() + static_cast<std::ptrdiff_t>(report->roundStart);
    if (std::find(round, report->tried.end(), engine.install.resourcePath) == report->tried.end()) {
        report->tried.push_back(engine.install.resourcePath);
    }
    return engine.OpenResourceFile(0, false);
}

// After a folder was tried in vain: when module 0's file was there but damaged,
// the search ends (another folder or the CD prompt would hide the real fault),
// the damage is reported, and an interactive start quits.
bool StopAtDamagedFile(CVtrEngine& engine, bool interactive, SearchReport* report) {
    // Only module 0's last open error is read, so this must follow a TryFolder, which opens module
    // 0.
    ResOpenError why = engine.moduleFiles[0].LastOpenError();
    if (!IsDamagedFile(why)) return false;
    std::string path = ResourceFilePath(engine, 0);
    if (report) report->whyNone = path + " is damaged (" + DescribeResOpenError(why) + ")";
    if (interactive) {
        ReportDamagedFile(engine, path, why);
        engine.Quit();
    }
    return true;
}

// The next CD-ROM drive at or after index from; its index, or the list's size.
size_t NextCdDrive(const std::vector<platform::Drive>& drives, size_t from) {
    // For example, with drives [hard, cd, hard, cd], from 2 gives 3, and from 4 gives 4, the size,
    // meaning there is none left.
    for (size_t i = from; i < drives.size(); ++i)
        if (drives[i].type == platform::DriveType::CdRom) return i;
    return drives.size();
}

void WriteBackCdRoot(CVtrEngine& engine, const std::string& root) {
    platform::ISettings& settings = *engine.Platform().settings;
    // The CD root is written back to the same place the configured path came from: the INI when
    // resourcePathFromIni is set, otherwise this title's registry key.
    if (engine.install.resourcePathFromIni)
        settings.WriteProfile(kQuorinIni, engine.GetTitleText(), "Resource Path", root);
    else
        settings.WriteRegistry(TitleRegistryKey(engine), "Resource Path", root);
}

// The data folders of an installed copy, after the program folder: the title's
// data that a package put in share/marbleknot/ belongs to the program as much as
// data beside it does.
bool TryInstalledData(CVtrEngine& engine, SearchReport* report) {
    for (const std::string& folder : engine.Platform().files->InstalledDataFolders()) {
        engine.install.resourcePath = folder;
        if (TryFolder(engine, report)) return true;
        // A damaged file here ends the search: the caller reports it.
        if (IsDamagedFile(engine.moduleFiles[0].LastOpenError())) return false;
    }
    return false;
}

std::string WithSlash(std::string path) {
    // For example, "/opt/data" becomes "/opt/data/", and an empty path stays empty.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string TitleRegistryKey(CVtrEngine& engine) {
    // The key is built from the title and version text, with backslash separators under
    // Software\Quorin.
    return "Software\\Quorin\\" + engine.GetTitleText() + "\\" + engine.GetVersionText();
}

bool ApplicationStart(CVtrEngine& engine, int bitsPerPixel) {
    platform::Platform& platform = engine.Platform();
    // The first copy's window comes to the front; one line on standard error tells a
    // terminal or a session's log why this copy ended.
    if (platform::WindowId earlier = platform.windows->FindByCaption(engine.captionText)) {
        platform.windows->BringToFront(earlier);
        std::fprintf(stderr, "marbleknot: already running; its window was brought to the front\n");
        return false;
    }
    if (!platform.instanceLock->Acquire(kInstanceLockName)) {
        std::fprintf(stderr, "marbleknot: already running (another copy holds the instance lock)\n");
        return false;
    }
    // Fewer than 8 bits per pixel shows an information box and refuses to start.
    if (bitsPerPixel < 8) {
        platform.messageBox->Show(engine.GetTitleText(), kTooFewColoursText, platform::MbButtons::Ok,
                                  platform::MbIcon::Information);
        return false;
    }
    return true;
}

bool SearchResourceFolder(CVtrEngine& engine, StartupMediaGuard& guard, SearchMode mode, SearchReport* report) {
    bool interactive = mode == SearchMode::Interactive;
    // Cleared first, so an empty path after the registry read means the registry named no folder.
    engine.install.resourcePath.clear();
    ReadRegistrySettings(engine);
    if (engine.install.resourcePath.empty()) ReadIniSettings(engine);
    engine.install.resourcePath = WithSlash(engine.install.resourcePath);

    if (engine.install.networkInstall) {
        // For example, a resource path "/srv/q/" with short code "MK" gives the network folder
        // "/srv/q/MK/".
        engine.install.networkPath = engine.install.resourcePath + engine.install.shortCode + "/";
        engine.install.downloadState = 0;
        engine.install.downloadModule = -1;
        // Only an interactive start downloads module 0's file; a probe leaves the network copy
        // alone and goes on searching.
        if (interactive && !DownloadResourceFile(engine, 0, false)) {
            if (report) report->whyNone = "the network copy of module 0's file failed";
            engine.Quit();
            return false;
        }
    }

    std::string configured = engine.install.resourcePath;
    // The check stays off for the whole search: MediumInPlace reports the medium in place and
    // MediaRetryPrompt asks nothing. It is turned back on only on success.
    guard.mediaCheckEnabled = 0;
    // The order tried is the program folder, the installed data folders, the configured folder and
    // its short-code sub-folder, then each CD root and its short-code sub-folder, then the CD
    // prompt and the whole round again.
    engine.install.resourcePath = engine.install.exeDirectory;
    bool found = TryFolder(engine, report);
    if (!found && StopAtDamagedFile(engine, interactive, report)) return false;
    found = found || TryInstalledData(engine, report);
    if (!found && StopAtDamagedFile(engine, interactive, report)) return false;
    // When neither is found, the loop starts from the configured folder.
    if (!found) engine.install.resourcePath = configured;

    bool driveScan = false;
    size_t nextDrive = 0;
    std::string scanRoot;
    while (!found) {
        if ((found = TryFolder(engine, report))) break;
        if (StopAtDamagedFile(engine, interactive, report)) return false;
        engine.install.resourcePath += engine.install.shortCode + "/";
        if ((found = TryFolder(engine, report))) break;
        if (StopAtDamagedFile(engine, interactive, report)) return false;
        driveScan = true;
        std::vector<platform::Drive> drives = engine.Platform().drives->List();
        // nextDrive moves forward by one CD drive per pass, and the drive list is read afresh on
        // each pass.
        size_t cd = NextCdDrive(drives, nextDrive);
        if (cd < drives.size()) {
            engine.install.resourcePath = scanRoot = drives[cd].root;
            nextDrive = cd + 1;
            continue;
        }
        // A probe gives up here and restores the configured folder as resourcePath.
        if (!interactive) {
            if (report) report->whyNone = "module 0's resource file is in none of the folders tried";
            engine.install.resourcePath = configured;
            return false;
        }
        if (CdPrompt(engine) != platform::MbResult::Ok) {
            engine.Quit();
            return false;
        }
        nextDrive = 0;
        driveScan = false;
        // The new round's duplicate check starts at the current end of the list, so rescanned
        // folders are listed again.
        if (report) report->roundStart = report->tried.size();
        engine.install.resourcePath = configured;
    }
    guard.mediaCheckEnabled = 1;
    guard.RememberMedium();
    // The root is written back only when the drive scan found the file; scanRoot is the CD root
    // even when the file was found in its short-code sub-folder.
    if (driveScan && interactive) WriteBackCdRoot(engine, scanRoot);
    return true;
}

int StartupMediaGuard::MediaCheck() {
    // Bit 31 set marks a non-NT host. An NT host, or one that IsLegacyHost accepts, needs no check
    // and gets 1.
    uint32_t word = engine_.platformVersion;
    bool nonNt = (word & 0x80000000u) != 0;
    if (!nonNt || CVtrEngine::IsLegacyHost(word)) return 1;
    platform::IDrives& drives = *engine_.Platform().drives;
    // The medium is looked up again when the resource path has changed since it was remembered, or
    // when no root is known yet.
    if (checkedPath_ != engine_.install.resourcePath || mediaRoot_.empty()) RememberMedium();
    // Repeats until the medium's root is both listed and present as a folder; any MediaRetryPrompt
    // result other than 0 ends the loop with 0.
    for (;;) {
        auto list = drives.List();
        bool mounted = false;
        for (const platform::Drive& d : list) mounted = mounted || d.root == mediaRoot_;
        if (mounted && engine_.Platform().files->FolderExists(mediaRoot_)) return 1;
        if (MediaRetryPrompt() != 0) return 0;
    }
}

void StartupMediaGuard::RememberMedium() {
    auto list = engine_.Platform().drives->List();
    checkedPath_ = engine_.install.resourcePath;
    // With no drives listed, the root is "/"; otherwise it is the root of the drive that
    // DriveIndexOf picks for the resource path.
    mediaRoot_ = list.empty() ? std::string("/") : list[platform::DriveIndexOf(list, engine_.install.resourcePath)].root;
}

bool StartupMediaGuard::MediumInPlace() {
    // While the check is off, as it is during the search, the medium always counts as in place.
    if (!mediaCheckEnabled) return true;
    platform::IFileSystem& files = *engine_.Platform().files;
    return files.FileExists(platform::ResolveTitleFileName(ResourceFilePath(engine_, 0)));
}

int StartupMediaGuard::MediaRetryPrompt() {
    // Returns 1 without asking when the check is off or an earlier prompt was cancelled.
    if (!mediaCheckEnabled || mediaCancelled) return 1;
    int32_t locked = engine_.display.screenLocked;
    // The screen stays locked while the box is shown, and the earlier lock state is restored after
    // Ok. A cancel instead sets mediaCancelled and throws CVtrExceptionExit with the screen still
    // locked.
    engine_.display.screenLocked = true;
    platform::MbResult answer = CdPrompt(engine_);
    if (answer != platform::MbResult::Ok) {
        mediaCancelled = 1;
        throw CVtrExceptionExit();
    }
    engine_.display.screenLocked = locked;
    // The box covered the view: everything is drawn again.
    engine_.Invalidate();
    return 0;
}
