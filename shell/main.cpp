// SPDX-License-Identifier: GPL-3.0-or-later
// marbleknot: the title's program.

#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "shell/MarbleknotTitle.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "platform/files/Installation.h"
#include "platform/Platform.h"
#include "platform/display/SdlDisplay.h"
#include "shell/Paths.h"
#include "shell/ReportCommand.h"
#include "shell/ScriptRun.h"
#include "shell/VtfApp.h"
#include "calls/VtrTrace.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/help/HeadlessHelpViewer.h"
#include "project/ProjectInfo.h"

namespace {

int PrintPaths(const std::string& commandLine) {
    auto desktop = platform::MakeDesktopPlatform();
    CMarbleknotTitle title(*desktop, commandLine);
    PathsReport report = DescribePaths(title);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    return report.resourceFolderFound ? 0 : 1;
}

int RunHeadless(const CommandLine& options, TraceFile* trace) {
    // Only a regular file: a folder or an endless device (/dev/zero) is refused
    // instead of being read for ever.
    std::optional<std::vector<uint8_t>> text = platform::ReadWholeFile(options.script);
    if (!text) {
        std::fprintf(stderr, "marbleknot: cannot read the script %s (not a readable file)\n", options.script.c_str());
        return 2;
    }
    std::istringstream script(std::string(text->begin(), text->end()));
    auto headless = platform::MakeHeadlessPlatform();
    headless->messageBox->AnswerDefaults(stderr);
    // The title's data: DIR, else the program's own folder as on the desktop.
    std::string folder = options.data.empty() ? platform::ExecutableDirectory() : options.data;
    if (folder.back() != '/') folder += '/';
    headless->files->SetProgramFolder(folder);
    if (options.data.empty()) {
        // An installed copy finds its data as on the desktop. Its preferences are
        // kept nowhere: a scripted run leaves the user's own folder alone.
        headless->files->SetInstalledDataFolders(platform::InstalledDataFolders(folder));
        headless->files->SetProgramFolderShared(platform::IsInstalledProgramFolder(folder));
    }
    if (!options.prefsFolder.empty()) {
        // The child's own folder, as an installed copy keeps the user's.
        std::string prefs = options.prefsFolder;
        if (prefs.back() != '/') prefs += '/';
        headless->files->SetProgramFolderShared(true);
        headless->files->SetUserPrefsFolder(prefs);
    }
    CMarbleknotTitle title(headless->platform, options.commandLine);
    // Without a child's folder a scripted run keeps no progress record: a record
    // carried from one run to the next would change the puzzles a seed gives.
    title.keepProgress = !options.prefsFolder.empty();
    title.calls.seed = options.seed;
    title.install.languageAsked = options.language;
    title.preferences.runOptions = options.options;
    title.calls.trace = trace;
    CVtfApp app(title, FrameOptions{});
    if (!app.InitInstance()) return app.ExitStatus();
    int status = RunScript(app, *headless, script, options.script);
    // What the run asked the help viewer to show, for whoever reads the run's log.
    for (const std::string& path : headless->helpViewer->Requests())
        std::fprintf(stderr, "marbleknot: help shown: %s\n", path.c_str());
    if (!options.recordAudio.empty() && !headless->waveOut->WriteRecording(options.recordAudio)) {
        std::fprintf(stderr, "marbleknot: cannot save the recording %s\n", options.recordAudio.c_str());
        if (status == 0) status = 2;
    }
    return status;
}

int RunDesktop(const CommandLine& options, TraceFile* trace) {
    std::string why;
    if (!platform::UseRealVideoDrivers(&why)) {
        std::fprintf(stderr,
                     "marbleknot: this program needs a display (X11, Wayland or the console's KMS/DRM), and "
                     "none could be opened (%s). Start it in a graphical session, or use --headless.\n",
                     why.c_str());
        return 1;
    }
    auto desktop = platform::MakeDesktopPlatform();
    CMarbleknotTitle title(*desktop, options.commandLine);
    title.calls.seed = options.seed;
    title.install.languageAsked = options.language;
    title.preferences.runOptions = options.options;
    title.calls.trace = trace;
    CVtfApp app(title, FrameOptions{options.windowed});
    if (!app.InitInstance()) return app.ExitStatus();
    return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine options = ParseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    switch (options.action) {
        case CommandLine::Action::Help:
            std::fputs(HelpText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(project::VersionText("marbleknot").c_str(), stdout);
            return 0;
        case CommandLine::Action::Refused:
            std::fputs(options.refusal.c_str(), stderr);
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    if (options.paths) return PrintPaths(options.commandLine);
    if (options.report) return RunReport(options);
    TraceFile trace;
    if (!options.trace.empty() && !trace.Open(options.trace)) {
        std::fprintf(stderr, "marbleknot: cannot write the trace %s\n", options.trace.c_str());
        return 2;
    }
    TraceFile* traceOut = trace.IsOpen() ? &trace : nullptr;
    if (options.headless || !options.script.empty()) {
        if (options.script.empty() || !options.headless) {
            std::fprintf(stderr, "marbleknot: --headless and --script FILE go together\n");
            return 2;
        }
        return RunHeadless(options, traceOut);
    }
    return RunDesktop(options, traceOut);
}
