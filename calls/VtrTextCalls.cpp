// SPDX-License-Identifier: GPL-3.0-or-later
// The activity calls for text objects and string lists. Rectangles are scene
// coordinates; the engine's text list owns the objects.

#include <algorithm>
#include <memory>

#include "calls/CallsEngine.h"
#include "calls/VtrCalls.h"
#include "graphics/Colours.h"
#include "text/ListString.h"
#include "text/Text.h"

namespace {

// Turns scene coordinates into screen coordinates by adding the display origin to every edge. With
// origin (10, 20), {0, 0, 100, 50} becomes {10, 20, 110, 70}.
Rect ScreenRect(const VtrRect16& r) {
    const CVtrEngine& e = Engine();
    return {r.left + e.display.originX, r.top + e.display.originY, r.right + e.display.originX, r.bottom + e.display.originY};
}

// Marks the text's current bounds for redraw, so callers invoke it after a change to repaint the
// new area.
void InvalidateText(const CText& text) {
    Rect r = text.Bounds();
    Engine().Invalidate(&r);
}

}  // namespace

// A null out is ignored.
void VtrGetListString(std::string* out, int16_t list, int16_t n) {
    if (out) *out = GetListString(Engine().spriteHost, list, n);
}

void VtrSetTextFont(int16_t font) { Engine().display.textDefaults.fontNumber = font; }

void VtrSetTextColours(int16_t foreground, int16_t background, int16_t style) {
    TextDefaults& d = Engine().display.textDefaults;
    d.foreground = ColourOfCode(foreground);
    d.background = ColourOfCode(background);
    d.style = style;
}

// A null rect creates nothing and answers nullptr, and a null text becomes an empty string. The
// engine's text list owns the new object; the returned pointer is valid until VtrDeleteText erases
// it.
CText* VtrCreateText(const char* text, const VtrRect16* rect, int16_t flags) {
    if (!rect) return nullptr;
    CVtrEngine& e = Engine();
    const Rect r = ScreenRect(*rect);
    auto object = std::make_unique<CText>(e.MakeTextContext(), e.display.textDefaults, text ? text : "", r.Width(),
                                          r.Height(), r.left, r.top, flags);
    CText* made = object.get();
    e.module.texts.push_back(std::move(object));
    InvalidateText(*made);
    return made;
}

void VtrSetText(CText* text, const char* newText) {
    if (!text) return;
    text->SetString(newText ? newText : "");
    InvalidateText(*text);
}

// The union of the old and new bounds is invalidated, so both the area the text left and the one
// it moved to are redrawn.
void VtrMoveText(CText* text, const VtrRect16* rect) {
    if (!text || !rect) return;
    const Rect before = text->Bounds();
    const Rect r = ScreenRect(*rect);
    text->SetRect(r);
    Rect both = before.Union(text->Bounds());
    Engine().Invalidate(&both);
}

// A pointer that is not in the list is ignored. The area is invalidated before erasing, because
// erasing destroys the object.
void VtrDeleteText(CText* text) {
    if (!text) return;
    auto& texts = Engine().module.texts;
    auto it = std::find_if(texts.begin(), texts.end(), [text](const auto& t) { return t.get() == text; });
    if (it == texts.end()) return;
    InvalidateText(*text);
    texts.erase(it);
}
