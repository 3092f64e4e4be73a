// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/TitlePalette.h"

#include <libimagequant.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "base/ByteOrder.h"
#include "tools/databuilder/FixedColours.h"

namespace databuilder {

namespace {

// Packs a colour into 24 bits; ascending keys order colours by red, then green, then blue.
uint32_t Key(int r, int g, int b) { return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b; }

bool IsRemapEntry(int index) { return index >= kFirstRemapEntry && index <= kLastRemapEntry; }

// A linear scan over FixedColours; FromPictures uses it to keep fixed indexes out of the free
// list.
bool IsFixedEntry(int index) {
    for (const FixedColour& f : FixedColours()) {
        if (f.index == index) return true;
    }
    return false;
}

struct LiqDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
    void operator()(liq_histogram* h) const { liq_histogram_destroy(h); }
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};

// How often each drawn colour occurs over all pictures, in colour order.
std::map<uint32_t, unsigned> Histogram(std::span<const RgbaImage* const> pictures) {
    // Only pixels at least kOpaqueAlpha opaque are counted, and alpha plays no further part: a
    // colour counts the same at alpha 128 and 255.
    std::map<uint32_t, unsigned> counts;
    for (const RgbaImage* image : pictures) {
        for (const Rgba& p : image->pixels) {
            if (p.a >= kOpaqueAlpha) ++counts[Key(p.r, p.g, p.b)];
        }
    }
    return counts;
}

std::vector<Rgba> Quantise(const std::map<uint32_t, unsigned>& counts, int freeEntries) {
    if (counts.empty()) return {};  // no art: the fixed colours alone
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    // The fixed colours are added as fixed entries and take up part of the palette size, so the
    // limit is the free entries plus their count.
    liq_set_max_colors(attr.get(), freeEntries + static_cast<int>(FixedColours().size()));
    liq_set_speed(attr.get(), 3);
    std::unique_ptr<liq_histogram, LiqDeleter> histogram(liq_histogram_create(attr.get()));
    std::vector<liq_histogram_entry> entries;
    entries.reserve(counts.size());
    for (const auto& [key, count] : counts) {
        liq_color c{static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 8),
                    static_cast<unsigned char>(key), 255};
        entries.push_back(liq_histogram_entry{c, count});
    }
    if (!entries.empty() &&
        liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(), static_cast<int>(entries.size()), 0) !=
            LIQ_OK) {
        throw std::runtime_error("the palette quantiser refused the art's colours");
    }
    // Fixed colours are forced into the result. FreeColours later removes them, together with any
    // static colour the quantiser happens to produce.
    for (const FixedColour& f : FixedColours()) {
        liq_histogram_add_fixed_color(histogram.get(), liq_color{f.colour.r, f.colour.g, f.colour.b, 255}, 0);
    }
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK || !raw) {
        throw std::runtime_error("the palette quantiser could not make the title palette");
    }
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    const liq_palette* palette = liq_get_palette(result.get());
    std::vector<Rgba> colours;
    // palette->count can be smaller than the limit; FromPictures fills the shortfall with filler
    // entries.
    for (unsigned i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        colours.push_back(Rgba{c.r, c.g, c.b, 255});
    }
    return colours;
}

bool SameColour(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Free colours: not a fixed colour, not a static colour, each once; darkest first.
std::vector<Rgba> FreeColours(std::vector<Rgba> colours) {
    auto taken = [](Rgba c) {
        for (const FixedColour& f : FixedColours()) {
            if (SameColour(f.colour, c)) return true;
        }
        for (const Rgba& s : StaticColours()) {
            if (SameColour(s, c)) return true;
        }
        return false;
    };
    std::vector<Rgba> free;
    for (Rgba c : colours) {
        if (taken(c)) continue;
        bool seen = std::any_of(free.begin(), free.end(), [&](Rgba f) { return SameColour(f, c); });
        if (!seen) free.push_back(c);
    }
    std::sort(free.begin(), free.end(), [](Rgba a, Rgba b) {
        // Brightness weights are 3, 6 and 1, so pure blue (255) sorts before pure red (765). Equal
        // brightness falls back to Key order, which keeps the order deterministic.
        int la = 3 * a.r + 6 * a.g + a.b, lb = 3 * b.r + 6 * b.g + b.b;
        if (la != lb) return la < lb;
        return Key(a.r, a.g, a.b) < Key(b.r, b.g, b.b);
    });
    return free;
}

int Distance(Rgba a, int r, int g, int b) {
    int dr = a.r - r, dg = a.g - g, db = a.b - b;
    // Squared differences weighted 2, 4 and 3 for red, green and blue; both Nearest and
    // RemapToStatic compare with it.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

}  // namespace

TitlePalette TitlePalette::FromPictures(std::span<const RgbaImage* const> pictures) {
    TitlePalette palette;
    const auto& statics = StaticColours();
    // StaticColours supplies 20 entries: its first ten go to 0..9 and the rest to 246..255. Fixed
    // colours then overwrite their own indexes.
    for (int i = 0; i < 10; ++i) palette.entries_[i] = statics[i];
    for (int i = 0; i < 10; ++i) palette.entries_[246 + i] = statics[10 + i];
    for (const FixedColour& f : FixedColours()) palette.entries_[f.index] = f.colour;

    std::vector<int> freeIndices;
    for (int i = kFirstTitleEntry; i <= kLastTitleEntry; ++i) {
        if (!IsFixedEntry(i)) freeIndices.push_back(i);
    }
    std::vector<Rgba> free = FreeColours(Quantise(Histogram(pictures), static_cast<int>(freeIndices.size())));
    // Free colours fill the free indexes darkest first, in ascending index order, and only the
    // indexes filled here become candidates for Nearest.
    for (size_t k = 0; k < freeIndices.size() && k < free.size(); ++k) {
        palette.entries_[freeIndices[k]] = free[k];
        palette.candidates_.push_back(freeIndices[k]);
    }
    // Entries the art leaves unused get dark colours no picture is mapped to, each
    // different from every other entry.
    uint8_t blue = 24;
    // `blue` carries over between entries, and each filler is written into entries_ before the
    // next check. Successive fillers therefore get rising blue values, e.g. (24,24,24), then
    // (24,24,25), unless those already appear.
    for (size_t k = free.size(); k < freeIndices.size(); ++k) {
        auto taken = [&](Rgba c) {
            return std::any_of(palette.entries_.begin(), palette.entries_.end(), [&](Rgba e) { return SameColour(e, c); });
        };
        while (taken(Rgba{24, 24, blue, 255})) ++blue;
        palette.entries_[freeIndices[k]] = Rgba{24, 24, blue, 255};
    }
    // Fixed entries outside the remap range are candidates too. Sorting lets Nearest's strict
    // comparison settle ties on the lowest index.
    for (const FixedColour& f : FixedColours()) {
        if (!IsRemapEntry(f.index)) palette.candidates_.push_back(f.index);
    }
    std::sort(palette.candidates_.begin(), palette.candidates_.end());
    return palette;
}

std::vector<uint8_t> TitlePalette::PalItem() const {
    std::vector<uint8_t> out;
    // A 2-byte count of 256, then 768 bytes of colour: 770 bytes in all.
    le::AppendS16(out, 256);
    for (const Rgba& c : entries_) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
    return out;
}

uint8_t TitlePalette::Nearest(int r, int g, int b) const {
    // Clamping is needed because dithered wants can fall below 0 or above 255; the cache key is
    // the clamped colour. The cache is mutable so this const method can fill it, and it stays
    // valid because entries_ and candidates_ are set only in FromPictures.
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    uint32_t key = Key(r, g, b);
    auto hit = nearestCache_.find(key);
    if (hit != nearestCache_.end()) return hit->second;
    int best = candidates_.front();
    int bestDistance = Distance(entries_[best], r, g, b);
    for (int i : candidates_) {
        int d = Distance(entries_[i], r, g, b);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    nearestCache_.emplace(key, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
}

int TitlePalette::FixedIndexOf(Rgba colour) const {
    for (const FixedColour& f : FixedColours()) {
        if (IsRemapEntry(f.index) && SameColour(f.colour, colour)) return f.index;
    }
    return -1;
}

std::vector<uint8_t> TitlePalette::RemapToStatic(const RgbaImage& image) const {
    constexpr uint8_t kDialogFace = 7;
    // The output starts at 7 for every pixel, so each transparent pixel keeps entry 7 and only
    // opaque pixels are searched.
    std::vector<uint8_t> out(image.pixels.size(), kDialogFace);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgba& p = image.pixels[i];
        if (p.a < kOpaqueAlpha) continue;
        int best = 0;
        int bestDistance = Distance(entries_[0], p.r, p.g, p.b);
        for (int index = 1; index < 256; ++index) {
            // Jumping from 10 to 246 skips the title entries; ties keep the lowest index.
            if (index == 10) index = 246;  // only the static entries
            const int d = Distance(entries_[static_cast<size_t>(index)], p.r, p.g, p.b);
            if (d < bestDistance) {
                best = index;
                bestDistance = d;
            }
        }
        out[i] = static_cast<uint8_t>(best);
    }
    return out;
}

std::vector<uint8_t> TitlePalette::Remap(const RgbaImage& image, const PictureOptions& options) const {
    if (options.dialogArt) return RemapToStatic(image);
    const int w = image.width;
    std::vector<uint8_t> out(image.pixels.size(), 0);
    // Floyd-Steinberg error of the current and the next row, per channel.
    std::vector<int> error(options.dither ? static_cast<size_t>(w + 2) * 3 * 2 : 0, 0);
    for (int y = 0; y < image.height; ++y) {
        int* current = options.dither ? &error[static_cast<size_t>(y % 2) * (w + 2) * 3] : nullptr;
        int* next = options.dither ? &error[static_cast<size_t>((y + 1) % 2) * (w + 2) * 3] : nullptr;
        // The next row's buffer still holds the row before last, so it is cleared before this row
        // diffuses into it.
        if (next) std::fill(next, next + (w + 2) * 3, 0);
        for (int x = 0; x < w; ++x) {
            const Rgba& p = image.pixels[static_cast<size_t>(y) * w + x];
            // Transparent pixels keep index 0 and neither take nor pass on error; an exact fixed
            // colour keeps its own index in the same way.
            if (p.a < kOpaqueAlpha) continue;
            uint8_t& index = out[static_cast<size_t>(y) * w + x];
            int fixed = options.keepFixedColours ? FixedIndexOf(p) : -1;
            if (fixed >= 0) {
                index = static_cast<uint8_t>(fixed);
                continue;
            }
            int want[3] = {p.r, p.g, p.b};
            if (current) {
                // Error is stored scaled by 16, since the weights 7, 3, 5 and 1 sum to 16, and it
                // is divided when read.
                for (int c = 0; c < 3; ++c) want[c] += current[(x + 1) * 3 + c] / 16;
            }
            index = Nearest(want[0], want[1], want[2]);
            if (!current) continue;
            const Rgba& got = entries_[index];
            int err[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
            for (int c = 0; c < 3; ++c) {
                // Slot x + 2 is the pixel to the right; slots x, x + 1 and x + 2 of the next row
                // are below-left, below and below-right. A red error of 16 sends 112, 48, 80 and
                // 16, i.e. 7, 3, 5 and 1 after division.
                current[(x + 2) * 3 + c] += err[c] * 7;
                next[x * 3 + c] += err[c] * 3;
                next[(x + 1) * 3 + c] += err[c] * 5;
                next[(x + 2) * 3 + c] += err[c];
            }
        }
    }
    return out;
}

}  // namespace databuilder
