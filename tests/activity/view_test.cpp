// SPDX-License-Identifier: GPL-3.0-or-later
// The first-person view, the marker and the compass as the engine plays them: a
// step, a quarter turn either way and a half turn, sampled once per engine tick.
// Every layer and item picture changes on the same ticks, four frames for a turn
// and three for a step, 10 ticks apart; the marker follows on its own signal.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "activity/Walker.h"
#include "sprites/core/VtrAnim.h"
#include "tests/activity/FieldTitle.h"

namespace {

using test::FieldTables;

struct SlotLook {
    int32_t sprite = 0;
    Point at;
    friend bool operator==(const SlotLook&, const SlotLook&) = default;
};

std::ostream& operator<<(std::ostream& out, const SlotLook& l) {
    return out << l.sprite << "@(" << l.at.x << "," << l.at.y << ")";
}

// The conductor's program while it runs: the opcodes and operands of its signals
// and waits, in order ("S1" signal 1, "W10" wait 10).
std::vector<std::string> ConductorProgram(const CVtrAnim* conductor) {
    std::vector<std::string> program;
    for (const CAnimInstr& i : conductor->instructions) {
        if (i.opcode == AI_SIGNAL) program.push_back("S" + std::to_string(i.Value()));
        if (i.opcode == AI_WAIT) program.push_back("W" + std::to_string(i.Value()));
    }
    return program;
}

// The changes of a few animations, tick by tick, and the conductor's program as it
// stood when it started.
class Recorder {
public:
    explicit Recorder(test::FieldTitle& fx) : fx_(fx) {
        fx_.onTick = [this](uint32_t t) {
            for (auto& [anim, track] : tracks_) {
                const SlotLook now{anim->spriteId, anim->Position()};
                if (track.empty() || track.back().second != now) track.emplace_back(t, now);
            }
            if (conductor && program.empty() && conductor->Count() > 0) program = ConductorProgram(conductor);
        };
    }
    ~Recorder() { fx_.onTick = nullptr; }
    void Track(CVtrAnim* anim) {
        tracks_[anim].emplace_back(0, SlotLook{anim->spriteId, anim->Position()});
    }
    // Ticks at which the animation changed (after the state it had when tracked).
    std::vector<uint32_t> ChangeTicks(CVtrAnim* anim) const {
        std::vector<uint32_t> ticks;
        const auto& track = tracks_.at(anim);
        for (size_t k = 1; k < track.size(); ++k) ticks.push_back(track[k].first);
        return ticks;
    }
    // How the animation looked at a tick.
    SlotLook At(CVtrAnim* anim, uint32_t tick) const {
        SlotLook look;
        for (const auto& [t, l] : tracks_.at(anim))
            if (t <= tick) look = l;
        return look;
    }

    CVtrAnim* conductor = nullptr;
    std::vector<std::string> program;

private:
    test::FieldTitle& fx_;
    std::map<CVtrAnim*, std::vector<std::pair<uint32_t, SlotLook>>> tracks_;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { walker = std::make_unique<Walker>(); }
    void TearDown() override { walker.reset(); }
    void Place(Cell at, int facing) {
        walker->SetPosition(at, facing);
        walker->DrawStandingView();
        fx.RunTicks(2);
    }
    std::vector<CVtrAnim*> Layers() const {
        const FirstPersonView& v = walker->view;
        return {v.horizon, v.nearWall, v.rightWall, v.leftWall, v.ground};
    }
    // Every tracked view picture changes only on the frame ticks, which lie about 10
    // ticks apart. (The headless clock moves a millisecond on every read, so a frame
    // step takes a few milliseconds and a wait ends up to one frame step late; the
    // tick a change is seen at is the next frame step's.)
    void ExpectInStep(const Recorder& rec, const std::vector<CVtrAnim*>& pictures, const std::vector<uint32_t>& frames) {
        for (size_t k = 1; k < frames.size(); ++k) {
            EXPECT_GE(frames[k] - frames[k - 1], 9u) << k;
            EXPECT_LE(frames[k] - frames[k - 1], 13u) << k;
        }
        for (CVtrAnim* anim : pictures)
            for (uint32_t t : rec.ChangeTicks(anim))
                EXPECT_NE(std::find(frames.begin(), frames.end(), t), frames.end()) << "changed at " << t;
    }

    // The marker changes once per frame, on the frame's tick or a frame step after
    // it (a turn signals the marker after a wait of 0); its looks, in order.
    std::vector<SlotLook> MarkerLooks(const Recorder& rec, const std::vector<uint32_t>& frames) {
        const std::vector<uint32_t> ticks = rec.ChangeTicks(walker->figure.marker);
        EXPECT_EQ(ticks.size(), frames.size());
        std::vector<SlotLook> looks;
        for (size_t k = 0; k < ticks.size() && k < frames.size(); ++k) {
            EXPECT_GE(ticks[k], frames[k]) << k;
            EXPECT_LE(ticks[k], frames[k] + 2) << k;
            looks.push_back(rec.At(walker->figure.marker, ticks[k]));
        }
        return looks;
    }

    test::FieldTitle fx;
    std::unique_ptr<Walker> walker;
};

SlotLook Slot(const ViewSlot& s, int32_t sprite) { return {sprite, {s.x + 19, s.y + 50}}; }

int32_t MarbleSprite(const ViewSlot& s) { return 4000 + 67 + s.sprite - 1; }

TEST_F(ViewTest, AStepShowsThreeFramesWithTheMarkerSlidingAlong) {
    Place({2, 2}, kNorth);
    Marble* ahead = walker->NewMarble({2, 4}, 1);  // two ahead: entry 4
    Recorder rec(fx);
    for (CVtrAnim* anim : Layers()) rec.Track(anim);
    rec.Track(ahead->viewAnim);
    rec.Track(walker->figure.marker);
    rec.Track(walker->compass.anim);
    rec.conductor = walker->conductor.anim;
    ASSERT_EQ(walker->Move(kButtonForward), 1);
    fx.RunTicks(2);
    EXPECT_EQ(rec.program, (std::vector<std::string>{"W0", "W0", "W0", "S1", "S2", "S3", "W10", "S1", "S2", "S3", "W10",
                                                     "S1", "S2", "S3", "W10"}));

    const std::vector<uint32_t> frames = rec.ChangeTicks(walker->view.ground);
    ASSERT_EQ(frames.size(), 3u);
    std::vector<CVtrAnim*> pictures = Layers();
    pictures.push_back(ahead->viewAnim);
    ExpectInStep(rec, pictures, frames);
    const FirstPersonView& v = walker->view;
    const int32_t ground[3] = {4082, 4084, 4080};
    const int32_t leftWall[3] = {4000 + 104 + 2 + 3, 4000 + 104 + 2 + 6, 4000 + 104 + 2};
    const SlotLook marble[3] = {Slot(FieldTables::MarbleSlot(1, 4), MarbleSprite(FieldTables::MarbleSlot(1, 4))),
                            Slot(FieldTables::MarbleSlot(2, 4), MarbleSprite(FieldTables::MarbleSlot(2, 4))),
                            Slot(FieldTables::MarbleSlot(0, 1), MarbleSprite(FieldTables::MarbleSlot(0, 1)))};
    const Point map = MapPosition({2, 2});
    const int markerY[3] = {map.y - 16 - 9, map.y - 16 - 18, map.y - 16 - 28};
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t t = frames[k] + 1;
        EXPECT_EQ(rec.At(v.ground, t).sprite, ground[k]) << k;
        EXPECT_EQ(rec.At(v.leftWall, t).sprite, leftWall[k]) << k;
        EXPECT_EQ(rec.At(v.nearWall, t).sprite, test::kBlankSprite) << k;
        EXPECT_EQ(rec.At(v.rightWall, t).sprite, test::kBlankSprite) << k;
        EXPECT_EQ(rec.At(ahead->viewAnim, t), marble[k]) << k;
    }
    // The marker slides with the view's frames; the compass and horizon stay.
    const std::vector<SlotLook> marker = MarkerLooks(rec, frames);
    for (size_t k = 0; k < marker.size(); ++k) EXPECT_EQ(marker[k].at, (Point{map.x - 17, markerY[k]})) << k;
    EXPECT_TRUE(rec.ChangeTicks(walker->compass.anim).empty());
    EXPECT_TRUE(rec.ChangeTicks(v.horizon).empty());
    EXPECT_EQ(walker->Position(), (Cell{2, 3}));
}

struct TurnCase {
    int button;
    Cell at;
    int facing;
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << "button " << c.button << " at (" << c.at.x << ", " << c.at.y << ") facing " << c.facing;
}

class QuarterTurn : public ViewTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(QuarterTurn, ShowsFourFramesInStepAndEndsFacingTheNewWay) {
    const TurnCase c = GetParam();
    const bool right = c.button == kButtonTurnRight || c.button == (c.facing + 1) % 4;
    const int after = right ? TurnRight(c.facing) : TurnLeft(c.facing);
    Place(c.at, c.facing);
    // A marble one ahead before the turn and an item one ahead after it: a marble
    // for the turning buttons, a blocker that refuses the compass arrow's step.
    const bool arrow = c.button < kButtonForward;
    Marble* before = walker->NewMarble(NextCell(c.at, c.facing), 0);
    FieldItem* afterwards = arrow ? static_cast<FieldItem*>(walker->NewBlocker(NextCell(c.at, after)))
                                  : walker->NewMarble(NextCell(c.at, after), 3);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(afterwards, nullptr);
    const Distances was = DistancesFor(c.at, c.facing);
    const Distances now = DistancesFor(c.at, after);
    Recorder rec(fx);
    for (CVtrAnim* anim : Layers()) rec.Track(anim);
    for (CVtrAnim* anim : {before->viewAnim, afterwards->viewAnim, walker->figure.marker, walker->compass.anim,
                           walker->figure.turnIndicator})
        rec.Track(anim);
    rec.conductor = walker->conductor.anim;
    ASSERT_EQ(walker->Move(c.button), arrow ? 0 : 1);
    fx.RunTicks(2);
    const std::vector<std::string> frame{"S1", "S3", "W0", "S2", "W10"};
    std::vector<std::string> program{"W0", "W0", "W0", "S4"};
    for (int k = 0; k < 4; ++k) program.insert(program.end(), frame.begin(), frame.end());
    program.push_back("S4");
    EXPECT_EQ(rec.program, program);
    EXPECT_EQ(walker->Facing(), after);
    EXPECT_EQ(walker->Position(), c.at);

    const FirstPersonView& v = walker->view;
    const std::vector<uint32_t> frames = rec.ChangeTicks(v.ground);
    ASSERT_EQ(frames.size(), 4u);
    std::vector<CVtrAnim*> pictures = Layers();
    pictures.insert(pictures.end(), {before->viewAnim, afterwards->viewAnim, walker->compass.anim});
    ExpectInStep(rec, pictures, frames);

    const int parity = ((c.facing % 2 == 1) == right) ? 1 : 0;
    const int first = right ? was.ahead : was.left;
    const int second = right ? was.right : was.ahead;
    const int panorama = right ? c.facing : (c.facing + 3) % 4;
    const int phases[3] = {right ? 3 : 5, 4, right ? 5 : 3};
    const int compassMoves[4] = {16, 15, 16, 15};
    int compass = Compass::XFor(c.facing);
    for (size_t k = 0; k < 4; ++k) {
        const uint32_t t = frames[k] + 1;
        compass += right ? -compassMoves[k] : compassMoves[k];
        if (!right && c.facing == kNorth && k == 0) compass = -103;
        if (right && c.facing == kWest && k == 3) compass = 129;
        EXPECT_EQ(rec.At(walker->compass.anim, t).at.x, compass) << k;
        if (k < 3) {
            const int p = phases[k];
            EXPECT_EQ(rec.At(v.ground, t).sprite, 4000 + parity * 85 + FieldTables::TurnGround(p - 2, first, second)) << k;
            EXPECT_EQ(rec.At(v.horizon, t), (SlotLook{4000 + 124 + panorama, {19 - 82 * (p - 3), 50}})) << k;
            for (CVtrAnim* wall : {v.nearWall, v.rightWall, v.leftWall}) EXPECT_EQ(rec.At(wall, t).sprite, test::kBlankSprite) << k;
        }
    }
    const std::vector<SlotLook> marker = MarkerLooks(rec, frames);
    for (size_t k = 0; k < marker.size(); ++k)
        EXPECT_EQ(marker[k].sprite, 4040 + (4 * c.facing + (right ? 1 : -1) * int(k + 1) + 16) % 16) << k;
    // The last frame is the standing view of the new facing.
    const uint32_t end = frames[3] + 1;
    EXPECT_EQ(rec.At(v.ground, end).sprite, 4080 + after % 2);
    EXPECT_EQ(rec.At(v.horizon, end), (SlotLook{4120 + after, {19, 50}}));
    EXPECT_EQ(rec.At(v.nearWall, end).sprite, now.ahead < 3 ? 4086 + now.ahead : test::kBlankSprite);
    const ViewSlot ahead = arrow ? FieldTables::BlockerSlot(0, 1) : FieldTables::MarbleSlot(0, 1);
    EXPECT_EQ(rec.At(afterwards->viewAnim, end), Slot(ahead, arrow ? 4845 + ahead.sprite : MarbleSprite(ahead)));
    EXPECT_EQ(rec.At(before->viewAnim, end).sprite, test::kBlankSprite);
    EXPECT_EQ(VtrAnimX(walker->compass.anim), Compass::XFor(after));
    EXPECT_EQ(walker->figure.marker->spriteId, 4040 + 4 * after);
    // The turn indicator shows the turn's arrow for the length of the turn.
    const std::vector<uint32_t> indicator = rec.ChangeTicks(walker->figure.turnIndicator);
    ASSERT_EQ(indicator.size(), 2u);
    EXPECT_EQ(rec.At(walker->figure.turnIndicator, indicator[0]).sprite, right ? 4061 : 4062);
    EXPECT_LE(indicator[0], frames[0]);
    EXPECT_GT(indicator[1], frames[3]);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuarterTurn,
                         ::testing::Values(TurnCase{kButtonTurnRight, {5, 6}, kNorth},
                                           TurnCase{kButtonTurnLeft, {5, 6}, kNorth},
                                           TurnCase{kButtonTurnRight, {2, 1}, kWest},
                                           TurnCase{kEast, {1, 1}, kNorth},
                                           TurnCase{kSouth, {6, 2}, kEast},
                                           TurnCase{kNorth, {3, 3}, kEast}));

TEST_F(ViewTest, AHalfTurnShowsTwoTurningAndTwoStandingFrames) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        VtrSeedRandom(seed);
        Place({3, 0}, kNorth);  // the south arrow turns round and then is refused
        Recorder rec(fx);
        for (CVtrAnim* anim : Layers()) rec.Track(anim);
        rec.Track(walker->compass.anim);
        rec.Track(walker->figure.marker);
        ASSERT_EQ(walker->Move(kSouth), 0);
        fx.RunTicks(2);
        const FirstPersonView& v = walker->view;
        const std::vector<uint32_t> frames = rec.ChangeTicks(v.horizon);
        ASSERT_EQ(frames.size(), 4u);
        std::vector<CVtrAnim*> pictures = Layers();
        pictures.push_back(walker->compass.anim);
        ExpectInStep(rec, pictures, frames);
        const bool right = rec.At(walker->compass.anim, frames[0] + 1).at.x == 98;
        const int middle = right ? kEast : kWest;
        const Distances north = DistancesFor({3, 0}, kNorth);
        const Distances mid = DistancesFor({3, 0}, middle);
        const int parity = right ? 0 : 1;
        const int16_t ground1 = right ? FieldTables::TurnGround(2, north.ahead, north.right)
                                      : FieldTables::TurnGround(2, north.left, north.ahead);
        const int16_t ground2 = right ? FieldTables::TurnGround(2, mid.ahead, mid.right)
                                      : FieldTables::TurnGround(2, mid.left, mid.ahead);
        const SlotLook horizons[4] = {{4000 + 124 + (right ? 0 : 3), {-63, 50}}, {4120 + middle, {19, 50}},
                                  {4000 + 124 + (right ? 1 : 2), {-63, 50}}, {4122, {19, 50}}};
        const int32_t grounds[4] = {4000 + parity * 85 + ground1, 4081, 4000 + (1 - parity) * 85 + ground2, 4080};
        const int compass[4][2] = {{98, -88}, {67, -57}, {36, -26}, {5, 5}};
        for (size_t k = 0; k < 4; ++k) {
            const uint32_t t = frames[k] + 1;
            EXPECT_EQ(rec.At(v.horizon, t), horizons[k]) << seed << " " << k;
            EXPECT_EQ(rec.At(v.ground, t).sprite, grounds[k]) << seed << " " << k;
            EXPECT_EQ(rec.At(walker->compass.anim, t).at.x, compass[k][right ? 0 : 1]) << seed << " " << k;
        }
        const std::vector<SlotLook> marker = MarkerLooks(rec, frames);
        for (size_t k = 0; k < marker.size(); ++k)
            EXPECT_EQ(marker[k].sprite, 4040 + (right ? 2 * int(k + 1) : 16 - 2 * int(k + 1)) % 16) << seed << " " << k;
        EXPECT_EQ(walker->Facing(), kSouth);
        EXPECT_EQ(walker->Position(), (Cell{3, 0}));
    }
}

}  // namespace
