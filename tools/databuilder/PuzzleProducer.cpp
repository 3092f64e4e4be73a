// SPDX-License-Identifier: GPL-3.0-or-later
// Guided walk's puzzles and rewards, from the text tables content/puzzles.tsv,
// content/rewards.tsv and content/reward_scenes.tsv.

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/databuilder/FieldTables.h"
#include "tools/databuilder/Producers.h"
#include "tools/databuilder/PuzzleTables.h"
#include "tools/databuilder/RewardScenes.h"

namespace databuilder {
namespace {

std::string ReadSource(const BuildContext& context, const std::string& name) {
    std::string path = context.ContentPath(name);
    // Read in binary mode so that the text reaches the parser byte for byte, with no line-ending
    // conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AddTable(ModuleData& module, int number, const std::vector<int16_t>& values) {
    // Goes through AddItem, so a second "IN#" with the same number from any producer throws
    // std::logic_error.
    module.AddItem("IN#", number, EncodeIntTable(values));
}

}  // namespace

void AddPuzzles(BuildContext& context, ModuleData& module4) {
    // Both tables are parsed before any item is added, so a damaged source throws before module4
    // is changed. The file name is passed to the parser along with the text.
    std::vector<Puzzle> puzzles = ParsePuzzles(ReadSource(context, "puzzles.tsv"), "puzzles.tsv");
    std::vector<RewardRotation> rewards = ParseRewardRotations(ReadSource(context, "rewards.tsv"), "rewards.tsv");
    PuzzleTables t = MakePuzzleTables(puzzles, rewards);
    AddTable(module4, 790, t.setA);
    AddTable(module4, 791, t.setB);
    AddTable(module4, 795, t.blockers);
    AddTable(module4, 796, t.decoys);
    AddTable(module4, 797, t.rewardsA);
    AddTable(module4, 798, t.rewardsB);
    // Direction tables take numbers 800 + p, so each p must keep the number within 0..999 and
    // clear of the other "IN#" numbers. "IST" 800 and 801 carry a different tag and do not clash.
    for (const auto& [p, sounds] : t.directions) AddTable(module4, 800 + p, sounds);
    // The reward scenes are parsed from their own table and added after all the puzzle tables.
    for (const RewardScene& scene : ParseRewardScenes(ReadSource(context, "reward_scenes.tsv"), "reward_scenes.tsv")) {
        AddRewardScene(module4, scene);
    }
}

}  // namespace databuilder
