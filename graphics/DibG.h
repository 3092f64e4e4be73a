// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CDibG: the title's off-screen picture, an 8-bit surface in memory with its own
// colour table and the palette it was made for. All drawing is done by byte loops on
// the pixel memory through the row table; the platform display only shows it.
//
// Row order is class-wide: bottom-up (the default, picture row 0 is the last row in
// memory) or top-down. Every pixel address comes from the row table, so the two
// orders behave the same. WinG does not exist on this platform: the plain route is
// always taken.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/Types.h"
#include "graphics/SpriteBits.h"
#include "platform/display/Display.h"

class CPalId;

enum DibRowOrder : int { kDibBottomUp = 1, kDibTopDown = 2 };
enum DibLoadKind : int { kDibBmpFile = 1, kDibPcxFile = 2, kDibResource = 4 };

// What a picture reader made of its bytes: read, or refused, with a reason a
// person can be told (a fixed text) when there is one.
struct PictureStatus {
    bool read = false;
    const char* reason = nullptr;
};

// The corners of GetRect are inclusive, unlike every other rectangle of the title.
struct InclusiveRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const InclusiveRect&, const InclusiveRect&) = default;
};

class CDibG {
public:
    static constexpr size_t kColourTableSize = 1024;
    // Bytes of one stored row of 8-bit pixels: rows are padded to 4 bytes.
    static constexpr int StrideOf(int width) { return ((width * 8 + 31) / 32) * 4; }

    // Class-wide state, set up by StaticInit before any surface exists.
    struct ClassState {
        int orientation = kDibBottomUp;  // DibOrientation
        bool wingInUse = false;
        bool paletteDevice = false;
        platform::IDisplay* display = nullptr;  // the view; none in tools
        // SharedColorTable: the screen palette as colours (a colour's index is its
        // place in the table).
        std::array<Rgb, 256> sharedColours{};
        // Sounded when a sprite's pixels cannot be had; the sound layer sets it.
        std::function<void()> warningBeep;
    };

    // display may be null (tools): then no hardware palette is assumed. WinG is
    // never loaded here; the profile message and forced order only apply to it.
    static void StaticInit(platform::IDisplay* display, const char* profileMessage, bool wingOff, int forcedOrder);
    static void StaticExit();
    static ClassState& State();
    // For tests and tools: choose the row order before surfaces are made.
    static void SetDibOrientation(int order) { State().orientation = order; }

    CDibG() = default;
    virtual ~CDibG() { Destroy(); }
    CDibG(const CDibG&) = delete;
    CDibG& operator=(const CDibG&) = delete;

    // State.
    bool IsValid() const { return width_ > 0 && GetHeight() > 0 && !bits_.empty() && !rowTable_.empty(); }
    bool IsCreated() const { return created_ != 0; }

    // Creation. A second Create does nothing. Sizes that cannot be made raise the
    // out-of-memory error.
    void Create(int width, int height, CPalId* palette);
    void Destroy();

    // Copies between surfaces.
    void CopyFrom(const CDibG& source, bool withColours);
    void LoadBits(std::span<const uint8_t> pixels, int rowOrder);

    // Whole-surface operations.
    void FlipVertical();
    void Fill(uint8_t index);

    // Sizes and addresses.
    InclusiveRect GetRect() const { return {0, 0, width_ - 1, GetHeight() - 1}; }
    Point GetSize() const { return {width_, GetHeight()}; }
    Rect Bounds() const { return {0, 0, width_, GetHeight()}; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return storedHeight_ < 0 ? -storedHeight_ : storedHeight_; }
    int GetStride() const { return stride_; }
    size_t GetImageSize() const { return static_cast<size_t>(GetHeight()) * static_cast<size_t>(stride_); }
    uint8_t* GetBits() { return bits_.data(); }
    const uint8_t* GetBits() const { return bits_.data(); }
    CPalId* GetPalette() const { return palette_; }
    const std::array<uint8_t, kColourTableSize>& ColourTable() const { return colourTable_; }
    std::array<uint8_t, kColourTableSize>& ColourTable() { return colourTable_; }

    uint32_t RowOffset(int y) const { return rowTable_[static_cast<size_t>(y)]; }
    uint8_t* RowAddress(int y) { return bits_.data() + RowOffset(y); }
    const uint8_t* RowAddress(int y) const { return bits_.data() + RowOffset(y); }
    size_t PixelOffsetXY(int x, int y) const { return RowOffset(y) + static_cast<size_t>(x); }
    uint8_t GetPixelXY(int x, int y) const { return RowAddress(y)[x]; }
    uint8_t GetPixel(Point p) const { return GetPixelXY(p.x, p.y); }
    void SetPixelXY(int x, int y, uint8_t index) { RowAddress(y)[x] = index; }
    void SetPixel(Point p, uint8_t index) { SetPixelXY(p.x, p.y, index); }
    // Distance in memory from one picture row to the next one down.
    std::ptrdiff_t RowStep() const { return storedHeight_ < 0 ? stride_ : -static_cast<std::ptrdiff_t>(stride_); }

    // Colour matching over the class-wide SharedColorTable; entry 0 never matches.
    static uint8_t NearestColor(Rgb colour);
    static uint8_t FindColor(Rgb colour);

    // Rectangle copies from another surface (or this one). The caller passes
    // rectangles inside both surfaces; whatever lies outside is cut off.
    void CopyRect(const CDibG& source, Point from, Point to, Point size);
    void CopyRectTransparent(const CDibG& source, Point from, Point to, Point size);
    void StretchCopy(const CDibG& source, Rect destination, Rect sourceRect);

    // Sprite blits. Without pixels the warning beep sounds and nothing is drawn.
    // Parts outside the surface are never written.
    void DrawSprite(const SpriteBits& sprite, Point position, bool useHotSpot);
    void DrawSpriteClipped(const SpriteBits& sprite, Point position, const Rect& clip, bool useHotSpot);
    void DrawSpriteRemapped(const SpriteBits& sprite, Point position, const Rect& clip,
                            std::span<const uint8_t, 256> table, bool useHotSpot);

    // Presentation to the view, scaled when the sizes differ.
    void StretchToDevice(platform::IDisplay& device, const Rect& destination, const Rect& source) const;

    // Picture files: creating forms and reloading forms (same size only). Every
    // failure raises the resource error and leaves a reloaded surface unchanged.
    void Load(const std::string& source, CPalId* palette, int kind);
    void Reload(const std::string& source, CPalId* palette, int kind);
    void LoadBmpFile(const std::string& path, CPalId* palette);
    void ReloadBmpFile(const std::string& path, CPalId* palette);
    void LoadPcxFile(const std::string& path, CPalId* palette);
    void ReloadPcxFile(const std::string& path, CPalId* palette);
    // A PCX file image in memory; paletteBytes (768 bytes of red, green, blue) may be empty.
    void DecodePcx(std::span<const uint8_t> image, std::span<const uint8_t> paletteBytes, CPalId* palette);
    // A packed bitmap (information header, 1024 colour bytes, bottom-up rows), as the
    // program's own bitmap resources hold them.
    void LoadResourceBitmap(std::span<const uint8_t> packed, CPalId* palette);
    void ReloadResourceBitmap(std::span<const uint8_t> packed, CPalId* palette);
    // The readers behind the forms above, on bytes in memory: a refusal is their
    // status rather than an error raised, and leaves the surface unchanged. create
    // chooses the creating form or the reloading form.
    PictureStatus ReadBmpBytes(std::span<const uint8_t> file, CPalId* palette, bool create);
    PictureStatus ReadPcxBytes(std::span<const uint8_t> file, CPalId* palette, bool create);
    PictureStatus ReadPackedBytes(std::span<const uint8_t> packed, CPalId* palette, bool create);
    PictureStatus DecodePcxBytes(std::span<const uint8_t> image, std::span<const uint8_t> paletteBytes, CPalId* palette);

    [[noreturn]] static void ThrowMemory();
    [[noreturn]] static void ThrowResource();

protected:
    void SetWidth(int width);
    void SetHeight(int height);
    void SetPalette(CPalId* palette);
    void AllocateBits();
    void BuildRowTable();

private:
    struct PictureFile;
    void TakePalette(CPalId* palette, std::span<const uint8_t> quads);
    bool DecodePcxInto(std::span<const uint8_t> data, bool runLength, int bytesPerLine);
    void BlitSprite(const SpriteBits& sprite, Point corner, const Rect& clip, const uint8_t* table);

    int32_t width_ = 0;
    int32_t storedHeight_ = 0;  // negative when rows are stored top-down
    int stride_ = 0;
    std::vector<uint8_t> bits_;
    std::vector<uint32_t> rowTable_;
    std::array<uint8_t, kColourTableSize> colourTable_{};
    int created_ = 0;
    CPalId* palette_ = nullptr;
};
