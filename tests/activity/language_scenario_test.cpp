// SPDX-License-Identifier: GPL-3.0-or-later
// The title in each built language, played by the whole program on the default
// data in scripted headless runs: free walk's greeting and a guided puzzle's clue
// are said in the language (the recording holds its sounds, not the English ones),
// captioned with its words, and the clue board shows its words; and the language
// of a run is chosen by "--language", then the stored choice, then the locale,
// with English and one message when a language's file is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "tests/activity/ScenarioSupport.h"
#include "tools/databuilder/lang/Translations.h"

namespace {

using acttest::Field;
using namespace scenario;
namespace db = databuilder;
namespace fs = std::filesystem;

constexpr uint32_t kLanguageSeed = 11;
constexpr int kGreeting = 20;
// The clue board: the lines beside character B.
constexpr Rect kBoard{100, 330, 240, 410};

std::string ClickOn(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y); }

// The words of each spoken sound of module 4 in a language, from its PO file.
std::map<int, std::string> SpokenWords(const std::string& code) {
    const fs::path content = CONTENT_DIR;
    const auto words = db::TranslationsFor(db::TranslatableTexts(content),
                                           db::ReadPoFile(fs::path(PO_DIR) / (code + ".po")), code + ".po");
    std::map<int, std::string> bySound;
    for (const db::SpeechLine& line : db::ReadSpeech(content / "speech.tsv")) {
        if (line.module == 4) bySound[line.number] = words.at(db::ContextOf(line));
    }
    return bySound;
}

std::map<int, std::string> EnglishWords() {
    std::map<int, std::string> bySound;
    for (const db::SpeechLine& line : db::ReadSpeech(fs::path(CONTENT_DIR) / "speech.tsv")) {
        if (line.module == 4) bySound[line.number] = line.words;
    }
    return bySound;
}

// The environment variables of the locale, set for the runs of one test and put
// back as they were.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            if (value) saved_[name] = value;
            unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (const char* name : kNames) {
            auto found = saved_.find(name);
            if (found == saved_.end()) unsetenv(name);
            else setenv(name, found->second.c_str(), 1);
        }
    }
    void Set(const std::map<std::string, std::string>& values) {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> saved_;
};

class LanguageScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        languages = BuiltLanguages();
        if (languages.empty()) GTEST_SKIP() << "no language's file is built next to the program";
        PrepareData(dir.Path());
    }
    std::string D() const { return dir.Path(); }

    // The greeting's caption of a short run: which language it spoke.
    std::string GreetingOf(const std::string& name, const std::vector<std::string>& arguments, std::string* err) {
        ProgramRun run = RunScriptInUsersLanguage(D(), name, "wait 3000\n", kLanguageSeed, arguments);
        *err = run.result.err;
        for (const auto& line : run.Events("caption")) {
            if (acttest::Number(line, "sound") == kGreeting) return Field(line, "text");
        }
        return "(no greeting)";
    }

    test::TempDir dir;
    std::vector<std::string> languages;
};

TEST_F(LanguageScenario, TheGreetingAndAClueAreSaidCaptionedAndWrittenInEachLanguage) {
    // The greeting is said whole before the switch to guided walk.
    const std::string base = "wait 11000\n" + ClickOn(SpotCentre(D(), 1)) + "\n";
    // English, for the same puzzle's board.
    ProgramRun english = RunScript(D(), "en", base + "wait 40000\n", kLanguageSeed, {"--captions"});
    ASSERT_EQ(english.result.status, 0) << english.result.err;
    const auto englishClue = english.Events("clue");
    ASSERT_FALSE(englishClue.empty());
    const std::vector<uint8_t> englishGreeting = SoundSamples(D(), 4000 + kGreeting);
    ASSERT_FALSE(englishGreeting.empty());

    for (const std::string& code : languages) {
        SCOPED_TRACE("language " + code);
        const std::map<int, std::string> words = SpokenWords(code);
        const std::string file = D() + "MrblKnt4-" + code + ".res";
        ProgramRun run = RunScript(D(), code, base + "wait 40000\n", kLanguageSeed, {"--captions", "--language", code});
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_EQ(run.result.err.find("speaking English"), std::string::npos) << run.result.err;
        const auto clue = run.Events("clue");
        ASSERT_FALSE(clue.empty());
        // The same puzzle as in English: the language changes the words alone.
        EXPECT_EQ(Field(clue[0], "sounds"), Field(englishClue[0], "sounds"));

        // Every caption is the translated line; the greeting and the clue are among them.
        std::set<int> captioned;
        for (const auto& line : run.Events("caption")) {
            const int sound = acttest::Number(line, "sound");
            ASSERT_TRUE(words.count(sound)) << line;
            EXPECT_EQ(Field(line, "text"), words.at(sound)) << line;
            captioned.insert(sound);
        }
        EXPECT_TRUE(captioned.count(kGreeting));
        const std::vector<int> clueSounds = guidedplan::ListField(clue[0], "sounds");
        for (int sound : clueSounds) EXPECT_TRUE(captioned.count(sound)) << "clue sound " << sound;

        // The recording holds the language's greeting and clue, not the English greeting.
        const auto recording = Recording(D() + code + ".wav");
        const auto greeting = SoundSamplesOf(file, 4000 + kGreeting);
        ASSERT_FALSE(greeting.empty());
        EXPECT_TRUE(Contains(recording, greeting));
        EXPECT_FALSE(Contains(recording, englishGreeting)) << "the English greeting was heard";
        for (int sound : clueSounds) {
            EXPECT_TRUE(Contains(recording, SoundSamplesOf(file, 4000 + sound))) << "clue sound " << sound;
        }

        // The clue board, a moment after the clue, shows other words than in English.
        const uint32_t shotAt = Time(clue[0]) + 500;
        const std::string shots = "shot-at " + std::to_string(shotAt) + " " + D() + "board-" + code + ".png\n" +
                                  "shot-at " + std::to_string(shotAt) + " " + D() + "board-en.png\n";
        ProgramRun pictured = RunScript(D(), code + "-shot", shots.substr(0, shots.find('\n') + 1) + base + "wait 40000\n",
                                        kLanguageSeed, {"--language", code});
        ASSERT_EQ(pictured.result.status, 0) << pictured.result.err;
        ProgramRun englishPictured =
            RunScript(D(), "en-shot", shots.substr(shots.find('\n') + 1) + base + "wait 40000\n", kLanguageSeed);
        ASSERT_EQ(englishPictured.result.status, 0) << englishPictured.result.err;
        const auto board = ReadPng(D() + "board-" + code + ".png");
        const auto englishBoard = ReadPng(D() + "board-en.png");
        ASSERT_TRUE(board && englishBoard);
        const Rect whole{0, 0, 640, 480};
        EXPECT_GT(board->Differences(*englishBoard, kBoard), 100) << "the board shows the English words";
        // Nothing but the board's words differs from the English picture.
        EXPECT_EQ(board->Differences(*englishBoard, whole), board->Differences(*englishBoard, kBoard));
    }
}

TEST_F(LanguageScenario, TheCommandLineThenTheStoredChoiceThenTheLocaleChooseTheLanguage) {
    for (const char* code : {"fr", "de"}) {
        if (std::find(languages.begin(), languages.end(), code) == languages.end()) GTEST_SKIP() << code << " is not built";
    }
    const std::map<std::string, std::string> greetings = {
        {"en", EnglishWords().at(kGreeting)}, {"fr", SpokenWords("fr").at(kGreeting)}, {"de", SpokenWords("de").at(kGreeting)}};
    LocaleEnvironment environment;
    // A stored choice: the preference file the first run saves, with "fr" in the
    // title block's bytes 20..27.
    auto store = [&](const std::string& code) {
        const std::string prefs = D() + "Zozoziv.PRF";
        std::vector<uint8_t> bytes = test::ReadBytes(prefs);
        ASSERT_EQ(bytes.size(), 284u + 44u);
        for (size_t i = 0; i < 8; ++i) bytes[284 + 20 + i] = i < code.size() ? static_cast<uint8_t>(code[i]) : 0;
        test::WriteBytes(prefs, bytes);
    };
    std::string err;
    environment.Set({});
    ASSERT_EQ(GreetingOf("first", {"--captions"}, &err), greetings.at("en")) << err;

    struct Case {
        const char* what;
        std::map<std::string, std::string> locale;
        const char* stored;
        std::vector<std::string> arguments;
        const char* language;
    };
    const Case cases[] = {
        {"the locale", {{"LANG", "de_DE.UTF-8"}}, "", {}, "de"},
        {"LANGUAGE before LANG", {{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, "", {}, "fr"},
        {"the stored choice over the locale", {{"LANG", "de_DE.UTF-8"}}, "fr", {}, "fr"},
        {"the command line over both", {{"LANG", "de_DE.UTF-8"}}, "fr", {"--language", "de"}, "de"},
        {"English asked for over both", {{"LANG", "de_DE.UTF-8"}}, "fr", {"--language", "en"}, "en"},
    };
    for (const Case& c : cases) {
        environment.Set(c.locale);
        store(c.stored);
        std::vector<std::string> arguments = {"--captions"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(GreetingOf("order", arguments, &err), greetings.at(c.language)) << c.what << "\n" << err;
        EXPECT_EQ(err.find("speaking English"), std::string::npos) << c.what << "\n" << err;
    }

    // A language whose file is missing: English, and one line saying so.
    fs::remove(D() + "MrblKnt4-de.res");
    environment.Set({{"LANG", "fr_FR.UTF-8"}});
    store("");
    const std::string message = "marbleknot: the files of language \"de\" are missing or damaged; speaking English\n";
    auto times = [](const std::string& text, const std::string& line) {
        size_t count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(GreetingOf("missing", {"--captions", "--language", "de"}, &err), greetings.at("en"));
    EXPECT_EQ(times(err, "speaking English"), 1u) << err;
    EXPECT_EQ(times(err, message), 1u) << err;
    store("de");
    EXPECT_EQ(GreetingOf("missing-stored", {"--captions"}, &err), greetings.at("en"));
    EXPECT_EQ(times(err, message), 1u) << err;
}

}  // namespace
