// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog's menu bar with its drop-down menus: where the titles and items lie,
// which one is chosen, and how keys and the pointer move through them. It draws
// itself into the dialog's canvas; ModalDialog turns a chosen item into the owner's
// OnMenu.
//
// States: closed; a title selected (F10 or the Alt key alone); a menu dropped down
// with one of its items highlighted. Alt+letter and a click on a title drop a menu
// down; Return, a click or an item's letter chooses; Escape closes.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Types.h"
#include "dialog/DialogCanvas.h"
#include "dialog/DialogTemplate.h"
#include "platform/fonts/Fonts.h"

class MenuBar {
public:
    MenuBar() = default;
    // bar: the bar's place in the canvas (empty without menus).
    MenuBar(const std::vector<MenuTemplate>& menus, platform::IFont& font, const Rect& bar);

    bool Empty() const { return menus_.empty(); }
    bool Active() const { return selected_ >= 0; }

    Rect TitleRect(size_t menu) const;
    Rect ItemRect(size_t menu, size_t item) const;

    // Keys while Active(); answers the command of a chosen item. Every key is taken.
    std::optional<int> Key(uint32_t key);
    // Alt+letter (or F10 / Alt alone: letter 0): drops that menu down, or selects the
    // bar; false when no title has that letter.
    bool Open(char letter);
    // Pointer presses and releases in canvas coordinates. Press answers whether the
    // bar took it (a title, an open menu, or anywhere while active, which closes it).
    bool Press(Point p);
    std::optional<int> Release(Point p);
    void Close();

    void Draw(DialogCanvas& canvas, platform::IFont& font) const;

private:
    struct Item {
        Label label;
        int id = 0;
    };
    struct Menu {
        Label label;
        Rect title;
        Rect drop;
        std::vector<Item> items;
    };
    void Drop(int menu);
    std::optional<int> Choose(int item);
    int ItemAt(Point p) const;
    void DrawDrop(DialogCanvas& canvas, platform::IFont& font, const Menu& menu) const;

    std::vector<Menu> menus_;
    Rect bar_;
    int itemHeight_ = 0;
    int selected_ = -1;
    bool dropped_ = false;
    int item_ = -1;
};
