// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The languages the title speaks and writes, and how one is chosen for a run.
//
// English is the shared data itself; every other language is a small resource file
// of its own beside each module's file that holds only that language's spoken and
// written items ("MrblKnt4-fr.res"), consulted before the shared file.
//
// The choice, first that names a language the title has: the run's "--language
// CODE", the stored choice of the adult options, then the user's locale the way
// gettext reads it (LANGUAGE, a colon-separated list, then the first set of
// LC_ALL, LC_MESSAGES, LANG; "fr_CA.UTF-8" is French). A locale naming a language
// the title lacks gives English quietly; a code asked for by name ("--language",
// the stored choice) that the title lacks, or whose file is missing or damaged,
// gives English with one message.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace titledata {

struct Language {
    std::string_view code;  // ISO 639-1, lower case
    std::string_view name;  // the language's own name, in the title's code page's letters (UTF-8 here)
};

inline constexpr Language kLanguages[] = {
    {"en", "English"}, {"fr", "Français"}, {"de", "Deutsch"},
    {"es", "Español"}, {"it", "Italiano"}, {"nl", "Nederlands"},
};
inline constexpr std::string_view kSourceLanguage = "en";

// The row of code, or none.
const Language* FindLanguage(std::string_view code);

// The language of one locale name ("fr_CA.UTF-8", "de", "nl_BE@euro"), as a code
// of kLanguages, or "" when it names none of them ("C", "POSIX", "", "ja_JP").
std::string_view LanguageOfLocale(std::string_view locale);

// The language the user's locale asks for: the environment as gettext reads it
// (getenv stands for the environment so that tests give their own). "" for none.
std::string_view LanguageOfEnvironment(const std::function<const char*(const char*)>& getenv);

// What chose the language of a run.
enum class LanguageSource { CommandLine, Stored, Locale, Default };

struct LanguageChoice {
    std::string code;       // always a code of kLanguages
    LanguageSource source;  // where code came from
    std::string message;    // one line for standard error when asked-for language is not used, else ""
};

// commandLine and stored: "" when not given. available(code) answers whether the
// language's files are there and sound (English always is).
LanguageChoice ChooseLanguage(std::string_view commandLine, std::string_view stored, std::string_view locale,
                              const std::function<bool(std::string_view)>& available);

}  // namespace titledata
