#include "launcher/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace launcher {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view Trim(std::string_view s) {
    size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::string_view StripQuotes(std::string_view value) {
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
    text = text.substr(0, kMaxFileBytes);
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            size_t close = line.rfind(']');
            if (close == std::string_view::npos) continue;
            profile.sections_.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
            continue;
        }
        if (profile.sections_.empty()) continue;  // keys before any section
        size_t equals = line.find('=');
        Entry entry;
        entry.key = std::string(Trim(line.substr(0, equals)));
        if (equals != std::string_view::npos) entry.value = std::string(Trim(line.substr(equals + 1)));
        profile.sections_.back().entries.push_back(std::move(entry));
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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else {
        text.resize(kMaxFileBytes);
        size_t got = 0;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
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
        if (!SameName(s.name, section)) continue;
        for (const Entry& e : s.entries) {
            if (SameName(e.key, key)) return &e;
        }
    }
    return nullptr;
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    const Entry* e = Find(section, key);
    return FitBuffer(e ? StripQuotes(e->value) : fallback);
}

int64_t Profile::GetInt(std::string_view section, std::string_view key, int64_t fallback) const {
    std::string text = GetString(section, key, "");
    return text.empty() ? fallback : ParseProfileInt(text);
}

int64_t ParseProfileInt(std::string_view text) {
    size_t i = text.find_first_not_of(kBlanks);
    if (i == std::string_view::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;  // kept as a magnitude; saturates instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace launcher
