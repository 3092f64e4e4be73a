// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a help file in the user's viewer. On the desktop this is xdg-open, started
// without a shell (the path is one argument, never interpreted) and not waited for;
// a reaper thread collects its exit so it leaves no zombie. Called on the
// user-interface thread. The headless twin (HeadlessHelpViewer.h) records every request.

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class HelpResult {
    Started,
    ViewerMissing,  // no xdg-open on the search path
    Failed,         // it could not be started for another reason
};

class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    virtual HelpResult Show(const std::string& path) = 0;
};

// viewer: the program to run, found on PATH when it has no '/'.
std::unique_ptr<IHelpViewer> MakeSpawnHelpViewer(std::string viewer = "xdg-open");

}  // namespace platform
