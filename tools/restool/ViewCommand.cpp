// SPDX-License-Identifier: GPL-3.0-or-later
// view: the first-person view as the activity composes it from the built tables and
// sprites, for a walker at a cell and facing, with items on the field.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/restool/Commands.h"
#include "tools/restool/FieldView.h"
#include "tools/restool/PngWriter.h"

namespace restool {
namespace {

// A strip of n frames is n × (kWidth + 4) − 4 pixels wide, so 3 frames are 3 × kWidth + 8, with no
// gap after the last.
constexpr int kGap = 4;  // pixels between the frames of a strip

// from_chars reads base 10 only. It takes no leading '+' or spaces, and the whole text must be
// used.
bool ParseInt(const std::string& text, int low, int high, int* out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    *out = value;
    return true;
}

// "X,Y" or "X,Y,V" (a marble's colour or an object's number).
bool ParseItem(const std::string& text, ViewItem::Kind kind, ViewItem* item) {
    // The text is split at every comma, so "1,,2" yields an empty part, which then fails ParseInt.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
        parts.push_back(text.substr(start, comma - start));
    }
    parts.push_back(text.substr(start));
    item->kind = kind;
    item->value = 0;
    bool wantsValue = kind == ViewItem::Kind::kObject;
    // Objects need exactly 3 parts and blockers exactly 2, while marbles take 2 or 3. "3,4" is a
    // marble with value 0, and "3,4,5" is a marble of colour 5.
    if (parts.size() != (wantsValue ? 3u : 2u) && !(kind == ViewItem::Kind::kMarble && parts.size() == 3)) return false;
    if (!ParseInt(parts[0], 0, 7, &item->x) || !ParseInt(parts[1], 0, 7, &item->y)) return false;
    // Marble colours range over 0..8 and object numbers over 0..999, while both coordinates are
    // 0..7.
    if (parts.size() == 3) return ParseInt(parts[2], 0, kind == ViewItem::Kind::kMarble ? 8 : 999, &item->value);
    return true;
}

// Either the letter or its index is accepted, in the order N=0, E=1, S=2, W=3. Anything else,
// lower-case letters included, gives -1.
int Facing(const std::string& text) {
    const char* names[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        if (text == names[i] || text == std::to_string(i)) return i;
    }
    return -1;
}

bool WriteStrip(const std::string& path, const std::vector<ViewFrame>& frames, const std::vector<Rgb>& palette) {
    int width = static_cast<int>(frames.size()) * (ViewFrame::kWidth + kGap) - kGap;
    int height = ViewFrame::kHeight;
    // Gap columns stay at palette index 0 because only frame pixels are copied over.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height, 0);
    for (size_t f = 0; f < frames.size(); ++f) {
        int left = static_cast<int>(f) * (ViewFrame::kWidth + kGap);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < ViewFrame::kWidth; ++x) {
                rows[static_cast<size_t>(y) * width + left + x] = frames[f].pixels[static_cast<size_t>(y) * ViewFrame::kWidth + x];
            }
        }
    }
    // Rows are packed with no padding, so the stride equals the width.
    return WritePalettePng(path, width, height, width, rows, palette, false);
}

}  // namespace

int View(Args args) {
    if (args.size() < 5) return UsageError("view");
    int x = 0, y = 0;
    int facing = Facing(args[3]);
    if (!ParseInt(args[1], 0, 7, &x) || !ParseInt(args[2], 0, 7, &y) || facing < 0) return UsageError("view");
    std::vector<ViewItem> items;
    ViewMotion motion = ViewMotion::kStand;
    // Options start at 5 because 0–4 are DIR X Y FACING OUT. Of several motion options the last
    // wins, and each item option consumes the argument after it.
    for (size_t i = 5; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--turn-right") motion = ViewMotion::kTurnRight;
        else if (option == "--turn-left") motion = ViewMotion::kTurnLeft;
        else if (option == "--step") motion = ViewMotion::kStep;
        else if ((option == "--marble" || option == "--blocker" || option == "--object") && i + 1 < args.size()) {
            ViewItem::Kind kind = option == "--marble"    ? ViewItem::Kind::kMarble
                                  : option == "--blocker" ? ViewItem::Kind::kBlocker
                                                          : ViewItem::Kind::kObject;
            ViewItem item;
            if (!ParseItem(args[++i], kind, &item)) return UsageError("view");
            items.push_back(item);
        } else {
            return UsageError("view");
        }
    }
    FieldViewData data;
    std::string error;
    // The data file name is fixed; only its folder comes from the arguments.
    if (!data.Load(args[0] + "/MrblKnt4.res", &error)) {
        std::fprintf(stderr, "restool: %s\n", error.c_str());
        return 1;
    }
    std::vector<int> missing;
    std::vector<ViewFrame> frames = data.Frames(x, y, facing, items, motion, &missing);
    // Missing sprites are only reported; the frames are still written without them.
    for (int sprite : missing) std::fprintf(stderr, "restool: no sprite %d; left out\n", sprite);
    if (!WriteStrip(args[4], frames, data.Palette())) {
        std::fprintf(stderr, "restool: %s: cannot be written\n", args[4].c_str());
        return 1;
    }
    std::printf("%zu frame%s\n", frames.size(), frames.size() == 1 ? "" : "s");
    return 0;
}

}  // namespace restool
