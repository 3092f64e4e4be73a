// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace launcher {

namespace {

// Trim strips these and ParseProfileInt skips them; '\n' is not among them because Parse splits
// lines on it first, so a CRLF line loses its '\r' through Trim.
constexpr std::string_view kBlanks = " \t\r\v\f";

// Returns a view into s, never a copy: Parse turns each result into an offset by subtracting the
// start of the stored text.
std::string_view Trim(std::string_view s) {
    size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return s.substr(s.size());  // empty, still a piece of s
    size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// ASCII letters folded to lower case, every other byte as it is: a table, so that
// comparing names costs no test per character.
constexpr std::array<uint8_t, 256> kFolded = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[size_t(c)] = uint8_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return table;
}();

bool SameName(std::string_view a, std::string_view b) {
    // Every byte pair is folded and XORed into differ with no early exit; "Key" and "KEY" leave 0.
    if (a.size() != b.size()) return false;
    unsigned differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ |= kFolded[uint8_t(a[i])] ^ kFolded[uint8_t(b[i])];
    return differ == 0;
}

std::string_view StripQuotes(std::string_view value) {
    // Only a matching pair is removed: 'x' gives x, while 'x" and a lone quote stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// What a value looks like after being copied into the 260-character buffer.
std::string FitBuffer(std::string_view value) {
    value = value.substr(0, value.find('\0'));
    return std::string(value.substr(0, Profile::kValueBuffer - 1));
}

}  // namespace

Profile Profile::Parse(std::span<const uint8_t> bytes) {
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Profile Profile::Parse(std::string_view text) {
    Profile profile;
    // The limit applies here too, so text parsed directly is cut just as a loaded file is.
    text = text.substr(0, kMaxFileBytes);
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    profile.text_ = std::string(text);
    // Pieces measure from text_, the profile's own copy, so they stay valid when the profile is
    // moved or the caller's text goes away.
    const std::string_view all = profile.text_;
    auto pieceOf = [&](std::string_view part) { return Piece{size_t(part.data() - all.data()), part.size()}; };
    for (std::string_view rest = all; !rest.empty();) {
        size_t end = rest.find('\n');
        std::string_view line = Trim(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // The last ']' ends the name, so "[a]b]" names a]b; a line with no ']' opens no
            // section, and the keys after it go to the section before.
            size_t close = line.rfind(']');
            if (close == std::string_view::npos) continue;
            // A section starts empty at the current entry count, and each key line extends its
            // endEntry, so a section's entries are contiguous; a repeated name adds another
            // Section.
            size_t first = profile.entries_.size();
            profile.sections_.push_back({pieceOf(Trim(line.substr(1, close - 1))), first, first});
            continue;
        }
        if (profile.sections_.empty()) continue;  // keys before any section
        size_t equals = line.find('=');
        // A line without '=' is still an entry: the whole line is its key and its value is empty.
        Entry entry{pieceOf(Trim(line.substr(0, equals))), {}};
        if (equals != std::string_view::npos) entry.value = pieceOf(Trim(line.substr(equals + 1)));
        profile.entries_.push_back(entry);
        profile.sections_.back().endEntry = profile.entries_.size();
    }
    return profile;
}

Profile Profile::Load(const std::string& path) {
    std::string problem;
    return Load(path, problem);
}

Profile Profile::Load(const std::string& path, std::string& problem) {
    // O_NONBLOCK: opening a pipe or device named like the settings file must not wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = std::strerror(errno);
        return {};
    }
    struct stat st {};
    std::string text;
    problem.clear();
    // The test is made on the open descriptor, so the file that is read is the one that was
    // tested.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else {
        text.resize(kMaxFileBytes);
        size_t got = 0;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // After a read error, what was read so far is still parsed; only problem tells of the
            // error.
            if (n < 0) problem = std::strerror(errno);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return Parse(std::string_view(text));
}

const Profile::Entry* Profile::Find(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (s.name.size != section.size() || !SameName(View(s.name), section)) continue;
        for (size_t i = s.firstEntry; i < s.endEntry; ++i) {
            // Most keys differ in length: that test alone passes them over.
            if (entries_[i].key.size == key.size() && SameName(View(entries_[i].key), key)) return &entries_[i];
        }
    }
    return nullptr;
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    const Entry* e = Find(section, key);
    // A found key whose value is empty, or a line without '=', gives "" rather than fallback;
    // fallback is cut too but keeps its quotes.
    return FitBuffer(e ? StripQuotes(View(e->value)) : fallback);
}

int64_t Profile::GetInt(std::string_view section, std::string_view key, int64_t fallback) const {
    std::string text = GetString(section, key, "");
    // key= and key="" both give fallback; a value with no leading digits, such as "abc", gives 0.
    return text.empty() ? fallback : ParseProfileInt(text);
}

int64_t ParseProfileInt(std::string_view text) {
    size_t i = text.find_first_not_of(kBlanks);
    if (i == std::string_view::npos) return 0;
    bool negative = false;
    // One sign only: "+-5" stops at the '-' and gives 0.
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;  // kept as a magnitude; saturates instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // value*10+digit would pass kMax exactly when value > (kMax - digit)/10, so the magnitude
        // sticks at kMax and "-9223372036854775808" gives -9223372036854775807, never the int64_t
        // minimum.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace launcher
