// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/DialogCanvas.h"

#include <algorithm>
#include <cctype>

#include "graphics/SpriteBits.h"
#include "platform/fonts/MonoBitmap.h"

// Each '&' is dropped and the character after it is kept. The first such character that is not '&'
// sets underline and the upper-case mnemonic, and later marks only lose their '&'. A lone '&' at
// the end is dropped. "Save &as" gives "Save as" with underline 5 and mnemonic 'A'.
Label ParseLabel(std::string_view text) {
    Label label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            label.shown.push_back(text[i]);
            continue;
        }
        if (i + 1 >= text.size()) break;
        ++i;
        if (text[i] != '&' && label.underline < 0) {
            label.underline = static_cast<int>(label.shown.size());
            label.mnemonic = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        }
        label.shown.push_back(text[i]);
    }
    return label;
}

// Negative sizes become 0, which gives an empty canvas where every drawing call is cut away.
DialogCanvas::DialogCanvas(int width, int height, uint8_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

// The area is cut to the canvas first, so rows and columns outside it are skipped rather than
// written out of bounds.
void DialogCanvas::Fill(const Rect& area, uint8_t colour) {
    Rect cut = area.Intersect({0, 0, width_, height_});
    for (int y = cut.top; y < cut.bottom; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + cut.left, cut.Width(), colour);
    }
}

void DialogCanvas::Pixel(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void DialogCanvas::HLine(int left, int right, int y, uint8_t colour) { Fill({left, y, right, y + 1}, colour); }

void DialogCanvas::VLine(int x, int top, int bottom, uint8_t colour) { Fill({x, top, x + 1, bottom}, colour); }

// The top and left lines stop one pixel short, so the top-right and bottom-left corners take the
// bottom-right colour.
void DialogCanvas::Edge(const Rect& r, uint8_t topLeft, uint8_t bottomRight) {
    if (r.IsEmpty()) return;
    HLine(r.left, r.right - 1, r.top, topLeft);
    VLine(r.left, r.top, r.bottom - 1, topLeft);
    HLine(r.left, r.right, r.bottom - 1, bottomRight);
    VLine(r.right - 1, r.top, r.bottom, bottomRight);
}

// The parity comes from canvas coordinates, so a frame moved by one pixel dots the opposite
// pixels. The side loops skip the top and bottom rows so the corners are not visited twice.
void DialogCanvas::DottedFrame(const Rect& r, uint8_t colour) {
    if (r.IsEmpty()) return;
    // The pixels of the frame on the even squares of a checkerboard.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) Pixel(x, y, colour);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

// Copies source columns sourceLeft up to sourceLeft + width (capped at the bitmap's width) of
// every row to (x, y), stepping rows by stride. It stops when an index would pass the pixel data,
// and skips index 0 when the bitmap is transparent.
void DialogCanvas::Blit(const SpriteBits& bits, int x, int y, int sourceLeft, int width) {
    if (bits.pixels.empty()) return;
    const int right = std::min(sourceLeft + width, bits.width);
    for (int row = 0; row < bits.height; ++row) {
        for (int col = std::max(0, sourceLeft); col < right; ++col) {
            size_t at = static_cast<size_t>(row) * static_cast<size_t>(bits.stride) + static_cast<size_t>(col);
            if (at >= bits.pixels.size()) return;
            uint8_t index = bits.pixels[at];
            if (index == 0 && bits.transparent) continue;
            Pixel(x + col - sourceLeft, y + row, index);
        }
    }
}

// Draws nothing unless there are at least width * height indices. Every index is drawn, with no
// transparency.
void DialogCanvas::Copy(std::span<const uint8_t> indices, int width, int height, int x, int y) {
    if (width <= 0 || height <= 0 || indices.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) Pixel(x + col, y + row, indices[static_cast<size_t>(row) * width + col]);
    }
}

// The text is drawn into a mono bitmap two pixels wider than its measured width, leaving room for
// glyphs that overhang, and the black pixels are copied in colour. The answer is the measured
// width without those two pixels; a zero width or height draws nothing.
int DialogCanvas::Text(platform::IFont& font, int x, int y, std::string_view text, uint8_t colour) {
    const int width = font.TextWidth(text);
    const int height = font.Metrics().height;
    if (width <= 0 || height <= 0) return width;
    platform::MonoBitmap bitmap(width + 2, height);
    font.DrawText(bitmap, 0, 0, text);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width + 2; ++col) {
            if (bitmap.IsBlack(col, row)) Pixel(x + col, y + row, colour);
        }
    }
    return width;
}

// The underline starts at the width of the text before the marked character and is as long as that
// character's width, drawn at ascent + 1 below y. An underline index outside the text draws none.
int DialogCanvas::LabelText(platform::IFont& font, int x, int y, const Label& label, uint8_t colour) {
    const int width = Text(font, x, y, label.shown, colour);
    if (label.underline >= 0 && label.underline < static_cast<int>(label.shown.size())) {
        std::string_view shown = label.shown;
        const int start = font.TextWidth(shown.substr(0, static_cast<size_t>(label.underline)));
        const int length = font.TextWidth(shown.substr(static_cast<size_t>(label.underline), 1));
        HLine(x + start, x + start + length, y + font.Metrics().ascent + 1, colour);
    }
    return width;
}
