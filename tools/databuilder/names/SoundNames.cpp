// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/names/SoundNames.h"

#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/databuilder/sound/SoundTables.h"

namespace databuilder {
namespace {

bool IsName(const std::string& name) {
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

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

std::string MakeSoundNamesHeader(const std::vector<NamedSound>& sounds) {
    std::ostringstream out;
    out << "#pragma once\n"
           "// Made by the data builder from the name column of content/speech.tsv and\n"
           "// content/sounds.tsv; edit those tables, not this file.\n\n"
           "#include <cstdint>\n\n"
           "namespace sounds {\n\n";
    std::set<std::string> seen;
    for (const NamedSound& s : sounds) {
        if (!IsName(s.name)) {
            throw std::runtime_error(s.table + ": sound " + std::to_string(s.number) + " has the name \"" + s.name +
                                     "\"; a name is a capital letter, then letters and digits");
        }
        if (!seen.insert(s.name).second) throw std::runtime_error(s.table + ": the name " + s.name + " is given twice");
        out << "inline constexpr int16_t k" << s.name << " = " << s.number << ";  // module " << s.module << "\n";
    }
    out << "\n}  // namespace sounds\n";
    return out.str();
}

}  // namespace databuilder
