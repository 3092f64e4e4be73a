// SPDX-License-Identifier: GPL-3.0-or-later
// Which language a run speaks: the command line, the stored choice, the locale as
// gettext reads it, English; and English with one message when a language asked
// for by name cannot be used.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "titledata/Languages.h"
#include "titledata/TitlePrefs.h"

namespace {

using namespace titledata;

// Each case pairs a locale name with the code it should give: the language part before the
// territory, encoding or modifier counts only when it names one of the table's languages exactly,
// so "frr", "f" and the upper-case "FR" give none, and so do "C", "POSIX", "C.UTF-8" and the empty
// name.
TEST(Languages, ALocaleNameGivesItsLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    };
    for (Case c : {Case{"fr_CA.UTF-8", "fr"}, Case{"fr", "fr"}, Case{"de_DE@euro", "de"}, Case{"de_AT", "de"},
                   Case{"es_ES.ISO-8859-1", "es"}, Case{"it_IT.utf8", "it"}, Case{"nl_BE", "nl"},
                   Case{"en_GB.UTF-8", "en"}, Case{"C", ""}, Case{"POSIX", ""}, Case{"C.UTF-8", ""}, Case{"", ""},
                   Case{"ja_JP.UTF-8", ""}, Case{"frr_DE", ""}, Case{"f", ""}, Case{"FR_fr", ""}}) {
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
    }
}

TEST(Languages, TheEnvironmentIsReadAsGettextReadsIt) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Env env;
        const char* language;
    };
    // Together the cases fix gettext's order: LANGUAGE's first known entry when a locale is set
    // and is not C, then LC_ALL, LC_MESSAGES and LANG, an empty value counting as unset and an
    // unknown locale giving no language.
    const Case cases[] = {
        {"nothing set", {}, ""},
        {"LANG alone", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"LC_MESSAGES before LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, "it"},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "nl_NL"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, "nl"},
        {"an empty LC_ALL is not set", {{"LC_ALL", ""}, {"LANG", "es_ES"}}, "es"},
        {"LANGUAGE before the locale", {{"LANGUAGE", "fr"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {"LANGUAGE's first known entry", {{"LANGUAGE", "sv:ja:nl:fr"}, {"LANG", "de_DE"}}, "nl"},
        {"LANGUAGE of unknown ones: the locale", {{"LANGUAGE", "sv:ja"}, {"LANG", "de_DE"}}, "de"},
        {"LANGUAGE is ignored in the C locale", {{"LANGUAGE", "fr"}, {"LANG", "C"}}, ""},
        {"LANGUAGE is ignored without a locale", {{"LANGUAGE", "fr"}}, ""},
        {"an unknown locale", {{"LANG", "ja_JP.UTF-8"}}, ""},
        {"LANGUAGE's empty entries are skipped", {{"LANGUAGE", "::it"}, {"LANG", "de_DE"}}, "it"},
    };
    for (const Case& c : cases) {
        // Gives LanguageOfEnvironment the case's map as its whole environment: a name the map
        // lacks reads as nullptr, as an unset variable does, so the real environment of the test
        // run never enters.
        auto getenv = [&](const char* name) -> const char* {
            auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(LanguageOfEnvironment(getenv), c.language) << c.what;
    }
}

TEST(Languages, TheCommandLineThenTheStoredChoiceThenTheLocaleChoose) {
    // Every code is accepted as usable, so these cases test only the order of precedence and that
    // no message is ever produced.
    const auto all = [](std::string_view) { return true; };
    struct Case {
        const char* what;
        const char* commandLine;
        const char* stored;
        const char* locale;
        const char* code;
        LanguageSource source;
    };
    // An empty string means the source gave nothing; English named on the command line or stored
    // still reports that source, and only when no source gives anything is the source Default.
    const Case cases[] = {
        {"nothing: English", "", "", "", "en", LanguageSource::Default},
        {"the locale", "", "", "de", "de", LanguageSource::Locale},
        {"the stored choice over the locale", "", "fr", "de", "fr", LanguageSource::Stored},
        {"the command line over both", "it", "fr", "de", "it", LanguageSource::CommandLine},
        {"the command line over the locale", "nl", "", "de", "nl", LanguageSource::CommandLine},
        {"English asked for wins over the locale", "en", "", "de", "en", LanguageSource::CommandLine},
        {"English stored wins over the locale", "", "en", "fr", "en", LanguageSource::Stored},
    };
    for (const Case& c : cases) {
        const LanguageChoice choice = ChooseLanguage(c.commandLine, c.stored, c.locale, all);
        EXPECT_EQ(choice.code, c.code) << c.what;
        EXPECT_EQ(choice.source, c.source) << c.what;
        EXPECT_EQ(choice.message, "") << c.what;
    }
}

TEST(Languages, ALanguageThatCannotBeUsedGivesEnglishWithOneMessage) {
    // Only French has usable files here, so every other language that is asked for or found falls
    // back to English.
    const auto onlyFrench = [](std::string_view code) { return code == "fr"; };
    struct Case {
        const char* what;
        const char* commandLine;
        const char* stored;
        const char* locale;
        const char* message;  // "" for none
    };
    // The message tells a table language without files apart from a code the table lacks; the
    // first case shows a failed command-line choice gives English, not the usable stored "fr", and
    // a locale language outside the table is dropped without a message.
    const Case cases[] = {
        {"asked for, files missing", "de", "fr", "", "the files of language \"de\" are missing or damaged; speaking English"},
        {"stored, files missing", "", "nl", "fr", "the files of language \"nl\" are missing or damaged; speaking English"},
        {"from the locale, files missing", "", "", "it", "the files of language \"it\" are missing or damaged; speaking English"},
        {"asked for, no such language", "xx", "", "fr", "the title has no language \"xx\"; speaking English"},
        {"asked for, a path is no language", "../fr", "", "", "the title has no language \"../fr\"; speaking English"},
        {"a locale the title does not speak is no fault", "", "", "ja", ""},
    };
    for (const Case& c : cases) {
        const LanguageChoice choice = ChooseLanguage(c.commandLine, c.stored, c.locale, onlyFrench);
        EXPECT_EQ(choice.code, "en") << c.what;
        EXPECT_EQ(choice.message, c.message) << c.what;
    }
}

// Only the languages of the table are ever looked for on disk: a code from the
// command line or a preference file never becomes part of a path by itself.
TEST(Languages, OnlyTheTablesLanguagesAreLookedFor) {
    std::set<std::string> asked;
    // Returning false makes every code fall through to the next source, so each code that
    // ChooseLanguage checks on disk gets recorded.
    const auto record = [&](std::string_view code) {
        asked.insert(std::string(code));
        return false;
    };
    // Each code is given as both the command line and the stored choice; only "fr" reaches the
    // check, so "EN", "fr_CA", paths and the empty code are dropped before any file lookup.
    for (const char* code : {"fr", "../../etc", "de/x", "", "EN", "fr_CA"}) ChooseLanguage(code, code, "", record);
    for (const std::string& code : asked) EXPECT_NE(FindLanguage(code), nullptr) << code;
    EXPECT_EQ(asked, std::set<std::string>{"fr"});
}

TEST(Languages, TheStoredCodeLivesInBytes20To27) {
    TitlePrefs prefs;
    // Filling with 0xEE first shows that SetLanguageCode writes only its eight-byte field,
    // zero-padding the unused part.
    prefs.bytes.fill(0xEE);
    prefs.SetLanguageCode("fr");
    EXPECT_EQ(prefs.LanguageCode(), "fr");
    for (size_t i = 0; i < TitlePrefs::kSize; ++i) {
        if (i == 20) EXPECT_EQ(prefs.bytes[i], 'f');
        else if (i == 21) EXPECT_EQ(prefs.bytes[i], 'r');
        else if (i > 21 && i < 28) EXPECT_EQ(prefs.bytes[i], 0) << i;
        else EXPECT_EQ(prefs.bytes[i], 0xEE) << "byte " << i << " is not the language's";
    }
    prefs.SetLanguageCode("");
    EXPECT_EQ(prefs.LanguageCode(), "");
    prefs.SetLanguageCode("abcdefghij");  // longer than the field: cut to it
    EXPECT_EQ(prefs.LanguageCode(), "abcdefgh");
    // The cut code leaves byte 28, just past the field, untouched.
    EXPECT_EQ(prefs.bytes[28], 0xEE);
}

}  // namespace
