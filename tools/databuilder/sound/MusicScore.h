// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small text score for the title's tunes and chimes. One statement a line;
// '#' starts a comment.
//
//   tempo 132                 beats per minute (default 120)
//   program 0 12              channel 0 plays General MIDI program 12 (0-based)
//   tail 0.8                  seconds rendered after the last note ends (default 1)
//   reverb 0.4                room size of the synthesiser's reverb, 0 = none
//   0 0.5 0 C5,E5 90          a note: start beat, length in beats, channel, one or
//                             more notes (names C4 = 60, sharps '#', flats 'b', or
//                             MIDI numbers for the drums of channel 9), velocity
//
// Parsing reports the line of the first mistake.

#include <string>
#include <vector>

namespace databuilder {

struct ScoreNote {
    double beat = 0;
    double length = 0;
    int channel = 0;
    int key = 60;
    int velocity = 100;
};

struct Score {
    double tempo = 120;
    double tail = 1.0;
    double reverb = 0.3;
    std::vector<std::pair<int, int>> programs;  // (channel, program)
    std::vector<ScoreNote> notes;

    double SecondsAt(double beat) const { return beat * 60.0 / tempo; }
};

// Throws std::runtime_error naming `source` and the line.
Score ParseScore(const std::string& text, const std::string& source);

// A note name ("C4" = 60, "F#5", "Bb3") or a number 0..127; -1 when neither.
int KeyOfName(const std::string& name);

}  // namespace databuilder
