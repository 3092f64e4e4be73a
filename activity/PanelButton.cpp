// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/PanelButton.h"

#include "activity/AnimOperands.h"
#include "calls/VtrCalls.h"

// The animation starts at (x, y) showing the base sprite. This matches the member defaults:
// highlighted_ 0 and shown_ 1.
PanelButton::PanelButton(int16_t baseSprite, int16_t x, int16_t y)
    : anim_(VtrCreateAnim(x, y, baseSprite)), base_(baseSprite), y_(y), x_(x) {}

PanelButton::~PanelButton() { VtrDeleteAnim(anim_); }

void PanelButton::Show() {
    // base_ + highlighted_ draws base when plain and base + 1 when highlighted, so a button
    // highlighted while hidden comes back highlighted.
    VtrAnimShowAt(anim_, static_cast<int16_t>(base_ + highlighted_), x_, y_);
    shown_ = 1;
}

void PanelButton::Highlight() {
    if (highlighted_) return;
    highlighted_ = 1;
    // A hidden button only records the flag, and its next Show draws the highlight.
    if (shown_) VtrAnimShow(anim_, static_cast<int16_t>(base_ + 1));
}

void PanelButton::Unhighlight() {
    if (!highlighted_) return;
    highlighted_ = 0;
    if (shown_) VtrAnimShow(anim_, base_);
}

void PanelButton::Hide() {
    // Hide clears the picture but keeps the animation and the highlight flag, so Show can restore
    // the button as it was.
    VtrAnimShow(anim_, kNoSprite);
    shown_ = 0;
}

// index, base sprite, y, label y, then {x, label x} in free walk, the compass and the
// turning layout. Guided walk's two layouts put every button at the same place.
const DirectionButton::Place DirectionButton::kPlaces[kCount] = {
    {0, 10, 331, 315, {{{438, 426}, {345, 332}, {345, 332}}}},  // north
    {1, 14, 355, 364, {{{474, 512}, {381, 418}, {381, 418}}}},  // east
    {2, 18, 376, 411, {{{438, 427}, {345, 333}, {345, 333}}}},  // south
    {3, 22, 355, 364, {{{402, 352}, {309, 258}, {309, 258}}}},  // west
    {5, 26, 357, 392, {{{129, 126}, {282, 279}, {282, 279}}}},  // turn left
    {6, 30, 357, 392, {{{248, 244}, {401, 397}, {401, 397}}}},  // turn right
    {4, 34, 345, 322, {{{190, 166}, {343, 319}, {343, 319}}}},  // forward
};

// The button and its label start at their free-walk places. The label starts with no sprite.
DirectionButton::DirectionButton(const Place& place)
    : PanelButton(place.base, place.In(kStateFreeWalk).x, place.y),
      index_(place.index),
      label_(VtrCreateAnim(place.In(kStateFreeWalk).labelX, place.labelY, kNoSprite)),
      labelY_(place.labelY),
      at_(place.at) {}

DirectionButton::~DirectionButton() { VtrDeleteAnim(label_); }

void DirectionButton::DrawIn(int16_t state, int16_t sprite) {
    // state - kStateFreeWalk maps states 1..3 to at_ indexes 0..2. For example, kStateTurning (3)
    // reads at_[2].
    const Spot& spot = at_[static_cast<std::size_t>(state - kStateFreeWalk)];
    VtrAnimShowAt(anim_, sprite, spot.x, y_);
    // Only x changes between layouts: the label follows to its own x at the fixed label y.
    VtrAnimMoveTo(label_, spot.labelX, labelY_);
}

void DirectionButton::ShowIn(int16_t state) {
    DrawIn(state, static_cast<int16_t>(base_ + highlighted_));
    shown_ = 1;
}

void DirectionButton::EnableIn(int16_t state) {
    if (enabled_) return;
    enabled_ = 1;
    ShowIn(state);
}

void DirectionButton::DisableIn(int16_t state) {
    if (!enabled_) return;
    enabled_ = 0;
    // The disabled look leaves shown_ as it was. EnableIn later redraws through ShowIn with base +
    // highlighted.
    DrawIn(state, static_cast<int16_t>(base_ + 2));
}
