// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of restool. Each takes the arguments after its own name and
// returns the exit status: 0 done, 1 a file problem (one line on standard error),
// 2 wrong usage (the command's usage printed).

#include <span>
#include <string>

namespace restool {

using Args = std::span<const std::string>;

struct Command {
    const char* name;
    const char* usage;    // the arguments after the command's name
    const char* summary;  // one line for the overview
    int (*run)(Args args);
};

int List(Args args);
int Extract(Args args);
int Build(Args args);
int Sound(Args args);
int Anim(Args args);
int Picture(Args args);
int Text(Args args);
int View(Args args);
int Check(Args args);

// Prints "usage: restool NAME USAGE" to standard error and answers 2.
int UsageError(const char* name);

}  // namespace restool
