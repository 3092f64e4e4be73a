// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CaptionBand.h"

#include "graphics/Colours.h"
#include "graphics/DirtyList.h"
#include "platform/fonts/Fonts.h"
#include "text/Text.h"
#include "text/TextLayout.h"

namespace {

constexpr uint32_t kFindTicks = 60;     // 1 s to find the band
constexpr uint32_t kTicksPerWord = 30;  // 0.5 s a word

TextDefaults BandLook() {
    // Opaque style, so the text object fills its whole rectangle with the background colour.
    TextDefaults look;
    look.fontNumber = CaptionBand::kFont;
    look.foreground = ColourOfCode(CaptionBand::kForegroundCode);
    look.background = ColourOfCode(CaptionBand::kBackgroundCode);
    look.style = CText::kStyleOpaque;
    return look;
}

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

// Counts every character except blanks and line feeds. Show divides the sound's length among pages
// by this count.
uint32_t Letters(const std::string& page) {
    uint32_t n = 0;
    for (char c : page) n += c != ' ' && c != '\n';
    return n;
}

}  // namespace

// For example, "Hi. Go now.  Yes" splits into "Hi.", "Go now." and "Yes". A mark with no blank
// after it, as in "3.5" or at the very end, does not split. Empty text gives no parts.
std::vector<std::string> SplitAfterMarks(const std::string& text, std::string_view marks) {
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        current += text[i];
        const bool mark = marks.find(text[i]) != std::string_view::npos;
        if (mark && i + 1 < text.size() && text[i + 1] == ' ') {
            parts.push_back(current);
            current.clear();
            while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

namespace {

constexpr std::string_view kSentenceEnds = ".!?";
constexpr std::string_view kClauseEnds = ",;:";

// Fills pages with whole sentences; a sentence too long for a page goes on pages of
// its own, cut between clauses, and a clause too long for a page is cut by lines.
class CaptionPager {
public:
    explicit CaptionPager(platform::IFont& font) : font_(font) {}

    std::vector<std::string> Pages(const std::string& text) {
        // Each sentence is offered to the open page. Close then flushes whatever page is still
        // being filled.
        for (const std::string& sentence : SplitAfterMarks(text, kSentenceEnds)) Add(sentence, true);
        Close();
        return std::move(pages_);
    }

private:
    std::vector<std::string> Lines(const std::string& words) {
        std::vector<std::string> lines = BreakLines(font_, words, CaptionBand::kArea.Width());
        for (std::string& line : lines) line = TrimRight(line);
        return lines;
    }
    bool Fits(const std::string& words) { return Lines(words).size() <= CaptionBand::kMaxLines; }

    // If the piece joined to the open page fits, the page grows. Otherwise the open page is closed
    // and the piece starts a new one. A piece too long even on its own is either fed clause by
    // clause (only for a sentence with several clauses; the clauses are not split again) or cut by
    // lines.
    void Add(const std::string& piece, bool sentence) {
        const std::string joined = open_.empty() ? piece : open_ + ' ' + piece;
        if (Fits(joined)) {
            open_ = joined;
            return;
        }
        Close();
        if (Fits(piece)) {
            open_ = piece;
        } else if (const auto clauses = SplitAfterMarks(piece, kClauseEnds); sentence && clauses.size() > 1) {
            // A clause that does not fit alone falls through to Cut on this recursive call.
            for (const std::string& clause : clauses) Add(clause, false);
        } else {
            Cut(piece);
        }
    }
    // Whole pages of a piece's lines; the rest stays open for what follows.
    void Cut(const std::string& piece) {
        const std::vector<std::string> lines = Lines(piece);
        size_t from = 0;
        for (; lines.size() - from > CaptionBand::kMaxLines; from += CaptionBand::kMaxLines) {
            pages_.push_back(Join(lines, from, from + CaptionBand::kMaxLines, '\n'));
        }
        // Joined with blanks rather than line feeds, so the open text is broken into lines again
        // when more words join it.
        open_ = Join(lines, from, lines.size(), ' ');
    }
    void Close() {
        if (open_.empty()) return;
        const std::vector<std::string> lines = Lines(open_);
        pages_.push_back(Join(lines, 0, lines.size(), '\n'));
        open_.clear();
    }
    static std::string Join(const std::vector<std::string>& lines, size_t from, size_t to, char between) {
        std::string out;
        for (size_t i = from; i < to; ++i) {
            if (i > from) out += between;
            out += lines[i];
        }
        return out;
    }

    platform::IFont& font_;
    std::vector<std::string> pages_;
    std::string open_;  // the words of the page being filled
};

}  // namespace

std::vector<std::string> CaptionPages(const TextContext& context, const std::string& text) {
    auto font = MakeTitleFont(context.fonts, CaptionBand::kFont);
    // Without the band's font there is no way to measure lines, so the whole text becomes one
    // page. Empty text, which yields no pages, also ends up as a single page.
    if (!font) return {text};
    std::vector<std::string> pages = CaptionPager(*font).Pages(text);
    if (pages.empty()) pages.push_back(text);
    return pages;
}

CaptionBand::CaptionBand(ICaptionHost& host) : host_(host) {}

CaptionBand::~CaptionBand() = default;

uint32_t CaptionBand::ReadingTicks(std::string_view text) {
    // For example, 4 words take 60 + 4 * 30 = 180 ticks, 3 seconds.
    return kFindTicks + kTicksPerWord * static_cast<uint32_t>(CountTextWords(text));
}

void CaptionBand::SoundStarted(int number, int voice) {
    std::optional<std::string> caption;
    // The caption is only looked up for a positive sound number while captions are on. A sound
    // without a caption leaves the band showing.
    if (number > 0 && host_.CaptionsOn()) caption = host_.Caption(number);
    if (caption) {
        Show(number, voice, *caption);
    } else if (voice >= 1 && voice == voice_) {
        // Another sound took the caption's voice: the line is over.
        voice_ = 0;
    }
}

void CaptionBand::SoundsStopping(int voice) {
    // A voice of -1 matches any voice. Nothing happens when no caption is up or its sound is
    // already over.
    if (!Showing() || voice_ == 0 || (voice != -1 && voice != voice_)) return;
    // A line still playing is cut short; one already over stays for its reading time.
    if (host_.VoicePlaying(voice_)) Hide();
}

void CaptionBand::Service() {
    if (!Showing()) return;
    const uint32_t now = host_.Ticks();
    size_t due = page_;
    while (due + 1 < pages_.size() && now - shownAt_ >= PageStart(due + 1)) ++due;
    if (due != page_) ShowPage(due);
    // The band stays up while the voice plays. Only after that does the last page's reading time
    // decide when it comes down.
    if (voice_ != 0 && host_.VoicePlaying(voice_)) return;
    voice_ = 0;
    if (page_ + 1 == pages_.size() && now - pageShownAt_ >= ReadingTicks(pages_[page_])) Hide();
}

void CaptionBand::Hide() {
    if (!Showing()) return;
    // Invalidates before the text object is dropped, while its rectangle is still known, so the
    // compositor repaints what lay under the band.
    host_.Invalidate(text_->Bounds());
    text_.reset();
    pages_.clear();
    pageTicks_.clear();
    sound_ = 0;
    voice_ = 0;
}

std::string CaptionBand::ShownText() const { return text_ ? text_->text : std::string(); }

Rect CaptionBand::Bounds() const { return text_ ? text_->Bounds() : Rect{}; }

void CaptionBand::Draw(CDibG& surface, const DirtyList& dirty) const {
    if (text_ && dirty.Intersects(text_->Bounds())) text_->Draw(surface);
}

void CaptionBand::Show(int number, int voice, const std::string& text) {
    pages_ = CaptionPages(host_.TextContextNow(), text);
    const uint32_t soundTicks = voice >= 1 ? host_.SoundTicks(number) : 0;
    uint32_t letters = 0;
    for (const std::string& page : pages_) letters += Letters(page);
    pageTicks_.clear();
    for (const std::string& page : pages_) {
        // For example, a 600-tick sound over pages of 60 and 40 letters gives 360 and 240 ticks.
        // With no sound length or no letters, each page gets its reading time instead.
        pageTicks_.push_back(soundTicks && letters ? soundTicks * Letters(page) / letters : ReadingTicks(page));
    }
    shownAt_ = host_.Ticks();
    sound_ = number;
    voice_ = voice >= 1 ? voice : 0;
    ShowPage(0);
    host_.Shown(number, text);
}

void CaptionBand::ShowPage(size_t page) {
    page_ = page;
    pageShownAt_ = host_.Ticks();
    // A fresh text object is built for each page. The whole band area is invalidated so that the
    // previous page's text is painted over.
    text_ = std::make_unique<CText>(host_.TextContextNow(), BandLook(), pages_[page], kArea.Width(), kArea.Height(),
                                    kArea.left, kArea.top, int16_t{0});
    host_.Invalidate(kArea);
}

uint32_t CaptionBand::PageStart(size_t page) const {
    // The sum of the earlier pages' ticks: with 360 and 240, page 1 goes up 360 ticks after the
    // caption.
    uint32_t start = 0;
    for (size_t k = 0; k < page && k < pageTicks_.size(); ++k) start += pageTicks_[k];
    return start;
}
