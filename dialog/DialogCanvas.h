// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8-bit picture a dialog draws itself into before it is presented on the
// screen: fills, lines, the classic three-dimensional edges, dotted focus frames,
// sprite pictures and text in the dialog's font. Colours are indices of the
// screen's static colours (DialogColours.h), which no scene palette changes.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "platform/display/Display.h"
#include "platform/fonts/Fonts.h"

struct SpriteBits;

// A control's text with its '&' taken out: what is shown, which character is
// underlined (-1: none) and the mnemonic letter in upper case (0: none).
struct Label {
    std::string shown;
    int underline = -1;
    char mnemonic = 0;
};
Label ParseLabel(std::string_view text);

class DialogCanvas {
public:
    DialogCanvas(int width, int height, uint8_t fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    platform::PixelBlock Block() const { return {pixels_.data(), width_, width_, height_}; }

    // Everything is cut to the canvas.
    void Fill(const Rect& area, uint8_t colour);
    void Pixel(int x, int y, uint8_t colour);
    void HLine(int left, int right, int y, uint8_t colour);  // right excluded
    void VLine(int x, int top, int bottom, uint8_t colour);  // bottom excluded
    // A one-pixel frame: top and left edges in one colour, bottom and right in another.
    void Edge(const Rect& area, uint8_t topLeft, uint8_t bottomRight);
    // Every other pixel of a one-pixel frame, as keyboard focus is shown.
    void DottedFrame(const Rect& area, uint8_t colour);
    // Rows of 8-bit indices at (x, y); index 0 left out when transparent.
    void Blit(const SpriteBits& bits, int x, int y, int sourceLeft, int width);
    void Copy(std::span<const uint8_t> indices, int width, int height, int x, int y);
    // Text with the top of its cell at y; the underline of a label's mnemonic sits
    // one pixel under the baseline. Answers the text's width.
    int Text(platform::IFont& font, int x, int y, std::string_view text, uint8_t colour);
    int LabelText(platform::IFont& font, int x, int y, const Label& label, uint8_t colour);

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};
