// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WalkGame: the stage of the Marbleknot activity while its module runs, and what
// its module handlers do: set-up and clean-up, the field and the walker, the
// direction buttons and the exit, the two characters and the sidekick's fidget,
// the clue lines beside them, the arrow keys, and the switch from one walk to the
// next. What differs between the walks (free walk, guided walk) is a WalkMode's;
// the game cycles through its walks in the order they were added.
//
// One instance exists between the module's Enter and Leave (ActivityModule owns
// it). Everything it draws or plays goes through the activity call interface.
// Numbers of sprites, scripts and sounds are module-relative; times are ticks.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "activity/ButtonLayouts.h"
#include "activity/PanelButton.h"
#include "activity/WalkMode.h"

class CText;
class CVtrAnim;
class Walker;

class WalkGame {
public:
    // The idle prompt is due after this many 16 ms units without a click (12.8 s).
    static constexpr int16_t kIdleUnits = 800;
    static constexpr int16_t kNoDirection = -100;

    WalkGame();
    ~WalkGame();
    WalkGame(const WalkGame&) = delete;
    WalkGame& operator=(const WalkGame&) = delete;

    // The walks, in the order hot spot 1 cycles through them. One added to a running
    // game is created and started as at Enter.
    void AddMode(std::unique_ptr<WalkMode> mode);
    // Puts another walk in place of the one at index (on a running game the old one
    // leaves and the new one is created and started as at Enter).
    void ReplaceMode(size_t index, std::unique_ptr<WalkMode> mode);
    size_t ModeIndex() const { return current_; }
    WalkMode& Mode() const { return *modes_[current_]; }
    WalkMode& ModeAt(size_t index) const { return *modes_.at(index); }

    // The module handlers.
    void Enter();
    void Run();
    void Tick();
    int16_t SpriteClicked(CVtrAnim* anim);
    void Leave();
    void AnimCallback(uint32_t value);
    // The click routine of the module's hot spots 1 to 4.
    void HotSpot(int number);
    // The idle task's routine.
    void IdlePrompt();
    // The arrow keys: the direction button the key stands for, pressed as a click
    // would press it (nothing when that button is hidden or disabled).
    void KeyDown(uint32_t key);
    // The direction button an arrow key presses in the layout on screen, or -1.
    int ButtonForKey(uint32_t key) const;

    // The walk at index takes the stage; only an input flush when it is on it.
    void SwitchTo(size_t index);
    // The single-switch scanning list for the walk on the stage.
    void BuildScanList();
    // The characters back in guided walk's places after a prompt or an interruption.
    void PutCharactersBack();
    void FidgetOn();
    void FidgetOff(bool skipUnfinished);
    bool Fidgeting() const { return fidgetOn_ != 0; }
    // The shared start of a press: highlight, click sound, the button's spoken name.
    // The name is not spoken again for the button named last when skipRepeatedName
    // is set (always in free walk; guided walk's rule decides there).
    void PressFeedback(int i, bool skipRepeatedName = true);
    // Any sound stops for the click of a button pressed, played to its end.
    void ClickSound();
    // The next press says its button's name whatever was named last.
    void ForgetSpokenDirection() { lastSpokenDirection_ = kNoDirection; }
    // A click was handled now (the clue ends as one would).
    void NoteClick();

    Walker* GetWalker() const { return walker_.get(); }
    DirectionButton* Button(int index) const;
    // Null when the child may not leave the program (VtrExitAllowed).
    PanelButton* ExitButton() const { return exitButton_.get(); }
    CVtrAnim* CharacterA() const { return characterA_; }
    CVtrAnim* CharacterB() const { return characterB_; }
    CVtrAnim* Sidekick() const { return sidekick_; }
    // The layout picture under guided walk's buttons.
    CVtrAnim* Overlay() const { return overlay_; }
    // The layout's panel behind the direction buttons.
    void ShowPanel(const ButtonLayout& layout);
    // The layout's buttons enabled and shown at its places, the others hidden.
    void LayOutButtons(const ButtonLayout& layout);
    // The clue lines beside the characters.
    std::span<CText* const> Lines() const { return texts_; }
    void ClearLines();
    // The clue board's picture of a goal marble of colour (ClueLayout::kNoPicture:
    // none) centred at (x, y); ClearLines takes it away.
    void ShowBoardPicture(int16_t colour, int16_t x, int16_t y);

private:
    void CreateAnimations();
    void CreateTexts();
    void CreateButtons();
    void ResetState();
    void PlayHelp(int16_t sound);
    // The progress record's visits: one for each stay in a walk.
    void StartVisit();
    void EndVisit();

    std::vector<std::unique_ptr<WalkMode>> modes_;
    size_t current_ = 0;
    bool entered_ = false;

    int16_t lastSpokenDirection_ = kNoDirection;
    int16_t fidgetOn_ = 0;
    uint32_t nextFidgetTime_ = 0;
    uint32_t lastClickTime_ = 0;
    // Marbles collected since the walk in use took the stage.
    int visitMarbles_ = 0;

    // Indexed by button index 0..6 (created in the order of DirectionButton::kPlaces).
    std::array<std::unique_ptr<DirectionButton>, DirectionButton::kCount> directionButtons_;
    std::unique_ptr<PanelButton> exitButton_;
    CVtrAnim* characterA_ = nullptr;
    CVtrAnim* characterB_ = nullptr;
    CVtrAnim* sidekick_ = nullptr;
    CVtrAnim* overlay_ = nullptr;
    CVtrAnim* boardPicture_ = nullptr;
    std::array<CText*, 3> texts_{};
    std::unique_ptr<Walker> walker_;
};
