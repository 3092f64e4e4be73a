// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// The fixed part of the help text; it ends with the heading of the adult-options list, which
// HelpText completes at run time with one line per stored option.
constexpr std::string_view kHelp =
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
    "  --prefs-folder DIR\n"
    "              with --headless: keep the preferences and the child's progress\n"
    "              record in DIR (without it a scripted run keeps no progress\n"
    "              record, so that a seeded run repeats itself exactly)\n"
    "  --record-audio FILE\n"
    "              with --headless: save every sample played as a WAV file\n"
    "  --trace FILE\n"
    "              write what the activity does to FILE, one JSON object a line\n"
    "  --captions  show the words of every spoken line in a band at the top of the\n"
    "              screen for this run, whatever the preferences say\n"
    "  --language CODE\n"
    "              speak and write in this language for this run: en, fr, de, es,\n"
    "              it or nl (otherwise the adult options' choice, then the locale)\n"
    "  --option NAME=VALUE\n"
    "              set an adult option for this run only; it is saved only when the\n"
    "              adult saves the options (repeatable; the names and values below)\n"
    "  --seed N    start the random generator from N (0..4294967295), so that a\n"
    "              headless run is repeated exactly\n"
    "  --paths     print where the title looks for its data and keeps its\n"
    "              preferences, then exit (status 1 when no data folder is found)\n"
    "  --report [--format html|csv] [--out FILE] [FOLDER...]\n"
    "              a report of the guided puzzles played: of this user's own\n"
    "              record, or of every child's record in the FOLDERs (a class);\n"
    "              HTML by default, to standard output unless --out names a file\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "Any other argument starting with \"--\" is refused (status 2).\n"
    "\nKeys: Ctrl+Q quits, Ctrl+X exits, Ctrl+Shift+A opens the adult options; the arrow\n"
    "keys press the direction buttons on the screen.\n"
    "\nAdult options for --option NAME=VALUE (and the installation settings' defaults):\n";

// How a row is read: Help and Version end the reading at once; Text, Seed and Option consume the
// next argument, and ParseCommandLine refuses them when none follows; Flag and PassOn take nothing
// more.
enum class Kind {
    Help,
    Version,
    Flag,    // sets a field
    Text,    // the next argument is the field's value
    Seed,    // the next argument is a number
    Option,  // the next argument is NAME=VALUE
    PassOn,  // kept in the engine's command line, which reads it
};

// A Flag row names its bool member in flag, and a Text row names its string member in text; rows
// of the other kinds leave both null, and only the member that matches the kind is ever
// dereferenced.
struct OptionRow {
    std::string_view name;
    Kind kind;
    bool CommandLine::*flag = nullptr;
    std::string CommandLine::*text = nullptr;
};

// The program's options, matched by exact name. "--captions" is listed so that it is known and not
// refused, yet it is only copied into the engine's text. The order is also what ProgramOptionNames
// reports, and it settles ties in NearestOption: the first row at the smallest distance wins.
constexpr OptionRow kOptions[] = {
    {"--help", Kind::Help},
    {"--version", Kind::Version},
    {"--paths", Kind::Flag, &CommandLine::paths},
    {"--windowed", Kind::Flag, &CommandLine::windowed},
    {"--headless", Kind::Flag, &CommandLine::headless},
    {"--script", Kind::Text, nullptr, &CommandLine::script},
    {"--data", Kind::Text, nullptr, &CommandLine::data},
    {"--record-audio", Kind::Text, nullptr, &CommandLine::recordAudio},
    {"--prefs-folder", Kind::Text, nullptr, &CommandLine::prefsFolder},
    {"--trace", Kind::Text, nullptr, &CommandLine::trace},
    {"--seed", Kind::Seed},
    {"--language", Kind::Text, nullptr, &CommandLine::language},
    {"--option", Kind::Option},
    {"--captions", Kind::PassOn},
    {"--report", Kind::Flag, &CommandLine::report},
    {"--format", Kind::Text, nullptr, &CommandLine::format},
    {"--out", Kind::Text, nullptr, &CommandLine::out},
};

// A linear, case-sensitive, whole-string comparison: "--seed=5" is not split at '=', so it finds
// no row and is refused as unknown.
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : kOptions) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// Edits (insert, delete, replace) that turn a into b.
size_t EditDistance(std::string_view a, std::string_view b) {
    // Levenshtein distance kept in a single row: after the pass for i, row[j] is the distance
    // between the first i characters of a and the first j of b. The starting row is j insertions
    // from an empty prefix.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal carries the previous pass's row[j-1] before it is overwritten; that is the cost
        // of matching both prefixes without their last characters.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // Deletion (above + 1), insertion (left + 1), or match/replace (diagonal + 0 or 1).
            // For example, "--windowd" against "--windowed" ends at 1: one insertion of 'e'.
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    // The last cell is the distance between the whole strings; with b empty it is a.size().
    return row[b.size()];
}

// The program's option a mistyped one most likely meant: the nearest within two
// edits ("--windowd", "--seed=5"), else none.
std::string_view NearestOption(std::string_view name) {
    std::string_view best;
    // Starting at 3 means only distances 0, 1 or 2 are taken. "--seed=5" is 2 from "--seed"
    // (delete '=' and '5'), so it gets a suggestion, while "--xyz" gets none and best stays empty.
    size_t bestDistance = 3;
    for (const OptionRow& row : kOptions) {
        const size_t distance = EditDistance(name, row.name);
        if (distance < bestDistance) {
            best = row.name;
            bestDistance = distance;
        }
    }
    return best;
}

// Only the action and the message are set; every other field keeps its default. The message takes
// the program's name in front and a newline at the end, as the refusal field requires.
CommandLine Refuse(std::string line) {
    CommandLine refused;
    refused.action = CommandLine::Action::Refused;
    refused.refusal = "marbleknot: " + std::move(line) + "\n";
    return refused;
}

CommandLine RefuseUnknown(std::string_view name) {
    std::string line = "unknown option " + std::string(name);
    // For "--windowd" the line reads "marbleknot: unknown option --windowd (did you mean
    // --windowed?); marbleknot --help lists the options".
    if (std::string_view meant = NearestOption(name); !meant.empty()) line += " (did you mean " + std::string(meant) + "?)";
    return Refuse(line + "; marbleknot --help lists the options");
}

// strtoull alone would accept leading spaces and a sign, and a minus would wrap to a huge value,
// so the first character must be a digit. *end must be the terminator, so "12x" is refused. The
// bound keeps the value to 32 bits: "4294967295" is accepted and "4294967296" is refused. out is
// written only on success.
bool ParseSeed(const std::string& text, std::optional<uint32_t>* out) {
    char* end = nullptr;
    // strtoull sets errno only on failure, so it is cleared first; otherwise a stale value would
    // refuse a good number.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] < '0' || text[0] > '9' || *end != '\0' || errno != 0 || value > 0xFFFFFFFFull)
        return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

// One space between arguments and none before the first: "/LM" then "--captions" gives "/LM
// --captions". An argument with a space inside is not quoted.
void AppendSwitch(CommandLine& parsed, std::string_view arg) {
    if (!parsed.commandLine.empty()) parsed.commandLine += ' ';
    parsed.commandLine += arg;
}

}  // namespace

// A single left-to-right pass that returns at the first Help, Version or refusal, so later
// arguments are never looked at: "--help --bogus" prints the help, while "--bogus --help" is
// refused.
CommandLine ParseCommandLine(std::span<const char* const> args) {
    CommandLine parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const OptionRow* row = FindOption(arg);
        if (!row) {
            // Everything not starting with "--" (a "/X" switch, a single "-x", a folder) goes both
            // to the engine's text and to arguments, which --report reads as its folders.
            if (arg.starts_with("--")) return RefuseUnknown(arg);
            AppendSwitch(parsed, arg);  // the title's own switches, read where they are
            parsed.arguments.emplace_back(arg);
            continue;
        }
        const bool takesValue = row->kind == Kind::Text || row->kind == Kind::Seed || row->kind == Kind::Option;
        // Checked before the switch, so a trailing "--seed" is refused instead of reading past the
        // end. The next argument is taken as the value even when it starts with "--": "--data
        // --windowed" sets data to "--windowed".
        if (takesValue && i + 1 >= args.size()) return Refuse(std::string(arg) + " needs a value");
        switch (row->kind) {
            case Kind::Help:
                parsed.action = CommandLine::Action::Help;
                return parsed;
            case Kind::Version:
                parsed.action = CommandLine::Action::Version;
                return parsed;
            case Kind::Flag:
                parsed.*(row->flag) = true;
                break;
            case Kind::Text:
                // A repeated Text option overwrites: the last value given is kept.
                parsed.*(row->text) = args[++i];
                break;
            case Kind::Seed:
                if (!ParseSeed(args[++i], &parsed.seed)) return Refuse("--seed needs a number from 0 to 4294967295");
                break;
            case Kind::Option: {
                // A refused reading's error text becomes the refusal line. Accepted settings are
                // appended after those already read, keeping the command-line order.
                OptionReading reading = ReadOptionSetting(args[++i]);
                if (reading.Refused()) return Refuse(reading.error);
                parsed.options.insert(parsed.options.end(), reading.settings.begin(), reading.settings.end());
                break;
            }
            case Kind::PassOn:
                // Copied only to the engine's text, not to arguments, so it is never taken as a
                // report folder.
                AppendSwitch(parsed, arg);
                break;
        }
    }
    // Checked after the loop, so the order does not matter: "--out r.csv --report" is accepted. An
    // empty format means HTML.
    if (!parsed.format.empty() && parsed.format != "html" && parsed.format != "csv")
        return Refuse("--format needs html or csv");
    if ((!parsed.format.empty() || !parsed.out.empty()) && !parsed.report)
        return Refuse("--format and --out go with --report");
    return parsed;
}

// Each stored option adds a line such as "  NAME=" followed by what KnownValues gives for it, in
// the order of kStoredOptions.
std::string HelpText() {
    std::string text(kHelp);
    for (const StoredOption& option : kStoredOptions)
        text += "  " + std::string(option.name) + "=" + KnownValues(option) + "\n";
    return text;
}

std::vector<std::string_view> ProgramOptionNames() {
    std::vector<std::string_view> names;
    // Table order, "--captions", "--format" and "--out" included.
    for (const OptionRow& row : kOptions) names.push_back(row.name);
    return names;
}
