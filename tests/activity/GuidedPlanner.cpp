// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/activity/GuidedPlanner.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "tests/activity/ActivityFixture.h"

namespace guidedplan {

namespace {

// Press codes: 0 to 3 are the compass arrows and also the direction each steps in, 4 is forward,
// and 5 and 6 turn left and right; layout 2 is the compass layout.
constexpr int kForward = 4, kTurnLeft = 5, kTurnRight = 6;
constexpr int kCompassLayout = 2;

Spot Next(Spot s, int direction) {
    // Direction 0 is +y, 1 is +x, 2 is -y and 3 is -x; direction & 3 wraps.
    switch (direction & 3) {
        case 0: return {s.x, s.y + 1};
        case 1: return {s.x + 1, s.y};
        case 2: return {s.x, s.y - 1};
        default: return {s.x - 1, s.y};
    }
}

bool Holds(const std::vector<Spot>& cells, Spot s) { return std::find(cells.begin(), cells.end(), s) != cells.end(); }

// The directions that bring the walker closer to the goal.
std::vector<int> Toward(Spot from, Spot goal) {
    std::vector<int> out;
    // Listed in the order y+, x+, y-, x-, which the search below follows; at the goal the list is
    // empty.
    if (goal.y > from.y) out.push_back(0);
    if (goal.x > from.x) out.push_back(1);
    if (goal.y < from.y) out.push_back(2);
    if (goal.x < from.x) out.push_back(3);
    return out;
}

// A path of compass steps, each toward the goal, that enters no blocker and (when
// asked) no other marble.
std::optional<std::vector<int>> MonotonePath(const Puzzle& p, bool avoidOtherMarbles) {
    std::vector<int> path;
    // Depth-first with backtracking; each step shortens the distance to the goal by one, so the
    // depth never exceeds that distance. The goal itself is entered even when a marble lies on it.
    std::function<bool(Spot)> walk = [&](Spot at) {
        if (at == p.goalCell) return true;
        for (int d : Toward(at, p.goalCell)) {
            const Spot next = Next(at, d);
            if (Holds(p.blockers, next)) continue;
            if (avoidOtherMarbles && !(next == p.goalCell) && Holds(p.marbles, next)) continue;
            path.push_back(d);
            if (walk(next)) return true;
            path.pop_back();
        }
        return false;
    };
    // Example: start (0, 0), goal (1, 1) and blocker (0, 1): direction 0 is blocked, 1 leads to
    // (1, 0), then 0 reaches the goal, so the path is [1, 0].
    if (walk(p.start)) return path;
    return std::nullopt;
}

// Turns (right = 6, left = 5) from facing f to face d.
std::vector<int> TurnsTo(int f, int d) {
    // For (d - f + 4) % 4, facing 3 to face 0 gives 1, one right turn; facing 0 to face 3 gives 3,
    // one left turn; 2 takes two right turns.
    switch ((d - f + 4) % 4) {
        case 1: return {kTurnRight};
        case 2: return {kTurnRight, kTurnRight};
        case 3: return {kTurnLeft};
        default: return {};
    }
}

std::vector<int> GoToPresses(const Puzzle& p) {
    // A path around other marbles is preferred, then one through them; with neither there are no
    // presses.
    auto path = MonotonePath(p, true);
    if (!path) path = MonotonePath(p, false);
    if (!path) return {};
    if (p.layout == kCompassLayout) return *path;
    std::vector<int> presses;
    int facing = p.facing;
    // Facing 0 with path [1, 0] gives 6, 4, 5, 4.
    for (int d : *path) {
        for (int t : TurnsTo(facing, d)) presses.push_back(t);
        facing = d;
        presses.push_back(kForward);
    }
    return presses;
}

// The presses of a spoken route. With the compass arrows each step is its arrow;
// with the turns a compass step is made by turning to face its way and walking.
std::vector<int> RoutePresses(const Puzzle& p) {
    std::vector<int> presses;
    int facing = p.facing;
    for (int s : p.directions) {
        // Sounds 802 to 817 carry a direction (s - 802) / 4 and a count (s - 802) % 4 + 1, so 809
        // is two steps along 1. Sounds 818 to 821 are 1 to 4 steps straight on, 822/831 and
        // 823/832 are single turns, and other sounds add nothing.
        const int count = (s - 802) % 4 + 1;
        if (s >= 802 && s <= 817) {
            const int d = (s - 802) / 4;
            if (p.layout != kCompassLayout) {
                for (int t : TurnsTo(facing, d)) presses.push_back(t);
                presses.insert(presses.end(), static_cast<size_t>(count), kForward);
            } else {
                presses.insert(presses.end(), static_cast<size_t>(count), d);
            }
            facing = d;
        } else if (s >= 818 && s <= 821) {
            presses.insert(presses.end(), static_cast<size_t>(count), kForward);
        } else if (s == 822 || s == 831) {
            presses.push_back(kTurnRight);
            facing = (facing + 1) % 4;
        } else if (s == 823 || s == 832) {
            presses.push_back(kTurnLeft);
            facing = (facing + 3) % 4;
        }
    }
    return presses;
}

}  // namespace

// Reads the integers of "name":[...]: "sounds":[809,822] gives 809 and 822. An empty list or a
// missing key gives none, and parsing stops at the first value not followed by a comma.
std::vector<int> ListField(const std::string& line, const std::string& name) {
    std::vector<int> out;
    const std::string key = "\"" + name + "\":[";
    size_t at = line.find(key);
    if (at == std::string::npos) return out;
    at += key.size();
    const size_t end = line.find(']', at);
    while (at < end) {
        char* stop = nullptr;
        out.push_back(static_cast<int>(std::strtol(line.c_str() + at, &stop, 10)));
        at = static_cast<size_t>(stop - line.c_str());
        if (at < end && line[at] == ',') ++at;
        else break;
    }
    return out;
}

std::optional<Puzzle> LastPuzzle(const std::vector<std::string>& trace) {
    size_t last = trace.size();
    // Only the last puzzle event that carries a number counts; lines before it are ignored.
    for (size_t i = 0; i < trace.size(); ++i) {
        if (acttest::Field(trace[i], "event") == "puzzle" && !acttest::Field(trace[i], "number").empty()) last = i;
    }
    if (last == trace.size()) return std::nullopt;
    const std::string& line = trace[last];
    Puzzle p;
    p.number = acttest::Number(line, "number");
    p.type = acttest::Number(line, "type");
    p.kind = acttest::Number(line, "kind");
    p.goal = acttest::Number(line, "goal");
    p.goalCell = {acttest::Number(line, "goal_x"), acttest::Number(line, "goal_y")};
    p.start = {acttest::Number(line, "x"), acttest::Number(line, "y")};
    p.facing = acttest::Number(line, "facing");
    p.set = acttest::Number(line, "set");
    p.level = acttest::Number(line, "level");
    // A layout field marks a puzzle whose layout and category came from the event, so
    // CompleteFromTables leaves it as it is.
    p.fromEvent = !acttest::Field(line, "layout").empty();
    p.layout = acttest::Number(line, "layout");
    p.category = acttest::Number(line, "category");
    const std::vector<int> blockers = ListField(line, "blockers");
    // Flat x, y pairs; an odd last value is dropped.
    for (size_t k = 0; k + 1 < blockers.size(); k += 2) p.blockers.push_back({blockers[k], blockers[k + 1]});
    bool clueSeen = false;
    for (size_t i = last + 1; i < trace.size(); ++i) {
        const std::string event = acttest::Field(trace[i], "event");
        // A press resets the start and facing to the values the press reports, each lay adds a
        // marble, and only the first clue's sounds become the route.
        if (event == "press") {
            p.start = {acttest::Number(trace[i], "x"), acttest::Number(trace[i], "y")};
            p.facing = acttest::Number(trace[i], "facing");
            p.pressed = true;
        }
        if (event == "lay") p.marbles.push_back({acttest::Number(trace[i], "x"), acttest::Number(trace[i], "y")});
        if (event == "clue" && !clueSeen) {
            p.directions = ListField(trace[i], "sounds");
            clueSeen = true;
        }
    }
    return p;
}

void CompleteFromTables(Puzzle& p, std::span<const int16_t> setTable, std::span<const int16_t> blockerTable) {
    if (p.fromEvent) return;
    constexpr size_t kRecord = 13, kPlaces = 6;
    // Records of 13 values keyed by the puzzle number at offset 0: offset 10 is the layout, 12 the
    // category, and a 0 at offset 9 means no blockers. A number with no record leaves the puzzle
    // unchanged.
    for (size_t r = 0; r + kRecord <= setTable.size(); r += kRecord) {
        if (setTable[r] != p.number) continue;
        p.layout = setTable[r + 10];
        p.category = setTable[r + 12];
        const size_t places = blockerTable.size() / kPlaces;
        if (setTable[r + 9] == 0 || places == 0) return;
        // Blocker rows hold three (x, y) pairs, picked by (number - 88) modulo the row count, kept
        // non-negative: number 86 with 5 rows is row 3. An x of -100 ends the row.
        const size_t record = static_cast<size_t>(((p.number - 88) % static_cast<int>(places) + static_cast<int>(places)) %
                                                  static_cast<int>(places));
        for (size_t k = 0; k < 3; ++k) {
            const int16_t x = blockerTable[record * kPlaces + 2 * k];
            if (x == -100) break;
            p.blockers.push_back({x, blockerTable[record * kPlaces + 2 * k + 1]});
        }
        return;
    }
}

std::vector<int> SolvingPresses(const Puzzle& p) { return p.type == 0 ? GoToPresses(p) : RoutePresses(p); }

std::vector<int> MistakePresses(const Puzzle& p) {
    const std::vector<int> presses = SolvingPresses(p);
    // No solution gives no mistake.
    if (presses.empty()) return {};
    const int first = presses.front();
    if (p.layout == kCompassLayout) {
        if (p.type == 0) {
            const std::vector<int> toward = Toward(p.start, p.goalCell);
            for (int d = 0; d < 4; ++d) {
                // Compass go-to: the first direction, in 0 to 3 order, that does not bring the
                // walker closer.
                if (std::find(toward.begin(), toward.end(), d) == toward.end()) return {d};
            }
            return {};
        }
        // Compass route: the press two apart from the first, which for an arrow is the opposite
        // arrow.
        return {(first + 2) % 4};
    }
    if (p.type == 0) {
        // Turns are always right here; forward is wrong when facing away from the goal.
        if (first != kForward) return {kForward};
        const std::vector<int> toward = Toward(p.start, p.goalCell);
        // The first press is forward, so the walker already faces toward the goal. If a right turn
        // would also face toward it, the mistake turns left; otherwise it turns right. Either way
        // it then steps forward.
        const bool rightExpected = std::find(toward.begin(), toward.end(), (p.facing + 1) % 4) != toward.end();
        return {rightExpected ? kTurnLeft : kTurnRight, kForward};
    }
    // In a route of category 3 the turns are always right and forward is wrong
    // while the walker does not face the step's way.
    if (p.category == 3) return first == kForward ? std::vector<int>{} : std::vector<int>{kForward};
    // Other routes: a first forward becomes a left turn, a first left turn becomes a right turn,
    // and anything else becomes a left turn.
    return {first == kForward ? kTurnLeft : (first == kTurnLeft ? kTurnRight : kTurnLeft)};
}

}  // namespace guidedplan
