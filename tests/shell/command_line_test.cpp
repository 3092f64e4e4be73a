// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: its own options read, the title's switches kept for
// the engine, and a mistyped "--" option refused before anything starts; the help
// text and the manual page list the same options.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/CommandLine.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace {

CommandLine Parse(const std::vector<const char*>& args) { return ParseCommandLine(args); }

// One accepted command line: the expected action and, for Run, the text passed on to the engine.
struct Accepted {
    const char* name;
    std::vector<const char*> args;
    CommandLine::Action action;
    std::string commandLine;
};

TEST(CommandLineTest, ProgramOptionsAndTitleSwitchesAreAccepted) {
    using A = CommandLine::Action;
    // The program's own "--" options are consumed. "/" switches and single-dash words are passed
    // on, joined by single spaces. "--captions" is passed to the engine even though it has two
    // dashes. "--trace" takes the next word as its value even when that word looks like an option.
    // "--help" wins over title switches and over a typo that follows it.
    const Accepted cases[] = {
        {"nothing", {}, A::Run, ""},
        {"windowed", {"--windowed"}, A::Run, ""},
        {"paths", {"--paths"}, A::Run, ""},
        {"title switches", {"/LM", "/NETLAUNCH", "/W", "/r"}, A::Run, "/LM /NETLAUNCH /W /r"},
        {"switches inside a word", {"/LMsomething"}, A::Run, "/LMsomething"},
        {"captions kept for the engine", {"/R", "--captions", "--windowed"}, A::Run, "/R --captions"},
        {"single dash is the title's", {"-windowed"}, A::Run, "-windowed"},
        {"a value that looks like an option", {"--trace", "--windowd"}, A::Run, ""},
        {"help", {"/LM", "--help"}, A::Help, ""},
        {"help before a typo", {"--help", "--windowd"}, A::Help, ""},
        {"version", {"--version"}, A::Version, ""},
    };
    for (const Accepted& c : cases) {
        CommandLine parsed = Parse(c.args);
        // The refusal text is printed when the action differs, which shows why a line was refused.
        EXPECT_EQ(parsed.action, c.action) << c.name << ": " << parsed.refusal;
        EXPECT_EQ(parsed.refusal, "") << c.name;
        // The engine's text is checked only for Run; Help and Version carry none.
        if (c.action == A::Run) {
            EXPECT_EQ(parsed.commandLine, c.commandLine) << c.name;
        }
    }
}

TEST(CommandLineTest, ValuesReachTheirFields) {
    // 4294967295 is the largest seed allowed, the top of the range named in the refusal for
    // --seed.
    CommandLine parsed = Parse({"--headless", "--script", "run.script", "--data", "data/", "--record-audio", "out.wav",
                                "--trace", "t.jsonl", "--seed", "4294967295", "--windowed", "/LM"});
    ASSERT_EQ(parsed.action, CommandLine::Action::Run) << parsed.refusal;
    EXPECT_TRUE(parsed.headless);
    EXPECT_TRUE(parsed.windowed);
    EXPECT_FALSE(parsed.paths);
    EXPECT_EQ(parsed.script, "run.script");
    EXPECT_EQ(parsed.data, "data/");
    EXPECT_EQ(parsed.recordAudio, "out.wav");
    EXPECT_EQ(parsed.trace, "t.jsonl");
    EXPECT_EQ(parsed.seed, 4294967295u);
    EXPECT_EQ(parsed.commandLine, "/LM");
    // A value word is stored as given, even one that would be refused as an option on its own.
    EXPECT_EQ(Parse({"--trace", "--windowd"}).trace, "--windowd");
}

// Each --option is read from the table of stored options as it is given; the
// engine puts them over the preferences in this order, so a later one wins.
TEST(CommandLineTest, OptionsAreKeptInTheOrderGiven) {
    CommandLine parsed = Parse({"--option", "scan-rate=3", "/LM", "--option", "volume=40", "--option", "scan-rate=5"});
    ASSERT_EQ(parsed.action, CommandLine::Action::Run) << parsed.refusal;
    // Setting volume=40 also puts a custom-volume entry of 1 just before it, so one --option can
    // yield two settings.
    const std::vector<OptionSetting> expected = {{StoredOptionIndex("scan-rate"), 3},
                                                 {StoredOptionIndex("custom-volume"), 1},
                                                 {StoredOptionIndex("volume"), 40},
                                                 {StoredOptionIndex("scan-rate"), 5}};
    EXPECT_EQ(parsed.options, expected);
    EXPECT_EQ(parsed.commandLine, "/LM");
    // Without any --option, the list stays empty.
    EXPECT_TRUE(Parse({"--windowed"}).options.empty());
}

struct Refused {
    std::vector<const char*> args;
    // Includes the "marbleknot: " prefix and the trailing newline.
    std::string said;  // the whole line
};

TEST(CommandLineTest, UnknownOptionsAndMissingValuesAreRefused) {
    // Near misses get a suggestion; these include a different letter case and the "--seed=5" form.
    // A far miss like --fullscreen and a bare "--" get none. Any refusal found before "--help"
    // wins over it. -1 and 4294967296 both fall outside the seed range. A bad --option value lists
    // the values it takes, and an unknown name lists every known name.
    const Refused cases[] = {
        {{"--windowd"}, "marbleknot: unknown option --windowd (did you mean --windowed?); marbleknot --help lists "
                        "the options\n"},
        {{"/LM", "--Windowed"}, "marbleknot: unknown option --Windowed (did you mean --windowed?); marbleknot --help "
                                "lists the options\n"},
        {{"--verison"}, "marbleknot: unknown option --verison (did you mean --version?); marbleknot --help lists the "
                        "options\n"},
        {{"--seed=5"}, "marbleknot: unknown option --seed=5 (did you mean --seed?); marbleknot --help lists the "
                       "options\n"},
        {{"--fullscreen"}, "marbleknot: unknown option --fullscreen; marbleknot --help lists the options\n"},
        {{"--"}, "marbleknot: unknown option --; marbleknot --help lists the options\n"},
        {{"--windowed", "--lockdown", "--help"}, "marbleknot: unknown option --lockdown; marbleknot --help lists "
                                                 "the options\n"},
        {{"--headless", "--script"}, "marbleknot: --script needs a value\n"},
        {{"--seed", "-1"}, "marbleknot: --seed needs a number from 0 to 4294967295\n"},
        {{"--seed", "4294967296"}, "marbleknot: --seed needs a number from 0 to 4294967295\n"},
        {{"--option"}, "marbleknot: --option needs a value\n"},
        {{"--option", "scan-rate=99"}, "marbleknot: option scan-rate cannot be \"99\"; it takes 0..28\n"},
        {{"--option", "exit=maybe", "--help"}, "marbleknot: option exit cannot be \"maybe\"; it takes off, on\n"},
        {{"--option", "nosuch=1"},
         "marbleknot: unknown option name \"nosuch\"; the known names: " + KnownOptionNames() + "\n"},
    };
    for (const Refused& c : cases) {
        CommandLine parsed = Parse(c.args);
        EXPECT_EQ(parsed.action, CommandLine::Action::Refused) << c.said;
        EXPECT_EQ(parsed.refusal, c.said);
    }
}

// The "--" words of a text: the options it names.
std::set<std::string> OptionsNamed(const std::string& text) {
    // Only lowercase words after "--" match, so a bare "--" is not taken as an option name.
    // Collecting into a set ignores repeats and order.
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> named;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        named.insert(it->str());
    return named;
}

// The sets are compared for equality. The help text and the manual page must each name every
// option the program reads and no other "--" word.
TEST(CommandLineTest, HelpTextAndManualPageNameTheOptionsTheProgramReads) {
    std::set<std::string> read;
    for (std::string_view name : ProgramOptionNames()) read.insert(std::string(name));
    // MARBLEKNOT_MAN_PAGE is a path macro given at build time.
    std::ifstream page(MARBLEKNOT_MAN_PAGE);
    ASSERT_TRUE(page) << MARBLEKNOT_MAN_PAGE;
    std::stringstream manual;
    manual << page.rdbuf();
    EXPECT_EQ(OptionsNamed(std::string(HelpText())), read);
    EXPECT_EQ(OptionsNamed(manual.str()), read);
}

// Whoever gives an option by name finds it in --help (with its values), the
// manual page and docs/usage.md (the README points there).
TEST(CommandLineTest, EveryStoredOptionIsListedWhereOptionsAreLookedUp) {
    std::stringstream manual, usage;
    manual << std::ifstream(MARBLEKNOT_MAN_PAGE).rdbuf();
    usage << std::ifstream(MARBLEKNOT_USAGE_DOC).rdbuf();
    ASSERT_FALSE(manual.str().empty());
    ASSERT_FALSE(usage.str().empty());
    const std::string help = HelpText();
    for (const StoredOption& option : kStoredOptions) {
        const std::string name(option.name);
        // Each stored option has its own help line: two spaces, then name=values, ending with a
        // newline.
        EXPECT_NE(help.find("  " + name + "=" + KnownValues(option) + "\n"), std::string::npos) << name;
        // The manual page marks the name between asterisks, and the usage document marks it in
        // backticks.
        EXPECT_NE(manual.str().find("*" + name + "*"), std::string::npos) << name;
        EXPECT_NE(usage.str().find("`" + name + "`"), std::string::npos) << name;
    }
}

// The program itself: a typo ends it with status 2 and the line, before it looks
// for a display; a known option gets as far as that.
class ProgramCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program run by the test gets its own settings under the temporary folder and no
        // display. SDL_VIDEODRIVER is also removed from the environment, so the outer environment
        // cannot pick a video driver for that run.
        test::UseNoDisplayAndOwnSettings(dir.Path());
        ::unsetenv("SDL_VIDEODRIVER");
    }
    test::TempDir dir;
};

TEST_F(ProgramCommandLineTest, TypoEndsWithStatusTwoBeforeAnythingStarts) {
    // The typo is refused with the same exact line whether it comes alone or after a title switch,
    // and nothing is written to standard output.
    for (std::vector<std::string> args : {std::vector<std::string>{"--windowd"}, {"/LM", "--windowd"}}) {
        test::RunResult run = test::RunProgram(MARBLEKNOT_PATH, args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(run.err,
                  "marbleknot: unknown option --windowd (did you mean --windowed?); marbleknot --help lists the "
                  "options\n");
        EXPECT_EQ(run.out, "");
    }
    test::RunResult badOption = test::RunProgram(MARBLEKNOT_PATH, {"--option", "scan-mode=sideways"});
    EXPECT_EQ(badOption.status, 2) << badOption.err;
    EXPECT_NE(badOption.err.find("scan-mode"), std::string::npos) << badOption.err;
    // A fully valid command line gets past parsing. It then stops with status 1 for want of a
    // display, which shows that status 2 belongs only to refusals.
    test::RunResult known = test::RunProgram(MARBLEKNOT_PATH, {"--windowed", "/LM", "--option", "exit=off"});
    EXPECT_EQ(known.status, 1) << known.err;
    EXPECT_NE(known.err.find("needs a display"), std::string::npos) << known.err;
}

}  // namespace
