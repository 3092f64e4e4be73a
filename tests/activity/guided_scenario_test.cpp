// Guided walk played by the whole program on the default data, in scripted headless
// runs: switching to guided walk, the clue said (in the recording, its lines on
// screen, character B's mouth moving), one wrong press answered by a spoken reply,
// the puzzle solved with its reward and the next puzzle set; and a whole puzzle
// solved with the space bar alone while scanning.
//
// A script is fixed before the run, so each scenario runs the program more than once
// with the same seed (a seeded run repeats itself exactly): a run's trace tells when
// the program was ready for the next press, and the next run adds that press.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "activity/IntTable.h"
#include "activity/PanelButton.h"
#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"
#include "tests/activity/ScenarioSupport.h"

namespace {

using acttest::Field;
using namespace scenario;

constexpr uint32_t kSeed = 11;

// A script whose commands run at given times of the program's clock (the clock of
// the trace's "t"; a scripted run's waits follow the same clock).
class Timeline {
public:
    Timeline& At(uint32_t t, const std::string& command) {
        if (t > now_) out_ += "wait " + std::to_string(t - now_) + "\n";
        now_ = std::max(now_, t);
        out_ += command + "\n";
        return *this;
    }
    std::string Script(uint32_t endAfter) const { return out_ + "wait " + std::to_string(endAfter) + "\n"; }
    uint32_t Now() const { return now_; }

private:
    std::string out_;
    uint32_t now_ = 0;
};

std::string ClickAt(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y); }

uint32_t Time(const std::string& line) { return static_cast<uint32_t>(Number(line, "t")); }

// The first event of a kind at or after a time.
std::optional<std::string> FirstAfter(const ProgramRun& run, const std::string& event, uint32_t t) {
    for (const auto& line : run.Events(event)) {
        if (Time(line) >= t) return line;
    }
    return std::nullopt;
}

class GuidedScenario : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DefaultDataBuilt()) GTEST_SKIP() << "the default data is not built next to the program";
        PrepareData(dir.Path());
    }
    std::string D() const { return dir.Path(); }
    // The trace's last puzzle, completed from the data's tables.
    std::optional<guidedplan::Puzzle> PuzzleOf(const ProgramRun& run) const {
        auto puzzle = guidedplan::LastPuzzle(run.trace);
        if (!puzzle) return puzzle;
        const IntTable set = IntTable::Parse(Item(D(), "IN#", puzzle->set == 0 ? 4790 : 4791));
        const IntTable blockers = IntTable::Parse(Item(D(), "IN#", 4795));
        guidedplan::CompleteFromTables(*puzzle, set.Values(), blockers.Values());
        return puzzle;
    }
    Point Button(int index) const { return ButtonPoint(D(), index, true); }

    test::TempDir dir;
};

TEST_F(GuidedScenario, TheClueIsSaidAWrongPressIsAnsweredAndThePuzzleIsSolved) {
    const Point spot1 = SpotCentre(D(), 1);
    Timeline base;
    base.At(4000, ClickAt(spot1));

    // Run 1: the first puzzle and when its clue has been said.
    ProgramRun look = RunScript(D(), "look", base.Script(40000), kSeed);
    ASSERT_EQ(look.result.status, 0) << look.result.err;
    const auto puzzle = PuzzleOf(look);
    ASSERT_TRUE(puzzle) << "no puzzle was set";
    const auto clue = FirstAfter(look, "clue", 0);
    ASSERT_TRUE(clue);
    const uint32_t clueEnd = Time(*clue);
    const int wrong = guidedplan::WrongPress(*puzzle);
    ASSERT_GE(wrong, 0) << "the first puzzle (" << puzzle->number << ") takes no wrong press";
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());

    // Run 2: the wrong press; its reply and the repeated clue.
    Timeline withWrong = base;
    withWrong.At(clueEnd + 1000, ClickAt(Button(wrong)));
    ProgramRun second = RunScript(D(), "wrong", withWrong.Script(40000), kSeed);
    ASSERT_EQ(second.result.status, 0) << second.result.err;
    const auto repeated = FirstAfter(second, "clue", clueEnd + 1000);
    ASSERT_TRUE(repeated) << "the clue was not repeated after the wrong press";

    // Run 3: the whole puzzle, with pictures while the clue is said and after it.
    Timeline full = withWrong;
    uint32_t t = Time(*repeated) + 1000;
    for (int button : presses) {
        full.At(t, ClickAt(Button(button)));
        t += 6000;
    }
    std::ostringstream shots;
    constexpr int kMouthShots = 12;
    for (int k = 0; k < kMouthShots; ++k) {
        shots << "shot-at " << clueEnd - 120 * static_cast<uint32_t>(k + 1) << " " << D() << "m" << k << ".png\n";
    }
    shots << "shot-at " << clueEnd + 500 << " " << D() << "clue.png\n";
    ProgramRun run = RunScript(D(), "solve", shots.str() + full.Script(40000), kSeed);
    ASSERT_EQ(run.result.status, 0) << run.result.err;

    // The trace: puzzle, the wrong press, the right ones, reward and praise, the next puzzle.
    const auto pressLines = run.Events("press");
    ASSERT_EQ(pressLines.size(), presses.size() + 1) << run.result.err;
    EXPECT_EQ(Field(pressLines[0], "right"), "false");
    EXPECT_EQ(Number(pressLines[0], "button"), wrong);
    for (size_t k = 1; k < pressLines.size(); ++k) {
        EXPECT_EQ(Field(pressLines[k], "right"), "true") << k;
        EXPECT_EQ(Number(pressLines[k], "button"), presses[k - 1]) << k;
    }
    ASSERT_EQ(run.Events("reward").size(), 1u);
    EXPECT_EQ(run.Events("praise").size(), 1u);
    const auto puzzles = run.Events("puzzle");
    ASSERT_EQ(puzzles.size(), 2u);
    EXPECT_GT(Time(puzzles[1]), Time(run.Events("reward")[0]));
    EXPECT_GE(run.Events("clue").size(), 3u);  // the first, the repeat, the next puzzle's

    // The recording holds the clue's words and the reply.
    const auto recording = Recording(D() + "solve.wav");
    for (int sound : guidedplan::ListField(*clue, "sounds")) {
        EXPECT_TRUE(Contains(recording, SoundSamples(D(), 4000 + sound))) << "sound " << sound;
    }
    const bool reply = Contains(recording, SoundSamples(D(), 4871)) || Contains(recording, SoundSamples(D(), 4872));
    EXPECT_TRUE(reply) << "no reply to the wrong press was heard";

    // Character B's mouth moved while the clue was said: its picture changed.
    const Rect mouthArea = SpriteRect(D(), 800, {482, 357});
    std::set<std::vector<uint8_t>> looks;
    for (int k = 0; k < kMouthShots; ++k) {
        auto picture = ReadPng(D() + "m" + std::to_string(k) + ".png");
        ASSERT_TRUE(picture) << k;
        std::vector<uint8_t> crop;
        for (int y = mouthArea.top; y < mouthArea.bottom; ++y) {
            for (int x = mouthArea.left; x < mouthArea.right; ++x) {
                const Rgb c = picture->At(x, y);
                crop.insert(crop.end(), {c.red, c.green, c.blue});
            }
        }
        looks.insert(crop);
    }
    EXPECT_GE(looks.size(), 3u) << "character B's picture hardly changed while speaking";

    // The clue lines stand on the board: dark letters on its white.
    auto board = ReadPng(D() + "clue.png");
    ASSERT_TRUE(board);
    int dark = 0;
    for (int y = 335; y < 407; ++y) {
        for (int x = 100; x < 240; ++x) {
            const Rgb c = board->At(x, y);
            dark += c.red + c.green + c.blue < 200;
        }
    }
    EXPECT_GT(dark, 150) << "no clue lines on the board";
}

}  // namespace

namespace {

// Single-switch scanning at 3 s a target (from 2 s on, the first target gets no extra time).
constexpr int kScanRate = 20;
constexpr uint32_t kScanInterval = 150 * kScanRate;

// The places of a puzzle's buttons in guided walk's scanning list: hot spots 1 and
// 2, then the layout's buttons (west, north, south, east; or turn left, forward,
// turn right), then character B, the exit and the other set's button.
int ScanPosition(const guidedplan::Puzzle& puzzle, int button) {
    static constexpr int kCompass[] = {3, 0, 2, 1};
    static constexpr int kTurning[] = {5, 4, 6};
    if (puzzle.layout == 2) return 2 + static_cast<int>(std::find(std::begin(kCompass), std::end(kCompass), button) - std::begin(kCompass));
    return 2 + static_cast<int>(std::find(std::begin(kTurning), std::end(kTurning), button) - std::begin(kTurning));
}

TEST_F(GuidedScenario, AWholePuzzleIsSolvedWithTheSpaceBarAloneWhileScanning) {
    GeneralPrefs prefs;
    prefs.switchInput = 1;
    prefs.scanRate = kScanRate;
    auto general = EncodeGeneralPrefs(prefs);
    std::vector<uint8_t> bytes(general.begin(), general.end());
    bytes.resize(bytes.size() + 44, 0);
    test::WriteBytes(dir.File("Zozoziv.PRF"), bytes);

    // Scanning off and on again starts the scan at hot spot 1 at a known time; the
    // space bar in the middle of its turn switches to guided walk.
    constexpr uint32_t kRestart = 15000;
    Timeline script;
    script.At(kRestart, "key s ctrl alt").At(kRestart, "key s ctrl alt").At(kRestart + kScanInterval / 2, "key space");
    ProgramRun run = RunScript(D(), "scan0", script.Script(60000), kSeed);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.Events("mode").size(), 2u) << "the switch press did not switch to guided walk";
    const auto puzzle = PuzzleOf(run);
    ASSERT_TRUE(puzzle);
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());

    // After each action the scan starts again at hot spot 1: when the switch has
    // said its clue, or a step has been taken (and a quarter second waited).
    uint32_t ready = Time(*FirstAfter(run, "clue", 0));
    for (size_t k = 0; k < presses.size(); ++k) {
        const uint32_t at = ready + kScanInterval * static_cast<uint32_t>(ScanPosition(*puzzle, presses[k])) +
                            kScanInterval / 2;
        script.At(at, "key space");
        run = RunScript(D(), "scan" + std::to_string(k + 1), script.Script(60000), kSeed);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        const auto pressLines = run.Events("press");
        ASSERT_EQ(pressLines.size(), k + 1) << "press " << k << " was not taken";
        EXPECT_EQ(Number(pressLines[k], "button"), presses[k]) << k;
        EXPECT_EQ(Field(pressLines[k], "right"), "true") << k;
        ready = Time(pressLines[k]) + 300;
    }
    // Solved: the reward, the next puzzle and its clue.
    EXPECT_EQ(run.Events("reward").size(), 1u);
    const auto puzzles = run.Events("puzzle");
    ASSERT_EQ(puzzles.size(), 2u);
    EXPECT_TRUE(FirstAfter(run, "clue", Time(puzzles[1])));
    EXPECT_TRUE(run.Events("refused").empty());
}

}  // namespace
