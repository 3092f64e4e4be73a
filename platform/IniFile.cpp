/*
 * Keeps an INI text as its list of lines, so Text() writes back comments and blank lines as read,
 * with '\n' line ends and any UTF-8 byte-order mark dropped. Parse sorts each line into section
 * header, entry or other, and stores in each line the index + 1 of its section header, or 0 before
 * the first header. Get and Set follow that number and compare names without regard to ASCII case.
 * Set rewrites an existing entry in place, inserts a new one after the last non-blank line of the
 * first matching section, or appends a new section at the end.
 */
#include "platform/IniFile.h"

#include <strings.h>

#include <algorithm>

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y && ::tolower(x) != ::tolower(y)) return false;
    }
    return true;
}

std::string Unquote(std::string_view v) {
    // Only a pair of quotes around the whole value is removed; a lone '"' is kept.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    size_t section = 0;
    // A UTF-8 byte-order mark written by an editor would hide the first section.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    // At most one line per line end and one after the last: the lines are never moved.
    const auto lineEnds = std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
    file.lines_.reserve(static_cast<size_t>(lineEnds) + 1);
    while (!text.empty()) {
        // A line ends at "\n", "\r\n" or a lone "\r" (old Mac line ends).
        size_t end = text.find_first_of("\r\n");
        std::string_view raw = text.substr(0, end);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        // Consumes "\r\n" as a single line end, so it does not produce an extra empty line.
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
        Line line;
        line.text = std::string(raw);
        std::string_view t = Trim(raw);
        // Text after the first ']' is ignored: "[ Launcher ] x" gives the name "Launcher".
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = std::string(Trim(t.substr(1, t.find(']') - 1)));
            section = file.lines_.size() + 1;
        } else if (!t.empty() && t.front() != ';' && t.front() != '#' && t.find('=') != std::string_view::npos) {
            std::string_view name = Trim(t.substr(0, t.find('=')));
            if (!name.empty()) {
                line.kind = Kind::Entry;
                line.name = std::string(name);
                // The value starts after the first '=', so "a = \"x=y\"" gives name "a" and value
                // "x=y".
                line.value = Unquote(Trim(t.substr(t.find('=') + 1)));
            }
        }
        // A header refers to itself, which lets Set stop at the next header when its number
        // differs.
        line.section = line.kind == Kind::Section ? file.lines_.size() + 1 : section;
        file.lines_.push_back(std::move(line));
    }
    return file;
}

bool IniFile::HasSection(std::string_view section) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.kind == Kind::Section && SameName(l.name, section); });
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view entry) const {
    for (const Line& l : lines_) {
        if (l.kind != Kind::Entry || l.section == 0) continue;
        // Scans in file order, so with repeated sections or keys the first match wins.
        if (SameName(lines_[l.section - 1].name, section) && SameName(l.name, entry)) return l.value;
    }
    return std::nullopt;
}

bool IniFile::Set(std::string_view section, std::string_view entry, std::string_view value) {
    section = Trim(section);
    entry = Trim(entry);
    // A line break would split the stored line and change how the text parses back.
    if (HasLineBreak(section) || HasLineBreak(entry) || HasLineBreak(value)) return false;
    if (entry.empty() || entry.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos)
        return false;
    std::string text = std::string(entry) + "=" + std::string(value);
    size_t header = 0;  // index + 1 of the first matching section header
    size_t last = 0;    // index + 1 of the last non-blank line of that section
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (header == 0) {
            if (l.kind == Kind::Section && SameName(l.name, section)) header = last = i + 1;
            continue;
        }
        if (l.section != header) break;
        if (l.kind == Kind::Entry && SameName(l.name, entry)) {
            lines_[i].text = text;
            lines_[i].value = Unquote(Trim(value));
            return true;
        }
        // Comment lines count as non-blank, but trailing blank lines do not, so a new entry goes
        // before the blank lines that separate sections.
        if (!Trim(l.text).empty()) last = i + 1;
    }
    Line added{Kind::Entry, text, std::string(entry), Unquote(Trim(value)), header};
    if (header != 0) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last), added);
        // Later lines moved down by one: renumber their section references.
        for (size_t i = last + 1; i < lines_.size(); ++i)
            if (lines_[i].section > last) ++lines_[i].section;
        return true;
    }
    // Adds a blank separator line, which keeps the previous line's section number.
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
        Line blank;
        blank.section = lines_.back().section;
        lines_.push_back(blank);
    }
    // Before the push, lines_.size() + 1 is the new header's own index + 1.
    lines_.push_back({Kind::Section, "[" + std::string(section) + "]", std::string(section), {}, lines_.size() + 1});
    added.section = lines_.size();
    lines_.push_back(added);
    return true;
}

std::string IniFile::Text() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.text;
        out += '\n';
    }
    return out;
}

std::string FitProfileValue(std::string value, size_t capacity) {
    // The capacity counts a terminating NUL, like a fixed character buffer: with 260 at most 259
    // characters are kept, and with 0 nothing is.
    if (capacity == 0) return {};
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

}  // namespace platform
