// The script interpreter: one instruction per frame in MODE_SCRIPT, the
// dispatch table over all 128 opcodes, and the instructions the interpreter
// carries out itself (variables, conditions, flow, the end of the story,
// mode changes, unlock flags and the instructions that only start a mode).
#include <array>
#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/ModeTable.h"
#include "app/Mouse.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "platform/MessageBox.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageWindow.h"
#include "scenario/Opcodes.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/ShakeTypes.h"

using namespace script;

namespace {

using Handler = uint8_t* (CScenario::*)(uint8_t*);

struct DispatchRow {
    Opcode opcode;
    Handler handler;
};

// The handler of each opcode, by name.  The unassigned opcodes have none
// (IsKnownOpcode keeps them from being dispatched).
constexpr DispatchRow HANDLERS[] = {
    {OP_TEXT, &CScenario::OpText},
    {OP_END, &CScenario::OpEnd},
    {OP_NEXT_SCRIPT, &CScenario::OpNextScript},
    {OP_SET_MODE, &CScenario::OpSetMode},
    {OP_SET_VAR, &CScenario::OpSetVar},
    {OP_ADD_VAR, &CScenario::OpAddVar},
    {OP_IF_EQ, &CScenario::OpIfCompare},
    {OP_IF_NE, &CScenario::OpIfCompare},
    {OP_IF_GT, &CScenario::OpIfCompare},
    {OP_IF_LT, &CScenario::OpIfCompare},
    {OP_IF_GE, &CScenario::OpIfCompare},
    {OP_IF_LE, &CScenario::OpIfCompare},
    {OP_SET_BLOCK, &CScenario::OpSetBlock},
    {OP_JUMP, &CScenario::OpJump},
    {OP_WINDOW_FADE, &CScenario::OpWindowFade},
    {OP_BG, &CScenario::OpBg},
    {OP_CG, &CScenario::OpCg},
    {OP_RESTORE_SCENE, &CScenario::OpRestoreScene},
    {OP_CHARA_LOAD, &CScenario::OpCharaLoad},
    {OP_CHARA_SET, &CScenario::OpCharaSet},
    {OP_TRANSITION, &CScenario::OpTransition},
    {OP_SCREEN_EFFECT, &CScenario::OpScreenEffect},
    {OP_FILL_LAYER, &CScenario::OpFillLayer},
    {OP_TINT, &CScenario::OpTint},
    {OP_MOVE_IMAGE, &CScenario::OpMoveImage},
    {OP_COPY_RECT, &CScenario::OpCopyRect},
    {OP_NEW_PICTURE, &CScenario::OpNewPicture},
    {OP_CHOICE, &CScenario::OpChoice},
    {OP_CHOICE_CLEAR, &CScenario::OpChoiceClear},
    {OP_CHOICE_ADD, &CScenario::OpChoiceAdd},
    {OP_UNLOCK_SCENE, &CScenario::OpUnlockScene},
    {OP_SET_ROUTE_CLEAR, &CScenario::OpSetRouteClear},
    {OP_BGM_PLAY, &CScenario::OpBgmPlay},
    {OP_BGM_STOP, &CScenario::OpBgmStop},
    {OP_BGM_FADE_OUT, &CScenario::OpBgmFadeOut},
    {OP_BGM_FADE_IN, &CScenario::OpBgmFadeIn},
    {OP_BGM_HALF_VOLUME, &CScenario::OpBgmHalfVolume},
    {OP_VOICE, &CScenario::OpVoice},
    {OP_SE_PLAY, &CScenario::OpSePlay},
    {OP_SE_STOP, &CScenario::OpSeStop},
    {OP_WAIT_VOICE, &CScenario::OpWaitVoice},
    {OP_STOP_VOICE, &CScenario::OpStopVoice},
    {OP_SE_FADE_OUT, &CScenario::OpSeFadeOut},
    {OP_SE_LOOP, &CScenario::OpSeLoop},
    {OP_VOICE_LOAD, &CScenario::OpVoiceLoad},
    {OP_VOICE_LOAD_ALWAYS, &CScenario::OpVoiceLoadAlways},
    {OP_SE_LOAD, &CScenario::OpSeLoad},
    {OP_VOICE_PLAY, &CScenario::OpVoicePlay},
    {OP_SE_PLAY_LOADED, &CScenario::OpSePlayLoaded},
    {OP_SET_DAY, &CScenario::OpSetDay},
    {OP_SET_PARTICLE_LEVEL, &CScenario::OpSetParticleLevel},
    {OP_EYECATCH, &CScenario::OpEyecatch},
    {OP_BACKUP_LAYER, &CScenario::OpBackupLayer},
    {OP_NOP_55, &CScenario::OpNop},
    {OP_NOP_56, &CScenario::OpNop},
    {OP_NOP_57, &CScenario::OpNop},
    {OP_SET_SAVE_BYTE, &CScenario::OpSetSaveByte},
    {OP_IF_ROUTE_CLEAR, &CScenario::OpIfRouteClear},
    {OP_ANIM_IMAGE, &CScenario::OpAnimImage},
    {OP_ANIM_MOVE, &CScenario::OpAnimMove},
    {OP_SILENT_TEXT, &CScenario::OpSilentText},
    {OP_PARTICLES, &CScenario::OpParticles},
    {OP_WINDOW_TYPE, &CScenario::OpWindowType},
    {OP_PAGE_REDRAW, &CScenario::OpPageRedraw},
    {OP_ANIM_SET, &CScenario::OpAnimSet},
    {OP_ANIM_ALPHA, &CScenario::OpAnimAlpha},
    {OP_COLOR_FADE, &CScenario::OpColorFade},
    {OP_WAIT, &CScenario::OpWait},
    {OP_ANIM_RESET, &CScenario::OpAnimReset},
    {OP_ANIM_START, &CScenario::OpAnimStart},
    {OP_ANIM_WAVE, &CScenario::OpAnimWave},
    {OP_NOP_73, &CScenario::OpNop},
    {OP_CHARA_FACE, &CScenario::OpCharaFace},
    {OP_SLOT_ANIMATION, &CScenario::OpSlotAnimation},
    {OP_PAGE_CLEAR, &CScenario::OpPageClear},
    {OP_PAGE_FADE, &CScenario::OpPageFade},
    {OP_EYECATCH2, &CScenario::OpEyecatch2},
    {OP_WINDOW_HIDE, &CScenario::OpWindowHide},
    {OP_SHAKE, &CScenario::OpShake},
    {OP_SHAKE_STOP, &CScenario::OpShakeStop},
    {OP_OVERLAY, &CScenario::OpOverlay},
    {OP_OVERLAY_STOP, &CScenario::OpOverlayStop},
    {OP_WAIT_CLICK, &CScenario::OpWaitClick},
    {OP_ANIM_PARAMS, &CScenario::OpAnimParams},
    {OP_ANIM_CLEAR, &CScenario::OpAnimClear},
    {OP_SET_SYSTEM_BYTE, &CScenario::OpSetSystemByte},
    {OP_ANIM_IMAGE_CHARA, &CScenario::OpAnimImageChara},
    {OP_MARK_START, &CScenario::OpMarkStart},
    {OP_MARK_STOP, &CScenario::OpMarkStop},
    {OP_MOTION_START, &CScenario::OpMotionStart},
    {OP_MOTION_STOP, &CScenario::OpMotionStop},
    {OP_ZOOM_STILL, &CScenario::OpZoomStill},
    {OP_ZOOM, &CScenario::OpZoom},
    {OP_FLASH, &CScenario::OpFlash},
    {OP_WAIT_SE, &CScenario::OpWaitSe},
};

constexpr std::array<Handler, OPCODE_COUNT> BuildDispatch()
{
    std::array<Handler, OPCODE_COUNT> table{};
    for (const DispatchRow& row : HANDLERS) table[row.opcode] = row.handler;
    return table;
}

// Every opcode with a layout has exactly one handler row, and no other
// opcode has one.
constexpr bool HandlersMatchLayouts()
{
    std::array<int, OPCODE_COUNT> rows{};
    for (const DispatchRow& row : HANDLERS) {
        if (row.opcode >= OPCODE_COUNT) return false;
        ++rows[row.opcode];
    }
    for (int op = 0; op < OPCODE_COUNT; ++op) {
        if (rows[op] != (IsKnownOpcode(op) ? 1 : 0)) return false;
    }
    return true;
}

static_assert(HandlersMatchLayouts(), "an opcode with a layout lacks a handler, or one without has one");

constexpr std::array<Handler, OPCODE_COUNT> DISPATCH = BuildDispatch();

constexpr platform::RECT WHOLE_SCREEN = {0, 0, 800, 600};

void SetMode(GameMode mode)
{
    if (g_app) g_app->mode = mode;
}

bool IsVarIndex(int64_t index) { return index >= 0 && index < SCRIPT_VAR_COUNT; }

// A picture of the shared table that exists, or null.
CDib* Picture(unsigned index) { return index < CDIB_COUNT ? cdib[index] : nullptr; }

}  // namespace

bool CScenario::CheckInstruction(const uint8_t* ins) const
{
    const int64_t at = ins - scriptBase;
    const int64_t remaining = scriptSize - at;
    if (remaining < 2) return false;
    const OpcodeLayout& layout = OPCODE_LAYOUTS[ins[0]];
    const int length = ins[1];
    if (length < layout.minLength || length > remaining) return false;
    if (layout.stringLengthAt && length + ins[layout.stringLengthAt] > remaining) return false;
    for (int i = 0; i < layout.operandCount; ++i) {
        const OperandField& field = layout.operands[i];
        if (field.type == OPERAND_TARGET && !IsScriptOffset(I32(ins, field.offset))) return false;
    }
    return true;
}

// The engine's error box, shown once: with the opcode and the offset of the
// instruction in the script.  The story then goes back to the title rather
// than run on through bytes that are not instructions.
void CScenario::ReportScriptFault(const uint8_t* at)
{
    const int64_t offset = scriptBase ? at - scriptBase : 0;
    const unsigned opcode = (scriptBase && offset >= 0 && offset <= scriptSize) ? *at : 0u;
    if (!scriptFaulted) {
        char text[64];
        std::snprintf(text, sizeof text, "Not Found ScrNo\n[%8d][%#08x]", static_cast<int>(opcode),
                      static_cast<unsigned>(offset));
        platform::ShowMessageBox(text, "Erorr", platform::MB_OK);
        scriptFaulted = 1;
    }
    if (g_app) {
        g_app->dirtyRect = WHOLE_SCREEN;
        g_app->mode = MODE_TITLE;
    }
}

// One instruction per frame: even one that completes at once hands back to
// the frame loop, and the next one runs in the next frame.
bool CScenario::FrameScript()
{
    if (scriptFaulted || !IsScriptOffset(ip - scriptBase)) {
        ReportScriptFault(ip);
        return true;
    }
    const unsigned opcode = *ip;
    if (!IsKnownOpcode(opcode) || !DISPATCH[opcode] || !CheckInstruction(ip)) {
        ReportScriptFault(ip);
        return true;
    }
    std::memcpy(g_lastInstruction[opcode], ip, ip[1]);
    SetMode(MODE_SCRIPT);
    ip = (this->*DISPATCH[opcode])(ip);
    return true;
}

bool CScenario::FrameWaitClick()
{
    switch (phase) {
    case 0:
        phase = 1;
        break;
    case 1:
        if (g_mouse && g_mouse->left) {
            g_mouse->left = 0;
            phase = 2;
        }
        break;
    default:
        phase = 0;
        SetMode(MODE_SCRIPT);
        break;
    }
    return true;
}

// ---- flow ----

uint8_t* CScenario::OpEnd(uint8_t* ins)
{
    if (g_app) g_app->dirtyRect = WHOLE_SCREEN;
    SetMode(replayMode ? MODE_SCENE_REPLAY : MODE_TITLE);
    return Next(ins);
}

// The stage's layers and character records go in every case; in replay
// mode the scene goes on in the current script.
uint8_t* CScenario::OpNextScript(uint8_t* ins)
{
    for (int slot = CDIB_STORY_LAYER_FIRST; slot <= CDIB_STORY_LAYER_LAST; ++slot) {
        delete cdib[slot];
        cdib[slot] = nullptr;
    }
    if (g_app) {
        std::memset(g_app->layerNames, 0, sizeof g_app->layerNames);
        std::memset(g_app->charaNames, 0, sizeof g_app->charaNames);
        std::memset(g_app->charaX, 0, sizeof g_app->charaX);
        std::memset(g_app->charaVisible, 0, sizeof g_app->charaVisible);
        std::memset(g_app->charaFace, 0, sizeof g_app->charaFace);
    }
    if (replayMode) return Next(ins);
    char name[SCN_NAME_FIELD];
    CopyString(ins, name, sizeof name);
    return LoadScript(name);
}

// The system menu and the screens it opens go back to the story when they
// close: to the script, which goes on after this instruction, over the
// screen as it stands now, kept as the window buttons keep it.  A game
// saved from the menu also goes on after it rather than open it again.
uint8_t* CScenario::OpSetMode(uint8_t* ins)
{
    const uint8_t mode = U8(ins, 2);
    if (replayMode || !ModeHasHandler(mode)) return Next(ins);
    if (mode == MODE_SYSTEM_MENU) {
        message::KeepStoryForSystemScreens();
        if (g_app) g_app->returnMode = MODE_SCRIPT;
        resumePoint = Next(ins);
    }
    SetMode(mode);
    return Next(ins);
}

uint8_t* CScenario::OpJump(uint8_t* ins) { return Target(W1(ins)); }

// ---- variables and conditions ----

uint8_t* CScenario::OpSetVar(uint8_t* ins)
{
    const uint16_t index = U16(ins, 2);
    if (IsVarIndex(index)) vars[index] = W1(ins);
    return Next(ins);
}

uint8_t* CScenario::OpAddVar(uint8_t* ins)
{
    const uint16_t index = U16(ins, 2);
    if (IsVarIndex(index)) {
        vars[index] = static_cast<int32_t>(static_cast<uint32_t>(vars[index]) + U32(ins, 4));
    }
    return Next(ins);
}

// Opcodes 6 to 11: ==, !=, >, <, >=, <= of a variable against a value, as
// signed 32-bit numbers.  A variable index outside the table tests false.
uint8_t* CScenario::OpIfCompare(uint8_t* ins)
{
    const int32_t index = W1(ins);
    if (!IsVarIndex(index)) return Next(ins);
    const int32_t value = vars[index];
    const int32_t operand = W2(ins);
    bool holds = false;
    switch (ins[0]) {
    case OP_IF_EQ: holds = value == operand; break;
    case OP_IF_NE: holds = value != operand; break;
    case OP_IF_GT: holds = value > operand; break;
    case OP_IF_LT: holds = value < operand; break;
    case OP_IF_GE: holds = value >= operand; break;
    case OP_IF_LE: holds = value <= operand; break;
    default: break;
    }
    return holds ? Target(W3(ins)) : Next(ins);
}

uint8_t* CScenario::OpSetBlock(uint8_t* ins)
{
    blockId = W1(ins);
    return Next(ins);
}

// ---- flags of the settings block ----

uint8_t* CScenario::OpUnlockScene(uint8_t* ins)
{
    g_config.SetSceneUnlock(U8(ins, 3), 1);
    return Next(ins);
}

uint8_t* CScenario::OpSetRouteClear(uint8_t* ins)
{
    g_config.SetRouteClear(S8(ins, 2), 1);
    return Next(ins);
}

uint8_t* CScenario::OpIfRouteClear(uint8_t* ins)
{
    return g_config.RouteCleared(S8(ins, 2)) == 1 ? Target(W1(ins)) : Next(ins);
}

uint8_t* CScenario::OpSetSystemByte(uint8_t* ins)
{
    g_config.scriptMark = U8(ins, 2);
    SaveConfig();
    return Next(ins);
}

// ---- engine bytes ----

uint8_t* CScenario::OpSetSaveByte(uint8_t* ins)
{
    saveByte = U8(ins, 2);
    return Next(ins);
}

uint8_t* CScenario::OpSetDay(uint8_t* ins)
{
    const int8_t value = S8(ins, 3);
    if (value >= 0) day = static_cast<uint8_t>(value);
    return Next(ins);
}

uint8_t* CScenario::OpSetParticleLevel(uint8_t* ins)
{
    particleLevel = U8(ins, 3);
    return Next(ins);
}

uint8_t* CScenario::OpParticles(uint8_t* ins)
{
    particlesOn = U8(ins, 3);
    return Next(ins);
}

uint8_t* CScenario::OpNop(uint8_t* ins) { return Next(ins); }

uint8_t* CScenario::OpShakeStop(uint8_t* ins)
{
    shakeActive = 0;
    shakeType = SHAKE_X;
    return Next(ins);
}

uint8_t* CScenario::OpOverlayStop(uint8_t* ins)
{
    overlayKind = 0;
    overlayScroll = 0;
    overlayStart = 0;
    delete g_overlayImage;
    g_overlayImage = nullptr;
    return Next(ins);
}

// An opaque copy between two pictures of the shared table, done at once.
uint8_t* CScenario::OpCopyRect(uint8_t* ins)
{
    CDib* dst = Picture(U8(ins, 2));
    const CDib* src = Picture(U8(ins, 8));
    if (dst && src) {
        CDib::CopyRect(dst, S16(ins, 4), S16(ins, 6), src, S16(ins, 12), S16(ins, 14), S16(ins, 16),
                       S16(ins, 18));
    }
    return Next(ins);
}

// ---- instructions that start a presentation mode ----

uint8_t* CScenario::OpWindowFade(uint8_t* ins)
{
    effectParam = W1(ins);
    if (g_app) g_app->dirtyRect = WHOLE_SCREEN;
    SetMode(MODE_WINDOW_FADE);
    return Next(ins);
}

uint8_t* CScenario::OpTransition(uint8_t* ins)
{
    effectKind = U8(ins, 2);
    effectParam = W1(ins);
    SetMode(MODE_TRANSITION);
    return Next(ins);
}

uint8_t* CScenario::OpScreenEffect(uint8_t* ins)
{
    effectKind = U8(ins, 2);
    effectParam = W1(ins);
    SetMode(MODE_SCREEN_EFFECT);
    return Next(ins);
}

// The picture moved is one of the working slots 1 to 63 (the move deletes
// it when it ends); any other slot number makes the instruction do nothing.
uint8_t* CScenario::OpMoveImage(uint8_t* ins)
{
    if (U8(ins, 2) < CDIB_COMPOSITE || U8(ins, 2) >= CDIB_GENERAL_COUNT) return Next(ins);
    slotIndex = U8(ins, 2);
    effectKind = U8(ins, 3);
    moveDrawMode = U8(ins, 4);
    moveFromX = S16(ins, 8);
    moveFromY = S16(ins, 10);
    moveToX = S16(ins, 12);
    moveToY = S16(ins, 14);
    effectParam2 = I32(ins, 16);
    SetMode(MODE_MOVE_IMAGE);
    return Next(ins);
}

uint8_t* CScenario::OpChoice(uint8_t* ins)
{
    choiceSet = U8(ins, 2);
    SetMode(MODE_CHOICE);
    return Next(ins);
}

uint8_t* CScenario::OpWaitVoice(uint8_t* ins)
{
    voiceChannel = U8(ins, 2);
    SetMode(MODE_WAIT_VOICE);
    return Next(ins);
}

uint8_t* CScenario::OpStopVoice(uint8_t* ins)
{
    voiceChannel = U8(ins, 2);
    SetMode(MODE_STOP_VOICE);
    return Next(ins);
}

uint8_t* CScenario::OpEyecatch(uint8_t* ins)
{
    effectKind = U8(ins, 3);
    SetMode(MODE_EYECATCH);
    return Next(ins);
}

// The colour is stored as the bytes A, R, G, B.  The slot byte is kept
// but the fade does not use it.
uint8_t* CScenario::OpColorFade(uint8_t* ins)
{
    slotIndex = U8(ins, 2);
    effectParam = W1(ins);
    const uint32_t argb = static_cast<uint32_t>(U8(ins, 8)) << 24 | static_cast<uint32_t>(U8(ins, 9)) << 16 |
                          static_cast<uint32_t>(U8(ins, 10)) << 8 | U8(ins, 11);
    fadeColor = static_cast<int32_t>(argb);
    SetMode(MODE_COLOR_FADE);
    return Next(ins);
}

// Only the duration: the wait counts from the last slot start.
uint8_t* CScenario::OpWait(uint8_t* ins)
{
    waitDuration = W1(ins);
    SetMode(MODE_TIMED_WAIT);
    return Next(ins);
}

uint8_t* CScenario::OpSlotAnimation(uint8_t* ins)
{
    slotIndex = U8(ins, 2);
    effectKind = U8(ins, 3);
    effectParam = W1(ins);
    SetMode(MODE_SLOT_ANIMATION);
    return Next(ins);
}

uint8_t* CScenario::OpPageFade(uint8_t* ins)
{
    effectParam = W1(ins);
    textX = bottom::PAGE_FIRST_COLUMN;
    phase = 0;
    SetMode(MODE_PAGE_FADE);
    return Next(ins);
}

uint8_t* CScenario::OpEyecatch2(uint8_t* ins)
{
    eyeCatchNumber = U8(ins, 2);
    phase = 0;
    SetMode(MODE_EYECATCH2);
    return Next(ins);
}

uint8_t* CScenario::OpWaitClick(uint8_t* ins)
{
    SetMode(MODE_WAIT_CLICK);
    return Next(ins);
}

uint8_t* CScenario::OpWaitSe(uint8_t* ins)
{
    waitSeChannel = static_cast<uint8_t>(U8(ins, 2) + 1);
    phase = 0;
    if (g_app) g_app->dirtyRect = WHOLE_SCREEN;
    SetMode(MODE_WAIT_SE);
    return Next(ins);
}

// The flash keeps its half period in the overlay record's start time.
uint8_t* CScenario::OpFlash(uint8_t* ins)
{
    effectKind = U8(ins, 2);
    effectParam = U8(ins, 3);
    overlayStart = W1(ins);
    phase = 0;
    SetMode(MODE_FLASH);
    return Next(ins);
}
