// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/fonwriter/FonWriter.h"

#include <algorithm>
#include <span>

#include "base/ByteOrder.h"
#include "tools/fonwriter/FntWriter.h"

namespace fonwriter {
namespace {

constexpr size_t kStubSize = 0x80;  // MZ header and DOS stub; the NE header follows
constexpr size_t kNeHeaderSize = 0x40;
constexpr uint16_t kFirstFontId = 1;

// A DOS program that prints the message after it and exits.
constexpr uint8_t kStubCode[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr char kStubMessage[] = "This is a Windows font file, not a program.\r\n$";

std::vector<uint8_t> MzStub() {
    std::vector<uint8_t> out(kStubSize, 0);
    std::span<uint8_t> b(out);
    out[0] = 'M';
    out[1] = 'Z';
    le::PutU16(b, 0x02, uint16_t(kStubSize % 512));  // bytes on the last page
    le::PutU16(b, 0x04, 1);                           // pages
    le::PutU16(b, 0x08, 4);                           // header paragraphs
    le::PutU16(b, 0x0C, 0xFFFF);                      // maximum extra memory
    le::PutU16(b, 0x10, 0xB8);                        // initial stack pointer
    le::PutU16(b, 0x18, 0x40);                        // relocation table offset
    le::PutU32(b, ne::kNewHeaderOffset, uint32_t(kStubSize));
    std::copy(std::begin(kStubCode), std::end(kStubCode), out.begin() + 0x40);
    std::copy(kStubMessage, kStubMessage + sizeof(kStubMessage) - 1, out.begin() + 0x40 + sizeof(kStubCode));
    return out;
}

void AppendCounted(std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(uint8_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PadTo(std::vector<uint8_t>& out, size_t alignment) {
    out.resize((out.size() + alignment - 1) / alignment * alignment, 0);
}

// Font directory: a count, then for each font its id, the first part of its
// header, an empty device name and its face name.
std::vector<uint8_t> FontDirectory(const std::vector<std::vector<uint8_t>>& fonts) {
    std::vector<uint8_t> dir;
    le::AppendU16(dir, uint16_t(fonts.size()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        le::AppendU16(dir, uint16_t(kFirstFontId + i));
        dir.insert(dir.end(), fonts[i].begin(), fonts[i].begin() + fnt::kDirEntrySize - 4);
        le::AppendU32(dir, 0);
        dir.push_back(0);
        std::string face = FntFaceName(fonts[i]);
        dir.insert(dir.end(), face.begin(), face.end());
        dir.push_back(0);
    }
    return dir;
}

bool CheckFonts(const FonContents& contents, std::string* error) {
    if (contents.fonts.empty()) return Fail(error, "no fonts");
    if (contents.fonts.size() > 0x7FFF) return Fail(error, "too many fonts");
    if (contents.moduleName.size() > 255 || contents.description.size() > 200)
        return Fail(error, "module name or description too long");
    for (const auto& f : contents.fonts) {
        if (f.size() < fnt::kHeaderV3 || le::U32(f, fnt::kSize) != f.size())
            return Fail(error, "a font is not a complete FNT resource");
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> MakeFon(const FonContents& contents, std::string* error) {
    if (!CheckFonts(contents, error)) return std::nullopt;
    const size_t count = contents.fonts.size();
    const std::string fontDirName = "FONTDIR";
    const std::string nonResident = "FONTRES 100,96,96 : " + contents.description;
    std::vector<uint8_t> fontDir = FontDirectory(contents.fonts);

    // Tables after the NE header, with offsets relative to it.
    const size_t resourceTable = kNeHeaderSize;
    const size_t resourceTableSize = 2 + (8 + 12) + (8 + 12 * count) + 2 + 1 + fontDirName.size() + 1;
    const size_t residentNames = resourceTable + resourceTableSize;
    const size_t moduleRefs = residentNames + 1 + contents.moduleName.size() + 2 + 1;
    const size_t entryTable = moduleRefs + 1;  // after the one-byte imported-names table
    const size_t nonResidentAt = kStubSize + entryTable + 1;  // absolute
    const size_t nonResidentSize = 1 + nonResident.size() + 2 + 1;
    const size_t headersEnd = nonResidentAt + nonResidentSize;

    // The smallest alignment whose shifted 16-bit offsets reach every resource.
    for (uint16_t shift = 4; shift <= 15; ++shift) {
        const size_t align = size_t{1} << shift;
        auto aligned = [&](size_t v) { return (v + align - 1) / align * align; };
        size_t fontDirAt = aligned(headersEnd);
        size_t at = aligned(fontDirAt + fontDir.size());
        std::vector<size_t> fontAt;
        for (const auto& f : contents.fonts) {
            fontAt.push_back(at);
            at = aligned(at + f.size());
        }
        if ((at >> shift) > 0xFFFF) continue;

        std::vector<uint8_t> out = MzStub();
        out.resize(kStubSize + kNeHeaderSize, 0);
        std::span<uint8_t> h = std::span<uint8_t>(out).subspan(kStubSize);
        h[0] = 'N';
        h[1] = 'E';
        h[2] = 5;   // linker version
        h[3] = 10;  // linker revision
        le::PutU16(h, 0x04, uint16_t(entryTable));
        le::PutU16(h, 0x06, 1);
        le::PutU16(h, 0x0C, 0x8300);  // library module, windowed
        le::PutU16(h, 0x20, uint16_t(nonResidentSize));
        le::PutU16(h, 0x22, uint16_t(resourceTable));  // no segments
        le::PutU16(h, ne::kResourceTable, uint16_t(resourceTable));
        le::PutU16(h, ne::kResidentNames, uint16_t(residentNames));
        le::PutU16(h, 0x28, uint16_t(moduleRefs));
        le::PutU16(h, 0x2A, uint16_t(moduleRefs));
        le::PutU32(h, 0x2C, uint32_t(nonResidentAt));
        le::PutU16(h, 0x32, shift);
        h[0x36] = 2;  // Windows
        le::PutU16(h, 0x3E, 0x0300);

        // Resource table: alignment, the font directory (named "FONTDIR"), the fonts.
        le::AppendU16(out, shift);
        le::AppendU16(out, ne::kTypeFontDir);
        le::AppendU16(out, 1);
        le::AppendU32(out, 0);
        le::AppendU16(out, uint16_t(fontDirAt >> shift));
        le::AppendU16(out, uint16_t(aligned(fontDir.size()) >> shift));
        le::AppendU16(out, 0x0050);  // movable, preloaded
        le::AppendU16(out, uint16_t(resourceTableSize - 1 - fontDirName.size() - 1));  // offset of its name
        le::AppendU32(out, 0);
        le::AppendU16(out, ne::kTypeFont);
        le::AppendU16(out, uint16_t(count));
        le::AppendU32(out, 0);
        for (size_t i = 0; i < count; ++i) {
            le::AppendU16(out, uint16_t(fontAt[i] >> shift));
            le::AppendU16(out, uint16_t(aligned(contents.fonts[i].size()) >> shift));
            le::AppendU16(out, 0x1030);  // movable, shareable, discardable
            le::AppendU16(out, uint16_t(0x8000 | (kFirstFontId + i)));
            le::AppendU32(out, 0);
        }
        le::AppendU16(out, 0);  // end of types
        AppendCounted(out, fontDirName);
        out.push_back(0);  // end of names

        AppendCounted(out, contents.moduleName);
        le::AppendU16(out, 0);
        out.push_back(0);
        out.push_back(0);  // imported names: empty
        out.push_back(0);  // entry table: no bundles
        AppendCounted(out, nonResident);
        le::AppendU16(out, 0);
        out.push_back(0);

        PadTo(out, align);
        out.insert(out.end(), fontDir.begin(), fontDir.end());
        PadTo(out, align);
        for (const auto& f : contents.fonts) {
            out.insert(out.end(), f.begin(), f.end());
            PadTo(out, align);
        }
        return out;
    }
    Fail(error, "fonts too large for a font file");
    return std::nullopt;
}

}  // namespace fonwriter
