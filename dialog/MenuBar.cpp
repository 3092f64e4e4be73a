// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/MenuBar.h"

#include <algorithm>
#include <cctype>

#include "dialog/DialogColours.h"
#include "platform/events/Keys.h"

namespace {

// A title is its text's width plus this on each side, and Draw starts the title's text this far
// in.
constexpr int kTitlePadding = 6;   // pixels each side of a title's text
// Also where DrawDrop starts an item's text within its row.
constexpr int kItemLeft = 18;      // pixels before an item's text (room for a check)
constexpr int kItemRight = 18;
// Added on every side of a drop-down, and ItemRect insets rows by it, so the rows sit inside the
// frame that DrawDrop draws.
constexpr int kDropEdge = 3;       // the raised frame of a drop-down

using namespace dialog_colour;

}  // namespace

// Titles are laid left to right from two pixels into the bar, each one pixel inside the bar's top
// and bottom. Each drop-down hangs from its title's left edge and is as wide as its widest item
// plus margins and frame. Example: items 40 and 60 pixels wide give 60 + 18 + 18 + 6 = 102 pixels.
MenuBar::MenuBar(const std::vector<MenuTemplate>& menus, platform::IFont& font, const Rect& bar) : bar_(bar) {
    const int height = font.Metrics().height;
    // Each item row is the font's height plus four pixels, and both ItemRect and the drop height
    // use it.
    itemHeight_ = height + 4;
    int x = bar.left + 2;
    for (const MenuTemplate& source : menus) {
        Menu menu;
        menu.label = ParseLabel(source.text);
        const int width = font.TextWidth(menu.label.shown) + 2 * kTitlePadding;
        menu.title = {x, bar.top + 1, x + width, bar.bottom - 1};
        x += width;
        int widest = 0;
        for (const MenuItemTemplate& item : source.items) {
            Item entry{ParseLabel(item.text), item.id};
            widest = std::max(widest, font.TextWidth(entry.label.shown));
            menu.items.push_back(std::move(entry));
        }
        const int dropWidth = widest + kItemLeft + kItemRight + 2 * kDropEdge;
        // Example: three items with a 13-pixel font give 3 * 17 + 6 = 57 pixels.
        const int dropHeight = static_cast<int>(menu.items.size()) * itemHeight_ + 2 * kDropEdge;
        menu.drop = {menu.title.left, menu.title.bottom, menu.title.left + dropWidth, menu.title.bottom + dropHeight};
        menus_.push_back(std::move(menu));
    }
}

// A menu out of range answers an empty Rect.
Rect MenuBar::TitleRect(size_t menu) const { return menu < menus_.size() ? menus_[menu].title : Rect{}; }

Rect MenuBar::ItemRect(size_t menu, size_t item) const {
    if (menu >= menus_.size() || item >= menus_[menu].items.size()) return {};
    const Rect& drop = menus_[menu].drop;
    // Rows stack from kDropEdge below the drop's top. Example: with drop.top 20 and itemHeight_
    // 17, item 2 spans 57 to 74.
    const int top = drop.top + kDropEdge + static_cast<int>(item) * itemHeight_;
    return {drop.left + kDropEdge, top, drop.right - kDropEdge, top + itemHeight_};
}

// Highlights the first item, or none (-1) when the menu has no items. The caller passes a valid
// menu index.
void MenuBar::Drop(int menu) {
    selected_ = menu;
    dropped_ = true;
    item_ = menus_[static_cast<size_t>(menu)].items.empty() ? -1 : 0;
}

// Returns to the closed state, so Active() is false afterwards.
void MenuBar::Close() {
    selected_ = -1;
    dropped_ = false;
    item_ = -1;
}

// Reached only while a menu is selected, so selected_ indexes menus_. An item outside the menu,
// including -1 for none highlighted, answers nothing and leaves the bar as it is. Otherwise the
// bar closes and the item's command id is answered.
std::optional<int> MenuBar::Choose(int item) {
    const Menu& menu = menus_[static_cast<size_t>(selected_)];
    if (item < 0 || item >= static_cast<int>(menu.items.size())) return std::nullopt;
    const int id = menu.items[static_cast<size_t>(item)].id;
    Close();
    return id;
}

// Letter 0 selects the first title without dropping it. Otherwise the first title whose mnemonic
// equals the letter drops, so the first one wins when titles share a letter.
bool MenuBar::Open(char letter) {
    if (menus_.empty()) return false;
    if (letter == 0) {
        selected_ = 0;
        dropped_ = false;
        item_ = -1;
        return true;
    }
    for (size_t i = 0; i < menus_.size(); ++i) {
        if (menus_[i].label.mnemonic == letter) {
            Drop(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// Every key is consumed here. Only Return on a highlighted item, or an item's letter in a dropped
// menu, answers a command.
std::optional<int> MenuBar::Key(uint32_t key) {
    if (!Active()) return std::nullopt;
    const int count = static_cast<int>(menus_.size());
    const int items = static_cast<int>(menus_[static_cast<size_t>(selected_)].items.size());
    switch (key) {
        case platform::vk::Escape:
        case platform::vk::Menu:
        case platform::vk::F10:
            Close();
            return std::nullopt;
        case platform::vk::Left:
        case platform::vk::Right: {
            // Wraps around, and adding count - 1 rather than subtracting 1 keeps the sum
            // non-negative for %. Example: with three menus, Left from 0 gives (0 + 2) % 3 = 2,
            // and Right from 2 gives 0.
            const int next = (selected_ + (key == platform::vk::Left ? count - 1 : 1)) % count;
            // While a menu is dropped, moving drops the neighbour and highlights its first item.
            // Otherwise only the selected title moves.
            if (dropped_) Drop(next);
            else selected_ = next;
            return std::nullopt;
        }
        case platform::vk::Up:
        case platform::vk::Down:
            // Up or Down on a bare title drops it. Inside a drop they wrap over the items, so Up
            // from item 0 of 4 gives 3.
            if (!dropped_) Drop(selected_);
            else if (items > 0) item_ = (item_ + (key == platform::vk::Up ? items - 1 : 1)) % items;
            return std::nullopt;
        case platform::vk::Return:
            if (!dropped_) {
                Drop(selected_);
                return std::nullopt;
            }
            // With no item highlighted (-1), Choose answers nothing and the menu stays open.
            return Choose(item_);
        default:
            break;
    }
    // Other keys count only when they map to a letter, and a letter that matches nothing is still
    // swallowed.
    const char letter = platform::vk::LetterOf(key);
    if (letter == 0) return std::nullopt;
    if (!dropped_) {
        // With only a title selected, a letter drops the matching menu. When no title matches, the
        // selection stays.
        Open(letter);
        return std::nullopt;
    }
    const Menu& menu = menus_[static_cast<size_t>(selected_)];
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (menu.items[i].label.mnemonic == letter) return Choose(static_cast<int>(i));
    }
    return std::nullopt;
}

// Hit-tests only the rows of the dropped menu, so the drop's frame or a closed bar gives -1.
int MenuBar::ItemAt(Point p) const {
    if (!dropped_) return -1;
    const Menu& menu = menus_[static_cast<size_t>(selected_)];
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (ItemRect(static_cast<size_t>(selected_), i).Contains(p)) return static_cast<int>(i);
    }
    return -1;
}

// Titles are tested first. A click on the dropped menu's own title closes it, and any other title
// drops its menu. A click inside the open drop only moves the highlight, and the choice waits for
// Release. A click elsewhere while active closes the bar but is still taken, so the dialog's
// controls don't see it.
bool MenuBar::Press(Point p) {
    for (size_t i = 0; i < menus_.size(); ++i) {
        if (!menus_[i].title.Contains(p)) continue;
        if (dropped_ && selected_ == static_cast<int>(i)) Close();
        else Drop(static_cast<int>(i));
        return true;
    }
    // When the bar is inactive and the click is off every title, the click belongs to the dialog.
    if (!Active()) return false;
    if (dropped_ && menus_[static_cast<size_t>(selected_)].drop.Contains(p)) {
        item_ = ItemAt(p);
        return true;
    }
    Close();
    return true;
}

// A release over a row chooses it. This includes the release of the press that dropped the menu,
// when the pointer has moved onto an item.
std::optional<int> MenuBar::Release(Point p) {
    const int item = ItemAt(p);
    if (item < 0) return std::nullopt;
    return Choose(item);
}

// Draws nothing without menus. The selected title is filled with the caption colour whether or not
// its menu is dropped, and each title's text is centred vertically.
void MenuBar::Draw(DialogCanvas& canvas, platform::IFont& font) const {
    if (menus_.empty()) return;
    canvas.Fill(bar_, kFace);
    const int height = font.Metrics().height;
    for (size_t i = 0; i < menus_.size(); ++i) {
        const Menu& menu = menus_[i];
        const bool lit = selected_ == static_cast<int>(i);
        if (lit) canvas.Fill(menu.title, kCaption);
        const int y = menu.title.top + (menu.title.Height() - height) / 2;
        canvas.LabelText(font, menu.title.left + kTitlePadding, y, menu.label, lit ? kCaptionText : kText);
    }
    if (dropped_) DrawDrop(canvas, font, menus_[static_cast<size_t>(selected_)]);
}

// Two nested edges form the raised frame within kDropEdge. Rows come from ItemRect for selected_,
// so menu must be the selected menu.
void MenuBar::DrawDrop(DialogCanvas& canvas, platform::IFont& font, const Menu& menu) const {
    Rect r = menu.drop;
    canvas.Fill(r, kFace);
    canvas.Edge(r, kFace, kDarkShadow);
    canvas.Edge({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kHighlight, kShadow);
    const int height = font.Metrics().height;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const Rect row = ItemRect(static_cast<size_t>(selected_), i);
        const bool lit = item_ == static_cast<int>(i);
        if (lit) canvas.Fill(row, kCaption);
        canvas.LabelText(font, row.left + kItemLeft, row.top + (row.Height() - height) / 2, menu.items[i].label,
                         lit ? kCaptionText : kText);
    }
}
