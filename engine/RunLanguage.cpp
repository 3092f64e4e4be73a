// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunLanguage.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Preferences.h"
#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "platform/files/Files.h"
#include "resources/ResMgr.h"
#include "titledata/Languages.h"

// The module's number is one character after the short code, then "-", the language code and
// ".res", all under resourcePath.
std::string LanguageFilePath(const CVtrEngine& engine, int module, std::string_view code) {
    return engine.install.resourcePath + engine.install.shortCode + static_cast<char>('0' + module) + "-" +
           std::string(code) + ".res";
}

namespace {

// Whether code's file for the home module is there and reads as a resource file.
bool LanguageFilesSound(CVtrEngine& engine, std::string_view code) {
    // Only the home module's file is tried: a language whose other modules lack files still
    // passes.
    CResMgr probe;
    const std::string path = LanguageFilePath(engine, engine.GetHomeModule(), code);
    return probe.Open(platform::ResolveTitleFileName(path));
}

std::string StoredLanguage(CVtrEngine& engine) {
    const StoredOption& row = StoredOptionNamed("language");
    // The stored index goes through the row's InRange before it picks a name from the language
    // value names.
    const int32_t index = StoredOptionValue(engine, row);
    return std::string(stored_options_detail::kLanguageValueNames[static_cast<size_t>(row.InRange(index))]);
}

}  // namespace

void ChooseRunLanguage(CVtrEngine& engine) {
    // The locale is read from the environment through getenv. The command line's language, the
    // stored one and the locale go to ChooseLanguage, which tries each code with
    // LanguageFilesSound.
    const std::string_view locale = titledata::LanguageOfEnvironment([](const char* name) { return std::getenv(name); });
    const titledata::LanguageChoice choice =
        titledata::ChooseLanguage(engine.install.languageAsked, StoredLanguage(engine), locale,
                                  [&](std::string_view code) { return LanguageFilesSound(engine, code); });
    if (!choice.message.empty()) std::fprintf(stderr, "marbleknot: %s\n", choice.message.c_str());
    engine.install.language = choice.code;
}

void OpenLanguageFile(CVtrEngine& engine, int module) {
    if (engine.install.language == titledata::kSourceLanguage) return;
    // The module's first resource number, module * 1000, finds its file. A closed file, or one
    // that already has its language file, is left alone, so a second call does nothing.
    CResMgr* files = engine.GetResMgr(module * 1000);
    if (!files || !files->IsOpen() || files->HasLanguageFile()) return;
    const std::string path = LanguageFilePath(engine, module, engine.install.language);
    // A missing language file is silent; any other failure is one line on standard error.
    if (!files->OpenLanguageFile(platform::ResolveTitleFileName(path)) &&
        files->LanguageFileError() != ResOpenError::NotFound) {
        std::fprintf(stderr, "marbleknot: %s is %s; module %d speaks English\n", path.c_str(),
                     DescribeResOpenError(files->LanguageFileError()), module);
    }
}
