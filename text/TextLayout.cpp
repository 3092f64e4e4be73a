#include "text/TextLayout.h"

#include <limits>

#include "platform/Fonts.h"

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TextWidths::TextWidths(platform::IFont& font, std::string_view text) : narrow_(text.size() + 1, 0) {
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const int64_t sum = int64_t{narrow_[i]} + font.TextWidth(text.substr(i, 1));
        if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max()) break;
        narrow_[i + 1] = int32_t(sum);
    }
    if (i == text.size()) return;
    // Too wide for 32 bits: the sums so far move to 64 bits and the rest follow.
    wide_.assign(narrow_.begin(), narrow_.end());
    narrow_.clear();
    for (; i < text.size(); ++i) wide_[i + 1] = wide_[i] + font.TextWidth(text.substr(i, 1));
}

LineSpan FitLine(const TextWidths& widths, std::string_view text, size_t begin, int width) {
    auto span = [&](size_t end) { return LineSpan{begin, end - begin, widths.Width(begin, end)}; };
    if (widths.Width(begin, text.size()) <= width) return span(text.size());
    size_t end = begin;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    while (end > begin && text[end - 1] == ' ') --end;
    // Cut at the last blank before the current end, dropping it, while it does not fit.
    while (widths.Width(begin, end) > width) {
        size_t blank = end;
        while (blank > begin && text[blank - 1] != ' ') --blank;
        if (blank == begin) break;
        end = blank - 1;
    }
    return span(end);
}

std::vector<LineSpan> BreakLines(const TextWidths& widths, std::string_view text, int width) {
    std::vector<LineSpan> lines;
    size_t at = 0;
    for (;;) {
        LineSpan line = FitLine(widths, text, at, width);
        lines.push_back(line);
        if (line.begin + line.length == text.size()) break;  // the whole rest
        at += line.length;
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        if (IsBreak(text[at])) ++at;
    }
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
