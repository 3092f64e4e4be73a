// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of a run (titledata/Languages.h says how it is chosen) and its
// files: "MrblKnt4-fr.res" beside "MrblKnt4.res" holds module 4's French spoken
// and written items, and stands in front of it once both are open.

#include <string>
#include <string_view>

class CVtrEngine;

// The language file of module for code, beside the module's own file.
std::string LanguageFilePath(const CVtrEngine& engine, int module, std::string_view code);

// Chooses the run's language from the command line, the stored preference and the
// user's locale, into engine.install.language; a language asked for that cannot be
// used is reported with one line on standard error and English is used. Called
// once the preferences are loaded.
void ChooseRunLanguage(CVtrEngine& engine);

// Puts the run's language file in front of module's open file, when the language
// is not English and the module has one; a module without one speaks English.
void OpenLanguageFile(CVtrEngine& engine, int module);
