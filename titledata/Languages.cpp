// SPDX-License-Identifier: GPL-3.0-or-later
#include "titledata/Languages.h"

namespace titledata {

namespace {

// A null result reads as empty, so an unset variable and an empty one are treated alike.
std::string_view NonEmpty(const char* value) { return value ? std::string_view(value) : std::string_view(); }

LanguageChoice English(LanguageSource source, std::string message) {
    return {std::string(kSourceLanguage), source, std::move(message)};
}

}  // namespace

const Language* FindLanguage(std::string_view code) {
    for (const Language& language : kLanguages) {
        if (language.code == code) return &language;
    }
    return nullptr;
}

std::string_view LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_.@");
    const std::string_view language = locale.substr(0, end);
    const Language* found = FindLanguage(language);
    return found ? found->code : std::string_view();
}

std::string_view LanguageOfEnvironment(const std::function<const char*(const char*)>& getenv) {
    // The locale of messages: the first of these that is set and not empty.
    std::string_view locale;
    // The first variable that is set and not empty decides the locale, even if it names no
    // language the title has.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = NonEmpty(getenv(name));
        if (!locale.empty()) break;
    }
    // gettext reads LANGUAGE's list only when the locale is not the "C" locale.
    if (!locale.empty() && locale != "C" && locale != "POSIX") {
        std::string_view list = NonEmpty(getenv("LANGUAGE"));
        // LANGUAGE's entries are tried in order, separated by colons; the first whose language the
        // title has wins, and entries it lacks are skipped.
        while (!list.empty()) {
            const size_t colon = list.find(':');
            if (std::string_view found = LanguageOfLocale(list.substr(0, colon)); !found.empty()) return found;
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // When no LANGUAGE entry matched, the locale variable itself decides; the result is empty when
    // the title lacks its language.
    return LanguageOfLocale(locale);
}

LanguageChoice ChooseLanguage(std::string_view commandLine, std::string_view stored, std::string_view locale,
                              const std::function<bool(std::string_view)>& available) {
    struct Asked {
        std::string_view code;
        LanguageSource source;
    };
    // The first source that is not empty decides alone, even when it falls back to English; later
    // sources are not tried.
    for (Asked asked : {Asked{commandLine, LanguageSource::CommandLine}, Asked{stored, LanguageSource::Stored},
                        Asked{locale, LanguageSource::Locale}}) {
        if (asked.code.empty()) continue;
        const std::string code(asked.code);
        // The source language is accepted without looking it up or checking that its files are
        // available.
        if (asked.code == kSourceLanguage) return {code, asked.source, ""};
        if (!FindLanguage(asked.code)) {
            // A locale the title does not speak is no fault: English, quietly.
            if (asked.source == LanguageSource::Locale) return English(LanguageSource::Default, "");
            return English(asked.source, "the title has no language \"" + code + "\"; speaking English");
        }
        // Availability is checked only for known languages other than the source language; a
        // failure still reports the source that asked.
        if (!available(asked.code)) {
            return English(asked.source, "the files of language \"" + code + "\" are missing or damaged; speaking English");
        }
        return {code, asked.source, ""};
    }
    // When no source named a language, English is chosen with the Default source and no message.
    return English(LanguageSource::Default, "");
}

}  // namespace titledata
