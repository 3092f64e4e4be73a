// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextLayout.h"

#include <algorithm>
#include <limits>

#include "platform/fonts/Fonts.h"

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TextWidths::TextWidths(platform::IFont& font, std::string_view text)
    : narrow_(std::make_unique_for_overwrite<int32_t[]>(text.size() + 1)) {
    int32_t* narrow = narrow_.get();
    narrow[0] = 0;
    // A character's advance is asked of the font once per byte value.
    // (Plain arrays: this loop runs for every character of every text laid out.)
    int advances[256];
    bool known[256] = {};
    auto advanceOf = [&](char c) {
        const auto byte = uint8_t(c);
        if (!known[byte]) {
            advances[byte] = font.TextWidth(std::string_view(&c, 1));
            known[byte] = true;
        }
        return advances[byte];
    };
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const int advance = advanceOf(text[i]);
        growing_ = growing_ && advance >= 0;
        const int64_t sum = int64_t{narrow[i]} + advance;
        if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max()) break;
        narrow[i + 1] = int32_t(sum);
    }
    if (i == text.size()) {
        narrowSums_ = narrow;
        return;
    }
    // Too wide for 32 bits: the sums so far move to 64 bits and the rest follow.
    wide_ = std::make_unique_for_overwrite<int64_t[]>(text.size() + 1);
    int64_t* wide = wide_.get();
    std::copy(narrow, narrow + i + 1, wide);
    narrow_.reset();
    for (; i < text.size(); ++i) {
        const int advance = advanceOf(text[i]);
        growing_ = growing_ && advance >= 0;
        wide[i + 1] = wide[i] + advance;
    }
    wideSums_ = wide;
}

size_t TextWidths::LastFitting(size_t begin, size_t last, int64_t width) const {
    // Invariant: the end `fits` fits (or is begin - 1), every end after `over` does not.
    size_t fits = begin - 1;
    size_t over = last + 1;
    while (over - fits > 1) {
        const size_t middle = fits + (over - fits) / 2;
        if (Width(begin, middle) <= width) fits = middle;
        else over = middle;
    }
    return fits;
}

namespace {

size_t NextBreak(std::string_view text, size_t from) {
    while (from < text.size() && !IsBreak(text[from])) ++from;
    return from;
}

// FitLine, given where the first carriage return or line feed from begin lies (or
// the text's end).
LineSpan FitLineBefore(const TextWidths& widths, std::string_view text, size_t begin, size_t lineEnd, int width) {
    auto span = [&](size_t end) { return LineSpan{begin, end - begin, widths.Width(begin, end)}; };
    if (widths.Width(begin, text.size()) <= width) return span(text.size());
    size_t end = lineEnd;
    while (end > begin && text[end - 1] == ' ') --end;
    // The ends tried are this end and then each blank before it, from the last: the
    // first that fits wins, else the first word stays whole. With growing widths no
    // end after the last fitting one can fit, so the search starts there.
    if (widths.Growing() && widths.Width(begin, end) > width) {
        const size_t fits = widths.LastFitting(begin, end, width);
        // The first end that does not fit: the cut below then takes the last blank
        // at or before the last end that does.
        if (fits + 1 > begin) end = fits + 1;
    }
    // Cut at the last blank before the current end, dropping it, while it does not fit.
    while (widths.Width(begin, end) > width) {
        size_t blank = end;
        while (blank > begin && text[blank - 1] != ' ') --blank;
        if (blank == begin) break;
        end = blank - 1;
    }
    if (end < lineEnd && end > begin && text[end] != ' ' && widths.Width(begin, end) > width) {
        // No blank before the search's start: the first word, which reaches further.
        while (end < lineEnd && text[end] != ' ') ++end;
    }
    return span(end);
}

}  // namespace

LineSpan FitLine(const TextWidths& widths, std::string_view text, size_t begin, int width) {
    return FitLineBefore(widths, text, begin, NextBreak(text, begin), width);
}

LineBreaker::LineBreaker(const TextWidths& widths, std::string_view text, int width)
    : widths_(widths), text_(text), width_(width), lineEnd_(NextBreak(text, 0)) {}

bool LineBreaker::Next(LineSpan& line) {
    if (done_) return false;
    if (lineEnd_ < at_) lineEnd_ = NextBreak(text_, at_);
    line = FitLineBefore(widths_, text_, at_, lineEnd_, width_);
    at_ += line.length;
    done_ = at_ == text_.size();  // the whole rest
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    done_ = done_ || at_ >= text_.size();
    if (!done_ && IsBreak(text_[at_])) ++at_;
    return true;
}

std::vector<LineSpan> BreakLines(const TextWidths& widths, std::string_view text, int width) {
    std::vector<LineSpan> lines;
    LineBreaker breaker(widths, text, width);
    for (LineSpan line; breaker.Next(line);) lines.push_back(line);
    return lines;
}

std::string FitLine(platform::IFont& font, std::string_view rest, int width) {
    TextWidths widths(font, rest);
    LineSpan line = FitLine(widths, rest, 0, width);
    return std::string(rest.substr(0, line.length));
}

std::vector<std::string> BreakLines(platform::IFont& font, std::string_view text, int width) {
    TextWidths widths(font, text);
    std::vector<std::string> out;
    for (const LineSpan& line : BreakLines(widths, text, width)) out.emplace_back(text.substr(line.begin, line.length));
    return out;
}

int CountTextWords(std::string_view text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        bool separator = c == ' ' || IsBreak(c);
        if (!separator && !inWord) ++words;
        inWord = !separator;
    }
    return words;
}
