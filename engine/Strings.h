// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's own message texts, named for what they say (string resources
// 40010, 40001 and 40011).

// Shown when a resource file cannot be opened and the user may try again; %s is
// replaced by the file's full path.
inline constexpr const char* kCannotOpenFileText =
    "The file %s could not be opened.\n\n"
    "Check that the title is installed completely, then press OK to try again, "
    "or press CANCEL to go on without it.";

// Shown once when a resource file is there but damaged: no retry can mend it. The
// first %s is the file's full path, the second what is wrong with it.
inline constexpr const char* kDamagedFileText =
    "The file %s is damaged (%s).\n\n"
    "Install the title again to repair it.";

// The fatal-error guard's messages: memory ran out, and any other failure. The
// program ends after either.
inline constexpr const char* kOutOfMemoryText =
    "There is not enough memory to go on. The program will now end.";
inline constexpr const char* kInternalFailureText =
    "Something went wrong inside the program and it cannot go on. The program will now end.";
