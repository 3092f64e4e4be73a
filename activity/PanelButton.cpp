#include "activity/PanelButton.h"

#include "activity/AnimOperands.h"
#include "calls/VtrCalls.h"

PanelButton::PanelButton(int16_t baseSprite, int16_t x, int16_t y)
    : anim_(VtrCreateAnim(x, y, baseSprite)), base_(baseSprite), y_(y), x_(x) {}

PanelButton::~PanelButton() { VtrDeleteAnim(anim_); }

void PanelButton::Show() {
    VtrAnimShowAt(anim_, static_cast<int16_t>(base_ + highlighted_), x_, y_);
    shown_ = 1;
}

void PanelButton::Highlight() {
    if (highlighted_) return;
    highlighted_ = 1;
    if (shown_) VtrAnimShow(anim_, static_cast<int16_t>(base_ + 1));
}

void PanelButton::Unhighlight() {
    if (!highlighted_) return;
    highlighted_ = 0;
    if (shown_) VtrAnimShow(anim_, base_);
}

void PanelButton::Hide() {
    VtrAnimShow(anim_, kNoSprite);
    shown_ = 0;
}

// index, base sprite, x, guided x, y, label x free, label x guided, label y.
const DirectionButton::Place DirectionButton::kPlaces[kCount] = {
    {0, 10, 438, 345, 331, 426, 332, 315},  // north
    {1, 14, 474, 381, 355, 512, 418, 364},  // east
    {2, 18, 438, 345, 376, 427, 333, 411},  // south
    {3, 22, 402, 309, 355, 352, 258, 364},  // west
    {5, 26, 129, 282, 357, 126, 279, 392},  // turn left
    {6, 30, 248, 401, 357, 244, 397, 392},  // turn right
    {4, 34, 190, 343, 345, 166, 319, 322},  // forward
};

DirectionButton::DirectionButton(const Place& place)
    : PanelButton(place.base, place.x, place.y),
      index_(place.index),
      guidedX_(place.guidedX),
      label_(VtrCreateAnim(place.labelXFree, place.labelY, kNoSprite)),
      labelY_(place.labelY),
      labelXFree_(place.labelXFree),
      labelXGuided_(place.labelXGuided) {}

DirectionButton::~DirectionButton() { VtrDeleteAnim(label_); }

void DirectionButton::ShowIn(int16_t state) {
    VtrAnimShowAt(anim_, static_cast<int16_t>(base_ + highlighted_), XFor(state), y_);
    VtrAnimMoveTo(label_, LabelXFor(state), labelY_);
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
    VtrAnimShowAt(anim_, static_cast<int16_t>(base_ + 2), XFor(state), y_);
    VtrAnimMoveTo(label_, LabelXFor(state), labelY_);
}
