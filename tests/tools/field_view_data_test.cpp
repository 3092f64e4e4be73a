// SPDX-License-Identifier: GPL-3.0-or-later
// The first-person view's tables and pictures in the built title data agree with one
// camera: items stand where the camera projects their cells, every cell in sight is
// listed, and the pictures draw the lawn and fence on the same lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "resources/TagCode.h"
#include "tests/tools/FieldDataFile.h"
#include "tools/databuilder/FieldCamera.h"

namespace {

using databuilder::FieldCamera;
using test::FieldDataFile;

constexpr int kEntries = 24;
constexpr int kNoEntry = -100;

// The camera of a view index, worked out afresh from the model's numbers: the eye
// stands kSetback behind the centre of its cell (turning round that centre), kEyeHeight
// above the lawn, and projects with focal length kFocal onto the view area.
struct ViewCamera {
    int facing = 0;
    double yaw = 0;      // degrees right of the facing
    double advance = 0;  // cells moved forward
    int phase = 0;       // slot block

    static ViewCamera Of(int v) {
        if (v < 16) return {v / 4, 22.5 * (v % 4), 0, v % 4 == 0 ? 0 : 2 + v % 4};
        if (v < 20) return {v - 16, 0, 1.0 / 3, 1};
        if (v < 24) return {v - 20, 0, 2.0 / 3, 2};
        return {v - 24, 0, 1, 0};
    }

    struct Seen {
        double x, y, depth, distance;
    };
    Seen Look(double forward, double right) const {
        double a = yaw * std::numbers::pi / 180;
        double eyeF = advance - FieldCamera::kSetback * std::cos(a);
        double eyeR = -FieldCamera::kSetback * std::sin(a);
        double f = forward - eyeF;
        double r = right - eyeR;
        double depth = f * std::cos(a) + r * std::sin(a);
        double lateral = r * std::cos(a) - f * std::sin(a);
        return {FieldCamera::kViewWidth / 2.0 + FieldCamera::kFocal * lateral / depth,
                FieldCamera::kHorizonY + FieldCamera::kFocal * FieldCamera::kEyeHeight / depth, depth, std::hypot(f, r)};
    }
    bool Sees(double forward, double right) const {
        Seen s = Look(forward, right);
        return s.depth > FieldCamera::kNearPlane && s.distance <= FieldCamera::kItemRange && s.x >= 0 &&
               s.x < FieldCamera::kViewWidth && s.y >= 0 && s.y < FieldCamera::kViewHeight;
    }
};

// (dx, dy) on the field back to (forward, right) for a facing.
std::pair<int, int> Relative(int dx, int dy, int facing) {
    const int fx[4] = {0, 1, 0, -1}, fy[4] = {1, 0, -1, 0};
    const int rx[4] = {1, 0, -1, 0}, ry[4] = {0, -1, 0, 1};
    return {dx * fx[facing] + dy * fy[facing], dx * rx[facing] + dy * ry[facing]};
}

struct Entry {
    int dx, dy;
};

class FieldViewData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file.IsOpen()) << FieldDataFile::Path();
        cells = file.Table(210);
        marbles = file.Table(220);
        blockers = file.Table(250);
        ASSERT_EQ(cells.size(), 28u * kEntries * 2);
        ASSERT_EQ(marbles.size(), 6u * kEntries * 3);
        ASSERT_EQ(blockers.size(), marbles.size());
    }
    std::vector<Entry> EntriesOf(int v) const {
        std::vector<Entry> out;
        for (int i = 0; i < kEntries; ++i) {
            size_t at = static_cast<size_t>(v * kEntries + i) * 2;
            if (cells[at] == kNoEntry) break;
            out.push_back({cells[at], cells[at + 1]});
        }
        return out;
    }

    FieldDataFile file{FieldDataFile::Path()};
    std::vector<int16_t> cells, marbles, blockers;
};

TEST_F(FieldViewData, ItemsStandWhereTheCameraProjectsTheirCells) {
    const std::pair<int, int> walkers[] = {{0, 0}, {3, 4}, {7, 7}, {6, 1}};
    int checked = 0;
    for (auto [wx, wy] : walkers) {
        for (int facing = 0; facing < 4; ++facing) {
            for (int v : {4 * facing, 4 * facing + 1, 4 * facing + 2, 4 * facing + 3, 16 + facing, 20 + facing, 24 + facing}) {
                ViewCamera camera = ViewCamera::Of(v);
                std::vector<Entry> entries = EntriesOf(v);
                for (size_t i = 0; i < entries.size(); ++i) {
                    int cx = wx + entries[i].dx, cy = wy + entries[i].dy;
                    if (cx < 0 || cx > 7 || cy < 0 || cy > 7) continue;
                    auto [forward, right] = Relative(entries[i].dx, entries[i].dy, camera.facing);
                    ViewCamera::Seen seen = camera.Look(forward, right);
                    size_t slot = static_cast<size_t>(camera.phase * kEntries + static_cast<int>(i)) * 3;
                    for (const auto* table : {&marbles, &blockers}) {
                        EXPECT_NEAR((*table)[slot], seen.x, 2.0) << "view " << v << " entry " << i;
                        EXPECT_NEAR((*table)[slot + 1], seen.y, 2.0) << "view " << v << " entry " << i;
                        EXPECT_GE((*table)[slot + 2], 2);
                        EXPECT_LE((*table)[slot + 2], 13);
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 500);
}

TEST_F(FieldViewData, SizeStepsShrinkWithDistance) {
    for (int v = 0; v < 28; ++v) {
        ViewCamera camera = ViewCamera::Of(v);
        std::vector<Entry> entries = EntriesOf(v);
        std::vector<std::pair<double, int>> byDepth;
        for (size_t i = 0; i < entries.size(); ++i) {
            auto [forward, right] = Relative(entries[i].dx, entries[i].dy, camera.facing);
            size_t slot = static_cast<size_t>(camera.phase * kEntries + static_cast<int>(i)) * 3;
            byDepth.push_back({camera.Look(forward, right).depth, marbles[slot + 2]});
        }
        std::sort(byDepth.begin(), byDepth.end());
        for (size_t i = 1; i < byDepth.size(); ++i) {
            EXPECT_LE(byDepth[i].second, byDepth[i - 1].second) << "view " << v << " depth " << byDepth[i].first;
        }
        ASSERT_FALSE(byDepth.empty());
        EXPECT_GT(byDepth.front().second, byDepth.back().second + 3) << "view " << v;
    }
}

TEST_F(FieldViewData, EveryCellInSightIsListedAndNoneBehind) {
    for (int v = 0; v < 28; ++v) {
        ViewCamera camera = ViewCamera::Of(v);
        std::set<std::pair<int, int>> listed;
        for (const Entry& e : EntriesOf(v)) {
            auto rel = Relative(e.dx, e.dy, camera.facing);
            EXPECT_GT(camera.Look(rel.first, rel.second).depth, 0) << "view " << v << " lists a cell behind the eye";
            listed.insert(rel);
        }
        for (int forward = -8; forward <= 8; ++forward) {
            for (int right = -8; right <= 8; ++right) {
                if (camera.Sees(forward, right)) {
                    EXPECT_TRUE(listed.count({forward, right})) << "view " << v << " misses " << forward << "," << right;
                }
            }
        }
    }
}

TEST_F(FieldViewData, StepEndIsTheStandingViewOneCellForward) {
    const int fx[4] = {0, 1, 0, -1}, fy[4] = {1, 0, -1, 0};
    for (int d = 0; d < 4; ++d) {
        std::vector<Entry> standing = EntriesOf(4 * d);
        std::vector<Entry> stepped = EntriesOf(24 + d);
        ASSERT_EQ(standing.size(), stepped.size());
        for (size_t i = 0; i < standing.size(); ++i) {
            EXPECT_EQ(stepped[i].dx, standing[i].dx + fx[d]);
            EXPECT_EQ(stepped[i].dy, standing[i].dy + fy[d]);
        }
    }
}

int Brightness(const Rgb& c) { return c.red + c.green + c.blue; }

// The standing lawn's grid line between the first and second cell ahead lies where
// the camera puts it: darker than the lawn just before and after it.
TEST_F(FieldViewData, LawnGridLinesLieOnTheCamerasCellEdges) {
    std::vector<Rgb> palette = file.Palette();
    ASSERT_EQ(palette.size(), 256u);
    ViewCamera camera = ViewCamera::Of(0);
    for (int sprite : {80, 81}) {
        auto ground = file.SpriteOf(sprite);
        ASSERT_TRUE(ground) << sprite;
        ASSERT_EQ(ground->width, FieldCamera::kViewWidth);
        for (double edge : {0.5, 1.5}) {
            int x = 120;  // between the middle and the left edge: away from the walker's column line
            int lineY = static_cast<int>(std::lround(camera.Look(edge, -0.3).y - FieldCamera::kHorizonY));
            int nearY = static_cast<int>(std::lround(camera.Look(edge - 0.25, -0.3).y - FieldCamera::kHorizonY));
            int farY = static_cast<int>(std::lround(camera.Look(edge + 0.25, -0.3).y - FieldCamera::kHorizonY));
            int line = Brightness(palette[ground->At(x, lineY)]);
            EXPECT_LT(line + 30, Brightness(palette[ground->At(x, nearY)])) << sprite << " edge " << edge;
            EXPECT_LT(line + 30, Brightness(palette[ground->At(x, farY)])) << sprite << " edge " << edge;
        }
    }
}

// The near fence at distance 0 stands on the line half a cell ahead: opaque just
// above that line, and nothing of it below (the lawn shows there).
TEST_F(FieldViewData, NearFenceStandsOnTheCellsFarEdge) {
    auto wall = file.SpriteOf(86);
    ASSERT_TRUE(wall);
    ViewCamera camera = ViewCamera::Of(0);
    int base = static_cast<int>(std::lround(camera.Look(0.5, 0).y - FieldCamera::kHorizonY));
    int opaqueAbove = 0;
    for (int x = 0; x < wall->width; ++x) {
        opaqueAbove += wall->At(x, base - 3) != 0;
        for (int y = base + 3; y < wall->height; ++y) ASSERT_EQ(wall->At(x, y), 0) << x << "," << y;
    }
    EXPECT_GT(opaqueAbove, wall->width / 3);
}

TEST_F(FieldViewData, TurnGroundsNameWholeGroundPictures) {
    std::vector<int16_t> grounds = file.Table(230);
    ASSERT_EQ(grounds.size(), 4u * 64);
    for (int block = 1; block <= 3; ++block) {
        for (int a = 0; a < 8; ++a) {
            for (int b = 0; b < 8; ++b) {
                int entry = grounds[static_cast<size_t>(block * 64 + a * 8 + b)];
                // Distances of three or more look alike.
                EXPECT_EQ(entry, grounds[static_cast<size_t>(block * 64 + std::min(a, 3) * 8 + std::min(b, 3))]);
                for (int parity = 0; parity < 2; ++parity) {
                    auto picture = file.SpriteOf(parity * 85 + entry);
                    ASSERT_TRUE(picture) << "sprite " << parity * 85 + entry;
                    EXPECT_EQ(picture->width, FieldCamera::kViewWidth);
                    EXPECT_EQ(picture->height, FieldCamera::kViewHeight - static_cast<int>(FieldCamera::kHorizonY));
                }
            }
        }
    }
}

TEST_F(FieldViewData, ItemPicturesGrowWithTheirSizeStep) {
    for (int first : {66, 620, 715, 955, 975, 845}) {
        int previous = 0;
        for (int step = 2; step <= 13; ++step) {
            auto sprite = file.SpriteOf(first + step);
            ASSERT_TRUE(sprite) << first + step;
            EXPECT_GT(sprite->height, previous) << first + step;
            previous = sprite->height;
        }
    }
}

}  // namespace

namespace {

// How many pixels of a sprite hold each palette index.
std::map<int, int> IndexCounts(const FieldDataFile::Sprite& s) {
    std::map<int, int> counts;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) ++counts[s.At(x, y)];
    }
    return counts;
}

// Colour remaps move entries 26/27 (a marble's pair) and 46/47 (the trail): the
// pictures that must change colour are painted in exactly those entries, and in no
// other remappable entry.
TEST_F(FieldViewData, RecolouredPicturesUseTheRemappedEntries) {
    struct Case {
        int sprite;
        int main;
    };
    std::vector<Case> cases = {{60, 26}, {270, 26}, {271, 26}, {67, 26}, {951, 46}, {952, 46}};
    for (int step = 2; step <= 13; ++step) cases.push_back({66 + step, 26});
    for (int footprint = 180; footprint <= 187; ++footprint) cases.push_back({footprint, 46});
    for (const Case& c : cases) {
        auto sprite = file.SpriteOf(c.sprite);
        ASSERT_TRUE(sprite) << c.sprite;
        std::map<int, int> counts = IndexCounts(*sprite);
        EXPECT_GT(counts[c.main], 0) << "sprite " << c.sprite;
        // The other marble pairs (28..43) and the trail's two pairs (46..49).
        for (int other = 26; other <= 49; ++other) {
            if (other == c.main || other == c.main + 1 || other == 44 || other == 45) continue;
            EXPECT_EQ(counts[other], 0) << "sprite " << c.sprite << " uses entry " << other;
        }
    }
}

}  // namespace
