// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/lang/Translations.h"

#include <set>
#include <stdexcept>

namespace databuilder {

namespace {

// A note for translators chosen by the speaker code, with the sound number in each.
std::string SpeakerNote(const SpeechLine& line) {
    if (line.speaker == "B") return "Said by character B, who sets the puzzles (sound " + std::to_string(line.number) + ").";
    if (line.speaker == "N") return "A button's or a target's name, read out (sound " + std::to_string(line.number) + ").";
    return "Spoken (sound " + std::to_string(line.number) + ").";
}

std::string ClueNote(const ClueString& clue) {
    return "Written on the clue board, about 15 letters a line ('IST' " + std::to_string(clue.list) + " string " +
           std::to_string(clue.index) + ").";
}

}  // namespace

std::string ContextOf(const SpeechLine& line) {
    // A name of "-" means the line has none, and the context falls back to its sound number, e.g.
    // "spoken: sound 803".
    return "spoken: " + (line.name != "-" ? line.name : "sound " + std::to_string(line.number));
}

std::string ContextOf(const ClueString& clue) {
    // An unnamed clue line falls back to its list and index, e.g. "board: 3 7".
    return "board: " + (clue.name != "-" ? clue.name : std::to_string(clue.list) + " " + std::to_string(clue.index));
}

std::vector<PoEntry> TranslatableTexts(const std::filesystem::path& content) {
    std::vector<PoEntry> entries;
    for (const SpeechLine& line : ReadSpeech(content / "speech.tsv")) {
        entries.push_back({ContextOf(line), line.words, "", false, SpeakerNote(line), "content/speech.tsv", 0});
    }
    for (const ClueString& clue : ReadClueStrings(content / "clues.tsv")) {
        entries.push_back({ContextOf(clue), clue.text, "", false, ClueNote(clue), "content/clues.tsv", 0});
    }
    // Contexts must be unique across both tables, as translations are looked up by context alone;
    // the prefixes keep a spoken line and a board line of the same name apart.
    std::set<std::string> seen;
    for (const PoEntry& e : entries) {
        if (!seen.insert(e.context).second) throw std::runtime_error(e.reference + ": the name " + e.context + " is given twice");
    }
    return entries;
}

std::map<std::string, std::string> TranslationsFor(const std::vector<PoEntry>& wanted,
                                                   const std::vector<PoEntry>& po, const std::string& poName) {
    std::map<std::string, const PoEntry*> byContext;
    // If the PO file holds a context twice the later entry wins; PO entries that nothing wanted
    // asks for are ignored.
    for (const PoEntry& e : po) byContext[e.context] = &e;
    std::map<std::string, std::string> words;
    for (const PoEntry& w : wanted) {
        auto found = byContext.find(w.context);
        const std::string entry = "\"" + w.context + "\" (" + w.id + ")";
        if (found == byContext.end()) throw std::runtime_error(poName + ": no entry for " + entry);
        const PoEntry& e = *found->second;
        const std::string at = poName + ":" + std::to_string(e.line) + ": ";
        // The checks run in this order, so an entry whose English changed is reported as changed
        // even when it is also fuzzy or empty.
        if (e.id != w.id) throw std::runtime_error(at + "the English of " + entry + " has changed; check the translation");
        if (e.fuzzy) throw std::runtime_error(at + "the translation of " + entry + " is fuzzy");
        if (e.str.empty()) throw std::runtime_error(at + "no translation of " + entry);
        words[w.context] = e.str;
    }
    return words;
}

std::vector<SpeechLine> Translated(std::vector<SpeechLine> lines, const std::map<std::string, std::string>& words) {
    // at throws std::out_of_range for a line whose context is not in words, so the map must come
    // from the same tables as the lines.
    for (SpeechLine& line : lines) line.words = words.at(ContextOf(line));
    return lines;
}

std::vector<ClueString> Translated(std::vector<ClueString> clues, const std::map<std::string, std::string>& words) {
    for (ClueString& clue : clues) clue.text = words.at(ContextOf(clue));
    return clues;
}

}  // namespace databuilder
