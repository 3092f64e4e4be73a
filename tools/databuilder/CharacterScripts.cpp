// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/databuilder/CharacterScripts.h"

namespace databuilder {

namespace {

constexpr int kNoSprite = 2;

// Two poses in turn, `times` times, each held `ticks`; ends on `rest`.
AniScript Alternate(int first, int second, int ticks, int times, int rest) {
    AniScript s;
    s.SetSprite(first).Wait(ticks).SetSprite(second).Wait(ticks).Repeat(times, 4);
    return s.SetSprite(rest);
}

AniScript Hold(int pose, int ticks, int rest) {
    AniScript s;
    return s.SetSprite(pose).Wait(ticks).SetSprite(rest);
}

// The dog while a clue is told: it looks up at the map, pricks an ear, and is happy
// when the clue comes to its end; then the backdrop's dog shows again.
AniScript DogListens() {
    AniScript s;
    s.SetSprite(kDogLook).Wait(40).SetSprite(kDogEars).Wait(20).SetSprite(kDogLook);
    s.WaitSignal(kSignalClueEndsDog).SetSprite(kDogHappy).Wait(40);
    return s.SetSprite(kNoSprite);
}

// A listens, thinking, and gives a thumbs up when the clue comes to its end.
AniScript AListens() {
    AniScript s;
    s.SetSprite(kAThink).Wait(45).SetSprite(kAGuided);
    s.WaitSignal(kSignalClueEnds).SetSprite(kAThumbs).Wait(45);
    return s.SetSprite(kAGuided);
}

// A points at the map while the route begins, then goes back to her place.
AniScript APointsAtRoute() {
    AniScript s;
    s.SetSprite(kAPoint).Wait(30).SetSprite(kAPointHigh).Wait(20).SetSprite(kAPoint);
    s.WaitSignal(kSignalFirstDirection);
    return s.MoveTo(kAGuidedAt.x, kAGuidedAt.y).SetSprite(kAGuided);
}

AniScript AJumps(int times) {
    AniScript s;
    s.SetSprite(kACheer).Wait(10).SetSprite(kAJump).Wait(10).Repeat(times, 4);
    return s.SetSprite(kAGuided);
}

AniScript APointsAtMap() {
    AniScript s;
    s.MoveTo(kAPointAt.x, kAPointAt.y).SetSprite(kAPoint).Wait(30).SetSprite(kAPointHigh).Wait(30);
    return s.SetSprite(kAPoint).Wait(20).MoveTo(kAGuidedAt.x, kAGuidedAt.y).SetSprite(kAGuided);
}

// B says one of its friendly nudges (sound `sound`), its mouth moving while the
// sound plays, then makes a gesture.
AniScript BNudges(int sound, int gesture, int ticks) {
    AniScript s;
    s.PlaySound(sound);
    s.SetSprite(kBRest + 2).Wait(6).SetSprite(kBRest + 6).Wait(5).SetSprite(kBRest + 3).Wait(6);
    s.SetSprite(kBRest + 1).Wait(4).IfSoundJump(-9);  // back to the first mouth while it plays
    return s.Append(Hold(gesture, ticks, kBRest));
}

AniScript BCheersAndWaves() {
    AniScript s = Hold(kBCheer, 25, kBRest);
    return s.Wait(6).Append(Alternate(kBWave, kBRest, 10, 2, kBRest));
}

}  // namespace

std::vector<NumberedScript> CharacterScripts() {
    std::vector<NumberedScript> scripts;
    scripts.push_back({801, DogListens()});
    scripts.push_back({802, AListens()});
    scripts.push_back({803, APointsAtRoute()});

    scripts.push_back({920, AJumps(2)});
    scripts.push_back({921, Alternate(kAClap, kAGuided, 8, 3, kAGuided)});
    scripts.push_back({922, Alternate(kAWave1, kAWave2, 10, 3, kAGuided)});
    scripts.push_back({923, Hold(kAThumbs, 60, kAGuided)});
    scripts.push_back({924, AJumps(3)});
    scripts.push_back({925, Alternate(kACheer, kAClap, 9, 3, kAGuided)});

    scripts.push_back({930, Alternate(kBCheer, kBRest, 14, 2, kBRest)});
    scripts.push_back({931, Hold(kBWave, 40, kBRest)});
    scripts.push_back({932, Hold(kBCheer, 40, kBRest)});
    scripts.push_back({933, Hold(kBPoint, 45, kBRest)});
    scripts.push_back({934, Alternate(kBWave, kBRest, 10, 3, kBRest)});
    scripts.push_back({935, BCheersAndWaves()});

    scripts.push_back({940, Alternate(kAWave1, kAWave2, 10, 2, kAGuided)});
    scripts.push_back({941, Hold(kAThink, 60, kAGuided)});
    scripts.push_back({942, Alternate(kAWave1, kAWave2, 9, 3, kAGuided)});
    scripts.push_back({943, APointsAtMap()});

    scripts.push_back({945, BNudges(945, kBPoint, 50)});
    scripts.push_back({946, BNudges(946, kBWave, 30)});
    scripts.push_back({947, BNudges(947, kBWave, 24)});
    scripts.push_back({948, BNudges(948, kBCheer, 30)});
    return scripts;
}

}  // namespace databuilder
