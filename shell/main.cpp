// marbleknot: the title's program.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/MarbleknotTitle.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "platform/audio/HeadlessWaveOut.h"
#include "platform/files/Installation.h"
#include "platform/Platform.h"
#include "platform/display/SdlDisplay.h"
#include "shell/Paths.h"
#include "shell/ScriptRun.h"
#include "shell/VtfApp.h"
#include "calls/VtrTrace.h"
#include "platform/files/HeadlessFileSystem.h"
#include "platform/help/HeadlessHelpViewer.h"

namespace {

void PrintHelp() {
    std::printf(
        "usage: marbleknot [switches]\n\n"
        "Switches (as the title has always understood them):\n"
        "  /LM         started by the helper program: no start-up sounds\n"
        "  /NETLAUNCH  network user of a network installation\n"
        "  /R, /r      keep the display as it is (the picture is not scaled)\n"
        "  /W, /w      no fast drawing route\n"
        "  --windowed  a normal resizable window instead of the full screen\n"
        "  --headless --script FILE [--data DIR]\n"
        "              run without a screen, driven by the commands in FILE, with the\n"
        "              title's data in DIR (default: the program's folder, then the\n"
        "              installed data folder); see README\n"
        "  --record-audio FILE\n"
        "              with --headless: save every sample played as a WAV file\n"
        "  --trace FILE\n"
        "              write what the activity does to FILE, one JSON object a line\n"
        "  --captions  show the words of every spoken line in a band at the top of the\n"
        "              screen for this run, whatever the preferences say\n"
        "  --seed N    start the random generator from N (0..4294967295), so that a\n"
        "              headless run is repeated exactly\n"
        "  --paths     print where the title looks for its data and keeps its\n"
        "              preferences, then exit (status 1 when no data folder is found)\n"
        "  --help      this text\n"
        "  --version   the version\n"
        "\nKeys: Ctrl+Q quits, Ctrl+X exits, Ctrl+Shift+A opens the adult options; the arrow\n"
        "keys press the direction buttons on the screen.\n");
}

struct Options {
    std::string commandLine;
    bool paths = false;
    bool windowed = false;
    bool headless = false;
    std::string script;
    std::string data;
    std::string recordAudio;
    std::string trace;
    std::optional<uint32_t> seed;
};


bool ParseSeed(const char* text, std::optional<uint32_t>* out) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || value > 0xFFFFFFFFull) {
        std::fprintf(stderr, "marbleknot: --seed needs a number from 0 to 4294967295\n");
        return false;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

int PrintPaths(const std::string& commandLine) {
    auto desktop = platform::MakeDesktopPlatform();
    CMarbleknotTitle title(*desktop, commandLine);
    PathsReport report = DescribePaths(title);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    return report.resourceFolderFound ? 0 : 1;
}

int RunHeadless(const Options& options, TraceFile* trace) {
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
    CMarbleknotTitle title(headless->platform, options.commandLine);
    title.calls.seed = options.seed;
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

int RunDesktop(const Options& options, TraceFile* trace) {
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
    title.calls.trace = trace;
    CVtfApp app(title, FrameOptions{options.windowed});
    if (!app.InitInstance()) return app.ExitStatus();
    return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "marbleknot: %s needs a value\n", arg);
                return false;
            }
            *out = argv[++i];
            return true;
        };
        if (std::strcmp(arg, "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("marbleknot Version 3.0\n");
            return 0;
        }
        if (std::strcmp(arg, "--paths") == 0) {
            options.paths = true;
        } else if (std::strcmp(arg, "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(arg, "--script") == 0) {
            if (!value(&options.script)) return 2;
        } else if (std::strcmp(arg, "--data") == 0) {
            if (!value(&options.data)) return 2;
        } else if (std::strcmp(arg, "--record-audio") == 0) {
            if (!value(&options.recordAudio)) return 2;
        } else if (std::strcmp(arg, "--trace") == 0) {
            if (!value(&options.trace)) return 2;
        } else if (std::strcmp(arg, "--seed") == 0) {
            std::string text;
            if (!value(&text) || !ParseSeed(text.c_str(), &options.seed)) return 2;
        } else {
            if (!options.commandLine.empty()) options.commandLine += ' ';
            options.commandLine += arg;
        }
    }
    if (options.paths) return PrintPaths(options.commandLine);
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
