// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/Steps.h"

#include <algorithm>
#include <optional>

#include "launcher/LauncherStrings.h"
#include "launcher/Paths.h"

namespace launcher {

namespace {

std::string KeyFor(std::string_view name, int step) {
    // Step keys are the name followed by the step number: "App" and 3 give "App3".
    return std::string(name) + std::to_string(step);
}

std::string Read(const Profile& settings, std::string_view name, int step,
                 std::string_view fallback = {}) {
    return settings.GetString(kSection, KeyFor(name, step), fallback);
}

// The program path of a step, absolute: placeholders replaced, separators single.
// A relative path is taken against the current directory, where its existence is
// tested, so that what is tested is what runs.
std::optional<std::string> ProgramPath(const std::string& value, const std::string& ownDir,
                                       StepHost& host) {
    std::optional<std::string> expanded = ExpandPlaceholders(value, ownDir);
    if (!expanded) return std::nullopt;
    std::string path = *expanded;
    // The current directory here is whatever earlier steps left, since RunStep and
    // WaitForTempFolder both change it.
    if (!path.starts_with('/')) path = host.CurrentDirectory() + "/" + path;
    return CollapseDoubleSlashes(path);
}

void Skip(StepHost& host, int step, const std::string& program, const std::string& why) {
    host.Report("launcher: step " + std::to_string(step) + " (" + program + ") skipped: " + why);
}

void RunStep(const Profile& settings, const std::string& ownDir, int step,
             const std::string& app, StepHost& host) {
    std::optional<std::string> program = ProgramPath(app, ownDir, host);
    std::string folder = program ? FolderOf(*program) : std::string();
    // The temp-folder wait comes before the program checks, so a step that is then skipped still
    // waits, and one skipped for length stays in the temp folder.
    if (!Read(settings, kWaitMessageKey, step).empty()) {
        WaitForTempFolder(WaitLimitSeconds(settings, step), host);
    }
    if (!program) return Skip(host, step, app, "its placeholders make a path that is too long");
    // Existence is tested before ChangeDirectory, and the folder is entered even when the file is
    // missing.
    bool exists = host.FileExists(*program);
    host.ChangeDirectory(folder);
    if (!exists) return Skip(host, step, *program, "no such program file");
    if (host.IsOwnProgram(*program)) return Skip(host, step, *program, "it is this launcher itself");

    std::optional<std::string> workDir =
        ExpandPlaceholders(Read(settings, kSearchDirKey, step, folder), ownDir);
    if (!workDir) return Skip(host, step, *program, "its SearchDir placeholders make a path that is too long");
    std::string error;
    std::optional<StepHost::ProcessId> process = host.Start(*program, *workDir, error);
    if (!process) return Skip(host, step, *program, "cannot be started: " + error);
    // Only the last step, with no App key after it, has a bounded wait; after kLastProgramWaitMs
    // it is left running.
    bool last = Read(settings, kAppKey, step + 1).empty();
    host.WaitForExit(*process, last ? std::optional<uint32_t>(kLastProgramWaitMs) : std::nullopt);
    std::string title = Read(settings, kWaitWinTitleKey, step);
    if (!title.empty()) WaitForWindow(title, host);
}

}  // namespace

void RunSteps(const Profile& settings, const std::string& ownDir, StepHost& host) {
    // Steps run from 0 up to the first missing or empty App key, so with App0 and App2 only App0
    // runs.
    for (int step = 0;; ++step) {
        std::string app = Read(settings, kAppKey, step);
        if (app.empty()) return;
        RunStep(settings, ownDir, step, app, host);
    }
}

int64_t WaitLimitSeconds(const Profile& settings, int step) {
    int64_t seconds = settings.GetInt(kSection, KeyFor(kWaitTimeMaxKey, step), kDefaultWaitSeconds);
    return std::clamp<int64_t>(seconds, 0, kMaxWaitSeconds);
}

void WaitForTempFolder(int64_t limitSeconds, StepHost& host) {
    const uint64_t limitMs = static_cast<uint64_t>(std::clamp<int64_t>(limitSeconds, 0, kMaxWaitSeconds)) * 1000;
    const uint64_t start = host.NowMs();
    const std::string temp = host.TempFolder();
    host.ChangeDirectory(temp);
    const size_t first = host.CountEntries(temp);
    size_t last = first;
    int settled = 0;
    for (;;) {
        host.Sleep(kPollMs);
        size_t count = host.CountEntries(temp);
        // Only counts below the starting one settle: each look that repeats the last such count
        // adds one, a change resets to 0, and a count at or above the start leaves settled alone.
        // With first 10 and looks 8, 8, 8, settled goes 0, 1, 2.
        if (count < first) settled = count == last ? settled + 1 : 0;
        // A limit of 0 still sleeps one poll before ending.
        if (settled > kSettledCounts || host.NowMs() - start >= limitMs) return;
        last = count;
    }
}

void WaitForWindow(const std::string& text, StepHost& host) {
    // The caption gets up to kWindowLooks polls to appear; after that, polling goes on without
    // bound until no caption holds it.
    for (int look = 0; look < kWindowLooks; ++look) {
        host.Sleep(kPollMs);
        if (host.WindowCaptionShown(text)) break;
    }
    do {
        host.Sleep(kPollMs);
    } while (host.WindowCaptionShown(text));
}

}  // namespace launcher
