// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/lang/PoFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace databuilder {

namespace {

// Carries the source name and the current line, which ParsePo advances, so that any helper can
// throw a message of the form name:line: why.
struct Parser {
    std::string_view text;
    const std::string& name;
    int line = 0;

    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(name + ":" + std::to_string(line) + ": " + why);
    }
};

// Accepts n, t, r, a quote and a backslash after a backslash; any other character throws.
char Unescape(char c, const Parser& p) {
    switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '"': return '"';
        case '\\': return '\\';
        default: p.Fail(std::string("unknown escape \\") + c);
    }
}

// One quoted piece: the whole of a line after its keyword, trimmed.
std::string Unquote(std::string_view piece, const Parser& p) {
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\r')) piece.remove_suffix(1);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    // Both ends must be quotes after trimming; a lone quote fails the size check.
    if (piece.size() < 2 || piece.front() != '"' || piece.back() != '"') p.Fail("a string must be in double quotes");
    std::string out;
    for (size_t i = 1; i + 1 < piece.size(); ++i) {
        if (piece[i] == '"') p.Fail("an unescaped quote inside a string");
        if (piece[i] != '\\') {
            out.push_back(piece[i]);
            continue;
        }
        // A backslash needs a character before the closing quote: for "a\" the backslash sits at
        // index 2 and i + 2 = 4 equals the size, so it throws rather than treat the closing quote
        // as escaped.
        if (i + 2 >= piece.size()) p.Fail("a string ends in a backslash");
        out.push_back(Unescape(piece[++i], p));
    }
    return out;
}

// Listed in the order the keywords must come within an entry; ReadKeyword compares them with <= to
// find where one entry ends.
enum class Field { None, Context, Id, Str };

// An entry being gathered: last is the last keyword seen, and hasId and hasStr record that msgid
// and msgstr appeared even when their strings are empty.
struct Entry {
    PoEntry entry;
    Field last = Field::None;
    bool hasId = false, hasStr = false;
};

// Several lines of one kind join with line breaks; spaces after the marker are dropped, so "#.
// text" gives "text".
void AddComment(std::string& to, std::string_view text) {
    if (!to.empty()) to.push_back('\n');
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    to += text;
}

void Finish(Entry& e, std::vector<PoEntry>& out, const Parser& p) {
    // Nothing gathered, as after a run of blank lines, is no error; comments or a fuzzy flag with
    // no strings after them do throw below.
    if (e.last == Field::None && e.entry.comment.empty() && e.entry.reference.empty() && !e.entry.fuzzy) return;
    if (!e.hasId || !e.hasStr) p.Fail("an entry needs both msgid and msgstr");
    // The header's empty msgid is dropped here; e is reset either way for the next entry.
    if (!e.entry.id.empty()) out.push_back(std::move(e.entry));
    e = Entry{};
}

void ReadComment(std::string_view line, Entry& e) {
    // Translator comments ("# ") and flags other than fuzzy are read past and kept nowhere.
    if (line.starts_with("#.")) AddComment(e.entry.comment, line.substr(2));
    else if (line.starts_with("#:")) AddComment(e.entry.reference, line.substr(2));
    else if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) e.entry.fuzzy = true;
}

void ReadKeyword(std::string_view line, Entry& e, std::vector<PoEntry>& out, const Parser& p) {
    struct Keyword {
        std::string_view word;
        Field field;
    };
    for (Keyword k : {Keyword{"msgctxt", Field::Context}, Keyword{"msgid", Field::Id}, Keyword{"msgstr", Field::Str}}) {
        // The keyword must be a whole word: msgid_plural and msgstr[0] are skipped here and
        // refused below.
        if (!line.starts_with(k.word) || (line.size() > k.word.size() && line[k.word.size()] != ' ')) continue;
        // A keyword that does not follow the one before it starts the next entry.
        if (k.field <= e.last && e.last != Field::None) Finish(e, out, p);
        if (k.field == Field::Str && !e.hasId) p.Fail("msgstr without msgid");
        // A keyword with nothing after it leaves an empty piece, which Unquote refuses.
        std::string value = Unquote(line.substr(k.word.size()), p);
        if (k.field == Field::Context) e.entry.context = std::move(value);
        if (k.field == Field::Id) {
            e.entry.id = std::move(value);
            e.entry.line = p.line;
            e.hasId = true;
        }
        if (k.field == Field::Str) {
            e.entry.str = std::move(value);
            e.hasStr = true;
        }
        e.last = k.field;
        return;
    }
    if (line.starts_with("msgid_plural") || line.starts_with("msgstr[")) p.Fail("plural forms are not used here");
    p.Fail("a line that is no part of a PO entry");
}

// A bare quoted line extends whichever string came last; one after a blank line or before any
// keyword has no field to extend and throws.
void Continue(std::string_view line, Entry& e, const Parser& p) {
    std::string more = Unquote(line, p);
    switch (e.last) {
        case Field::Context: e.entry.context += more; break;
        case Field::Id: e.entry.id += more; break;
        case Field::Str: e.entry.str += more; break;
        case Field::None: p.Fail("a string outside an entry");
    }
}

}  // namespace

std::vector<PoEntry> ParsePo(std::string_view text, const std::string& name) {
    Parser p{text, name};
    std::vector<PoEntry> out;
    Entry e;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no final newline end is npos, so the last line is the rest of the text and the loop
        // then stops.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++p.line;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            Finish(e, out, p);
            continue;
        }
        if (line.front() == '#') {
            // A comment after the strings belongs to the next entry.
            if (e.last != Field::None) Finish(e, out, p);
            ReadComment(line, e);
        } else if (line.front() == '"') {
            Continue(line, e, p);
        } else {
            ReadKeyword(line, e, out, p);
        }
    }
    // The last entry need not be followed by a blank line.
    Finish(e, out, p);
    return out;
}

std::vector<PoEntry> ReadPoFile(const std::filesystem::path& file) {
    // Read in binary so the bytes reach ParsePo unchanged; ParsePo drops the \r of CRLF lines
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePo(text.str(), file.string());
}

std::string QuotePo(std::string_view text) {
    auto quoted = [](std::string_view piece) {
        std::string out = "\"";
        for (char c : piece) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\t': out += "\\t"; break;
                default: out.push_back(c);
            }
        }
        out.push_back('"');
        return out;
    };
    // Text with no line break, or one only at its end, fits one piece; otherwise the first piece
    // is empty and each line, keeping its \n, goes on its own line: "a\nb" gives "" then "a\n"
    // then "b".
    if (text.find('\n') == std::string_view::npos || text.find('\n') == text.size() - 1) return quoted(text);
    std::string out = "\"\"";
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t take = end == std::string_view::npos ? text.size() : end + 1;
        out.push_back('\n');
        out += quoted(text.substr(0, take));
        text.remove_prefix(take);
    }
    return out;
}

std::string MakePoTemplate(const std::vector<PoEntry>& entries, std::string_view project) {
    std::ostringstream out;
    // The header is an entry with an empty msgid, which ParsePo skips when the template is read
    // back.
    out << "# The words of " << project << ", to translate. Made by the data builder from\n"
        << "# the title's sources; see docs/translating.md.\n"
        << "msgid \"\"\n"
        << "msgstr \"\"\n"
        << "\"Project-Id-Version: " << project << "\\n\"\n"
        << "\"MIME-Version: 1.0\\n\"\n"
        << "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        << "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const PoEntry& e : entries) {
        // The blank line before each entry is what ParsePo takes as the end of the one before; a
        // comment of several lines becomes one "#." line each.
        out << "\n";
        std::istringstream comment(e.comment);
        for (std::string line; std::getline(comment, line);) out << "#. " << line << "\n";
        if (!e.reference.empty()) out << "#: " << e.reference << "\n";
        if (!e.context.empty()) out << "msgctxt " << QuotePo(e.context) << "\n";
        out << "msgid " << QuotePo(e.id) << "\n";
        out << "msgstr \"\"\n";
    }
    return out.str();
}

}  // namespace databuilder
