// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/ActivityModule.h"

#include <memory>

#include "activity/DataCheck.h"
#include "activity/FreeWalk.h"
#include "activity/GuidedShow.h"
#include "activity/GuidedWalk.h"
#include "activity/WalkGame.h"

namespace {

// The one game of the running module.
std::unique_ptr<WalkGame> game;

// The modes go in before game->Enter, so the game already holds both when it enters; GuidedWalk
// owns a GuidedShow that is built on the same game.
void Enter() {
    game = std::make_unique<WalkGame>();
    // Free walk first: the activity opens in it.
    game->AddMode(std::make_unique<FreeWalk>(*game));
    game->AddMode(std::make_unique<GuidedWalk>(*game, std::make_unique<GuidedShow>(*game)));
    game->Enter();
}

// Every handler checks game first, so an engine call before Enter or after Leave does nothing.
void Run() {
    if (game) game->Run();
}

void Tick() {
    if (game) game->Tick();
}

void KeyDown(uint32_t key) {
    if (game) game->KeyDown(key);
}

// The sprite number is dropped; with no game running, the click answers 0.
int16_t SpriteClicked(CVtrAnim* anim, int /*sprite*/) { return game ? game->SpriteClicked(anim) : 0; }

// The game leaves while it still exists, and only then is it destroyed, so RunningWalkGame returns
// null afterwards.
void Leave() {
    if (!game) return;
    game->Leave();
    game.reset();
}

void AnimCallback(CVtrAnim* /*anim*/, uint32_t value) {
    if (game) game->AnimCallback(value);
}

ModuleHandlers MakeTable() {
    ModuleHandlers table;
    table.CheckData = CheckActivityData;
    table.Enter = Enter;
    table.Run = Run;
    table.Tick = Tick;
    table.KeyDown = KeyDown;
    table.SpriteClicked = SpriteClicked;
    table.Leave = Leave;
    table.AnimCallback = AnimCallback;
    return table;
}

}  // namespace

const ModuleHandlers& ActivityHandlers() {
    // The table is built on the first call and then shared by every caller.
    static const ModuleHandlers table = MakeTable();
    return table;
}

WalkGame* RunningWalkGame() { return game.get(); }

// The hot spot number is passed through unchanged.
void ActivityHotSpot(int number) {
    if (game) game->HotSpot(number);
}

void ActivityIdlePrompt() {
    if (game) game->IdlePrompt();
}
