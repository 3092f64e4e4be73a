// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/RewardArt.h"

#include <cmath>
#include <numbers>
#include <random>

#include "tools/databuilder/Canvas.h"

namespace databuilder {
namespace {

// Paints the reward-scene pictures with cairo on fresh Canvas images, each returned as an
// OriginPicture whose origin is the point a script positions. Balloon draws a complete balloon,
// while Wing only adds a rotated ellipse to the current path and leaves filling to the caller.
// Frame and colour arguments pick variants of one drawing: fireworks grow outward, butterfly wings
// narrow, confetti pieces turn in place and the bunny lifts and stretches. Each painter creates
// its own Canvas, so calls share no state.
void Balloon(const Canvas& c, double x, double y, double r, Colour colour, double stringToX, double stringToY) {
    cairo_t* cr = c.Cr();
    // The string is stroked first, from just below the body down to (stringToX, stringToY), so the
    // body painted next covers its top end.
    cairo_move_to(cr, x, y + r * 1.2);
    cairo_curve_to(cr, x - 6, y + r * 1.8, stringToX + 6, stringToY - 20, stringToX, stringToY);
    c.SetColour(kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    AddEllipse(cr, x, y, r, r * 1.2);
    c.FillAndOutline(colour, kInk, 1.8);
    cairo_new_path(cr);
    // A small triangle under the body forms the knot, in the balloon's colour.
    cairo_move_to(cr, x, y + r * 1.15);
    cairo_line_to(cr, x - 3, y + r * 1.35);
    cairo_line_to(cr, x + 3, y + r * 1.35);
    cairo_close_path(cr);
    c.FillAndOutline(colour, kInk, 1.2);
    cairo_new_path(cr);
    // A translucent white ellipse up and to the left gives the highlight.
    AddEllipse(cr, x - r * 0.35, y - r * 0.45, r * 0.2, r * 0.3);
    c.SetColour(Hex(0xffffff, 0.8));
    cairo_fill(cr);
}

void Wing(cairo_t* cr, double x, double y, double rx, double ry, double turn) {
    // Save and restore keep the rotation off the caller's later drawing, while the path built
    // inside stays, already turned, for the caller to fill.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_new_path(cr);
    AddEllipse(cr, 0, 0, rx, ry);
    cairo_restore(cr);
}

}  // namespace

OriginPicture PaintBalloons(bool bunch) {
    if (!bunch) {
        Canvas canvas(40, 80);
        Balloon(canvas, 20, 20, 15, Hex(0x46b84a), 20, 78);
        return {canvas.Image(), 20, 0};
    }
    Canvas canvas(80, 110);
    Balloon(canvas, 22, 28, 16, Hex(0xe8412c), 40, 106);
    Balloon(canvas, 58, 26, 16, Hex(0x2f80e0), 40, 106);
    Balloon(canvas, 40, 18, 17, Hex(0xffc21a), 40, 106);
    return {canvas.Image(), 40, 0};
}

OriginPicture PaintFirework(int frame, int colours) {
    const Colour sets[2][2] = {{Hex(0xffd23a), Hex(0xff7a1a)}, {Hex(0xff7ac0), Hex(0x9a5ae0)}};
    Canvas canvas(100, 100);
    cairo_t* cr = canvas.Cr();
    // The burst grows 13 px a frame: reach 10, 23, 36, 49, so frame 3 stars sit about 49 px from
    // the centre of the 100 px image.
    double reach = 10 + frame * 13;
    int rays = 12;
    for (int i = 0; i < rays; ++i) {
        // Twelve rays 30 degrees apart.
        double a = i * 2 * std::numbers::pi / rays;
        double x = 50 + std::cos(a) * reach;
        double y = 50 + std::sin(a) * reach;
        // Frames 0 to 2 draw a ray from 40% of the reach out to the star; frame 3 shows only
        // smaller stars.
        if (frame < 3) {
            cairo_move_to(cr, 50 + std::cos(a) * reach * 0.4, 50 + std::sin(a) * reach * 0.4);
            cairo_line_to(cr, x, y);
            // Rays and stars take opposite colours of the set, alternating around the burst;
            // colours must be 0 or 1 to index sets.
            canvas.SetColour(sets[colours][i % 2]);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
        AddStar(cr, x, y, frame == 3 ? 3.5 : 4.5, 2, 5, a);
        canvas.FillAndOutline(sets[colours][(i + 1) % 2], kInk, 1);
    }
    return {canvas.Image(), 50, 50};
}

OriginPicture PaintButterfly(int frame, int colours) {
    const Colour wings[2] = {Hex(0xffc21a), Hex(0xff7ac0)};
    Canvas canvas(44, 36);
    cairo_t* cr = canvas.Cr();
    // Closed wings are scaled to 0.45 of their width and drawn nearer the body, whose position
    // stays fixed.
    double open = frame == 0 ? 1.0 : 0.45;
    // side -1 draws the left wings and +1 the right, mirrored by flipping the offsets and
    // rotations.
    for (double side : {-1.0, 1.0}) {
        Wing(cr, 22 + side * 10 * open, 13, 10 * open, 9, side * 0.5);
        canvas.FillAndOutline(wings[colours], kInk, 1.5);
        Wing(cr, 22 + side * 7 * open, 25, 7 * open, 6, -side * 0.4);
        canvas.FillAndOutline(wings[colours], kInk, 1.5);
        cairo_new_path(cr);
        AddEllipse(cr, 22 + side * 10 * open, 13, 3 * open, 3);
        canvas.SetColour(Hex(0xffffff, 0.9));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Body and antennae come after both wing pairs so they lie on top.
    AddEllipse(cr, 22, 19, 2.5, 10);
    canvas.FillAndOutline(Hex(0x5a3a24), kInk, 1);
    cairo_move_to(cr, 21, 10);
    cairo_line_to(cr, 17, 3);
    cairo_move_to(cr, 23, 10);
    cairo_line_to(cr, 27, 3);
    canvas.SetColour(kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return {canvas.Image(), 22, 18};
}

OriginPicture PaintConfetti(int frame) {
    const Colour colours[] = {Hex(0xe8412c), Hex(0x2f80e0), Hex(0xffc21a), Hex(0x46b84a), Hex(0xff7ac0), Hex(0x9a5ae0)};
    Canvas canvas(320, 90);
    cairo_t* cr = canvas.Cr();
    // Seeding with the same value in every call gives the same 46 pieces at the same places; only
    // the turn grows by 0.9 radians per frame.
    std::mt19937 random(77);  // the same bits in every frame, turned a little further each time
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 46; ++i) {
        // x falls in 5..315 and y in 5..85, inside the 320 by 90 canvas; the three draws per piece
        // keep their order, so each piece keeps its values across frames.
        double x = unit(random) * 310 + 5;
        double y = unit(random) * 80 + 5;
        double turn = unit(random) * std::numbers::pi + frame * 0.9;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, turn);
        cairo_new_path(cr);
        cairo_rectangle(cr, -4, -2, 8, 4);
        cairo_restore(cr);
        canvas.SetColour(colours[i % 6]);
        cairo_fill(cr);
    }
    return {canvas.Image(), 160, 0};
}

OriginPicture PaintRainbow() {
    const Colour bands[] = {Hex(0xe8412c), Hex(0xff9a1a), Hex(0xffd23a), Hex(0x46b84a), Hex(0x2f80e0), Hex(0x9a5ae0)};
    Canvas canvas(240, 126);
    cairo_t* cr = canvas.Cr();
    cairo_set_line_width(cr, 9);
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Six bands 9 px wide, with radii 112 down to 67 in steps of 9 so they touch; the arc from
        // pi to 2 pi is the upper half, since cairo's y runs down.
        cairo_arc(cr, 120, 124, 112 - i * 9, std::numbers::pi, 2 * std::numbers::pi);
        canvas.SetColour(bands[i]);
        cairo_stroke(cr);
    }
    for (double x : {26.0, 214.0}) {
        cairo_new_path(cr);
        // Two overlapping ellipses per end form a cloud over each foot of the arc.
        AddEllipse(cr, x - 8, 116, 13, 9);
        AddEllipse(cr, x + 8, 114, 14, 11);
        canvas.FillAndOutline(Hex(0xffffff), Hex(0x9cc9e4), 2);
    }
    return {canvas.Image(), 120, 124};
}

OriginPicture PaintBunny(int frame) {
    Canvas canvas(60, 64);
    cairo_t* cr = canvas.Cr();
    Colour fur = Hex(0xf4f0ea);
    Colour pink = Hex(0xffaacc);
    // Mid-hop stretches the ears 15% and raises the whole figure 4 px, while the origin stays at
    // the feet, so the bunny leaves the ground.
    double stretch = frame == 1 ? 1.15 : 1.0;
    double lift = frame == 1 ? 4 : 0;
    cairo_save(cr);
    cairo_translate(cr, 0, -lift);
    for (double x : {26.0, 36.0}) {
        cairo_new_path(cr);
        AddEllipse(cr, x, 10 * stretch + 2, 4, 10 * stretch);
        canvas.FillAndOutline(fur, kInk, 1.6);
        cairo_new_path(cr);
        AddEllipse(cr, x, 10 * stretch + 3, 1.8, 7 * stretch);
        canvas.SetColour(pink);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // The body grows 10% wider and 1/1.15 as tall in mid-hop.
    AddEllipse(cr, 26, 44, 18 * (frame == 1 ? 1.1 : 1.0), 14 / stretch);
    canvas.FillAndOutline(fur, kInk, 1.6);
    cairo_new_path(cr);
    AddEllipse(cr, 10, 40, 5, 5);
    canvas.FillAndOutline(Hex(0xffffff), kInk, 1.2);
    cairo_new_path(cr);
    AddEllipse(cr, 37, 28, 11, 10);
    canvas.FillAndOutline(fur, kInk, 1.6);
    cairo_new_path(cr);
    AddEllipse(cr, 40, 26, 1.8, 1.8);
    canvas.SetColour(kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    AddEllipse(cr, 47, 30, 2, 1.6);
    canvas.SetColour(pink);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The hind foot moves from x 34 to 40 in mid-hop.
    AddEllipse(cr, frame == 1 ? 40 : 34, 58, 7, 3.5);
    canvas.FillAndOutline(fur, kInk, 1.4);
    cairo_restore(cr);
    return {canvas.Image(), 28, 62};
}

OriginPicture PaintCarrot() {
    Canvas canvas(30, 44);
    cairo_t* cr = canvas.Cr();
    // Three leaves fan out at -0.5, 0 and 0.5 radians around the carrot's top; each is filled
    // after restore, its path keeping the turn.
    for (double turn : {-0.5, 0.0, 0.5}) {
        cairo_save(cr);
        cairo_translate(cr, 15, 14);
        cairo_rotate(cr, turn);
        cairo_new_path(cr);
        AddEllipse(cr, 0, -6, 3, 8);
        cairo_restore(cr);
        canvas.FillAndOutline(Hex(0x46b84a), kInk, 1.2);
    }
    // The orange body is drawn after the leaves and covers their lower ends; its tip at (15, 42)
    // is the origin.
    cairo_new_path(cr);
    cairo_move_to(cr, 7, 14);
    cairo_line_to(cr, 23, 14);
    cairo_line_to(cr, 15, 42);
    cairo_close_path(cr);
    canvas.FillAndOutline(Hex(0xff8a1a), kInk, 1.6);
    return {canvas.Image(), 15, 42};
}

}  // namespace databuilder
