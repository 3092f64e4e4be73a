// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The child logged in to Nookbay, the child-desktop program: Nookbay leaves a swap
// file "NOOKBAY.SWP" in the root of one drive when it starts a title; a fresh one (at
// most 30 seconds old) names the child and the child's folder, where the preference
// file then lives. On the user-interface thread: the search once in EngineInit, the
// user through GetUserPrefsLocation.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Platform.h"

class CVtrEngine;

inline constexpr const char* kSwapFileName = "NOOKBAY.SWP";
// A swap file counts while now - modified is between 0 and this many seconds.
inline constexpr int64_t kSwapFileFreshSeconds = 30;

// What the title reads from a swap file.
struct SwapFileRecord {
    static constexpr size_t kFolderOffset = 0, kFolderSize = 128;
    static constexpr size_t kAdultFlagOffset = 138;
    static constexpr size_t kAdultNumberOffset = 170;
    static constexpr size_t kChildOffset = 2247, kNameSize = 16;
    static constexpr size_t kMinimumSize = kChildOffset + 2 * kNameSize + 2;  // 2281

    std::string installFolder;
    bool separateAdults = false;
    int16_t adultNumber = 0;  // as stored; 0 counts as 1
    std::string firstName;
    std::string lastName;
    int16_t childNumber = 0;
};

// nullopt when the file is too short to hold the child record. Texts end at their
// terminator or at the end of their field, whichever comes first.
std::optional<SwapFileRecord> ParseSwapFile(std::span<const uint8_t> bytes);

// The child's folder: installation folder, then "ADULT" (small desktop without
// separate adults) or "AD<n>", then "KD<child>" (large desktop) or "ST<child>".
std::string ChildFolder(const SwapFileRecord& record, bool largeDesktop);

// 1 and the swap file's path (cut to size - 1 bytes) when a fresh one exists on a
// drive: the current drive first, then the others in order, wrapping round; drives of
// unknown type, and removable drives other than the current one, are skipped.
int FindDesktopSwapFile(platform::Platform& platform, std::string* buffer, size_t size);

// The child's name ("first last") and folder (created when missing) from the swap
// file at desktopSwapPath; either output may be null. 1 on success.
int GetDesktopUser(CVtrEngine& engine, std::string* name, size_t nameSize, std::string* folder, size_t folderSize);
