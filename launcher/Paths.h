// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Path text of the launcher's steps: placeholders, doubled separators and the
// folder part of a program path. Pure functions.

#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// Longest text a placeholder expansion may grow to. A launcher folder whose own
// name contains a placeholder would otherwise make the expansion endless.
inline constexpr size_t kMaxExpandedPath = 4096;

// Replaces every "<SRCDIR>" and "<TARGETDIR>" (case-sensitive, left to right) by
// `ownDir`, the launcher's folder with its trailing '/', and repeats until none is
// left. Nothing when the result would pass kMaxExpandedPath.
std::optional<std::string> ExpandPlaceholders(std::string_view value, std::string_view ownDir);

// Reduces every run of '/' to one.
std::string CollapseDoubleSlashes(std::string_view path);

// The text before the last '/' ("/" for a file in the root, "" without any '/').
std::string FolderOf(std::string_view path);

}  // namespace launcher
