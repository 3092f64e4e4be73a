// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the scripted headless runs of the whole program share: the title data they
// play (the default data built next to the program, else the small test module),
// running a script and reading its trace, and looking at its pictures and recording.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "tests/activity/ActivityFixture.h"
#include "tests/activity/GuidedPlanner.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestSupport.h"

namespace scenario {

// Whether the default data is built next to the program and holds what the walk
// shows and sounds.
bool DefaultDataBuilt();
// Copies the default data into folder (the run saves its preferences beside the
// data, and tests write only into their own folders), else writes the test module.
// The languages' files of the default data (MrblKnt4-fr.res ...) are copied too.
void PrepareData(const std::string& folder);
// The codes of the languages whose files are built next to the program.
std::vector<std::string> BuiltLanguages();

// An item of a module 4 file at a path, or of the data's module 4 file in a folder.
std::vector<uint8_t> ItemOf(const std::string& path, const char* tag, int number);
std::vector<uint8_t> Item(const std::string& folder, const char* tag, int number);
Rgb PaletteColour(const std::string& folder, int index);
std::vector<uint8_t> SoundSamples(const std::string& folder, int number);
// The same from the resource file at a path (a language's file).
std::vector<uint8_t> SoundSamplesOf(const std::string& path, int number);
// Where a sprite of the data covers the screen when an animation at a point shows it.
Rect SpriteRect(const std::string& folder, int sprite, Point at);
// Where to click a direction button: the middle of its picture, its origin honoured,
// at its free-walk or guided-walk place.
Point ButtonPoint(const std::string& folder, int index, bool guided = false);
// The middle of a hot spot's rectangle.
Point SpotCentre(const std::string& folder, int spot);
// A script's click at p (no line end).
std::string ClickLine(Point p);

struct ProgramRun {
    test::RunResult result;
    std::vector<std::string> trace;
    std::vector<std::string> Events(const std::string& event) const;
};

// Runs the program headless on the script (saved as folder/name.script) with a
// trace (name.jsonl) and a recording (name.wav), in English unless the extra
// arguments ask for another language ("--language CODE").
ProgramRun RunScript(const std::string& folder, const std::string& name, const std::string& script, uint32_t seed,
                     const std::vector<std::string>& extraArguments = {});
// The same in the language the user's environment and preferences choose.
ProgramRun RunScriptInUsersLanguage(const std::string& folder, const std::string& name, const std::string& script,
                                    uint32_t seed, const std::vector<std::string>& extraArguments = {});

// The last puzzle a run's trace sets, completed from the tables of the data in
// folder; nothing when the trace sets none.
std::optional<guidedplan::Puzzle> PuzzleOf(const std::string& folder, const ProgramRun& run);

using acttest::Number;
// The time ("t") of a trace line.
uint32_t Time(const std::string& line);

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgb At(int x, int y) const;
    // The part of a rectangle that lies on the picture.
    Rect Inside(const Rect& r) const;
    // Pixels of a colour inside a rectangle (its part on the picture).
    int Count(const Rect& r, Rgb colour) const;
    // Pixels that differ from another picture inside a rectangle (on both pictures).
    int Differences(const Picture& other, const Rect& r) const;
};
std::optional<Picture> ReadPng(const std::string& path);

// The samples of a WAV file the headless run recorded (after its 44-byte header).
std::vector<uint8_t> Recording(const std::string& path);
// Whether a stretch from the middle of the sound occurs in the recording.
bool Contains(const std::vector<uint8_t>& recording, const std::vector<uint8_t>& sound);

}  // namespace scenario
