// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/Static.h"

#include "graphics/DibG.h"

SpritePicture* CVtrStatic::Fetch(int number) {
    // Only a non-negative number ending in 2 is caught, since the remainder of a negative number
    // keeps its sign.
    if (number % 1000 == 2 || !host_) return nullptr;
    return host_->Picture(number);
}

void CVtrStatic::Setup(Point point, int pictureNumber, int placementMode) {
    Release();
    mode = placementMode;
    number = pictureNumber;
    sprite = Fetch(pictureNumber);
    // Without a picture the corner is the point itself.
    Point origin = sprite ? sprite->Origin() : Point{};
    x = point.x - origin.x;
    y = point.y - origin.y;
}

void CVtrStatic::SetPicture(int pictureNumber) {
    // The corner is turned back into the placement point with the old origin, then offset by the
    // new one: placement (100, 50) with origin (10, 5) is corner (90, 45), and a new origin (4,
    // 20) makes it (96, 30).
    if (sprite) {
        x += sprite->Origin().x;
        y += sprite->Origin().y;
    }
    number = pictureNumber;
    sprite = Fetch(pictureNumber);
    if (sprite) {
        x -= sprite->Origin().x;
        y -= sprite->Origin().y;
    }
}

Rect CVtrStatic::Frame() const {
    if (!sprite) return {};
    return {x, y, x + sprite->Width(), y + sprite->Height()};
}

void CVtrStatic::DrawInto(CDibG& surface, const Rect& clip) {
    if (!sprite) return;
    // Without a host the screen is the whole surface.
    Rect screen = host_ ? host_->Screen() : Rect{0, 0, surface.GetWidth(), surface.GetHeight()};
    Rect cut = clip.Intersect(screen);
    SpriteBits bits = sprite->Bits();
    if (remap) {
        surface.DrawSpriteRemapped(bits, {x, y}, cut, *remap, false);
    } else {
        surface.DrawSpriteClipped(bits, {x, y}, cut, false);
    }
}

// The sprite's hit tests take points relative to its placement point, which is
// the corner plus the origin.
bool CVtrStatic::HitFrame(Point point) const {
    if (!sprite) return false;
    Point origin = sprite->Origin();
    // Subtracting the corner and the origin gives a point relative to the placement point.
    return sprite->PtInFrame({point.x - x - origin.x, point.y - y - origin.y});
}

bool CVtrStatic::HitPixel(Point point) const {
    if (!sprite) return false;
    Point origin = sprite->Origin();
    return sprite->PtOnPixel({point.x - x - origin.x, point.y - y - origin.y});
}

void CVtrStatic::SetOpaque(int transparentFlag) {
    // Any non-zero flag makes the sprite transparent.
    if (sprite) sprite->SetTransparent(transparentFlag != 0);
}

void CVtrStatic::SetRemap(const std::array<uint8_t, 256>& table) {
    // The table is copied into storage the static owns, replacing any earlier one.
    remap = std::make_unique<std::array<uint8_t, 256>>(table);
}

void StaticTable::Resize(int capacity) {
    // Clearing destroys every picture the table held.
    slots_.clear();
    slots_.resize(static_cast<size_t>(capacity > 0 ? capacity : 0));
    head_ = tail_ = -1;
    free_ = slots_.empty() ? -1 : 0;
    // The free list chains the slots in index order, so a fresh table fills slot 0 first.
    for (int i = 0; i < Capacity(); ++i) slots_[static_cast<size_t>(i)].next = i + 1 < Capacity() ? i + 1 : -1;
}

int StaticTable::Add(std::unique_ptr<CVtrStatic> picture) {
    // On refusal the picture is destroyed when the parameter goes out of scope.
    if (free_ < 0 || !picture) return -1;
    const int slot = free_;
    Slot& s = slots_[static_cast<size_t>(slot)];
    free_ = s.next;
    s.item = std::move(picture);
    s.next = -1;
    s.previous = tail_;
    if (tail_ >= 0) slots_[static_cast<size_t>(tail_)].next = slot;
    tail_ = slot;
    if (head_ < 0) head_ = slot;
    return slot;
}

void StaticTable::Remove(int slot) {
    if (!Valid(slot)) return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (s.previous >= 0) slots_[static_cast<size_t>(s.previous)].next = s.next;
    if (s.next >= 0) slots_[static_cast<size_t>(s.next)].previous = s.previous;
    if (head_ == slot) head_ = s.next;
    if (tail_ == slot) tail_ = s.previous;
    s.item.reset();
    s.previous = -1;
    // The freed slot goes to the head of the free list, so the next Add reuses it.
    s.next = free_;
    free_ = slot;
}

// Each Remove moves head_ on to the next slot, which ends the loop once the list is empty.
void StaticTable::RemoveAll() {
    while (head_ >= 0) Remove(head_);
}
