// SPDX-License-Identifier: GPL-3.0-or-later
// The title's words for translators: PO files read and written, the template made
// from the sources, and a language's words taken from its PO file only when every
// entry is there, checked and translated.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/TestSupport.h"
#include "tools/databuilder/lang/PoFile.h"
#include "tools/databuilder/lang/Translations.h"

namespace db = databuilder;

namespace {

const std::filesystem::path kContentDir = CONTENT_DIR;
const std::filesystem::path kPoDir = PO_DIR;

// Runs work and returns the text of the std::runtime_error it throws, or "(no error)" when it
// returns normally; any other exception type passes through and fails the test instead.
std::string Message(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(PoFile, EntriesAreReadWithTheirContextsFlagsAndJoinedStrings) {
    const std::string text =
        "# a translator's note\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "#. what it is\n"
        "#: content/speech.tsv\n"
        "msgctxt \"spoken: Welcome\"\n"
        "msgid \"Hello! \"\n"
        "\"Let's go.\"\n"
        "msgstr \"Bonjour ! \"\n"
        "\"On y va.\"\n"
        "\n"
        "#, fuzzy, c-format\n"
        "msgctxt \"board: Duck\"\n"
        "msgid \"Duck\"\n"
        "msgstr \"Canard\"\n"
        "msgctxt \"board: Drum\"\n"
        "msgid \"A \\\"drum\\\"\\tand\\\\\"\n"
        "msgstr \"\"\n";
    const auto entries = db::ParsePo(text, "fr.po");
    // The header entry, the one with an empty msgid, is not among the returned entries, so the
    // three entries are Welcome, Duck and Drum in file order.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].context, "spoken: Welcome");
    EXPECT_EQ(entries[0].id, "Hello! Let's go.");
    EXPECT_EQ(entries[0].str, "Bonjour ! On y va.");
    // Only the "#." line becomes the comment; the "# a translator's note" line above the header is
    // not carried into any checked field.
    EXPECT_EQ(entries[0].comment, "what it is");
    EXPECT_FALSE(entries[0].fuzzy);
    EXPECT_EQ(entries[0].line, 9);
    EXPECT_TRUE(entries[1].fuzzy);
    EXPECT_EQ(entries[1].str, "Canard");
    // An entry that follows another without a blank line is an entry of its own.
    EXPECT_EQ(entries[2].context, "board: Drum");
    // The C++ literal holds the PO text A \"drum\"\tand\\, so each of the three escapes must be
    // decoded: a quote, a tab and one backslash.
    EXPECT_EQ(entries[2].id, "A \"drum\"\tand\\");
    EXPECT_EQ(entries[2].str, "");
    EXPECT_FALSE(entries[2].fuzzy);
}

TEST(PoFile, MalformedTextIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"no quotes", "msgid \"a\"\nmsgstr b\n", "x.po:2: a string must be in double quotes"},
        {"msgstr alone", "msgstr \"b\"\n", "x.po:1: msgstr without msgid"},
        {"msgid alone", "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", "x.po:2: an entry needs both msgid and msgstr"},
        {"unknown keyword", "msgid \"a\"\nmsgtxt \"b\"\n", "x.po:2: a line that is no part of a PO entry"},
        {"plural forms", "msgid \"a\"\nmsgid_plural \"as\"\n", "x.po:2: plural forms are not used here"},
        {"unknown escape", "msgid \"a\\q\"\nmsgstr \"\"\n", "x.po:1: unknown escape \\q"},
        {"a quote inside", "msgid \"a\"b\"\nmsgstr \"\"\n", "x.po:1: an unescaped quote inside a string"},
        {"a string alone", "\"a\"\n", "x.po:1: a string outside an entry"},
    };
    for (const Case& c : cases) EXPECT_EQ(Message([&] { db::ParsePo(c.text, "x.po"); }), c.message) << c.what;
}

TEST(PoFile, TheTemplateReadsBackAsItsEntries) {
    const std::vector<db::PoEntry> entries = {
        {"spoken: Welcome", "Hello!\nTwo lines", "", false, "Said by B.\nSecond note.", "content/speech.tsv", 0},
        {"board: Duck", "A \"duck\"\\", "", false, "", "content/clues.tsv", 0},
    };
    // A newline in an id or comment, a quote and a backslash must all survive writing and reading
    // back. The line field is not compared, since reading sets it from the template's own lines.
    const auto back = db::ParsePo(db::MakePoTemplate(entries, "marbleknot"), "t.pot");
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].context, entries[i].context);
        EXPECT_EQ(back[i].id, entries[i].id);
        EXPECT_EQ(back[i].comment, entries[i].comment);
        EXPECT_EQ(back[i].reference, entries[i].reference);
        EXPECT_EQ(back[i].str, "");
    }
}

TEST(Translations, EverySpokenAndWrittenLineIsOneEntryNamedByItsContext) {
    const auto entries = db::TranslatableTexts(kContentDir);
    const auto speech = db::ReadSpeech(kContentDir / "speech.tsv");
    const auto clues = db::ReadClueStrings(kContentDir / "clues.tsv");
    // One entry per speech line plus one per clue string, so no line is dropped, doubled or merged
    // with another of the same words.
    ASSERT_EQ(entries.size(), speech.size() + clues.size());
    EXPECT_EQ(entries.front().context, "spoken: Welcome");
    EXPECT_EQ(entries.front().id, speech.front().words);
    bool unnamed = false, board = false;
    for (const auto& e : entries) {
        // Contexts take the forms "spoken: …" and "board: …"; one spoken context is built from a
        // sound number, 803.
        unnamed = unnamed || e.context == "spoken: sound 803";
        board = board || (e.context == "board: RedMarble" && e.id == "Red marble");
    }
    EXPECT_TRUE(unnamed);
    EXPECT_TRUE(board);
}

// The template in po/ is what the sources make now: a translator starts from the
// texts the title speaks, not from older ones.
TEST(Translations, TheTemplateInPoIsCurrent) {
    std::ifstream in(kPoDir / "marbleknot.pot", std::ios::binary);
    ASSERT_TRUE(in) << "po/marbleknot.pot is missing";
    std::ostringstream text;
    text << in.rdbuf();
    // The file is read in binary, so the comparison is byte for byte, line endings included.
    EXPECT_EQ(text.str(), db::MakePoTemplate(db::TranslatableTexts(kContentDir), "marbleknot"))
        << "run: databuilder --template content po/marbleknot.pot";
}

// wanted stands for the texts from the sources, with empty translations. po stands for a read PO
// file; its line fields, 7 and 12, are the numbers the error messages must quote.
class TranslationsFor : public ::testing::Test {
protected:
    const std::vector<db::PoEntry> wanted = {
        {"spoken: Welcome", "Hello!", "", false, "", "", 0},
        {"board: Duck", "Duck", "", false, "", "", 0},
    };
    std::vector<db::PoEntry> po = {
        {"spoken: Welcome", "Hello!", "Bonjour !", false, "", "", 7},
        {"board: Duck", "Duck", "Canard", false, "", "", 12},
    };
};

TEST_F(TranslationsFor, ACompleteFileGivesEveryTranslation) {
    const auto words = db::TranslationsFor(wanted, po, "fr.po");
    EXPECT_EQ(words.at("spoken: Welcome"), "Bonjour !");
    EXPECT_EQ(words.at("board: Duck"), "Canard");
}

TEST_F(TranslationsFor, AnEntryThatIsNotReadyStopsTheBuildNamingIt) {
    struct Case {
        const char* what;
        std::function<void(std::vector<db::PoEntry>&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"missing", [](auto& p) { p.erase(p.begin() + 1); }, "fr.po: no entry for \"board: Duck\" (Duck)"},
        {"fuzzy", [](auto& p) { p[1].fuzzy = true; }, "fr.po:12: the translation of \"board: Duck\" (Duck) is fuzzy"},
        {"untranslated", [](auto& p) { p[0].str = ""; }, "fr.po:7: no translation of \"spoken: Welcome\" (Hello!)"},
        {"English changed", [](auto& p) { p[0].id = "Hi!"; },
         "fr.po:7: the English of \"spoken: Welcome\" (Hello!) has changed; check the translation"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so one case's damage never reaches the next.
        auto spoiled = po;
        c.spoil(spoiled);
        EXPECT_EQ(Message([&] { db::TranslationsFor(wanted, spoiled, "fr.po"); }), c.message) << c.what;
    }
}

// Every language's PO file translates every entry of the sources: the build would
// stop on it otherwise, and this names the entry sooner.
TEST(Translations, EachLanguagesFileIsComplete) {
    const auto wanted = db::TranslatableTexts(kContentDir);
    int languages = 0;
    for (const auto& file : std::filesystem::directory_iterator(kPoDir)) {
        if (file.path().extension() != ".po") continue;
        ++languages;
        EXPECT_EQ(Message([&] { db::TranslationsFor(wanted, db::ReadPoFile(file.path()), file.path().string()); }),
                  "(no error)");
        // Each language needs a voices table beside its PO file, named from the stem: fr.po needs
        // fr.voices.tsv.
        const auto voices = kPoDir / (file.path().stem().string() + ".voices.tsv");
        EXPECT_TRUE(std::filesystem::exists(voices)) << voices;
    }
    // Without this check, an empty or wrong PO directory would pass, with nothing checked.
    EXPECT_GT(languages, 0);
}

}  // namespace
