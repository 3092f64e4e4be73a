// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives as the title knew them, on Linux: "/" first, then the mount points of
// /proc/self/mountinfo in order. A drive's root is its mount point with a trailing
// '/'. CD-ROM = an iso9660 or udf file system, or a /dev/sr* device; removable =
// mounted under /media or /run/media; unknown = pseudo file systems (proc, sysfs,
// tmpfs, ...); remote = network file systems; everything else is fixed.
//
// Called on the user-interface thread by the resource-folder search (CD drives), the
// media check and the child-desktop swap-file search. The list is read afresh at
// every call. The headless twin (HeadlessDrives.h) holds a list that tests set.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom };

struct Drive {
    std::string root;  // ends in '/'
    DriveType type = DriveType::Unknown;
};

class IDrives {
public:
    virtual ~IDrives() = default;
    virtual std::vector<Drive> List() = 0;
    // Index in List() of the current drive (the one holding the working folder).
    virtual size_t CurrentIndex() = 0;
};

DriveType ClassifyMount(std::string_view fsType, std::string_view mountPoint, std::string_view source);
// The drive list from the text of a mountinfo file; lines that do not parse are skipped.
std::vector<Drive> ParseMountInfo(std::string_view text);
// Index of the drive whose root is the longest prefix of path (0 when none is).
size_t DriveIndexOf(const std::vector<Drive>& drives, const std::string& path);

class MountDrives final : public IDrives {
public:
    std::vector<Drive> List() override;
    size_t CurrentIndex() override;
};

}  // namespace platform
