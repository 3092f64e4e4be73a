// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reader of one resource data file: an 8-byte header (magic 0x921A, directory
// offset), the item bytes, and a directory of 16-byte entries that runs to the end
// of the file, sorted by tag code and then item number. The directory is read whole
// at Open; items are found by binary search and read with seek-and-read. The file
// may also be bytes in memory (OpenBytes), read by the same code.
//
// A language's file may stand in front of a module's file (OpenLanguageFile): it
// holds only that language's spoken and written items, and Find answers its item
// before the module file's own, so that everything else (the art, the music) is
// kept once for every language. An entry is always read through the file it
// belongs to (ResEntry::owner).

#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "resources/MediaGuard.h"
#include "resources/ResSource.h"

class CResMgr;

inline constexpr uint16_t kResourceMagic = 0x921A;
inline constexpr uint32_t kResourceHeaderSize = 8;
inline constexpr uint32_t kResourceEntrySize = 16;

// The in-memory directory record of one item.
struct ResEntry {
    uint32_t tag = 0;
    uint32_t number = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
    uint32_t position = 0;  // read position within the item; callers reset it to read from the start
    uint16_t reserved = 0;
    CResMgr* owner = nullptr;
};

// Why the last Open failed, for tools and messages.
// NotFound: nothing is at the path while the title's medium is in place (the file
// is not one of the title's files); MediumMissing: the medium check gave up.
enum class ResOpenError { None, MediumMissing, NotFound, CannotOpen, ShortHeader, BadMagic, BadDirectory, NoMemory };
const char* DescribeResOpenError(ResOpenError error);

class CResMgr {
public:
    // Items larger than this never enter the read-ahead cache.
    static constexpr uint32_t kReadAheadLimit = 50000;

    CResMgr() = default;
    CResMgr(const CResMgr&) = delete;
    CResMgr& operator=(const CResMgr&) = delete;

    // The guard is not owned; null means the medium is always present and failures final.
    void SetMediaGuard(IMediaGuard* guard) { guard_ = guard ? guard : &noGuard_; }
    // The one-item read-ahead cache only ever ran on the legacy host; the engine
    // switches it on there, tests switch it on to exercise it.
    void SetReadAheadEnabled(bool on) { readAhead_ = on; }

    bool Open(const std::string& path);
    // A resource file already in memory. The bytes are not copied: the caller
    // keeps them until Close (or the next Open).
    bool OpenBytes(std::span<const uint8_t> bytes);
    // Closes the language's file as well.
    bool Close();
    // Puts the resource file at path in front of this one; false (and none in
    // front) when it cannot be opened or is damaged: LanguageFileError says why.
    bool OpenLanguageFile(const std::string& path);
    bool HasLanguageFile() const { return language_ != nullptr; }
    ResOpenError LanguageFileError() const { return languageError_; }
    ResEntry* Find(uint32_t tag, int number);
    bool Read(void* buffer, ResEntry& entry, uint32_t count);

    bool IsOpen() const { return open_; }
    ResOpenError LastOpenError() const { return lastError_; }
    std::span<const ResEntry> Entries() const { return entries_; }
    const std::array<uint8_t, kResourceHeaderSize>& Header() const { return header_; }
    // Reads that reached the file, so that tests can see what the cache saved.
    uint32_t FileReadCount() const { return fileReads_; }

private:
    struct ReadAheadCache {
        static constexpr int32_t kNone = -3;
        uint32_t tag = 0;
        int32_t number = kNone;
        uint32_t position = 0;
        uint32_t remaining = 0;
        bool notCacheable = false;
        std::vector<uint8_t> buffer;
        void Empty() {
            number = kNone;
            notCacheable = false;
            buffer = {};
        }
    };

    template <class Op>
    bool WithRetry(Op op);
    // absent: whether a failed open found nothing at all at the file's place.
    template <class OpenSource, class Absent>
    bool OpenFrom(OpenSource openSource, Absent absent);
    bool Fail(ResOpenError why);
    ResOpenError LoadDirectory();
    bool ReadFromFile(uint8_t* buffer, uint32_t offset, uint32_t count);
    bool ServeFromCache(uint8_t* buffer, ResEntry& entry, uint32_t count);
    void RememberInCache(const ResEntry& entry);

    ResEntry* FindOwn(uint32_t tag, int number);

    ReadAheadCache cache_;
    std::unique_ptr<CResMgr> language_;
    ResOpenError languageError_ = ResOpenError::None;
    ResSource source_;
    bool open_ = false;
    ResOpenError lastError_ = ResOpenError::None;
    std::array<uint8_t, kResourceHeaderSize> header_{};
    std::vector<ResEntry> entries_;
    NoMediaGuard noGuard_;
    IMediaGuard* guard_ = &noGuard_;
    bool readAhead_ = false;
    uint32_t fileReads_ = 0;
};
