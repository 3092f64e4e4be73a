// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// restool run as a program, as its users run it: the test program's build gives
// its path as RESTOOL_PATH.

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

inline test::RunResult Restool(const std::vector<std::string>& args) { return test::RunProgram(RESTOOL_PATH, args); }
