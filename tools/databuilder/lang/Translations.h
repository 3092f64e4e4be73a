// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title's words to translate, made from the sources (content/speech.tsv: the
// spoken lines; content/clues.tsv: the clue board lines), and a language's words
// from its PO file (po/<code>.po).
//
// Every text has a context (msgctxt) that says where it is heard or seen and names
// it: "spoken: Welcome", "spoken: sound 803" for an unnamed line, "board:
// RedMarble" for a line of the clue board. A translator never
// matches numbers by hand, and two equal English texts ("Turn right" as a step and
// as the end of a route) are translated apart where a language needs it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/databuilder/lang/PoFile.h"
#include "tools/databuilder/sound/SoundTables.h"

namespace databuilder {

// The template's entries from the content folder, in table order: the spoken
// lines, then the clue lines. Throws as the table readers do, and for a context
// given twice.
std::vector<PoEntry> TranslatableTexts(const std::filesystem::path& content);

std::string ContextOf(const SpeechLine& line);
std::string ContextOf(const ClueString& clue);

// context -> translation, for every entry of the template. Throws
// std::runtime_error naming the PO file and the first entry that is missing,
// fuzzy or untranslated, so that no English text is ever shipped as another
// language's.
std::map<std::string, std::string> TranslationsFor(const std::vector<PoEntry>& wanted,
                                                   const std::vector<PoEntry>& po, const std::string& poName);

// The spoken lines and clue lines with their words replaced by the translations.
std::vector<SpeechLine> Translated(std::vector<SpeechLine> lines, const std::map<std::string, std::string>& words);
std::vector<ClueString> Translated(std::vector<ClueString> clues, const std::map<std::string, std::string>& words);

}  // namespace databuilder
