// SPDX-License-Identifier: GPL-3.0-or-later
// list, extract and build: the resource file as an archive.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "resources/ResFileWriter.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "tools/restool/Commands.h"

namespace restool {
namespace {

// Answers 1 so callers can return it as their exit status.
int FileError(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "restool: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}

// Reports the open failure on standard error before answering false.
bool OpenArchive(CResMgr& files, const std::string& path) {
    if (files.Open(path)) return true;
    FileError(path, DescribeResOpenError(files.LastOpenError()));
    return false;
}

// Accepts only a whole decimal string up to 65535: empty text, signs, trailing letters and larger
// values fail, and number is left unchanged then.
bool ParseNumber(const std::string& text, uint16_t* number) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return false;
    *number = static_cast<uint16_t>(value);
    return true;
}

// Only the length is checked, 3 or 4 characters.
bool ValidTagText(const std::string& tag) { return tag.size() == 3 || tag.size() == 4; }

}  // namespace

// One line per entry, in the order Entries holds them: tag, number, offset and size.
int List(Args args) {
    if (args.size() != 1) return UsageError("list");
    CResMgr files;
    if (!OpenArchive(files, args[0])) return 1;
    for (const ResEntry& e : files.Entries()) {
        std::printf("%s %u %u %u\n", TagText(e.tag).c_str(), e.number, e.offset, e.size);
    }
    return 0;
}

int Extract(Args args) {
    uint16_t number = 0;
    // Takes archive, tag, number and output path; a bad tag length or number is a usage error.
    if (args.size() != 4 || !ValidTagText(args[1]) || !ParseNumber(args[2], &number)) return UsageError("extract");
    CResMgr files;
    if (!OpenArchive(files, args[0])) return 1;
    ResEntry* entry = files.Find(TagCode(args[1]), number);
    if (!entry) return FileError(args[0], "no item " + args[1] + " " + args[2]);
    std::vector<uint8_t> bytes(entry->size);
    // Reset so the read starts at the item's first byte.
    entry->position = 0;
    if (!files.Read(bytes.data(), *entry, entry->size)) return FileError(args[0], "the item's bytes cannot be read");
    if (!platform::WriteWholeFile(args[3], bytes)) return FileError(args[3], "cannot write");
    return 0;
}

// Takes the output path and any number of TAG:NUMBER=PATH items; with no items it still writes an
// archive.
int Build(Args args) {
    if (args.size() < 1) return UsageError("build");
    ResFileWriter writer;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& spec = args[i];
        size_t colon = spec.find(':');
        // The '=' is searched from the colon on, so the path may hold ':' or '=': "SND:12=a=b.wav"
        // gives tag SND, number 12 and path "a=b.wav".
        size_t equals = spec.find('=', colon == std::string::npos ? 0 : colon);
        uint16_t number = 0;
        if (colon == std::string::npos || equals == std::string::npos ||
            !ParseNumber(spec.substr(colon + 1, equals - colon - 1), &number)) {
            std::fprintf(stderr, "restool: '%s' is not TAG:NUMBER=PATH\n", spec.c_str());
            return UsageError("build");
        }
        std::string path = spec.substr(equals + 1);
        auto bytes = platform::ReadWholeFile(path);
        if (!bytes) return FileError(path, "cannot read");
        std::string error;
        // A rejected item is reported against the output file.
        if (!writer.Add(spec.substr(0, colon), number, std::move(*bytes), &error)) return FileError(args[0], error);
    }
    std::string error;
    // Nothing is written until every input file has been read and added.
    if (!writer.WriteFile(args[0], &error)) return FileError(args[0], error);
    return 0;
}

}  // namespace restool
