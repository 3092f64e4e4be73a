// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/DibG.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "base/RowCopy.h"
#include "graphics/Exceptions.h"
#include "graphics/PalId.h"
#include "graphics/PaletteEffects.h"

namespace {

// Larger pictures than this are refused as out of memory: the row offsets are 32-bit.
constexpr int64_t kMaxImageBytes = int64_t{1} << 30;

// 16 pixels at a time: a vector of the compiler (GCC and Clang lower it to SSE2 or
// NEON instructions, or to plain code where there are none).
using Pixels16 = uint8_t __attribute__((vector_size(16)));

Pixels16 Load16(const uint8_t* at) {
    Pixels16 pixels;
    std::memcpy(&pixels, at, sizeof pixels);
    return pixels;
}

void Store16(uint8_t* at, Pixels16 pixels) { std::memcpy(at, &pixels, sizeof pixels); }

// The pixels of `over` that are not 0 (the see-through index), the others of `under`.
Pixels16 Over(Pixels16 over, Pixels16 under) {
    const Pixels16 opaque = reinterpret_cast<Pixels16>(over != 0);  // 0xFF where not 0
    return (over & opaque) | (under & ~opaque);
}

// Copies the bytes of `in` that are not 0 over `out`. A frame with many sprites
// spends most of its time here, hence the vectors.
void CopyOpaqueBytes(uint8_t* out, const uint8_t* in, size_t width) {
    constexpr size_t kStep = sizeof(Pixels16);
    // A row shorter than 16 bytes cannot take even one vector without reading and writing past its
    // end, so it goes byte by byte.
    if (width < kStep) {
        for (size_t x = 0; x < width; ++x) {
            if (in[x] != 0) out[x] = in[x];
        }
        return;
    }
    size_t x = 0;
    // The loop stops with 17 to 32 bytes left on rows longer than 32, or leaves the whole 16..32
    // otherwise; for width 40, x=0 runs (40 > 32), x=16 stops with 24 left, front covers 16..31
    // and back 24..39, overlapping at 24..31.
    for (; width - x > 2 * kStep; x += kStep) Store16(out + x, Over(Load16(in + x), Load16(out + x)));
    // The last 16 to 32 bytes as two vectors, the second ending at the row's end.
    // Where they overlap both hold the same result; reading both before writing
    // either keeps the processor from waiting for a half-overlapping store.
    const size_t last = width - kStep;
    const Pixels16 front = Over(Load16(in + x), Load16(out + x));
    const Pixels16 back = Over(Load16(in + last), Load16(out + last));
    Store16(out + x, front);
    Store16(out + last, back);
}

// Every byte of in indexes the table, so all values 0..255 are looked up; with transparent, index
// 0 leaves the target byte as it was instead of being remapped.
void RemapRow(uint8_t* out, const uint8_t* in, size_t width, const uint8_t* table, bool transparent) {
    for (size_t x = 0; x < width; ++x) {
        const uint8_t s = in[x];
        if (transparent && s == 0) continue;
        out[x] = table[s];
    }
}

}  // namespace

// A function-local static: one ClassState shared by every surface, built on the first call.
CDibG::ClassState& CDibG::State() {
    static ClassState state;
    return state;
}

// A null display leaves paletteDevice false; otherwise it is true only when the display has a
// hardware palette and reserves entries. Surfaces made afterwards are laid out bottom-up, since
// orientation is fixed here.
void CDibG::StaticInit(platform::IDisplay* display, const char* /*profileMessage*/, bool /*wingOff*/,
                       int /*forcedOrder*/) {
    // WinG is absent here: the plain route is taken, as when the library fails to
    // load, so the profile message and forced row order have nothing to act on.
    ClassState& state = State();
    state.orientation = kDibBottomUp;
    state.wingInUse = false;
    state.display = display;
    state.paletteDevice = display && display->HasHardwarePalette() && display->ReservedEntries() > 0;
    state.sharedColours = {};
}

// Orientation and sharedColours are left as they were; only the display, the palette-device flag
// and the warning beep are cleared.
void CDibG::StaticExit() {
    ClassState& state = State();
    state.display = nullptr;
    state.paletteDevice = false;
    state.warningBeep = nullptr;
}

void CDibG::ThrowMemory() { throw CVtrExceptionMemory(); }
void CDibG::ThrowResource() { throw CVtrExceptionResource(); }

void CDibG::SetWidth(int width) {
    width_ = width;
    stride_ = StrideOf(width);
}

// The sign of storedHeight_ records the memory row order that BuildRowTable and LoadBits read:
// negative for top-down, positive for bottom-up.
void CDibG::SetHeight(int height) { storedHeight_ = State().orientation == kDibTopDown ? -height : height; }

// New pixels are all index 0, and a failed allocation surfaces as the engine's memory exception
// rather than std::bad_alloc.
void CDibG::AllocateBits() {
    try {
        bits_.assign(GetImageSize(), 0);
    } catch (const std::bad_alloc&) {
        ThrowMemory();
    }
}

// rowTable_[y] is the byte offset of screen row y: top-down memory puts row y at y x stride,
// bottom-up counts from the end, so height 3 with stride 8 gives {16, 8, 0}. The 2^30 byte ceiling
// of Create keeps these 32-bit offsets in range.
void CDibG::BuildRowTable() {
    const int height = GetHeight();
    try {
        rowTable_.resize(static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        ThrowMemory();
    }
    for (int i = 0; i < height; ++i) {
        uint32_t offset = static_cast<uint32_t>(i) * static_cast<uint32_t>(stride_);
        if (storedHeight_ < 0) {
            rowTable_[static_cast<size_t>(i)] = offset;
        } else {
            rowTable_[static_cast<size_t>(height - 1 - i)] = offset;
        }
    }
}

// On a palette device the colour table holds indices rather than colours; elsewhere it takes the
// palette's RGB entries. A null palette keeps the old table and leaves the shared palette
// untouched.
void CDibG::SetPalette(CPalId* palette) {
    palette_ = palette;
    if (State().paletteDevice) {
        // The table holds the palette indices 0..255, two 16-bit ones per word.
        for (size_t i = 0; i < 256; ++i) {
            colourTable_[2 * i] = static_cast<uint8_t>(i);
            colourTable_[2 * i + 1] = 0;
        }
    } else if (palette) {
        palette->GetEntriesRGBQuad(colourTable_);
    }
    if (palette) SetSharedPalette(*palette);
}

void CDibG::Create(int width, int height, CPalId* palette) {
    // A surface already made is not resized; Destroy must come first.
    if (created_) return;
    // The size is checked before any member changes, so a refused size leaves the surface as it
    // was; the product is taken in 64 bits so it cannot overflow int.
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536 ||
        int64_t{StrideOf(width)} * height > kMaxImageBytes) {
        ThrowMemory();
    }
    // BuildRowTable reads stride_ and storedHeight_, so it has to follow SetWidth and SetHeight.
    SetWidth(width);
    SetHeight(height);
    SetPalette(palette);
    AllocateBits();
    BuildRowTable();
    created_ = 1;
}

// Assigning empty containers frees their storage; width, stride and palette remain, and clearing
// created_ lets Create run again.
void CDibG::Destroy() {
    bits_ = {};
    rowTable_ = {};
    created_ = 0;
}

void CDibG::CopyFrom(const CDibG& source, bool withColours) {
    if (&source == this) return;
    // An unmade surface takes the source's size and palette; one already made keeps its own size,
    // and a size mismatch returns without copying anything.
    if (!created_ && source.IsValid()) Create(source.GetWidth(), source.GetHeight(), source.palette_);
    if (!IsValid() || !source.IsValid()) ThrowMemory();
    if (width_ != source.width_ || GetHeight() != source.GetHeight()) return;
    // With equal row steps the buffer is copied whole; otherwise each row goes through RowAddress
    // on both sides, so source row y lands on row y here.
    if (RowStep() == source.RowStep()) {
        bits_ = source.bits_;
    } else {
        for (int y = 0; y < GetHeight(); ++y) std::memcpy(RowAddress(y), source.RowAddress(y), static_cast<size_t>(stride_));
    }
    if (withColours) colourTable_ = source.colourTable_;
}

void CDibG::LoadBits(std::span<const uint8_t> pixels, int rowOrder) {
    const size_t size = GetImageSize();
    // A short buffer is a resource fault, not a memory one; bytes beyond the image size are
    // ignored.
    if (pixels.size() < size || !IsValid()) ThrowResource();
    const bool memoryBottomUp = storedHeight_ > 0;
    // The same order copies at once; otherwise input row i is stored as row height-1-i, so with
    // height 2 the first input row becomes the second stored row.
    if ((rowOrder == kDibBottomUp) == memoryBottomUp) {
        std::memcpy(bits_.data(), pixels.data(), size);
        return;
    }
    const int height = GetHeight();
    for (int i = 0; i < height; ++i) {
        std::memcpy(&bits_[static_cast<size_t>(height - 1 - i) * stride_], &pixels[static_cast<size_t>(i) * stride_],
                    static_cast<size_t>(stride_));
    }
}

void CDibG::FlipVertical() {
    const int height = GetHeight();
    if (bits_.empty()) return;
    // Row i swaps with row height-1-i over the first half; the middle row of an odd height stays
    // put.
    for (int i = 0; i < height / 2; ++i) {
        std::swap_ranges(RowAddress(i), RowAddress(i) + stride_, RowAddress(height - 1 - i));
    }
}

void CDibG::Fill(uint8_t index) { std::fill(bits_.begin(), bits_.end(), index); }

uint8_t CDibG::NearestColor(Rgb colour) {
    const auto& table = State().sharedColours;
    // The sum of absolute channel differences is at most 765, so 29999 is always beaten at index 1
    // and the answer is in 1..255; index 0, the see-through index, is never chosen, and ties keep
    // the lower index.
    int best = 29999;
    uint8_t bestIndex = 255;
    for (int i = 1; i < 256; ++i) {
        const Rgb& e = table[static_cast<size_t>(i)];
        int distance = std::abs(e.blue - colour.blue) + std::abs(e.green - colour.green) + std::abs(e.red - colour.red);
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<uint8_t>(i);
        }
    }
    return bestIndex;
}

uint8_t CDibG::FindColor(Rgb colour) {
    const auto& table = State().sharedColours;
    // An exact match at the lowest index from 1 wins before any distance is measured.
    for (int i = 1; i < 256; ++i) {
        if (table[static_cast<size_t>(i)] == colour) return static_cast<uint8_t>(i);
    }
    return NearestColor(colour);
}

namespace {

// The part of a rectangle copy that lies inside both surfaces, as (from, to, size).
bool CutCopy(const Rect& sourceBounds, const Rect& targetBounds, Point& from, Point& to, Point& size) {
    // Clipped to the source, moved to target coordinates and clipped again, then moved back, so
    // from, to and size name the same pixels: from (-5,0), to (10,10), size (20,4) becomes from
    // (0,0), to (15,10), size (15,4) on a large enough target.
    Rect source = Rect{from.x, from.y, from.x + size.x, from.y + size.y}.Intersect(sourceBounds);
    Rect target = source.Offset(to.x - from.x, to.y - from.y).Intersect(targetBounds);
    if (target.IsEmpty()) return false;
    Rect cutSource = target.Offset(from.x - to.x, from.y - to.y);
    from = {cutSource.left, cutSource.top};
    to = {target.left, target.top};
    size = {target.Width(), target.Height()};
    return true;
}

}  // namespace

void CDibG::CopyRect(const CDibG& source, Point from, Point to, Point size) {
    if (!IsValid() || !source.IsValid() || !CutCopy(source.Bounds(), Bounds(), from, to, size)) return;
    const size_t width = static_cast<size_t>(size.x);
    if (&source != this) {
        for (int row = 0; row < size.y; ++row) {
            base::CopyRow(RowAddress(to.y + row) + to.x, source.RowAddress(from.y + row) + from.x, width);
        }
        return;
    }
    // Within one surface: rows in the order that reads each before it is written
    // over, and memmove for a row that overlaps itself.
    const bool upward = to.y > from.y;
    for (int i = 0; i < size.y; ++i) {
        int row = upward ? size.y - 1 - i : i;
        std::memmove(RowAddress(to.y + row) + to.x, source.RowAddress(from.y + row) + from.x, width);
    }
}

void CDibG::CopyRectTransparent(const CDibG& source, Point from, Point to, Point size) {
    if (!IsValid() || !source.IsValid() || !CutCopy(source.Bounds(), Bounds(), from, to, size)) return;
    // Index 0 is skipped so the target shows through; unlike BlitSprite this goes byte by byte.
    for (int row = size.y - 1; row >= 0; --row) {
        const uint8_t* in = source.RowAddress(from.y + row) + from.x;
        uint8_t* out = RowAddress(to.y + row) + to.x;
        for (int x = 0; x < size.x; ++x) {
            if (in[x] != 0) out[x] = in[x];
        }
    }
}

namespace {

Rect Normalised(Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

}  // namespace

void CDibG::StretchCopy(const CDibG& source, Rect destination, Rect sourceRect) {
    destination = Normalised(destination);
    sourceRect = Normalised(sourceRect);
    if (destination.IsEmpty() || !IsValid() || !source.IsValid()) return;
    // Steps are 16.16 fixed point: source width 100 into destination width 200 gives (100 << 16) /
    // 200 = 32768, half a source pixel per destination pixel.
    const int64_t xStep = (int64_t{sourceRect.right - sourceRect.left} << 16) / (destination.right - destination.left);
    const int64_t yStep = (int64_t{sourceRect.bottom - sourceRect.top} << 16) / (destination.bottom - destination.top);
    int64_t xStart = 0;
    int64_t yAccumulator = 0;
    // Destination pixels left of or above the surface are dropped, and the accumulator is advanced
    // past them so the rest stay aligned with the source.
    if (destination.left < 0) {
        xStart = -int64_t{destination.left} * xStep;
        destination.left = 0;
    }
    if (destination.top < 0) {
        yAccumulator = -int64_t{destination.top} * yStep;
        destination.top = 0;
    }
    destination.right = std::min(destination.right, width_);
    destination.bottom = std::min(destination.bottom, GetHeight());
    const Rect readable = source.Bounds();
    for (int y = destination.top; y < destination.bottom; ++y, yAccumulator += yStep) {
        const int64_t sy = sourceRect.top + (yAccumulator >> 16);
        // The source rectangle is not clipped; rows and columns outside the source are skipped
        // pixel by pixel, leaving those target pixels as they were.
        if (sy < readable.top || sy >= readable.bottom) continue;
        const uint8_t* in = source.RowAddress(static_cast<int>(sy));
        uint8_t* out = RowAddress(y);
        int64_t xAccumulator = xStart;
        for (int x = destination.left; x < destination.right; ++x, xAccumulator += xStep) {
            const int64_t sx = sourceRect.left + (xAccumulator >> 16);
            if (sx >= readable.left && sx < readable.right) out[x] = in[sx];
        }
    }
}

void CDibG::BlitSprite(const SpriteBits& sprite, Point corner, const Rect& clip, const uint8_t* table) {
    // An empty sprite draws nothing and sounds the warning beep when one is set.
    if (sprite.pixels.empty()) {
        if (State().warningBeep) State().warningBeep();
        return;
    }
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.stride < sprite.width || !IsValid()) return;
    // Only the rows that the pixel data really holds are drawn.
    if (sprite.pixels.size() < static_cast<size_t>(sprite.width)) return;
    // The last row needs only width bytes, not a full stride: width 10, stride 12 and 34 bytes
    // give (34 - 10) / 12 + 1 = 3 rows, at offsets 0, 12 and 24.
    const size_t held = (sprite.pixels.size() - static_cast<size_t>(sprite.width)) / static_cast<size_t>(sprite.stride) + 1;
    const int rows = static_cast<int>(std::min(held, static_cast<size_t>(sprite.height)));
    // The drawn area is the sprite cut by the caller's clip and then by the surface.
    Rect area = Rect{corner.x, corner.y, corner.x + sprite.width, corner.y + rows}.Intersect(clip).Intersect(Bounds());
    if (area.IsEmpty()) return;
    const size_t width = static_cast<size_t>(area.Width());
    for (int y = area.top; y < area.bottom; ++y) {
        // The offsets skip the rows and columns the clip cut from the sprite's top and left.
        const uint8_t* in = sprite.pixels.data() + static_cast<size_t>(y - corner.y) * static_cast<size_t>(sprite.stride) +
                            (area.left - corner.x);
        uint8_t* out = RowAddress(y) + area.left;
        // A table takes precedence and handles transparency itself; without one, transparent
        // sprites take the vector path and opaque ones copy whole rows.
        if (table) {
            RemapRow(out, in, width, table, sprite.transparent);
        } else if (sprite.transparent) {
            CopyOpaqueBytes(out, in, width);
        } else {
            std::memcpy(out, in, width);
        }
    }
}

namespace {

Point Corner(const SpriteBits& sprite, Point position, bool useHotSpot) {
    // With the hot spot, position names the sprite's origin point: position (100, 50) and origin
    // (8, 8) give the corner (92, 42).
    return useHotSpot ? Point{position.x - sprite.originX, position.y - sprite.originY} : position;
}

}  // namespace

void CDibG::DrawSprite(const SpriteBits& sprite, Point position, bool useHotSpot) {
    BlitSprite(sprite, Corner(sprite, position, useHotSpot), Bounds(), nullptr);
}

void CDibG::DrawSpriteClipped(const SpriteBits& sprite, Point position, const Rect& clip, bool useHotSpot) {
    BlitSprite(sprite, Corner(sprite, position, useHotSpot), clip, nullptr);
}

void CDibG::DrawSpriteRemapped(const SpriteBits& sprite, Point position, const Rect& clip,
                               std::span<const uint8_t, 256> table, bool useHotSpot) {
    // The span's fixed extent of 256 guarantees the table covers every byte value RemapRow can
    // look up.
    BlitSprite(sprite, Corner(sprite, position, useHotSpot), clip, table.data());
}

void CDibG::StretchToDevice(platform::IDisplay& device, const Rect& destination, const Rect& source) const {
    if (!IsValid() || destination.IsEmpty()) return;
    Rect cut = source.Intersect(Bounds());
    if (cut.IsEmpty()) return;
    Rect target = destination;
    if (cut != source) {
        // Keep the scale: the destination shrinks with the source.
        if (destination.Width() == source.Width() && destination.Height() == source.Height()) {
            target = cut.Offset(destination.left - source.left, destination.top - source.top);
        } else {
            return;  // a scaled copy from outside the surface has nothing sensible to show
        }
    }
    // The block starts at the cut's first row and column and steps by RowStep, so the device reads
    // only pixels inside the surface.
    platform::PixelBlock block{RowAddress(cut.top) + cut.left, RowStep(), cut.Width(), cut.Height()};
    device.Present(block, target);
}
