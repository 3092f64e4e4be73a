// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/activity/ScenarioSupport.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/ByteOrder.h"
#include "resources/ResMgr.h"
#include "resources/TagCode.h"
#include "sound/SndDecoder.h"
#include "activity/IntTable.h"
#include "activity/PanelButton.h"
#include "tests/activity/ActivityFixture.h"

namespace scenario {

namespace fs = std::filesystem;

// Opens the resource file, finds the entry by tag and number and reads all of it; a missing file,
// a missing entry and a failed read all give an empty vector, so callers only see whether bytes
// came back.
std::vector<uint8_t> ItemOf(const std::string& path, const char* tag, int number) {
    CResMgr file;
    if (!file.Open(path)) return {};
    ResEntry* entry = file.Find(TagCode(tag), number);
    if (!entry) return {};
    std::vector<uint8_t> bytes(entry->size);
    // Rewinds the entry so the read starts at the item's first byte.
    entry->position = 0;
    if (!file.Read(bytes.data(), *entry, entry->size)) return {};
    return bytes;
}

// False when either resource file is absent next to the program or the module 4 file lacks any of
// the five listed items; PrepareData then writes the test module instead.
bool DefaultDataBuilt() {
    const fs::path folder = fs::path(MARBLEKNOT_PATH).parent_path();
    if (!fs::exists(folder / "MrblKnt0.res") || !fs::exists(folder / "MrblKnt4.res")) return false;
    const std::string m4 = (folder / "MrblKnt4.res").string();
    for (auto [tag, number] : {std::pair{"SND", 4050}, {"SPR", 4060}, {"IN#", 4210}, {"SPR", 4034}, {"SP#", 4000}}) {
        if (ItemOf(m4, tag, number).empty()) return false;
    }
    return true;
}

// The folder is expected to be fresh: copy_file with default options fails by throwing when the
// target already exists.
void PrepareData(const std::string& folder) {
    if (!DefaultDataBuilt()) {
        acttest::WriteActivityModule(folder);
        return;
    }
    const fs::path built = fs::path(MARBLEKNOT_PATH).parent_path();
    // The font file is copied only when built, while each language file is copied unconditionally
    // because BuiltLanguages listed it from that same folder.
    for (const char* name : {"MrblKnt0.res", "MrblKnt4.res", "QORNFNT1.FON"}) {
        if (fs::exists(built / name)) fs::copy_file(built / name, fs::path(folder) / name);
    }
    for (const std::string& code : BuiltLanguages()) {
        const std::string name = "MrblKnt4-" + code + ".res";
        fs::copy_file(built / name, fs::path(folder) / name);
    }
}

std::vector<std::string> BuiltLanguages() {
    const fs::path built = fs::path(MARBLEKNOT_PATH).parent_path();
    std::vector<std::string> codes;
    for (const auto& file : fs::directory_iterator(built)) {
        const std::string name = file.path().filename().string();
        // Only names of exactly 15 characters pass, the 9-character prefix, a 2-character code and
        // ".res", so "MrblKnt4-fr.res" gives "fr"; sorting keeps the order independent of
        // directory iteration.
        if (name.starts_with("MrblKnt4-") && name.ends_with(".res") && name.size() == 15) codes.push_back(name.substr(9, 2));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<uint8_t> Item(const std::string& folder, const char* tag, int number) {
    return ItemOf(folder + "MrblKnt4.res", tag, number);
}

Rgb PaletteColour(const std::string& folder, int index) {
    auto pal = Item(folder, "PAL", 4000);
    // The item has 2 leading bytes, then 3 bytes per entry: index 5 starts at byte 17 and needs at
    // least 20 bytes, else a default colour comes back.
    const size_t at = 2 + 3 * static_cast<size_t>(index);
    if (pal.size() < at + 3) return {};
    return {pal[at], pal[at + 1], pal[at + 2]};
}

std::vector<uint8_t> SoundSamples(const std::string& folder, int number) {
    return SoundSamplesOf(folder + "MrblKnt4.res", number);
}

std::vector<uint8_t> SoundSamplesOf(const std::string& path, int number) {
    // The decoder gets the resource file's own folder with a trailing slash; a failed decode gives
    // no samples.
    const std::string folder = fs::path(path).parent_path().string() + "/";
    auto bytes = ItemOf(path, "SND", number);
    SpanSndReader reader(bytes);
    auto blocks = DecodeSnd(reader, folder);
    return blocks ? Flatten(*blocks) : std::vector<uint8_t>{};
}

Rect SpriteRect(const std::string& folder, int sprite, Point at) {
    auto bytes = Item(folder, "SPR", 4000 + sprite);
    int width = 0, height = 0;
    if (bytes.size() >= 8) {
        // Width is the absolute value of the first signed 32-bit field and height the second field
        // as read; an item under 8 bytes leaves both at 0.
        width = std::abs(static_cast<int32_t>(le::U32(bytes, 0)));
        height = static_cast<int32_t>(le::U32(bytes, 4));
    }
    int ox = 0, oy = 0;
    auto origins = Item(folder, "HT#", 4000);
    // Origin records are 6 bytes (id, x, y); ids under 1000 are shifted by 4000 so short and full
    // ids both match, and the last matching record wins. Sprite 34, 20 by 30, origin (10, 5),
    // shown at (100, 80), gives {90, 75, 110, 105}.
    for (size_t k = 0; k + 6 <= origins.size(); k += 6) {
        int id = le::S16(origins, k);
        if (id < 1000) id += 4000;
        if (id == 4000 + sprite) {
            ox = le::S16(origins, k + 2);
            oy = le::S16(origins, k + 4);
        }
    }
    return {at.x - ox, at.y - oy, at.x - ox + width, at.y - oy + height};
}

// The place's x depends on whether the compass or the free-walk state is asked for; y does not. An
// index with no place gives (0, 0).
Point ButtonPoint(const std::string& folder, int index, bool guided) {
    for (const auto& place : DirectionButton::kPlaces) {
        if (place.index != index) continue;
        const Rect r = SpriteRect(folder, place.base, {place.In(guided ? kStateCompass : kStateFreeWalk).x, place.y});
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    return {};
}

Point SpotCentre(const std::string& folder, int spot) {
    auto bytes = Item(folder, "SPT", 4000 + spot);
    if (bytes.size() < 8) return {};
    // Bytes 0 and 4 hold the x edges and bytes 2 and 6 the y edges, so edges 10, 20, 30, 40 give
    // the centre (20, 30), rounded down by integer division.
    return {(le::S16(bytes, 0) + le::S16(bytes, 4)) / 2, (le::S16(bytes, 2) + le::S16(bytes, 6)) / 2};
}

std::string ClickLine(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y); }

// ---- Running the program ----

std::vector<std::string> ProgramRun::Events(const std::string& event) const {
    // Keeps the trace's lines in order whose "event" field equals the name exactly.
    std::vector<std::string> out;
    for (const auto& line : trace) {
        if (acttest::Field(line, "event") == event) out.push_back(line);
    }
    return out;
}

ProgramRun RunScript(const std::string& folder, const std::string& name, const std::string& script, uint32_t seed,
                     const std::vector<std::string>& extraArguments) {
    // English unless a run asks for another language: the user's locale does not
    // choose for a test (the last "--language" given wins).
    std::vector<std::string> arguments = {"--language", "en"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return RunScriptInUsersLanguage(folder, name, script, seed, arguments);
}

ProgramRun RunScriptInUsersLanguage(const std::string& folder, const std::string& name, const std::string& script,
                                    uint32_t seed, const std::vector<std::string>& extraArguments) {
    // folder must end in a separator, since names are appended directly; running twice with one
    // name overwrites the script, trace and recording.
    std::ofstream(folder + name + ".script") << script;
    ProgramRun run;
    std::vector<std::string> arguments = {"--headless", "--script", folder + name + ".script", "--data", folder,
                                          "--trace", folder + name + ".jsonl", "--seed", std::to_string(seed),
                                          "--record-audio", folder + name + ".wav"};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    run.result = test::RunProgram(MARBLEKNOT_PATH, arguments);
    // The trace is read after the program has ended; when it was never written the run's trace
    // stays empty.
    std::ifstream in(folder + name + ".jsonl");
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}

std::optional<guidedplan::Puzzle> PuzzleOf(const std::string& folder, const ProgramRun& run) {
    auto puzzle = guidedplan::LastPuzzle(run.trace);
    if (!puzzle) return puzzle;
    // Set 0 uses puzzle table 4790 and every other set 4791; blockers always come from 4795.
    const IntTable set = IntTable::Parse(Item(folder, "IN#", puzzle->set == 0 ? 4790 : 4791));
    const IntTable blockers = IntTable::Parse(Item(folder, "IN#", 4795));
    guidedplan::CompleteFromTables(*puzzle, set.Values(), blockers.Values());
    return puzzle;
}

uint32_t Time(const std::string& line) { return static_cast<uint32_t>(Number(line, "t")); }

Rgb Picture::At(int x, int y) const {
    // Rows are packed, 3 bytes a pixel, matching the zero stride ReadPng passes; x and y must lie
    // on the picture.
    const size_t at = 3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

Rect Picture::Inside(const Rect& r) const {
    // A rectangle wholly off the picture clips to one with no area, so the loops over it run zero
    // times.
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

int Picture::Count(const Rect& area, Rgb colour) const {
    const Rect r = Inside(area);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    }
    return n;
}

int Picture::Differences(const Picture& other, const Rect& area) const {
    const Rect r = Inside(area);
    int n = 0;
    // The loops also stop at the other picture's edges, so pixels beyond the smaller picture are
    // not counted.
    for (int y = r.top; y < r.bottom && y < other.height; ++y) {
        for (int x = r.left; x < r.right && x < other.width; ++x) n += !(At(x, y) == other.At(x, y));
    }
    return n;
}

std::optional<Picture> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // The format is set after the header is read so the finish call converts whatever the file
    // holds into 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
    return picture;
}

std::vector<uint8_t> Recording(const std::string& path) {
    auto bytes = test::ReadBytes(path);
    // A file of 44 bytes or fewer, including a missing one, gives no samples.
    if (bytes.size() <= 44) return {};
    return std::vector<uint8_t>(bytes.begin() + 44, bytes.end());
}

bool Contains(const std::vector<uint8_t>& recording, const std::vector<uint8_t>& sound) {
    // The searched stretch starts a quarter into the sound and is half its length, at most 2000
    // bytes: a 10000-byte sound is matched on bytes 2500 to 4499. Sounds under 64 bytes never
    // count as found, and the match must be byte for byte.
    if (sound.size() < 64) return false;
    const size_t length = std::min<size_t>(sound.size() / 2, 2000);
    auto first = sound.begin() + static_cast<std::ptrdiff_t>(sound.size() / 4);
    return std::search(recording.begin(), recording.end(), first, first + static_cast<std::ptrdiff_t>(length)) !=
           recording.end();
}

}  // namespace scenario
