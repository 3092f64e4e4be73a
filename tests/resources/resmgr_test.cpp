// SPDX-License-Identifier: GPL-3.0-or-later
// Opening resource files, finding items and reading their bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/ByteOrder.h"
#include "resources/DamagedFile.h"
#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds the 8-byte header, little-endian: a 16-bit magic, the 32-bit directory offset, then 16
// zero bits. Data starts at offset 8, so Header(8) with nothing after it places an empty directory
// at the end of the file.
std::vector<uint8_t> Header(uint32_t directoryOffset, uint16_t magic = kResourceMagic) {
    std::vector<uint8_t> out;
    le::AppendU16(out, magic);
    le::AppendU32(out, directoryOffset);
    le::AppendU16(out, 0);
    return out;
}

// Appends one 16-byte directory entry: 4 tag bytes in text order, a 16-bit number, a 32-bit
// offset, a 32-bit size, and 16 zero bits (4 + 2 + 4 + 4 + 2). For a three-character tag, the
// fourth byte is written as 0.
void AppendEntry(std::vector<uint8_t>& out, const char* tag, uint16_t number, uint32_t offset, uint32_t size) {
    for (int i = 0; i < 4; ++i) out.push_back(i < 3 || tag[3] ? static_cast<uint8_t>(tag[i]) : 0);
    le::AppendU16(out, number);
    le::AppendU32(out, offset);
    le::AppendU32(out, size);
    le::AppendU16(out, 0);
}

class ResMgrTest : public ::testing::Test {
protected:
    // Every call writes to the same file name, so a second Write within one test replaces the
    // first file.
    std::string Write(const std::vector<uint8_t>& bytes) {
        std::string path = dir.File("MrblKnt4.res");
        test::WriteBytes(path, bytes);
        return path;
    }
    std::string Write(const ResFileWriter& writer) { return Write(writer.Bytes()); }

    test::TempDir dir;
    CResMgr files;
};

TEST_F(ResMgrTest, NewManagerIsClosedAndFindsNothing) {
    EXPECT_FALSE(files.IsOpen());
    EXPECT_EQ(files.Find(tags::PAL, 4000), nullptr);
}

// The 8-byte file's directory starts at its own end, so it opens with no entries.
TEST_F(ResMgrTest, DirectoryAtEndOfFileMeansNoEntries) {
    auto bytes = Header(8);
    ASSERT_TRUE(files.Open(Write(bytes)));
    EXPECT_TRUE(files.Entries().empty());
    EXPECT_EQ(files.Find(tags::PAL, 4000), nullptr);
}

// The header takes bytes 0 to 7 and the item takes 8 to 11, with the directory at 12: one whole
// entry, then 7 bytes of a second one. The incomplete entry is dropped without failing Open, and
// `owner` points back to the manager that holds the entry.
TEST_F(ResMgrTest, PartialLastEntryIsIgnored) {
    auto bytes = Header(8 + 4);
    bytes.insert(bytes.end(), {1, 2, 3, 4});
    AppendEntry(bytes, "PAL", 4000, 8, 4);
    bytes.insert(bytes.end(), {'S', 'P', 'R', 0, 1, 2, 3});  // 7 bytes of a next entry
    ASSERT_TRUE(files.Open(Write(bytes)));
    ASSERT_EQ(files.Entries().size(), 1u);
    ResEntry* e = files.Find(tags::PAL, 4000);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->offset, 8u);
    EXPECT_EQ(e->size, 4u);
    EXPECT_EQ(e->owner, &files);
}

// `bytes` is built fresh for each test, and `why` is the LastOpenError expected after the refusal.
struct BadFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    ResOpenError why;
};

class ResMgrBadFileTest : public ResMgrTest, public ::testing::WithParamInterface<BadFile> {};

// A refused file must leave the manager closed, with nothing to find.
TEST_P(ResMgrBadFileTest, DoesNotOpenAndStaysClosed) {
    EXPECT_FALSE(files.Open(Write(GetParam().bytes())));
    EXPECT_FALSE(files.IsOpen());
    EXPECT_EQ(files.LastOpenError(), GetParam().why);
    EXPECT_EQ(files.Find(tags::PAL, 4000), nullptr);
}

// The same bytes already in memory are parsed by the same code and refused alike.
TEST_P(ResMgrBadFileTest, DoesNotOpenFromMemoryEither) {
    const std::vector<uint8_t> bytes = GetParam().bytes();
    EXPECT_FALSE(files.OpenBytes(bytes));
    EXPECT_FALSE(files.IsOpen());
    EXPECT_EQ(files.LastOpenError(), GetParam().why);
}

// The 5-byte file is shorter than the 8-byte header. 0x9219 and 0x1A92 are both refused as
// BadMagic. Directory offsets 4096 and 0xFFFFFFF0 both lie past the end of an 8-byte file.
INSTANTIATE_TEST_SUITE_P(
    Damaged, ResMgrBadFileTest,
    ::testing::Values(BadFile{"empty", [] { return std::vector<uint8_t>{}; }, ResOpenError::ShortHeader},
                      BadFile{"short_header", [] { return std::vector<uint8_t>{0x1A, 0x92, 8, 0, 0}; },
                              ResOpenError::ShortHeader},
                      BadFile{"wrong_magic", [] { return Header(8, 0x9219); }, ResOpenError::BadMagic},
                      BadFile{"swapped_magic", [] { return Header(8, 0x1A92); }, ResOpenError::BadMagic},
                      BadFile{"directory_past_end", [] { return Header(4096); }, ResOpenError::BadDirectory},
                      BadFile{"directory_offset_huge", [] { return Header(0xFFFFFFF0u); },
                              ResOpenError::BadDirectory}),
    [](const auto& info) { return std::string(info.param.name); });

// No guard is set, so an absent path fails at once with NotFound.
TEST_F(ResMgrTest, MissingFileDoesNotOpen) {
    EXPECT_FALSE(files.Open(dir.File("nothing.res")));
    EXPECT_EQ(files.LastOpenError(), ResOpenError::NotFound);
}

// The writer sorts its directory itself, so items added in any order are all found. Lookups with a
// wrong number, a negative number or an unused tag find nothing.
TEST_F(ResMgrTest, FindsEveryItemOfAWrittenFile) {
    ResFileWriter writer;
    // Added out of order on purpose.
    writer.Add("SPR", 4010, test::Pattern(10));
    writer.Add("PAL", 4000, test::Pattern(20));
    writer.Add("SND", 4991, test::Pattern(30));
    writer.Add("PNT", 4000, test::Pattern(4));
    writer.Add("SPR", 4002, test::Pattern(5));
    writer.Add("HT#", 4000, test::Pattern(6));
    ASSERT_TRUE(files.Open(Write(writer)));
    for (auto [tag, number, size] : {std::tuple{"SPR", 4010, 10u}, {"PAL", 4000, 20u}, {"SND", 4991, 30u},
                                     {"PNT", 4000, 4u}, {"SPR", 4002, 5u}, {"HT#", 4000, 6u}}) {
        ResEntry* e = files.Find(TagCode(tag), number);
        ASSERT_NE(e, nullptr) << tag << " " << number;
        EXPECT_EQ(e->size, size);
        EXPECT_EQ(e->tag, TagCode(tag));
    }
    EXPECT_EQ(files.Find(tags::SPR, 4011), nullptr);
    EXPECT_EQ(files.Find(tags::SPR, -4010), nullptr);
    EXPECT_EQ(files.Find(tags::ANI, 4000), nullptr);
}

TEST_F(ResMgrTest, SearchDependsOnTagCodeOrder) {
    // Sorted by tag code (PAL < PNT < SND < SPR) every item is found.
    ResFileWriter writer;
    // Written through the writer, the entries end up in TagCode order, so the search finds PAL and
    // PNT.
    for (const char* tag : {"SND", "PAL", "SPR", "PNT"}) writer.Add(tag, 4000, {1, 2, 3, 4});
    ASSERT_TRUE(files.Open(Write(writer)));
    EXPECT_NE(files.Find(tags::PAL, 4000), nullptr);
    EXPECT_NE(files.Find(tags::PNT, 4000), nullptr);
    files.Close();

    // The same directory sorted by the four tag bytes read as a little-endian number
    // (SND < PAL < SPR < PNT) loses PNT in the binary search.
    auto bytes = Header(8 + 4);
    bytes.insert(bytes.end(), {1, 2, 3, 4});
    for (const char* tag : {"SND", "PAL", "SPR", "PNT"}) AppendEntry(bytes, tag, 4000, 8, 4);
    // Open accepts the hand-ordered directory; only Find is affected.
    ASSERT_TRUE(files.Open(Write(bytes)));
    EXPECT_EQ(files.Find(tags::PNT, 4000), nullptr);
}

// TagCode leaves a three-character tag below 0x1000000 (SPR is 0x535052), while ABCD uses all four
// bytes as 0x41424344. The writer therefore places ZZZ before ABCD, and Find still locates ABCD.
TEST_F(ResMgrTest, FourCharacterTagsSortAfterThreeCharacterOnes) {
    ResFileWriter writer;
    writer.Add("ZZZ", 1, {1});
    writer.Add("ABCD", 1, {2});
    ASSERT_TRUE(files.Open(Write(writer)));
    ASSERT_EQ(files.Entries().size(), 2u);
    EXPECT_EQ(files.Entries()[0].tag, TagCode("ZZZ"));
    EXPECT_EQ(files.Entries()[1].tag, 0x41424344u);
    EXPECT_NE(files.Find(TagCode("ABCD"), 1), nullptr);
}

// Read does not stop at the item's size. 100 bytes from the 40-byte SND 4001 gives its 40 bytes
// followed by the first 60 bytes of SND 4002, and position becomes 100.
TEST_F(ResMgrTest, ReadRunsOnIntoTheFollowingBytes) {
    ResFileWriter writer;
    writer.Add("SND", 4001, test::Pattern(40, 0));
    writer.Add("SND", 4002, test::Pattern(200, 100));
    ASSERT_TRUE(files.Open(Write(writer)));
    ResEntry* e = files.Find(tags::SND, 4001);
    ASSERT_NE(e, nullptr);
    std::vector<uint8_t> got(100);
    ASSERT_TRUE(files.Read(got.data(), *e, 100));
    EXPECT_EQ(e->position, 100u);
    std::vector<uint8_t> want = test::Pattern(40, 0);
    auto next = test::Pattern(60, 100);
    want.insert(want.end(), next.begin(), next.end());
    EXPECT_EQ(got, want);
}

// The second read starts where the first one left position, at 4, so b holds bytes 54 through 59.
TEST_F(ResMgrTest, ReadsContinueFromThePosition) {
    ResFileWriter writer;
    writer.Add("SPR", 4001, test::Pattern(10, 50));
    ASSERT_TRUE(files.Open(Write(writer)));
    ResEntry* e = files.Find(tags::SPR, 4001);
    uint8_t a[4], b[6];
    ASSERT_TRUE(files.Read(a, *e, 4));
    ASSERT_TRUE(files.Read(b, *e, 6));
    EXPECT_EQ(a[0], 50);
    EXPECT_EQ(b[0], 54);
    EXPECT_EQ(b[5], 59);
}

// From position 3, the file holds 7 more item bytes and the 16-byte directory, 23 bytes in all. A
// read of 23 reaches the end, while the 35-byte request fails as a whole and leaves position at 3.
TEST_F(ResMgrTest, ReadPastEndOfFileFailsAndKeepsThePosition) {
    ResFileWriter writer;
    writer.Add("SPR", 4001, test::Pattern(10));
    ASSERT_TRUE(files.Open(Write(writer)));
    ResEntry* e = files.Find(tags::SPR, 4001);
    e->position = 3;
    std::vector<uint8_t> buffer(8 + 10 + 16 + 1);  // one byte more than the file has after the item's start
    EXPECT_FALSE(files.Read(buffer.data(), *e, static_cast<uint32_t>(buffer.size())));
    EXPECT_EQ(e->position, 3u);
    // Up to the very end still works.
    EXPECT_TRUE(files.Read(buffer.data(), *e, 10 - 3 + 16));
}

// A file already in memory: found and read as from the file, with and without the
// read-ahead cache, up to the last byte and no further.
TEST_F(ResMgrTest, BytesInMemoryAreFoundAndReadAsTheFileIs) {
    ResFileWriter writer;
    writer.Add("SND", 4002, test::Pattern(200, 100));
    writer.Add("SPR", 4001, test::Pattern(40, 0));
    const std::vector<uint8_t> bytes = writer.Bytes();
    // Each pass opens the same bytes, first with the cache off and then with it on, and closes
    // them at the end so the next pass opens them afresh.
    for (bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read-ahead" : "direct");
        files.SetReadAheadEnabled(readAhead);
        ASSERT_TRUE(files.OpenBytes(bytes));
        ASSERT_EQ(files.Entries().size(), 2u);
        ResEntry* e = files.Find(tags::SND, 4002);
        ASSERT_NE(e, nullptr);
        std::vector<uint8_t> got(200);
        ASSERT_TRUE(files.Read(got.data(), *e, 150));
        ASSERT_TRUE(files.Read(got.data() + 150, *e, 50));
        EXPECT_EQ(got, test::Pattern(200, 100));
        // The item runs on into what follows it, up to the end of the bytes.
        ResEntry* last = files.Find(tags::SPR, 4001);
        ASSERT_NE(last, nullptr);
        // The writer stores data in directory order, SND before SPR, so SPR 4001 is the last item.
        // toEnd covers it and the directory that follows. One byte more fails and leaves position
        // at 0, while exactly toEnd succeeds.
        const uint32_t toEnd = static_cast<uint32_t>(bytes.size() - last->offset);
        std::vector<uint8_t> rest(toEnd + 1);
        EXPECT_FALSE(files.Read(rest.data(), *last, toEnd + 1));
        EXPECT_EQ(last->position, 0u);
        EXPECT_TRUE(files.Read(rest.data(), *last, toEnd));
        EXPECT_EQ(rest[0], 0);
        EXPECT_EQ(rest[39], 39);
        EXPECT_TRUE(files.Close());
        EXPECT_EQ(files.Find(tags::SND, 4002), nullptr);
    }
}

// `offset` 0 means the entry keeps the real start, 12.
struct DamagedEntryCase {
    const char* name;
    uint32_t offset;  // 0: where the item really starts
    uint32_t size;
};

class DamagedEntry : public ResMgrTest, public ::testing::WithParamInterface<DamagedEntryCase> {};

// The file is 48 bytes: the 8-byte header, items at 8 and 12, then two 16-byte entries from 16.
// Item 4002 therefore has 36 bytes before the end, and an entry claiming more is not returned by
// Find. The file itself still opens.
TEST_P(DamagedEntry, WhoseBytesPassTheEndOfTheFileIsNotFound) {
    // Header, 4 bytes of item 4001, 4 of item 4002, then the directory.
    auto bytes = Header(8 + 8);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    AppendEntry(bytes, "SPR", 4001, 8, 4);
    AppendEntry(bytes, "SPR", 4002, GetParam().offset ? GetParam().offset : 12, GetParam().size);
    ASSERT_TRUE(files.Open(Write(bytes)));
    EXPECT_NE(files.Find(tags::SPR, 4001), nullptr);
    EXPECT_EQ(files.Find(tags::SPR, 4002), nullptr) << "a caller would allocate the size it claims";
}

TEST_P(DamagedEntry, WhoseBytesPassTheEndOfBytesInMemoryIsNotFound) {
    auto bytes = Header(8 + 8);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    AppendEntry(bytes, "SPR", 4001, 8, 4);
    AppendEntry(bytes, "SPR", 4002, GetParam().offset ? GetParam().offset : 12, GetParam().size);
    ASSERT_TRUE(files.OpenBytes(bytes));
    EXPECT_NE(files.Find(tags::SPR, 4001), nullptr);
    EXPECT_EQ(files.Find(tags::SPR, 4002), nullptr);
}

// OneByteTooMany asks for 37 bytes from offset 12, reaching 49 in a 48-byte file. StartsPastTheEnd
// begins at 1000. In OffsetAndSizeWrapAround, 0xFFFFFFF0 + 0x20 is 0x100000010, and kept in 32
// bits it would wrap to 0x10, inside the file. All of these cases must be rejected.
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedEntry,
    ::testing::Values(DamagedEntryCase{"TwoGigabytes", 0, 0x7FFFFFFF}, DamagedEntryCase{"FourGigabytes", 0, 0xFFFFFFFF},
                      DamagedEntryCase{"OneByteTooMany", 0, 4 + 32 + 1},
                      DamagedEntryCase{"StartsPastTheEnd", 1000, 1},
                      DamagedEntryCase{"OffsetAndSizeWrapAround", 0xFFFFFFF0, 0x20}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is 28 bytes: 8 + 4 + 16. Offset 8 with size 20 ends at exactly 28, and that entry is
// accepted.
TEST_F(ResMgrTest, EntryEndingExactlyAtTheEndOfTheFileIsFound) {
    auto bytes = Header(8 + 4);
    bytes.insert(bytes.end(), {1, 2, 3, 4});
    AppendEntry(bytes, "SPR", 4001, 8, 4 + 16);  // the item and the directory after it
    ASSERT_TRUE(files.Open(Write(bytes)));
    EXPECT_NE(files.Find(tags::SPR, 4001), nullptr);
}

// Close drops the directory so Find returns nothing, and reopening the same path reads the
// directory again.
TEST_F(ResMgrTest, CloseForgetsTheDirectoryUntilTheNextOpen) {
    ResFileWriter writer;
    writer.Add("PAL", 4000, test::Pattern(4));
    std::string path = Write(writer);
    ASSERT_TRUE(files.Open(path));
    EXPECT_TRUE(files.Close());
    EXPECT_FALSE(files.IsOpen());
    EXPECT_EQ(files.Find(tags::PAL, 4000), nullptr);
    ASSERT_TRUE(files.Open(path));
    EXPECT_NE(files.Find(tags::PAL, 4000), nullptr);
}

// A media guard whose answers are scripted; the prompt can run an action, as a
// user inserting the CD would.
class ScriptedGuard : public IMediaGuard {
public:
    // Counts calls and returns 1 while `present` is true, otherwise 0.
    int MediaCheck() override {
        ++checks;
        return present ? 1 : 0;
    }
    // Runs `onPrompt` first, then returns 0 for the first `retries` prompts and 1 after that. The
    // tests show that 0 leads to another open attempt and 1 ends the attempts.
    int MediaRetryPrompt() override {
        ++prompts;
        if (onPrompt) onPrompt();
        return prompts <= retries ? 0 : 1;
    }
    bool MediumInPlace() override { return inPlace; }
    bool present = true;
    bool inPlace = false;  // the medium was taken out: a missing file may come back
    int retries = 0;
    int checks = 0;
    int prompts = 0;
    std::function<void()> onPrompt;
};

// When the media check reports the medium absent, Open fails with MediumMissing and shows no
// prompt.
TEST_F(ResMgrTest, MissingMediumFailsOpenWithoutTouchingTheFile) {
    ResFileWriter writer;
    writer.Add("PAL", 4000, test::Pattern(4));
    std::string path = Write(writer);
    ScriptedGuard guard;
    guard.present = false;
    files.SetMediaGuard(&guard);
    EXPECT_FALSE(files.Open(path));
    EXPECT_EQ(files.LastOpenError(), ResOpenError::MediumMissing);
    EXPECT_EQ(guard.prompts, 0);
}

// With the medium in place, a file that is not there is not one of the title's
// files: the open fails at once, without asking for the medium. Something at the
// path that cannot be opened (a folder) still asks, as an unreadable medium does.
TEST_F(ResMgrTest, FileMissingFromAMediumInPlaceFailsWithoutAPrompt) {
    // `retries` is 10 here, but a missing file on a medium that is in place gets no prompt, and
    // NotFound does not count as a damaged file. The folder fails with CannotOpen: prompts 1 and 2
    // ask for a retry and prompt 3 gives up, making 3 prompts.
    ScriptedGuard guard;
    guard.inPlace = true;
    guard.retries = 10;
    files.SetMediaGuard(&guard);
    EXPECT_FALSE(files.Open(dir.File("gone.res")));
    EXPECT_EQ(files.LastOpenError(), ResOpenError::NotFound);
    EXPECT_EQ(guard.prompts, 0);
    EXPECT_FALSE(IsDamagedFile(files.LastOpenError()));

    ASSERT_TRUE(std::filesystem::create_directory(dir.File("folder.res")));
    guard.retries = 2;
    EXPECT_FALSE(files.Open(dir.File("folder.res")));
    EXPECT_EQ(files.LastOpenError(), ResOpenError::CannotOpen);
    EXPECT_EQ(guard.prompts, 3);
}

// `inPlace` is false, so a missing file is retried: three prompts return 0 and the fourth returns
// 1.
TEST_F(ResMgrTest, FailedOpenIsRetriedWhileThePromptAsks) {
    ScriptedGuard guard;
    guard.retries = 3;
    files.SetMediaGuard(&guard);
    EXPECT_FALSE(files.Open(dir.File("gone.res")));
    EXPECT_EQ(guard.prompts, 4);  // three retries, then the prompt gives up
}

// A file that is there but shorter than a header is damaged: no prompt for the
// medium can make it longer, so none is shown.
TEST_F(ResMgrTest, FileShorterThanItsHeaderIsDamagedWithoutAPrompt) {
    // Each size gets a fresh guard. Cutting the header short yields ShortHeader and no prompt,
    // even with 10 retries allowed.
    for (size_t size : {size_t{0}, size_t{3}, size_t{kResourceHeaderSize - 1}}) {
        ScriptedGuard guard;
        guard.retries = 10;
        files.SetMediaGuard(&guard);
        std::vector<uint8_t> bytes = Header(8);
        bytes.resize(size);
        EXPECT_FALSE(files.Open(Write(bytes))) << size;
        EXPECT_EQ(files.LastOpenError(), ResOpenError::ShortHeader) << size;
        EXPECT_EQ(guard.prompts, 0) << size;
    }
}

// The file does not exist yet. The first prompt writes it, so the retry that follows opens it, and
// the prompt count stays at 1.
TEST_F(ResMgrTest, RetrySucceedsOnceTheFileIsBack) {
    ResFileWriter writer;
    writer.Add("PAL", 4000, test::Pattern(4));
    std::string path = dir.File("late.res");
    ScriptedGuard guard;
    guard.retries = 5;
    guard.onPrompt = [&] { ASSERT_TRUE(writer.WriteFile(path)); };
    files.SetMediaGuard(&guard);
    EXPECT_TRUE(files.Open(path));
    EXPECT_EQ(guard.prompts, 1);
    EXPECT_NE(files.Find(tags::PAL, 4000), nullptr);
}

}  // namespace
