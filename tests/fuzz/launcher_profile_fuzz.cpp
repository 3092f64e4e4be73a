// SPDX-License-Identifier: GPL-3.0-or-later
// Reading arbitrary bytes as the launcher's settings file, then every step key
// as the launcher would, with the placeholders of its program paths.

#include <cstdint>
#include <span>
#include <string>

#include "launcher/LauncherStrings.h"
#include "launcher/Paths.h"
#include "launcher/Profile.h"
#include "launcher/Steps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace launcher;
    Profile settings = Profile::Parse(std::span<const uint8_t>(data, size));
    for (int step = 0; step < 4; ++step) {
        std::string n = std::to_string(step);
        std::string app = settings.GetString(kSection, std::string(kAppKey) + n, "");
        if (auto expanded = ExpandPlaceholders(app, "/opt/<SRC")) {
            std::string folder = FolderOf(CollapseDoubleSlashes(*expanded));
            ExpandPlaceholders(settings.GetString(kSection, std::string(kSearchDirKey) + n, folder), "/opt/t/");
        }
        settings.GetString(kSection, std::string(kWaitMessageKey) + n, "");
        settings.GetString(kSection, std::string(kWaitWinTitleKey) + n, "");
        WaitLimitSeconds(settings, step);
    }
    return 0;
}
