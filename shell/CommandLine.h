// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: its own "--" options are read here; every other
// argument (the title's "/X" switches, "--captions") is kept, in order, as the
// text the engine searches for its switches. An argument that starts with "--" and
// is none of the program's options is refused: a typo such as "--windowd" must not
// start the title full screen as if nothing had been asked.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/OptionText.h"

struct CommandLine {
    enum class Action {
        Run,
        Help,     // print HelpText() and end with status 0
        Version,  // print the version and end with status 0
        Refused,  // print refusal on standard error and end with status 2
    };
    Action action = Action::Run;
    std::string refusal;  // one line, ending in '\n'

    std::string commandLine;  // what the engine's HasSwitch searches
    bool paths = false;
    bool windowed = false;
    bool headless = false;
    std::string script;
    std::string data;
    std::string recordAudio;
    std::string trace;
    std::optional<uint32_t> seed;
    // --prefs-folder DIR (headless): the child's preference folder, where the run
    // keeps its preferences and the child's progress record.
    std::string prefsFolder;
    // --report [--format html|csv] [--out FILE] [FOLDER...]: the folders are the
    // arguments that are none of the program's options.
    bool report = false;
    std::string format;
    std::string out;
    std::vector<std::string> arguments;
    std::string language;  // "--language CODE": this run's language; "" as chosen otherwise
    // `--option NAME=VALUE`, in the order given (a later one wins): adult options
    // for this run, saved only when the adult saves the options.
    std::vector<OptionSetting> options;
};

// args: the arguments after the program's name. "--help" and "--version" act as
// soon as they are met; the first refused argument ends the reading.
CommandLine ParseCommandLine(std::span<const char* const> args);

// The text of "marbleknot --help", with the adult options' names and values.
std::string HelpText();

// The program's own "--" options, as the help text and the manual page list them.
std::vector<std::string_view> ProgramOptionNames();
