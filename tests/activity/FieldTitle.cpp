// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/activity/FieldTitle.h"

#include <cstdio>

#include "base/ByteOrder.h"
#include "platform/Platform.h"
#include "sprites/core/AnimInstr.h"
#include "calls/VtrCalls.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/TitleData.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/files/HeadlessFileSystem.h"

namespace test {

namespace {

// The fixture the Tick handler forwards to: set by Start and cleared by the destructor, so one
// FieldTitle at a time receives ticks.
FieldTitle* gCurrent = nullptr;

Cell Forward(int direction) {
    // direction & 3 wraps any int: 5 gives 1 (one cell along x), and -1 gives 3.
    static constexpr Cell kForward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return kForward[direction & 3];
}

std::vector<uint8_t> IntItem(const std::vector<int16_t>& values) {
    // A count word, then each value, all as signed 16-bit words.
    std::vector<uint8_t> out;
    le::AppendS16(out, static_cast<int16_t>(values.size()));
    for (int16_t v : values) le::AppendS16(out, v);
    return out;
}

std::vector<uint8_t> AniItem(const std::vector<std::pair<int16_t, uint32_t>>& records) {
    // Six bytes per record, opcode then operand, with no count in front.
    std::vector<uint8_t> out;
    for (auto [op, operand] : records) {
        le::AppendS16(out, op);
        le::AppendU32(out, operand);
    }
    return out;
}

std::vector<int16_t> CellTable() {
    std::vector<int16_t> values;
    // kViewIndexes blocks of kEntries (dx, dy) pairs; entries beyond a view's cell list become
    // (kEndOfCells, 0).
    for (int v = 0; v < ViewTables::kViewIndexes; ++v) {
        std::vector<ViewOffset> cells = FieldTables::Cells(v);
        for (int e = 0; e < ViewTables::kEntries; ++e) {
            const bool inList = e < static_cast<int>(cells.size());
            values.push_back(inList ? cells[static_cast<size_t>(e)].dx : ViewTables::kEndOfCells);
            values.push_back(inList ? cells[static_cast<size_t>(e)].dy : 0);
        }
    }
    return values;
}

std::vector<int16_t> SlotTable(ViewSlot (*slot)(int, int)) {
    std::vector<int16_t> values;
    // Six phases of kEntries (x, y, sprite) triples, phase by phase.
    for (int phase = 0; phase < 6; ++phase) {
        for (int e = 0; e < ViewTables::kEntries; ++e) {
            const ViewSlot s = slot(phase, e);
            values.insert(values.end(), {s.x, s.y, s.sprite});
        }
    }
    return values;
}

std::vector<int16_t> GroundTable() {
    // 64 values for block 0, then blocks 1 to 3 of 8 x 8 entries each, row a then column b: 256
    // values, the real ones running from 300 to 491.
    std::vector<int16_t> values(64, -100);  // block 0 is not used
    for (int block = 1; block <= 3; ++block)
        for (int a = 0; a < 8; ++a)
            for (int b = 0; b < 8; ++b) values.push_back(FieldTables::TurnGround(block, a, b));
    return values;
}

// Ground and walls fill the view below the horizon; the turning horizons are wider
// than the view; marbles grow with their size step.
std::vector<uint8_t> FullSizePicture(int number) {
    // Ground and walls 80 to 112 are 329 x 163; horizons 120 to 123 are 329 wide and 124 to 127
    // are 493 wide; marble n is a square of side 2n - 120, from 16 at 68 to 38 at 79.
    if (number >= 80 && number <= 112) return SolidSprite(329, 163, 11);
    if (number >= 120 && number <= 127) return SolidSprite(number < 124 ? 329 : 493, 83, 10);
    if (number >= 68 && number <= 79) return SolidSprite(2 * number - 120, 2 * number - 120, 16);
    return SolidSprite(4, 4, 16);
}

void WriteFieldModule(const std::string& folder, bool fullSize) {
    WriteSmallTitle(folder);
    std::vector<Rgb> scene(256, Rgb{0, 0, 0});
    scene[10] = SmallTitle::kSky;
    scene[11] = SmallTitle::kGrass;
    ResFileWriter m4;
    m4.Add("PAL", 4000, PaletteRecord(scene));
    m4.Add("PNT", 4001, PointRecord(640, 480));
    m4.Add("SPR", 4000, SolidSprite(640, 480, 11));
    for (int i = 100; i <= 103; ++i) m4.Add("SPR", 4000 + i, SolidSprite(SmallTitle::kButtonSize, SmallTitle::kButtonSize, 12));
    // Every picture of the walker and its views: 4 x 4 squares (16 is a marble's
    // recolourable index).
    for (int i = 38; i <= 130; ++i) m4.Add("SPR", 4000 + i, fullSize ? FullSizePicture(i) : SolidSprite(4, 4, 16));
    for (int i = 300; i <= 600; ++i) m4.Add("SPR", 4000 + i, SolidSprite(4, 4, 17));
    for (int i = 844; i <= 860; ++i) m4.Add("SPR", 4000 + i, SolidSprite(4, 4, 18));
    for (int i = 953; i <= 954; ++i) m4.Add("SPR", 4000 + i, SolidSprite(4, 4, 19));
    // The view tables go in as IN# items 4210 to 4250: cells, marble slots, turn ground, three
    // 64-entry blocks of -100, and blocker slots.
    m4.Add("IN#", 4210, IntItem(CellTable()));
    m4.Add("IN#", 4220, IntItem(SlotTable(&FieldTables::MarbleSlot)));
    m4.Add("IN#", 4230, IntItem(GroundTable()));
    m4.Add("IN#", 4240, IntItem(std::vector<int16_t>(64 * 3, -100)));
    m4.Add("IN#", 4250, IntItem(SlotTable(&FieldTables::BlockerSlot)));
    // Sounds of 0.1 s; the collect sound is longer so that waiting for it shows.
    for (int n : {30, 52, 53, 54, 58}) m4.Add("SND", 4000 + n, soundtest::ZlibItem(soundtest::Filled(1102, 200)));
    m4.Add("SND", 4050, soundtest::ZlibItem(soundtest::Filled(5512, 60)));
    // The colour effect: a short program on the figure and on the turn indicator.
    m4.Add("ANI", 4780, AniItem({{AI_SET_SPRITE, 4060}, {AI_WAIT, 20}, {AI_SET_SPRITE, 4060}}));
    m4.Add("ANI", 4453, AniItem({{AI_SET_SPRITE, 4061}, {AI_WAIT, 15}, {AI_SET_SPRITE, 4002}}));
    m4.WriteFile(folder + "MrblKnt4.res");
}

}  // namespace

std::vector<ViewOffset> FieldTables::Cells(int v) {
    // Below 16 the direction is v / 4, plus one when v % 4 is 2 or 3: v = 5 looks along 1 and v =
    // 6 along 2. From 16 on it is v % 4, and from 24 the cells start one row further ahead.
    int direction = v < 16 ? (v / 4 + (v % 4 >= 2 ? 1 : 0)) & 3 : v % 4;
    const int extra = v >= 24 ? 1 : 0;
    const Cell f = Forward(direction);
    const Cell r = Forward(direction + 1);
    std::vector<ViewOffset> cells;
    // Nine cells, nearest row first, left to right: when facing 0 (f = (0, 1), r = (1, 0)) the
    // first cell is (-1, 1).
    for (int ahead = 1; ahead <= 3; ++ahead)
        for (int right = -1; right <= 1; ++right)
            cells.push_back({static_cast<int16_t>((ahead + extra) * f.x + right * r.x),
                             static_cast<int16_t>((ahead + extra) * f.y + right * r.y)});
    return cells;
}

FieldTitle::FieldTitle(bool fullSizePictures) : headless(platform::MakeHeadlessPlatform()) {
    WriteFieldModule(dir.Path(), fullSizePictures);
    Start();
}

FieldTitle::FieldTitle(const std::string& titleDataFolder) : headless(platform::MakeHeadlessPlatform()) {
    for (const char* name : {"MrblKnt0.res", "MrblKnt4.res", "QORNFNT1.FON"}) {
        const std::string from = titleDataFolder + "/" + name;
        // fopen only tests that the file exists; missing files are not copied.
        if (FILE* probe = std::fopen(from.c_str(), "rb")) {
            std::fclose(probe);
            WriteBytes(dir.File(name), ReadBytes(from));
        }
    }
    Start();
}

void FieldTitle::Start() {
    HandlerLog().clear();
    headless->files->SetProgramFolder(dir.Path());
    headless->clock->Set(100000);
    title = std::make_unique<RecordingTitle>(headless->platform, "");
    title->EngineInit();
    title->EngineStart();
    gCurrent = this;
    handlers.Tick = [] {
        if (gCurrent && gCurrent->onTick) gCurrent->onTick(VtrTicks());
    };
    // The test table replaces the module's handlers only after EngineStart, and the random seed is
    // fixed after it so each run starts from the same seed.
    title->module.handlers = &handlers;
    VtrSeedRandom(1);
}

FieldTitle::~FieldTitle() {
    // gCurrent is cleared before the title goes, so a Tick during teardown finds no fixture.
    gCurrent = nullptr;
    title.reset();
    HandlerLog().clear();
}

// Time moves only through VtrWait; Now reads the same tick count that onTick receives.
void FieldTitle::RunTicks(uint32_t ticks) { VtrWait(ticks); }

uint32_t FieldTitle::Now() const { return VtrTicks(); }

}  // namespace test
