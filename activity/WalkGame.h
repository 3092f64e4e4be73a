#pragma once
// WalkGame: the state of the Marbleknot activity while its module runs, and what
// its module handlers do: set-up and clean-up, the buttons and the two characters,
// the idle prompt and the sidekick's fidget, the switch between free and guided
// walk, the two puzzle sets and the single-switch scanning list.
//
// One instance exists between the module's Enter and Leave (ActivityModule owns
// it). Everything it draws or plays goes through the activity call interface.
// Numbers of sprites, scripts and sounds are module-relative; times are ticks.

#include <array>
#include <cstdint>
#include <memory>

#include "activity/GuidedPuzzles.h"
#include "activity/PanelButton.h"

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

    // Free walk (0) or guided walk (1); only an input flush when g is the current one.
    void SwitchWalk(int16_t g);
    // Set A (0) or set B (1); nothing when s is the set in use.
    void SelectSet(int16_t s);
    // The single-switch scanning list for the buttons on screen.
    void BuildScanList();
    // Guided walk's characters back in their places after a prompt or an interruption.
    void PutCharactersBack();
    void FidgetOn();
    void FidgetOff(bool skipUnfinished);
    // A press of direction button i (both walks).
    void ButtonPress(int i);
    // The shared start of a press: highlight, click sound, the button's spoken name.
    // The name is not spoken again for the button named last when skipRepeatedName
    // is set (always in free walk; guided walk's rule decides there).
    void PressFeedback(int i, bool skipRepeatedName = true);

    // The guided walk's puzzles; null until the game has them.
    void SetPuzzles(std::unique_ptr<GuidedPuzzles> puzzles);

    Walker* GetWalker() const { return walker.get(); }
    DirectionButton* Button(int index) const;

    // State, as the handlers keep it.
    int16_t guided = 0;
    int16_t set = 0;
    int16_t puzzleIndex = -1;
    int16_t level = 1;
    int16_t otherPuzzleIndex = -1;
    int16_t otherLevel = 1;
    int16_t streak = 0;
    int16_t lastSpokenDirection = kNoDirection;
    int16_t lastPrompt = 0;
    int16_t lastPraise = 0;
    int16_t lastWrongReply = 0;
    std::array<int16_t, 4> recentGoals{-100, -100, -100, -100};
    int16_t fidgetOn = 0;
    uint32_t nextFidgetTime = 0;
    uint32_t lastClickTime = 0;

    // Indexed by button index 0..6 (created in the order of DirectionButton::kPlaces).
    std::array<std::unique_ptr<DirectionButton>, DirectionButton::kCount> directionButtons;
    std::unique_ptr<PanelButton> setAButton;
    std::unique_ptr<PanelButton> setBButton;
    std::unique_ptr<PanelButton> exitButton;
    CVtrAnim* characterA = nullptr;
    CVtrAnim* characterB = nullptr;
    CVtrAnim* sidekick = nullptr;
    CVtrAnim* overlay = nullptr;
    std::array<CText*, 3> texts{};
    std::unique_ptr<Walker> walker;
    std::unique_ptr<GuidedPuzzles> puzzles;

private:
    void CreateAnimations();
    void CreateTexts();
    void CreateButtons();
    void ResetState();
    void ShowFreeWalk();
    void ShowGuidedWalk();
    void ClearTexts();
    void SetAPressed();
    void SetBPressed();
    void HelpSound();
    void WalkerStep(int i);
    // The set buttons' looks follow the set in use.
    void ShowSetLooks();
};
