// SPDX-License-Identifier: GPL-3.0-or-later
// The caption band over a scripted host: when a line's words go up, how long they
// stay, what replaces and what clears them, and how a line too long for the band
// is shown in pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "engine/CaptionBand.h"
#include "graphics/DibG.h"
#include "graphics/DirtyList.h"
#include "graphics/PalId.h"
#include "platform/Platform.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/FreeTypeFonts.h"
#include "text/Text.h"
#include "text/TextLayout.h"

namespace {

// Entries 10..245 are greys: white letters land on 245, black paper on 10.
std::array<Rgb, 256> GreyPalette() {
    std::array<Rgb, 256> p{};
    for (int i = 10; i <= 245; ++i) p[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    return p;
}

// ScriptedHost answers every band query from public fields that the tests set directly, and it
// records what the band reports back through Invalidate and Shown so the tests can inspect it.
class ScriptedHost final : public ICaptionHost {
public:
    explicit ScriptedHost(platform::IFontService* fonts) : fonts_(fonts) {}

    bool CaptionsOn() override { return on; }
    // A number with no entry in captions yields nullopt. That covers music such as 4100 and every
    // negative number here, so the band gets no words for them.
    std::optional<std::string> Caption(int number) override {
        auto it = captions.find(number);
        if (it == captions.end()) return std::nullopt;
        return it->second;
    }
    // A voice counts as playing exactly while it is in the set. Start inserts it and Ends erases
    // it, so the band learns that a line is over only through this answer.
    bool VoicePlaying(int voice) override { return playing.count(voice) != 0; }
    uint32_t SoundTicks(int number) override { return lengths.count(number) ? lengths.at(number) : 0; }
    uint32_t Ticks() override { return ticks; }
    TextContext TextContextNow() override { return TextContext::WithPalette(fonts_, palette); }
    // Invalidations collapse into one union rectangle, so a test can check that an area was
    // covered at some point but not how often.
    void Invalidate(const Rect& r) override { invalidated = invalidated.Union(r); }
    // Every announcement is appended, so the vector's size counts how many captions went up,
    // whatever later replaced them.
    void Shown(int number, const std::string& text) override { shown.push_back({number, text}); }

    bool on = true;
    std::map<int, std::string> captions;
    std::set<int> playing;
    std::map<int, uint32_t> lengths;  // of the sounds, in ticks
    // The clock starts at 1000, not 0. After adds to it before each Service, so elapsed times are
    // differences from that start.
    uint32_t ticks = 1000;
    Rect invalidated;
    std::vector<std::pair<int, std::string>> shown;

private:
    platform::IFontService* fonts_;
    std::array<Rgb, 256> palette = GreyPalette();
};

class CaptionBandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The caption font must be loaded before any band or page test, because line breaking
        // measures text with it; if it cannot be added the test stops here.
        ASSERT_TRUE(headless->fonts->AddFontFile(MK_TITLE_FONT_FILE));
        // 4860 and 4861 are short lines that fit on one page, and 4020 is the long paged line.
        // Every other number is uncaptioned.
        host.captions = {{4860, "Great job!"}, {4861, "You did it!"}, {4020, kLong}};
    }
    // Starts a sound on a voice, as the sound manager reports it.
    void Start(int number, int voice) {
        // Voices below 1 (the tests use -1 for sound off) are never marked playing, so such a
        // caption is held only by its reading time.
        if (voice >= 1) host.playing.insert(voice);
        band.SoundStarted(number, voice);
    }
    void Ends(int voice) { host.playing.erase(voice); }
    // The clock moves before the band is serviced, so Service sees the new time. After(0) services
    // without any time passing.
    void After(uint32_t ticks) {
        host.ticks += ticks;
        band.Service();
    }

    static constexpr const char* kLong =
        "Press the arrows to walk north, east, south or west. The curly arrows turn you around, and the big "
        "middle arrow walks forward. Walk onto a marble to pick it up! Then walk some more, and find every marble "
        "in the meadow before the sun goes down.";
    // Members are built in declaration order: the platform first, whose fonts the host needs, then
    // the host, then the band that is bound to it.
    std::unique_ptr<platform::HeadlessPlatform> headless = platform::MakeHeadlessPlatform();
    ScriptedHost host{headless->platform.fonts.get()};
    CaptionBand band{host};
};

TEST_F(CaptionBandTest, ACaptionedLineGoesUpWithItsWordsAndOthersChangeNothing) {
    Start(4100, 2);  // music: no caption
    EXPECT_FALSE(band.Showing());
    Start(4860, 3);
    ASSERT_TRUE(band.Showing());
    EXPECT_EQ(band.ShownText(), "Great job!");
    EXPECT_EQ(band.ShownSound(), 4860);
    // While showing, the band's bounds are the fixed caption area, and that whole area has been
    // invalidated for redrawing.
    EXPECT_EQ(band.Bounds(), CaptionBand::kArea);
    EXPECT_TRUE(host.invalidated.Contains(CaptionBand::kArea));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0], std::make_pair(4860, std::string("Great job!")));
    Start(4100, 2);  // a chime meanwhile leaves the caption
    EXPECT_EQ(band.ShownText(), "Great job!");
    // -4861 has no caption entry, so its start leaves the shown line untouched, as the uncaptioned
    // 4100 did.
    Start(-4861, 4);  // a line played backwards says no words
    EXPECT_EQ(band.ShownText(), "Great job!");
    Start(4861, 4);  // the next line replaces it
    EXPECT_EQ(band.ShownText(), "You did it!");
    // Only the two captioned lines were announced; the uncaptioned and negative starts added
    // nothing.
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(CaptionBandTest, NothingGoesUpWhileCaptionsAreOff) {
    host.on = false;
    Start(4860, 3);
    EXPECT_FALSE(band.Showing());
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(CaptionBandTest, ACaptionStaysWhileItsLinePlaysAndThenForItsReadingTime) {
    // For "Great job!" this is 120 ticks, per the reading table further down.
    const uint32_t reading = CaptionBand::ReadingTicks("Great job!");
    Start(4860, 3);
    After(reading * 3);  // still playing, long after the reading time
    EXPECT_TRUE(band.Showing());
    Ends(3);
    // The line is over and 360 ticks have already passed against its 120, so the very next Service
    // takes it down.
    After(0);  // over, but up for long enough already
    EXPECT_FALSE(band.Showing());
    EXPECT_TRUE(host.invalidated.Contains(CaptionBand::kArea));

    // "You did it!" has three words, 150 ticks of reading time. After 60 ticks it is still up;
    // after 180 ticks it is down.
    Start(4861, 3);  // a short line that ends at once
    Ends(3);
    After(reading / 2);
    EXPECT_TRUE(band.Showing());
    After(reading);
    EXPECT_FALSE(band.Showing());
}

TEST_F(CaptionBandTest, AStopClearsALineStillPlayingOnly) {
    struct Case {
        const char* what;
        int stopped;        // the stopped voice, -1 all
        bool endedBefore;   // the line had ended on its own before the stop
        bool stays;
    };
    const Case cases[] = {
        {"all stopped while it plays", -1, false, false},
        {"its voice stopped while it plays", 3, false, false},
        {"another voice stopped", 5, false, true},
        {"all stopped after it ended", -1, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from a hidden band with no busy voice, so nothing carries over from the
        // case before.
        band.Hide();
        host.playing.clear();
        Start(4860, 3);
        if (c.endedBefore) {
            Ends(3);
            // This Service lets the band see that the line has ended before the stop arrives. The
            // line stays up because no reading time has passed yet.
            band.Service();
        }
        band.SoundsStopping(c.stopped);
        EXPECT_EQ(band.Showing(), c.stays) << c.what;
    }
}

TEST_F(CaptionBandTest, ALineWhoseVoiceIsTakenOverIsOver) {
    Start(4860, 3);
    // Voice 3 stays in the playing set, yet the new start on that voice ends the caption's line.
    // From then on only its 120-tick reading time holds it.
    Start(4100, 3);  // an uncaptioned sound on the caption's voice
    After(CaptionBand::ReadingTicks("Great job!"));
    EXPECT_FALSE(band.Showing());
}

TEST_F(CaptionBandTest, WithSoundOffACaptionStaysForItsReadingTime) {
    // With voice -1 nothing ever plays, so the caption stays through reading-1 ticks and goes
    // exactly when the full reading time is reached.
    Start(4860, -1);
    ASSERT_TRUE(band.Showing());
    After(CaptionBand::ReadingTicks("Great job!") - 1);
    EXPECT_TRUE(band.Showing());
    After(1);
    EXPECT_FALSE(band.Showing());
}

TEST(CaptionReading, OneSecondAndHalfASecondAWord) {
    struct Case {
        const char* text;
        uint32_t ticks;
    };
    // The counts fit 60 ticks plus 30 a word: one word gives 90, two give 120, and six give 240.
    // Runs of blanks and CR LF count no extra words, and empty text still gets 60.
    for (Case c : {Case{"North.", 90}, Case{"Great job!", 120}, Case{"Hmm,  not that way.\r\nTry again!", 240},
                   Case{"", 60}}) {
        EXPECT_EQ(CaptionBand::ReadingTicks(c.text), c.ticks) << c.text;
    }
}

TEST_F(CaptionBandTest, ALineTooLongForTheBandIsShownInPagesAlongTheSound) {
    auto font = MakeTitleFont(headless->platform.fonts.get(), CaptionBand::kFont);
    ASSERT_TRUE(font);
    const int width = CaptionBand::kArea.Width();
    const auto& m = font->Metrics();
    // The band's height must hold kMaxLines lines of the caption font plus the external leading,
    // or a page the breaker allows could not be drawn whole.
    EXPECT_LE(CaptionBand::kMaxLines * m.height + m.externalLeading, CaptionBand::kArea.Height());

    host.lengths[4020] = 1200;  // 20 s
    Start(4020, 2);
    const size_t count = band.PageCount();
    ASSERT_GE(count, 2u);
    // Page after page, none more lines than the band holds, together the whole line
    // in order; a page the band could hold more of ends a sentence or a clause.
    std::string all;
    std::vector<std::string> pages;
    // The loop steps one tick at a time and keeps each distinct page in order. The 3000 cap ends
    // it if the band never hides. At tick 1200 the voice ends, so the last page may then time out.
    for (int tick = 0; band.Showing() && tick < 3000; ++tick) {
        if (tick == 1200) Ends(2);
        const std::string page = band.ShownText();
        if (pages.empty() || pages.back() != page) pages.push_back(page);
        After(1);
    }
    EXPECT_FALSE(band.Showing()) << "the last page stayed although its line was over";
    ASSERT_EQ(pages.size(), count);
    for (size_t k = 0; k < pages.size(); ++k) {
        const auto lines = BreakLines(*font, pages[k], width);
        EXPECT_LE(lines.size(), static_cast<size_t>(CaptionBand::kMaxLines)) << pages[k];
        // Only a page that is not the last and has room for more lines must end in a sentence or
        // clause mark; a full page may break anywhere.
        if (k + 1 < pages.size() && lines.size() < static_cast<size_t>(CaptionBand::kMaxLines)) {
            EXPECT_NE(std::string(".!?,;:").find(pages[k].back()), std::string::npos) << pages[k];
        }
        // Line breaks inside a page become blanks and pages are joined with one blank, so the
        // result equals kLong only if no word was lost, repeated or moved.
        for (char c : pages[k]) all += c == '\n' ? ' ' : c;
        if (k + 1 < pages.size()) all += ' ';
    }
    EXPECT_EQ(all, kLong);
    // The long line is announced once, with its whole text, no matter how many pages it took.
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown.back().second, kLong);
}

TEST(CaptionSentences, SplitAfterTheirMarkWhenABlankFollows) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"Great job!", {"Great job!"}},
        {"Hello! Let's go.  Press the arrow.", {"Hello!", "Let's go.", "Press the arrow."}},
        {"Is it 1.5 steps? No.", {"Is it 1.5 steps?", "No."}},
        {"Wait...  then go", {"Wait...", "then go"}},
        {"", {}},
    };
    // A mark splits the text only when a blank follows it, so "1.5" stays whole, "Wait..." keeps
    // its dots, and extra blanks are dropped. Empty text gives no parts.
    for (const Case& c : cases) EXPECT_EQ(SplitAfterMarks(c.text, ".!?"), c.parts) << c.text;
    // The same splitter given ",;:" cuts at clauses, the fallback for a sentence too long for a
    // page.
    EXPECT_EQ(SplitAfterMarks("Press here, then there: go!", ",;:"),
              (std::vector<std::string>{"Press here,", "then there:", "go!"}));
}

class CaptionPagesTest : public CaptionBandTest {
protected:
    void SetUp() override {
        CaptionBandTest::SetUp();
        font = MakeTitleFont(headless->platform.fonts.get(), CaptionBand::kFont);
        ASSERT_TRUE(font);
    }
    // This counts lines with the band's own font and width, the same measure the band's page limit
    // uses.
    size_t LineCount(const std::string& words) {
        return BreakLines(*font, words, CaptionBand::kArea.Width()).size();
    }
    // Pages come from the host's text context; their line breaks are turned into blanks so they
    // compare directly with plain sentences.
    std::vector<std::string> FlatPages(const std::string& text) {
        std::vector<std::string> pages = CaptionPages(host.TextContextNow(), text);
        for (std::string& page : pages) std::replace(page.begin(), page.end(), '\n', ' ');
        return pages;
    }
    std::shared_ptr<platform::IFont> font;
};

TEST_F(CaptionPagesTest, ASentenceIsNotCutWhenItFitsAPageOfItsOwn) {
    // The first sentence takes most of a page, the second would spill over its end.
    const std::string first = "Hello! Let's go for a walk in the meadow.";
    const std::string second = "Press the arrows to walk.";
    // These asserts fix the premise with the real font: the first sentence fits a page alone but
    // not together with the second. If the font changes that, the test stops here.
    ASSERT_LE(LineCount(first), size_t(CaptionBand::kMaxLines));
    ASSERT_GT(LineCount(first + " " + second), size_t(CaptionBand::kMaxLines));
    EXPECT_EQ(FlatPages(first + " " + second), (std::vector<std::string>{first, second}));
    // Short sentences share a page.
    EXPECT_EQ(FlatPages("Great job! You did it!"), (std::vector<std::string>{"Great job! You did it!"}));
}

TEST_F(CaptionPagesTest, ASentenceLongerThanAPageIsCutBetweenItsClauses) {
    const std::string first = "Hello! Let's go for a walk in the meadow.";
    const std::string clause1 = "Press the arrows to walk around,";
    const std::string clause2 = "and collect all the marbles!";
    // Together the two clauses overflow a page, so the second sentence must be cut at its comma,
    // while the first still gets a page of its own.
    ASSERT_GT(LineCount(clause1 + " " + clause2), size_t(CaptionBand::kMaxLines));
    EXPECT_EQ(FlatPages(first + " " + clause1 + " " + clause2),
              (std::vector<std::string>{first, clause1, clause2}));
}

TEST_F(CaptionBandTest, PagesTurnWithTheSoundAndTheLastStaysWhileItPlays) {
    host.lengths[4020] = 1200;
    Start(4020, 2);
    const size_t count = band.PageCount();
    ASSERT_GE(count, 2u);
    const std::string first = band.ShownText();
    // If count is 3, this advances 200 ticks, half of the 400 that 1200 shared over three pages
    // would give.
    After(1200 / static_cast<uint32_t>(count) / 2);  // well within the first page's share
    EXPECT_EQ(band.ShownText(), first);
    After(1200);  // the sound's whole length: the last page, still playing
    const std::string last = band.ShownText();
    EXPECT_NE(last, first);
    // Voice 2 still plays, so 5000 more ticks leave the last page up however long it has been
    // shown.
    After(5000);
    EXPECT_EQ(band.ShownText(), last);
    Ends(2);
    // Once the voice ends, the last page's own reading time takes it down.
    After(CaptionBand::ReadingTicks(last));
    EXPECT_FALSE(band.Showing());
}

TEST_F(CaptionBandTest, TheBandIsDrawnWhiteOnBlackWhereItStands) {
    Start(4860, 3);
    CPalId palette;
    std::array<uint8_t, 768> rgb{};
    palette.CreateFromRGB(rgb);
    CDibG surface;
    surface.Create(640, 480, &palette);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) surface.SetPixel({x, y}, 99);
    // The whole screen is marked dirty, so Draw is clipped only by the band's own area.
    DirtyList dirty({0, 0, 640, 480});
    dirty.Add({0, 0, 640, 480});
    band.Draw(surface, dirty);
    int letters = 0, paper = 0, scene = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t v = surface.GetPixel({x, y});
            const bool inside = CaptionBand::kArea.Contains(Point{x, y});
            if (!inside) scene += v == 99;
            else letters += v == 245, paper += v == 10;
        }
    }
    // Every pixel outside the area must keep 99, and every pixel inside must be either letters or
    // paper, with more than 100 letter pixels.
    EXPECT_EQ(scene, 640 * 480 - CaptionBand::kArea.Width() * CaptionBand::kArea.Height());
    EXPECT_GT(letters, 100);
    EXPECT_EQ(letters + paper, CaptionBand::kArea.Width() * CaptionBand::kArea.Height());
}

}  // namespace
