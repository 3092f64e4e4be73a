// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launcher's string table: the names it looks for in its settings file.

#include <string_view>

namespace launcher {

inline constexpr std::string_view kSettingsFileName = "Marbleknot.ini";
inline constexpr std::string_view kSection = "Launcher";          // string 1
inline constexpr std::string_view kAppKey = "App";                // string 2
inline constexpr std::string_view kSrcDirMark = "<SRCDIR>";       // string 3
inline constexpr std::string_view kTargetDirMark = "<TARGETDIR>"; // string 4
inline constexpr std::string_view kWaitMessageKey = "WaitMessage";  // string 5
inline constexpr std::string_view kWaitWinTitleKey = "WaitWinTitle";  // string 6
inline constexpr std::string_view kWaitTimeMaxKey = "WaitTimeMax";  // string 7
inline constexpr std::string_view kSearchDirKey = "SearchDir";    // string 8

}  // namespace launcher
