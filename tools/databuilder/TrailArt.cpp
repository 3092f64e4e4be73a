// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/TrailArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/FieldCamera.h"
#include "tools/databuilder/FixedColours.h"

namespace databuilder {
namespace {


// Trail colours are painted with sharp edges so that every pixel is remappable.
void SharpEllipse(const Canvas& c, double x, double y, double rx, double ry, double turn, Colour colour) {
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    c.SetColour(colour);
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One shoe print in ground units (cells) around its middle, pointing along +v.
void ShoePrint(const Canvas& c, double u, double v, double scaleU, double scaleV) {
    Colour main = FromRgba(TrailColour(false));
    Colour light = FromRgba(TrailColour(true));
    SharpEllipse(c, u * scaleU, -v * scaleV, 0.055 * scaleU, 0.07 * scaleV, 0, main);
    SharpEllipse(c, u * scaleU, -(v - 0.1) * scaleV, 0.045 * scaleU, 0.04 * scaleV, 0, main);
    SharpEllipse(c, u * scaleU, -(v + 0.01) * scaleV, 0.03 * scaleU, 0.04 * scaleV, 0, light);
}

}  // namespace

OriginPicture PaintFootprints(int orientation, double depth) {
    // Across the view a cell spans focal / depth pixels; along the lawn it is
    // foreshortened by eye height / depth.
    double scaleU = FieldCamera::kFocal / depth;
    double scaleV = scaleU * std::min(1.0, FieldCamera::kEyeHeight / depth * 1.3);
    int width = static_cast<int>(std::ceil(scaleU * 0.5)) + 6;
    int height = static_cast<int>(std::ceil(std::max(scaleU, scaleV) * 0.5)) + 6;
    Canvas canvas(width, height);
    cairo_translate(canvas.Cr(), width / 2.0, height / 2.0);
    if (orientation == 0) {
        ShoePrint(canvas, -0.07, -0.06, scaleU, scaleV);
        ShoePrint(canvas, 0.07, 0.08, scaleU, scaleV);
    } else {
        // Pointing right: the prints turned a quarter, so the lawn's foreshortening
        // falls on their width.
        cairo_rotate(canvas.Cr(), std::numbers::pi / 2);
        ShoePrint(canvas, -0.07, -0.06, scaleV, scaleU);
        ShoePrint(canvas, 0.07, 0.08, scaleV, scaleU);
    }
    return {canvas.Image(), width / 2, height / 2};
}

RgbaImage PaintTrailArrow(bool northSouth) {
    int width = northSouth ? 5 : 30;
    int height = northSouth ? 30 : 5;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(cr, 0, 0, width, height);
    canvas.SetColour(FromRgba(TrailColour(false)));
    cairo_fill(cr);
    // A light dotted middle, like stepping stones.
    for (int i = 3; i < std::max(width, height) - 3; i += 6) {
        cairo_rectangle(cr, northSouth ? 1 : i, northSouth ? i : 1, 3, 3);
    }
    canvas.SetColour(FromRgba(TrailColour(true)));
    cairo_fill(cr);
    return canvas.Image();
}

OriginPicture PaintRouteMarker(bool big) {
    int size = big ? 24 : 14;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.Cr();
    double c = size / 2.0;
    double outer = c - 1.5;
    double inner = big ? outer * 0.45 : outer * 0.8;
    cairo_new_path(cr);
    int points = big ? 10 : 16;
    for (int i = 0; i < points; ++i) {
        double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / points;
        double r = i % 2 ? inner : outer;
        if (i == 0) cairo_move_to(cr, c + r * std::cos(a), c + r * std::sin(a));
        else cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
    }
    cairo_close_path(cr);
    canvas.FillAndOutline(big ? Hex(0xffe03a) : Hex(0xff8a1a), kInk, 1.4);
    // The map places 898 six and five pixels up and left of the cell's centre, 899
    // two and one; the origins put both pictures' middles on the centre.
    return big ? OriginPicture{canvas.Image(), size / 2 - 6, size / 2 - 5}
               : OriginPicture{canvas.Image(), size / 2 - 2, size / 2 - 1};
}

}  // namespace databuilder
