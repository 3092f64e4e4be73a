// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cairo drawing surface that hands its picture over as straight RGBA: the field's
// pictures are drawn with cairo calls in code, from the camera model's numbers.

#include <cairo.h>

#include <memory>

#include "tools/databuilder/ModuleData.h"

namespace databuilder {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB and an optional alpha.
constexpr Colour Hex(unsigned rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// The dark brown of the outlines of the drawn items, figures and rewards.
inline constexpr Colour kInk = Hex(0x33241a);

inline Colour FromRgba(Rgba c) { return {c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }

// Path pieces: an ellipse, and a star of `points` points whose first points up
// (turned by `turn` radians).
void AddEllipse(cairo_t* cr, double x, double y, double rx, double ry);
void AddStar(cairo_t* cr, double x, double y, double outer, double inner, int points = 5, double turn = 0);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void SetColour(Colour c) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }
    // Fills the current path, then strokes it with a dark outline of `lineWidth`.
    void FillAndOutline(Colour fill, Colour outline, double lineWidth) const;

    RgbaImage Image() const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace databuilder
