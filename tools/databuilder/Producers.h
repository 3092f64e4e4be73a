// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The producers of the title's default data. main.cpp calls them in the order
// listed here; each adds its items and pictures to the modules it is given (module 0:
// title-wide items; module 4: the activity) and throws std::runtime_error with a
// clear message when one of its sources is missing or damaged.
//
// Pictures are added as straight RGBA (ModuleData::AddPicture); after every producer
// has run, the builder makes the title palette from all of them and writes the
// sprites. Items that name sprites (scripts, tables) may do so before the sprites
// exist: nothing is checked until `restool check`.
//
// Shared conventions of the art (content/art/):
//  - every family is one SVG file; RenderSvg (SvgRenderer.h) draws its elements;
//  - fixed palette colours (marble pairs, trail colours) are in FixedColours.h; a
//    picture that must be recoloured by a remap paints exactly those colours;
//  - the four landmarks on the horizon: north a windmill, east a red barn, south a
//    pond with reeds, west a big round tree (the map and the view agree on them);
//  - character B's mouth sprites, named by the "CUE" tables: 800 rest (mouth closed,
//    smiling), 801 closed (m, b, p), 802 open (a), 803 wide (e, i), 804 round (o, u,
//    w), 805 teeth (f, v), 806 tongue (l, t, d, n, s, th); all drawn at the same place
//    as 800, so that each replaces the whole figure of B.

#include "tools/databuilder/BuildContext.h"
#include "tools/databuilder/ModuleData.h"

namespace databuilder {

// The scene: palettes are made later; this adds module 0's highlight and about
// pictures, and module 4's backdrops, buttons, labels, overlays, 'PNT' 4001 and the
// hot spots (SceneProducer.cpp).
void AddSceneArt(BuildContext& context, ModuleData& module0, ModuleData& module4);

// Module 0's dialog pictures: icons 201, 202, 204, 205 and the slider's thumb
// bitmap 200 (DialogArtProducer.cpp).
void AddDialogArt(BuildContext& context, ModuleData& module0);

// Characters A and B, the sidekick, and their "ANI" scripts (CharacterProducer.cpp).
void AddCharacters(BuildContext& context, ModuleData& module4);

// The field: the first-person view's pictures and 'IN#' tables (FieldViewProducer.cpp),
// the map and in-view sprites with scripts 453 and 780 (FieldSpritesProducer.cpp), the
// puzzle tables and reward scenes (PuzzleProducer.cpp).
void AddFieldView(BuildContext& context, ModuleData& module4);
void AddFieldSprites(BuildContext& context, ModuleData& module4);
void AddPuzzles(BuildContext& context, ModuleData& module4);

// Character B's spoken lines with their "CUE" tables, and 'IST' 800/801
// (SpeechProducer.cpp).
void AddSpeech(BuildContext& context, ModuleData& module4);

// Music, effects and the spoken button names; module 0's volume preview 575
// (SoundProducer.cpp).
void AddSounds(BuildContext& context, ModuleData& module0, ModuleData& module4);

// The help file and its pictures, written into the output folder
// (HelpProducer.cpp). Runs last.
void WriteHelpFile(BuildContext& context);

}  // namespace databuilder
