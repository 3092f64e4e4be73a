// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/MusicScore.h"

#include <cctype>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace databuilder {

namespace {

// Parses score text into a Score one line at a time. Each line is cut at '#' and split into
// whitespace words. It goes to ParseNote when its first word starts with a digit or '.', and to
// ParseSetting otherwise. Both answer false on a malformed field or an out-of-range value, and
// ParseScore then throws quoting the source, line number and the line itself. A note word naming
// several keys adds one ScoreNote per key, all with the same timing.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A number must fill the whole text, so "12x" and "" both fail.
bool ToNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ToInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> SplitKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream in(text);
    for (std::string k; std::getline(in, k, ',');) keys.push_back(k);
    return keys;
}

bool ParseNote(const std::vector<std::string>& w, Score& score) {
    if (w.size() != 5) return false;
    ScoreNote note;
    if (!ToNumber(w[0], note.beat) || !ToNumber(w[1], note.length) || !ToInt(w[2], note.channel) ||
        !ToInt(w[4], note.velocity)) {
        return false;
    }
    if (note.beat < 0 || note.length <= 0 || note.channel < 0 || note.channel > 15 || note.velocity < 1 ||
        note.velocity > 127) {
        return false;
    }
    // "C5,E5" adds two notes at the same beat and length, keys 72 and 76.
    for (const std::string& name : SplitKeys(w[3])) {
        note.key = KeyOfName(name);
        if (note.key < 0) return false;
        score.notes.push_back(note);
    }
    return true;
}

bool ParseSetting(const std::vector<std::string>& w, Score& score) {
    const std::string& word = w[0];
    if (word == "program") {
        int channel = 0, program = 0;
        if (w.size() != 3 || !ToInt(w[1], channel) || !ToInt(w[2], program)) return false;
        if (channel < 0 || channel > 15 || program < 0 || program > 127) return false;
        score.programs.emplace_back(channel, program);
        return true;
    }
    double value = 0;
    if (w.size() != 2 || !ToNumber(w[1], value)) return false;
    // A repeated tempo, tail or reverb replaces the earlier value, while program lines accumulate
    // and are applied in order.
    if (word == "tempo" && value > 0) score.tempo = value;
    else if (word == "tail" && value >= 0) score.tail = value;
    else if (word == "reverb" && value >= 0 && value <= 1) score.reverb = value;
    else return false;
    return true;
}

}  // namespace

int KeyOfName(const std::string& name) {
    int number = 0;
    // A name starting with a digit is a raw MIDI number; a negative one cannot start with a digit,
    // so only the upper bound is checked.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        return ToInt(name, number) && number <= 127 ? number : -1;
    }
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int key = kSemitones[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#') key += 1, ++at;
    else if (name[at] == 'b') key -= 1, ++at;
    int octave = 0;
    if (!ToInt(name.substr(at), octave)) return -1;
    // Octave -1 starts at key 0. So C4 = 0 + 12*5 = 60, F#5 = 6 + 72 = 78 and Bb3 = 10 + 48 = 58;
    // "Cb-1" comes to -1 and is refused.
    key += 12 * (octave + 1);
    return key >= 0 && key <= 127 ? key : -1;
}

Score ParseScore(const std::string& text, const std::string& source) {
    Score score;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        auto w = Words(line);
        if (w.empty()) continue;
        // A word such as ".5" also counts as a note, so a beat can be written without its leading
        // zero.
        const bool isNote = std::isdigit(static_cast<unsigned char>(w[0][0])) || w[0][0] == '.';
        if (!(isNote ? ParseNote(w, score) : ParseSetting(w, score))) {
            throw std::runtime_error(source + ":" + std::to_string(lineNumber) + ": cannot read \"" + line + "\"");
        }
    }
    // Refusing an empty score means every parsed Score has at least one note to render.
    if (score.notes.empty()) throw std::runtime_error(source + ": the score has no notes");
    return score;
}

}  // namespace databuilder
