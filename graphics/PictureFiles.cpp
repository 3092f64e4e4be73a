// SPDX-License-Identifier: GPL-3.0-or-later
// The picture file readers of CDibG: 8-bit bitmap files, 8-bit PCX files (from disk
// or in memory) and packed bitmaps. Every header field the reader relies on is
// checked; anything else raises the resource error before the surface changes.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "graphics/DibG.h"
#include "graphics/PalId.h"
#include "graphics/PictureError.h"
#include "platform/files/Files.h"
#include "base/ByteOrder.h"

namespace {

constexpr size_t kBmpFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kColourBytes = 1024;
constexpr size_t kBmpPixels = kBmpFileHeader + kInfoHeader + kColourBytes;  // 1078
constexpr size_t kPcxHeader = 128;
constexpr size_t kPcxPalette = 768;

constexpr PictureStatus kRead{true, nullptr};
constexpr PictureStatus kRefused{};

// The throwing forms' error for a refusal: the picture error when the reader says
// why, the plain resource error otherwise.
void RaiseUnlessRead(PictureStatus status) {
    if (status.read) return;
    if (status.reason) throw CPictureFormatError(status.reason);
    CDibG::ThrowResource();
}

std::vector<uint8_t> ReadFileOrThrow(const std::string& path) {
    std::optional<std::vector<uint8_t>> bytes = platform::ReadWholeFile(path);
    if (!bytes) CDibG::ThrowResource();
    return std::move(*bytes);
}

// The fields of a bitmap information header that the readers use.
struct DibHeader {
    int width = 0;
    int height = 0;
};

// Checks an information header at `at`: 8 bits, one plane, no compression, a full
// colour table, bottom-up rows, and pixels that fit in what follows the colours.
std::optional<DibHeader> CheckDibHeader(std::span<const uint8_t> bytes, size_t at, size_t headerSize) {
    DibHeader h;
    h.width = le::S32(bytes, at + 4);
    h.height = le::S32(bytes, at + 8);
    const uint16_t planes = le::U16(bytes, at + 12);
    const uint16_t bits = le::U16(bytes, at + 14);
    const uint32_t compression = le::U32(bytes, at + 16);
    const uint32_t coloursUsed = le::U32(bytes, at + 32);
    if (planes != 1 || bits != 8 || compression != 0 || (coloursUsed != 0 && coloursUsed != 256)) return std::nullopt;
    if (h.width <= 0 || h.height <= 0 || h.width > 65536 || h.height > 65536) return std::nullopt;
    const size_t pixelsAt = at + headerSize + kColourBytes;
    const uint64_t pixelBytes = uint64_t(CDibG::StrideOf(h.width)) * uint64_t(h.height);
    if (pixelsAt > bytes.size() || pixelBytes > bytes.size() - pixelsAt) return std::nullopt;
    return h;
}

// The fields of a PCX header that the readers use.
struct PcxHeader {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    bool runLength = true;  // encoding 1; encoding 0 stores rows as they are
};

constexpr uint8_t kPcxRaw = 0;
constexpr uint8_t kPcxRunLength = 1;

// Checks a PCX header into *h: 8 bits, one plane, a known encoding, sane sizes,
// and enough data for every row (run-length: each coded byte gives at most 63
// pixels and each row needs one byte; raw: bytes per line for every row).
PictureStatus CheckPcxHeader(std::span<const uint8_t> image, size_t codedBytes, PcxHeader* h) {
    if (image.size() < kPcxHeader) return kRefused;
    h->width = le::S16(image, 8) - le::S16(image, 4) + 1;
    h->height = le::S16(image, 10) - le::S16(image, 6) + 1;
    h->bytesPerLine = le::S16(image, 66);
    if (image[2] != kPcxRaw && image[2] != kPcxRunLength) {
        return {false, "unknown PCX encoding (neither 0, uncompressed, nor 1, run-length)"};
    }
    h->runLength = image[2] == kPcxRunLength;
    if (image[3] != 8 || image[65] != 1) return kRefused;
    if (h->width <= 0 || h->height <= 0 || h->bytesPerLine < h->width) return kRefused;
    const uint64_t rowBytes = h->runLength ? (uint64_t(h->bytesPerLine) + 62) / 63 : uint64_t(h->bytesPerLine);
    if (uint64_t(h->height) * rowBytes > codedBytes) return kRefused;
    return kRead;
}

// Walks coded rows run by run and hands each run to put(offset, value, count),
// offsets in memory order from the top row; rows start at a multiple of the stride.
// Uncompressed rows are runs of one byte each. False when the rows run past the data.
template <class Put>
bool WalkPcxRows(std::span<const uint8_t> data, bool runLength, int bytesPerLine, int height, size_t stride, Put put) {
    size_t in = 0;
    for (int y = 0; y < height; ++y) {
        size_t out = static_cast<size_t>(y) * stride;
        int remaining = bytesPerLine;
        do {
            if (in >= data.size()) return false;
            uint8_t value = data[in++];
            int count = 1;
            if (runLength && (value & 0xC0) == 0xC0) {
                count = value & 0x3F;
                if (in >= data.size()) return false;
                value = data[in++];
            }
            put(out, value, count);
            out += static_cast<size_t>(count);
            remaining -= count;
        } while (remaining > 0);
    }
    return true;
}

// 768 palette bytes (red, green, blue) as the colour table's quads (blue, green, red, 0).
std::array<uint8_t, kColourBytes> QuadsOf(std::span<const uint8_t> paletteBytes) {
    std::array<uint8_t, kColourBytes> quads{};
    for (size_t i = 0; i < 256; ++i) {
        quads[4 * i] = paletteBytes[3 * i + 2];
        quads[4 * i + 1] = paletteBytes[3 * i + 1];
        quads[4 * i + 2] = paletteBytes[3 * i];
    }
    return quads;
}

}  // namespace

void CDibG::TakePalette(CPalId* palette, std::span<const uint8_t> quads) {
    std::memcpy(colourTable_.data(), quads.data(), kColourBytes);
    if (palette && !palette->IsPaletteCreated()) palette->CreateFromRGBQuad(colourTable_);
}

void CDibG::Load(const std::string& source, CPalId* palette, int kind) {
    if (kind == kDibBmpFile) LoadBmpFile(source, palette);
    if (kind == kDibPcxFile) LoadPcxFile(source, palette);
    // The program carries no bitmap resources by name: such a resource is not found.
    if (kind == kDibResource) ThrowResource();
}

void CDibG::Reload(const std::string& source, CPalId* palette, int kind) {
    if (kind == kDibBmpFile) ReloadBmpFile(source, palette);
    if (kind == kDibPcxFile) ReloadPcxFile(source, palette);
    if (kind == kDibResource) ThrowResource();
}

void CDibG::LoadBmpFile(const std::string& path, CPalId* palette) {
    RaiseUnlessRead(ReadBmpBytes(ReadFileOrThrow(path), palette, true));
}
void CDibG::ReloadBmpFile(const std::string& path, CPalId* palette) {
    RaiseUnlessRead(ReadBmpBytes(ReadFileOrThrow(path), palette, false));
}
void CDibG::LoadPcxFile(const std::string& path, CPalId* palette) {
    RaiseUnlessRead(ReadPcxBytes(ReadFileOrThrow(path), palette, true));
}
void CDibG::ReloadPcxFile(const std::string& path, CPalId* palette) {
    RaiseUnlessRead(ReadPcxBytes(ReadFileOrThrow(path), palette, false));
}
void CDibG::LoadResourceBitmap(std::span<const uint8_t> packed, CPalId* palette) {
    RaiseUnlessRead(ReadPackedBytes(packed, palette, true));
}
void CDibG::ReloadResourceBitmap(std::span<const uint8_t> packed, CPalId* palette) {
    RaiseUnlessRead(ReadPackedBytes(packed, palette, false));
}
void CDibG::DecodePcx(std::span<const uint8_t> image, std::span<const uint8_t> paletteBytes, CPalId* palette) {
    RaiseUnlessRead(DecodePcxBytes(image, paletteBytes, palette));
}

// Creating forms need a surface that is new or of the picture's size; reloading
// forms one of exactly that size. Otherwise the pixels would not fit.
static bool FitsTarget(const CDibG& surface, bool create, int width, int height) {
    const bool sameSize = surface.GetWidth() == width && surface.GetHeight() == height;
    return create ? !surface.IsCreated() || sameSize : surface.IsValid() && sameSize;
}

// A bitmap file is its file header and a packed bitmap with a plain information header.
PictureStatus CDibG::ReadBmpBytes(std::span<const uint8_t> file, CPalId* palette, bool create) {
    if (file.size() < kBmpPixels || le::U32(file, kBmpFileHeader) != kInfoHeader) return kRefused;
    return ReadPackedBytes(file.subspan(kBmpFileHeader), palette, create);
}

PictureStatus CDibG::ReadPackedBytes(std::span<const uint8_t> packed, CPalId* palette, bool create) {
    if (packed.size() < kInfoHeader + kColourBytes) return kRefused;
    const uint32_t headerSize = le::U32(packed, 0);
    if (headerSize < kInfoHeader || headerSize > packed.size() - kColourBytes) return kRefused;
    const std::optional<DibHeader> h = CheckDibHeader(packed, 0, headerSize);
    if (!h || !FitsTarget(*this, create, h->width, h->height)) return kRefused;
    TakePalette(palette, packed.subspan(headerSize, kColourBytes));
    if (create) Create(h->width, h->height, palette);
    LoadBits(packed.subspan(headerSize + kColourBytes), kDibBottomUp);
    return kRead;
}

PictureStatus CDibG::ReadPcxBytes(std::span<const uint8_t> file, CPalId* palette, bool create) {
    // Header, at least one coded byte, the marker byte and the palette.
    if (file.size() < kPcxHeader + 1 + kPcxPalette) return kRefused;
    const size_t paletteAt = file.size() - kPcxPalette;
    if (file[paletteAt - 1] != 0x0C) return kRefused;  // no 256-colour palette at the end
    std::span<const uint8_t> coded = file.subspan(kPcxHeader, paletteAt - kPcxHeader);
    // Uncompressed rows end before the palette's marker byte: a short picture must
    // not take the marker for its last pixel.
    if (file[2] == kPcxRaw) coded = coded.first(coded.size() - 1);
    PcxHeader h;
    if (PictureStatus checked = CheckPcxHeader(file, coded.size(), &h); !checked.read) return checked;
    if (!FitsTarget(*this, create, h.width, h.height)) return kRefused;
    TakePalette(palette, QuadsOf(file.subspan(paletteAt)));
    if (create) Create(h.width, h.height, palette);
    const bool decoded = DecodePcxInto(coded, h.runLength, h.bytesPerLine);
    return decoded ? kRead : kRefused;
}

PictureStatus CDibG::DecodePcxBytes(std::span<const uint8_t> image, std::span<const uint8_t> paletteBytes,
                                    CPalId* palette) {
    if (image.size() < kPcxHeader || (!paletteBytes.empty() && paletteBytes.size() < kPcxPalette)) return kRefused;
    const std::span<const uint8_t> coded = image.subspan(kPcxHeader);
    PcxHeader h;
    if (PictureStatus checked = CheckPcxHeader(image, coded.size(), &h); !checked.read) return checked;
    if (!FitsTarget(*this, true, h.width, h.height)) return kRefused;
    if (!paletteBytes.empty()) TakePalette(palette, QuadsOf(paletteBytes));
    Create(h.width, h.height, palette);
    const bool decoded = DecodePcxInto(coded, h.runLength, h.bytesPerLine);
    return decoded ? kRead : kRefused;
}

// False when the coded rows run past the data; the surface is then unchanged.
bool CDibG::DecodePcxInto(std::span<const uint8_t> data, bool runLength, int bytesPerLine) {
    const size_t stride = static_cast<size_t>(stride_);
    // Checked whole first, so that a damaged picture leaves the surface as it was.
    if (!WalkPcxRows(data, runLength, bytesPerLine, GetHeight(), stride, [](size_t, uint8_t, int) {})) return false;
    const size_t end = bits_.size();
    WalkPcxRows(data, runLength, bytesPerLine, GetHeight(), stride, [&](size_t out, uint8_t value, int count) {
        // A run that would pass the end of the pixel memory is cut there.
        const size_t writable = out < end ? std::min(end - out, static_cast<size_t>(count)) : 0;
        if (writable > 0) std::memset(bits_.data() + out, value, writable);
    });
    if (storedHeight_ > 0) FlipVertical();  // bottom-up: the first decoded row becomes the top
    return true;
}
