// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/Drives.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <optional>
#include <vector>


namespace platform {

namespace {

constexpr std::array<std::string_view, 25> kPseudo = {
    "proc",    "sysfs",  "tmpfs",   "devtmpfs",  "devpts",    "cgroup",   "cgroup2", "securityfs", "debugfs",
    "tracefs", "pstore", "bpf",     "mqueue",    "hugetlbfs", "configfs", "fusectl", "autofs",     "binfmt_misc",
    "nsfs",    "ramfs",  "efivarfs", "rpc_pipefs", "selinuxfs", "nfsd",   "fuse.gvfsd-fuse"};
constexpr std::array<std::string_view, 10> kRemote = {"nfs",  "nfs4",  "cifs", "smb3",        "smbfs",
                                                      "ncpfs", "afs", "9p",   "fuse.sshfs", "davfs"};

// Mount points escape blanks and a few other characters as \ooo; the unescaped
// text is written over `out`, so that one buffer serves every line.
void Unescape(std::string_view s, std::string& out) {
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    out.clear();
    for (size_t i = 0; i < s.size();) {
        size_t escape = std::min(s.find('\\', i), s.size());
        out.append(s.substr(i, escape - i));
        i = escape;
        if (i == s.size()) break;
        if (s.size() - i > 3 && octal(s[i + 1]) && octal(s[i + 2]) && octal(s[i + 3])) {
            out += static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 4;
        } else {
            out += s[i++];
        }
    }
}

// Files under /proc report no length, so they are read until the end.
std::string ReadStream(const char* path) {
    std::string text;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// The next blank-separated field of `rest` (empty when none is left).
std::string_view NextField(std::string_view& rest) {
    size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) start = rest.size();
    size_t end = std::min(rest.find(' ', start), rest.size());
    std::string_view field = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return field;
}

// The fields of a mountinfo line that name a drive:
// id parent major:minor root mountpoint options [optional...] - fstype source superoptions
struct MountFields {
    std::string_view mountPoint, fsType, source;
};

// Fields 5 (mount point) and the two after the first "-" (which must come after the
// six fixed fields); nullopt for a line without them.
std::optional<MountFields> SplitMountLine(std::string_view line) {
    MountFields out;
    size_t dash = 0;  // index of the first "-" field; 0: not seen yet
    size_t index = 0;
    for (std::string_view field = NextField(line); !field.empty(); field = NextField(line), ++index) {
        if (index == 4) out.mountPoint = field;
        if (dash == 0 && field == "-") {
            if (index < 6) return std::nullopt;
            dash = index;
        } else if (dash != 0 && index == dash + 1) {
            out.fsType = field;
        } else if (dash != 0 && index == dash + 2) {
            out.source = field;
            return out;
        }
    }
    return std::nullopt;
}

void AppendRootSlash(std::string& mountPoint) {
    if (mountPoint.empty() || mountPoint.back() != '/') mountPoint += '/';
}

std::string AsRoot(std::string mountPoint) {
    AppendRootSlash(mountPoint);
    return mountPoint;
}

}  // namespace

DriveType ClassifyMount(std::string_view fsType, std::string_view mountPoint, std::string_view source) {
    if (fsType == "iso9660" || fsType == "udf" || source.substr(0, 7) == "/dev/sr") return DriveType::CdRom;
    if (std::find(kPseudo.begin(), kPseudo.end(), fsType) != kPseudo.end()) return DriveType::Unknown;
    if (std::find(kRemote.begin(), kRemote.end(), fsType) != kRemote.end()) return DriveType::Remote;
    if (mountPoint.substr(0, 7) == "/media/" || mountPoint.substr(0, 11) == "/run/media/") return DriveType::Removable;
    return DriveType::Fixed;
}

std::vector<Drive> ParseMountInfo(std::string_view text) {
    std::vector<Drive> drives{{"/", DriveType::Fixed}};
    bool rootSeen = false;
    std::string root;  // one buffer for every line's mount point
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::optional<MountFields> f = SplitMountLine(line);
        if (!f) continue;
        Unescape(f->mountPoint, root);
        if (root.empty() || root.front() != '/') continue;
        DriveType type = ClassifyMount(f->fsType, root, f->source);
        AppendRootSlash(root);
        if (root == "/") {
            if (!rootSeen) drives[0].type = type;
            rootSeen = true;
            continue;
        }
        bool known = std::any_of(drives.begin(), drives.end(), [&](const Drive& d) { return d.root == root; });
        if (!known) drives.push_back({root, type});
    }
    return drives;
}

size_t DriveIndexOf(const std::vector<Drive>& drives, const std::string& path) {
    size_t best = 0, bestLength = 0;
    std::string probe = AsRoot(path);
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].root;
        if (root.size() > bestLength && probe.compare(0, root.size(), root) == 0) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

std::vector<Drive> MountDrives::List() {
    return ParseMountInfo(ReadStream("/proc/self/mountinfo"));
}

size_t MountDrives::CurrentIndex() {
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    if (!::getcwd(buffer.data(), PATH_MAX)) return 0;
    return DriveIndexOf(List(), buffer.data());
}

}  // namespace platform
