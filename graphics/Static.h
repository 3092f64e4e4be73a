// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Static pictures: sprites placed at a fixed point and drawn once into the backdrop
// surface, so the compositor restores them with the backdrop. The engine owns one
// (the scene backdrop) and a StaticTable of further ones, offered clicks through
// the module's StaticClicked handler.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Types.h"
#include "graphics/SpriteBits.h"

class CDibG;

// Where static pictures get their sprites by number, and the screen they are cut to.
// The engine implements it with its sprite cache.
class IStaticHost {
public:
    virtual ~IStaticHost() = default;
    // The picture of sprite number; null when there is none.
    virtual SpritePicture* Picture(int number) = 0;
    virtual Rect Screen() = 0;
};

class CVtrStatic {
public:
    // host: where pictures come from; without one a static shows nothing.
    explicit CVtrStatic(IStaticHost* host = nullptr) : host_(host) {}
    virtual ~CVtrStatic() = default;

    // Places picture number at point (minus its origin); a number whose remainder by
    // 1000 is 2 means no picture.
    void Setup(Point point, int number, int mode);
    // Another picture at the same placement point.
    void SetPicture(int number);
    // Draws at the corner, cut to clip and to the screen, through the remap table if any.
    void DrawInto(CDibG& surface, const Rect& clip);
    // point in screen coordinates.
    bool HitFrame(Point point) const;
    bool HitPixel(Point point) const;
    // Stores the flag as the sprite's transparent flag: 0 makes the picture opaque.
    void SetOpaque(int transparentFlag);
    void SetRemap(const std::array<uint8_t, 256>& table);
    void Release() { remap.reset(); }

    // The picture's rectangle on the screen; empty without a picture.
    Rect Frame() const;
    int Number() const { return number; }

    int32_t x = 0;
    int32_t y = 0;
    SpritePicture* sprite = nullptr;  // from the engine's sprite cache, not owned
    int32_t mode = 0;
    std::unique_ptr<std::array<uint8_t, 256>> remap;

private:
    SpritePicture* Fetch(int number);
    IStaticHost* host_ = nullptr;
    int number = 0;
};

// A fixed pool of slots holding static pictures, linked in both directions; unused
// slots form a free list. Slot indices name the pictures; -1 means none.
class StaticTable {
public:
    explicit StaticTable(int capacity = 0) { Resize(capacity); }

    // Empties the table and makes capacity slots.
    void Resize(int capacity);
    int Capacity() const { return static_cast<int>(slots_.size()); }

    // Takes the picture into a free slot at the tail; -1 (picture dropped) when full.
    int Add(std::unique_ptr<CVtrStatic> picture);
    void Remove(int slot);
    void RemoveAll();

    int First() const { return head_; }
    int Last() const { return tail_; }
    int Next(int slot) const { return Valid(slot) ? slots_[static_cast<size_t>(slot)].next : -1; }
    int Previous(int slot) const { return Valid(slot) ? slots_[static_cast<size_t>(slot)].previous : -1; }
    CVtrStatic* At(int slot) const { return Valid(slot) ? slots_[static_cast<size_t>(slot)].item.get() : nullptr; }
    bool Empty() const { return head_ < 0; }

private:
    struct Slot {
        std::unique_ptr<CVtrStatic> item;
        int next = -1;
        int previous = -1;
    };
    bool Valid(int slot) const { return slot >= 0 && slot < Capacity() && slots_[static_cast<size_t>(slot)].item; }

    std::vector<Slot> slots_;
    int head_ = -1;
    int tail_ = -1;
    int free_ = -1;
};
