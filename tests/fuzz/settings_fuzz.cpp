// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text as a settings (INI) file and as the mount table.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/Drives.h"
#include "platform/files/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::IniFile ini = platform::IniFile::Parse(text);
    auto before = ini.Get("Tansel and Orrick Zuzodidovido", "Resource Path");
    ini.HasSection("General");
    // A rewrite changes the one entry it sets and keeps the others readable.
    auto other = ini.Get("General", "User Name");
    if (ini.Set("Tansel and Orrick Zuzodidovido", "Resource Path", "/media/cdrom/")) {
        platform::IniFile again = platform::IniFile::Parse(ini.Text());
        if (again.Get("Tansel and Orrick Zuzodidovido", "Resource Path") != "/media/cdrom/") std::abort();
        if (again.Get("General", "User Name") != other) std::abort();
    }
    (void)before;
    auto drives = platform::ParseMountInfo(text);
    if (drives.empty() || drives[0].root != "/") std::abort();
    for (const auto& d : drives)
        if (d.root.empty() || d.root.back() != '/') std::abort();
    return 0;
}
