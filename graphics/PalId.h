// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CPalId: a 256-entry palette. On a display with a hardware palette the made
// palette holds the display's static colours in entries 0-9 and 246-255 and flags
// entries 10..245 for animation, so that fades can change them.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/Types.h"
#include "platform/display/Display.h"

// Palette entry flags, as the platform's logical palettes carry them.
enum PaletteFlags : uint8_t { kPcReserved = 0x01, kPcNoCollapse = 0x04 };

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    Rgb Colour() const { return {red, green, blue}; }
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using PaletteEntries = std::array<PaletteEntry, 256>;

enum PaletteFileKind : int { kPaletteBmpFile = 1, kPalettePcxFile = 2 };

class CPalId {
public:

    CPalId() = default;
    virtual ~CPalId() = default;
    CPalId(const CPalId&) = delete;
    CPalId& operator=(const CPalId&) = delete;

    // Making a palette; each does nothing when the object already holds one.
    void CreateFromRGB(std::span<const uint8_t, 768> triples);
    void CreateFromRGBQuad(std::span<const uint8_t, 1024> quads);
    void CreateFromBGR(std::span<const uint8_t, 768> triples);
    void CreateFromFile(const std::string& path, int kind);
    void CreateFromSystem();

    void DeletePalette();
    bool IsPaletteCreated() const { return created_ != 0; }
    // The 256 entries as blue, green, red, 0; nothing when no palette is made.
    void GetEntriesRGBQuad(std::span<uint8_t, 1024> out) const;

    // Resource error when the file cannot be opened or read.
    void LoadBmpPalette(const std::string& path);
    void LoadPcxPalette(const std::string& path);

    const PaletteEntries& Entries() const { return entries_; }
    platform::HardwarePalette Colours() const;

    // Selects and realises the palette into the view.
    void Realize(platform::IDisplay& display) const;
    // Changes entries first.. (only those flagged for animation) and shows them at
    // once through the view's hardware palette.
    void Animate(platform::IDisplay* display, int first, std::span<const PaletteEntry> entries);

    [[noreturn]] static void ThrowMemory();
    [[noreturn]] static void ThrowResource();

private:
    void Make(PaletteEntries entries);

    PaletteEntries entries_{};
    int created_ = 0;
};
