#include "activity/WalkGame.h"

#include "activity/ActivityModule.h"
#include "activity/AnimOperands.h"
#include "activity/ScanNames.h"
#include "activity/Waits.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "platform/events/Keys.h"

namespace {

// Characters and their places.
constexpr int16_t kCharacterAFreeX = 23, kCharacterAFreeY = 346, kCharacterAFreeSprite = 819;
constexpr int16_t kCharacterAGuidedX = 511, kCharacterAGuidedY = 397, kCharacterAGuidedSprite = 820;
constexpr int16_t kCharacterBX = 482, kCharacterBY = 357, kCharacterBSprite = 800;
constexpr int16_t kSidekickX = 503, kSidekickY = 357, kSidekickFidgetSprite = 810;

// Backdrops of the two walks.
constexpr int16_t kFreeBackdrop = 0;
constexpr int16_t kGuidedBackdrop = 840;

// Sounds.
constexpr int16_t kSwitchSound = 1;
constexpr int16_t kPressSound = 6;
constexpr int16_t kWelcomeSound = 20;
constexpr int16_t kFreeHelpSound = 21;
constexpr int16_t kTurningHelpSound = 22;
constexpr int16_t kCompassHelpSound = 23;
constexpr int16_t kSetBSound = 24;
constexpr int16_t kGuidedGreeting = 25;
constexpr int16_t kGuidedIntroduction = 877;

// Scripts.
constexpr int16_t kCharacterAGreetingScript = 942;
constexpr int16_t kPromptScriptA = 940;  // + prompt number
constexpr int16_t kPromptScriptB = 945;

constexpr int16_t kFirstLabelSprite = 113;  // + button index

// The text defaults of the clue lines.
constexpr int16_t kClueFont = 21;

// The order in which free walk offers its buttons to the scanner, with offsets.
struct ScanPlace {
    int index;
    int dx, dy;
};
constexpr ScanPlace kFreeScanOrder[] = {
    {DirectionButton::kTurnLeft, 7, 0}, {DirectionButton::kForward, 0, 0}, {DirectionButton::kTurnRight, -7, 0},
    {3, 0, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0, 0},
};

void WaitTicks(uint32_t ticks) { VtrWait(ticks); }

// Waits a tick at a time while the voice of a sound just started plays (nothing
// when it did not start: -1 would ask about every voice).
void WaitForVoice(int voice) {
    while (voice > 0 && VtrIsPlaying(voice)) VtrWait(1);
}

void TraceLay(Cell cell, int16_t colour) { TraceEvent("lay", {{"x", cell.x}, {"y", cell.y}, {"colour", colour}}); }

void TraceCollect(Cell cell, int16_t colour) {
    TraceEvent("collect", {{"x", cell.x}, {"y", cell.y}, {"colour", colour}});
}

}  // namespace

WalkGame::WalkGame() = default;

WalkGame::~WalkGame() = default;

DirectionButton* WalkGame::Button(int index) const {
    if (index < 0 || index >= DirectionButton::kCount) return nullptr;
    return directionButtons[static_cast<size_t>(index)].get();
}

void WalkGame::SetPuzzles(std::unique_ptr<GuidedPuzzles> p) { puzzles = std::move(p); }

// ---- Enter, Run, Leave ----

void WalkGame::Enter() {
    TraceEvent("enter", {{"module", 4}});
    TraceEvent("mode", {{"walk", "free"}});
    // The activity's own exit button stands in for the back corner button.
    VtrSetBackButton(0);
    CreateAnimations();
    CreateTexts();
    CreateButtons();
    walker = std::make_unique<Walker>();
    walker->onLay = TraceLay;
    walker->onCollect = TraceCollect;
    walker->SetPosition(Cell{4, 4}, kNorth);
    walker->RebuildForFreeWalk();
    for (int n = 1; n <= 4; ++n) VtrSetSpotHandler(static_cast<int16_t>(n), ActivityHotSpot);
    if (puzzles) puzzles->LoadTables();
    ResetState();
    BuildScanList();
    VtrRefresh(0);
}

void WalkGame::CreateAnimations() {
    overlay = VtrCreateAnim(0, 0, kNoSprite);
    characterA = VtrCreateAnim(kCharacterAFreeX, kCharacterAFreeY, kCharacterAFreeSprite);
    characterB = VtrCreateAnim(kCharacterBX, kCharacterBY, kNoSprite);
    sidekick = VtrCreateAnim(kSidekickX, kSidekickY, kNoSprite);
}

void WalkGame::CreateTexts() {
    VtrSetTextFont(kClueFont);
    VtrSetTextColours(0, 2, 4);
    VtrRect16 rect;
    VtrSetRect16(&rect, 0, 0, 1, 1);
    for (CText*& text : texts) text = VtrCreateText("", &rect, 0);
}

void WalkGame::CreateButtons() {
    for (const DirectionButton::Place& place : DirectionButton::kPlaces) {
        directionButtons[static_cast<size_t>(place.index)] = std::make_unique<DirectionButton>(place);
    }
    setAButton = std::make_unique<PanelButton>(890, 96, 437);
    setBButton = std::make_unique<PanelButton>(892, 177, 437);
    exitButton = std::make_unique<PanelButton>(989, 9, 437);
    // Set A starts selected; both set buttons wait hidden for guided walk.
    setAButton->Hide();
    setAButton->SetHighlightedLook(true);
    setBButton->Hide();
    setBButton->SetHighlightedLook(false);
}

void WalkGame::ResetState() {
    lastSpokenDirection = kNoDirection;
    guided = 0;
    lastPraise = 0;
    lastWrongReply = 0;
    level = otherLevel = 1;
    puzzleIndex = otherPuzzleIndex = -1;
    set = 0;
    if (puzzles) puzzles->SelectTable(set, puzzleIndex);
    streak = 0;
    fidgetOn = 0;
    lastPrompt = 0;
    recentGoals.fill(-100);
}

void WalkGame::Run() {
    WaitForSounds();
    WaitTicks(30);
    VtrStartIdle(kIdleUnits, ActivityIdlePrompt);
    const int voice = VtrPlaySound(kWelcomeSound);
    if (VtrIsScanning()) WaitForVoice(voice);
}

void WalkGame::Leave() {
    TraceEvent("leave", {{"module", 4}});
    walker.reset();
    for (auto& button : directionButtons) button.reset();
    setAButton.reset();
    setBButton.reset();
    exitButton.reset();
    for (CVtrAnim** anim : {&overlay, &characterA, &characterB, &sidekick}) {
        VtrDeleteAnim(*anim);
        *anim = nullptr;
    }
    puzzles.reset();
    for (CText*& text : texts) {
        VtrDeleteText(text);
        text = nullptr;
    }
}

// ---- Fidget, idle prompt, characters ----

void WalkGame::Tick() {
    if (!fidgetOn) return;
    if (nextFidgetTime == 0) {
        if (VtrAnimStatus(sidekick) == 1) FidgetOn();
        return;
    }
    if (static_cast<int32_t>(VtrTicks() - nextFidgetTime) < 0) return;
    VtrAnimSetSprite(sidekick, kSidekickFidgetSprite);
    VtrAnimWait(sidekick, 9);
    VtrAnimSetSprite(sidekick, kNoSprite);
    nextFidgetTime = 0;
}

void WalkGame::AnimCallback(uint32_t value) {
    if (value == 0) FidgetOff(false);
    else if (value == 1) FidgetOn();
}

void WalkGame::FidgetOn() {
    fidgetOn = 1;
    if (VtrAnimStatus(sidekick) != 1) {
        VtrAnimSkip(sidekick);
        VtrAnimSetSprite(sidekick, kNoSprite);
        VtrWait(1);
    }
    nextFidgetTime = VtrTicks() + 120 + static_cast<uint32_t>(VtrRandom(120));
}

void WalkGame::FidgetOff(bool skipUnfinished) {
    fidgetOn = 0;
    if (skipUnfinished && VtrAnimStatus(sidekick) != 1) {
        VtrAnimSkip(sidekick);
        VtrAnimSetSprite(sidekick, kNoSprite);
        VtrWait(1);
    }
}

void WalkGame::IdlePrompt() {
    if (guided) {
        const int16_t i = static_cast<int16_t>((lastPrompt + 1 + VtrRandom(3)) % 4);
        lastPrompt = i;
        VtrAnimScript(characterA, static_cast<int16_t>(kPromptScriptA + i));
        VtrAnimScript(characterB, static_cast<int16_t>(kPromptScriptB + i));
        TraceEvent("idle-prompt", {{"number", i}});
    }
    VtrRestartIdle(ActivityIdlePrompt);
}

void WalkGame::PutCharactersBack() {
    VtrAnimSkip(characterA);
    VtrAnimSkip(characterB);
    VtrAnimSkip(sidekick);
    VtrAnimShowAt(characterA, kCharacterAGuidedSprite, kCharacterAGuidedX, kCharacterAGuidedY);
    VtrAnimShowAt(characterB, kCharacterBSprite, kCharacterBX, kCharacterBY);
    VtrAnimSetSprite(sidekick, kNoSprite);
    VtrRefresh(0);
    FidgetOn();
}

// ---- Clicks ----

int16_t WalkGame::SpriteClicked(CVtrAnim* anim) {
    VtrRestartIdle(ActivityIdlePrompt);
    lastClickTime = VtrTicks();
    VtrStopAllSounds();
    if (guided) PutCharactersBack();
    for (const auto& button : directionButtons) {
        if (button && anim == button->Anim()) {
            if (button->IsEnabled()) ButtonPress(button->Index());
            return 1;
        }
    }
    if (anim == setAButton->Anim()) {
        if (set == 1) SetAPressed();
        return 1;
    }
    if (anim == setBButton->Anim()) {
        if (set == 0) SetBPressed();
        return 1;
    }
    if ((guided && anim == characterA) || anim == characterB) {
        if (puzzles) puzzles->RepeatClue(true);
        return 1;
    }
    if (anim == exitButton->Anim()) {
        exitButton->Highlight();
        VtrRefresh(0);
        VtrRequestBack();
        return 1;
    }
    return 0;
}

void WalkGame::SetAPressed() {
    VtrBeginBusy();
    if (puzzles) puzzles->ClearTrail();
    SelectSet(0);
    if (puzzles) {
        puzzles->StartNextPuzzle();
        puzzles->SpeakClue(false, false);
    }
    VtrEndBusy();
}

void WalkGame::SetBPressed() {
    VtrBeginBusy();
    SelectSet(1);
    WaitForSounds();
    WaitTicks(15);
    VtrPlaySound(kSetBSound);
    WaitForSounds();
    WaitTicks(15);
    if (puzzles) {
        puzzles->StartNextPuzzle();
        puzzles->SpeakClue(false, false);
    }
    VtrEndBusy();
}

void WalkGame::HotSpot(int number) {
    lastClickTime = VtrTicks();
    VtrRestartIdle(ActivityIdlePrompt);
    VtrStopAllSounds();
    if (guided) PutCharactersBack();
    switch (number) {
        case 1:
            SwitchWalk(guided ? 0 : 1);
            break;
        case 2:
            if (guided && puzzles) puzzles->RepeatClue(true);
            break;
        case 3:
        case 4:
            HelpSound();
            break;
        default:
            break;
    }
}

void WalkGame::HelpSound() {
    int16_t sound = kFreeHelpSound;
    if (guided) sound = puzzles && puzzles->UsesTurningLayout() ? kTurningHelpSound : kCompassHelpSound;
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
    if (north && north->IsShown()) {
        switch (key) {
            case platform::vk::Up: return 0;
            case platform::vk::Right: return 1;
            case platform::vk::Down: return 2;
            case platform::vk::Left: return 3;
            default: return -1;
        }
    }
    switch (key) {
        case platform::vk::Up: return DirectionButton::kForward;
        case platform::vk::Left: return DirectionButton::kTurnLeft;
        case platform::vk::Right: return DirectionButton::kTurnRight;
        default: return -1;
    }
}

void WalkGame::KeyDown(uint32_t key) {
    const DirectionButton* button = Button(ButtonForKey(key));
    if (!button || !button->IsShown() || !button->IsEnabled()) return;
    SpriteClicked(button->Anim());
}

// ---- Switching walks, sets, scanning ----

void WalkGame::SwitchWalk(int16_t g) {
    if (g != guided) {
        VtrBeginBusy();
        guided = g;
        VtrStopAllSounds();
        VtrPlaySound(kSwitchSound);
        WaitTicks(30);
        TraceEvent("mode", {{"walk", guided ? "guided" : "free"}});
        if (guided) ShowGuidedWalk();
        else ShowFreeWalk();
    }
    BuildScanList();
    VtrFlushInput();
}

void WalkGame::ShowFreeWalk() {
    if (puzzles) puzzles->ClearTrail();
    VtrAnimShowAt(characterA, kCharacterAFreeSprite, kCharacterAFreeX, kCharacterAFreeY);
    VtrAnimSetSprite(characterB, kNoSprite);
    VtrAnimSkip(sidekick);
    FidgetOff(false);
    VtrAnimSetSprite(sidekick, kNoSprite);
    VtrAnimSetSprite(overlay, kNoSprite);
    VtrShowBackdrop(kFreeBackdrop);
    setAButton->Hide();
    setBButton->Hide();
    for (auto& button : directionButtons) {
        button->EnableIn(kStateFreeWalk);
        button->ShowIn(kStateFreeWalk);
    }
    ClearTexts();
    walker->RebuildForFreeWalk();
    VtrRefresh(0);
    VtrEndBusy();
}

void WalkGame::ShowGuidedWalk() {
    VtrRemoveIdle(ActivityIdlePrompt);
    streak = 0;
    VtrShowBackdrop(kGuidedBackdrop);
    VtrAnimShowAt(characterA, kCharacterAGuidedSprite, kCharacterAGuidedX, kCharacterAGuidedY);
    VtrAnimSetSprite(characterB, kCharacterBSprite);
    FidgetOn();
    SelectSet(0);
    setAButton->Show();
    setBButton->Show();
    if (puzzles) puzzles->StartNextPuzzle();
    VtrRefresh(0);
    WaitTicks(30);
    VtrEndBusy();
    const int16_t greeting[] = {kGuidedGreeting, 0};
    if (!VtrSpeak(characterB, 1, 1, nullptr, greeting)) {
        WaitTicks(15);
        VtrAnimScript(characterA, kCharacterAGreetingScript);
        const int16_t introduction[] = {kGuidedIntroduction, 0};
        if (VtrSpeak(characterB, 1, 1, nullptr, introduction)) PutCharactersBack();
    }
    VtrBeginBusy();
    WaitTicks(30);
    if (puzzles) puzzles->SpeakClue(false, false);
    WaitForSounds();
    VtrStartIdle(kIdleUnits, ActivityIdlePrompt);
    VtrEndBusy();
}

void WalkGame::ClearTexts() {
    for (CText* text : texts) VtrSetText(text, "");
}

void WalkGame::SelectSet(int16_t s) {
    if (s == set) return;
    std::swap(puzzleIndex, otherPuzzleIndex);
    std::swap(level, otherLevel);
    set = s;
    if (puzzles) puzzles->SelectTable(set, puzzleIndex);
    ShowSetLooks();
    if (setAButton->IsShown()) {
        VtrRefresh(0);
        VtrStopAllSounds();
        WaitForVoice(VtrPlaySound(kPressSound));
    }
    streak = 0;
}

void WalkGame::ShowSetLooks() {
    PanelButton& selected = set == 0 ? *setAButton : *setBButton;
    PanelButton& other = set == 0 ? *setBButton : *setAButton;
    if (selected.IsShown()) selected.Highlight();
    else selected.SetHighlightedLook(true);
    if (other.IsShown()) other.Unhighlight();
    else other.SetHighlightedLook(false);
}

void WalkGame::BuildScanList() {
    using namespace scan_names;
    VtrClearScanTargets();
    AddNamedScanSpot(1, guided ? kToFreeWalk : kToGuidedWalk);
    if (guided) {
        AddNamedScanSpot(2, kShowTheWay);
        if (puzzles) puzzles->AddLayoutScanTargets();
        AddNamedScanAnim(characterB, 20, 20, kCharacterB);
        AddNamedScanAnim(exitButton->Anim(), 0, 0, kExit);
        if (set == 0) AddNamedScanAnim(setBButton->Anim(), 0, 0, kSetB);
        else AddNamedScanAnim(setAButton->Anim(), 0, 0, kSetA);
        return;
    }
    for (const ScanPlace& place : kFreeScanOrder) {
        AddNamedScanAnim(Button(place.index)->Anim(), place.dx, place.dy, ButtonName(place.index));
    }
    AddNamedScanAnim(exitButton->Anim(), 0, 0, kExit);
}

// ---- Direction presses ----

void WalkGame::ButtonPress(int i) {
    if (guided && puzzles) {
        puzzles->ButtonPress(i);
        return;
    }
    VtrBeginBusy();
    VtrRemoveIdle(ActivityIdlePrompt);
    PressFeedback(i);
    WalkerStep(i);
    WaitForAnimations();
    VtrStartIdle(kIdleUnits, ActivityIdlePrompt);
    VtrEndBusy();
}

void WalkGame::PressFeedback(int i, bool skipRepeatedName) {
    DirectionButton& button = *Button(i);
    button.Highlight();
    VtrRefresh(0);
    VtrStopAllSounds();
    WaitForVoice(VtrPlaySound(kPressSound));
    WaitTicks(10);
    if (!button.IsShown() || (skipRepeatedName && i == lastSpokenDirection)) return;
    VtrAnimSetSprite(button.Label(), static_cast<int16_t>(kFirstLabelSprite + i));
    VtrRefresh(0);
    WaitForVoice(VtrPlaySound(scan_names::ButtonName(i)));
    VtrAnimSetSprite(button.Label(), kNoSprite);
    VtrRefresh(0);
    lastSpokenDirection = static_cast<int16_t>(i);
}

void WalkGame::WalkerStep(int i) {
    DirectionButton& button = *Button(i);
    const bool moved = walker->Move(i) != 0;
    TraceEvent(moved ? "move" : "refused", {{"button", i},
                                            {"x", walker->x},
                                            {"y", walker->y},
                                            {"facing", walker->facing}});
    if (!moved) {
        walker->Bump(true);
        button.Unhighlight();
        return;
    }
    WaitForAnimations();
    button.Unhighlight();
    WaitTicks(15);
    if (walker->OnMarble()) walker->Collect(true);
}
