// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/IniFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// ASCII letters folded to lower case, every other byte as it is (what tolower does
// in the C locale the title runs in): a table, so that comparing names costs no
// test per character.
constexpr std::array<uint8_t, 256> kFolded = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[size_t(c)] = uint8_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return table;
}();

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ |= kFolded[uint8_t(a[i])] ^ kFolded[uint8_t(b[i])];
    return differ == 0;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The line ends ('\r' and '\n') of a text, found with one search for each rather
// than a test of every character against both.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : text_(text), cr_(text.find('\r')), lf_(text.find('\n')) {}
    // The first line end at or after `from`; npos when none is left.
    size_t From(size_t from) {
        if (cr_ < from) cr_ = text_.find('\r', from);
        if (lf_ < from) lf_ = text_.find('\n', from);
        return std::min(cr_, lf_);
    }
    size_t Count() const {
        size_t n = 0;
        for (char c : {'\r', '\n'})
            for (size_t at = text_.find(c); at != std::string_view::npos; at = text_.find(c, at + 1)) ++n;
        return n;
    }

private:
    std::string_view text_;
    size_t cr_, lf_;
};

}  // namespace

std::string_view IniFile::View(const Line& line, Piece piece) const {
    // Pieces are made from the text they index, so they always lie inside it.
    const std::string& text = line.owner == 0 ? source_ : owned_[line.owner - 1];
    return std::string_view(text.data() + piece.at, piece.size);
}

IniFile::Line IniFile::OwnedLine(Kind kind, std::string text, size_t section, Piece name, Piece value,
                                 size_t reuse) {
    Line line{kind, reuse, {0, text.size()}, name, value, section};
    if (reuse != 0) {
        owned_[reuse - 1] = std::move(text);
    } else {
        owned_.push_back(std::move(text));
        line.owner = owned_.size();
    }
    return line;
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile file;
    // A UTF-8 byte-order mark written by an editor would hide the first section.
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    file.source_ = std::string(text);
    const std::string_view all = file.source_;
    auto pieceOf = [&](std::string_view part) { return Piece{size_t(part.data() - all.data()), part.size()}; };
    LineEnds ends(all);
    // At most one line per line end and one after the last, and the three lines a
    // Set may add (blank, header, entry): reserved once.
    file.lines_.reserve(ends.Count() + 1 + 3);
    size_t section = 0;
    for (size_t at = 0; at < all.size();) {
        // A line ends at "\n", "\r\n" or a lone "\r" (old Mac line ends).
        const size_t end = std::min(ends.From(at), all.size());
        std::string_view raw = all.substr(at, end - at);
        at = end + 1;
        if (end < all.size() && all[end] == '\r' && at < all.size() && all[at] == '\n') ++at;
        Line& line = file.lines_.emplace_back();
        line.text = pieceOf(raw);
        std::string_view t = Trim(raw);
        size_t close = t.empty() || t.front() != '[' ? std::string_view::npos : t.find(']');
        size_t equals = t.empty() || t.front() == ';' || t.front() == '#' ? std::string_view::npos : t.find('=');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = pieceOf(Trim(t.substr(1, close - 1)));
            section = file.lines_.size();
        } else if (equals != std::string_view::npos && !Trim(t.substr(0, equals)).empty()) {
            line.kind = Kind::Entry;
            line.name = pieceOf(Trim(t.substr(0, equals)));
            line.value = pieceOf(Unquote(Trim(t.substr(equals + 1))));
        }
        line.section = section;
    }
    return file;
}

bool IniFile::HasSection(std::string_view section) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.kind == Kind::Section && SameName(View(l, l.name), section); });
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view entry) const {
    for (const Line& l : lines_) {
        if (l.kind != Kind::Entry || l.section == 0) continue;
        const Line& header = lines_[l.section - 1];
        if (SameName(View(l, l.name), entry) && SameName(View(header, header.name), section))
            return std::string(View(l, l.value));
    }
    return std::nullopt;
}

bool IniFile::Set(std::string_view section, std::string_view entry, std::string_view value) {
    section = Trim(section);
    entry = Trim(entry);
    if (HasLineBreak(section) || HasLineBreak(entry) || HasLineBreak(value)) return false;
    if (entry.empty() || entry.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos)
        return false;
    std::string text = std::string(entry) + "=" + std::string(value);
    // The value as Get answers it: the written value, trimmed and unquoted.
    const std::string_view written = std::string_view(text).substr(entry.size() + 1);
    const std::string_view answered = Unquote(Trim(written));
    const Piece name{0, entry.size()};
    const Piece valuePiece{size_t(answered.data() - text.data()), answered.size()};
    size_t header = 0;  // index + 1 of the first matching section header
    size_t last = 0;    // index + 1 of the last non-blank line of that section
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (header == 0) {
            if (l.kind == Kind::Section && SameName(View(l, l.name), section)) header = last = i + 1;
            continue;
        }
        if (l.section != header) break;
        if (l.kind == Kind::Entry && SameName(View(l, l.name), entry)) {
            // Setting a line again reuses its text's place, so repeated sets do not pile up.
            lines_[i] = OwnedLine(Kind::Entry, std::move(text), header, name, valuePiece, l.owner);
            return true;
        }
        if (!Trim(View(l, l.text)).empty()) last = i + 1;
    }
    if (header != 0) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last),
                      OwnedLine(Kind::Entry, std::move(text), header, name, valuePiece));
        // Later lines moved down by one: renumber their section references.
        for (size_t i = last + 1; i < lines_.size(); ++i)
            if (lines_[i].section > last) ++lines_[i].section;
        return true;
    }
    if (!lines_.empty() && !Trim(View(lines_.back(), lines_.back().text)).empty()) {
        Line blank;
        blank.section = lines_.back().section;
        lines_.push_back(blank);
    }
    lines_.push_back(OwnedLine(Kind::Section, "[" + std::string(section) + "]", lines_.size() + 1, {1, section.size()}, {}));
    lines_.push_back(OwnedLine(Kind::Entry, std::move(text), lines_.size(), name, valuePiece));
    return true;
}

std::string IniFile::Text() const {
    size_t total = 0;
    for (const Line& l : lines_) total += l.text.size + 1;
    std::string out;
    out.reserve(total);
    for (const Line& l : lines_) {
        out += View(l, l.text);
        out += '\n';
    }
    return out;
}

std::string FitProfileValue(std::string value, size_t capacity) {
    if (capacity == 0) return {};
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

}  // namespace platform
