// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Breaking a text into lines that fit a width, in the font that will draw them.
// Blanks separate words; a carriage return or line feed ends a line only when the
// text has to be broken at all. Widths are sums of character advances, so the
// widths of all parts of the text come from one table of running sums.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class IFont;
}

// Running widths of a text in a font: Width(a, b) is the width of text[a, b).
// The sums are kept in 32 bits (half the memory, and a layout makes one table per
// text) unless the text is too wide for them; then in 64.
class TextWidths {
public:
    TextWidths(platform::IFont& font, std::string_view text);
    int64_t Width(size_t begin, size_t end) const {
        if (wideSums_) return wideSums_[end] - wideSums_[begin];
        return int64_t{narrowSums_[end]} - narrowSums_[begin];
    }
    // Whether no character has a negative advance: widths then only grow with the end.
    bool Growing() const { return growing_; }
    // The last end in [begin, last] whose text from begin fits the width, found by
    // halving (widths must be growing); begin - 1 when not even the empty text fits.
    size_t LastFitting(size_t begin, size_t last, int64_t width) const;

private:
    // Each sum is written once: the tables are not cleared first.
    std::unique_ptr<int32_t[]> narrow_;
    std::unique_ptr<int64_t[]> wide_;
    // The table in use, as read on every look-up.
    const int32_t* narrowSums_ = nullptr;
    const int64_t* wideSums_ = nullptr;
    bool growing_ = true;
};

struct LineSpan {
    size_t begin = 0;
    size_t length = 0;
    int64_t width = 0;
};

// The next line of the text starting at `begin`: all of the rest when it fits
// (line breaks then stay in it as characters); else the part before the first
// carriage return or line feed, without trailing blanks, when that fits; else that
// part cut at its last blanks until it fits. A single word wider than the width
// stays whole.
LineSpan FitLine(const TextWidths& widths, std::string_view text, size_t begin, int width);

// The text's lines one at a time, in order. Blanks after a line are skipped, then
// one carriage return or line feed, so "\r\n" leaves an empty line between its two
// sides. Keeps references to the widths and the text.
class LineBreaker {
public:
    LineBreaker(const TextWidths& widths, std::string_view text, int width);
    // The next line; false after the last (an empty text has one, empty, line).
    bool Next(LineSpan& line);

private:
    const TextWidths& widths_;
    std::string_view text_;
    int width_;
    size_t at_ = 0;
    size_t lineEnd_ = 0;  // the first carriage return or line feed at or after at_
    bool done_ = false;
};

// All the lines LineBreaker gives.
std::vector<LineSpan> BreakLines(const TextWidths& widths, std::string_view text, int width);

// Convenience forms that measure the text themselves.
std::string FitLine(platform::IFont& font, std::string_view rest, int width);
std::vector<std::string> BreakLines(platform::IFont& font, std::string_view text, int width);

// Number of maximal runs of characters other than blank, carriage return and line feed.
int CountTextWords(std::string_view text);
