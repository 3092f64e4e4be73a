// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ChildNames.h"

#include "engine/VtrEngine.h"
#include "platform/files/Files.h"
#include "base/ByteOrder.h"
#include "platform/Platform.h"

namespace {

// A desktop program larger than this many bytes counts as the large desktop; GetDesktopUser
// compares its file size against this.
constexpr uint64_t kLargeDesktopBytes = 256000;

std::string Text(std::span<const uint8_t> bytes, size_t at, size_t field) {
    // Stops at a zero byte or at the field's end. Callers keep at + field within the buffer;
    // ParseSwapFile's size check covers every field it reads.
    size_t n = 0;
    while (n < field && bytes[at + n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(bytes.data() + at), n);
}

std::string WithSlash(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

void CopyOut(std::string* out, size_t size, const std::string& value) {
    if (!out) return;
    *out = size == 0 ? std::string() : value.substr(0, size - 1);
}

}  // namespace

std::optional<SwapFileRecord> ParseSwapFile(std::span<const uint8_t> bytes) {
    using R = SwapFileRecord;
    // kMinimumSize reaches the end of the child number, the last field read, so every read below
    // stays inside the bytes.
    if (bytes.size() < R::kMinimumSize) return std::nullopt;
    R record;
    record.installFolder = Text(bytes, R::kFolderOffset, R::kFolderSize);
    record.separateAdults = bytes[R::kAdultFlagOffset] != 0;
    record.adultNumber = le::S16(bytes, R::kAdultNumberOffset);
    record.firstName = Text(bytes, R::kChildOffset, R::kNameSize);
    record.lastName = Text(bytes, R::kChildOffset + R::kNameSize, R::kNameSize);
    record.childNumber = le::S16(bytes, R::kChildOffset + 2 * R::kNameSize);
    return record;
}

std::string ChildFolder(const SwapFileRecord& record, bool largeDesktop) {
    std::string folder = WithSlash(record.installFolder);
    int adult = record.adultNumber == 0 ? 1 : record.adultNumber;
    // For example, folder "/nb", adult 2 and child 5 give "/nb/AD2/KD5" on a large desktop. A
    // small desktop without separate adults gives "/nb/ADULT/ST5".
    folder += (!largeDesktop && !record.separateAdults) ? std::string("ADULT") : "AD" + std::to_string(adult);
    folder += '/';
    folder += largeDesktop ? "KD" : "ST";
    folder += std::to_string(record.childNumber);
    return folder;
}

int FindDesktopSwapFile(platform::Platform& platform, std::string* buffer, size_t size) {
    if (buffer) buffer->clear();
    std::vector<platform::Drive> drives = platform.drives->List();
    if (drives.empty()) return 0;
    size_t start = platform.drives->CurrentIndex();
    // An out-of-range current index starts the search at the first drive.
    if (start >= drives.size()) start = 0;
    for (size_t step = 0; step < drives.size(); ++step) {
        size_t i = (start + step) % drives.size();
        const platform::Drive& drive = drives[i];
        if (drive.type == platform::DriveType::Unknown) continue;
        if (drive.type == platform::DriveType::Removable && i != start) continue;
        std::string path = drive.root + kSwapFileName;
        if (!platform.files->FileExists(path)) continue;
        auto modified = platform.files->ModificationTime(path);
        int64_t now = platform.files->Now();
        // The first swap file found decides the result. A stale one, or one dated after now,
        // answers 0 without looking at further drives.
        if (!modified || now < *modified || now > *modified + kSwapFileFreshSeconds) return 0;
        CopyOut(buffer, size, path);
        return 1;
    }
    return 0;
}

int GetDesktopUser(CVtrEngine& engine, std::string* name, size_t nameSize, std::string* folder, size_t folderSize) {
    // Outputs are cleared first, so every failure below leaves them empty.
    CopyOut(name, nameSize, {});
    CopyOut(folder, folderSize, {});
    platform::IFileSystem& files = *engine.Platform().files;
    auto bytes = files.ReadFile(engine.install.desktopSwapPath, SwapFileRecord::kMinimumSize);
    if (!bytes) return 0;
    auto record = ParseSwapFile(*bytes);
    if (!record) return 0;
    std::string program = platform::ResolveTitleFileName(WithSlash(record->installFolder) + "NOOKBAY.EXE");
    // A program whose size cannot be read counts as size 0, which means the small desktop.
    bool largeDesktop = files.FileSize(program).value_or(0) > kLargeDesktopBytes;
    std::string childFolder = ChildFolder(*record, largeDesktop);
    // The child's folder is created when missing. If that fails, the call answers 0 and leaves the
    // outputs empty.
    if (!files.FolderExists(childFolder) && !files.MakeFolder(childFolder)) return 0;
    CopyOut(name, nameSize, record->firstName + " " + record->lastName);
    CopyOut(folder, folderSize, childFolder);
    return 1;
}
