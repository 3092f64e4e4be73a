// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing gettext PO files, as far as the title's translations use
// them: entries with translator comments ("# "), extracted comments ("#."),
// references ("#:"), flags ("#,", of which "fuzzy" matters), msgctxt, msgid and
// msgstr, each string one or more quoted pieces with C escapes. Plural forms are
// not used and are refused.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace databuilder {

struct PoEntry {
    std::string context;    // msgctxt; "" when the entry has none
    std::string id;         // msgid, the English text
    std::string str;        // msgstr, the translation; "" when not translated
    bool fuzzy = false;     // marked "#, fuzzy": a guess that nobody has checked
    std::string comment;    // "#." lines: what the text is, for the translator
    std::string reference;  // "#:" lines: where the text comes from
    int line = 0;           // the line of the entry's msgid, for messages
};

// Parses PO text; name is used in messages. The header entry (empty msgid) is
// skipped. Throws std::runtime_error naming the line of any malformed entry.
std::vector<PoEntry> ParsePo(std::string_view text, const std::string& name);
std::vector<PoEntry> ReadPoFile(const std::filesystem::path& file);

// A quoted PO string of text, split at its line breaks the way msgmerge does.
std::string QuotePo(std::string_view text);

// A PO template: the header, then each entry with empty msgstr.
std::string MakePoTemplate(const std::vector<PoEntry>& entries, std::string_view project);

}  // namespace databuilder
