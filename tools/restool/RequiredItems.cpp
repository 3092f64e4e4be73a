#include "tools/restool/RequiredItems.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/ByteOrder.h"
#include "sprites/core/AnimInstr.h"
#include "sprites/speech/Speech.h"

namespace restool {

namespace {

constexpr int kModule4 = 4000;
constexpr int kNoSprite = 2;
constexpr int kNone = -100;

// Items each once, in the order they were found. A collector may stand on a base
// that holds items found earlier: an item of the base is not found again. Tables
// are read once and followed once: a table that many records name (or that names
// itself) adds its items the first time, and only the first reason is kept anyway.
class Collector {
public:
    explicit Collector(const ItemReader* read = nullptr, const Collector* base = nullptr) : read_(read), base_(base) {}

    void Add(const std::string& tag, int number, Owner owner, std::string_view why) {
        const uint64_t key = Key(tag, number);
        if (base_ && base_->seen_.count(key)) return;
        if (!seen_.insert(key).second) return;
        items_.push_back(RequiredItem{tag, number, owner, std::string(why)});
    }
    // Module 4's items by their module-relative numbers. A table's number outside
    // 0..999 names another module's item (or none) and is not followed.
    void Local(const std::string& tag, int number, Owner owner, std::string_view why) {
        if (number < 0 || number > 999) return;
        Add(tag, kModule4 + number, owner, why);
    }
    void LocalRange(const std::string& tag, int first, int last, Owner owner, std::string_view why) {
        for (int n = first; n <= last; ++n) Local(tag, n, owner, why);
    }
    std::optional<std::vector<uint8_t>> Read(const std::string& tag, int local) const {
        if (!read_) return std::nullopt;
        return (*read_)(tag, kModule4 + local);
    }
    // The values of an 'IN#' table (its count word dropped); empty when absent.
    const std::vector<int>& TableValues(int table) {
        auto [at, added] = tables_.try_emplace(table);
        if (added) at->second = ReadTable(table);
        return at->second;
    }
    // What a followed table is read as: the same table may be both.
    enum class As { kDirections, kReward };
    // True the first time a table is followed as `as` from another one.
    bool FirstFollow(As as, int table) { return followed_.insert({as, table}).second; }
    const std::vector<RequiredItem>& Items() const { return items_; }
    std::vector<RequiredItem> Take() { return std::move(items_); }

private:
    // An item as one number: its tag (resource tags have at most four characters)
    // and its number.
    static uint64_t Key(const std::string& tag, int number) {
        uint64_t packed = 0;
        for (size_t i = 0; i < tag.size() && i < 4; ++i) packed = packed << 8 | static_cast<uint8_t>(tag[i]);
        return packed << 32 | static_cast<uint32_t>(number);
    }
    std::vector<int> ReadTable(int table) const {
        std::vector<int> values;
        auto bytes = Read("IN#", table);
        if (!bytes || bytes->size() < 2) return values;
        const size_t count = static_cast<size_t>(std::max(0, int{le::S16(*bytes, 0)}));
        values.reserve(std::min(count, bytes->size() / 2 - 1));
        for (size_t i = 0; i < count && 2 + 2 * i + 2 <= bytes->size(); ++i) values.push_back(le::S16(*bytes, 2 + 2 * i));
        return values;
    }

    const ItemReader* read_;
    const Collector* base_;
    std::unordered_set<uint64_t> seen_;
    std::map<int, std::vector<int>> tables_;
    std::set<std::pair<As, int>> followed_;
    std::vector<RequiredItem> items_;
};

void EngineItems(Collector& c) {
    c.Add("PAL", 0, Owner::kScene, "the title palette");
    c.Add("SPR", 1, Owner::kScene, "the scanning highlight");
    c.Add("SPR", 100, Owner::kScene, "the about box of the other grade");
    c.Add("SPR", 101, Owner::kScene, "the about box");
    c.Add("SND", 575, Owner::kSound, "the volume preview of the adult options");
    c.Add("SPR", 200, Owner::kScene, "the slider thumb of the adult options");
    for (int icon : {201, 202, 204, 205}) c.Add("SPR", icon, Owner::kScene, "an icon of the adult options");
    c.Local("PAL", 0, Owner::kScene, "the scene palette");
    c.Local("PNT", 1, Owner::kScene, "the scene size");
    c.Local("SPR", 0, Owner::kScene, "the free-walk backdrop");
    c.Local("HT#", 0, Owner::kScene, "the sprite origins");
    c.Local("SP#", 0, Owner::kScene, "the hot spot list");
    c.LocalRange("SPT", 1, 4, Owner::kScene, "hot spots 1..4 of the activity");
    c.Local("SND", 991, Owner::kSound, "the entry jingle");
    c.Local("SND", 990, Owner::kSound, "the intro sound");
    // The corner buttons' images share their numbers with the field's walls.
    c.LocalRange("SPR", 100, 107, Owner::kField, "corner buttons (the field's walls)");
}

void SceneItems(Collector& c) {
    for (int base = 10; base <= 34; base += 4) c.LocalRange("SPR", base, base + 2, Owner::kScene, "a direction button");
    c.LocalRange("SPR", 113, 119, Owner::kScene, "a direction button's label");
    c.LocalRange("SPR", 890, 893, Owner::kScene, "the set buttons");
    c.LocalRange("SPR", 989, 990, Owner::kScene, "the exit button");
    c.Local("SPR", 840, Owner::kScene, "the guided-walk backdrop");
    c.LocalRange("SPR", 842, 843, Owner::kScene, "the button panels of guided walk");
    for (int s : {819, 820, 825}) c.Local("SPR", s, Owner::kScene, "character A");
    c.Local("SPR", 800, Owner::kScene, "character B at rest");
    c.LocalRange("SPR", 810, 811, Owner::kScene, "the sidekick");
    for (int a : {801, 802, 803}) c.Local("ANI", a, Owner::kScene, "a clue's character script");
    c.LocalRange("ANI", 920, 925, Owner::kScene, "character A's praise");
    c.LocalRange("ANI", 930, 935, Owner::kScene, "character B's praise");
    c.LocalRange("ANI", 940, 943, Owner::kScene, "character A's idle prompt");
    c.LocalRange("ANI", 945, 948, Owner::kScene, "character B's idle prompt");
}

void SoundItems(Collector& c) {
    for (int s : {1, 6, 20, 21, 22, 23, 24, 30, 31, 50, 52, 53, 54, 58, 880}) {
        c.Local("SND", s, Owner::kSound, "a sound of the activity");
    }
    c.LocalRange("SND", 10, 16, Owner::kSound, "a direction button's spoken name");
    std::vector<int> spoken = {25, 877, 830, 831, 832, 833, 840, 620, 715, 955, 975};
    for (int s = 802; s <= 823; ++s) spoken.push_back(s);
    for (int s = 841; s <= 849; ++s) spoken.push_back(s);
    for (int s = 860; s <= 865; ++s) spoken.push_back(s);
    for (int s = 871; s <= 875; ++s) spoken.push_back(s);
    for (int s : spoken) {
        c.Local("SND", s, Owner::kSound, "a line character B says");
        c.Local("CUE", s, Owner::kSound, "the lip-sync of a line character B says");
    }
    c.LocalRange("IST", 800, 801, Owner::kSound, "the written clue lines");
}

void FieldItems(Collector& c) {
    for (int t : {210, 220, 230, 240, 250, 790, 791, 795, 796, 797, 798}) c.Local("IN#", t, Owner::kField, "a field table");
    c.LocalRange("SPR", 38, 55, Owner::kField, "the walker's figure and map marker");
    c.LocalRange("SPR", 57, 62, Owner::kField, "the compass, figure and turn indicator");
    c.LocalRange("SPR", 64, 65, Owner::kField, "the side hints");
    c.LocalRange("SPR", 67, 79, Owner::kField, "a marble");
    c.LocalRange("SPR", 80, 127, Owner::kField, "the view's ground, walls and horizon");
    for (int s : {844, 898, 899, 951, 952, 953, 954}) c.Local("SPR", s, Owner::kField, "a field picture");
    for (int goal : {620, 715, 955, 975}) c.Local("SPR", goal + 1, Owner::kField, "a goal object's map icon");
    c.Local("ANI", 453, Owner::kField, "the collect flash");
    c.Local("ANI", 780, Owner::kField, "the walker's collect animation");
}

// Size steps that the view tables give to items, and the sprites they make.
void ViewTableItems(Collector& c) {
    const std::vector<int>& marbles = c.TableValues(220);
    for (size_t i = 2; i < marbles.size(); i += 3) {
        int step = marbles[i];
        if (step == kNone) continue;
        c.Local("SPR", 66 + step, Owner::kField, "a marble size in table 220");
        for (int goal : {620, 715, 955, 975}) c.Local("SPR", goal + step, Owner::kField, "a goal object size in table 220");
    }
    const std::vector<int>& blockers = c.TableValues(250);
    for (size_t i = 2; i < blockers.size(); i += 3) {
        if (blockers[i] != kNone) c.Local("SPR", 845 + blockers[i], Owner::kField, "a blocker size in table 250");
    }
    const std::vector<int>& grounds = c.TableValues(230);
    for (size_t i = 64; i < grounds.size() && i < 4 * 64; ++i) {
        c.Local("SPR", grounds[i], Owner::kField, "a turn ground in table 230");
        c.Local("SPR", 85 + grounds[i], Owner::kField, "a turn ground in table 230");
    }
    const std::vector<int>& trail = c.TableValues(240);
    for (size_t i = 2; i < trail.size(); i += 3) {
        if (trail[i] != kNone) c.Local("SPR", trail[i], Owner::kField, "a footprint in table 240");
    }
}

// Puzzles name their direction lists and rewards; rewards name their scripts.
void PuzzleItems(Collector& c) {
    for (int table : {790, 791}) {
        const std::vector<int>& records = c.TableValues(table);
        for (size_t i = 0; i + 13 <= records.size(); i += 13) {
            int p = records[i];
            if (!c.FirstFollow(Collector::As::kDirections, 800 + p)) continue;
            c.Local("IN#", 800 + p, Owner::kField, "the direction list of puzzle " + std::to_string(p));
            const std::string clue = "puzzle " + std::to_string(p) + "'s clue";
            for (int s : c.TableValues(800 + p)) c.Local("SND", s, Owner::kSound, clue);
        }
    }
    for (int table : {797, 798}) {
        const std::vector<int>& records = c.TableValues(table);
        for (size_t i = 0; i + 4 <= records.size(); i += 4) {
            int n = records[i + 1];
            for (int k = 0; k < n && k < 2; ++k) {
                int r = records[i + 2 + static_cast<size_t>(k)];
                if (!c.FirstFollow(Collector::As::kReward, 500 + r)) continue;
                c.Local("IN#", 500 + r, Owner::kField, "reward " + std::to_string(r));
                const std::string scene = "reward " + std::to_string(r) + "'s scene";
                for (int script : c.TableValues(500 + r)) {
                    if (script != 0) c.Local("ANI", script, Owner::kField, scene);
                }
            }
        }
    }
}

// What present scripts and lip-sync tables show and play. Numbers of 1000 or more
// (another module's) and the "no sprite" number are not followed.
void NamedByScriptsAndCues(Collector& c, const RequiredItem& item) {
    if (item.number < kModule4 || (item.tag != "ANI" && item.tag != "CUE")) return;
    const int local = item.number - kModule4;
    auto bytes = c.Read(item.tag, local);
    if (!bytes) return;
    const std::string who = item.tag + " " + std::to_string(local);
    if (item.tag == "ANI") {
        for (const AniRecord& r : ParseAniItem(*bytes)) {
            int value = static_cast<int32_t>(r.operand);
            bool sprite = r.opcode == AI_SET_SPRITE || r.opcode == AI_SWAP_SPRITE;
            bool sound = r.opcode == AI_PLAY_SOUND || r.opcode == AI_PLAY_ON_CHANNEL;
            if (sprite && value != kNoSprite && value >= 0 && value < 1000) {
                c.Local("SPR", value, item.owner, "shown by " + who);
            }
            if (sound && value != 0 && value > -1000 && value < 1000) {
                c.Local("SND", value < 0 ? -value : value, Owner::kSound, "played by " + who);
            }
        }
        return;
    }
    for (const Cue& cue : ParseCueItem(*bytes)) {
        if (cue.sprite >= 0 && cue.sprite < 1000 && cue.sprite != kNoSprite) {
            c.Local("SPR", cue.sprite, Owner::kScene, "a mouth shape named by " + who);
        }
    }
}

}  // namespace

const char* OwnerName(Owner owner) {
    switch (owner) {
        case Owner::kScene: return "scene";
        case Owner::kSound: return "sound";
        case Owner::kField: return "field";
    }
    return "?";
}

// The items named whatever the data holds, the same for every check: found once.
const Collector& FixedItems() {
    static const Collector fixed = [] {
        Collector c;
        EngineItems(c);
        SceneItems(c);
        SoundItems(c);
        FieldItems(c);
        return c;
    }();
    return fixed;
}

// The scripts and lip-sync tables among them, which name further items.
const std::vector<RequiredItem>& FixedScriptsAndCues() {
    static const std::vector<RequiredItem> followed = [] {
        std::vector<RequiredItem> items;
        for (const RequiredItem& item : FixedItems().Items()) {
            if (item.number >= kModule4 && (item.tag == "ANI" || item.tag == "CUE")) items.push_back(item);
        }
        return items;
    }();
    return followed;
}

std::vector<RequiredItem> ItemsNamedByData(const ItemReader& read) {
    const Collector& fixed = FixedItems();
    Collector c(&read, &fixed);
    ViewTableItems(c);
    PuzzleItems(c);
    // Scripts and lip-sync tables name only sprites and sounds, which name nothing:
    // the items found so far are all that is followed.
    for (const RequiredItem& item : FixedScriptsAndCues()) NamedByScriptsAndCues(c, item);
    const size_t named = c.Items().size();
    for (size_t i = 0; i < named; ++i) {
        const RequiredItem item = c.Items()[i];  // a copy: adding moves the list
        NamedByScriptsAndCues(c, item);
    }
    return c.Take();
}

std::vector<RequiredItem> RequiredItems(const ItemReader& read) {
    std::vector<RequiredItem> items = FixedItems().Items();
    std::vector<RequiredItem> named = ItemsNamedByData(read);
    items.insert(items.end(), std::make_move_iterator(named.begin()), std::make_move_iterator(named.end()));
    return items;
}

}  // namespace restool
