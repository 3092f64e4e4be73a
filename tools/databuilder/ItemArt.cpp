// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/ItemArt.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "tools/databuilder/FixedColours.h"

namespace databuilder {
namespace {


// A canvas with the outline width that keeps outlines about one and a half screen
// pixels wide whatever the size (in design units).
struct Pen {
    // Held by reference, so a Pen must not outlive the canvas it was made from; DrawItem builds
    // one only for the length of a single Draw call.
    const Canvas& canvas;
    // Outline width in design units, set by DrawItem as 1.4 / scale clamped to 2..30. For example,
    // a 16-pixel icon has scale 0.14, so the width is 10 units, or 1.4 pixels. At scale 1 the
    // width would be 1.4, which rounds up to the floor of 2 units, so outlines thicken above scale
    // 0.7.
    double line;
    cairo_t* Cr() const { return canvas.Cr(); }
    void SetColour(Colour colour) const { canvas.SetColour(colour); }
    void FillAndOutline(Colour fill, Colour outline, double width) const { canvas.FillAndOutline(fill, outline, width); }
};


// Fills the current path and outlines it in kInk at the pen's width. A path holding several
// ellipses, such as both feet, is filled and outlined in one call.
void Shape(const Pen& c, Colour fill) { c.FillAndOutline(fill, kInk, c.line); }

// Fills a circle of radius r without an outline; used for eyes, inner ears, the nose and shine
// spots.
void Dot(const Pen& c, double x, double y, double r, Colour colour) {
    cairo_new_path(c.Cr());
    AddEllipse(c.Cr(), x, y, r, r);
    c.SetColour(colour);
    cairo_fill(c.Cr());
}

// The ink of marble colour c's pattern: black or white, each with a clear contrast
// on its colour, and chosen so that the colours a colour-blind child confuses most
// (red, green and brown; blue and purple) do not all wear the same ink. Both are
// exact palette colours, so the pattern is never remapped.
Colour PatternInk(int colour) {
    // One entry per marble colour, indexed by the colour number; the static_assert stops the build
    // if the palette's colour count changes without this table.
    constexpr bool kBlackInk[] = {true, true, true, false, false, false, true, true, false};
    static_assert(std::size(kBlackInk) == kMarbleColourCount);
    return kBlackInk[colour] ? Hex(0x040406) : Hex(0xfcfcfa);
}

struct Spot {
    double x, y;
};
// Centres of the five dots for kDots, in design units: four corners and the middle.
constexpr Spot kDotSpots[] = {{28, 30}, {72, 30}, {50, 52}, {28, 74}, {72, 74}};

// Only adds the rectangle to the current path, so several rectangles build one path that a single
// fill paints.
void FillRect(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
}

// Each colour's pattern, bold enough to read on a 16-pixel map icon: stripes, dots,
// a star, a ring, checks, a cross, slanted stripes, a triangle and a half.
void AddPatternPath(cairo_t* cr, MarblePattern pattern) {
    // Builds only a path in the 0..100 design box and draws nothing. DrawMarble fills it inside a
    // circular clip, so shapes that run past the box edge, such as stripes and slants, are cut off
    // at the marble's rim. kNone leaves the path empty, so the fill paints nothing.
    switch (pattern) {
        case MarblePattern::kStripes:
            // Three bands 12 units tall, starting at 20, 44 and 68, each with a 12-unit gap before
            // the next.
            for (double y : {20.0, 44.0, 68.0}) FillRect(cr, 0, y, 100, 12);
            break;
        case MarblePattern::kDots:
            for (const Spot& spot : kDotSpots) {
                // Starting a new sub-path keeps cairo from joining the previous dot to this one
                // with a line.
                cairo_new_sub_path(cr);
                AddEllipse(cr, spot.x, spot.y, 10, 10);
            }
            break;
        case MarblePattern::kStar: AddStar(cr, 50, 54, 40, 17); break;
        case MarblePattern::kRing:
            cairo_new_sub_path(cr);
            // The outer circle runs one way and the inner circle runs the other. Under cairo's
            // default winding fill rule, the area between them counts as filled and the inside of
            // the inner circle as a hole. The centre dot added next is filled inside that hole.
            cairo_arc(cr, 50, 50, 34, 0, 2 * std::numbers::pi);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, 50, 50, 22, 2 * std::numbers::pi, 0);
            cairo_new_sub_path(cr);
            AddEllipse(cr, 50, 50, 9, 9);
            break;
        case MarblePattern::kChecks:
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    // Fills the squares where i + j is even, which gives 8 of the 16 squares of 25
                    // units, in a checkerboard over the whole box.
                    if ((i + j) % 2 == 0) FillRect(cr, i * 25.0, j * 25.0, 25, 25);
                }
            }
            break;
        case MarblePattern::kCross:
            FillRect(cr, 41, 8, 18, 84);
            FillRect(cr, 8, 41, 84, 18);
            break;
        case MarblePattern::kSlants:
            // Each slant is a parallelogram 14 units wide, rising from (x, 100) to (x + 100, 0).
            // The starting points are 36 units apart and begin at -60, so the bands cover the box
            // from corner to corner. For example, x = -60 spans -60..-46 at the bottom and 40..54
            // at the top.
            for (double x : {-60.0, -24.0, 12.0, 48.0, 84.0}) {
                cairo_move_to(cr, x, 100);
                cairo_line_to(cr, x + 100, 0);
                cairo_line_to(cr, x + 114, 0);
                cairo_line_to(cr, x + 14, 100);
                cairo_close_path(cr);
            }
            break;
        case MarblePattern::kTriangle:
            cairo_move_to(cr, 50, 12);
            cairo_line_to(cr, 88, 80);
            cairo_line_to(cr, 12, 80);
            cairo_close_path(cr);
            break;
        case MarblePattern::kHalf: FillRect(cr, 50, 0, 50, 100); break;
        case MarblePattern::kNone: break;
    }
}

// The marble's body is painted in marble colour 0's exact pair (main and light) with
// sharp edges, so that a colour remap turns every body pixel into another colour. A
// patterned marble wears its colour's pattern, also with sharp edges, and no shine
// spot (which would read as a dot).
void DrawMarble(const Pen& c, int patternColour) {
    // Painting order matters: body, light patch, clipped pattern, outline, and last the shine
    // spot, which goes only on a plain marble.
    cairo_t* cr = c.Cr();
    Colour main = FromRgba(MarbleMainColour(0));
    Colour light = FromRgba(MarbleLightColour(0));
    // The current antialias setting is saved so that it can be restored after the sharp-edged
    // parts. This leaves the shine spot and any later drawing on the canvas antialiased as before.
    cairo_antialias_t before = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    AddEllipse(cr, 50, 50, 48, 48);
    c.SetColour(main);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The light patch is set up and to the left of the centre, and lies fully inside the 48-unit
    // body.
    AddEllipse(cr, 42, 40, 30, 28);
    c.SetColour(light);
    cairo_fill(cr);
    // Any colour number of 0 or more draws a pattern; kPlain (-1) skips this block.
    if (patternColour >= 0) {
        cairo_save(cr);
        cairo_new_path(cr);
        // The clip has radius 47, one unit inside the body's 48, so the pattern stays within the
        // marble and the outline drawn afterwards covers its edge. cairo_restore removes the clip
        // again.
        AddEllipse(cr, 50, 50, 47, 47);
        cairo_clip(cr);
        cairo_new_path(cr);
        AddPatternPath(cr, PatternOfColour(patternColour));
        c.SetColour(PatternInk(patternColour));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The outline is stroked while antialiasing is still off, so its edge pixels are pure kInk and
    // never a blend with the fixed body colours.
    cairo_new_path(cr);
    AddEllipse(cr, 50, 50, 48, 48);
    c.SetColour(kInk);
    cairo_set_line_width(cr, c.line);
    cairo_stroke(cr);
    cairo_set_antialias(cr, before);
    // The shine is drawn after the antialias setting is restored, so its edge is smooth.
    if (patternColour < 0) Dot(c, 34, 28, 9, Hex(0xffffff));
}

// Each part covers the ones drawn before it. Feet and body come first, then the belly and arms,
// then the ears with their inner dots, then the head, which hides the inner half of each ear. The
// muzzle, eyes, nose, mouth and bow are last.
void DrawTeddy(const Pen& c) {
    cairo_t* cr = c.Cr();
    Colour fur = Hex(0xb0733a);
    Colour belly = Hex(0xf0c890);
    cairo_new_path(cr);
    AddEllipse(cr, 30, 92, 13, 9);
    AddEllipse(cr, 70, 92, 13, 9);
    Shape(c, fur);
    cairo_new_path(cr);
    AddEllipse(cr, 50, 72, 27, 25);
    Shape(c, fur);
    cairo_new_path(cr);
    AddEllipse(cr, 50, 76, 15, 14);
    Shape(c, belly);
    cairo_new_path(cr);
    AddEllipse(cr, 22, 64, 8, 13);
    AddEllipse(cr, 78, 64, 8, 13);
    Shape(c, fur);
    cairo_new_path(cr);
    AddEllipse(cr, 30, 14, 10, 10);
    AddEllipse(cr, 70, 14, 10, 10);
    Shape(c, fur);
    Dot(c, 30, 14, 5, belly);
    Dot(c, 70, 14, 5, belly);
    cairo_new_path(cr);
    AddEllipse(cr, 50, 32, 24, 22);
    Shape(c, fur);
    cairo_new_path(cr);
    AddEllipse(cr, 50, 40, 11, 8);
    Shape(c, belly);
    Dot(c, 41, 27, 3.5, kInk);
    Dot(c, 59, 27, 3.5, kInk);
    Dot(c, 50, 37, 4, kInk);
    // The mouth is an open curve, stroked at 0.8 of the pen width so that it reads thinner than
    // the outlines.
    cairo_move_to(cr, 45, 43);
    cairo_curve_to(cr, 47, 47, 53, 47, 55, 43);
    c.SetColour(kInk);
    cairo_set_line_width(cr, c.line * 0.8);
    cairo_stroke(cr);
    // A red bow tie.
    cairo_new_path(cr);
    // Both wings of the bow meet at the point (50, 54) and sit in one path, so they are filled and
    // outlined together.
    cairo_move_to(cr, 50, 54);
    cairo_line_to(cr, 38, 48);
    cairo_line_to(cr, 38, 60);
    cairo_close_path(cr);
    cairo_move_to(cr, 50, 54);
    cairo_line_to(cr, 62, 48);
    cairo_line_to(cr, 62, 60);
    cairo_close_path(cr);
    Shape(c, Hex(0xe0332c));
}

void DrawKite(const Pen& c) {
    cairo_t* cr = c.Cr();
    // The string down to the ground, with little bows on the tail.
    cairo_move_to(cr, 50, 62);
    cairo_curve_to(cr, 36, 74, 64, 84, 50, 100);
    c.SetColour(kInk);
    cairo_set_line_width(cr, c.line * 0.7);
    cairo_stroke(cr);
    // Each bow is two triangles that meet at (x, y), filled as one shape.
    for (auto [x, y] : {std::pair{44.0, 72.0}, {55.0, 84.0}, {48.0, 94.0}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 7, y - 5);
        cairo_line_to(cr, x - 7, y + 5);
        cairo_close_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 7, y - 5);
        cairo_line_to(cr, x + 7, y + 5);
        cairo_close_path(cr);
        Shape(c, Hex(0xffd42a));
    }
    struct Quarter {
        double x1, y1, x2, y2;
        unsigned colour;
    };
    // Each quarter is a triangle from the centre (50, 28) to two neighbouring corners of the
    // diamond (50, 2), (18, 28), (50, 62) and (82, 28). Together the four triangles tile the kite.
    const Quarter quarters[] = {{50, 2, 18, 28, 0xe8412c},
                                {50, 2, 82, 28, 0x2f80e0},
                                {18, 28, 50, 62, 0x3db04a},
                                {82, 28, 50, 62, 0xffc21a}};
    for (const Quarter& q : quarters) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50, 28);
        cairo_line_to(cr, q.x1, q.y1);
        cairo_line_to(cr, q.x2, q.y2);
        cairo_close_path(cr);
        Shape(c, Hex(q.colour));
    }
}

void DrawDrum(const Pen& c) {
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    // The drum's side: straight sides with a bottom that curves down. The open top at y 42 is
    // covered by the drumhead ellipse drawn later.
    cairo_move_to(cr, 14, 42);
    cairo_line_to(cr, 14, 88);
    cairo_curve_to(cr, 14, 104, 86, 104, 86, 88);
    cairo_line_to(cr, 86, 42);
    cairo_close_path(cr);
    Shape(c, Hex(0xd8362c));
    // Gold cords in a zigzag.
    cairo_move_to(cr, 14, 50);
    // The zigzag peaks fall at x = 20, 32, 44, 56, 68 and 80, with y alternating between 88 (even
    // i) and 50 (odd i). The path starts and ends at the rim height of 50 on the drum's two edges.
    for (int i = 0; i < 6; ++i) cairo_line_to(cr, 14 + (i + 0.5) * 12, i % 2 ? 50 : 88);
    cairo_line_to(cr, 86, 50);
    c.SetColour(Hex(0xffd24a));
    cairo_set_line_width(cr, c.line);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The drumhead is drawn after the cords. It reaches down to y 53, so it covers the cords'
    // upper corners at y 50.
    AddEllipse(cr, 50, 42, 36, 11);
    Shape(c, Hex(0xfbf0d6));
    // Two drumsticks resting on top.
    for (double dir : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 50 + dir * 30, 18);
        cairo_line_to(cr, 50 - dir * 8, 42);
        c.SetColour(kInk);
        cairo_set_line_width(cr, c.line * 2.4);
        // stroke_preserve keeps the line so that it can be stroked a second time, narrower, in the
        // wood colour. The wide ink stroke then shows as an outline on both sides of the stick.
        cairo_stroke_preserve(cr);
        c.SetColour(Hex(0xc98a4a));
        cairo_set_line_width(cr, c.line * 1.2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        AddEllipse(cr, 50 + dir * 31, 16, 5, 5);
        Shape(c, Hex(0xfbf0d6));
    }
}

// Drawn back to front: body, wing, head, beak, then the eye with its glint and the cheek on top.
void DrawDuck(const Pen& c) {
    cairo_t* cr = c.Cr();
    Colour yellow = Hex(0xffd430);
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 70);
    cairo_curve_to(cr, 8, 100, 88, 104, 90, 72);
    cairo_curve_to(cr, 90, 58, 70, 54, 56, 62);
    cairo_curve_to(cr, 40, 56, 16, 50, 12, 70);
    cairo_close_path(cr);
    Shape(c, yellow);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 72);
    cairo_curve_to(cr, 40, 90, 62, 88, 64, 74);
    cairo_curve_to(cr, 52, 78, 40, 76, 30, 72);
    cairo_close_path(cr);
    Shape(c, Hex(0xf3b61c));
    cairo_new_path(cr);
    AddEllipse(cr, 66, 34, 21, 20);
    Shape(c, yellow);
    cairo_new_path(cr);
    cairo_move_to(cr, 84, 36);
    cairo_curve_to(cr, 96, 32, 100, 40, 98, 44);
    cairo_curve_to(cr, 92, 46, 86, 46, 82, 44);
    cairo_close_path(cr);
    Shape(c, Hex(0xf27a1a));
    Dot(c, 71, 28, 4.5, kInk);
    Dot(c, 72.5, 26.5, 1.5, Hex(0xffffff));
    Dot(c, 60, 40, 4, Hex(0xff9a8a));
}

void DrawRock(const Pen& c) {
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 98);
    // The control point at x -2 makes the left flank bulge, but the rock still starts and ends on
    // the bottom edge at y 98.
    cairo_curve_to(cr, -2, 60, 20, 30, 46, 26);
    cairo_curve_to(cr, 70, 18, 98, 44, 98, 98);
    cairo_close_path(cr);
    Shape(c, Hex(0x9a9aa6));
    cairo_new_path(cr);
    cairo_move_to(cr, 22, 56);
    cairo_curve_to(cr, 30, 38, 52, 30, 70, 38);
    cairo_curve_to(cr, 56, 40, 38, 46, 22, 56);
    cairo_close_path(cr);
    // The highlight is filled without an outline so that it blends into the body.
    c.SetColour(Hex(0xc6c6d0));
    cairo_fill(cr);
    cairo_move_to(cr, 60, 62);
    cairo_line_to(cr, 68, 74);
    cairo_line_to(cr, 64, 86);
    c.SetColour(kInk);
    cairo_set_line_width(cr, c.line * 0.8);
    cairo_stroke(cr);
    // Grass tufts at its foot.
    for (double x : {8.0, 30.0, 84.0}) {
        cairo_move_to(cr, x, 99);
        cairo_line_to(cr, x + 3, 86);
        cairo_line_to(cr, x + 6, 99);
        cairo_line_to(cr, x + 10, 89);
        cairo_line_to(cr, x + 12, 99);
        c.SetColour(Hex(0x3f9a32));
        cairo_fill(cr);
    }
}

constexpr double kDesignBox = 100;

// Every ItemKind has its own case, so there is no default. patternColour is used only for marbles.
void Draw(const Pen& pen, ItemKind kind, int patternColour) {
    switch (kind) {
        case ItemKind::kMarble: DrawMarble(pen, patternColour); break;
        case ItemKind::kTeddy: DrawTeddy(pen); break;
        case ItemKind::kKite: DrawKite(pen); break;
        case ItemKind::kDrum: DrawDrum(pen); break;
        case ItemKind::kDuck: DrawDuck(pen); break;
        case ItemKind::kRock: DrawRock(pen); break;
    }
}

}  // namespace

// Heights are in cells for the whole 100-unit design box. Teddy, kite, drum and duck fall into the
// default of 0.4.
double ItemHeightInCells(ItemKind kind) {
    switch (kind) {
        case ItemKind::kMarble: return 0.26;
        case ItemKind::kRock: return 0.5;
        default: return 0.4;
    }
}

MarblePattern PatternOfColour(int colour) {
    constexpr MarblePattern kPatterns[] = {MarblePattern::kStripes, MarblePattern::kDots,  MarblePattern::kStar,
                                           MarblePattern::kRing,    MarblePattern::kChecks, MarblePattern::kCross,
                                           MarblePattern::kSlants,  MarblePattern::kTriangle, MarblePattern::kHalf};
    static_assert(std::size(kPatterns) == kMarbleColourCount);
    // Any number outside 0..kMarbleColourCount-1, including kPlain, gives kNone.
    if (colour < 0 || colour >= kMarbleColourCount) return MarblePattern::kNone;
    return kPatterns[colour];
}

void DrawItem(const Canvas& canvas, ItemKind kind, double scale, int patternColour) {
    // The width is in design units because the canvas transformation is already scaled. The clamp
    // keeps outlines from vanishing on large pictures and from swamping tiny ones.
    Draw(Pen{canvas, std::clamp(1.4 / scale, 2.0, 30.0)}, kind, patternColour);
}

ItemPicture RenderItem(ItemKind kind, double pixelHeight, int patternColour) {
    // Worked example: pixelHeight 50 gives scale 0.5, a canvas of ceil(50) + 4 = 54 pixels square,
    // and a foot point of (27, 52).
    double scale = pixelHeight / kDesignBox;
    // The margin leaves room for outlines stroked on the design box edge, which extend half a line
    // width beyond it.
    const int margin = 2;
    // ceil rounds up so that the whole design box fits when the height is fractional.
    int size = static_cast<int>(std::ceil(kDesignBox * scale)) + 2 * margin;
    Canvas canvas(size, size);
    cairo_translate(canvas.Cr(), margin, margin);
    cairo_scale(canvas.Cr(), scale, scale);
    DrawItem(canvas, kind, scale, patternColour);
    // The foot point is the design box's bottom centre (50, 100), mapped through the same margin
    // and scale used to draw.
    int footX = margin + static_cast<int>(std::lround(kDesignBox * scale / 2));
    int footY = margin + static_cast<int>(std::lround(kDesignBox * scale));
    return {canvas.Image(), footX, footY};
}

RgbaImage RenderIcon(ItemKind kind, int size, int patternColour) {
    Canvas canvas(size, size);
    // A one-pixel border on each side. For example, size 16 gives scale 0.14, and the box covers
    // pixels 1..15.
    double scale = (size - 2) / kDesignBox;
    cairo_translate(canvas.Cr(), 1, 1);
    cairo_scale(canvas.Cr(), scale, scale);
    DrawItem(canvas, kind, scale, patternColour);
    return canvas.Image();
}

}  // namespace databuilder
