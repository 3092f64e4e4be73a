// SPDX-License-Identifier: GPL-3.0-or-later
// The child-desktop swap file: where it is looked for, how fresh it must be, and the
// child's name and folder read from it.

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/MarbleknotTitle.h"
#include "base/ByteOrder.h"
#include "engine/ChildNames.h"
#include "platform/Platform.h"
#include "tests/support/TestSupport.h"
#include "platform/files/HeadlessDrives.h"
#include "platform/files/HeadlessFileSystem.h"

namespace {

using platform::DriveType;

constexpr int64_t kNow = 1'700'000'000;

// Builds a swap-file image of kMinimumSize + 40 bytes, all filled with 0xEE, so that any byte no
// field writes is nonzero. Text fields are zero-padded to their width. The two numbers are stored
// as little-endian 16-bit values, so a negative int16_t is written as its 16-bit two's complement.
std::vector<uint8_t> SwapBytes(const std::string& folder, uint8_t separateAdults, int16_t adult,
                               const std::string& first, const std::string& last, int16_t child) {
    std::vector<uint8_t> b(SwapFileRecord::kMinimumSize + 40, 0xEE);
    // Copies at most `field` bytes of text and zero-fills the rest of the field. A text exactly as
    // long as the field therefore gets no zero byte inside it.
    auto put = [&](size_t at, size_t field, const std::string& text) {
        for (size_t i = 0; i < field; ++i) b[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    };
    put(0, 128, folder);
    b[138] = separateAdults;
    le::PutU16(b, 170, static_cast<uint16_t>(adult));
    put(2247, 16, first);
    put(2263, 16, last);
    le::PutU16(b, 2279, static_cast<uint16_t>(child));
    return b;
}

// Each test gets its own temporary root holding the drive folders, with a headless platform whose
// clock for file times is fixed at kNow.
class ChildNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates the drive roots and the install folder "desk" that the swap records name.
        // Drive() and PutSwap() build their paths over these.
        for (const char* d : {"c", "d", "usb", "proc", "desk"}) std::filesystem::create_directories(root.File(d));
        headless->files->SetNow(kNow);
        UseDrives(0);
    }
    // The drive order is c, proc, usb, d, and `current` indexes into it: 0 is c, 2 is usb and 3 is
    // d.
    void UseDrives(size_t current) {
        headless->drives->Set({{Drive("c"), DriveType::Fixed},
                               {Drive("proc"), DriveType::Unknown},
                               {Drive("usb"), DriveType::Removable},
                               {Drive("d"), DriveType::Fixed}},
                              current);
    }
    std::string Drive(const std::string& name) { return root.File(name) + "/"; }
    // With no bytes given, writes the default record: install folder desk, name Ada Lovelace,
    // child 7. It then backdates the file's modification time by `age` seconds, so a negative age
    // puts the time after kNow.
    std::string PutSwap(const std::string& drive, int64_t age, std::vector<uint8_t> bytes = {}) {
        std::string path = Drive(drive) + "NOOKBAY.SWP";
        if (bytes.empty()) bytes = SwapBytes(root.File("desk"), 0, 0, "Ada", "Lovelace", 7);
        test::WriteBytes(path, bytes);
        headless->files->SetModificationTime(path, kNow - age);
        return path;
    }
    int Find(std::string* path) { return FindDesktopSwapFile(headless->platform, path, kPathCapacity); }
    // The size of NOOKBAY.EXE picks the folder layout. In these tests 256001 bytes gives
    // AD<adult>/KD<child>, while 256000 or fewer gives ADULT/ST<child> unless adult accounts are
    // separate.
    void Program(size_t size) { test::WriteBytes(root.File("desk/NOOKBAY.EXE"), std::vector<uint8_t>(size, 1)); }

    test::TempDir root;
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
};

// Ages of 0 and 30 seconds are found. An age of 31 is too old, and -1 (a time in the future) and
// 3600 are refused. The path starts as "stale" to show that a miss clears it to "".
TEST_F(ChildNamesTest, OnlyAFreshSwapFileCounts) {
    struct Case {
        int64_t age;
        int found;
    };
    for (Case c : {Case{0, 1}, Case{30, 1}, Case{31, 0}, Case{-1, 0}, Case{3600, 0}}) {
        std::string written = PutSwap("c", c.age);
        std::string path = "stale";
        EXPECT_EQ(Find(&path), c.found) << c.age;
        EXPECT_EQ(path, c.found ? written : "") << c.age;
    }
}

// With a capacity of 11, the search still succeeds but returns only the first 10 characters of the
// path.
TEST_F(ChildNamesTest, PathIsCutToTheBuffer) {
    std::string written = PutSwap("c", 0);
    std::string path;
    EXPECT_EQ(FindDesktopSwapFile(headless->platform, &path, 11), 1);
    EXPECT_EQ(path, written.substr(0, 10));
}

// While c (index 0) is current, the removable usb drive is passed over. Once usb is made current
// with UseDrives(2), its file is found.
TEST_F(ChildNamesTest, RemovableDriveIsSearchedOnlyWhenItIsTheCurrentOne) {
    PutSwap("usb", 0);
    std::string path;
    EXPECT_EQ(Find(&path), 0);
    UseDrives(2);
    EXPECT_EQ(Find(&path), 1);
    EXPECT_EQ(path, Drive("usb") + "NOOKBAY.SWP");
}

TEST_F(ChildNamesTest, DrivesOfUnknownTypeAreSkipped) {
    PutSwap("proc", 0);
    std::string path;
    EXPECT_EQ(Find(&path), 0);
}

// With d current, d's file is found even though c comes first in the list. After d's file is
// removed, the search wraps round to c.
TEST_F(ChildNamesTest, SearchStartsAtTheCurrentDriveAndWrapsRound) {
    std::string onC = PutSwap("c", 0);
    std::string onD = PutSwap("d", 0);
    std::string path;
    UseDrives(3);
    EXPECT_EQ(Find(&path), 1);
    EXPECT_EQ(path, onD);
    std::filesystem::remove(onD);
    EXPECT_EQ(Find(&path), 1);
    EXPECT_EQ(path, onC);
}

// User() writes the fixture's `swap` bytes to drive c and points the title's desktopSwapPath at
// that file. An empty `swap` falls back to PutSwap's default record.
class DesktopUserTest : public ChildNamesTest {
protected:
    int User(std::string* name, std::string* folder) {
        CMarbleknotTitle title(headless->platform, "");
        title.install.desktopSwapPath = PutSwap("c", 0, swap);
        return GetDesktopUser(title, name, kPathCapacity, folder, kPathCapacity);
    }
    std::vector<uint8_t> swap;
};

// Only AD1 exists beforehand. The is_directory check shows that GetDesktopUser creates the KD7
// folder itself.
TEST_F(DesktopUserTest, LargeDesktopWithAdultZeroGivesAd1Kd7) {
    Program(256001);
    std::filesystem::create_directories(root.File("desk/AD1"));
    swap = SwapBytes(root.File("desk"), 0, 0, "Ada", "Lovelace", 7);
    std::string name, folder;
    ASSERT_EQ(User(&name, &folder), 1);
    EXPECT_EQ(name, "Ada Lovelace");
    EXPECT_EQ(folder, root.File("desk/AD1/KD7"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The install folder ends in "/" here, yet the result has no doubled separator. The adult number 3
// is ignored because separateAdults is 0, and a null name pointer is accepted.
TEST_F(DesktopUserTest, SmallDesktopWithoutAdultAccountsGivesAdultSt7) {
    Program(256000);
    std::filesystem::create_directories(root.File("desk/ADULT"));
    swap = SwapBytes(root.File("desk") + "/", 0, 3, "Bo", "Pi", 7);
    std::string folder;
    ASSERT_EQ(User(nullptr, &folder), 1);
    EXPECT_EQ(folder, root.File("desk/ADULT/ST7"));
}

// Once separateAdults is 1, the adult number 3 picks the AD3 folder. The small program size still
// gives the ST prefix.
TEST_F(DesktopUserTest, SeparateAdultAccountsUseTheAccountNumber) {
    Program(10);
    std::filesystem::create_directories(root.File("desk/AD3"));
    swap = SwapBytes(root.File("desk"), 1, 3, "Bo", "Pi", 12);
    std::string folder;
    ASSERT_EQ(User(nullptr, &folder), 1);
    EXPECT_EQ(folder, root.File("desk/AD3/ST12"));
}

TEST_F(DesktopUserTest, ChildFolderThatCannotBeMadeFails) {
    Program(10);  // no ADULT folder to create ST7 in
    swap = SwapBytes(root.File("desk"), 0, 0, "Ada", "Lovelace", 7);
    std::string name = "old", folder = "old";
    EXPECT_EQ(User(&name, &folder), 0);
    // On failure, both outputs are cleared, not left as "old".
    EXPECT_EQ(name, "");
    EXPECT_EQ(folder, "");
}

TEST_F(DesktopUserTest, ShortSwapFileFails) {
    swap = SwapBytes(root.File("desk"), 0, 0, "Ada", "Lovelace", 7);
    // One byte short of kMinimumSize makes the read fail.
    swap.resize(SwapFileRecord::kMinimumSize - 1);
    std::string folder;
    EXPECT_EQ(User(nullptr, &folder), 0);
}

// Every byte is 'x', so no field has a terminator. Each text stops at its own width (128, 16 and
// 16), and the nonzero flag byte reads as true. A 100-byte prefix is too short and yields no
// record.
TEST(SwapFileTest, TextsWithoutTerminatorsStayInTheirFields) {
    std::vector<uint8_t> b(SwapFileRecord::kMinimumSize, 'x');
    auto record = ParseSwapFile(b);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->installFolder, std::string(128, 'x'));
    EXPECT_EQ(record->firstName, std::string(16, 'x'));
    EXPECT_EQ(record->lastName, std::string(16, 'x'));
    EXPECT_TRUE(record->separateAdults);
    EXPECT_FALSE(ParseSwapFile(std::span<const uint8_t>(b).first(100)));
}

}  // namespace
