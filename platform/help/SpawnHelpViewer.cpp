// SPDX-License-Identifier: GPL-3.0-or-later
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/help/HelpViewer.h"

extern char** environ;

namespace platform {

namespace {

// Waits for the child on a thread of its own, so the user-interface thread never
// blocks and the finished child is collected.
void ReapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

class SpawnHelpViewer final : public IHelpViewer {
public:
    explicit SpawnHelpViewer(std::string viewer) : viewer_(std::move(viewer)) {}

    HelpResult Show(const std::string& path) override {
        std::string program = viewer_;
        // A name that starts with '-' would be read as an option of the viewer.
        std::string argument = path.starts_with('-') ? "./" + path : path;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t child = 0;
        const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
        if (error == ENOENT) return HelpResult::ViewerMissing;
        if (error != 0) return HelpResult::Failed;
        ReapInBackground(child);
        return HelpResult::Started;
    }

private:
    std::string viewer_;
};

}  // namespace

std::unique_ptr<IHelpViewer> MakeSpawnHelpViewer(std::string viewer) {
    return std::make_unique<SpawnHelpViewer>(std::move(viewer));
}

}  // namespace platform
