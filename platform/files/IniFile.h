// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text of an initialisation (INI) file: "[section]" lines and "entry=value" lines.
// Section and entry names compare without regard to case; the first occurrence wins.
// Lines that are neither (comments, garbage) are kept as they are, so a rewrite
// changes only the entry it sets. Pure text handling: no file access, any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    static IniFile Parse(std::string_view text);

    bool HasSection(std::string_view section) const;
    // The entry's value with surrounding blanks (and one pair of enclosing double
    // quotes) removed; nullopt when the section or the entry is absent.
    std::optional<std::string> Get(std::string_view section, std::string_view entry) const;
    // Sets the entry, adding it (and its section) when absent. A value or name that
    // holds a line break (or a name holding '=' or ']') is refused: it would change
    // the file's structure.
    bool Set(std::string_view section, std::string_view entry, std::string_view value);
    std::string Text() const;

private:
    enum class Kind { Other, Section, Entry };
    // A piece of a line's text: offset and length.
    struct Piece {
        size_t at = 0;
        size_t size = 0;
    };
    // Lines as read are pieces of the one text the file was parsed from (no string
    // per line); a line that Set changed or added is a piece of a text of its own.
    struct Line {
        Kind kind = Kind::Other;
        size_t owner = 0;    // 0: the parsed text; n: owned_[n - 1]
        Piece text;          // the line as written
        Piece name;          // section name (Section) or entry name (Entry)
        Piece value;         // Entry only
        size_t section = 0;  // index of the section header line + 1 (0: before any section)
    };
    std::string_view View(const Line& line, Piece piece) const;
    // A line of its own text, its name (and value) the pieces of it at those places;
    // the text takes the place of owned text `reuse` (0: none).
    Line OwnedLine(Kind kind, std::string text, size_t section, Piece name, Piece value, size_t reuse = 0);

    std::string source_;             // the parsed text
    std::vector<std::string> owned_;  // texts of lines set since
    std::vector<Line> lines_;
};

// Profile-string reading: the value or the default, cut to capacity - 1 bytes as a
// buffer of capacity bytes (terminator included) would hold it; capacity 0 gives "".
std::string FitProfileValue(std::string value, size_t capacity);

}  // namespace platform
