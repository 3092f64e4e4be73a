// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/Horizon.h"

#include <cmath>
#include <numbers>

#include "tools/databuilder/Canvas.h"

namespace databuilder {
namespace {

// The horizon line is the panorama's bottom edge. Every height above the ground is drawn at y =
// kBase - height.
constexpr double kBase = kPanoramaHeight;  // the horizon line, at the bottom
constexpr Colour kHorizonOutline = Hex(0x3d2a1e);
constexpr Colour kSkyTop = Hex(0x5fb8ec);
constexpr Colour kSkyLow = Hex(0xc9ecfb);
constexpr Colour kFarHill = Hex(0x9fd08a);
constexpr Colour kNearHill = Hex(0x7fbf55);
constexpr Colour kCloud = Hex(0xffffff);
constexpr Colour kSun = Hex(0xffd93b);

// cairo_new_sub_path keeps the arc from being joined to the previous point by a line. This lets
// several circles form one path that is filled and outlined together.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

// Starts with cairo_new_path, which drops any path still pending, and closes back to the first
// point.
void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    cairo_new_path(cr);
    bool first = true;
    for (auto [x, y] : points) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void DrawSky(const Canvas& c) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kBase);
    cairo_pattern_add_color_stop_rgb(sky, 0, kSkyTop.r, kSkyTop.g, kSkyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, kSkyLow.r, kSkyLow.g, kSkyLow.b);
    // The rectangle spans three panorama widths, -width..2 x width, so the gradient covers the
    // canvas wherever it is drawn. The pattern is destroyed only after the fill has used it.
    cairo_rectangle(c.Cr(), -kPanoramaWidth, 0, 3 * kPanoramaWidth, kBase);
    cairo_set_source(c.Cr(), sky);
    cairo_fill(c.Cr());
    cairo_pattern_destroy(sky);
}

void DrawSun(const Canvas& c, double x, double y) {
    cairo_t* cr = c.Cr();
    cairo_set_line_width(cr, 2.5);
    c.SetColour(Hex(0xffc21a));
    // Twelve rays, one every 30 degrees, are stroked from radius 15 to 21. The disc of radius 12
    // is then drawn over their inner ends.
    for (int i = 0; i < 12; ++i) {
        double a = i * std::numbers::pi / 6;
        cairo_move_to(cr, x + std::cos(a) * 15, y + std::sin(a) * 15);
        cairo_line_to(cr, x + std::cos(a) * 21, y + std::sin(a) * 21);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    Circle(cr, x, y, 12);
    c.FillAndOutline(kSun, Hex(0xe89a12), 1.5);
}

void DrawCloud(const Canvas& c, double x, double y, double size) {
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    Circle(cr, x, y, 7 * size);
    Circle(cr, x + 9 * size, y - 4 * size, 9 * size);
    Circle(cr, x + 20 * size, y, 7 * size);
    Circle(cr, x + 10 * size, y + 3 * size, 7 * size);
    c.SetColour(Hex(0x9cc9e4));
    cairo_set_line_width(cr, 2.0);
    // The outline is stroked first and the fill laid over it. The fill hides the inner halves of
    // the strokes and the arcs where the circles overlap, so only the cloud's outer edge shows.
    cairo_stroke_preserve(cr);
    c.SetColour(kCloud);
    cairo_fill(cr);
}

// A soft line of hills: a sum of slow waves that joins up all the way round.
double HillHeight(double x, double base, double a1, int w1, double a2, int w2, double phase) {
    // t runs from 0 to 2 pi over one panorama width. Because w1 and w2 are integers, the height at
    // x and at x + kPanoramaWidth is the same, so the ridge joins at north. For example, x = 328,
    // a quarter turn, gives t = pi / 2.
    double t = x / kPanoramaWidth * 2 * std::numbers::pi;
    return base + a1 * std::sin(w1 * t + phase) + a2 * std::sin(w2 * t + 2 * phase);
}

void DrawHills(const Canvas& c, double base, double a1, int w1, double a2, int w2, double phase, Colour fill) {
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    // The shape starts and ends 2 pixels below the canvas. Its bottom edge and the outline along
    // it therefore never show.
    cairo_move_to(cr, -kPanoramaWidth, kBase + 2);
    // The ridge is sampled every 4 pixels over three widths, 985 points for a width of 1312. This
    // covers every place a repeated copy would, so DrawHills needs no Repeated.
    for (int x = -kPanoramaWidth; x <= 2 * kPanoramaWidth; x += 4) {
        cairo_line_to(cr, x, kBase - HillHeight(x, base, a1, w1, a2, w2, phase));
    }
    cairo_line_to(cr, 2 * kPanoramaWidth, kBase + 2);
    cairo_close_path(cr);
    c.FillAndOutline(fill, Hex(0x4c8a36), 1.2);
}

void DrawBush(const Canvas& c, double x, double y, double size) {
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    Circle(cr, x - 3 * size, y, 3.5 * size);
    Circle(cr, x + 3 * size, y, 3.5 * size);
    Circle(cr, x, y - 3 * size, 4 * size);
    c.FillAndOutline(Hex(0x4f9c3a), Hex(0x2f5e24), 1.0);
}

// North: a white windmill with a red cap and four sails.
void DrawWindmill(const Canvas& c, double x) {
    cairo_t* cr = c.Cr();
    // The foot stands 6 pixels above the bottom edge, so the near hills can overlap it.
    double foot = kBase - 6;
    Poly(cr, {{x - 11, foot}, {x + 11, foot}, {x + 7, foot - 40}, {x - 7, foot - 40}});
    c.FillAndOutline(Hex(0xfbf4e6), kHorizonOutline, 1.6);
    Poly(cr, {{x - 10, foot - 39}, {x + 10, foot - 39}, {x, foot - 52}});
    c.FillAndOutline(Hex(0xd9432f), kHorizonOutline, 1.6);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 3.5, foot - 12, 7, 12);
    c.FillAndOutline(Hex(0x8a5a33), kHorizonOutline, 1.2);
    cairo_new_path(cr);
    Circle(cr, x, foot - 26, 3);
    c.FillAndOutline(Hex(0x8ecdf0), kHorizonOutline, 1.0);
    double hubY = foot - 40;
    for (int i = 0; i < 4; ++i) {
        // Sails are set at 45, 135, 225 and 315 degrees, an X shape. save/restore keeps each
        // rotation from adding to the next.
        double a = std::numbers::pi / 4 + i * std::numbers::pi / 2;
        cairo_save(cr);
        cairo_translate(cr, x, hubY);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_rectangle(cr, 3, -3.5, 24, 7);
        c.FillAndOutline(Hex(0xf3e3c3), kHorizonOutline, 1.3);
        cairo_move_to(cr, 3, 0);
        cairo_line_to(cr, 27, 0);
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, 3 + 6 * k, -3.5);
            cairo_line_to(cr, 3 + 6 * k, 3.5);
        }
        c.SetColour(Hex(0x9a7450));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    Circle(cr, x, hubY, 2.5);
    c.FillAndOutline(Hex(0x6b4a2e), kHorizonOutline, 1.0);
}

// East: a red barn with a white cross on its door.
void DrawBarn(const Canvas& c, double x) {
    cairo_t* cr = c.Cr();
    double foot = kBase - 5;
    // The roof is drawn as a separate band over the walls. Its outer edge overhangs the walls by 4
    // pixels on each side.
    Poly(cr, {{x - 24, foot}, {x + 24, foot}, {x + 24, foot - 22}, {x, foot - 38}, {x - 24, foot - 22}});
    c.FillAndOutline(Hex(0xd23c2c), kHorizonOutline, 1.6);
    Poly(cr, {{x - 28, foot - 20}, {x, foot - 41}, {x + 28, foot - 20}, {x + 24, foot - 20}, {x, foot - 36},
              {x - 24, foot - 20}});
    c.FillAndOutline(Hex(0x7a4a3a), kHorizonOutline, 1.4);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 9, foot - 18, 18, 18);
    c.FillAndOutline(Hex(0xf6efe2), kHorizonOutline, 1.4);
    cairo_move_to(cr, x - 9, foot - 18);
    cairo_line_to(cr, x + 9, foot);
    cairo_move_to(cr, x + 9, foot - 18);
    cairo_line_to(cr, x - 9, foot);
    c.SetColour(Hex(0xd23c2c));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 4, foot - 31, 8, 7);
    c.FillAndOutline(Hex(0xf1c95a), kHorizonOutline, 1.2);
}

// South: a pond with reeds and lily pads.
void DrawPond(const Canvas& c, double x) {
    cairo_t* cr = c.Cr();
    double y = kBase - 6;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The unit circle is scaled into an ellipse, 38 by 7, and the transform is restored before
    // FillAndOutline. cairo reads the line width in the current user space at stroke time, so the
    // outline keeps an even width instead of being stretched.
    cairo_scale(cr, 38, 7);
    cairo_new_path(cr);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    c.FillAndOutline(Hex(0x4aa8e0), Hex(0x2b6f9c), 1.6);
    cairo_save(cr);
    cairo_translate(cr, x - 6, y - 2);
    cairo_scale(cr, 14, 2);
    cairo_new_path(cr);
    Circle(cr, 0, 0, 1);
    cairo_restore(cr);
    c.SetColour(Hex(0xa9dcf7));
    cairo_fill(cr);
    for (double lx : {-20.0, 14.0}) {
        cairo_save(cr);
        cairo_translate(cr, x + lx, y + 1);
        cairo_scale(cr, 4, 1.6);
        cairo_new_path(cr);
        Circle(cr, 0, 0, 1);
        cairo_restore(cr);
        c.FillAndOutline(Hex(0x5caa3c), Hex(0x2f5e24), 0.8);
    }
    for (int i = 0; i < 9; ++i) {
        // Five reeds stand left of the pond, at x - 46 .. x - 32, and four stand right, at x + 30
        // .. x + 40.5. Their heights are 14 + (7i mod 9): i = 0, 1, 2 give 14, 21, 19.
        double rx = x + (i < 5 ? -46 + i * 3.5 : 30 + (i - 5) * 3.5);
        double height = 14 + (i * 7) % 9;
        cairo_move_to(cr, rx, y + 2);
        cairo_curve_to(cr, rx, y - height / 2, rx + (i % 2 ? 2 : -2), y - height, rx + (i % 2 ? 3 : -1), y - height);
        c.SetColour(Hex(0x3f8a2e));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Only even-numbered reeds get a brown head, placed at the top of the stem.
        if (i % 2 == 0) {
            cairo_save(cr);
            cairo_translate(cr, rx - 0.5, y - height + 2);
            cairo_scale(cr, 1.8, 4);
            cairo_new_path(cr);
            Circle(cr, 0, 0, 1);
            cairo_restore(cr);
            c.FillAndOutline(Hex(0x8a5a2e), kHorizonOutline, 0.7);
        }
    }
}

// West: a big round tree with red apples.
void DrawBigTree(const Canvas& c, double x) {
    cairo_t* cr = c.Cr();
    double foot = kBase - 5;
    Poly(cr, {{x - 5, foot}, {x + 5, foot}, {x + 3.5, foot - 24}, {x - 3.5, foot - 24}});
    c.FillAndOutline(Hex(0x8b5a2b), kHorizonOutline, 1.5);
    cairo_new_path(cr);
    Circle(cr, x - 14, foot - 34, 14);
    Circle(cr, x + 14, foot - 34, 14);
    Circle(cr, x, foot - 48, 17);
    Circle(cr, x, foot - 30, 13);
    c.FillAndOutline(Hex(0x3f9b3a), Hex(0x24541f), 1.6);
    cairo_new_path(cr);
    Circle(cr, x - 5, foot - 52, 7);
    c.SetColour(Hex(0x63b94f));
    cairo_fill(cr);
    // Each apple is a new path. If it were not, FillAndOutline would refill the crown along with
    // it.
    for (auto [ax, ay] : {std::pair{-15.0, -36.0}, {12.0, -42.0}, {-2.0, -30.0}, {18.0, -29.0}, {4.0, -56.0}}) {
        cairo_new_path(cr);
        Circle(cr, x + ax, foot + ay, 2.6);
        c.FillAndOutline(Hex(0xe23a2a), Hex(0x7a1a12), 0.8);
    }
}

// Things that stand at one place of the horizon; drawn once for each turn round so
// that shapes crossing north join up.
void DrawFeatures(const Canvas& c) {
    // Clouds placed near the right edge also show at the left edge through the shifted copies that
    // Repeated draws.
    DrawSun(c, 470, 22);
    DrawCloud(c, 80, 20, 1.0);
    DrawCloud(c, 260, 30, 0.8);
    DrawCloud(c, 560, 16, 1.1);
    DrawCloud(c, 770, 28, 0.9);
    DrawCloud(c, 1070, 18, 1.0);
    DrawCloud(c, 1220, 32, 0.7);
}

void DrawLandmarks(const Canvas& c) {
    for (double bx : {130.0, 210.0, 430.0, 520.0, 790.0, 880.0, 1130.0, 1250.0}) DrawBush(c, bx, kBase - 7, 1.0);
    // The landmarks stand at 0, 328, 656 and 984, one in each facing's centre. The windmill at x =
    // 0 is split by the edge, and its copy at x = 1312 gives the other half at the right edge.
    DrawWindmill(c, 0 * kPanoramaQuarter);
    DrawBarn(c, 1 * kPanoramaQuarter);
    DrawPond(c, 2 * kPanoramaQuarter);
    DrawBigTree(c, 3 * kPanoramaQuarter);
}

void Repeated(const Canvas& c, void (*draw)(const Canvas&)) {
    // Three copies are drawn, shifted by -width, 0 and +width, so a shape crossing either edge
    // also appears at the opposite edge. save/restore undoes each translation before the next
    // copy.
    for (int shift : {-kPanoramaWidth, 0, kPanoramaWidth}) {
        cairo_save(c.Cr());
        cairo_translate(c.Cr(), shift, 0);
        draw(c);
        cairo_restore(c.Cr());
    }
}

}  // namespace

RgbaImage PaintPanorama() {
    // The layers are drawn back to front: sky, then sun and clouds, then far and near hills, then
    // landmarks. A later layer hides an earlier one where they overlap.
    Canvas canvas(kPanoramaWidth, kPanoramaHeight);
    DrawSky(canvas);
    Repeated(canvas, DrawFeatures);
    // The hills' waves join up by themselves all the way round.
    DrawHills(canvas, 17, 7, 3, 4, 5, 0.6, kFarHill);
    DrawHills(canvas, 8, 4, 4, 3, 7, 1.9, kNearHill);
    Repeated(canvas, DrawLandmarks);
    return canvas.Image();
}

RgbaImage PanoramaSlice(const RgbaImage& panorama, int from, int width) {
    RgbaImage slice{width, panorama.height, std::vector<Rgba>(static_cast<size_t>(width) * panorama.height)};
    for (int y = 0; y < panorama.height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The double modulo gives a column in 0..width - 1 even for a negative start. For
            // example, from = -164 with width 1312 gives -164 % 1312 = -164, then +1312 = 1148, so
            // x = 0 reads column 1148. A slice wider than the panorama repeats it.
            int source = ((from + x) % panorama.width + panorama.width) % panorama.width;
            slice.pixels[static_cast<size_t>(y) * width + x] =
                panorama.pixels[static_cast<size_t>(y) * panorama.width + source];
        }
    }
    return slice;
}

}  // namespace databuilder
