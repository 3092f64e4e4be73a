// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/FieldPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/databuilder/Canvas.h"

namespace databuilder {
namespace {

// The colours of the meadow world.
constexpr Colour kLawn = Hex(0x6cbf45);
constexpr Colour kLawnStripe = Hex(0x84d156);
constexpr Colour kGridLine = Hex(0x4f9a34);
constexpr Colour kMeadow = Hex(0x9acb52);
constexpr Colour kHaze = Hex(0xd8f0c0);
constexpr Colour kPicket = Hex(0xfff6e0);
constexpr Colour kPicketShade = Hex(0xe8d8b8);
constexpr Colour kPost = Hex(0xf2e2c0);
constexpr Colour kRail = Hex(0xd9c29a);
constexpr Colour kOutline = Hex(0x4a3222);
constexpr Colour kPetal = Hex(0xffffff);
constexpr Colour kFlowerHeart = Hex(0xffd23a);

constexpr double kFar = 60;          // how far the lawn and the meadow reach, in cells
// Cells from -14 to 14 each way, 29 x 29 of them, get stripes and grid lines; Fade hides any
// beyond depth 12.
constexpr int kPatternReach = 14;    // cells with stripes and grid lines drawn
constexpr double kFenceReach = 7.5;  // a side fence runs this far either way
constexpr double kHazeDepth = 24;    // pixels below the horizon that the haze covers

using Polygon = std::vector<GroundPoint>;

// The polygon's part in front of the near plane, on the screen.
std::vector<ViewPoint> ClipAndProject(const FieldCamera& camera, const Polygon& polygon) {
    // Clips against the single plane depth = near, one edge a to b at a time, with the last edge
    // wrapping to the first. A is kept if it is in front, and where the edge crosses the plane a
    // point on the plane is added. A polygon wholly behind the eye yields no points.
    std::vector<CameraPoint> in;
    for (const GroundPoint& p : polygon) in.push_back(camera.ToCamera(p));
    std::vector<ViewPoint> out;
    const double near = FieldCamera::kNearPlane;
    for (size_t i = 0; i < in.size(); ++i) {
        const CameraPoint& a = in[i];
        const CameraPoint& b = in[(i + 1) % in.size()];
        bool aIn = a.depth >= near;
        bool bIn = b.depth >= near;
        if (aIn) out.push_back(FieldCamera::ProjectCamera(a));
        if (aIn != bIn) {
            // AIn != bIn means one depth is at least near and the other is below it, so the
            // divisor is never zero. Example: a.depth -1 and b.depth 1 give t = 1.05 / 2 = 0.525.
            double t = (near - a.depth) / (b.depth - a.depth);
            CameraPoint c{a.lateral + t * (b.lateral - a.lateral), near, a.up + t * (b.up - a.up)};
            out.push_back(FieldCamera::ProjectCamera(c));
        }
    }
    return out;
}

bool PathOf(const Canvas& canvas, const std::vector<ViewPoint>& points) {
    // Fewer than three points enclose nothing, so false tells callers to skip the fill. Otherwise
    // the closed path is left as cairo's current path for the caller's fill.
    if (points.size() < 3) return false;
    cairo_new_path(canvas.Cr());
    cairo_move_to(canvas.Cr(), points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(canvas.Cr(), points[i].x, points[i].y);
    cairo_close_path(canvas.Cr());
    return true;
}

void FillGround(const Canvas& canvas, const FieldCamera& camera, const Polygon& polygon, Colour colour) {
    if (!PathOf(canvas, ClipAndProject(camera, polygon))) return;
    canvas.SetColour(colour);
    cairo_fill(canvas.Cr());
}

Polygon GroundRect(double forward0, double forward1, double right0, double right1) {
    return {{forward0, right0, 0}, {forward1, right0, 0}, {forward1, right1, 0}, {forward0, right1, 0}};
}

// A canvas for a ground-layer picture, drawing in view coordinates.
struct GroundCanvas {
    // The picture is 329 x 163; shifting it up by 83 puts the view's horizon line on its top row,
    // so all drawing uses view coordinates.
    Canvas canvas{FieldCamera::kViewWidth, kGroundLayerHeight};
    GroundCanvas() { cairo_translate(canvas.Cr(), 0, -FieldCamera::kHorizonY); }
};

// The far lawn and meadow fade into a pale haze at the horizon.
void FillHaze(const Canvas& canvas) {
    // Fills whatever path the caller has set, and the fill consumes that path. Alpha falls from
    // 0.75 at the horizon to 0 at 24 pixels below it.
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* haze = cairo_pattern_create_linear(0, FieldCamera::kHorizonY, 0, FieldCamera::kHorizonY + kHazeDepth);
    cairo_pattern_add_color_stop_rgba(haze, 0, kHaze.r, kHaze.g, kHaze.b, 0.75);
    cairo_pattern_add_color_stop_rgba(haze, 1, kHaze.r, kHaze.g, kHaze.b, 0);
    cairo_set_source(cr, haze);
    cairo_fill(cr);
    cairo_pattern_destroy(haze);
}

// Full strength up to depth 3, then falling linearly to nothing at depth 12: depth 7.5 gives 1 -
// 4.5 / 9 = 0.5.
double Fade(double depth) { return std::clamp(1.0 - (depth - 3.0) / 9.0, 0.0, 1.0); }

// A place given in the cell's own compass frame (u east, v north, from its centre),
// in the base facing's frame. The lawn's pattern is the same after a half turn, so
// only the parity of the facing matters.
GroundPoint FromCompass(int parity, int cellForward, int cellRight, double u, double v) {
    // Parity 0 puts north along the base facing. Parity 1 puts east along it, so north lies to the
    // left and right = -v. The daisy pair (0.3, 0.28) and (-0.3, -0.28) maps onto itself under a
    // half turn.
    if (parity == 0) return {cellForward + v, cellRight + u, 0};
    return {cellForward + u, cellRight - v, 0};
}

void DrawDaisy(const Canvas& canvas, const FieldCamera& camera, GroundPoint at) {
    CameraPoint c = camera.ToCamera(at);
    if (c.depth < 0.3 || c.depth > 6) return;
    ViewPoint p = FieldCamera::ProjectCamera(c);
    // At depth 1 the radius is 164.5 * 0.045 = 7.4 pixels; at depth 6 it is about 1.2 pixels.
    double radius = FieldCamera::kFocal * 0.045 / c.depth;
    // -c.up / c.depth is the slope of the sight line down to the lawn, so near daisies look
    // rounder. With the eye 0.45 above the lawn, depth 1 gives 0.72, and past depth 2.88 the value
    // stays at 0.25.
    double squash = std::clamp(-c.up / c.depth * 1.6, 0.25, 1.0);
    cairo_t* cr = canvas.Cr();
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, radius, radius * squash);
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * std::numbers::pi / 5;
        cairo_new_path(cr);
        cairo_arc(cr, std::cos(a) * 0.6, std::sin(a) * 0.6, 0.5, 0, 2 * std::numbers::pi);
        canvas.SetColour(kPetal);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 0.45, 0, 2 * std::numbers::pi);
    canvas.SetColour(kFlowerHeart);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawLawnPattern(const Canvas& canvas, const FieldCamera& camera, int parity) {
    constexpr double kStripe = 0.22;
    constexpr double kLine = 0.025;
    for (int f = -kPatternReach; f <= kPatternReach; ++f) {
        for (int r = -kPatternReach; r <= kPatternReach; ++r) {
            double fade = Fade(camera.DepthOf(f, r));
            // Fade is 1 for any depth below 3, so the depth < -1 test is what drops cells behind
            // the eye; cells up to one cell behind it are kept and clipped.
            if (fade <= 0 || camera.DepthOf(f, r) < -1) continue;
            // The stripe is 0.44 cells wide through the cell's centre and runs the cell's full
            // length, along the base facing (parity 0) or across it.
            Polygon stripe = parity == 0 ? GroundRect(f - 0.5, f + 0.5, r - kStripe, r + kStripe)
                                         : GroundRect(f - kStripe, f + kStripe, r - 0.5, r + 0.5);
            Colour light = kLawnStripe;
            light.a = 0.85 * fade;
            FillGround(canvas, camera, stripe, light);
            Colour line = kGridLine;
            line.a = fade;
            // Each cell draws only its far edge and its right edge, each 0.05 cells thick; the
            // cells behind it and to its left supply its other two edges.
            FillGround(canvas, camera, GroundRect(f + 0.5 - kLine, f + 0.5 + kLine, r - 0.5, r + 0.5), line);
            FillGround(canvas, camera, GroundRect(f - 0.5, f + 0.5, r + 0.5 - kLine, r + 0.5 + kLine), line);
        }
    }
    for (int f = -6; f <= 6; ++f) {
        for (int r = -6; r <= 6; ++r) {
            DrawDaisy(canvas, camera, FromCompass(parity, f, r, 0.3, 0.28));
            DrawDaisy(canvas, camera, FromCompass(parity, f, r, -0.3, -0.28));
        }
    }
}

void DrawLawn(const Canvas& canvas, const FieldCamera& camera, int parity) {
    // The base lawn comes first, then the pattern, then the haze band just below the horizon.
    FillGround(canvas, camera, GroundRect(-kFar, kFar, -kFar, kFar), kLawn);
    DrawLawnPattern(canvas, camera, parity);
    cairo_rectangle(canvas.Cr(), 0, FieldCamera::kHorizonY, FieldCamera::kViewWidth, kHazeDepth);
    FillHaze(canvas);
}

// The meadow outside the field, beyond each fence line.
void DrawMeadow(const Canvas& canvas, const FieldCamera& camera, const FenceLines& fences) {
    std::vector<Polygon> parts;
    // Each part runs from its fence line outward to kFar; the left value is negative, so its part
    // spans from -kFar up to that line.
    if (fences.ahead) parts.push_back(GroundRect(*fences.ahead, kFar, -kFar, kFar));
    if (fences.right) parts.push_back(GroundRect(-kFar, kFar, *fences.right, kFar));
    if (fences.left) parts.push_back(GroundRect(-kFar, kFar, -kFar, *fences.left));
    for (const Polygon& part : parts) {
        if (!PathOf(canvas, ClipAndProject(camera, part))) continue;
        // Cairo_fill clears the path, so the copy is appended again so that the haze fills the
        // same shape.
        cairo_path_t* path = cairo_copy_path(canvas.Cr());
        canvas.SetColour(kMeadow);
        cairo_fill(canvas.Cr());
        cairo_append_path(canvas.Cr(), path);
        FillHaze(canvas);
        cairo_path_destroy(path);
    }
}

// One flat piece of fence standing in a fence line: along = position on the line,
// from `a` to `b`, heights from `low` to the top shape.
struct FencePiece {
    Polygon outline;
    Colour fill;
    double depth = 0;
};

struct FenceLine {
    bool acrossView;  // the line forward = position (true) or right = position
    double position;
    double from;
    double to;

    GroundPoint At(double along, double up) const {
        return acrossView ? GroundPoint{position, along, up} : GroundPoint{along, position, up};
    }
};

void AddRails(std::vector<FencePiece>& pieces, const FieldCamera& camera, const FenceLine& line) {
    for (double low : {0.07, 0.19}) {
        double high = low + 0.05;
        Polygon rail{line.At(line.from, low), line.At(line.to, low), line.At(line.to, high), line.At(line.from, high)};
        double mid = (line.from + line.to) / 2;
        // Adding 1000 makes every rail sort before every picket, so the rails are drawn behind
        // them; DrawFencePieces takes the 1000 off again for the outline width.
        pieces.push_back({rail, kRail, camera.ToCamera(line.At(mid, low)).depth + 1000});
    }
}

void AddPickets(std::vector<FencePiece>& pieces, const FieldCamera& camera, const FenceLine& line) {
    constexpr int kPicketsPerCell = 4;
    // Pickets stand at 0.5 + i / 4, so every fourth one stands on a cell boundary and is a post.
    // With from -7.5 and to 7.5, i runs from -32 to 28.
    int first = static_cast<int>(std::ceil((line.from - 0.5) * kPicketsPerCell));
    int last = static_cast<int>(std::floor((line.to - 0.5) * kPicketsPerCell));
    for (int i = first; i <= last; ++i) {
        double at = 0.5 + static_cast<double>(i) / kPicketsPerCell;
        // I % 4 and i % 2 are also zero for negative multiples, so the posts and the alternating
        // shades continue across zero.
        bool post = i % kPicketsPerCell == 0;
        double half = post ? 0.06 : 0.042;
        double top = post ? 0.32 : 0.27;
        double tip = post ? 0.34 : 0.31;
        Polygon shape{line.At(at - half, 0), line.At(at + half, 0), line.At(at + half, top), line.At(at, tip),
                      line.At(at - half, top)};
        Colour fill = post ? kPost : (i % 2 == 0 ? kPicket : kPicketShade);
        pieces.push_back({shape, fill, camera.ToCamera(line.At(at, 0)).depth});
    }
}

void DrawFencePieces(const Canvas& canvas, const FieldCamera& camera, std::vector<FencePiece> pieces) {
    // Rails behind the pickets, then far to near.
    std::stable_sort(pieces.begin(), pieces.end(), [](const FencePiece& a, const FencePiece& b) { return a.depth > b.depth; });
    for (const FencePiece& piece : pieces) {
        if (!PathOf(canvas, ClipAndProject(camera, piece.outline))) continue;
        double depth = piece.depth > 999 ? piece.depth - 1000 : piece.depth;
        // The outline width is 1.6 / depth, clamped to 0.5..2.2: depth 2 gives 0.8, depth 0.5
        // gives 2.2 and depth 5 gives 0.5. The 0.1 floor keeps zero and negative depths out of the
        // division.
        double width = std::clamp(1.6 / std::max(depth, 0.1), 0.5, 2.2);
        canvas.FillAndOutline(piece.fill, kOutline, width);
    }
}

std::vector<FenceLine> LinesOf(const FenceLines& fences) {
    std::vector<FenceLine> lines;
    // A line ends where it meets the crossing line; without one it runs kFenceReach. The line
    // ahead spans from the left fence to the right fence, and each side line runs from 7.5 behind
    // up to the fence ahead.
    double rightEnd = fences.right ? *fences.right : kFenceReach;
    double leftEnd = fences.left ? *fences.left : -kFenceReach;
    double aheadEnd = fences.ahead ? *fences.ahead : kFenceReach;
    if (fences.ahead) lines.push_back({true, *fences.ahead, leftEnd, rightEnd});
    if (fences.right) lines.push_back({false, *fences.right, -kFenceReach, aheadEnd});
    if (fences.left) lines.push_back({false, *fences.left, -kFenceReach, aheadEnd});
    return lines;
}

void DrawFences(const Canvas& canvas, const FieldCamera& camera, const FenceLines& fences) {
    // The meadow goes first so the fences stand in front of it. The pieces of all lines are sorted
    // together, so where two lines meet the nearer pieces cover the farther ones.
    DrawMeadow(canvas, camera, fences);
    std::vector<FencePiece> pieces;
    for (const FenceLine& line : LinesOf(fences)) {
        AddRails(pieces, camera, line);
        AddPickets(pieces, camera, line);
    }
    DrawFencePieces(canvas, camera, std::move(pieces));
}

}  // namespace

RgbaImage PaintLawn(const FieldCamera& camera, int parity) {
    GroundCanvas g;
    DrawLawn(g.canvas, camera, parity);
    return g.canvas.Image();
}

RgbaImage PaintFences(const FieldCamera& camera, const FenceLines& fences) {
    GroundCanvas g;
    DrawFences(g.canvas, camera, fences);
    return g.canvas.Image();
}

RgbaImage PaintTurnGround(const FieldCamera& camera, int parity, const FenceLines& fences) {
    GroundCanvas g;
    // The lawn goes first, so the meadow covers it beyond each fence.
    DrawLawn(g.canvas, camera, parity);
    DrawFences(g.canvas, camera, fences);
    return g.canvas.Image();
}

}  // namespace databuilder
