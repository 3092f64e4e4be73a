// marbleknot: the title's program.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/MarbleknotTitle.h"
#include "platform/Platform.h"
#include "shell/Paths.h"
#include "shell/Startup.h"

namespace {

void PrintHelp() {
    std::printf(
        "usage: marbleknot [switches]\n\n"
        "Switches (as the title has always understood them):\n"
        "  /LM         started by the helper program: no start-up sounds\n"
        "  /NETLAUNCH  network user of a network installation\n"
        "  /R, /r      keep the display as it is\n"
        "  /W, /w      no fast drawing route\n"
        "  --paths     print where the title looks for its data and keeps its\n"
        "              preferences, then exit (status 1 when no data folder is found)\n"
        "  --help      this text\n"
        "  --version   the version\n");
}

}  // namespace

int PrintPaths(const std::string& commandLine) {
    auto desktop = platform::MakeDesktopPlatform();
    CMarbleknotTitle title(*desktop, commandLine);
    PathsReport report = DescribePaths(title);
    for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
    return report.resourceFolderFound ? 0 : 1;
}

int main(int argc, char** argv) {
    std::string commandLine;
    bool paths = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paths") == 0) {
            paths = true;
            continue;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("marbleknot Version 3.0\n");
            return 0;
        }
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += argv[i];
    }
    if (paths) return PrintPaths(commandLine);
    auto desktop = platform::MakeDesktopPlatform();
    CMarbleknotTitle title(*desktop, commandLine);
    if (!ApplicationStart(title, kEmulatedDisplayBitsPerPixel)) return 1;
    title.EngineInit();
    std::fprintf(stderr,
                 "marbleknot: this build holds the engine core and resource files only; "
                 "the window, pictures, sound and default data are not built yet, so the title cannot be "
                 "played.\n");
    std::fprintf(stderr, "marbleknot: module 0's resource file %s in %s\n",
                 title.moduleFiles[0].IsOpen() ? "was found" : "was not found", title.resourcePath.c_str());
    return 1;
}
