// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity call interface: the flat calls through which activity code drives
// the engine. Each reaches the one engine through theEngine, passes every resource
// number through ResolveResId (sound numbers keep their sign) and turns scene
// coordinates into screen coordinates by adding the scene origin.
//
// User-interface thread only, while the engine exists. Every call that takes an
// animation does nothing when given null.

#include <cstdint>
#include <string>

#include "engine/CallState.h"

class CVtrAnim;
class CText;

// A rectangle of four signed 16-bit values in scene coordinates.
struct VtrRect16 {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

// The "every animation" value of the calls that accept one: a marker animation
// that is in no list and never steps or draws.
CVtrAnim* VtrAllAnims();

using VtrSpotHandler = void (*)(int number);
using VtrIdleRoutine = void (*)();

// The frame delay the "show" calls append; 2 ticks again on every module entry.
inline constexpr int16_t kVtrDefaultFrameDelay = CallState::kDefaultFrameDelay;
void VtrResetDefaults();

// Screen, time and input.
uint32_t VtrTicks();
void VtrRefresh(int16_t transition);
// The transition a refresh uses: 0-5 and 7-10 as asked, any other code 0.
int16_t VtrRefreshTransition(int16_t transition);
void VtrWait(uint32_t ticks);
int16_t VtrRandom(int16_t n);
// Seeds the generator with the low 16 bits of a millisecond clock value, sign-extended.
void VtrSeedRandom(uint32_t milliseconds);
void VtrFlushInput();
void VtrBeginBusy();
void VtrEndBusy();
int16_t VtrPeekClick(int16_t remove);
void VtrRequestBack();
// Whether the child may leave the program: the adult options' exit setting (off
// under the classroom lock).
bool VtrExitAllowed();
void VtrSetBackButton(int16_t active);
void VtrShowBackdrop(int16_t picture);
void VtrSetRect16(VtrRect16* rect, int16_t left, int16_t top, int16_t right, int16_t bottom);

// Resources. VtrLoadData answers a buffer of the whole item (its size in *size when
// size is not null), or null; free it with VtrFreeData.
uint8_t* VtrLoadData(uint32_t tag, int16_t number, uint32_t* size = nullptr);
void VtrFreeData(uint8_t* buffer);
// Whether the title's files hold the item, numbered as VtrLoadData takes it (the
// file of another module's number is opened when the title has it).
int16_t VtrItemExists(uint32_t tag, int16_t number);
// Tells that an item of the title's data is damaged, in the damaged-file message
// naming the file of item number's module; what says which item and how.
void VtrReportDamagedItem(int16_t number, const std::string& what);
void VtrGetListString(std::string* out, int16_t list, int16_t n);
int16_t VtrPreloadSprite(int16_t sprite);
void VtrDropSprite(int16_t sprite);

// Animations. The Status, Skip and Clear calls also take VtrAllAnims().
CVtrAnim* VtrCreateAnim(int16_t x, int16_t y, int16_t sprite);
void VtrDeleteAnim(CVtrAnim* anim);
void VtrAnimInstr(CVtrAnim* anim, int16_t opcode, uint32_t operand);
void VtrAnimScript(CVtrAnim* anim, int16_t script);
void VtrAnimSetSprite(CVtrAnim* anim, int16_t sprite);
void VtrAnimShow(CVtrAnim* anim, int16_t sprite);
void VtrAnimShowAt(CVtrAnim* anim, int16_t sprite, int16_t x, int16_t y);
void VtrAnimMoveTo(CVtrAnim* anim, int16_t x, int16_t y);
void VtrAnimWait(CVtrAnim* anim, int16_t ticks);
void VtrAnimWaitSound(CVtrAnim* anim, int16_t sound);
int16_t VtrAnimStatus(CVtrAnim* anim);
void VtrAnimWaitDone(CVtrAnim* anim);
void VtrAnimSkip(CVtrAnim* anim);
void VtrAnimClear(CVtrAnim* anim);
void VtrAnimToFront(CVtrAnim* anim);
int16_t VtrAnimX(CVtrAnim* anim);
void VtrAnimClip(CVtrAnim* anim, const VtrRect16* clip);
// A 16-bit pair count, then that many (from, to) byte pairs; null drops the remap.
void VtrAnimRemap(CVtrAnim* anim, const uint8_t* table);
// Lip-synchronised speech of a 0-terminated sound list; answers 1 when cut short.
int16_t VtrSpeak(CVtrAnim* anim, int16_t interruptible, int16_t removeClick, int* channelOut,
                 const int16_t* sounds);

// Hot spots, text, idle tasks and scanning.
void VtrSetSpotHandler(int16_t spot, VtrSpotHandler handler);
void VtrSetTextFont(int16_t font);
void VtrSetTextColours(int16_t foreground, int16_t background, int16_t style);
CText* VtrCreateText(const char* text, const VtrRect16* rect, int16_t flags);
void VtrSetText(CText* text, const char* newText);
void VtrMoveText(CText* text, const VtrRect16* rect);
void VtrDeleteText(CText* text);
void VtrStartIdle(int16_t units, VtrIdleRoutine routine);
void VtrRestartIdle(VtrIdleRoutine routine);
void VtrRemoveIdle(VtrIdleRoutine routine);
// The slot index of the target, -1 when the table was full.
int VtrAddScanAnim(int position, CVtrAnim* anim, int dx, int dy, int16_t refreshFirst, int16_t enabled);
int VtrAddScanSpot(int position, int16_t spot, int dx, int dy, int16_t refreshFirst, int16_t enabled);
void VtrClearScanTargets();
// The spoken name of a scan target (a module-relative sound number, 0: none), said as
// the highlight reaches it while "Speak each choice" is on; target: a slot index
// VtrAddScanAnim or VtrAddScanSpot answered.
void VtrSetScanName(int target, int16_t sound);
int16_t VtrIsScanning();

// Sounds (voices 1..8; -1 asks about every voice).
void VtrStopAllSounds();
int VtrPlaySoundOn(int16_t sound, int voice);
int VtrPlaySound(int16_t sound);
void VtrPreloadSound(int16_t sound);
void VtrFreeSounds();
int16_t VtrIsPlaying(int voice);
int16_t VtrHasVolumeControl();
// Plays at a volume (percent) and waits for the end or a click or key.
void VtrPlaySoundAndWait(int16_t sound, int16_t percent);
