// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/options/ProgressSetup.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "engine/ChildNames.h"
#include "engine/Preferences.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"

namespace {

// Each call writes one prefixed line to standard error.
void SayOnce(const std::string& line) { std::fprintf(stderr, "marbleknot: %s\n", line.c_str()); }

}  // namespace

std::string AccountName() {
    // Room for the entry's strings; if the entry needs more, getpwuid_r fails and no name is
    // returned.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    std::string full = found->pw_gecos ? found->pw_gecos : "";
    // "Ann Lee,Room 4,," becomes "Ann Lee"; with no comma, npos keeps the whole field.
    full = full.substr(0, full.find(','));
    if (!full.empty()) return full;
    return found->pw_name ? found->pw_name : "";
}

std::string ChildName(CVtrEngine& engine) {
    std::string name;
    // The desktop's name is kept only when the call succeeds and gives something other than empty
    // or a single blank; 260 is the room given for it.
    if (engine.install.desktopSwapFound && GetDesktopUser(engine, &name, 260, nullptr, 0) && !name.empty() &&
        name != " ")
        return name;
    return AccountName();
}

std::optional<std::string> ProgressFilePath(CVtrEngine& engine) {
    const std::optional<std::string> folder = GetPrefsDirectory(engine);
    if (!folder) return std::nullopt;
    // The file name is appended directly to the folder string.
    return *folder + progress::DatabaseFileName(engine.GetGradeCode());
}

std::unique_ptr<progress::ProgressLog> UnwrittenProgressLog(CVtrEngine& engine) {
    platform::Platform& platform = engine.Platform();
    // The wall time is taken once; later times add the engine clock's progress to it.
    const int64_t wallAtStart = platform.files->Now() * 1000;
    const uint32_t clockAtStart = platform.clock->Milliseconds();
    platform::IClock* clock = platform.clock.get();
    // The unsigned 32-bit difference survives the clock wrapping: started at 4294967000 and now at
    // 200, it gives 496 ms. The log keeps a raw pointer to the clock, so it must not outlive the
    // platform.
    return std::make_unique<progress::ProgressLog>(
        [wallAtStart, clockAtStart, clock] { return wallAtStart + (clock->Milliseconds() - clockAtStart); }, SayOnce);
}

std::unique_ptr<progress::ProgressLog> OpenProgressLog(CVtrEngine& engine) {
    std::unique_ptr<progress::ProgressLog> log = UnwrittenProgressLog(engine);
    const std::optional<std::string> path = ProgressFilePath(engine);
    if (!path) {
        SayOnce("no folder for the progress record; playing on without recording");
        return log;
    }
    progress::ProgressStore::Options options;
    // The folder is the path up to and including its last '/'; the store is opened exclusively
    // when that folder is on a network file system.
    options.exclusive = progress::OnNetworkFileSystem(path->substr(0, path->rfind('/') + 1));
    log->Open(*path, ChildName(engine), options);
    return log;
}
