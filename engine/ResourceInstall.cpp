// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ResourceInstall.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/VtrEngine.h"
#include "platform/Platform.h"

namespace {

// Gives the short code, then the single character '0' + module, then ".res": module 4 gives the
// short code followed by "4.res".
std::string ModuleFileName(CVtrEngine& engine, int module) {
    return engine.install.shortCode + static_cast<char>('0' + module) + ".res";
}

void Tell(CVtrEngine& engine, const std::string& text) {
    engine.Platform().messageBox->Show(engine.GetTitleText(), text, platform::MbButtons::Ok, platform::MbIcon::None);
}

}  // namespace

// The home module's copy is tracked by the downloadState flag and is never announced. Any other
// module except 0 takes the one downloadModule place, deleting the copy recorded there before.
bool DownloadResourceFile(CVtrEngine& engine, int module, bool announce) {
    if (module < 0 || module >= kModuleCount) return false;
    int home = engine.GetHomeModule();
    if (module == home) {
        if (engine.install.downloadState) return true;
        engine.install.downloadState = 1;
        announce = false;
    }
    // The recorded copy counts as present without asking the file system.
    if (module == engine.install.downloadModule) return true;
    // A deleted copy is no longer on disk, so it is no longer recorded either.
    if (engine.install.downloadModule != -1 && DeleteResourceCopy(engine, engine.install.downloadModule)) engine.install.downloadModule = -1;
    // Module 0 and the home module are not recorded here: shut-down deletes their copies
    // separately from downloadModule.
    if (module != 0 && module != home) engine.install.downloadModule = static_cast<int16_t>(module);

    platform::IFileSystem& files = *engine.Platform().files;
    std::string source = engine.install.networkPath + ModuleFileName(engine, module);
    std::string local = engine.install.exeDirectory + ModuleFileName(engine, module);
    // A source whose size cannot be had is taken as missing.
    auto size = files.FileSize(source);
    if (!size) {
        Tell(engine, "Resource file does not exist.");
        return false;
    }
    // The copy needs at least the source's size free in the program folder; an unknown amount of
    // free space refuses it too.
    auto free = files.FreeSpace(engine.install.exeDirectory);
    if (!free || *free < *size) {
        Tell(engine, "Not enough memory to download resource file.");
        return false;
    }
    if (announce) Tell(engine, "Resource file will now be downloaded.");
    uint32_t start = engine.Platform().clock->Milliseconds();
    if (!files.CopyFile(source, local)) {
        Tell(engine, "Resource file download failed.");
        return false;
    }
    files.MakeWritable(local);
    if (announce) {
        // Whole seconds, cut down: a copy of 2500 ms reports 2.
        unsigned long seconds = (engine.Platform().clock->Milliseconds() - start) / 1000;
        char text[128];
        std::snprintf(text, sizeof text,
                      "Resource file download completed successfully.\n\nDownload Time = %lu seconds", seconds);
        Tell(engine, text);
    }
    return true;
}

bool DeleteResourceCopy(CVtrEngine& engine, int module) {
    if (module < 0 || module >= kModuleCount) return false;
    // The failure is told here, so callers only check the result; DownloadResourceFile keeps the
    // copy recorded when this fails.
    if (!engine.Platform().files->DeleteFile(engine.install.exeDirectory + ModuleFileName(engine, module))) {
        Tell(engine, "Deletion of resource file failed.");
        return false;
    }
    return true;
}
