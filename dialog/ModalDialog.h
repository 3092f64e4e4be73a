// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A running dialog: lays out a DialogTemplate (dialog units to pixels from its
// font), draws it centred on the title's 640 x 480 screen in the classic
// three-dimensional look and runs its own event loop on the platform's events until
// its owner ends it. It cannot be dragged by its caption. The pointer is shown
// while it is open; what it covered and the screen's palette come back when it
// closes. Dialogs nest: an owner's callback may run another one.
//
// The program underneath must not draw while a dialog is open (the engine holds
// its composition back while the adult options run); timer ticks, paints and focus
// changes still go to it through DialogServices::dispatch. A close request ends the
// dialog as Cancel (id 2 to OnCommand, then End(2)) and is passed on to the program
// when the dialog has closed.
//
// Keyboard: Tab and Shift+Tab between tab stops (push buttons, sliders, radio
// groups); arrow keys inside a radio group (checking and clicking) and on a slider;
// Space presses the focused button; Return the focused push button or the default
// one; Escape is id 2; a mnemonic letter, bare or with Alt, presses its control
// (Alt+letter opens a menu first); F10 or the Alt key alone selects the menu bar.

#include <memory>
#include <optional>
#include <vector>

#include "dialog/DialogCanvas.h"
#include "dialog/DialogControls.h"
#include "dialog/DialogServices.h"
#include "dialog/DialogTemplate.h"
#include "dialog/DialogUnits.h"
#include "dialog/MenuBar.h"
#include "dialog/SliderTrack.h"

class CSprite;

class ModalDialog final : public IDialogControls {
public:
    static constexpr int kBorder = 3;         // the dialog frame, pixels each side
    static constexpr int kCaptionHeight = 18;
    static constexpr int kThumbBitmap = 200;  // module 0's slider thumb images

    ModalDialog(const DialogTemplate& dialog, DialogServices services);
    ~ModalDialog() override;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs the dialog until the owner ends it; the id it ended with.
    int Run(IDialogOwner& owner);

    // IDialogControls
    void End(int id) override;
    void CheckRadio(int first, int last, int id) override;
    bool IsChecked(int id) const override;
    void Enable(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void SetSliderRange(int id, int minimum, int maximum) override;
    void SetSliderPosition(int id, int position) override;
    int SliderPosition(int id) const override;
    void SetText(int id, const std::string& text) override;
    Rect ControlRect(int id) const override;
    void MoveControl(int id, const Rect& clientPixels) override;
    void SetPicture(DialogPicture picture) override;
    void SetBars(int id, std::vector<ChartBar> bars) override;

    // Where things lie on the screen, for tests and scripts.
    BaseUnits Units() const { return units_; }
    Rect WindowRect() const { return window_; }
    Point ClientOrigin() const;
    Rect ScreenRectOf(int id) const;
    Rect MenuTitleOnScreen(size_t menu) const;
    Rect MenuItemOnScreen(size_t menu, size_t item) const;
    // The id of the control with the keyboard focus (-1: none or an id-less one).
    int FocusId() const;
    const SliderTrack* Slider(int id) const;

private:
    struct Control {
        ControlTemplate source;
        Rect rect;  // client pixels
        Label label;
        bool enabled = true;
        bool checked = false;
        SliderTrack slider;
        std::vector<ChartBar> bars;
    };

    // Layout.
    void LayOut(int clientWidth, int clientHeight);
    Rect ClientToWindow(const Rect& r) const;
    // Lookup.
    Control* Find(int id);
    const Control* Find(int id) const;
    int IndexAt(Point window) const;
    bool IsTabStop(int index) const;
    std::pair<int, int> GroupOf(int index) const;  // first, end of its radio group
    int TabTarget(int index) const;                // the control a tab stop focuses
    // Input.
    void Handle(const platform::Event& event);
    void CloseRequest();
    void PointerDown(Point screen);
    void PointerMove(Point screen);
    void PointerUp(Point screen);
    void KeyDown(uint32_t key);
    void MenuKey(uint32_t key);
    bool Mnemonic(char letter);
    void MoveFocus(int direction);
    void ArrowInGroup(int direction);
    void Activate(int index);
    void Command(int id);
    void Focus(int index);
    void FixFocus();
    // Drawing.
    void Paint();
    void PaintControl(const Control& control, int index);
    void Present();
    void Restore();

    DialogServices services_;
    std::shared_ptr<platform::IFont> font_;
    std::shared_ptr<platform::IFont> captionFont_;
    BaseUnits units_;
    std::string caption_;
    std::vector<Control> controls_;
    std::vector<MenuTemplate> menuSource_;
    MenuBar menu_;
    Rect window_;  // on the screen
    int menuHeight_ = 0;
    std::unique_ptr<DialogCanvas> canvas_;
    std::unique_ptr<CSprite> thumbs_;
    std::vector<std::unique_ptr<CSprite>> icons_;  // one per control, null for others
    std::optional<DialogPicture> picture_;

    IDialogOwner* owner_ = nullptr;
    std::optional<int> endId_;
    bool running_ = false;
    bool closeRequested_ = false;
    int focus_ = -1;
    int captured_ = -1;    // the control the pointer went down on
    bool pressed_ = false; // the captured push button shows pressed
    bool altAlone_ = false; // the last key down was Alt, with nothing after it yet
    std::vector<uint8_t> savedScreen_;
    platform::HardwarePalette savedPalette_{};
};

// Makes and runs a dialog in one call.
int RunDialog(const DialogTemplate& dialog, IDialogOwner& owner, DialogServices services);
