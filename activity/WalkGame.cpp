// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/WalkGame.h"

#include <algorithm>

#include "activity/ActivityModule.h"
#include "activity/AnimOperands.h"
#include "activity/CharacterPlaces.h"
#include "activity/FieldItem.h"
#include "activity/PuzzleClue.h"
#include "activity/ScanNames.h"
#include "activity/Waits.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "calls/VtrOptions.h"
#include "calls/VtrProgress.h"
#include "platform/events/Keys.h"
#include "content/SoundNames.h"

namespace {

constexpr int16_t kSidekickFidgetSprite = 810;

// Sounds.
constexpr int16_t kSwitchSound = sounds::kSwitch;
constexpr int16_t kPressSound = sounds::kPress;
constexpr int16_t kWelcomeSound = sounds::kWelcome;

constexpr int16_t kFirstLabelSprite = 113;  // + button index

// The text defaults of the clue lines.
constexpr int16_t kClueFont = 21;

void WaitTicks(uint32_t ticks) { VtrWait(ticks); }

void TraceLay(Cell cell, int16_t colour) { TraceEvent("lay", {{"x", cell.x}, {"y", cell.y}, {"colour", colour}}); }

void TraceCollect(Cell cell, int16_t colour) {
    TraceEvent("collect", {{"x", cell.x}, {"y", cell.y}, {"colour", colour}});
}

}  // namespace

WalkGame::WalkGame() = default;

WalkGame::~WalkGame() = default;

// Outside 0..kCount-1 the answer is null, and also after Leave, which resets every button.
DirectionButton* WalkGame::Button(int index) const {
    if (index < 0 || index >= DirectionButton::kCount) return nullptr;
    return directionButtons_[static_cast<size_t>(index)].get();
}

// Before Enter a mode is only stored, because Enter creates and starts every stored mode. Once
// entered, the new mode is created and started at once.
void WalkGame::AddMode(std::unique_ptr<WalkMode> mode) {
    modes_.push_back(std::move(mode));
    if (!entered_) return;
    modes_.back()->Create();
    modes_.back()->Start();
}

// Out of range the call is ignored. When entered, the old mode leaves before the assignment
// destroys it.
void WalkGame::ReplaceMode(size_t index, std::unique_ptr<WalkMode> mode) {
    if (index >= modes_.size()) return;
    if (entered_) modes_[index]->Leave();
    modes_[index] = std::move(mode);
    if (!entered_) return;
    modes_[index]->Create();
    modes_[index]->Start();
}

void WalkGame::NoteClick() { lastClickTime_ = VtrTicks(); }

// ---- Enter, Run, Leave ----

void WalkGame::Enter() {
    // Enter reads modes_.front(), so at least one mode must have been added.
    TraceEvent("enter", {{"module", 4}});
    TraceEvent("mode", {{"walk", modes_.front()->TraceName()}});
    // The activity's own exit button stands in for the back corner button.
    VtrSetBackButton(0);
    CreateAnimations();
    CreateTexts();
    CreateButtons();
    walker_ = std::make_unique<Walker>();
    walker_->onLay = TraceLay;
    // Marbles collected are counted per visit and reported by EndVisit.
    walker_->onCollect = [this](Cell cell, int16_t colour) {
        TraceCollect(cell, colour);
        ++visitMarbles_;
    };
    walker_->SetPosition(Cell{4, 4}, kNorth);
    walker_->RebuildForFreeWalk();
    // Hot spots 1 to 4 all go to ActivityHotSpot, which HotSpot sorts by number.
    for (int n = 1; n <= 4; ++n) VtrSetSpotHandler(static_cast<int16_t>(n), ActivityHotSpot);
    for (auto& mode : modes_) mode->Start();
    // ResetState selects mode 0 and turns the fidget off.
    ResetState();
    // The flag is set before the visit starts, so modes added from now on are created and started
    // at once.
    entered_ = true;
    StartVisit();
    BuildScanList();
    VtrRefresh(0);
}

void WalkGame::CreateAnimations() {
    using namespace character_place;
    // All pictures except character A start hidden; A stands at its free-walk place.
    overlay_ = VtrCreateAnim(0, 0, kNoSprite);
    characterA_ = VtrCreateAnim(kAFree.x, kAFree.y, kAFree.sprite);
    characterB_ = VtrCreateAnim(kB.x, kB.y, kNoSprite);
    sidekick_ = VtrCreateAnim(kSidekickX, kSidekickY, kNoSprite);
    boardPicture_ = VtrCreateAnim(0, 0, kNoSprite);
}

void WalkGame::CreateTexts() {
    VtrSetTextFont(kClueFont);
    VtrSetTextColours(0, 2, 4);
    VtrRect16 rect;
    VtrSetRect16(&rect, 0, 0, 1, 1);
    // The texts start empty in a 1 by 1 rect, using the font and colours set above.
    for (CText*& text : texts_) text = VtrCreateText("", &rect, 0);
}

void WalkGame::CreateButtons() {
    for (const DirectionButton::Place& place : DirectionButton::kPlaces) {
        // Each button is stored at its place's index, which Button and LayOutButtons look up.
        directionButtons_[static_cast<size_t>(place.index)] = std::make_unique<DirectionButton>(place);
    }
    for (auto& mode : modes_) mode->Create();
    // Without exit permission the button stays null, and SpriteClicked skips it.
    if (VtrExitAllowed()) exitButton_ = std::make_unique<PanelButton>(989, 9, 437);
}

void WalkGame::ResetState() {
    lastSpokenDirection_ = kNoDirection;
    current_ = 0;
    fidgetOn_ = 0;
}

void WalkGame::StartVisit() {
    visitMarbles_ = 0;
    // The recorder may be absent. The visit is recorded under the current mode's trace name.
    if (progress::IRecorder* recorder = VtrProgress()) recorder->VisitStarted(Mode().TraceName());
}

void WalkGame::EndVisit() {
    if (progress::IRecorder* recorder = VtrProgress()) recorder->VisitEnded(visitMarbles_);
}

void WalkGame::Run() {
    WaitForSounds();
    WaitTicks(30);
    // The idle timer starts only after the earlier sounds end and 30 more ticks pass.
    VtrStartIdle(kIdleUnits, ActivityIdlePrompt);
    const int voice = VtrPlaySound(kWelcomeSound);
    // Only while scanning does Run wait for the welcome to finish.
    if (VtrIsScanning()) WaitForVoice(voice);
}

void WalkGame::Leave() {
    // The walker and the buttons go before the modes leave, and the pictures and texts are deleted
    // last.
    walker_.reset();
    for (auto& button : directionButtons_) button.reset();
    for (auto& mode : modes_) mode->Leave();
    // After the walks: a puzzle left with the module still belongs to this visit,
    // and "leave" stays the module's last event.
    EndVisit();
    TraceEvent("leave", {{"module", 4}});
    exitButton_.reset();
    // Nulling each picture lets ShowBoardPicture's null check catch calls made after Leave.
    for (CVtrAnim** anim : {&overlay_, &characterA_, &characterB_, &sidekick_, &boardPicture_}) {
        VtrDeleteAnim(*anim);
        *anim = nullptr;
    }
    for (CText*& text : texts_) {
        VtrDeleteText(text);
        text = nullptr;
    }
    entered_ = false;
}

// ---- Fidget, idle prompt, characters ----

void WalkGame::Tick() {
    // With the fidget off nothing happens. A time of 0 means the sidekick's animation must reach
    // status 1 before FidgetOn schedules the next fidget.
    if (!fidgetOn_) return;
    if (nextFidgetTime_ == 0) {
        if (VtrAnimStatus(sidekick_) == 1) FidgetOn();
        return;
    }
    // The signed difference keeps working across the tick counter's wrap: due 0xFFFFFFF0 and now
    // 0x10 differ by 0x20, which is positive, so the fidget is due.
    if (static_cast<int32_t>(VtrTicks() - nextFidgetTime_) < 0) return;
    // The fidget sprite shows for 9 ticks, then hides, and the time goes back to 0 to wait for the
    // animation's end.
    VtrAnimSetSprite(sidekick_, kSidekickFidgetSprite);
    VtrAnimWait(sidekick_, 9);
    VtrAnimSetSprite(sidekick_, kNoSprite);
    nextFidgetTime_ = 0;
}

void WalkGame::AnimCallback(uint32_t value) {
    // Value 0 stops the fidget without skipping the running animation; value 1 starts it.
    if (value == 0) FidgetOff(false);
    else if (value == 1) FidgetOn();
}

void WalkGame::FidgetOn() {
    fidgetOn_ = 1;
    // A sidekick that is still busy is skipped, hidden and given a tick, so the new schedule
    // starts from a still picture.
    if (VtrAnimStatus(sidekick_) != 1) {
        VtrAnimSkip(sidekick_);
        VtrAnimSetSprite(sidekick_, kNoSprite);
        VtrWait(1);
    }
    // The next fidget comes 120 ticks plus VtrRandom(120) from now.
    nextFidgetTime_ = VtrTicks() + 120 + static_cast<uint32_t>(VtrRandom(120));
}

void WalkGame::FidgetOff(bool skipUnfinished) {
    fidgetOn_ = 0;
    if (skipUnfinished && VtrAnimStatus(sidekick_) != 1) {
        VtrAnimSkip(sidekick_);
        VtrAnimSetSprite(sidekick_, kNoSprite);
        VtrWait(1);
    }
}

void WalkGame::IdlePrompt() {
    Mode().IdlePrompt();
    VtrRestartIdle(ActivityIdlePrompt);
}

// Pending animations are skipped first so that the places set here are not overwritten. A moves to
// its guided-walk place.
void WalkGame::PutCharactersBack() {
    using namespace character_place;
    VtrAnimSkip(characterA_);
    VtrAnimSkip(characterB_);
    VtrAnimSkip(sidekick_);
    VtrAnimShowAt(characterA_, kAGuided.sprite, kAGuided.x, kAGuided.y);
    VtrAnimShowAt(characterB_, kB.sprite, kB.x, kB.y);
    VtrAnimSetSprite(sidekick_, kNoSprite);
    VtrRefresh(0);
    FidgetOn();
}

void WalkGame::ClearLines() {
    for (CText* text : texts_) VtrSetText(text, "");
    ShowBoardPicture(ClueLayout::kNoPicture, 0, 0);
}

// kNoPicture hides the picture, colour 0 shows it without a remap, and any other colour is
// remapped with its marble table.
void WalkGame::ShowBoardPicture(int16_t colour, int16_t x, int16_t y) {
    if (!boardPicture_) return;
    if (colour == ClueLayout::kNoPicture) {
        VtrAnimSetSprite(boardPicture_, kNoSprite);
        return;
    }
    VtrAnimRemap(boardPicture_, colour != 0 ? MarbleRemap(colour).Table() : nullptr);
    VtrAnimShowAt(boardPicture_, titledata::BoardMarble(colour, VtrMarblePatterns()), x, y);
}

// ---- Clicks ----

int16_t WalkGame::SpriteClicked(CVtrAnim* anim) {
    // Each click first restarts the idle timer, stamps the click time, stops sounds and interrupts
    // the mode.
    VtrRestartIdle(ActivityIdlePrompt);
    lastClickTime_ = VtrTicks();
    VtrStopAllSounds();
    Mode().Interrupt();
    for (const auto& button : directionButtons_) {
        if (button && anim == button->Anim()) {
            // A disabled button still takes the click, answering 1 without a press.
            if (button->IsEnabled()) Mode().Press(button->Index());
            return 1;
        }
    }
    if (Mode().Clicked(anim)) return 1;
    // The exit button is tested after the mode, so a mode that claims the sprite wins. The answer
    // 0 means no handler took the click.
    if (exitButton_ && anim == exitButton_->Anim()) {
        exitButton_->Highlight();
        VtrRefresh(0);
        VtrRequestBack();
        return 1;
    }
    return 0;
}

void WalkGame::HotSpot(int number) {
    lastClickTime_ = VtrTicks();
    VtrRestartIdle(ActivityIdlePrompt);
    VtrStopAllSounds();
    Mode().Interrupt();
    switch (number) {
        case 1:
            // Hot spot 1 cycles through the modes: with two modes and current 1, (1 + 1) % 2 = 0.
            SwitchTo((current_ + 1) % modes_.size());
            break;
        case 3:
        case 4:
            PlayHelp(Mode().HelpSound());
            break;
        default:
            Mode().HotSpot(number);
            break;
    }
}

void WalkGame::PlayHelp(int16_t sound) {
    VtrPlaySound(sound);
    // A click while the help plays cuts it short; the click itself is then handled.
    while (VtrAnimStatus(VtrAllAnims()) == 0 || VtrIsPlaying(-1)) {
        if (VtrPeekClick(0)) {
            VtrStopAllSounds();
            break;
        }
        VtrWait(1);
    }
}

// ---- The arrow keys ----

int WalkGame::ButtonForKey(uint32_t key) const {
    // The compass arrows when they are on screen: each key walks the way it points
    // on the map. Otherwise the turning layout: up walks forward, left and right turn.
    const DirectionButton* north = Button(0);
    // A shown north button means the compass layout: up, right, down and left give buttons 0, 1, 2
    // and 3.
    if (north && north->IsShown()) {
        switch (key) {
            case platform::vk::Up: return 0;
            case platform::vk::Right: return 1;
            case platform::vk::Down: return 2;
            case platform::vk::Left: return 3;
            default: return -1;
        }
    }
    // In the turning layout the down key gives -1.
    switch (key) {
        case platform::vk::Up: return DirectionButton::kForward;
        case platform::vk::Left: return DirectionButton::kTurnLeft;
        case platform::vk::Right: return DirectionButton::kTurnRight;
        default: return -1;
    }
}

void WalkGame::KeyDown(uint32_t key) {
    // A key with no button gives -1, which Button turns into null. A usable button goes through
    // the same path as a click on it.
    const DirectionButton* button = Button(ButtonForKey(key));
    if (!button || !button->IsShown() || !button->IsEnabled()) return;
    SpriteClicked(button->Anim());
}

// ---- Switching walks, scanning ----

void WalkGame::SwitchTo(size_t index) {
    // When the index is the current one or out of range, SwitchTo only rebuilds the scan list and
    // flushes input.
    if (index != current_ && index < modes_.size()) {
        VtrBeginBusy();
        // The leaving mode is taken before current_ changes, and it hides only after the switch
        // sound and 30 ticks.
        WalkMode& leaving = Mode();
        current_ = index;
        VtrStopAllSounds();
        VtrPlaySound(kSwitchSound);
        WaitTicks(30);
        TraceEvent("mode", {{"walk", Mode().TraceName()}});
        leaving.Hide();
        // The old visit ends and a new one starts under the new mode's name.
        EndVisit();
        StartVisit();
        Mode().Show();
    }
    BuildScanList();
    // Flushing drops input made during the switch.
    VtrFlushInput();
}

void WalkGame::BuildScanList() {
    VtrClearScanTargets();
    // Hot spot 1 is named after the mode it switches to, found with the same formula that HotSpot
    // uses.
    const WalkMode& next = *modes_[(current_ + 1) % modes_.size()];
    AddNamedScanSpot(1, next.SwitchName());
    Mode().AddScanTargets();
}

// ---- Direction buttons ----

void WalkGame::ShowPanel(const ButtonLayout& layout) {
    if (layout.panel == kNoSprite) VtrAnimSetSprite(overlay_, kNoSprite);
    else VtrAnimShowAt(overlay_, layout.panel, layout.panelX, layout.panelY);
}

void WalkGame::LayOutButtons(const ButtonLayout& layout) {
    // Buttons outside the layout are hidden first; then each button in it is enabled and shown in
    // the layout's state.
    auto inLayout = [&](int i) { return std::find(layout.buttons.begin(), layout.buttons.end(), i) != layout.buttons.end(); };
    for (int i = 0; i < DirectionButton::kCount; ++i) {
        if (!inLayout(i)) Button(i)->Hide();
    }
    for (int b : layout.buttons) {
        Button(b)->EnableIn(layout.state);
        Button(b)->ShowIn(layout.state);
    }
}

void WalkGame::ClickSound() {
    VtrStopAllSounds();
    // The wait covers only the press sound's voice, so the name that follows never overlaps it.
    WaitForVoice(VtrPlaySound(kPressSound));
}

void WalkGame::PressFeedback(int i, bool skipRepeatedName) {
    DirectionButton& button = *Button(i);
    button.Highlight();
    VtrRefresh(0);
    ClickSound();
    WaitTicks(10);
    // A hidden button speaks no name. With skipRepeatedName, a second press of the last spoken
    // button also skips it; ResetState sets kNoDirection, so the first press always speaks.
    if (!button.IsShown() || (skipRepeatedName && i == lastSpokenDirection_)) return;
    // The label sprite is 113 + i, shown while the name plays: button 2 shows sprite 115 and plays
    // the name sound kFirstDirection + 2.
    VtrAnimSetSprite(button.Label(), static_cast<int16_t>(kFirstLabelSprite + i));
    VtrRefresh(0);
    WaitForVoice(VtrPlaySound(scan_names::ButtonName(i)));
    VtrAnimSetSprite(button.Label(), kNoSprite);
    VtrRefresh(0);
    lastSpokenDirection_ = static_cast<int16_t>(i);
}
