// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The caption band: while captions are on, the words of a spoken line (its "CAP"
// item, titledata/CaptionItem.h) stand in a band in the sky at the top of the screen
// for as long as the line plays and at least as long as it takes to read them.
// The next captioned line replaces them; a stop that cuts the line short clears
// them. Sounds without a caption (music, effects, data made before captions)
// leave the band as it is. A line longer than the band holds is shown in pages,
// each for its share of the line's length.
//
// The sound manager tells the engine of every start and stop (ISoundHost); the
// engine passes them here, and the compositor draws the band's text object after
// the module's texts. The band takes no clicks: clicks go to what lies under it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"

class CDibG;
class CText;
class DirtyList;
struct TextContext;

// What the band needs of the engine.
class ICaptionHost {
public:
    virtual ~ICaptionHost() = default;
    // Whether captions are on now.
    virtual bool CaptionsOn() = 0;
    // The caption of an absolute sound number; nullopt when it has none.
    virtual std::optional<std::string> Caption(int number) = 0;
    virtual bool VoicePlaying(int voice) = 0;
    // How long a sound plays, in 1/60 s; 0 when unknown (sound off).
    virtual uint32_t SoundTicks(int number) = 0;
    // The engine clock, 1/60 s.
    virtual uint32_t Ticks() = 0;
    virtual TextContext TextContextNow() = 0;
    virtual void Invalidate(const Rect& r) = 0;
    // A caption was put up (for the trace).
    virtual void Shown(int number, const std::string& text) = 0;
};

class CaptionBand {
public:
    // The band's place on the 640 x 480 screen: the sky between the second help
    // button and guided walk's button that repeats the clue, above the frames of
    // the view and the map. Free and guided walk show nothing there but clouds and
    // the sun: the help buttons, the compass, the repeat and switch buttons, the
    // view, the map, the panels, the clue board and the characters stay in sight.
    static constexpr Rect kArea{297, 0, 522, 44};
    // Two lines of font 21, the clue board's face, white on black.
    static constexpr int kMaxLines = 2;
    static constexpr int kFont = 21;
    static constexpr int kForegroundCode = 14;
    static constexpr int kBackgroundCode = 0;

    explicit CaptionBand(ICaptionHost& host);
    ~CaptionBand();
    CaptionBand(const CaptionBand&) = delete;
    CaptionBand& operator=(const CaptionBand&) = delete;

    // How long a caption stays up at least (1/60 s): one second to find the band,
    // then half a second a word (120 words a minute, a slow reader's pace).
    static uint32_t ReadingTicks(std::string_view text);

    // From the sound manager, through the engine.
    void SoundStarted(int number, int voice);
    void SoundsStopping(int voice);
    // Each frame step: turns to the next page when its time has come, and takes
    // the caption down once its sound is over and its last page has been up for
    // its reading time.
    void Service();
    // Takes the caption down at once (leaving a module).
    void Hide();

    bool Showing() const { return text_ != nullptr; }
    // The page shown ("" when none) and the number of pages of the caption.
    std::string ShownText() const;
    size_t PageCount() const { return pages_.size(); }
    int ShownSound() const { return sound_; }
    // The text object's rectangle: the band's area while a caption is up.
    Rect Bounds() const;
    void Draw(CDibG& surface, const DirtyList& dirty) const;

private:
    void Show(int number, int voice, const std::string& text);
    void ShowPage(size_t page);
    // When (ticks after the caption went up) a page goes up.
    uint32_t PageStart(size_t page) const;

    ICaptionHost& host_;
    std::unique_ptr<CText> text_;
    std::vector<std::string> pages_;
    // Ticks from each page's going up to the next's: each page's share (by its
    // letters) of the sound's length, or its reading time while sound is off.
    std::vector<uint32_t> pageTicks_;
    size_t page_ = 0;
    int sound_ = 0;
    // The voice the caption's sound plays on; 0 once the sound is over (or never
    // played: sound off).
    int voice_ = 0;
    uint32_t shownAt_ = 0;
    uint32_t pageShownAt_ = 0;
};

// The pages of a caption in the band's font: its lines broken to the band's width,
// at most kMaxLines lines a page, lines joined by line feeds. Pages break between
// sentences, so that a young reader is not left mid-sentence while the voice goes
// on: a page takes whole sentences while they fit; a sentence too long for a page
// has pages of its own, broken between its clauses (after ',', ';' or ':') and,
// where a clause is too long for a page too, after a page's worth of lines.
std::vector<std::string> CaptionPages(const TextContext& context, const std::string& text);

// The parts of a text, each up to and including one of the marks that a blank
// follows (sentences for ".!?", clauses for ",;:"), without the blanks between them.
std::vector<std::string> SplitAfterMarks(const std::string& text, std::string_view marks);
