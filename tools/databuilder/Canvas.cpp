// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/Canvas.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace databuilder {

void AddEllipse(cairo_t* cr, double x, double y, double rx, double ry) {
    // The save and restore bracket the scale, so the unit circle's arc becomes an rx by ry
    // ellipse. Later drawing and line widths are not stretched. The new sub-path avoids a line
    // joining it to the current point.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

void AddStar(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    // The loop visits 2 * points corners, outer at even i and inner at odd i, each pi / points
    // apart. With points 5 they are 36 degrees apart. Starting at turn - pi/2 puts the first tip
    // straight up in cairo's downward y.
    for (int i = 0; i < 2 * points; ++i) {
        double a = turn - std::numbers::pi / 2 + i * std::numbers::pi / points;
        double r = i % 2 ? inner : outer;
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // A failed create still returns a surface object, and it must be destroyed here because the
    // destructor does not run when the constructor throws.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        throw std::runtime_error("cannot make a drawing surface");
    }
    cr_ = cairo_create(surface_);
    // Round joins and caps apply to every later stroke on this canvas.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::FillAndOutline(Colour fill, Colour outline, double lineWidth) const {
    SetColour(fill);
    // The path is preserved so the stroke follows the same path, and the stroke then clears it.
    // The outline is drawn over the fill.
    cairo_fill_preserve(cr_);
    SetColour(outline);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

// Cairo keeps premultiplied native-endian ARGB words; the builder wants straight RGBA.
RgbaImage Canvas::Image() const {
    // Flushing makes pending drawing reach the memory read below.
    cairo_surface_flush(surface_);
    RgbaImage image{width_, height_, std::vector<Rgba>(static_cast<size_t>(width_) * height_)};
    const int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are addressed by cairo's stride, which can be wider than width * 4 bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t argb = row[x];
            // Reading each pixel as a native uint32 puts alpha in the top byte on either byte
            // order.
            uint8_t a = static_cast<uint8_t>(argb >> 24);
            Rgba& out = image.pixels[static_cast<size_t>(y) * width_ + x];
            out.a = a;
            // Fully transparent pixels keep the colour they were constructed with, which also
            // avoids dividing by zero.
            if (a == 0) continue;
            // Undoes premultiplication with rounding: a stored 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128.
            auto straight = [a](uint32_t v) { return static_cast<uint8_t>(((v & 0xFF) * 255 + a / 2) / a); };
            out.r = straight(argb >> 16);
            out.g = straight(argb >> 8);
            out.b = straight(argb);
        }
    }
    return image;
}

}  // namespace databuilder
