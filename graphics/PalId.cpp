// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/PalId.h"

#include <vector>

#include "graphics/Exceptions.h"
#include "graphics/DibG.h"
#include "platform/files/Files.h"

namespace {

// step is the bytes per colour and r, g, b are byte offsets inside one colour: for quads, step 4
// with offsets 2, 1, 0 reads red of entry i at 4i + 2. It reads 256 * step bytes, which the
// callers' fixed spans hold exactly.
constexpr PaletteEntries FromBytes(std::span<const uint8_t> bytes, size_t step, int r, int g, int b) {
    PaletteEntries entries{};
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i] = {bytes[step * i + static_cast<size_t>(r)], bytes[step * i + static_cast<size_t>(g)],
                      bytes[step * i + static_cast<size_t>(b)], 0};
    }
    return entries;
}

}  // namespace

void CPalId::ThrowMemory() { throw CVtrExceptionMemory(); }
void CPalId::ThrowResource() { throw CVtrExceptionResource(); }

void CPalId::Make(PaletteEntries entries) {
    // A made palette is never replaced; DeletePalette must come first.
    if (created_) return;
    platform::IDisplay* display = CDibG::State().display;
    // Only with a hardware palette that reserves entries are static colours copied in; otherwise
    // the entries are kept as given, with no flags.
    if (display && display->HasHardwarePalette() && display->ReservedEntries() > 0) {
        // Our hardware palette always takes a realised palette entry for entry, so the
        // system palette needs no emptying first.
        const int size = display->PaletteSize();
        // With 20 reserved entries half is 10: entries 0-9 take system colours 0-9 and entries
        // 246-255 take the last ten system colours.
        const int half = display->ReservedEntries() / 2;
        platform::HardwarePalette system = display->SystemPalette();
        for (int i = 0; i < half; ++i) {
            entries[static_cast<size_t>(i)] = {system[static_cast<size_t>(i)].red, system[static_cast<size_t>(i)].green,
                                               system[static_cast<size_t>(i)].blue, 0};
            const size_t high = static_cast<size_t>(256 - half + i);
            const Rgb& s = system[static_cast<size_t>(size - half + i)];
            entries[high] = {s.red, s.green, s.blue, 0};
        }
        // Flags the entries between the two static blocks, the only ones Animate will change; i <
        // 256 guards a display palette larger than 256.
        for (int i = half; i < size - half && i < 256; ++i) entries[static_cast<size_t>(i)].flags = kPcReserved;
    }
    entries_ = entries;
    created_ = 1;
}

void CPalId::CreateFromRGB(std::span<const uint8_t, 768> triples) { Make(FromBytes(triples, 3, 0, 1, 2)); }
// Quads are stored blue, green, red, so red is read from offset 2.
void CPalId::CreateFromRGBQuad(std::span<const uint8_t, 1024> quads) { Make(FromBytes(quads, 4, 2, 1, 0)); }
void CPalId::CreateFromBGR(std::span<const uint8_t, 768> triples) { Make(FromBytes(triples, 3, 2, 1, 0)); }

// Any other kind makes no palette and raises nothing.
void CPalId::CreateFromFile(const std::string& path, int kind) {
    if (kind == kPaletteBmpFile) LoadBmpPalette(path);
    if (kind == kPalettePcxFile) LoadPcxPalette(path);
}

void CPalId::CreateFromSystem() {
    platform::IDisplay* display = CDibG::State().display;
    // Without a view the platform's initial hardware palette stands in.
    platform::HardwarePalette system = display ? display->SystemPalette() : platform::InitialHardwarePalette();
    PaletteEntries entries{};
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = {system[i].red, system[i].green, system[i].blue, 0};
    Make(entries);
}

void CPalId::DeletePalette() {
    entries_ = {};
    created_ = 0;
}

void CPalId::GetEntriesRGBQuad(std::span<uint8_t, 1024> out) const {
    // out is left untouched when no palette is made.
    if (!created_) return;
    uint8_t* quad = out.data();
    for (const PaletteEntry& e : entries_) {
        quad[0] = e.blue;
        quad[1] = e.green;
        quad[2] = e.red;
        // Flags are not written: the fourth byte is always 0.
        quad[3] = 0;
        quad += 4;
    }
}

void CPalId::LoadBmpPalette(const std::string& path) {
    platform::BinaryFile file;
    std::array<uint8_t, 1024> quads;
    // The 1024 quad bytes are read at a fixed offset of 54; a failed open, seek or short read
    // raises the resource error.
    if (!file.Open(path) || !file.Seek(54) || !file.Read(quads.data(), quads.size())) ThrowResource();
    CreateFromRGBQuad(quads);
}

void CPalId::LoadPcxPalette(const std::string& path) {
    platform::BinaryFile file;
    if (!file.Open(path)) ThrowResource();
    // The palette is taken as the last 768 bytes of the file.
    std::optional<uint64_t> length = file.SeekEnd();
    std::array<uint8_t, 768> triples;
    // A file too short to hold a palette is refused rather than read before its start.
    if (!length || *length < triples.size() || !file.Seek(*length - triples.size()) ||
        !file.Read(triples.data(), triples.size())) {
        ThrowResource();
    }
    CreateFromRGB(triples);
}

platform::HardwarePalette CPalId::Colours() const {
    platform::HardwarePalette colours;
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = entries_[i].Colour();
    return colours;
}

void CPalId::Realize(platform::IDisplay& display) const {
    platform::HardwarePalette colours = Colours();
    display.RealizePalette(colours);
}

void CPalId::Animate(platform::IDisplay* display, int first, std::span<const PaletteEntry> entries) {
    // Without a palette or with a negative first nothing is changed or shown.
    if (!created_ || first < 0) return;
    // Entries past 255 are dropped: first 250 with 10 entries uses only 6.
    for (size_t i = 0; i < entries.size() && first + i < entries_.size(); ++i) {
        PaletteEntry& entry = entries_[first + i];
        // Entries not flagged keep their colour, yet are still sent to the view below with that
        // unchanged colour.
        if (!(entry.flags & kPcReserved)) continue;
        entry.red = entries[i].red;
        entry.green = entries[i].green;
        entry.blue = entries[i].blue;
    }
    // Without a view the stored entries are still changed.
    if (!display) return;
    std::vector<Rgb> colours;
    for (size_t i = 0; i < entries.size() && first + i < entries_.size(); ++i) colours.push_back(entries_[first + i].Colour());
    display->AnimatePalette(first, colours);
}
