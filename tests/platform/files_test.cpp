// SPDX-License-Identifier: GPL-3.0-or-later
// Drives from the mount table, file and folder services, the instance lock, and
// other programs' windows without a display.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "platform/files/Drives.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Files.h"
#include "platform/windows/InstanceLock.h"
#include "platform/windows/Windows.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::DriveType;

// Each line names its mount point in the fifth field and its file-system type after "-". "\040" is
// an escaped space. The line with too few fields is skipped, and the second /home adds no drive,
// since the expected list holds ten.
constexpr const char* kMountInfo =
    "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
    "25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "26 25 8:2 / /home rw - ext4 /dev/sda2 rw\n"
    "27 25 0:30 / /tmp rw - tmpfs tmpfs rw\n"
    "28 25 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "29 25 8:17 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
    "30 25 0:40 / /srv/share rw - nfs4 server:/share rw\n"
    "31 25 11:1 / /mnt/dvd ro - udf /dev/sr1 ro\n"
    "32 25 0:41 / /mnt/odd ro - ext2 /dev/sr2 ro\n"
    "33 25 8:3 / /run/media/ada/DISK rw - ext4 /dev/sdc1 rw\n"
    "this line is not a mount\n"
    "34 25 8:4 / /home rw - ext4 /dev/sda4 rw\n";

// Roots end in "/" and "/" comes first. ext2 on /dev/sr2 counts as a CD like iso9660 and udf. vfat
// under /media and ext4 under /run/media are Removable. nfs4 is Remote, and proc and tmpfs are
// Unknown.
TEST(DrivesTest, MountTableGivesRootFirstThenMountsInOrderWithTheirTypes) {
    auto drives = platform::ParseMountInfo(kMountInfo);
    struct Want {
        const char* root;
        DriveType type;
    };
    const Want want[] = {{"/", DriveType::Fixed},          {"/proc/", DriveType::Unknown},
                         {"/home/", DriveType::Fixed},     {"/tmp/", DriveType::Unknown},
                         {"/media/cdrom/", DriveType::CdRom}, {"/media/usb stick/", DriveType::Removable},
                         {"/srv/share/", DriveType::Remote}, {"/mnt/dvd/", DriveType::CdRom},
                         {"/mnt/odd/", DriveType::CdRom},  {"/run/media/ada/DISK/", DriveType::Removable}};
    ASSERT_EQ(drives.size(), std::size(want));
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].root, want[i].root) << i;
        EXPECT_EQ(drives[i].type, want[i].type) << want[i].root;
    }
}

TEST(DrivesTest, EmptyOrDamagedTableStillHasTheRoot) {
    // These are a blank table, too few fields, a relative mount point and dash fields: none yields
    // a drive.
    for (const char* text : {"", "\n\n", "1 2 3 4\n", "1 2 3 / relative rw - ext4 x y\n", "- - - - - -\n"}) {
        auto drives = platform::ParseMountInfo(text);
        ASSERT_EQ(drives.size(), 1u) << text;
        EXPECT_EQ(drives[0].root, "/");
    }
}

// A prefix matches only on whole path parts: "/media/cdrom" without a slash belongs to
// /media/cdrom/, but "/media/cdromx/" falls back to "/".
TEST(DrivesTest, DriveOfAPathIsItsLongestMountPrefix) {
    auto drives = platform::ParseMountInfo(kMountInfo);
    EXPECT_EQ(drives[platform::DriveIndexOf(drives, "/media/cdrom/MrblKnt/")].root, "/media/cdrom/");
    EXPECT_EQ(drives[platform::DriveIndexOf(drives, "/media/cdrom")].root, "/media/cdrom/");
    EXPECT_EQ(drives[platform::DriveIndexOf(drives, "/media/cdromx/")].root, "/");
    EXPECT_EQ(drives[platform::DriveIndexOf(drives, "/home/ada")].root, "/home/");
}

TEST(DrivesTest, ThisMachinesMountTableStartsWithTheRoot) {
    platform::MountDrives mounts;
    auto drives = mounts.List();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].root, "/");
    EXPECT_LT(mounts.CurrentIndex(), drives.size());
}

class FileSystemTest : public ::testing::Test {
protected:
    test::TempDir dir;
    platform::DiskFileSystem files;
};

TEST_F(FileSystemTest, ReadOnlyFileIsMadeWritable) {
    std::string path = dir.File("a.PRF");
    test::WriteBytes(path, {1, 2, 3});
    // Mode 0444 clears the owner write bit, which MakeWritable must set again. A missing file
    // gives false.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_TRUE(files.MakeWritable(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_FALSE(files.MakeWritable(dir.File("missing")));
}

// Writability is read from the mode bits, with or without a trailing slash.
TEST_F(FileSystemTest, WriteProtectedFolderIsSeenByItsMode) {
    std::string folder = dir.File("program");
    ASSERT_TRUE(files.MakeFolder(folder + "/"));
    EXPECT_TRUE(files.FolderWritable(folder));
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_FALSE(files.FolderWritable(folder + "/"));
    EXPECT_FALSE(files.FolderWritable(dir.File("missing")));
    ::chmod(folder.c_str(), 0755);
}

// CopyFile overwrites an existing target and fails on a missing source or target folder. A second
// DeleteFile fails, and FileSize is empty once the file is gone.
TEST_F(FileSystemTest, CopyReplacesAndDeleteRemoves) {
    test::WriteBytes(dir.File("src"), test::Pattern(1000));
    test::WriteBytes(dir.File("dst"), {9});
    ASSERT_TRUE(files.CopyFile(dir.File("src"), dir.File("dst")));
    EXPECT_EQ(test::ReadBytes(dir.File("dst")), test::Pattern(1000));
    EXPECT_EQ(files.FileSize(dir.File("dst")), 1000u);
    EXPECT_FALSE(files.CopyFile(dir.File("missing"), dir.File("dst2")));
    EXPECT_FALSE(files.CopyFile(dir.File("src"), dir.File("no/such/folder/dst")));
    EXPECT_TRUE(files.DeleteFile(dir.File("dst")));
    EXPECT_FALSE(files.DeleteFile(dir.File("dst")));
    EXPECT_FALSE(files.FileSize(dir.File("dst")));
}

TEST_F(FileSystemTest, FreeSpaceAndTimes) {
    EXPECT_TRUE(files.FreeSpace(dir.Path()).has_value());
    EXPECT_FALSE(files.FreeSpace(dir.File("missing/")).has_value());
    test::WriteBytes(dir.File("f"), {1});
    auto modified = files.ModificationTime(dir.File("f"));
    ASSERT_TRUE(modified);
    // The file system's coarse clock may stand a moment ahead of the wall clock.
    EXPECT_LE(*modified, files.Now() + 1);
    EXPECT_GE(*modified + 60, files.Now());
}

TEST_F(FileSystemTest, ReadingStopsAtTheLimit) {
    test::WriteBytes(dir.File("f"), test::Pattern(500));
    // The second argument caps the bytes read, so a 500-byte file gives 284 or, with a larger cap,
    // all 500.
    EXPECT_EQ(files.ReadFile(dir.File("f"), 284)->size(), 284u);
    EXPECT_EQ(files.ReadFile(dir.File("f"), 10000)->size(), 500u);
    EXPECT_FALSE(files.ReadFile(dir.File("missing"), 10));
}

// Runs `read` on another thread; false when it did not return within a while (a
// reader blocked on a named pipe is then released by opening the pipe's other end).
bool ReturnsAtOnce(const std::function<void()>& read, const std::string& pipe) {
    std::packaged_task<void()> task(read);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    // The read is given 20 seconds on its own thread, so a reader stuck in open() cannot hang the
    // whole run.
    bool returned = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!returned) {
        // Opening a FIFO's write end frees a reader blocked in open(). With O_NONBLOCK this open
        // fails rather than waits when no reader is there, so fd is checked.
        int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // The thread is always joined, so it never outlives the references the read captures.
    thread.join();
    return returned;
}

// A folder and a FIFO named like settings files must be refused by all three readers, without
// blocking.
TEST_F(FileSystemTest, FoldersAndPipesAreNotFilesToRead) {
    std::filesystem::create_directory(dir.File("folder.ini"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.ini").c_str(), 0644), 0);
    for (const char* name : {"folder.ini", "pipe.ini"}) {
        std::string path = dir.File(name);
        bool refused = false;
        EXPECT_TRUE(ReturnsAtOnce(
            [&] {
                platform::BinaryFile file;
                refused = !file.Open(path) && !platform::ReadWholeFile(path) && !files.ReadFile(path, 284);
            },
            path))
            << name << ": blocked in open()";
        EXPECT_TRUE(refused) << name;
    }
}

TEST_F(FileSystemTest, ReplacingAFileKeepsItsModeAndLeavesNoTemporaryFile) {
    std::string path = dir.File("p.PRF");
    test::WriteBytes(path, test::Pattern(10));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::vector<uint8_t> bytes = test::Pattern(328, 7);
    // WriteFile replaces the file and keeps its 0640 mode. The folder must then hold exactly one
    // entry, so no temporary file is left.
    ASSERT_TRUE(files.WriteFile(path, bytes));
    EXPECT_EQ(test::ReadBytes(path), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_FALSE(files.WriteFile(dir.File("no/such/folder/p.PRF"), bytes));
}

TEST_F(FileSystemTest, TemporaryFolderFollowsTmpdir) {
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir.Path().c_str(), 1);
    // TempFolder follows TMPDIR and gives nothing when that folder does not exist. The old value
    // is put back or unset afterwards.
    EXPECT_EQ(files.TempFolder(), dir.Path());
    ::setenv("TMPDIR", dir.File("missing").c_str(), 1);
    EXPECT_FALSE(files.TempFolder());
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// MakeFolder makes only the last level: an existing folder succeeds, but "x/y" without x fails.
TEST_F(FileSystemTest, MakeFolderNeedsItsParent) {
    EXPECT_TRUE(files.MakeFolder(dir.File("a")));
    EXPECT_TRUE(files.MakeFolder(dir.File("a/")));  // already there
    EXPECT_FALSE(files.MakeFolder(dir.File("x/y")));
    EXPECT_TRUE(files.FolderExists(dir.File("a/")));
}

TEST(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstEnds) {
    test::TempDir dir;
    auto first = std::make_unique<platform::FileInstanceLock>(dir.Path());
    platform::FileInstanceLock second(dir.Path());
    // The same holder may acquire its name again, while a second holder is refused until the first
    // is destroyed.
    ASSERT_TRUE(first->Acquire("marbleknot"));
    EXPECT_TRUE(first->Acquire("marbleknot"));
    EXPECT_FALSE(second.Acquire("marbleknot"));
    first.reset();
    EXPECT_TRUE(second.Acquire("marbleknot"));
}

TEST(InstanceLockTest, NamesCannotLeaveTheLockFolder) {
    test::TempDir dir;
    // The lock folder is created after the lock object but before Acquire. "../escape" becomes
    // "___escape.lock" inside sub/, so no file appears in the parent.
    platform::FileInstanceLock lock(dir.Path() + "sub/");
    std::filesystem::create_directories(dir.File("sub"));
    ASSERT_TRUE(lock.Acquire("../escape"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("escape.lock")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("sub/___escape.lock")));
}

TEST(XWindowsTest, WithoutADisplayNothingIsFoundOrSent) {
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    ::setenv("DISPLAY", ":987654", 1);
    auto windows = platform::MakeXWindows();
    EXPECT_EQ(windows->FindByClass("QuorinKHelper"), 0u);
    EXPECT_EQ(windows->FindByCaption("Tansel and Orrick Zuzodidovido Marbleknot"), 0u);
    EXPECT_FALSE(windows->Post(0x1234, 0x8103, 1, 0));
    EXPECT_FALSE(windows->BringToFront(0x1234));
    if (old)
        ::setenv("DISPLAY", saved.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

}  // namespace
