// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/ResMgr.h"
#include "resources/DamagedFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "platform/files/Files.h"
#include "resources/TagCode.h"

// Each failure of op asks the media prompt; a nonzero answer gives up with false.
template <class Op>
bool CResMgr::WithRetry(Op op) {
    // Repeated for as long as the media prompt asks for another try.
    while (!op()) {
        if (guard_->MediaRetryPrompt() != 0) return false;
    }
    return true;
}

const char* DescribeResOpenError(ResOpenError error) {
    switch (error) {
        case ResOpenError::None: return "no error";
        case ResOpenError::MediumMissing: return "the medium is not present";
        case ResOpenError::NotFound: return "no such file";
        case ResOpenError::CannotOpen: return "cannot open the file";
        case ResOpenError::ShortHeader: return "shorter than a resource file header";
        case ResOpenError::BadMagic: return "not a resource file (wrong magic number)";
        case ResOpenError::BadDirectory: return "unreadable directory";
        case ResOpenError::NoMemory: return "no memory for the directory";
    }
    // Reached only for a value outside the enumerators.
    return "unknown error";
}

bool IsDamagedFile(ResOpenError error) {
    // Only errors from the file's own bytes count; a missing medium or file, an open failure or no
    // memory do not.
    return error == ResOpenError::ShortHeader || error == ResOpenError::BadMagic || error == ResOpenError::BadDirectory;
}

bool CResMgr::Open(const std::string& path) {
    // absent lets OpenFrom end at once with NotFound when nothing is at the path and the medium is
    // in place.
    return OpenFrom([&] { return source_.Open(path); }, [&] { return !platform::PathExists(path); });
}

bool CResMgr::OpenBytes(std::span<const uint8_t> bytes) {
    return OpenFrom(
        [&] {
            // Taking bytes never fails, so the open loop runs once.
            source_.OpenBytes(bytes);
            return true;
        },
        [] { return false; });
}

template <class OpenSource, class Absent>
bool CResMgr::OpenFrom(OpenSource openSource, Absent absent) {
    // The earlier file, its directory and its language file are dropped first.
    if (open_) Close();
    lastError_ = ResOpenError::None;
    if (guard_->MediaCheck() == 0) {
        lastError_ = ResOpenError::MediumMissing;
        return false;
    }
    // A file that is not there while the medium is in place is not one of the
    // title's files: asking for the medium again cannot bring it.
    while (!openSource()) {
        if (absent() && guard_->MediumInPlace()) {
            lastError_ = ResOpenError::NotFound;
            return false;
        }
        if (guard_->MediaRetryPrompt() != 0) {
            lastError_ = ResOpenError::CannotOpen;
            return false;
        }
    }
    // Set before the directory is read so that Fail's Close closes the source.
    open_ = true;
    ResOpenError error = LoadDirectory();
    if (error != ResOpenError::None) return Fail(error);
    return true;
}

ResOpenError CResMgr::LoadDirectory() {
    // The length first: a file too short for its header is damaged, and no retry
    // (the prompt for the medium) can make it longer.
    uint64_t length = 0;
    if (!WithRetry([&] {
            auto end = source_.SeekEnd();
            if (end) length = *end;
            return end.has_value();
        }))
        return ResOpenError::BadDirectory;
    if (length < header_.size()) return ResOpenError::ShortHeader;
    if (!WithRetry([&] { return source_.Seek(0) && source_.Read(header_.data(), header_.size()); }))
        return ResOpenError::ShortHeader;
    // Header bytes 0-1 hold the magic and 2-5 the directory offset, both little-endian.
    if (le::U16(header_, 0) != kResourceMagic) return ResOpenError::BadMagic;
    uint32_t directoryOffset = le::U32(header_, 2);
    // A directory that starts past the end of the file cannot supply a single entry.
    if (directoryOffset > length) return ResOpenError::BadDirectory;
    // Only whole entries count: length 1040 with the directory at 1000 gives 40 / 16 = 2 entries,
    // and the last 8 bytes are ignored.
    uint64_t count = (length - directoryOffset) / kResourceEntrySize;

    std::vector<uint8_t> raw;
    // An allocation too large for memory is reported as NoMemory rather than thrown.
    try {
        raw.resize(count * kResourceEntrySize);
        entries_.reserve(count);
    } catch (const std::bad_alloc&) {
        return ResOpenError::NoMemory;
    }
    if (!WithRetry([&] { return source_.Seek(directoryOffset); })) return ResOpenError::BadDirectory;
    if (!WithRetry([&] { return source_.Read(raw.data(), raw.size()); })) return ResOpenError::BadDirectory;
    for (uint64_t i = 0; i < count; ++i) {
        std::span<const uint8_t> e(raw.data() + i * kResourceEntrySize, kResourceEntrySize);
        ResEntry entry;
        // Entry bytes: tag 0-3, number 4-5, offset 6-9, size 10-13, reserved 14-15.
        entry.tag = TagCodeFromBytes(e[0], e[1], e[2], e[3]);
        entry.number = le::U16(e, 4);
        entry.offset = le::U32(e, 6);
        entry.size = le::U32(e, 10);
        entry.reserved = le::U16(e, 14);
        entry.owner = this;
        // An entry whose bytes would pass the end of the file is damaged: it is left
        // out, so that no load allocates the size it claims, and its load fails at once.
        if (uint64_t{entry.offset} + entry.size > length) continue;
        entries_.push_back(entry);
    }
    return ResOpenError::None;
}

bool CResMgr::Fail(ResOpenError why) {
    Close();
    lastError_ = why;
    return false;
}

bool CResMgr::Close() {
    language_.reset();
    entries_ = {};
    if (open_ && guard_->MediaCheck() != 0) {
        WithRetry([&] { return source_.Close(); });
    }
    // Without the medium the handle is dropped all the same; nothing is left to read.
    source_.Close();
    open_ = false;
    return true;
}

bool CResMgr::OpenLanguageFile(const std::string& path) {
    auto language = std::make_unique<CResMgr>();
    // Null, when this manager has no guard, gives the language manager its own no-guard object
    // rather than a pointer into this one.
    language->SetMediaGuard(guard_ == &noGuard_ ? nullptr : guard_);
    language->SetReadAheadEnabled(readAhead_);
    // Dropped before the open, so a failure leaves no language file in front.
    language_.reset();
    const bool opened = language->Open(path);
    languageError_ = language->LastOpenError();
    if (opened) language_ = std::move(language);
    return opened;
}

ResEntry* CResMgr::Find(uint32_t tag, int number) {
    if (language_) {
        if (ResEntry* own = language_->Find(tag, number)) return own;
    }
    return FindOwn(tag, number);
}

ResEntry* CResMgr::FindOwn(uint32_t tag, int number) {
    // Entry numbers are unsigned, so a negative number names nothing.
    if (number < 0 || entries_.empty()) return nullptr;
    const uint32_t wanted = static_cast<uint32_t>(number);
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(entries_.size()) - 1;
    // Binary search by tag, then number, the file's order that LoadDirectory keeps; signed bounds
    // let high reach -1.
    while (low <= high) {
        int64_t middle = (low + high) / 2;
        ResEntry& e = entries_[static_cast<size_t>(middle)];
        if (e.tag == tag && e.number == wanted) return &e;
        bool smaller = tag < e.tag || (tag == e.tag && wanted < e.number);
        if (smaller) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return nullptr;
}

bool CResMgr::ReadFromFile(uint8_t* buffer, uint32_t offset, uint32_t count) {
    if (!open_) return false;
    // Counted even when the read then fails.
    ++fileReads_;
    if (!WithRetry([&] { return source_.Seek(offset); })) return false;
    return WithRetry([&] { return source_.Read(buffer, count); });
}

bool CResMgr::Read(void* buffer, ResEntry& entry, uint32_t count) {
    // An entry of the language file is read by that file's manager, with its source and cache.
    if (entry.owner && entry.owner != this) return entry.owner->Read(buffer, entry, count);
    auto* out = static_cast<uint8_t*>(buffer);
    if (readAhead_ && ServeFromCache(out, entry, count)) return true;
    // The sum is kept in 64 bits; a place past UINT32_MAX cannot be sought with the 32-bit offset.
    uint64_t at = uint64_t{entry.offset} + entry.position;
    if (at > UINT32_MAX) return false;
    if (!ReadFromFile(out, static_cast<uint32_t>(at), count)) return false;
    // Moved only after a full read, so a failed read leaves the position where it was.
    entry.position += count;
    return true;
}

void CResMgr::RememberInCache(const ResEntry& entry) {
    // One item at a time: remembering another drops the last.
    cache_.Empty();
    cache_.tag = entry.tag;
    cache_.number = static_cast<int32_t>(entry.number);
    cache_.position = 0;
    cache_.remaining = entry.size;
    if (entry.size > kReadAheadLimit) {
        // Tag and number stay set, so the next read of this item finds it cached but not cacheable
        // and goes to the file without trying again.
        cache_.notCacheable = true;
        return;
    }
    try {
        cache_.buffer.resize(entry.size);
    } catch (const std::bad_alloc&) {
        cache_.notCacheable = true;
        return;
    }
    if (!ReadFromFile(cache_.buffer.data(), entry.offset, entry.size)) {
        cache_.buffer = {};
        cache_.notCacheable = true;
    }
}

// Answers true when the request was served from the cache; false sends it to the file.
bool CResMgr::ServeFromCache(uint8_t* buffer, ResEntry& entry, uint32_t count) {
    // Only PAL, SND and SPR items are cached; other tags read from the file.
    if (entry.tag != tags::PAL && entry.tag != tags::SND && entry.tag != tags::SPR) return false;
    // kNone marks an empty cache; entry numbers come from 16-bit fields and never equal it.
    bool cached = cache_.number == static_cast<int32_t>(entry.number) && cache_.tag == entry.tag &&
                  cache_.number != ReadAheadCache::kNone;
    if (!cached) RememberInCache(entry);
    if (cache_.notCacheable) return false;
    // Starting the item again at 0 rewinds the cache; any other jump empties it and the file
    // serves the read from the entry's position.
    if (entry.position != cache_.position) {
        if (entry.position != 0) {
            cache_.Empty();
            return false;
        }
        cache_.position = 0;
        cache_.remaining = entry.size;
    }
    // Asking for more than is left, say 300 bytes with 200 remaining, empties the cache and sends
    // the read to the file.
    if (cache_.remaining < count) {
        cache_.Empty();
        return false;
    }
    if (count > 0) std::memcpy(buffer, cache_.buffer.data() + cache_.position, count);
    entry.position += count;
    cache_.position += count;
    cache_.remaining -= count;
    // Read to its end, the item leaves the cache; reading it again loads it again.
    if (cache_.remaining == 0) cache_.Empty();
    return true;
}
