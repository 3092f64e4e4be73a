// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/WalkerArt.h"

#include <cmath>
#include <numbers>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/FixedColours.h"

namespace databuilder {
namespace {

// Plain colours for the walker's skin, hair, trousers and shoes and for the hint arrows; no colour
// remap touches these, while the shirt takes marble colour 0's pair in Torso and Sleeve.
constexpr Colour kSkin = Hex(0xf6c79a);
constexpr Colour kHair = Hex(0x6b3f1f);
constexpr Colour kHairLight = Hex(0x8c5a30);
constexpr Colour kTrousers = Hex(0x3b5fb0);
constexpr Colour kShoe = Hex(0x5a3a24);
constexpr Colour kYellow = Hex(0xffd23a);
constexpr Colour kOrange = Hex(0xff9a1a);



void RoundedBar(cairo_t* cr, double x0, double y0, double x1, double y1, double radius) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, 2 * radius);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// A limb: a thick rounded stroke with an outline.
void Limb(const Canvas& c, double x0, double y0, double x1, double y1, double radius, Colour fill, double line) {
    cairo_t* cr = c.Cr();
    RoundedBar(cr, x0, y0, x1, y1, radius + line / 2);
    c.SetColour(kInk);
    cairo_stroke(cr);
    RoundedBar(cr, x0, y0, x1, y1, radius - line / 2);
    c.SetColour(fill);
    cairo_stroke(cr);
}

// Remappable areas get sharp edges, so that every pixel holds an exact marble colour.
void SharpFill(const Canvas& c, Colour colour) {
    // Uses fill_preserve so the caller can still stroke or reuse the path, and puts the earlier
    // antialias mode back so that only this one fill is hard-edged.
    cairo_t* cr = c.Cr();
    cairo_antialias_t before = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    c.SetColour(colour);
    cairo_fill_preserve(cr);
    cairo_set_antialias(cr, before);
}

void Torso(const Canvas& c, double line) {
    cairo_t* cr = c.Cr();
    Colour main = FromRgba(MarbleMainColour(0));
    Colour light = FromRgba(MarbleLightColour(0));
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 92);
    cairo_curve_to(cr, 20, 70, 22, 54, 34, 50);
    cairo_line_to(cr, 66, 50);
    cairo_curve_to(cr, 78, 54, 80, 70, 76, 92);
    cairo_close_path(cr);
    SharpFill(c, main);
    // SharpFill keeps its path, so it is cleared here before each stripe builds its own.
    cairo_new_path(cr);
    // Two light stripes across the shirt.
    for (double y : {62.0, 76.0}) {
        // Each stripe is clipped to the body shape inside save/restore, so the 6-unit band across
        // x 0..100 only colours shirt pixels and the clip is gone before the next stripe.
        cairo_save(cr);
        cairo_move_to(cr, 24, 92);
        cairo_curve_to(cr, 20, 70, 22, 54, 34, 50);
        cairo_line_to(cr, 66, 50);
        cairo_curve_to(cr, 78, 54, 80, 70, 76, 92);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, y, 100, 6);
        SharpFill(c, light);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    // The clip and restore discarded the body path, so it is rebuilt; the ink outline is stroked
    // last with antialiasing, covering the hard edge of the shirt fill.
    cairo_move_to(cr, 24, 92);
    cairo_curve_to(cr, 20, 70, 22, 54, 34, 50);
    cairo_line_to(cr, 66, 50);
    cairo_curve_to(cr, 78, 54, 80, 70, 76, 92);
    cairo_close_path(cr);
    c.SetColour(kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void Sleeve(const Canvas& c, double x0, double y0, double x1, double y1, double line) {
    Colour main = FromRgba(MarbleMainColour(0));
    cairo_t* cr = c.Cr();
    RoundedBar(cr, x0, y0, x1, y1, 8 + line / 2);
    c.SetColour(kInk);
    cairo_stroke(cr);
    // Only the inner shirt-coloured stroke is drawn without antialiasing, so its remappable pixels
    // are exact while the ink rim stays smooth; the sleeve radius is always 8.
    cairo_antialias_t before = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    RoundedBar(cr, x0, y0, x1, y1, 8 - line / 2);
    c.SetColour(main);
    cairo_stroke(cr);
    cairo_set_antialias(cr, before);
}

void Head(const Canvas& c, double line) {
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    // The ears are filled first so the head ellipse drawn next covers their inner halves; the
    // light patch on the hair has no outline.
    AddEllipse(cr, 27, 30, 6, 8);
    AddEllipse(cr, 73, 30, 6, 8);
    c.FillAndOutline(kSkin, kInk, line);
    cairo_new_path(cr);
    AddEllipse(cr, 50, 27, 23, 24);
    c.FillAndOutline(kHair, kInk, line);
    cairo_new_path(cr);
    AddEllipse(cr, 44, 16, 9, 6);
    c.SetColour(kHairLight);
    cairo_fill(cr);
    // A little tuft on the crown.
    cairo_move_to(cr, 50, 4);
    cairo_curve_to(cr, 54, -4, 62, -2, 60, 4);
    c.SetColour(kInk);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

void Legs(const Canvas& c, double line) {
    // Legs and shoes are painted before everything else, so the torso, which reaches down to y 92,
    // later covers the tops of the legs at y 90.
    Limb(c, 38, 90, 36, 112, 9, kTrousers, line);
    Limb(c, 62, 90, 64, 112, 9, kTrousers, line);
    cairo_new_path(c.Cr());
    AddEllipse(c.Cr(), 35, 116, 10, 5);
    AddEllipse(c.Cr(), 65, 116, 10, 5);
    c.FillAndOutline(kShoe, kInk, line);
}

// The child from behind in a 100 x 120 box (feet at the bottom), arms down or up.
void DrawChild(const Canvas& c, bool armsUp, bool wave, double line) {
    Legs(c, line);
    if (armsUp) {
        // With wave the left hand rises 4 units and the right one drops 4, a tilt that tells the
        // waving picture from the plain cheering one.
        double lift = wave ? 4 : 0;
        Sleeve(c, 30, 56, 14, 30 - lift, line);
        Sleeve(c, 70, 56, 86, 30 + lift, line);
        cairo_new_path(c.Cr());
        AddEllipse(c.Cr(), 12, 20 - lift, 7, 7);
        AddEllipse(c.Cr(), 88, 20 + lift, 7, 7);
        c.FillAndOutline(kSkin, kInk, line);
    } else {
        Sleeve(c, 28, 58, 20, 84, line);
        Sleeve(c, 72, 58, 80, 84, line);
        cairo_new_path(c.Cr());
        AddEllipse(c.Cr(), 19, 92, 6, 6);
        AddEllipse(c.Cr(), 81, 92, 6, 6);
        c.FillAndOutline(kSkin, kInk, line);
    }
    // The torso goes over the sleeve ends at the shoulders, and the head, whose ellipse reaches y
    // 51, goes last over the collar at y 50.
    Torso(c, line);
    Head(c, line);
}

// Per pose, the horizontal and vertical scale of the 100 x 120 design box and which arm drawing
// DrawChild uses.
struct PoseLayout {
    double scaleX;
    double scaleY;
    bool armsUp;
    bool wave;
};

// kStanding falls to the default; kBumpSquashed alone scales unevenly, 0.7 wide by 0.5 tall, which
// squashes the child.
PoseLayout LayoutOf(FigurePose pose) {
    switch (pose) {
        case FigurePose::kBumpNear: return {0.62, 0.62, true, false};
        case FigurePose::kBumpSquashed: return {0.7, 0.5, false, false};
        case FigurePose::kCheerUp: return {0.84, 0.84, true, false};
        case FigurePose::kCheerWave: return {0.84, 0.84, true, true};
        default: return {0.84, 0.84, false, false};
    }
}


void CurvedArrow(const Canvas& c, double width, double height, bool right) {
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    // For a left arrow the drawing is mirrored about the canvas's vertical middle (x becomes width
    // - x), so one set of path coordinates serves both directions; save/restore undoes the mirror.
    if (!right) {
        cairo_translate(cr, width, 0);
        cairo_scale(cr, -1, 1);
    }
    double cx = width / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, 10, height - 8);
    // The shaft is stroked twice along one preserved path, 11 wide in ink then 7 wide in yellow,
    // leaving a 2-unit ink rim each side; the head triangle is drawn afterwards so it covers the
    // shaft's end near x = width - 26.
    cairo_curve_to(cr, 20, 6, width - 40, 2, width - 26, height * 0.45);
    cairo_set_line_width(cr, 11);
    c.SetColour(kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 7);
    c.SetColour(kYellow);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, width - 40, height * 0.42);
    cairo_line_to(cr, width - 4, height * 0.40);
    cairo_line_to(cr, width - 22, height - 4);
    cairo_close_path(cr);
    c.FillAndOutline(kYellow, kInk, 2.5);
    (void)cx;
    cairo_restore(cr);
}

}  // namespace

OriginPicture PaintFigure(FigurePose pose) {
    PoseLayout layout = LayoutOf(pose);
    constexpr double kTop = 40;  // design room above the head for raised arms
    // The canvas holds the scaled 100 x (120 + kTop) box plus a 2-pixel margin on each side; at
    // the standing scale 0.84 that is 84 + 4 = 88 wide by ceil(134.4) + 4 = 139 tall.
    int width = static_cast<int>(std::ceil(100 * layout.scaleX)) + 4;
    int height = static_cast<int>(std::ceil((120 + kTop) * layout.scaleY)) + 4;
    Canvas canvas(width, height);
    // Design point (0, 0) lands at (2, 2 + kTop x scaleY), leaving kTop scaled units above the
    // box; dividing the line width by scaleY keeps outlines near 1.6 pixels after scaling.
    cairo_translate(canvas.Cr(), 2, 2 + kTop * layout.scaleY);
    cairo_scale(canvas.Cr(), layout.scaleX, layout.scaleY);
    DrawChild(canvas, layout.armsUp, layout.wave, 1.6 / layout.scaleY);
    // The origin is that same point rounded: at 0.84, 40 x 0.84 = 33.6 rounds to 34, giving (2,
    // 36).
    return {canvas.Image(), 2, 2 + static_cast<int>(std::lround(kTop * layout.scaleY))};
}

RgbaImage PaintMarker(int angle) {
    Canvas canvas(34, 32);
    cairo_t* cr = canvas.Cr();
    cairo_translate(cr, 17, 16);
    // Steps of pi/8; cairo's y axis points down, so a positive rotation turns clockwise, and angle
    // 4 swings the tip at (0, -15) round to point east. The dart is filled first and the head
    // circle at (0, 6) over its back.
    cairo_rotate(cr, angle * std::numbers::pi / 8);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -15);
    cairo_line_to(cr, 11, 4);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, -11, 4);
    cairo_close_path(cr);
    canvas.FillAndOutline(kOrange, kInk, 1.6);
    cairo_new_path(cr);
    AddEllipse(cr, 0, 6, 7, 7);
    canvas.FillAndOutline(kHair, kInk, 1.6);
    cairo_new_path(cr);
    AddEllipse(cr, -2, 4, 2.5, 2);
    canvas.SetColour(kHairLight);
    cairo_fill(cr);
    return canvas.Image();
}

RgbaImage PaintCompassStrip() {
    Canvas canvas(340, 14);
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, 340, 14);
    canvas.SetColour(Hex(0xfff4d6));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    canvas.SetColour(Hex(0xb08a5a));
    // Ticks every 31 pixels from x 19 to 329; the half-pixel offset centres each 1-pixel line on a
    // pixel column so it stays crisp.
    for (int x = 19; x < 340; x += 31) {
        cairo_move_to(cr, x + 0.5, 4);
        cairo_line_to(cr, x + 0.5, 10);
    }
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    const char* letters[] = {"W", "N", "E", "S", "W", "N"};
    for (int i = 0; i < 6; ++i) {
        // Letters sit 62 pixels apart, on every second tick, starting at x -12, left of the
        // strip's edge; then N, E, S, W, N fall at 50, 112, 174, 236 and 298.
        double x = -12 + 62 * i;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, letters[i], &extents);
        canvas.SetColour(letters[i][0] == 'N' ? Hex(0xd8322a) : Hex(0x3a2a1c));
        // Subtracting half the ink width and the x bearing centres each glyph on x; all letters
        // share the baseline y 12.
        cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, 12);
        cairo_show_text(cr, letters[i]);
    }
    return canvas.Image();
}

RgbaImage PaintTurnIndicator(bool right) {
    Canvas canvas(110, 34);
    // The canvas width must equal the width passed in, since CurvedArrow mirrors a left arrow
    // about it.
    CurvedArrow(canvas, 110, 34, right);
    return canvas.Image();
}

RgbaImage PaintSideHint(bool right) {
    Canvas canvas(62, 60);
    cairo_t* cr = canvas.Cr();
    // Mirroring about x = 31 makes the left hint from the right one's coordinates.
    if (!right) {
        cairo_translate(cr, 62, 0);
        cairo_scale(cr, -1, 1);
    }
    // Two chevrons 22 pixels apart, the orange one painted over the yellow one where they overlap;
    // each has its tip at (36, 30) and its notch at (16, 30), both shifted by dx.
    for (double dx : {0.0, 22.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6 + dx, 6);
        cairo_line_to(cr, 36 + dx, 30);
        cairo_line_to(cr, 6 + dx, 54);
        cairo_line_to(cr, 16 + dx, 30);
        cairo_close_path(cr);
        canvas.FillAndOutline(dx == 0 ? kYellow : kOrange, kInk, 2.5);
    }
    return canvas.Image();
}

RgbaImage PaintBurst(BurstKind kind) {
    switch (kind) {
        case BurstKind::kFreeBoing: {
            // Spinning stars above the walker's head.
            Canvas canvas(80, 50);
            cairo_t* cr = canvas.Cr();
            cairo_new_path(cr);
            // The thin orbit ellipse is stroked before the stars so the stars cover it where they
            // cross.
            AddEllipse(cr, 40, 28, 34, 12);
            cairo_set_line_width(cr, 2);
            canvas.SetColour(Hex(0x8a6a3a));
            cairo_stroke(cr);
            for (auto [x, y, r] : {std::tuple{12.0, 26.0, 9.0}, {40.0, 14.0, 11.0}, {68.0, 26.0, 9.0}, {40.0, 40.0, 8.0}}) {
                cairo_new_path(cr);
                AddStar(cr, x, y, r, r * 0.45);
                canvas.FillAndOutline(kYellow, kInk, 1.8);
            }
            return canvas.Image();
        }
        case BurstKind::kFreeImpact: {
            Canvas canvas(56, 44);
            cairo_new_path(canvas.Cr());
            // Two stars share one centre: a white outlined one, then a smaller orange one filled
            // over its middle with no outline.
            AddStar(canvas.Cr(), 28, 22, 21, 10, 5, 0.2);
            canvas.FillAndOutline(Hex(0xffffff), kInk, 2.2);
            cairo_new_path(canvas.Cr());
            AddStar(canvas.Cr(), 28, 22, 12, 6, 5, 0.2);
            canvas.SetColour(kOrange);
            cairo_fill(canvas.Cr());
            return canvas.Image();
        }
        case BurstKind::kGuidedSwirl: {
            Canvas canvas(70, 44);
            cairo_t* cr = canvas.Cr();
            cairo_new_path(cr);
            // 61 points of a spiral: the angle steps 0.3 rad to 18 rad, nearly three turns, as the
            // radius grows from 2 to 21.2; x is stretched 1.5 times, so it spans 35 ± 31.8 and y
            // 22 ± 21.2, within the 70 x 44 canvas.
            for (int i = 0; i <= 60; ++i) {
                double a = i * 0.3;
                double r = 2 + i * 0.32;
                double x = 35 + r * std::cos(a) * 1.5;
                double y = 22 + r * std::sin(a);
                if (i == 0) cairo_move_to(cr, x, y);
                else cairo_line_to(cr, x, y);
            }
            cairo_set_line_width(cr, 5);
            canvas.SetColour(kInk);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 2.5);
            canvas.SetColour(Hex(0x9ad8ff));
            cairo_stroke(cr);
            return canvas.Image();
        }
        // kGuidedPuff and any other value: three overlapping ellipses in one path, filled and
        // outlined together as a cloud.
        default: {
            Canvas canvas(50, 40);
            cairo_t* cr = canvas.Cr();
            cairo_new_path(cr);
            AddEllipse(cr, 16, 24, 11, 10);
            AddEllipse(cr, 30, 18, 13, 12);
            AddEllipse(cr, 38, 27, 9, 8);
            canvas.FillAndOutline(Hex(0xf4f4f4), Hex(0x7a7a88), 2);
            return canvas.Image();
        }
    }
}

OriginPicture PaintSparkles(int frame) {
    Canvas canvas(120, 100);
    cairo_t* cr = canvas.Cr();
    // spread grows 9 per frame, from 14 at frame 0 to 41 at frame 3; the star size is 6, 8, 10 for
    // frames 0 to 2, then 5.
    const double spread = 14 + frame * 9;
    const double size = frame < 3 ? 6 + frame * 2 : 5;
    for (int i = 0; i < 7; ++i) {
        // Seven stars evenly round an ellipse 1.6 times wider than tall, centred at (60, 56); the
        // whole ring turns 0.4 rad further each frame.
        double a = i * 2 * std::numbers::pi / 7 + frame * 0.4;
        double x = 60 + std::cos(a) * spread * 1.6;
        double y = 56 + std::sin(a) * spread;
        cairo_new_path(cr);
        AddStar(cr, x, y, size, size * 0.45, 5, a);
        canvas.FillAndOutline(i % 2 ? kYellow : Hex(0xfff8d0), Hex(0xc07a10), 1.2);
    }
    // Placed at the turn indicator's place; the sparkles ring the walker's head.
    return {canvas.Image(), 68, 96};
}

}  // namespace databuilder
