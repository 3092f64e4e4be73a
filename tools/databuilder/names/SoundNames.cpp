// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/names/SoundNames.h"

#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/databuilder/sound/SoundTables.h"

namespace databuilder {
namespace {

// True only for a capital ASCII letter followed by letters and digits: "Step2" passes, while
// "step" and "Big-Bang" fail. Each char is cast to unsigned char first, because the ctype
// functions are undefined for negative values.
bool IsName(const std::string& name) {
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Duplicates are checked only within one call. A sound and a clue may share a name, since they
// land in separate namespaces through separate calls.
void WriteNames(std::ostringstream& out, const std::vector<NamedSound>& named, const char* what) {
    std::set<std::string> seen;
    for (const NamedSound& s : named) {
        if (!IsName(s.name)) {
            throw std::runtime_error(s.table + ": " + what + " " + std::to_string(s.number) + " has the name \"" +
                                     s.name + "\"; a name is a capital letter, then letters and digits");
        }
        if (!seen.insert(s.name).second) throw std::runtime_error(s.table + ": the name " + s.name + " is given twice");
        // For "Boing", number 12, module 4 from sounds.tsv, this writes "inline constexpr int16_t
        // kBoing = 12;  // module 4". A clues.tsv line writes 'IST' and its list number instead.
        out << "inline constexpr int16_t k" << s.name << " = " << s.number << ";  // "
            << (s.table == "clues.tsv" ? "'IST' " : "module ") << s.module << "\n";
    }
}

}  // namespace

// A "-" in the name column means unnamed. The clue's list goes into module and its index into
// number.
std::vector<NamedSound> NamedClues(const std::filesystem::path& content) {
    std::vector<NamedSound> named;
    for (const ClueString& clue : ReadClueStrings(content / "clues.tsv")) {
        if (clue.name != "-") named.push_back({clue.name, clue.list, clue.index, "clues.tsv"});
    }
    return named;
}

// Speech comes before sounds, so a name used in both tables is reported against sounds.tsv, the
// later one.
std::vector<NamedSound> NamedSounds(const std::filesystem::path& content) {
    std::vector<NamedSound> named;
    for (const SpeechLine& line : ReadSpeech(content / "speech.tsv")) {
        if (line.name != "-") named.push_back({line.name, line.module, line.number, "speech.tsv"});
    }
    for (const SoundSource& s : ReadSoundSources(content / "sounds.tsv")) {
        if (s.name != "-") named.push_back({s.name, s.module, s.number, "sounds.tsv"});
    }
    return named;
}

std::string MakeSoundNamesHeader(const std::vector<NamedSound>& sounds, const std::vector<NamedSound>& clues) {
    std::ostringstream out;
    out << "#pragma once\n"
           "// Made by the data builder from the name column of content/speech.tsv and\n"
           "// content/sounds.tsv; edit those tables, not this file.\n\n"
           "#include <cstdint>\n\n"
           "namespace sounds {\n\n";
    WriteNames(out, sounds, "sound");
    out << "\n}  // namespace sounds\n";
    // With no clues, the header ends after the sounds namespace and has no empty clues namespace.
    if (clues.empty()) return out.str();
    out << "\n// The clue board's lines: each one's string number in its 'IST' list.\n"
           "namespace clues {\n\n";
    WriteNames(out, clues, "string");
    out << "\n}  // namespace clues\n";
    return out.str();
}

}  // namespace databuilder
