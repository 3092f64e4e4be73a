// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/RequiredItems.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "activity/PraiseReplies.h"
#include "base/ByteOrder.h"
#include "content/SoundNames.h"
#include "sprites/core/AnimInstr.h"
#include "sprites/speech/Speech.h"
#include "sprites/spots/SpotList.h"
#include "titledata/Goals.h"
#include "titledata/MarbleSprites.h"

namespace titledata {

namespace {

constexpr int kModule4 = 4000;
constexpr int kNoSprite = 2;      // a sprite number n x 1000 + 2 shows no sprite
constexpr int kSharedSprite = 1;  // n x 1000 + 1 is module 0's sprite 1
constexpr int kNone = -100;
constexpr bool kEssential = true;

// Item keys seen, in one flat table (open addressing, linear probing): a node per
// key would be an allocation per item found, and a damaged table names hundreds.
class KeySet {
public:
    bool Contains(uint64_t key) const { return !slots_.empty() && slots_[Slot(key)] == key; }
    // True when the key was not in the set.
    bool Insert(uint64_t key) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        uint64_t& slot = slots_[Slot(key)];
        if (slot == key) return false;
        slot = key;
        ++used_;
        return true;
    }

private:
    static constexpr uint64_t kEmpty = 0;  // no key: every tag has a character

    // Where the key is, or the empty slot where it would go.
    size_t Slot(uint64_t key) const {
        const size_t mask = slots_.size() - 1;
        size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots_[at] != kEmpty && slots_[at] != key) at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<uint64_t> old = std::move(slots_);
        slots_.assign(std::max<size_t>(64, 2 * old.size()), kEmpty);
        for (uint64_t key : old) {
            if (key != kEmpty) slots_[Slot(key)] = key;
        }
    }

    std::vector<uint64_t> slots_;  // a power of two in size, at most half full
    size_t used_ = 0;
};

// The item of the data that names another: its tag and absolute number.
struct Namer {
    const char* tag = "";
    int number = 0;
};

// Why an item is required: a fixed text, or one with a number in it ("reward 7's
// scene"), made into text only when an item is found for it, and the item of the
// data that names it, if any. Damaged tables name hundreds of rewards and puzzles,
// most of whose items are out of range or found already: text for each would be
// strings made and thrown away.
struct Reason {
    static constexpr int kNoNumber = INT_MIN;
    Reason(const char* text) : before(text) {}  // implicit: a fixed text is a reason as it stands
    Reason(std::string_view first, int n, std::string_view then, Namer namer = {})
        : before(first), number(n), after(then), by(namer) {}

    std::string_view before;
    int number = kNoNumber;
    std::string_view after;
    Namer by;
};

// An 'IN#' table read in place over its item's bytes: the count word, cut to the
// whole values present (a negative count gives none), and the values after it.
// A table of a damaged file can be as long as the file; copying its values out
// would cost more than all that is done with them.
class TableView {
public:
    TableView() = default;
    explicit TableView(std::span<const uint8_t> item) {
        if (item.size() < 2) return;
        const int count = le::S16(item, 0);
        values_ = item.subspan(2);
        size_ = count > 0 ? std::min(static_cast<size_t>(count), values_.size() / 2) : 0;
    }
    size_t size() const { return size_; }
    int operator[](size_t i) const { return le::S16(values_, 2 * i); }

private:
    std::span<const uint8_t> values_;
    size_t size_ = 0;
};

// Items each once, in the order they were found. A collector may stand on a base
// that holds items found earlier: an item of the base is not found again. Tables
// are read once and followed once: a table that many records name (or that names
// itself) adds its items the first time, and only the first reason is kept anyway.
// A reason with a number becomes text the list keeps, once for the items found
// for it one after the other.
class Collector {
public:
    explicit Collector(const ItemReader* read = nullptr, const Collector* base = nullptr) : read_(read), base_(base) {}

    void Add(std::string_view tag, int number, Owner owner, const Reason& why, bool essential = false) {
        const uint64_t key = Key(tag, number);
        if (base_ && base_->seen_.Contains(key)) return;
        if (!seen_.Insert(key)) return;
        list_.Add(RequiredItem{std::string(tag), number, owner, Text(why), why.by.tag, why.by.number, essential});
    }
    // Module 4's items by their module-relative numbers. A number that a table
    // makes (a table's number plus a record's value) outside 0..999 is damage that
    // the activity's bounds checks catch, and is not followed.
    void Local(std::string_view tag, int number, Owner owner, const Reason& why, bool essential = false) {
        if (number < 0 || number > 999) return;
        Add(tag, kModule4 + number, owner, why, essential);
    }
    void LocalRange(std::string_view tag, int first, int last, Owner owner, const Reason& why,
                    bool essential = false) {
        for (int n = first; n <= last; ++n) Local(tag, n, owner, why, essential);
    }
    // An item that a number in the data names, as the engine resolves it: below
    // 1000 module 4's own, 1000 and above that module's item (another module's
    // number is followed too: its file must hold it); a negative number names none.
    void Named(std::string_view tag, int value, Owner owner, const Reason& why) {
        if (value < 0) return;
        Add(tag, value < 1000 ? kModule4 + value : value, owner, why);
    }
    // A sprite number: "no sprite" names none, the shared sprite is module 0's.
    void Sprite(int value, Owner owner, const Reason& why) {
        if (value < 0 || value % 1000 == kNoSprite) return;
        if (value % 1000 == kSharedSprite) return Add("SPR", kSharedSprite, owner, why);
        Named("SPR", value, owner, why);
    }
    // A sound number: a negative one plays module 4's sound backwards.
    void Sound(int value, const Reason& why) {
        if (value == 0) return;
        if (value < 0) return Add("SND", kModule4 + (-value) % 1000, Owner::kSound, why);
        Named("SND", value, Owner::kSound, why);
    }
    std::optional<std::span<const uint8_t>> Read(const std::string& tag, int local) const {
        if (!read_) return std::nullopt;
        return (*read_)(tag, kModule4 + local);
    }
    // The values of an 'IN#' table, read once; none when absent. Only present
    // tables are kept: a damaged table names many absent ones.
    TableView TableValues(int table) {
        if (!tablesRead_.Insert(Key("IN#", table))) {
            auto found = tables_.find(table);
            return found == tables_.end() ? TableView() : TableView(found->second);
        }
        auto bytes = Read("IN#", table);
        if (!bytes) return {};
        tables_.emplace(table, *bytes);
        return TableView(*bytes);
    }
    // What a followed table is read as: the same table may be both.
    enum class As { kDirections, kReward };
    // True the first time a table of module 4 is followed as `as` from another one;
    // a number outside 0..999 (another module's table, or none) is never followed.
    bool FirstFollow(As as, int table) {
        if (table < 0 || table > 999) return false;
        return followed_.Insert(uint64_t{static_cast<uint32_t>(as) + 1} << 32 | static_cast<uint32_t>(table));
    }
    const std::vector<RequiredItem>& Items() const { return list_.Items(); }
    RequiredItemList Take() { return std::move(list_); }

private:
    // An item as one number: its tag (resource tags have at most four characters)
    // and its number.
    static uint64_t Key(std::string_view tag, int number) {
        uint64_t packed = 0;
        for (size_t i = 0; i < tag.size() && i < 4; ++i) packed = packed << 8 | static_cast<uint8_t>(tag[i]);
        return packed << 32 | static_cast<uint32_t>(number);
    }
    // The reason's text: a fixed one as it is, one with a number made and kept
    // (the last one made is used again while the same reason finds more items).
    std::string_view Text(const Reason& why) {
        if (why.number == Reason::kNoNumber) return why.before;
        const bool same = lastReason_ && lastReason_->number == why.number && lastReason_->before == why.before &&
                          lastReason_->after == why.after;
        if (!same) {
            std::string text(why.before);
            text.append(std::to_string(why.number)).append(why.after);
            lastText_ = list_.Keep(std::move(text));
            lastReason_ = why;
        }
        return lastText_;
    }
    const ItemReader* read_;
    const Collector* base_;
    KeySet seen_;
    KeySet tablesRead_;
    std::map<int, std::span<const uint8_t>> tables_;  // the present tables read, by number
    KeySet followed_;
    RequiredItemList list_;
    std::optional<Reason> lastReason_;
    std::string_view lastText_;
};

void EngineItems(Collector& c) {
    c.Add("PAL", 0, Owner::kScene, "the title palette");
    c.Add("SPR", 1, Owner::kScene, "the scanning highlight");
    c.Add("SPR", 100, Owner::kScene, "the about box of the other grade");
    c.Add("SPR", 101, Owner::kScene, "the about box");
    c.Add("SND", sounds::kVolumePreview, Owner::kSound, "the volume preview of the adult options");
    c.Add("SPR", 200, Owner::kScene, "the slider thumb of the adult options");
    for (int icon : {201, 202, 204, 205}) c.Add("SPR", icon, Owner::kScene, "an icon of the adult options");
    c.Local("PAL", 0, Owner::kScene, "the scene palette", kEssential);
    c.Local("PNT", 1, Owner::kScene, "the scene size", kEssential);
    c.Local("SPR", 0, Owner::kScene, "the free-walk backdrop");
    c.Local("HT#", 0, Owner::kScene, "the sprite origins");
    c.Local("SP#", 0, Owner::kScene, "the hot spot list", kEssential);
    // Hot spot 1 is the only way into guided walk.
    c.LocalRange("SPT", 1, 4, Owner::kScene, "one of hot spots 1..4 of the activity", kEssential);
    c.Local("SND", sounds::kEntryJingle, Owner::kSound, "the entry jingle");
    c.Local("SND", sounds::kIntroTune, Owner::kSound, "the intro sound");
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
    for (int s : {sounds::kSwitch, sounds::kPress, sounds::kWelcome, sounds::kFreeHelp, sounds::kTurningHelp,
                  sounds::kCompassHelp, sounds::kSetBHelp, sounds::kBump, sounds::kFlash, sounds::kCollect, sounds::kStep,
                  sounds::kQuarterTurn, sounds::kHalfTurn, sounds::kBumpLaugh, sounds::kFootprintTap}) {
        c.Local("SND", s, Owner::kSound, "a sound of the activity");
    }
    c.LocalRange("SND", sounds::kNorthName, sounds::kNorthName + 6, Owner::kSound,
                 "a direction button's spoken name");
    std::vector<int> spoken = {sounds::kGuidedGreeting, sounds::kGuidedIntroduction, sounds::kKeepGoing,
                               sounds::kThenTurnRight,  sounds::kThenTurnLeft,        sounds::kLetsFind,
                               sounds::kOffYouGo};
    for (const titledata::GoalObject& goal : titledata::kGoalObjects) spoken.push_back(goal.number);
    for (int s = sounds::kNorthOne; s <= sounds::kTurnLeft; ++s) spoken.push_back(s);
    for (int s = sounds::kRedMarble; s < sounds::kRedMarble + titledata::kMarbleColours; ++s) spoken.push_back(s);
    for (int s = sounds::kFirstPraise; s < sounds::kFirstPraise + PraiseReplies::kPraiseCount; ++s) {
        spoken.push_back(s);
    }
    const int replies = PraiseReplies::kRepliesA + PraiseReplies::kRepliesB;
    for (int s = sounds::kFirstReplyA; s < sounds::kFirstReplyA + replies; ++s) spoken.push_back(s);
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
    c.LocalRange("SPR", titledata::kPlainMarbleIcon, titledata::kPlainMarbleIcon + 12, Owner::kField, "a marble");
    c.Local("SPR", titledata::kBoardMarble, Owner::kField, "the clue board's goal marble");
    for (int16_t colour = 0; colour < titledata::kMarbleColours; ++colour) {
        c.Local("SPR", titledata::MarbleIcon(colour, true), Owner::kField, "a patterned marble's map icon");
        c.Local("SPR", titledata::BoardMarble(colour, true), Owner::kField, "the clue board's patterned goal marble");
    }
    c.LocalRange("SPR", 80, 127, Owner::kField, "the view's ground, walls and horizon");
    for (int s : {844, 898, 899, 951, 952, 953, 954}) c.Local("SPR", s, Owner::kField, "a field picture");
    for (const titledata::GoalObject& goal : titledata::kGoalObjects) c.Local("SPR", goal.number + 1, Owner::kField, "a goal object's map icon");
    c.Local("ANI", 453, Owner::kField, "the collect flash");
    c.Local("ANI", 780, Owner::kField, "the walker's collect animation");
}

// Size steps that the view tables give to items, and the sprites they make.
void ViewTableItems(Collector& c) {
    const TableView marbles = c.TableValues(220);
    for (size_t i = 2; i < marbles.size(); i += 3) {
        int step = marbles[i];
        if (step == kNone) continue;
        c.Local("SPR", titledata::kPlainMarbleIcon - 1 + step, Owner::kField, "a marble size in table 220");
        for (int16_t colour = 0; colour < titledata::kMarbleColours; ++colour) {
            c.Local("SPR", titledata::MarbleIcon(colour, true) - 1 + step, Owner::kField,
                    "a patterned marble size in table 220");
        }
        for (const titledata::GoalObject& goal : titledata::kGoalObjects) {
            c.Local("SPR", goal.number + step, Owner::kField, "a goal object size in table 220");
        }
    }
    const TableView blockers = c.TableValues(250);
    for (size_t i = 2; i < blockers.size(); i += 3) {
        if (blockers[i] != kNone) c.Local("SPR", 845 + blockers[i], Owner::kField, "a blocker size in table 250");
    }
    const TableView grounds = c.TableValues(230);
    for (size_t i = 64; i < grounds.size() && i < 4 * 64; ++i) {
        c.Local("SPR", grounds[i], Owner::kField, "a turn ground in table 230");
        c.Local("SPR", 85 + grounds[i], Owner::kField, "a turn ground in table 230");
    }
    const TableView trail = c.TableValues(240);
    for (size_t i = 2; i < trail.size(); i += 3) {
        if (trail[i] != kNone) c.Local("SPR", trail[i], Owner::kField, "a footprint in table 240");
    }
}

// Puzzles name their direction lists and rewards; rewards name their scripts.
void PuzzleItems(Collector& c) {
    for (int table : {790, 791}) {
        const TableView records = c.TableValues(table);
        for (size_t i = 0; i + 13 <= records.size(); i += 13) {
            int p = records[i];
            if (!c.FirstFollow(Collector::As::kDirections, 800 + p)) continue;
            c.Local("IN#", 800 + p, Owner::kField, Reason("the direction list of puzzle ", p, ""));
            const Reason clue("puzzle ", p, "'s clue", {"IN#", kModule4 + 800 + p});
            const TableView directions = c.TableValues(800 + p);
            for (size_t i = 0; i < directions.size(); ++i) c.Sound(directions[i], clue);
        }
    }
    for (int table : {797, 798}) {
        const TableView records = c.TableValues(table);
        for (size_t i = 0; i + 4 <= records.size(); i += 4) {
            int n = records[i + 1];
            for (int k = 0; k < n && k < 2; ++k) {
                int r = records[i + 2 + static_cast<size_t>(k)];
                if (!c.FirstFollow(Collector::As::kReward, 500 + r)) continue;
                c.Local("IN#", 500 + r, Owner::kField, Reason("reward ", r, ""));
                const Reason scene("reward ", r, "'s scene", {"IN#", kModule4 + 500 + r});
                const TableView scripts = c.TableValues(500 + r);
                for (size_t i = 0; i < scripts.size(); ++i) {
                    if (scripts[i] != 0) c.Named("ANI", scripts[i], Owner::kField, scene);
                }
            }
        }
    }
}

// What present scripts and lip-sync tables show and play, each with the script or
// table that names it; "no sprite" names nothing.
void NamedByScriptsAndCues(Collector& c, const RequiredItem& item) {
    if (item.number / 1000 != kModule4 / 1000 || (item.tag != "ANI" && item.tag != "CUE")) return;
    const int local = item.number - kModule4;
    auto bytes = c.Read(item.tag, local);
    if (!bytes) return;
    if (item.tag == "ANI") {
        const Reason shown("shown by ANI ", local, "", {"ANI", item.number});
        const Reason played("played by ANI ", local, "", {"ANI", item.number});
        for (const AniRecord& r : ParseAniItem(*bytes)) {
            int value = static_cast<int32_t>(r.operand);
            bool sprite = r.opcode == AI_SET_SPRITE || r.opcode == AI_SWAP_SPRITE;
            bool sound = r.opcode == AI_PLAY_SOUND || r.opcode == AI_PLAY_ON_CHANNEL;
            if (sprite) c.Sprite(value, item.owner, shown);
            if (sound) c.Sound(value, played);
        }
        return;
    }
    const Reason mouth("a mouth shape named by CUE ", local, "", {"CUE", item.number});
    for (const Cue& cue : ParseCueItem(*bytes)) c.Sprite(cue.sprite, Owner::kScene, mouth);
}

// The origin table names the sprites it places, the hot spot list its hot spots.
void NamedByOriginsAndSpots(Collector& c) {
    if (auto origins = c.Read("HT#", 0)) {
        const Reason placed("placed by HT# ", 0, "", {"HT#", kModule4});
        for (size_t at = 0; at + 6 <= origins->size(); at += 6) c.Sprite(le::S16(*origins, at), Owner::kScene, placed);
    }
    if (auto spots = c.Read("SP#", 0)) {
        const Reason listed("listed by SP# ", 0, "", {"SP#", kModule4});
        for (uint16_t id : CSpotList::ParseSpotIds(*spots)) c.Named("SPT", id, Owner::kScene, listed);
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
            if (item.number / 1000 == kModule4 / 1000 && (item.tag == "ANI" || item.tag == "CUE")) items.push_back(item);
        }
        return items;
    }();
    return followed;
}

RequiredItemList ItemsNamedByData(const ItemReader& read) {
    const Collector& fixed = FixedItems();
    Collector c(&read, &fixed);
    ViewTableItems(c);
    PuzzleItems(c);
    NamedByOriginsAndSpots(c);
    // Scripts and lip-sync tables name only sprites and sounds, which name nothing:
    // the items found so far are all that is followed.
    for (const RequiredItem& item : FixedScriptsAndCues()) NamedByScriptsAndCues(c, item);
    const size_t named = c.Items().size();
    for (size_t i = 0; i < named; ++i) {
        const RequiredItem item = c.Items()[i];  // a copy (its reason a view): adding moves the list
        NamedByScriptsAndCues(c, item);
    }
    return c.Take();
}

RequiredItemList RequiredItems(const ItemReader& read) {
    RequiredItemList items;
    for (const RequiredItem& item : FixedItems().Items()) items.Add(item);
    items.Append(ItemsNamedByData(read));
    return items;
}

void RequiredItemList::Append(RequiredItemList&& other) {
    items_.insert(items_.end(), std::make_move_iterator(other.items_.begin()), std::make_move_iterator(other.items_.end()));
    reasons_.insert(reasons_.end(), std::make_move_iterator(other.reasons_.begin()),
                    std::make_move_iterator(other.reasons_.end()));
    other.items_.clear();
    other.reasons_.clear();
}

}  // namespace titledata
