// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/activity/ActivityFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "activity/ActivityModule.h"
#include "activity/GuidedWalk.h"
#include "activity/WalkGame.h"
#include "engine/ModuleHandlers.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/windows/HeadlessMessageBox.h"
#include "base/ByteOrder.h"
#include "platform/Platform.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TitleData.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/files/HeadlessFileSystem.h"

namespace acttest {

namespace {

// Installed as the title's Tick: the activity's own Tick first, then the test hook; either may be
// unset.
void TickWithHook() {
    if (ActivityHandlers().Tick) ActivityHandlers().Tick();
    if (TickHook()) TickHook()();
}

// Sound number n becomes item SND 4000 + n, that many samples all of one value, compressed.
void AddSound(ResFileWriter& m4, int number, size_t samples, uint8_t value) {
    m4.Add("SND", 4000 + number, soundtest::ZlibItem(soundtest::Filled(samples, value)));
}

}  // namespace

// Module 0 comes from WriteSmallTitle; module 4's items go to MrblKnt4.res, each picture, sound
// and spot id being 4000 plus its number.
void WriteActivityModule(const std::string& folder) {
    test::WriteSmallTitle(folder);
    std::vector<Rgb> scene(256, Rgb{0, 0, 0});
    // Indexes 10 to 245 get red equal to the index with green and blue 100, so the scene sprites'
    // indexes 10, 11 and 12 are distinct colours; the rest stay black.
    for (int i = 10; i < 246; ++i) scene[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 100, 100};
    ResFileWriter m4;
    m4.Add("PAL", 4000, test::PaletteRecord(scene));
    m4.Add("PNT", 4001, test::PointRecord(640, 480));
    // Background: rows above 300 use index 10, the rest use 11.
    m4.Add("SPR", 4000, test::ZlibSprite(640, 480, test::SpritePixels(640, 480, [](int, int y) -> uint8_t {
                                            return y < 300 ? 10 : 11;
                                        })));
    m4.Add("SPR", 4840, test::ZlibSprite(640, 480, test::SpritePixels(640, 480, [](int, int) -> uint8_t {
                                            return 12;
                                        })));
    for (int n = 100; n <= 103; ++n) m4.Add("SPR", 4000 + n, test::SolidSprite(30, 30, 20));
    // The seven direction buttons (base, highlighted, disabled), the set and exit
    // buttons, the labels and the characters.
    for (int base = 10; base <= 34; base += 4) {
        for (int k = 0; k < 3; ++k) {
            // Bases 10, 14, ..., 34 give seven triples: base 14 yields sprites 4014 to 4016 with
            // indexes 30, 31 and 32.
            m4.Add("SPR", 4000 + base + k, test::SolidSprite(kButtonSize, kButtonSize, static_cast<uint8_t>(30 + k)));
        }
    }
    for (int n : {890, 891, 892, 893, 989, 990}) m4.Add("SPR", 4000 + n, test::SolidSprite(kButtonSize, kButtonSize, 40));
    for (int n = 113; n <= 119; ++n) m4.Add("SPR", 4000 + n, test::SolidSprite(10, 10, 50));
    for (int n : {800, 810, 811, 819, 820}) m4.Add("SPR", 4000 + n, test::SolidSprite(20, 30, 60));
    m4.Add("SPR", 4067, test::SolidSprite(8, 8, 70));
    // The view's horizon for each facing and its near walls, so that the view shows
    // where the walker looks.
    for (int d = 0; d < 4; ++d) m4.Add("SPR", 4120 + d, test::SolidSprite(329, 83, static_cast<uint8_t>(100 + d)));
    // Walls 4086 to 4094 each get their own index, 24 + n, that is 110 to 118.
    for (int n = 86; n <= 94; ++n) m4.Add("SPR", 4000 + n, test::SolidSprite(329, 60, static_cast<uint8_t>(24 + n)));
    // The walker's in-view figure in its shirt colour (the marble colour pair's first
    // entry), and a colour effect that holds it for a second.
    m4.Add("SPR", 4060, test::SolidSprite(kFigureSize, kFigureSize, kShirtIndex));
    std::vector<uint8_t> effect;
    le::AppendS16(effect, 3);  // AI_WAIT
    // An animation record is a signed 16-bit opcode followed by a 32-bit operand.
    le::AppendU32(effect, 60);
    m4.Add("ANI", 4780, effect);
    // The list names ids 4001 to 4004, the SPT items written next for kSpots numbers 1 to 4.
    m4.Add("SP#", 4000, test::SpotListRecord({4001, 4002, 4003, 4004}));
    for (const SpotPlace& spot : kSpots) m4.Add("SPT", 4000 + spot.number, test::SpotRecord(spot.rect));
    AddSound(m4, 1, 300, 140);
    AddSound(m4, 6, 200, 150);
    for (int n = 10; n <= 16; ++n) AddSound(m4, n, 300, 160);
    AddSound(m4, 20, 500, 170);
    AddSound(m4, 21, kHelpSamples, kHelpValue);
    for (int n : {22, 23, 24, 25, 877}) AddSound(m4, n, 500, 180);
    for (int n : {30, 52, 53, 54, 58}) AddSound(m4, n, 300, 190);
    AddSound(m4, 50, kCollectSamples, kCollectValue);
    m4.WriteFile(folder + "MrblKnt4.res");
}

std::function<void()>& TickHook() {
    // One hook for the whole program; Start and the destructor clear it so a test's hook does not
    // carry over into the next run.
    static std::function<void()> hook;
    return hook;
}

ActivityTitle::ActivityTitle(platform::Platform& platform, std::string commandLine)
    : CMarbleknotTitle(platform, std::move(commandLine)), handlers_(ActivityHandlers()) {
    handlers_.Tick = TickWithHook;
}

// Only module 4 runs the activity; every other module gets no handlers.
const ModuleHandlers* ActivityTitle::GetModuleHandlers(int module) { return module == 4 ? &handlers_ : nullptr; }

ActivityRun::ActivityRun() : headless(platform::MakeHeadlessPlatform()) {
    WriteActivityModule(dir.Path());
    Start();
}

ActivityRun::ActivityRun(const std::string& titleDataFolder) : headless(platform::MakeHeadlessPlatform()) {
    const std::filesystem::path from(titleDataFolder);
    // Only the files present are copied; a missing one is skipped.
    for (const char* name : {"MrblKnt0.res", "MrblKnt4.res", "QORNFNT1.FON"}) {
        if (std::filesystem::exists(from / name)) std::filesystem::copy_file(from / name, dir.File(name));
    }
    Start();
}

void ActivityRun::Start() {
    // Order: hook cleared, message boxes answer with defaults, files and clock set to the folder
    // and 100000, then the trace is opened and attached before EngineInit so the first engine
    // calls are recorded.
    TickHook() = nullptr;
    headless->messageBox->AnswerDefaults(nullptr);
    headless->files->SetProgramFolder(dir.Path());
    headless->clock->Set(100000);
    trace.Open(dir.File("trace.jsonl"));
    title = std::make_unique<ActivityTitle>(headless->platform, "/LM");
    title->calls.trace = &trace;
    title->EngineInit();
    title->EngineStart();
}

ActivityRun::~ActivityRun() {
    // Cleared before the title is destroyed, so no hook set by the test stays installed through
    // teardown.
    TickHook() = nullptr;
    title.reset();
}

WalkGame& ActivityRun::Game() const { return *RunningWalkGame(); }

GuidedWalk& ActivityRun::Guided() const {
    auto* guided = dynamic_cast<GuidedWalk*>(&Game().ModeAt(1));
    EXPECT_NE(guided, nullptr) << "the second walk is not guided walk";
    return *guided;
}

void ActivityRun::Click(Point p) { title->HandleClick(p); }

void ActivityRun::ClickButton(int index) {
    for (const DirectionButton::Place& place : DirectionButton::kPlaces) {
        // Clicks the centre of every place with this index, at its free-walk position; an index no
        // place has clicks nothing.
        if (place.index == index) Click({place.In(kStateFreeWalk).x + kButtonSize / 2, place.y + kButtonSize / 2});
    }
}

void ActivityRun::Key(uint32_t key) { title->HandleKey(key); }

std::vector<std::string> ActivityRun::Trace() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.File("trace.jsonl"));
    // The whole file is reread on each call.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> ActivityRun::Events(const std::string& event) const {
    std::vector<std::string> out;
    for (const std::string& line : Trace()) {
        if (Field(line, "event") == event) out.push_back(line);
    }
    return out;
}

// atoi gives 0 for the empty string that a missing field returns.
int Number(const std::string& line, const char* name) { return std::atoi(Field(line, name).c_str()); }

std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    // A quoted value comes back without its quotes ("event":"move" gives move); otherwise the
    // value runs to the next comma or closing brace, or to the end of the line.
    if (line[at] == '"') {
        const size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    const size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

}  // namespace acttest
