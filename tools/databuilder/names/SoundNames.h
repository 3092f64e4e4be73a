// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header of named sound numbers that the title's code includes: every line of
// content/speech.tsv and content/sounds.tsv with a name (its name column, "-" for
// none) becomes a constant k<Name> = its sound number, so that code names a sound
// instead of repeating its number from a table. Every line of content/clues.tsv
// with a name becomes clues::k<Name> = its string number in its 'IST' list, so
// that code names a clue board line the same way.

#include <filesystem>
#include <string>
#include <vector>

namespace databuilder {

struct NamedSound {
    std::string name;  // a capital letter, then letters and digits
    int module = 4;
    int number = 0;
    std::string table;  // where it was named, for messages
};

// The named lines of speech.tsv and sounds.tsv in the content folder, in table
// order; throws std::runtime_error as the table readers do.
std::vector<NamedSound> NamedSounds(const std::filesystem::path& content);

// The named lines of clues.tsv in the content folder, as NamedSound with the list
// as module and the string number as number.
std::vector<NamedSound> NamedClues(const std::filesystem::path& content);

// The header's text. Throws std::runtime_error for a name that is not a word of
// that form or that is given twice (within the sounds, within the clues).
std::string MakeSoundNamesHeader(const std::vector<NamedSound>& sounds, const std::vector<NamedSound>& clues = {});

}  // namespace databuilder
