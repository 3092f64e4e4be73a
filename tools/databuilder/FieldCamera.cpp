// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/FieldCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace databuilder {
namespace {

// The nearest and the farthest depth an item centre can have in any view.
constexpr double kNearestItem = FieldCamera::kSetback;
constexpr double kFarthestItem = FieldCamera::kItemRange;
// Size steps run from 2 at the farthest item depth to 13 at the nearest.
constexpr int kSmallestStep = 2;
constexpr int kLargestStep = 13;

}  // namespace

FieldCamera::FieldCamera(double yawDegrees, double advance) {
    // The eye sits kSetback behind `advance` along the yaw. At yaw 0 it is at forward advance -
    // kSetback and right 0.
    double yaw = yawDegrees * std::numbers::pi / 180.0;
    sin_ = std::sin(yaw);
    cos_ = std::cos(yaw);
    eyeForward_ = advance - kSetback * cos_;
    eyeRight_ = -kSetback * sin_;
}

CameraPoint FieldCamera::ToCamera(GroundPoint p) const {
    // Shifts the point to the eye, then rotates it. At yaw 0, lateral is r and depth is f.
    double f = p.forward - eyeForward_;
    double r = p.right - eyeRight_;
    return {-f * sin_ + r * cos_, f * cos_ + r * sin_, p.up - kEyeHeight};
}

ViewPoint FieldCamera::ProjectCamera(CameraPoint c) {
    // A pinhole projection in which positive up moves toward smaller y. It does not guard depth,
    // so a near-zero depth must be filtered out first, as Project does.
    return {kCentreX + kFocal * c.lateral / c.depth, kHorizonY - kFocal * c.up / c.depth};
}

std::optional<ViewPoint> FieldCamera::Project(GroundPoint p) const {
    CameraPoint c = ToCamera(p);
    // Points behind the eye or closer than kNearPlane have no place in the view.
    if (c.depth < kNearPlane) return std::nullopt;
    return ProjectCamera(c);
}

double FieldCamera::DepthOf(int forward, int right) const {
    return ToCamera({static_cast<double>(forward), static_cast<double>(right), 0}).depth;
}

bool FieldCamera::SeesCell(int forward, int right) const {
    double f = forward - eyeForward_;
    double r = right - eyeRight_;
    // The ground distance from the eye is checked first. A cell beyond kItemRange is unseen even
    // when it would project inside the picture.
    if (std::hypot(f, r) > kItemRange) return false;
    auto place = Project({static_cast<double>(forward), static_cast<double>(right), 0});
    if (!place) return false;
    // The cell's centre must fall inside the half-open view rectangle.
    return place->x >= 0 && place->x < kViewWidth && place->y >= 0 && place->y < kViewHeight;
}

std::vector<FieldCamera::Cell> FieldCamera::CellsInView() const {
    // The scan covers 15 x 15 = 225 candidate cells around the origin.
    constexpr int kReach = 7;
    std::vector<Cell> cells;
    for (int forward = -kReach; forward <= kReach; ++forward) {
        for (int right = -kReach; right <= kReach; ++right) {
            if (SeesCell(forward, right)) cells.push_back({forward, right});
        }
    }
    // The cells are sorted farthest first, so nearer items are drawn over farther ones. At equal
    // depth the smaller |right| comes first, and the stable sort keeps scan order among full ties.
    std::stable_sort(cells.begin(), cells.end(), [this](const Cell& a, const Cell& b) {
        double da = DepthOf(a.forward, a.right);
        double db = DepthOf(b.forward, b.right);
        if (std::abs(da - db) > 1e-9) return da > db;
        return std::abs(a.right) < std::abs(b.right);
    });
    return cells;
}

int SizeStepForDepth(double depth) {
    // t is 0 at the nearest depth and 1 at the farthest, on a log scale. Shallower depths clamp to
    // step 13, and deeper ones land at step 2 through the clamp below.
    double t = std::log(std::max(depth, kNearestItem) / kNearestItem) / std::log(kFarthestItem / kNearestItem);
    int step = static_cast<int>(std::lround(kLargestStep - t * (kLargestStep - kSmallestStep)));
    return std::clamp(step, kSmallestStep, kLargestStep);
}

double DepthOfSizeStep(int step) {
    // This is the inverse of SizeStepForDepth: step 13 gives kNearestItem and step 2 gives
    // kFarthestItem. Step 8 gives t = 5/11 of the log range.
    double t = static_cast<double>(kLargestStep - step) / (kLargestStep - kSmallestStep);
    return kNearestItem * std::pow(kFarthestItem / kNearestItem, t);
}

}  // namespace databuilder
