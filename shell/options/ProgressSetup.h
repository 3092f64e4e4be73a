// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The child's progress record as the title keeps it: beside the child's (or the
// user's) preference file, named after the title's grade code, with the child's
// name from the child desktop or, failing that, the user's account. Times come
// from the platform: the file system's clock of the wall at start, moved on by the
// engine's clock, so a headless run's times are as repeatable as its frames.

#include <memory>
#include <optional>
#include <string>

#include "progress/ProgressLog.h"

class CVtrEngine;

// The account's full name (the GECOS field up to its first comma), else its login
// name; empty when neither is known.
std::string AccountName();

// The child desktop's child when its swap file was found, else the account's name.
std::string ChildName(CVtrEngine& engine);

// The record's path beside the preference file; nothing when no preference folder
// can be had.
std::optional<std::string> ProgressFilePath(CVtrEngine& engine);

// A recorder for the engine's child, its database opened when it can be (what went
// wrong is said once on standard error).
std::unique_ptr<progress::ProgressLog> OpenProgressLog(CVtrEngine& engine);
// A recorder that writes no file: the sets' levels are kept for the run only.
std::unique_ptr<progress::ProgressLog> UnwrittenProgressLog(CVtrEngine& engine);
