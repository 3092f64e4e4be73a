/*
 * Builds the drive list from the mount table in /proc/self/mountinfo. Each mount point becomes a
 * root path ending in '/', with a type chosen from its file-system type, its source device and
 * where it is mounted. ParseMountInfo splits the text into lines and fields, Unescape restores the
 * mount point's octal escapes, and ClassifyMount picks the type. DriveIndexOf then finds the drive
 * whose root is the longest prefix of a path. The list always starts with "/" at index 0, which is
 * also the answer of DriveIndexOf when nothing matches and of CurrentIndex when the working
 * directory cannot be read.
 */
#include "platform/Drives.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <vector>


namespace platform {

namespace {

// File-system types that get DriveType::Unknown; the optical check in ClassifyMount runs first, so
// these never hide a CD.
constexpr std::array<std::string_view, 25> kPseudo = {
    "proc",    "sysfs",  "tmpfs",   "devtmpfs",  "devpts",    "cgroup",   "cgroup2", "securityfs", "debugfs",
    "tracefs", "pstore", "bpf",     "mqueue",    "hugetlbfs", "configfs", "fusectl", "autofs",     "binfmt_misc",
    "nsfs",    "ramfs",  "efivarfs", "rpc_pipefs", "selinuxfs", "nfsd",   "fuse.gvfsd-fuse"};
constexpr std::array<std::string_view, 10> kRemote = {"nfs",  "nfs4",  "cifs", "smb3",        "smbfs",
                                                      "ncpfs", "afs", "9p",   "fuse.sshfs", "davfs"};

// Mount points escape blanks and a few other characters as \ooo.
std::string Unescape(std::string_view s) {
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The size test makes sure three characters follow the backslash; a shorter or non-octal
        // sequence is copied as is.
        if (s[i] == '\\' && s.size() - i > 3 && octal(s[i + 1]) && octal(s[i + 2]) &&
            octal(s[i + 3])) {
            // The three digits are base 8, so "\040" gives 0*64 + 4*8 + 0 = 32, a blank.
            out += static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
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

// Splits on spaces only, so a run of blanks yields no empty field.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string AsRoot(std::string mountPoint) {
    // "/mnt/usb" becomes "/mnt/usb/", "/" stays as it is, and an empty string becomes "/", so
    // roots compare as whole path components.
    if (mountPoint.empty() || mountPoint.back() != '/') mountPoint += '/';
    return mountPoint;
}

}  // namespace

DriveType ClassifyMount(std::string_view fsType, std::string_view mountPoint, std::string_view source) {
    // Checked before the location, so an iso9660 disc mounted under /media/ counts as CdRom rather
    // than Removable.
    if (fsType == "iso9660" || fsType == "udf" || source.substr(0, 7) == "/dev/sr") return DriveType::CdRom;
    if (std::find(kPseudo.begin(), kPseudo.end(), fsType) != kPseudo.end()) return DriveType::Unknown;
    if (std::find(kRemote.begin(), kRemote.end(), fsType) != kRemote.end()) return DriveType::Remote;
    if (mountPoint.substr(0, 7) == "/media/" || mountPoint.substr(0, 11) == "/run/media/") return DriveType::Removable;
    return DriveType::Fixed;
}

std::vector<Drive> ParseMountInfo(std::string_view text) {
    // id parent major:minor root mountpoint options [optional...] - fstype source superoptions
    std::vector<Drive> drives{{"/", DriveType::Fixed}};
    bool rootSeen = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto f = Fields(line);
        auto dash = std::find(f.begin(), f.end(), std::string_view("-"));
        // Six fixed fields come before the optional ones and the "-", and the file-system type and
        // source follow it; a line that lacks any of these is skipped.
        if (f.size() < 6 || dash == f.end() || dash - f.begin() < 6 || f.end() - dash < 3) continue;
        std::string mountPoint = Unescape(f[4]);
        if (mountPoint.empty() || mountPoint.front() != '/') continue;
        DriveType type = ClassifyMount(dash[1], mountPoint, dash[2]);
        std::string root = AsRoot(mountPoint);
        // Only the first mount on "/" sets its type; later mounts stacked over it change nothing.
        if (root == "/") {
            if (!rootSeen) drives[0].type = type;
            rootSeen = true;
            continue;
        }
        // A mount point that appears twice keeps the type of its first line.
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
        // Keeps the longest matching root. With drives "/" and "/media/cd/", the path
        // "/media/cd/x" picks the second, while "/media/cdrom" does not, because its probe
        // "/media/cdrom/" does not start with "/media/cd/".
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
    // The zero-filled buffer is one byte longer than the size given to getcwd, so the result
    // always ends in a NUL; a failure answers 0, the root drive.
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    if (!::getcwd(buffer.data(), PATH_MAX)) return 0;
    return DriveIndexOf(List(), buffer.data());
}

}  // namespace platform
