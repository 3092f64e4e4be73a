// SPDX-License-Identifier: GPL-3.0-or-later
// Guided walk played by the whole program on the default data, in scripted headless
// runs: switching to guided walk, the clue said (in the recording, its lines on
// screen, character B's mouth moving), one wrong press answered by a spoken reply,
// the puzzle solved with its reward and the next puzzle set; and a whole puzzle
// solved with the space bar alone while scanning.
//
// A script is fixed before the run, so each scenario runs the program more than once
// with the same seed (a seeded run repeats itself exactly): a first run's trace tells
// the puzzle, and the next runs add the presses. A script's waits count the time the
// program spends waiting for input: while it handles a click (walking, speaking) the
// script's clock stands still, so "wait 1500" after a click means 1.5 s after the
// program is done with it. Pictures ("shot-at") follow the program's own clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "activity/PanelButton.h"
#include "activity/PraiseReplies.h"
#include "engine/CaptionBand.h"
#include "resources/PrefsFormat.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"
#include "tests/activity/ScenarioSupport.h"

namespace {

using acttest::Field;
using namespace scenario;

constexpr uint32_t kSeed = 11;

// Single-switch scanning at 3 s a target (from 2 s on, the first target gets no
// extra time); the probe runs' pictures, every 250 ms for a minute.
constexpr int kScanRate = 20;
constexpr uint32_t kScanInterval = 150 * kScanRate;
constexpr uint32_t kProbeStep = 250;
constexpr uint32_t kProbeLength = 60000;

// A script built command by command; Wait adds time the program spends waiting for
// input (the script's clock).
class Script {
public:
    Script& Wait(uint32_t ms) {
        text_ += "wait " + std::to_string(ms) + "\n";
        now_ += ms;
        return *this;
    }
    Script& Do(const std::string& command) {
        text_ += command + "\n";
        return *this;
    }
    // The script, ending after a last wait.
    std::string Text(uint32_t endAfter) const { return text_ + "wait " + std::to_string(endAfter) + "\n"; }
    uint32_t Now() const { return now_; }

private:
    std::string text_;
    uint32_t now_ = 0;
};

std::string ClickAt(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y); }

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (Field(line, "event") != "lay") out += line + "\n";
    }
    return out;
}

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

    // When, on the program's clock, the scan highlight first stands on hot spot 1
    // and then on the button around a point, after a time at which an action is
    // still running (no highlight is drawn then): from pictures taken every 250 ms by
    // a run of the script, where the highlight shows as the largest change around
    // the spot or button from the picture at that time.
    std::optional<std::pair<uint32_t, uint32_t>> HighlightTimes(const Script& script, uint32_t from, Point button,
                                                                const std::string& name) {
        std::string shots;
        for (uint32_t t = from; t < from + kProbeLength; t += kProbeStep) {
            shots += "shot-at " + std::to_string(t) + " " + D() + name + std::to_string(t) + ".png\n";
        }
        ProgramRun probe = RunScript(D(), name, shots + script.Text(kProbeLength + 1000), kSeed);
        if (probe.result.status != 0) return std::nullopt;
        auto picture = [&](size_t k) { return ReadPng(D() + name + std::to_string(from + kProbeStep * k) + ".png"); };
        const size_t count = kProbeLength / kProbeStep;
        const auto restart = FirstHighlight(picture, count, SpotCentre(D(), 1), 0);
        if (!restart) return std::nullopt;
        const auto arrival = FirstHighlight(picture, count, button, *restart);
        if (!arrival) return std::nullopt;
        return std::make_pair(from + kProbeStep * static_cast<uint32_t>(*restart),
                              from + kProbeStep * static_cast<uint32_t>(*arrival));
    }

    // The first picture after the one at `start` in which the area around a point
    // has changed from that one by more than half as much as it ever does.
    template <typename Pictures>
    static std::optional<size_t> FirstHighlight(Pictures picture, size_t count, Point centre, size_t start) {
        const Rect around{centre.x - 40, centre.y - 40, centre.x + 40, centre.y + 40};
        const auto reference = picture(start);
        if (!reference) return std::nullopt;
        std::vector<int> changes(count, 0);
        int most = 0;
        for (size_t k = start + 1; k < count; ++k) {
            const auto other = picture(k);
            if (!other || other->width != reference->width || other->height != reference->height) return std::nullopt;
            changes[k] = other->Differences(*reference, around);
            most = std::max(most, changes[k]);
        }
        for (size_t k = start + 1; k < count; ++k) {
            if (most > 200 && changes[k] * 10 > most * 6) return k;
        }
        return std::nullopt;
    }
    std::optional<guidedplan::Puzzle> PuzzleOf(const ProgramRun& run) const { return scenario::PuzzleOf(D(), run); }
    Point Button(int index) const { return ButtonPoint(D(), index, true); }

    test::TempDir dir;
};

TEST_F(GuidedScenario, TheClueIsSaidAWrongPressIsAnsweredAndThePuzzleIsSolved) {
    Script base;
    base.Wait(4000).Do(ClickAt(SpotCentre(D(), 1)));

    // Run 1: the first puzzle, and when its clue has been said (the program's clock).
    ProgramRun look = RunScript(D(), "look", base.Text(40000), kSeed);
    ASSERT_EQ(look.result.status, 0) << look.result.err;
    const auto puzzle = PuzzleOf(look);
    ASSERT_TRUE(puzzle) << "no puzzle was set";
    const auto clue = FirstAfter(look, "clue", 0);
    ASSERT_TRUE(clue);
    const uint32_t clueEnd = Time(*clue);
    const std::vector<int> mistake = guidedplan::MistakePresses(*puzzle);
    ASSERT_EQ(mistake.size(), 1u) << "the first puzzle (" << puzzle->number << ") takes no single wrong press";
    const int wrong = mistake[0];
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());

    // Run 2: the wrong press 1.5 s after the clue, then the right ones, each 1.5 s
    // after the program is done with the one before; pictures while the clue is said.
    Script full = base;
    full.Wait(1500).Do(ClickAt(Button(wrong)));
    for (int button : presses) full.Wait(1500).Do(ClickAt(Button(button)));
    std::string shots;
    constexpr int kMouthShots = 12;
    for (int k = 0; k < kMouthShots; ++k) {
        shots += "shot-at " + std::to_string(clueEnd - 120 * static_cast<uint32_t>(k + 1)) + " " + D() + "m" +
                 std::to_string(k) + ".png\n";
    }
    shots += "shot-at " + std::to_string(clueEnd + 500) + " " + D() + "clue.png\n";
    ProgramRun run = RunScript(D(), "solve", shots + full.Text(30000), kSeed);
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

TEST_F(GuidedScenario, AWholePuzzleIsSolvedWithTheSpaceBarAloneWhileScanning) {
    GeneralPrefs prefs;
    prefs.switchInput = 1;
    prefs.scanRate = kScanRate;
    auto general = EncodeGeneralPrefs(prefs);
    std::vector<uint8_t> bytes(general.begin(), general.end());
    bytes.resize(bytes.size() + 44, 0);
    test::WriteBytes(dir.File("Zozoziv.PRF"), bytes);

    // Scanning off and on again starts the scan at hot spot 1; the space bar in the
    // middle of its turn switches to guided walk.
    Script script;
    script.Wait(15000).Do("key s ctrl alt").Do("key s ctrl alt").Wait(kScanInterval / 2).Do("key space");
    ProgramRun run = RunScript(D(), "scan0", script.Text(60000), kSeed);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.Events("mode").size(), 2u) << "the switch press did not switch to guided walk";
    const auto puzzle = PuzzleOf(run);
    ASSERT_TRUE(puzzle);
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());

    // After each action the scan starts again at hot spot 1 and walks the targets.
    // A probe run of the script so far (so the same timeline) shows, on the
    // program's clock, when the scan restarted and when its highlight came to the
    // button; the press follows the restart by as long, in the script's clock.
    const auto firstClue = FirstAfter(run, "clue", 0);
    ASSERT_TRUE(firstClue);
    uint32_t after = Time(*firstClue) - 2000;
    for (size_t k = 0; k < presses.size(); ++k) {
        const auto seen = HighlightTimes(script, after, Button(presses[k]), "probe" + std::to_string(k));
        ASSERT_TRUE(seen) << "the highlight never came to button " << presses[k];
        script.Wait(seen->second - seen->first + 1000).Do("key space");
        run = RunScript(D(), "scan" + std::to_string(k + 1), script.Text(60000), kSeed);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        const auto pressLines = run.Events("press");
        ASSERT_EQ(pressLines.size(), k + 1) << "press " << k << " (button " << presses[k] << ") was not taken\n"
                                             << Joined(run.trace);
        EXPECT_EQ(Number(pressLines[k], "button"), presses[k]) << k;
        EXPECT_EQ(Field(pressLines[k], "right"), "true") << k;
        after = Time(pressLines[k]);
    }
    // Solved: the reward, the next puzzle and its clue.
    EXPECT_EQ(run.Events("reward").size(), 1u);
    const auto puzzles = run.Events("puzzle");
    ASSERT_EQ(puzzles.size(), 2u);
    EXPECT_TRUE(FirstAfter(run, "clue", Time(puzzles[1])));
    EXPECT_TRUE(run.Events("refused").empty());
}

}  // namespace

namespace {

// The words each spoken sound of module 4 was synthesised from (content/speech.tsv).
std::map<int, std::string> SpeechWords() {
    std::ifstream in(std::string(CONTENT_DIR) + "/speech.tsv");
    std::map<int, std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string module, sound, name, speaker, text;
        std::getline(fields, module, '\t');
        std::getline(fields, sound, '\t');
        std::getline(fields, name, '\t');
        std::getline(fields, speaker, '\t');
        std::getline(fields, text);
        if (module == "4") words[std::stoi(sound)] = text;
    }
    return words;
}

// The share of the caption band's area that is dark (the band's paper and the
// scene's sky differ there: the sky is light).
double DarkShare(const Picture& picture) {
    const Rect area = CaptionBand::kArea;
    int dark = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const Rgb c = picture.At(x, y);
            dark += c.red + c.green + c.blue < 150;
        }
    }
    return static_cast<double>(dark) / (area.Width() * area.Height());
}

TEST_F(GuidedScenario, EverySpokenLineOfAPuzzleShowsItsWordsWhileItPlays) {
    const std::map<int, std::string> words = SpeechWords();
    ASSERT_GT(words.size(), 40u);
    const std::vector<std::string> captionsOn{"--captions"};
    Script base;
    base.Wait(4000).Do(ClickAt(SpotCentre(D(), 1)));

    // Run 1: the first puzzle and its clue, then nobody plays for a while.
    ProgramRun look = RunScript(D(), "caplook", base.Text(40000), kSeed, captionsOn);
    ASSERT_EQ(look.result.status, 0) << look.result.err;
    const auto puzzle = PuzzleOf(look);
    ASSERT_TRUE(puzzle);
    const auto clue = FirstAfter(look, "clue", 0);
    ASSERT_TRUE(clue);
    const std::vector<int> clueSounds = guidedplan::ListField(*clue, "sounds");
    ASSERT_FALSE(clueSounds.empty());
    const std::vector<int> mistake = guidedplan::MistakePresses(*puzzle);
    ASSERT_EQ(mistake.size(), 1u);
    const std::vector<int> presses = guidedplan::SolvingPresses(*puzzle);
    ASSERT_FALSE(presses.empty());

    // Run 2: a wrong press, then the right ones (the lead-in and clue, the reply,
    // the praise all said).
    Script full = base;
    full.Wait(1500).Do(ClickAt(Button(mistake[0])));
    for (int button : presses) full.Wait(1500).Do(ClickAt(Button(button)));
    ProgramRun run = RunScript(D(), "capsolve", full.Text(30000), kSeed, captionsOn);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.Events("praise").size(), 1u);

    // Every caption holds the very words its line was synthesised from.
    const auto captions = run.Events("caption");
    std::set<int> captioned;
    for (const auto& line : captions) {
        const int sound = Number(line, "sound");
        ASSERT_TRUE(words.count(sound)) << line;
        EXPECT_EQ(Field(line, "text"), words.at(sound)) << line;
        captioned.insert(sound);
    }
    // The lead-in and the clue, a reply to the wrong press, the praise.
    for (int sound : clueSounds) EXPECT_TRUE(captioned.count(sound)) << "clue sound " << sound;
    const bool reply = std::any_of(captioned.begin(), captioned.end(), [](int s) { return s >= 871 && s <= 875; });
    EXPECT_TRUE(reply) << "no reply to the wrong press was captioned";
    const int praise = PraiseReplies::kFirstPraise + Number(run.Events("praise")[0], "number");
    EXPECT_TRUE(captioned.count(praise)) << "praise " << praise;

    // Run 3, the same run with pictures: the band stands while each of character
    // B's lines in guided walk plays (a moment after its caption went up; a picture
    // is taken at the first frame drawn at or after its time, and her mouth moves
    // all through a line).
    const auto guided = run.Events("mode");
    ASSERT_EQ(guided.size(), 2u);
    std::string shots;
    for (size_t k = 0; k < captions.size(); ++k) {
        if (Time(captions[k]) < Time(guided[1])) continue;
        shots += "shot-at " + std::to_string(Time(captions[k]) + 150) + " " + D() + "cap" + std::to_string(k) + ".png\n";
    }
    ProgramRun pictured = RunScript(D(), "capshots", shots + full.Text(30000), kSeed, captionsOn);
    ASSERT_EQ(pictured.result.status, 0) << pictured.result.err;
    ASSERT_EQ(pictured.Events("caption").size(), captions.size()) << "the pictured run went another way";
    for (size_t k = 0; k < captions.size(); ++k) {
        if (Time(captions[k]) < Time(guided[1])) continue;
        auto picture = ReadPng(D() + "cap" + std::to_string(k) + ".png");
        ASSERT_TRUE(picture) << k;
        EXPECT_GT(DarkShare(*picture), 0.6) << "no band while " << captions[k];
    }

    // And not after: once the clue has been said and read, while nobody plays.
    const auto lookCaptions = look.Events("caption");
    const auto lastClueLine = std::find_if(lookCaptions.rbegin(), lookCaptions.rend(),
                                           [&](const std::string& l) { return Time(l) <= Time(*clue); });
    ASSERT_NE(lastClueLine, lookCaptions.rend());
    const uint32_t readMs = CaptionBand::ReadingTicks(Field(*lastClueLine, "text")) * 1000 / 60;
    const uint32_t quiet = std::max(Time(*clue), Time(*lastClueLine) + readMs) + 500;
    ASSERT_FALSE(FirstAfter(look, "caption", Time(*clue) + 1).has_value() &&
                 Time(*FirstAfter(look, "caption", Time(*clue) + 1)) <= quiet)
        << "a line was said after the clue before the band could be looked at";
    const std::string before = "shot-at " + std::to_string(Time(*lastClueLine) + 150) + " " + D() + "during.png\n";
    const std::string after = "shot-at " + std::to_string(quiet) + " " + D() + "after.png\n";
    ProgramRun again = RunScript(D(), "capquiet", before + after + base.Text(40000), kSeed, captionsOn);
    ASSERT_EQ(again.result.status, 0) << again.result.err;
    auto during = ReadPng(D() + "during.png");
    auto quietPicture = ReadPng(D() + "after.png");
    ASSERT_TRUE(during && quietPicture);
    EXPECT_GT(DarkShare(*during), 0.6);
    EXPECT_LT(DarkShare(*quietPicture), 0.1) << "the band stayed after the clue";

    // Without --captions (and the preferences' captions off) no band goes up.
    ProgramRun plain = RunScript(D(), "capoff", base.Text(40000), kSeed);
    ASSERT_EQ(plain.result.status, 0) << plain.result.err;
    EXPECT_TRUE(plain.Events("caption").empty());
}

}  // namespace
