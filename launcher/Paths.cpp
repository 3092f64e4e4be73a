// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/Paths.h"

#include "launcher/LauncherStrings.h"

namespace launcher {

namespace {

// One left-to-right pass; answers whether anything was replaced.
bool ReplaceMarks(std::string& text, std::string_view ownDir) {
    bool replaced = false;
    size_t pos = 0;
    for (;;) {
        size_t src = text.find(kSrcDirMark, pos);
        size_t target = text.find(kTargetDirMark, pos);
        size_t at = src < target ? src : target;
        if (at == std::string::npos) return replaced;
        size_t length = at == src ? kSrcDirMark.size() : kTargetDirMark.size();
        text.replace(at, length, ownDir);
        pos = at + ownDir.size();
        replaced = true;
        if (text.size() > kMaxExpandedPath) return true;
    }
}

}  // namespace

std::optional<std::string> ExpandPlaceholders(std::string_view value, std::string_view ownDir) {
    std::string text(value);
    // Each pass that still finds a mark either grows the text or, when `ownDir` is
    // itself a mark, changes nothing; both end here.
    for (size_t pass = 0; ReplaceMarks(text, ownDir); ++pass) {
        if (text.size() > kMaxExpandedPath || pass == kMaxExpandedPath) return std::nullopt;
    }
    return text;
}

std::string CollapseDoubleSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    return out;
}

std::string FolderOf(std::string_view path) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

}  // namespace launcher
