// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity's picture buttons. A PanelButton is one animation that shows its
// base sprite, base + 1 while highlighted, and no sprite while hidden. A
// DirectionButton adds the disabled look (base + 2), a label animation that shows
// the button's spoken name, and a second place for guided walk.
//
// Every drawing goes through the activity call interface, so a change reaches the
// screen on the next frame.

#include <array>
#include <cstddef>
#include <cstdint>

class CVtrAnim;

class PanelButton {
public:
    // A new button is shown at (x, y), not highlighted.
    PanelButton(int16_t baseSprite, int16_t x, int16_t y);
    virtual ~PanelButton();
    PanelButton(const PanelButton&) = delete;
    PanelButton& operator=(const PanelButton&) = delete;

    // Draws base + highlighted at (x, y) and marks the button shown.
    virtual void Show();
    // Only when not highlighted: highlighted, and base + 1 drawn when shown.
    virtual void Highlight();
    // Only when highlighted: back to base when shown.
    void Unhighlight();
    // No sprite; not shown.
    void Hide();

    CVtrAnim* Anim() const { return anim_; }
    bool IsShown() const { return shown_ != 0; }
    bool IsHighlighted() const { return highlighted_ != 0; }
    // Sets the look without drawing (a hidden button keeps it for its next Show).
    void SetHighlightedLook(bool on) { highlighted_ = on ? 1 : 0; }

protected:
    CVtrAnim* anim_ = nullptr;
    int16_t base_ = 0;
    int16_t y_ = 0;
    int16_t x_ = 0;
    int16_t highlighted_ = 0;
    int16_t shown_ = 1;
};

// The layout the buttons are drawn for: free walk, or one of guided walk's.
enum ButtonState : int16_t {
    kStateFreeWalk = 1,
    kStateCompass = 2,
    kStateTurning = 3,
};
inline constexpr int kButtonLayouts = 3;

class DirectionButton : public PanelButton {
public:
    // Indexes: 0 north, 1 east, 2 south, 3 west, 4 forward, 5 turn left, 6 turn right.
    static constexpr int kCount = 7;
    static constexpr int kNorth = 0;
    static constexpr int kForward = 4;
    static constexpr int kTurnLeft = 5;
    static constexpr int kTurnRight = 6;

    // Where a button and its label stand in one layout.
    struct Spot {
        int16_t x, labelX;
    };
    struct Place {
        int16_t index, base, y, labelY;
        // Indexed by layout: free walk, compass, turning.
        std::array<Spot, kButtonLayouts> at;

        const Spot& In(int16_t state) const { return at[static_cast<std::size_t>(state - kStateFreeWalk)]; }
    };
    // The seven buttons in the order they are created (the scanning order differs).
    static const Place kPlaces[kCount];

    explicit DirectionButton(const Place& place);
    ~DirectionButton() override;

    // Button at the state's place with base + highlighted, label beside it; shown.
    void ShowIn(int16_t state);
    // If disabled: enabled again and shown in the state.
    void EnableIn(int16_t state);
    // If enabled: disabled, drawn base + 2 at the state's place, label moved as in ShowIn.
    void DisableIn(int16_t state);

    CVtrAnim* Label() const { return label_; }
    int16_t Index() const { return index_; }
    bool IsEnabled() const { return enabled_ != 0; }

private:
    // Draws the button in sprite at the state's place and moves its label beside it.
    void DrawIn(int16_t state, int16_t sprite);

    int16_t enabled_ = 1;
    int16_t index_ = 0;
    CVtrAnim* label_ = nullptr;
    int16_t labelY_ = 0;
    std::array<Spot, kButtonLayouts> at_;
};
