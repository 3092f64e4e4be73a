// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/sound/SoundTables.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace databuilder {

namespace {

// Reads the tab-separated content tables. ForEachRecord reads the whole file, drops a trailing
// carriage return, skips blank lines and lines starting with '#', splits each line on every tab
// and hands the fields to the table's parser. It throws with the file and line number when the
// field count is wrong or the parser answers false. The number parsers fold failures into one ok
// flag, so a parser checks a record once after reading all its fields. StringsOfList gathers one
// clue list by index, and EncodeStringList packs it for the title.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// ok only goes from true to false. On failure the value returned is 0 or a partly read number, so
// callers must check ok.
int ToInt(const std::string& text, bool& ok) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    ok = ok && ec == std::errc() && end == text.data() + text.size();
    return value;
}

// Calls parse(fields) for every record line; parse answers false for a bad record.
template <typename Parse>
void ForEachRecord(const std::filesystem::path& file, size_t fieldCount, Parse parse) {
    std::istringstream in(ReadTextFile(file));
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Strips the CR of CRLF line ends, so files saved with either ending read alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Empty fields count: "a\t\tb" is three fields, and a trailing tab adds an empty last one.
        auto fields = Fields(line);
        if (fields.size() != fieldCount || !parse(fields)) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNumber) + ": expected " +
                                     std::to_string(fieldCount) + " valid tab-separated fields");
        }
    }
}

// A peak must lie in (0, 1]: 0.9 passes, while 0 and 1.5 fail.
double ToPeak(const std::string& text, bool& ok) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    ok = ok && ec == std::errc() && end == text.data() + text.size() && value > 0 && value <= 1;
    return value;
}

bool ValidItemNumber(int module, int number) { return module >= 0 && module <= 9 && number > 0 && number < 1000; }

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, Speaker> ReadVoices(const std::filesystem::path& file) {
    std::map<std::string, Speaker> voices;
    ForEachRecord(file, 6, [&](const std::vector<std::string>& f) {
        bool ok = !f[0].empty() && !f[1].empty() && (f[5] == "yes" || f[5] == "no");
        // The braced list is evaluated left to right, so the rate, pitch and range are read in
        // field order and all feed ok.
        Speaker s{{f[1], ToInt(f[2], ok), ToInt(f[3], ok), ToInt(f[4], ok)}, f[5] == "yes"};
        ok = ok && s.voice.rate >= 80 && s.voice.rate <= 450 && s.voice.pitch >= 0 && s.voice.pitch <= 100 &&
             s.voice.range >= 0 && s.voice.range <= 100;
        // A repeated speaker name fails emplace and so fails its line.
        return ok && voices.emplace(f[0], s).second;
    });
    return voices;
}

std::vector<SpeechLine> ReadSpeech(const std::filesystem::path& file) {
    std::vector<SpeechLine> lines;
    ForEachRecord(file, 5, [&](const std::vector<std::string>& f) {
        bool ok = true;
        SpeechLine line{ToInt(f[0], ok), ToInt(f[1], ok), f[2], f[3], f[4]};
        if (!ok || !ValidItemNumber(line.module, line.number) || line.name.empty() || line.speaker.empty() ||
            line.words.empty()) {
            return false;
        }
        lines.push_back(line);
        return true;
    });
    return lines;
}

std::vector<SoundSource> ReadSoundSources(const std::filesystem::path& file) {
    std::vector<SoundSource> sounds;
    ForEachRecord(file, 6, [&](const std::vector<std::string>& f) {
        bool ok = true;
        // The kind starts as Effect and is replaced for music or chime; any word other than these
        // three rejects the line.
        SoundSource s{ToInt(f[0], ok), ToInt(f[1], ok), f[2], SoundKind::Effect, f[4], ToPeak(f[5], ok)};
        if (f[3] == "music") s.kind = SoundKind::Music;
        else if (f[3] == "chime") s.kind = SoundKind::Chime;
        else if (f[3] != "effect") return false;
        if (!ok || !ValidItemNumber(s.module, s.number) || s.name.empty() || s.source.empty()) return false;
        sounds.push_back(s);
        return true;
    });
    return sounds;
}

std::vector<ClueString> ReadClueStrings(const std::filesystem::path& file) {
    std::vector<ClueString> clues;
    ForEachRecord(file, 4, [&](const std::vector<std::string>& f) {
        bool ok = true;
        ClueString c{ToInt(f[0], ok), ToInt(f[1], ok), f[2], f[3]};
        if (!ok || c.list <= 0 || c.list >= 1000 || c.index < 1 || c.index > 200) return false;
        clues.push_back(c);
        return true;
    });
    return clues;
}

std::vector<std::string> StringsOfList(const std::vector<ClueString>& clues, int list) {
    std::vector<std::string> strings;
    for (const ClueString& c : clues) {
        if (c.list != list) continue;
        // The list grows to the highest index seen, leaving gaps as empty strings: indexes 1 and 3
        // give {"a", "", "c"}.
        if (strings.size() < static_cast<size_t>(c.index)) strings.resize(static_cast<size_t>(c.index));
        if (!strings[static_cast<size_t>(c.index - 1)].empty()) {
            throw std::runtime_error("'IST' " + std::to_string(list) + " string " + std::to_string(c.index) +
                                     " is given twice");
        }
        strings[static_cast<size_t>(c.index - 1)] = c.text;
    }
    return strings;
}

std::vector<uint8_t> EncodeStringList(const std::vector<std::string>& strings) {
    // Two zero bytes come first, then each string followed by a NUL: {"ab", "c"} gives 0, 0, 'a',
    // 'b', 0, 'c', 0.
    std::vector<uint8_t> out = {0, 0};
    for (const std::string& s : strings) {
        if (s.find('\0') != std::string::npos) throw std::invalid_argument("a list string holds a NUL");
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    return out;
}

}  // namespace databuilder
