// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity/RewardScene.h"

#include <memory>

#include "activity/AnimOperands.h"
#include "activity/IntTable.h"
#include "activity/WalkTrace.h"
#include "activity/Walker.h"
#include "calls/VtrCalls.h"
#include "sprites/core/AnimInstr.h"

namespace {

constexpr uint32_t kAniTag = 0x414E49;  // "ANI"

// The item's own copy, freed through the calls however the walk ends.
struct LoadedData {
    void operator()(uint8_t* p) const { VtrFreeData(p); }
};

// Reads reward table kFirstTable + reward and keeps at most its first kMaxScripts values, fewer
// when the table is shorter; zero entries are kept, and callers skip them.
std::vector<int16_t> SceneScripts(int16_t reward) {
    const IntTable table = IntTable::Load(static_cast<int16_t>(RewardScene::kFirstTable + reward));
    std::vector<int16_t> scripts;
    for (size_t k = 0; k < RewardScene::kMaxScripts && k < table.Size(); ++k) scripts.push_back(table.At(k));
    return scripts;
}

// The caller owns the returned animation and must free it with VtrDeleteAnim, as Play does once
// the scene ends.
CVtrAnim* NewSceneAnim(int16_t script) {
    CVtrAnim* anim = VtrCreateAnim(0, 0, kNoSprite);
    VtrAnimClip(anim, &FirstPersonView::kViewRect);
    VtrAnimScript(anim, script);
    return anim;
}

}  // namespace

// Takes the operand's low 16 bits as the number, so a negative sound keeps its sign. Only
// AI_SET_SPRITE adds a sprite, not AI_SWAP_SPRITE.
ScriptPreloads PreloadsOf(std::span<const uint8_t> item) {
    ScriptPreloads out;
    for (const AniRecord& record : ParseAniItem(item)) {
        const auto number = static_cast<int16_t>(record.operand & 0xFFFF);
        if (record.opcode == AI_SET_SPRITE) out.sprites.push_back(number);
        else if (record.opcode == AI_PLAY_SOUND || record.opcode == AI_PLAY_ON_CHANNEL) out.sounds.push_back(number);
    }
    return out;
}

void RewardScene::Preload(int16_t reward) {
    for (int16_t script : SceneScripts(reward)) {
        if (script == 0) continue;
        uint32_t size = 0;
        // The deleter frees the loaded bytes on every path, including each continue below.
        const std::unique_ptr<uint8_t, LoadedData> data(VtrLoadData(kAniTag, script, &size));
        if (!data) continue;
        const ScriptPreloads preloads = PreloadsOf(std::span<const uint8_t>(data.get(), size));
        for (int16_t sprite : preloads.sprites) VtrPreloadSprite(sprite);
        for (int16_t sound : preloads.sounds) VtrPreloadSound(sound);
    }
}

void RewardScene::Play(int16_t reward, Walker& walker) {
    TraceEvent("reward", {{"number", reward}});
    const std::vector<int16_t> scripts = SceneScripts(reward);
    std::vector<CVtrAnim*> made;
    for (size_t k = 0; k < scripts.size(); ++k) {
        // The walker's figure stands in front of the scene's first two pictures.
        if (k == kFigureScript) walker.figure.ToFront();
        const int16_t script = scripts[k];
        if (script == 0) continue;
        // This script runs on the walker's existing figure, so it is not put in made and is never
        // deleted here.
        if (k == kFigureScript) VtrAnimScript(walker.figure.inView, script);
        else made.push_back(NewSceneAnim(script));
    }
    // A table too short to reach kFigureScript still brings the figure forward.
    if (scripts.size() <= kFigureScript) walker.figure.ToFront();
    while (VtrAnimStatus(VtrAllAnims()) == 0 || VtrIsPlaying(-1)) VtrWait(1);
    for (CVtrAnim* anim : made) VtrDeleteAnim(anim);
}
