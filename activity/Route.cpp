// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/Route.h"

// Each picture starts with sprite 2, the sprite HideTrail also sets, so the marker, the 20
// footprints and the 20 arrows stay hidden until a layout shows them.
Route::Route() {
    marker = VtrCreateAnim(0, 0, 2);
    for (CVtrAnim*& footprint : footprints) footprint = VtrCreateAnim(0, 0, 2);
    for (CVtrAnim*& arrow : arrows) arrow = VtrCreateAnim(0, 0, 2);
}

// Deletes each picture the constructor made; copying is deleted so that two Routes never delete
// the same pictures.
Route::~Route() {
    for (CVtrAnim* arrow : arrows) VtrDeleteAnim(arrow);
    for (CVtrAnim* footprint : footprints) VtrDeleteAnim(footprint);
    VtrDeleteAnim(marker);
}

void Route::Start(Cell cell) {
    nodes.clear();
    nodes.push_back({cell, kNoButton});
    cursor = nodes.begin();
}

void Route::Append(int16_t button, Cell cell) {
    // Before Start there is no last node to take the button, so the call does nothing.
    if (nodes.empty()) return;
    nodes.back().button = button;
    nodes.push_back({cell, kNoButton});
}

void Route::Clear() {
    nodes.clear();
    // With the cursor at end, Cursor() answers null and Advance does nothing until the next Start.
    cursor = nodes.end();
}

const RouteNode* Route::Cursor() const { return cursor == nodes.end() ? nullptr : &*cursor; }

bool Route::CursorAtFirst() const { return !nodes.empty() && cursor == nodes.begin(); }

void Route::Advance() {
    if (cursor == nodes.end()) return;
    if (std::next(cursor) != nodes.end()) ++cursor;
}

void Route::HideTrail() {
    VtrAnimSetSprite(marker, 2);
    for (auto* group : {&footprints, &arrows}) {
        for (CVtrAnim* anim : *group) {
            // Clearing each queue drops instructions such as signal waits that an earlier layout
            // left behind.
            VtrAnimClear(anim);
            VtrAnimSetSprite(anim, 2);
            VtrAnimRemap(anim, nullptr);
        }
    }
    footprintsPlaced = 0;
}
