// SPDX-License-Identifier: GPL-3.0-or-later
// restool: inspects and makes the title's resource data files.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/restool/Commands.h"

namespace restool {
namespace {

// The order here is the order of the usage listing. FindCommand returns the first entry whose name
// matches.
const Command kCommands[] = {
    {"list", "FILE", "print the directory: tag, number, offset, size", List},
    {"extract", "FILE TAG NUMBER OUT", "write one item's bytes to OUT", Extract},
    {"build", "OUT TAG:NUMBER=PATH ...", "write a resource file from files", Build},
    {"sound", "FILE NUMBER OUT.wav", "decode SND NUMBER to an 11025 Hz 8-bit WAV file (negative NUMBER: backwards)",
     Sound},
    {"anim", "FILE NUMBER", "print an ANI script: index, opcode, operand", Anim},
    {"picture", "IN OUT.png", "convert an 8-bit BMP or PCX picture to PNG", Picture},
    {"check", "DIR", "list every item the title names that MrblKnt0.res and MrblKnt4.res in DIR lack", Check},
    {"text", "\"TEXT\" FONT WIDTH HEIGHT OUT.png [--flags N] [--style S] [--fg CODE] [--bg CODE] [--font-file F]",
     "render a text object as the title draws it; print its lines", Text},
    {"view", "DIR X Y FACING OUT.png [--marble X,Y[,COLOUR]]... [--blocker X,Y]... [--object X,Y,NUMBER]... "
             "[--turn-right | --turn-left | --step]",
     "draw the first-person view of DIR/MrblKnt4.res for the walker at cell X,Y facing N, E, S or W "
     "(with a motion: its frames side by side)",
     View},
};

void PrintOverview(std::FILE* to) {
    std::fprintf(to, "usage: restool COMMAND ARGS...\n\nCommands:\n");
    // The name is padded to 8 columns, and the summary line is indented 11 spaces (2 + 8 + 1) so
    // it lines up under the usage text.
    for (const Command& c : kCommands) std::fprintf(to, "  %-8s %s\n           %s\n", c.name, c.usage, c.summary);
    std::fprintf(to, "\nrestool COMMAND --help describes one command.\n");
}

const Command* FindCommand(const std::string& name) {
    for (const Command& c : kCommands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

}  // namespace

// Exit code 2 marks a usage error. For a name missing from the table, the usage part is printed
// empty.
int UsageError(const char* name) {
    const Command* c = FindCommand(name);
    std::fprintf(stderr, "usage: restool %s %s\n", name, c ? c->usage : "");
    return 2;
}

}  // namespace restool

int main(int argc, char** argv) {
    using namespace restool;
    // argv[0] is the program's path and is dropped, so args[0] is the command name.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintOverview(stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintOverview(stdout);
        return 0;
    }
    const Command* command = FindCommand(args[0]);
    if (!command) {
        std::fprintf(stderr, "restool: unknown command '%s'\n", args[0].c_str());
        PrintOverview(stderr);
        return 2;
    }
    // The command receives only the arguments after its name.
    Args rest(args.data() + 1, args.size() - 1);
    // "--help" or "-h" anywhere among the arguments, even where a value is expected, prints this
    // command's usage and exits 0 without running it.
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            std::printf("usage: restool %s %s\n  %s\n", command->name, command->usage, command->summary);
            return 0;
        }
    }
    return command->run(rest);
}
