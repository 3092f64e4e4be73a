// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/restool/FieldView.h"

#include <algorithm>

#include "base/ByteOrder.h"
#include "graphics/PaletteItem.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sprites/core/Sprite.h"

namespace restool {
namespace {

// Items of this module are numbered 4000 plus their local number.
constexpr int kModule = 4;
// The view's top-left corner on screen: scene places minus these give frame pixels, and table
// slots stored relative to the view have them added back.
constexpr int kViewLeft = 19;
constexpr int kViewTop = 50;
constexpr int kEntries = 24;  // cell-table entries per view, slots per phase
// The x place of a side wall 0, 1 or 2 cells away.
constexpr int kSideWallPlaceX[3] = {212, 250, 287};
// Compose adds twice the layer's colour to these two indices: colour 3 maps 26 to 32 and 27 to 33.
constexpr int kMarbleColourEntry = 26;  // and 27: a marble's pair, which remaps recolour
// Ends a view's list in the cell table.
constexpr int kNoEntry = -100;

// An empty item gives an empty vector without a read.
std::optional<std::vector<uint8_t>> ReadItem(CResMgr& files, uint32_t tag, int number) {
    ResEntry* entry = files.Find(tag, number);
    if (!entry) return std::nullopt;
    std::vector<uint8_t> bytes(entry->size);
    entry->position = 0;
    if (entry->size > 0 && !files.Read(bytes.data(), *entry, entry->size)) return std::nullopt;
    return bytes;
}

// A little-endian 16-bit count followed by that many 16-bit values; reading stops early when the
// bytes run out, and a negative count gives an empty table.
std::vector<int16_t> IntTable(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> values;
    if (bytes.size() < 2) return values;
    int count = le::S16(bytes, 0);
    // 3 + 2i < size means both bytes of value i exist: 6 bytes with a count of 5 yield 2 values.
    for (size_t i = 0; i < static_cast<size_t>(std::max(count, 0)) && 3 + 2 * i < bytes.size(); ++i) {
        values.push_back(le::S16(bytes, 2 + 2 * i));
    }
    return values;
}

struct Step {
    int dx, dy;
};

// Facing 0 steps toward +y, 1 toward +x, 2 toward -y and 3 toward -x; & 3 wraps any facing into
// 0..3.
Step AheadOf(int facing) {
    constexpr Step kAhead[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return kAhead[facing & 3];
}

// The field is 8 by 8 cells.
bool Inside(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

}  // namespace

struct FieldViewData::Distances {
    int left = 0, ahead = 0, right = 0, behind = 0;

    // Cells between (x, y) and each edge, turned to the facing: x 2, y 5 gives left 2, ahead 2,
    // right 5, behind 5 facing 0, and left 2, ahead 5, right 5, behind 2 facing 1.
    static Distances For(int x, int y, int facing) {
        switch (facing & 3) {
            case 0: return {x, 7 - y, 7 - x, y};
            case 1: return {7 - y, 7 - x, y, x};
            case 2: return {7 - x, y, x, 7 - y};
            default: return {y, x, 7 - y, 7 - x};
        }
    }
};

// What one frame shows: sprites at scene places, marbles recoloured.
struct FieldViewData::Painter {
    struct Layer {
        int sprite;
        int x;
        int y;
        int colour;  // a marble's colour remap; 0 keeps the sprite's colours
    };
    // Drawn in order, each layer over the ones before it.
    std::vector<Layer> layers;
    void Add(int sprite, int x, int y, int colour = 0) { layers.push_back({sprite, x, y, colour}); }
};

FieldViewData::FieldViewData() = default;
FieldViewData::~FieldViewData() = default;

// Opens the module file and reads four tables, the palette and the optional sprite origins; each
// failure sets error when one is given and answers false.
bool FieldViewData::Load(const std::string& moduleFile, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    files_ = std::make_unique<CResMgr>();
    if (!files_->Open(moduleFile)) return fail(moduleFile + ": " + DescribeResOpenError(files_->LastOpenError()));
    // All four tables are required; a missing one fails the load.
    for (int number : {210, 220, 230, 250}) {
        auto bytes = ReadItem(*files_, tags::IN, kModule * 1000 + number);
        if (!bytes) return fail(moduleFile + ": no table IN# " + std::to_string(number));
        tables_[number] = IntTable(*bytes);
    }
    auto palette = ReadItem(*files_, tags::PAL, kModule * 1000);
    std::optional<std::array<uint8_t, 768>> bgr;
    if (palette) bgr = PaletteItem::Decode(*palette, 1.0);
    if (!bgr) return fail(moduleFile + ": no readable palette PAL 4000");
    palette_.resize(256);
    // The decoded palette is stored blue, green, red per entry, so each triple is reversed into
    // Rgb.
    for (size_t i = 0; i < 256; ++i) palette_[i] = Rgb{(*bgr)[3 * i + 2], (*bgr)[3 * i + 1], (*bgr)[3 * i]};
    // Optional 6-byte records of id, x and y; the id is reduced modulo 1000 so 4066 and 66 share a
    // key, a trailing partial record is ignored and a later duplicate overwrites an earlier one.
    if (auto origins = ReadItem(*files_, tags::HT, kModule * 1000)) {
        for (size_t at = 0; at + 6 <= origins->size(); at += 6) {
            int id = le::S16(*origins, at) % 1000;
            origins_[id] = {le::S16(*origins, at + 2), le::S16(*origins, at + 4)};
        }
    }
    return true;
}

// Returns a copy, empty for a table that was not loaded.
std::vector<int16_t> FieldViewData::Table(int number) const {
    auto found = tables_.find(number);
    return found == tables_.end() ? std::vector<int16_t>{} : found->second;
}

// Decodes each sprite once and caches it, failures included, so a missing sprite is not read
// again; the module's item is tried before the plain number, and each missing number is added to
// missing only once.
const FieldViewData::Sprite* FieldViewData::SpriteOf(int number, std::vector<int>* missing) const {
    auto cached = sprites_.find(number);
    if (cached == sprites_.end()) {
        std::optional<Sprite> made;
        auto bytes = ReadItem(*files_, tags::SPR, kModule * 1000 + number);
        if (!bytes) bytes = ReadItem(*files_, tags::SPR, number);
        CSprite decoded(kModule * 1000 + number);
        if (bytes && decoded.Decode(*bytes)) {
            // The origin stays 0, 0 unless the origin list names this sprite.
            Sprite s{decoded.width, decoded.height, 0, 0, decoded.stride, {}};
            s.pixels.assign(decoded.Pixels(), decoded.Pixels() + static_cast<size_t>(s.stride) * s.height);
            if (auto origin = origins_.find(number); origin != origins_.end()) {
                s.originX = origin->second.first;
                s.originY = origin->second.second;
            }
            made = std::move(s);
        }
        cached = sprites_.emplace(number, std::move(made)).first;
    }
    if (!cached->second) {
        if (missing && std::find(missing->begin(), missing->end(), number) == missing->end()) missing->push_back(number);
        return nullptr;
    }
    return &*cached->second;
}

// Paints each layer's sprite with its origin on the layer's scene place, clipped to the frame: a
// layer at x 19 with origin 0 starts at frame column 0; index 0 is left unpainted.
ViewFrame FieldViewData::Compose(const Painter& plan, std::vector<int>* missing) const {
    ViewFrame frame;
    for (const Painter::Layer& layer : plan.layers) {
        const Sprite* s = SpriteOf(layer.sprite, missing);
        if (!s) continue;
        int left = layer.x - s->originX - kViewLeft;
        int top = layer.y - s->originY - kViewTop;
        for (int y = 0; y < s->height; ++y) {
            int fy = top + y;
            if (fy < 0 || fy >= ViewFrame::kHeight) continue;
            for (int x = 0; x < s->width; ++x) {
                int fx = left + x;
                if (fx < 0 || fx >= ViewFrame::kWidth) continue;
                uint8_t index = s->pixels[static_cast<size_t>(y) * s->stride + x];
                if (index == 0) continue;
                if (layer.colour != 0 && (index == kMarbleColourEntry || index == kMarbleColourEntry + 1)) {
                    index = static_cast<uint8_t>(index + 2 * layer.colour);
                }
                frame.pixels[static_cast<size_t>(fy) * ViewFrame::kWidth + fx] = index;
            }
        }
    }
    return frame;
}

// Gives one frame for standing or a blocked step, three for a step and four for a turn, the last
// of a turn standing at the new facing.
std::vector<ViewFrame> FieldViewData::Frames(int x, int y, int facing, const std::vector<ViewItem>& items,
                                             ViewMotion motion, std::vector<int>* missing) const {
    // The tables are copied once per call and shared by the lambdas below.
    const std::vector<int16_t> cells = Table(210);
    const std::vector<int16_t> marbleSlots = Table(220);
    const std::vector<int16_t> turnGrounds = Table(230);
    const std::vector<int16_t> blockerSlots = Table(250);

    // The first item on the cell, or null.
    auto itemAt = [&items](int cx, int cy) -> const ViewItem* {
        for (const ViewItem& item : items) {
            if (item.x == cx && item.y == cy) return &item;
        }
        return nullptr;
    };
    // The items in view at view index v, placed from phase p's slots; cells are
    // counted from (fromX, fromY).
    auto addItems = [&](Painter& plan, int v, int p, int fromX, int fromY) {
        // The cell table holds, per view, up to 24 offset pairs; with v 4 and i 2 the pair starts
        // at (96 + 2) * 2 = 196.
        for (int i = 0; i < kEntries; ++i) {
            size_t at = static_cast<size_t>(v * kEntries + i) * 2;
            if (at + 1 >= cells.size() || cells[at] == kNoEntry) break;
            // Offsets are added as stored; the view index already stands for the facing.
            int cx = fromX + cells[at];
            int cy = fromY + cells[at + 1];
            const ViewItem* item = Inside(cx, cy) ? itemAt(cx, cy) : nullptr;
            if (!item) continue;
            const std::vector<int16_t>& slots = item->kind == ViewItem::Kind::kBlocker ? blockerSlots : marbleSlots;
            // Slot triples of x, y and sprite step per phase: phase 1, entry 0 starts at 72, and
            // an entry past the table's end is skipped.
            size_t slot = static_cast<size_t>(p * kEntries + i) * 3;
            if (slot + 2 >= slots.size()) continue;
            int sx = slots[slot] + kViewLeft;
            int sy = slots[slot + 1] + kViewTop;
            int step = slots[slot + 2];
            switch (item->kind) {
                // A marble's value is its colour remap, applied in Compose.
                case ViewItem::Kind::kMarble: plan.Add(66 + step, sx, sy, item->value); break;
                case ViewItem::Kind::kObject: plan.Add(item->value + step, sx, sy); break;
                case ViewItem::Kind::kBlocker: plan.Add(845 + step, sx, sy); break;
            }
        }
    };
    // At most one side wall: the right one when it is within 3 cells, the left one only otherwise;
    // each sprite number moves by distance and 3 per phase.
    auto addWalls = [&](Painter& plan, const Distances& d, int p) {
        if (d.right < 3) plan.Add(95 + d.right + 3 * p, kSideWallPlaceX[d.right], 133);
        else if (d.left < 3) plan.Add(104 + d.left + 3 * p, kViewLeft, 133);
        if (d.ahead < 3) plan.Add(86 + d.ahead + 3 * p, kViewLeft, 133);
    };
    // Layers go background, ground, walls, items, then the sprite at 82, 207 last so it covers
    // them all.
    auto standingFrame = [&](int v, int face, int ground, const Distances& d, int fromX, int fromY, int p) {
        Painter plan;
        plan.Add(120 + face, kViewLeft, kViewTop);
        plan.Add(ground, kViewLeft, 133);
        addWalls(plan, d, p);
        addItems(plan, v, p, fromX, fromY);
        plan.Add(60, 82, 207);
        return Compose(plan, missing);
    };

    // Normalised once, since the view and ground numbers below take facing as 0..3.
    facing &= 3;
    Distances now = Distances::For(x, y, facing);
    std::vector<ViewFrame> frames;
    if (motion == ViewMotion::kStand) {
        // The standing view is 4 * facing, and the ground alternates between 80 and 81 with the
        // facing's parity.
        frames.push_back(standingFrame(4 * facing, facing, 80 + facing % 2, now, x, y, 0));
        return frames;
    }
    if (motion == ViewMotion::kStep) {
        Step a = AheadOf(facing);
        const ViewItem* blocker = itemAt(x + a.dx, y + a.dy);
        // A step off the field or onto a blocker shows only the standing frame.
        if (!Inside(x + a.dx, y + a.dy) || (blocker && blocker->kind == ViewItem::Kind::kBlocker)) {
            frames.push_back(standingFrame(4 * facing, facing, 80 + facing % 2, now, x, y, 0));
            return frames;
        }
        Distances after = now;
        after.ahead -= 1;
        after.behind += 1;
        // The frames are drawn with one cell less ahead and one more behind, items still counted
        // from (x, y), phases 1, 2 then 0.
        const int phases[3] = {1, 2, 0};
        const int views[3] = {16 + facing, 20 + facing, 24 + facing};
        for (int k = 0; k < 3; ++k) {
            int p = phases[k];
            frames.push_back(standingFrame(views[k], facing, 80 + facing % 2 + 2 * p, after, x, y, p));
        }
        return frames;
    }
    // A right turn adds 1 to the facing, a left turn 3, which is one step back modulo 4.
    bool right = motion == ViewMotion::kTurnRight;
    int step = right ? 1 : -1;
    int turned = (facing + (right ? 1 : 3)) % 4;
    int parity = ((facing % 2 == 1) == right) ? 1 : 0;
    // The two distances that choose the turn ground: ahead and right for a right turn, left and
    // ahead for a left one.
    int a = right ? now.ahead : now.left;
    int b = right ? now.right : now.ahead;
    int base = right ? facing : (facing + 3) % 4;
    // Starts one view from 4 * facing in the turn's direction, wrapped into 0..15: facing 0
    // turning left gives 15.
    int v = ((4 * facing + step) % 16 + 16) % 16;
    // p runs 3, 4, 5 for a right turn and 5, 4, 3 for a left one, v moving one view each frame.
    for (int k = 0, p = right ? 3 : 5; k < 3; ++k, p += step, v = ((v + step) % 16 + 16) % 16) {
        Painter plan;
        // The background moves 82 pixels a phase: at p 4 it is placed at x 19 - 82 = -63.
        plan.Add(124 + base, kViewLeft - 82 * (p - 3), kViewTop);
        // Distances are capped at 7 to index the turn ground table: p 3, a 2, b 5 gives 64 + 16 +
        // 5 = 85; an entry past the table's end falls back to ground 80.
        size_t entry = static_cast<size_t>((p - 2) * 64 + std::min(a, 7) * 8 + std::min(b, 7));
        int ground = entry < turnGrounds.size() ? parity * 85 + turnGrounds[entry] : 80;
        plan.Add(ground, kViewLeft, 133);
        addItems(plan, v, p, x, y);
        plan.Add(60, 82, 207);
        frames.push_back(Compose(plan, missing));
    }
    // The last frame stands at the new facing, with its distances measured for that facing.
    frames.push_back(standingFrame(4 * turned, turned, 80 + (facing + 1) % 2, Distances::For(x, y, turned), x, y, 0));
    return frames;
}

}  // namespace restool
