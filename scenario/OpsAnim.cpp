// The instructions of the animation slots.  They only fill the slot
// records (and the mirror in CApp that a save keeps); the slots move and
// are drawn by the redraw of the timed wait (AnimSlotsDraw.cpp).  Each
// finishes in its frame and hands back to the script mode.
//
// A slot operand outside 0 to 9 makes an instruction do nothing, and so
// does a picture-slot index outside the shared picture table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "app/App.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "platform/Time.h"
#include "resource/Folders.h"
#include "scenario/AnimSlots.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/StagePictures.h"

using namespace script;
using namespace animslot;

namespace {

// Byte offsets of the operands.
constexpr int AT_SLOT = 2;
constexpr int AT_MASK_OR_MODE = 3;
constexpr int AT_CHANNELS = 4;       // eight 16-bit values, channels 0 to 7
constexpr int AT_FIXED_OR_RANGE = 20;
constexpr int AT_ANGLE = 24;
constexpr int AT_TIME = 28;
constexpr int AT_PHASE = 4;
constexpr int AT_ALPHA = 8;
constexpr int AT_ALPHA_PERIOD = 12;
constexpr int AT_PICTURE_W = 4;
constexpr int AT_PICTURE_H = 6;

// Longest inline name plus its terminator.
constexpr size_t NAME_BUFFER = 256;

void BackToScript()
{
    if (g_app) g_app->mode = MODE_SCRIPT;
}

int16_t Channel(const uint8_t* ins, int channel) { return S16(ins, AT_CHANNELS + 2 * channel); }

// The slot picture is read from a resource folder by the name as written;
// a file that does not load leaves a picture without pixels.
void LoadSlotPicture(int slot, uint32_t folderKind, const char* name)
{
    DeletePicture(slot);
    g_animImages[slot] = stage::LoadFromFolder(folderKind, name);
}

// The canvas of the masked slots and the mask picture of the wipe that
// shows it.  The canvas starts black.
void SwitchMaskOn(int maskId)
{
    stage::SetSlot(CDIB_COMPOSITE, stage::NewPlane(SCREEN_W, SCREEN_H, 0));
    const std::string file = MaskFileName(maskId);
    ReplaceEffectMask(file.empty() ? nullptr : file.c_str());
}

// trunc(sin(degrees) * level), in double precision.
int SineLevel(int64_t degrees, int level)
{
    return static_cast<int>(std::sin(static_cast<double>(degrees) * std::numbers::pi / 180.0) * level);
}

// One slot's current source rectangle stretched onto its current
// destination rectangle: by its own alpha scaled by the opacity when the
// picture has 32 bits, else blended at the opacity.
void DrawSettled(CDib* target, const CScenario& s, int slot, int opacity)
{
    const CDib* picture = g_animImages[slot];
    const int16_t* c = s.animCurrent[slot];
    if (target == nullptr) return;
    if (picture->GetBitDepth() == 32) {
        CDib::StretchAlphaBlendRect(target, c[CH_DST_X], c[CH_DST_Y], c[CH_DST_W], c[CH_DST_H], picture,
                                    c[CH_SRC_X], c[CH_SRC_Y], c[CH_SRC_W], c[CH_SRC_H], opacity);
    } else {
        CDib::StretchBlendRect(target, c[CH_DST_X], c[CH_DST_Y], c[CH_DST_W], c[CH_DST_H], picture, nullptr,
                               c[CH_SRC_X], c[CH_SRC_Y], c[CH_SRC_W], c[CH_SRC_H], opacity);
    }
}

}  // namespace

uint8_t* CScenario::OpNewPicture(uint8_t* ins)
{
    const int index = U8(ins, AT_SLOT);
    if (index < CDIB_COUNT) {
        // Working pictures start black, so that what a script does not
        // copy into them shows as black rather than as stale memory.
        stage::SetSlot(index, stage::NewPlane(U16(ins, AT_PICTURE_W), U16(ins, AT_PICTURE_H), 0));
    }
    BackToScript();
    return Next(ins);
}

uint8_t* CScenario::OpAnimImage(uint8_t* ins)
{
    const int slot = S8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        char name[NAME_BUFFER];
        CopyString(ins, name, sizeof name);
        if (g_app) {
            const std::string bare = StripDirectory(name);
            char* field = g_app->animImageNames[slot];
            std::memset(field, 0, APP_NAME_SIZE);
            std::memcpy(field, bare.data(), std::min<size_t>(bare.size(), APP_NAME_SIZE - 1));
        }
        LoadSlotPicture(slot, FOLDER_BMP, name);
    }
    BackToScript();
    return Next(ins);
}

uint8_t* CScenario::OpAnimImageChara(uint8_t* ins)
{
    const int slot = S8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        char name[NAME_BUFFER];
        CopyString(ins, name, sizeof name);
        LoadSlotPicture(slot, FOLDER_CHARA, name);
    }
    BackToScript();
    return Next(ins);
}

uint8_t* CScenario::OpAnimSet(uint8_t* ins)
{
    const int slot = U8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        slotIndex = static_cast<uint8_t>(slot);
        maskId = U8(ins, AT_MASK_OR_MODE);
        for (int ch = 0; ch < GEOMETRY_CHANNELS; ++ch) {
            animStart[slot][ch] = Channel(ins, ch);
            animCurrent[slot][ch] = Channel(ins, ch);
        }
        animFixedAngle[slot] = I32(ins, AT_FIXED_OR_RANGE);
        animStartAngle[slot] = I32(ins, AT_ANGLE);
        animCurrentAngle[slot] = I32(ins, AT_ANGLE);
        animGateTime[slot] = I32(ins, AT_TIME);
        if (maskId != 0) SwitchMaskOn(maskId);
    }
    BackToScript();
    return Next(ins);
}

uint8_t* CScenario::OpAnimMove(uint8_t* ins)
{
    const int slot = U8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        slotIndex = static_cast<uint8_t>(slot);
        animMode[slot] = U8(ins, AT_MASK_OR_MODE);
        for (int ch = 0; ch < GEOMETRY_CHANNELS; ++ch) animEnd[slot][ch] = Channel(ins, ch);
        animRange[slot] = I32(ins, AT_FIXED_OR_RANGE);
        animEndAngle[slot] = I32(ins, AT_ANGLE);
        animMoveDuration[slot] = I32(ins, AT_TIME);
        if (g_app) {
            for (int ch = 0; ch < GEOMETRY_CHANNELS; ++ch) g_app->animEndRect[ch][slot] = Channel(ins, ch);
        }
    }
    BackToScript();
    return Next(ins);
}

uint8_t* CScenario::OpAnimAlpha(uint8_t* ins)
{
    const int slot = U8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        slotIndex = static_cast<uint8_t>(slot);
        animPhaseTo[slot] = I32(ins, AT_PHASE);
        animEnd[slot][CH_ALPHA] = S16(ins, AT_ALPHA);
        animAlphaPeriod[slot] = I32(ins, AT_ALPHA_PERIOD);
        if (g_app) g_app->animEndAlpha[slot] = S16(ins, AT_ALPHA);
        animAlphaStart[slot] = platform::NowMs();
        animAlphaActive[slot] = 1;
    }
    BackToScript();
    return Next(ins);
}

uint8_t* CScenario::OpAnimParams(uint8_t* ins)
{
    const int slot = U8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        slotIndex = static_cast<uint8_t>(slot);
        animPhaseFrom[slot] = I32(ins, AT_PHASE);
        animStart[slot][CH_ALPHA] = S16(ins, AT_ALPHA);
    }
    BackToScript();
    return Next(ins);
}

// Starts the slot's gate clock, and its move clock when it has no gate
// delay.  The timed wait that follows counts from here: this is the only
// place that sets its start time.
uint8_t* CScenario::OpAnimStart(uint8_t* ins)
{
    const int slot = U8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        slotIndex = static_cast<uint8_t>(slot);
        const uint32_t now = platform::NowMs();
        if (animGateTime[slot] == 0) animMoveStart[slot] = now;
        waitStart = now;
        animGateStart[slot] = now;
    }
    BackToScript();
    return Next(ins);
}

// Draws slots 0 to n with their settled alpha into the scene and onto the
// screen for good, so that they stay when the slots are cleared.
uint8_t* CScenario::OpAnimWave(uint8_t* ins)
{
    const int last = S8(ins, AT_SLOT);
    if (IsSlot(last)) {
        for (int slot = 0; slot <= last; ++slot) {
            if (!HasPicture(slot)) continue;
            const int opacity = SineLevel(int64_t{animPhaseTo[slot]} + animPhaseFrom[slot], animEnd[slot][CH_ALPHA]);
            DrawSettled(cdib[CDIB_SCENE], *this, slot, opacity);
            DrawSettled(cdib[CDIB_SCREEN], *this, slot, opacity);
        }
    }
    BackToScript();
    return Next(ins);
}

// One slot's record and picture; the mask, the mirror in CApp and what is
// on the screen stay.
uint8_t* CScenario::OpAnimClear(uint8_t* ins)
{
    const int slot = S8(ins, AT_SLOT);
    if (IsSlot(slot)) {
        ClearRecord(*this, slot);
        DeletePicture(slot);
    }
    BackToScript();
    return Next(ins);
}

// Every slot, the mask, the drawn window; the full-page text's scene is
// renewed from the scene.
uint8_t* CScenario::OpAnimReset(uint8_t* ins)
{
    maskId = 0;
    for (int slot = 0; slot < SCN_ANIM_SLOTS; ++slot) {
        ClearRecord(*this, slot);
        DeletePicture(slot);
    }
    windowDrawn = 0;
    if (g_app) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    stage::SetSlot(CDIB_PAGE_SCENE, stage::NewScreenCopy(cdib[CDIB_SCENE]));
    BackToScript();
    return Next(ins);
}
