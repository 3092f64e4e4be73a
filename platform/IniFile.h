#pragma once
// Text of an initialisation (INI) file: "[section]" lines and "entry=value" lines.
// Section and entry names compare without regard to case; the first occurrence wins.
// Lines that are neither (comments, garbage) are kept as they are, so a rewrite
// changes only the entry it sets. Pure text handling: no file access, any thread.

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
    struct Line {
        Kind kind = Kind::Other;
        std::string text;   // the line as written
        std::string name;   // section name (Section) or entry name (Entry)
        std::string value;  // Entry only
        size_t section = 0; // index of the section header line + 1 (0: before any section)
    };
    std::vector<Line> lines_;
};

// Profile-string reading: the value or the default, cut to capacity - 1 bytes as a
// buffer of capacity bytes (terminator included) would hold it; capacity 0 gives "".
std::string FitProfileValue(std::string value, size_t capacity);

}  // namespace platform
