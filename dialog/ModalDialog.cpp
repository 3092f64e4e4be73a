// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog/ModalDialog.h"

#include <algorithm>

#include "dialog/ControlDrawing.h"
#include "dialog/DialogColours.h"
#include "platform/events/Keys.h"
#include "sprites/core/Sprite.h"

namespace {

using namespace dialog_colour;
namespace vk = platform::vk;

// The length of each wait for an event, in milliseconds. A wait that ends empty checks for a close
// request and waits again without repainting.
constexpr uint32_t kWaitMs = 1000;
constexpr int kMenuBarExtra = 6;  // the bar is the font's height and this much

// Only these kinds are hit by the pointer, so clicks on text, group boxes, icons and charts fall
// through.
bool Clickable(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::RadioButton || kind == ControlKind::Slider;
}

}  // namespace

// Fonts are matched at the cell height for the template's point size, in weights 400 and 700. The
// normal font's base units turn every control and the client size from dialog units into pixels.
// controls_ and icons_ are filled in step, so an index into one is valid in the other. Only Icon
// controls get a sprite, and only when there are resources.
ModalDialog::ModalDialog(const DialogTemplate& dialog, DialogServices services)
    : services_(std::move(services)), caption_(dialog.caption), menuSource_(dialog.menus) {
    const int cell = CellHeightOfPoints(dialog.fontPoints);
    font_ = services_.fonts.MatchSystemFont({dialog.fontFace, cell, 0, 400, false});
    captionFont_ = services_.fonts.MatchSystemFont({dialog.fontFace, cell, 0, 700, false});
    units_ = BaseUnitsOf(*font_);
    for (const ControlTemplate& source : dialog.controls) {
        Control control;
        control.source = source;
        control.rect = ToPixels(source.rect, units_);
        control.label = ParseLabel(source.text);
        control.enabled = !source.disabled;
        if (source.kind == ControlKind::Slider) {
            // The slider's track spans the control's pixel width, and MoveControl keeps the two in
            // step.
            control.slider.SetTrackWidth(control.rect.Width());
            control.slider.SetRange(source.rangeMin, source.rangeMax);
        }
        controls_.push_back(std::move(control));
        std::unique_ptr<CSprite> icon;
        if (source.kind == ControlKind::Icon && services_.resources) {
            icon = std::make_unique<CSprite>(source.item, services_.resources);
            icon->SetTransparent(false);
        }
        icons_.push_back(std::move(icon));
    }
    if (services_.resources) {
        thumbs_ = std::make_unique<CSprite>(kThumbBitmap, services_.resources);
        thumbs_->SetTransparent(false);
    }
    // Room for the menu bar is reserved only when the template has menus; LayOut and ClientOrigin
    // both add it.
    menuHeight_ = dialog.menus.empty() ? 0 : font_->Metrics().height + kMenuBarExtra;
    // LayOut needs font_ and menuHeight_, so it comes last.
    LayOut(UnitsToPixelsX(dialog.width, units_), UnitsToPixelsY(dialog.height, units_));
}

ModalDialog::~ModalDialog() = default;

// ---- layout and lookup ----

void ModalDialog::LayOut(int clientWidth, int clientHeight) {
    const int top = caption_.empty() ? 0 : kCaptionHeight;
    const int width = std::max(0, clientWidth) + 2 * kBorder;
    const int height = std::max(0, clientHeight) + 2 * kBorder + top + menuHeight_;
    // A window larger than the view is pinned at 0 rather than going negative, and then overhangs
    // to the right or bottom.
    const int left = std::max(0, (platform::kViewWidth - width) / 2);
    const int upper = std::max(0, (platform::kViewHeight - height) / 2);
    window_ = {left, upper, left + width, upper + height};
    canvas_ = std::make_unique<DialogCanvas>(width, height, kFace);
    // The bar sits just inside the border and under the caption, in window coordinates like
    // everything else the canvas draws.
    const Rect bar = menuHeight_ > 0 ? Rect{kBorder, kBorder + top, width - kBorder, kBorder + top + menuHeight_} : Rect{};
    menu_ = menuSource_.empty() ? MenuBar() : MenuBar(menuSource_, *font_, bar);
}

// The screen position of the client area's top-left corner, below the border, the caption and the
// menu bar.
Point ModalDialog::ClientOrigin() const {
    const int top = caption_.empty() ? 0 : kCaptionHeight;
    return {window_.left + kBorder, window_.top + kBorder + top + menuHeight_};
}

// Controls are stored in client pixels; this shifts them into window (canvas) coordinates.
Rect ModalDialog::ClientToWindow(const Rect& r) const {
    const Point origin = ClientOrigin();
    return r.Offset(origin.x - window_.left, origin.y - window_.top);
}

// Answers screen coordinates, or an empty Rect for an unknown id.
Rect ModalDialog::ScreenRectOf(int id) const {
    const Control* control = Find(id);
    if (!control) return {};
    return ClientToWindow(control->rect).Offset(window_.left, window_.top);
}

Rect ModalDialog::MenuTitleOnScreen(size_t menu) const { return menu_.TitleRect(menu).Offset(window_.left, window_.top); }

Rect ModalDialog::MenuItemOnScreen(size_t menu, size_t item) const {
    return menu_.ItemRect(menu, item).Offset(window_.left, window_.top);
}

// Answers -1 when nothing has focus.
int ModalDialog::FocusId() const { return focus_ >= 0 ? controls_[static_cast<size_t>(focus_)].source.id : -1; }

const SliderTrack* ModalDialog::Slider(int id) const {
    const Control* control = Find(id);
    return control && control->source.kind == ControlKind::Slider ? &control->slider : nullptr;
}

// Negative ids answer null without searching. With duplicate ids, the first control in template
// order wins.
ModalDialog::Control* ModalDialog::Find(int id) {
    if (id < 0) return nullptr;
    for (Control& control : controls_) {
        if (control.source.id == id) return &control;
    }
    return nullptr;
}

// Shares the search with the non-const overload, which modifies nothing.
const ModalDialog::Control* ModalDialog::Find(int id) const { return const_cast<ModalDialog*>(this)->Find(id); }

// Hit-tests in window coordinates in template order, and the first clickable control that contains
// the point wins.
int ModalDialog::IndexAt(Point window) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = controls_[i];
        if (Clickable(control.source.kind) && ClientToWindow(control.rect).Contains(window)) return static_cast<int>(i);
    }
    return -1;
}

// Answers the half-open range [first, end) of consecutive radio buttons around index. It walks
// back to a control marked groupStart or until the control before is not a radio, and forward
// until a non-radio or the next groupStart. Example: radios at 3 to 6, groupStart on 3 and 5, and
// control 7 not a radio. This gives (3, 5) for index 4 and (5, 7) for index 6.
std::pair<int, int> ModalDialog::GroupOf(int index) const {
    auto isRadio = [this](int i) {
        return i >= 0 && i < static_cast<int>(controls_.size()) &&
               controls_[static_cast<size_t>(i)].source.kind == ControlKind::RadioButton;
    };
    int first = index;
    while (!controls_[static_cast<size_t>(first)].source.groupStart && isRadio(first - 1)) --first;
    int end = index + 1;
    while (isRadio(end) && !controls_[static_cast<size_t>(end)].source.groupStart) ++end;
    return {first, end};
}

// Where focus lands when tabbing to index. A control other than a radio is its own target when
// enabled, else -1. A radio's target is its group's checked enabled button, else the group's first
// enabled button, else -1.
int ModalDialog::TabTarget(int index) const {
    const Control& control = controls_[static_cast<size_t>(index)];
    if (control.source.kind != ControlKind::RadioButton) return control.enabled ? index : -1;
    auto [first, end] = GroupOf(index);
    int target = -1;
    for (int i = first; i < end; ++i) {
        const Control& radio = controls_[static_cast<size_t>(i)];
        if (!radio.enabled) continue;
        if (radio.checked) return i;
        if (target < 0) target = i;
    }
    return target;
}

// Push buttons and sliders are stops when enabled. A radio group is one stop, at its first member,
// when any button in it is enabled. No other kind takes focus by tabbing.
bool ModalDialog::IsTabStop(int index) const {
    const Control& control = controls_[static_cast<size_t>(index)];
    switch (control.source.kind) {
        case ControlKind::PushButton:
        case ControlKind::Slider: return control.enabled;
        case ControlKind::RadioButton: return GroupOf(index).first == index && TabTarget(index) >= 0;
        default: return false;
    }
}

// ---- the modal loop ----

int ModalDialog::Run(IDialogOwner& owner) {
    // Runs until End sets endId_, and paints only after events other than timers. The screen and
    // palette are saved first so that Restore can bring them back whether the loop ends or an
    // exception leaves it.
    owner_ = &owner;
    // Clears the state left by an earlier run.
    endId_.reset();
    closeRequested_ = false;
    running_ = true;
    savedScreen_ = services_.display.Capture({0, 0, platform::kViewWidth, platform::kViewHeight});
    savedPalette_ = services_.display.SystemPalette();
    if (services_.cursor) {
        services_.cursor->Set(platform::CursorShape::Arrow);
        services_.cursor->Show(true);
    }
    try {
        owner.OnStart(*this);
        // Focus is fixed after OnStart, so a control the owner disabled there doesn't keep it.
        FixFocus();
        bool changed = true;
        while (!endId_) {
            if (changed) {
                Paint();
                Present();
            }
            auto event = services_.events.WaitModal(kWaitMs);
            // A timed-out wait or a timer event doesn't repaint; any other event may have changed
            // the dialog.
            changed = event && event->type != platform::EventType::Timer;
            if (event) Handle(*event);
            // A close request taken by a wait inside one of the dialog's own handlers
            // (the volume's sample) or by a dialog opened from it.
            if (!endId_ && services_.closing && services_.closing()) CloseRequest();
        }
    } catch (...) {
        // Brings back the screen the dialog covered before the exception leaves.
        Restore();
        throw;
    }
    Restore();
    if (closeRequested_) {
        // Passed on to the program, which acts on it when the handler that opened
        // the dialog has returned.
        if (services_.requestClose) services_.requestClose();
        else services_.events.Post(platform::Event{platform::EventType::Close});
    }
    // The loop ends only once endId_ is set, so it holds a value here.
    return *endId_;
}

// Clears running_. It returns to the saved palette only when a picture was set, and puts the saved
// screen back only when the capture has the full view's size.
void ModalDialog::Restore() {
    running_ = false;
    if (picture_) services_.display.RealizePalette(savedPalette_);
    if (savedScreen_.size() == static_cast<size_t>(platform::kViewWidth) * platform::kViewHeight) {
        services_.display.Present({savedScreen_.data(), platform::kViewWidth, platform::kViewWidth, platform::kViewHeight},
                                  {0, 0, platform::kViewWidth, platform::kViewHeight});
    }
    services_.display.Flush();
}

void ModalDialog::Handle(const platform::Event& event) {
    using platform::EventType;
    switch (event.type) {
        case EventType::MouseDown:
        case EventType::MouseDoubleClick: PointerDown(event.point); break;
        case EventType::MouseMove: PointerMove(event.point); break;
        case EventType::MouseUp: PointerUp(event.point); break;
        case EventType::KeyDown:
            // Any other key down clears the flag, so Alt+letter followed by letting go of Alt
            // doesn't select the bar.
            altAlone_ = event.key == vk::Menu;
            KeyDown(event.key);
            break;
        case EventType::KeyUp:
            // The Alt key pressed and let go with no key in between selects the menu bar.
            if (event.key == vk::Menu && altAlone_ && !menu_.Empty() && !menu_.Active()) menu_.Open(0);
            altAlone_ = false;
            break;
        case EventType::Close: CloseRequest(); break;
        case EventType::Paint:
        case EventType::FocusGained:
        case EventType::FocusLost:
        case EventType::Activate:
            if (services_.dispatch) services_.dispatch(event);
            break;
        default:
            // The view's timer drives the module, which is not running under a
            // dialog; the main window's commands wait until the dialog has closed.
            break;
    }
}

// The close request ends the dialog as Cancel; it is passed on when the dialog has closed.
void ModalDialog::CloseRequest() {
    // Command lets the owner handle id 2 as it handles Cancel. If the owner doesn't end the
    // dialog, End(2) does. End keeps the first id, so an owner's own End wins.
    closeRequested_ = true;
    Command(2);
    if (!endId_) End(2);
}

void ModalDialog::Command(int id) {
    // Commands sent before Run has set owner_ are dropped.
    if (owner_) owner_->OnCommand(*this, id);
}

// ---- pointer ----

void ModalDialog::PointerDown(Point screen) {
    // Converts the point to window coordinates, and the menu bar sees the press first. Only an
    // enabled clickable control captures the pointer. A slider also takes focus and starts
    // dragging at once, while a button waits for the release.
    const Point at{screen.x - window_.left, screen.y - window_.top};
    if (!menu_.Empty() && menu_.Press(at)) return;
    const int index = IndexAt(at);
    if (index < 0 || !controls_[static_cast<size_t>(index)].enabled) return;
    captured_ = index;
    pressed_ = true;
    Control& control = controls_[static_cast<size_t>(index)];
    if (control.source.kind == ControlKind::Slider) {
        Focus(index);
        control.slider.Press(at.x - ClientToWindow(control.rect).left);
    }
}

// While a control is captured, a button shows pressed only with the pointer over it, and a slider
// follows the pointer's x within its track.
void ModalDialog::PointerMove(Point screen) {
    if (captured_ < 0) return;
    const Point at{screen.x - window_.left, screen.y - window_.top};
    Control& control = controls_[static_cast<size_t>(captured_)];
    const Rect r = ClientToWindow(control.rect);
    if (control.source.kind == ControlKind::Slider) control.slider.Move(at.x - r.left);
    else pressed_ = r.Contains(at);
}

void ModalDialog::PointerUp(Point screen) {
    const Point at{screen.x - window_.left, screen.y - window_.top};
    // An active menu takes the release, and a chosen item goes to the owner's OnMenu.
    if (menu_.Active()) {
        if (auto id = menu_.Release(at); id && owner_) owner_->OnMenu(*this, *id);
        return;
    }
    if (captured_ < 0) return;
    const int index = captured_;
    captured_ = -1;
    pressed_ = false;
    Control& control = controls_[static_cast<size_t>(index)];
    const Rect r = ClientToWindow(control.rect);
    if (control.source.kind == ControlKind::Slider) {
        // The owner hears about the slider only when the release changed its position and the
        // template asks for notification.
        auto changed = control.slider.Release(at.x - r.left);
        if (changed && control.source.notify && owner_) owner_->OnSlider(*this, control.source.id, *changed);
        return;
    }
    // A button acts only when released over itself.
    if (r.Contains(at) && control.enabled) Activate(index);
}

// ---- keyboard ----

void ModalDialog::KeyDown(uint32_t key) {
    // An active menu takes every key. After that the order is: Ctrl chords are ignored, Alt alone
    // waits for its release, F10 selects the bar, Alt+letter drops a menu, then the focused
    // control's keys, and last a plain letter as a mnemonic.
    if (menu_.Active()) {
        MenuKey(key);
        return;
    }
    platform::IEventQueue& events = services_.events;
    if (events.IsKeyHeld(vk::Control)) return;  // no dialog chords with Ctrl
    const char letter = vk::LetterOf(key);
    if (key == vk::Menu) return;  // on its own it acts when let go
    if (!menu_.Empty() && key == vk::F10) {
        menu_.Open(0);
        return;
    }
    // When no title has the letter, Alt+letter falls through to the dialog's own mnemonics.
    if (letter && events.IsKeyHeld(vk::Menu) && menu_.Open(letter)) return;
    const Control* focused = focus_ >= 0 ? &controls_[static_cast<size_t>(focus_)] : nullptr;
    // With no focus, Text stands in as a kind that no arrow, Space or Return rule matches.
    const ControlKind kind = focused ? focused->source.kind : ControlKind::Text;
    switch (key) {
        case vk::Tab: MoveFocus(events.IsKeyHeld(vk::Shift) ? -1 : 1); return;
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down: {
            // Left and Up step back, Right and Down step forward. A radio moves within its group;
            // a slider moves only on Left and Right.
            const int direction = key == vk::Left || key == vk::Up ? -1 : 1;
            if (kind == ControlKind::RadioButton) ArrowInGroup(direction);
            if (kind == ControlKind::Slider && (key == vk::Left || key == vk::Right)) {
                Control& slider = controls_[static_cast<size_t>(focus_)];
                auto changed = slider.slider.Arrow(direction);
                if (changed && slider.source.notify && owner_) owner_->OnSlider(*this, slider.source.id, *changed);
            }
            return;
        }
        case vk::Space:
            if (kind == ControlKind::PushButton || kind == ControlKind::RadioButton) Activate(focus_);
            return;
        case vk::Return: {
            // Return presses the focused push button, else the first default push button, and a
            // disabled target does nothing. It calls Command directly, so focus doesn't move.
            int target = focused && kind == ControlKind::PushButton ? focus_ : -1;
            for (size_t i = 0; target < 0 && i < controls_.size(); ++i) {
                if (controls_[i].source.kind == ControlKind::PushButton && controls_[i].source.isDefault)
                    target = static_cast<int>(i);
            }
            if (target >= 0 && controls_[static_cast<size_t>(target)].enabled)
                Command(controls_[static_cast<size_t>(target)].source.id);
            return;
        }
        // Escape sends the same id 2 as a close request but leaves ending to the owner.
        case vk::Escape: Command(2); return;
        default: break;
    }
    if (letter) Mnemonic(letter);
}

void ModalDialog::MenuKey(uint32_t key) {
    if (auto id = menu_.Key(key); id && owner_) owner_->OnMenu(*this, *id);
}

// Finds the first enabled control whose label's mnemonic is the letter. Buttons are pressed. A
// label or group box passes focus to the next tab stop after it, or to its group's target for
// radios, and takes the letter even when no stop follows. Answers whether any control took it.
bool ModalDialog::Mnemonic(char letter) {
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = controls_[i];
        if (control.label.mnemonic != letter || !control.enabled) continue;
        switch (control.source.kind) {
            case ControlKind::PushButton:
            case ControlKind::RadioButton: Activate(static_cast<int>(i)); return true;
            case ControlKind::GroupBox:
            case ControlKind::Text:
                // A label's letter goes to the next control that takes the focus.
                for (size_t j = i + 1; j < controls_.size(); ++j) {
                    if (IsTabStop(static_cast<int>(j))) {
                        Focus(TabTarget(static_cast<int>(j)));
                        return true;
                    }
                }
                return true;
            default: break;
        }
    }
    return false;
}

// Collects the tab stops in template order and marks the one holding focus, where a focused radio
// counts as its group's first member. Steps with wraparound, or starts at the first or last stop
// when nothing has focus. Example: four stops, current 0 and direction -1 give (0 - 1 + 4) % 4 =
// 3.
void ModalDialog::MoveFocus(int direction) {
    std::vector<int> stops;
    int current = -1;
    for (size_t i = 0; i < controls_.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!IsTabStop(index)) continue;
        const bool holdsFocus = focus_ >= 0 && (index == focus_ ||
                                                (controls_[i].source.kind == ControlKind::RadioButton &&
                                                 controls_[static_cast<size_t>(focus_)].source.kind == ControlKind::RadioButton &&
                                                 GroupOf(focus_).first == index));
        if (holdsFocus) current = static_cast<int>(stops.size());
        stops.push_back(index);
    }
    if (stops.empty()) return;
    const int count = static_cast<int>(stops.size());
    const int next = current < 0 ? (direction > 0 ? 0 : count - 1) : (current + direction + count) % count;
    // Lands on TabTarget, so entering a radio group focuses its checked button.
    Focus(TabTarget(stops[static_cast<size_t>(next)]));
}

// Steps from the focused radio in the given direction, wrapping within the group and skipping
// disabled buttons, and activates the first enabled one, which checks it. Example: group 3 to 6,
// focus 3, direction -1, step 1 gives 3 + ((0 - 1) % 4 + 4) % 4 = 6. When no other button is
// enabled, nothing changes.
void ModalDialog::ArrowInGroup(int direction) {
    auto [first, end] = GroupOf(focus_);
    const int size = end - first;
    for (int step = 1; step < size; ++step) {
        const int i = first + ((focus_ - first + direction * step) % size + size) % size;
        if (controls_[static_cast<size_t>(i)].enabled) {
            Activate(i);
            return;
        }
    }
}

// Presses a push button or radio button: focus, the radio group's check, the owner.
void ModalDialog::Activate(int index) {
    if (index < 0) return;
    Control& control = controls_[static_cast<size_t>(index)];
    Focus(index);
    if (control.source.kind == ControlKind::RadioButton) {
        auto [first, end] = GroupOf(index);
        // Checks by position in the group, unchecking every other member.
        for (int i = first; i < end; ++i) controls_[static_cast<size_t>(i)].checked = i == index;
    }
    // The owner hears the id after focus and check have changed.
    Command(control.source.id);
}

void ModalDialog::Focus(int index) { focus_ = index; }

// Keeps a focus that is enabled. Otherwise it clears focus and takes the first tab stop, leaving
// -1 when there is none.
void ModalDialog::FixFocus() {
    if (focus_ >= 0 && controls_[static_cast<size_t>(focus_)].enabled) return;
    focus_ = -1;
    MoveFocus(1);
}

// ---- what the owner asks ----

void ModalDialog::End(int id) {
    // Only the first End counts; later ids are ignored.
    if (!endId_) endId_ = id;
}

// Works by id range rather than position. Radios with an id in [first, last] are checked only when
// their id equals id, so an id outside the range unchecks them all.
void ModalDialog::CheckRadio(int first, int last, int id) {
    for (Control& control : controls_) {
        const int cid = control.source.id;
        if (control.source.kind == ControlKind::RadioButton && cid >= first && cid <= last) control.checked = cid == id;
    }
}

bool ModalDialog::IsChecked(int id) const {
    const Control* control = Find(id);
    return control && control->checked;
}

void ModalDialog::Enable(int id, bool enabled) {
    Control* control = Find(id);
    if (!control) return;
    control->enabled = enabled;
    // Disabling the focused control moves focus forward. If focus is left on a disabled control,
    // because there was no other stop, it is cleared.
    if (!enabled && focus_ >= 0 && &controls_[static_cast<size_t>(focus_)] == control) {
        MoveFocus(1);
        if (focus_ >= 0 && !controls_[static_cast<size_t>(focus_)].enabled) focus_ = -1;
    }
}

bool ModalDialog::IsEnabled(int id) const {
    const Control* control = Find(id);
    return control && control->enabled;
}

void ModalDialog::SetSliderRange(int id, int minimum, int maximum) {
    if (Control* control = Find(id)) control->slider.SetRange(minimum, maximum);
}

void ModalDialog::SetSliderPosition(int id, int position) {
    if (Control* control = Find(id)) control->slider.SetPosition(position);
}

int ModalDialog::SliderPosition(int id) const {
    const Control* control = Find(id);
    return control ? control->slider.Position() : 0;
}

void ModalDialog::SetBars(int id, std::vector<ChartBar> bars) {
    if (Control* control = Find(id)) control->bars = std::move(bars);
}

void ModalDialog::SetText(int id, const std::string& text) {
    if (Control* control = Find(id)) control->label = ParseLabel(text);
}

Rect ModalDialog::ControlRect(int id) const {
    const Control* control = Find(id);
    return control ? control->rect : Rect{};
}

// clientPixels are client coordinates, as controls store them, and the slider's track follows the
// new width.
void ModalDialog::MoveControl(int id, const Rect& clientPixels) {
    Control* control = Find(id);
    if (!control) return;
    control->rect = clientPixels;
    control->slider.SetTrackWidth(clientPixels.Width());
}

// The client area becomes the picture's size. While running, the saved screen is put back and the
// picture's palette realized before the window is laid out anew, since the window may move.
// Restore later returns to the saved palette.
void ModalDialog::SetPicture(DialogPicture picture) {
    const int width = picture.width;
    const int height = picture.height;
    picture_ = std::move(picture);
    if (running_) {
        // The dialog moves: what it covered comes back before it is drawn anew.
        services_.display.Present({savedScreen_.data(), platform::kViewWidth, platform::kViewWidth, platform::kViewHeight},
                                  {0, 0, platform::kViewWidth, platform::kViewHeight});
        services_.display.RealizePalette(picture_->palette);
    }
    LayOut(width, height);
}

// ---- drawing ----

void ModalDialog::Paint() {
    // Redraws the whole window into the canvas each time: face, double frame, caption, picture,
    // controls, then the menu bar last so that a drop-down covers the controls.
    DialogCanvas& canvas = *canvas_;
    const int width = canvas.Width();
    const int height = canvas.Height();
    canvas.Fill({0, 0, width, height}, kFace);
    canvas.Edge({0, 0, width, height}, kFace, kDarkShadow);
    canvas.Edge({1, 1, width - 1, height - 1}, kHighlight, kShadow);
    if (!caption_.empty()) {
        const Rect bar{kBorder, kBorder, width - kBorder, kBorder + kCaptionHeight - 1};
        canvas.Fill(bar, kCaption);
        canvas.Text(*captionFont_, bar.left + 3, bar.top + (bar.Height() - captionFont_->Metrics().height) / 2, caption_,
                    kCaptionText);
    }
    if (picture_) {
        const Point origin = ClientOrigin();
        // The picture is copied from the client origin, beneath the controls.
        canvas.Copy(picture_->indices, picture_->width, picture_->height, origin.x - window_.left, origin.y - window_.top);
    }
    for (size_t i = 0; i < controls_.size(); ++i) PaintControl(controls_[i], static_cast<int>(i));
    menu_.Draw(canvas, *font_);
}

void ModalDialog::PaintControl(const Control& control, int index) {
    DialogCanvas& canvas = *canvas_;
    const Rect r = ClientToWindow(control.rect);
    // A control shows pressed only while it is captured and the pointer is over it.
    ControlLook look{control.enabled, index == focus_, index == captured_ && pressed_, control.checked, false};
    switch (control.source.kind) {
        case ControlKind::PushButton: {
            // The black frame goes to the focused push button, else to the default one.
            const bool focusOnButton = focus_ >= 0 && controls_[static_cast<size_t>(focus_)].source.kind == ControlKind::PushButton;
            look.isDefault = focusOnButton ? index == focus_ : control.source.isDefault;
            DrawPushButton(canvas, *font_, r, control.label, look);
            break;
        }
        case ControlKind::RadioButton: DrawRadioButton(canvas, *font_, r, control.label, look); break;
        case ControlKind::GroupBox: DrawGroupBox(canvas, *font_, r, control.label, control.enabled); break;
        case ControlKind::Text: DrawStaticText(canvas, *font_, r, control.label, control.enabled); break;
        case ControlKind::Icon: {
            // icons_ runs in step with controls_, so the control's index finds its sprite. Without
            // a sprite or its bits, nothing is drawn.
            CSprite* icon = icons_[static_cast<size_t>(index)].get();
            if (icon && icon->EnsureBits()) {
                const SpriteBits bits = icon->Bits();
                canvas.Blit(bits, r.left, r.top, 0, bits.width);
            }
            break;
        }
        case ControlKind::Slider: {
            // A slider looks pressed while its thumb is dragged, rather than by pointer capture.
            look.pressed = control.slider.Dragging();
            SpriteBits bits;
            // Without a thumb bitmap, the slider is drawn with empty bits.
            if (thumbs_ && thumbs_->EnsureBits()) bits = thumbs_->Bits();
            DrawSlider(canvas, r, control.slider.ThumbLeft(), bits, look);
            break;
        }
        case ControlKind::BarChart: DrawBarChart(canvas, r, control.bars); break;
    }
}

void ModalDialog::Present() {
    // Copies the canvas to the window's place on the screen.
    services_.display.Present(canvas_->Block(), window_);
    services_.display.Flush();
}

// Runs a dialog to its end and answers the id given to End; the dialog lives only for this call.
int RunDialog(const DialogTemplate& dialog, IDialogOwner& owner, DialogServices services) {
    ModalDialog running(dialog, std::move(services));
    return running.Run(owner);
}
