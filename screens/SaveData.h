// The save image: the whole state of a story in one fixed block of
// 233,220 bytes, written raw as one save file per slot.
//
// PackSaveData fills g_saveData from the application object, the scenario
// object and two bytes of the settings; RestoreSaveData puts an image back,
// reloads its script at the saved instruction and rebuilds the scene (layer
// pictures, sprites, animation-slot pictures, music, the looping sound
// effect, the marks the stage keeps on the scene, the back-log and the
// message window with its text).  The game mode to resume is left to the
// load screen.
//
// The block is laid out byte for byte as the file: every field lies at its
// natural alignment at its file offset, so the struct has no padding and the
// static_asserts below pin each field.  All integers are little-endian.  The
// three back-log arrays are held inverted (every byte complemented) in the
// image as in the file; every other field holds the bytes of memory as they
// were.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Window.h"

constexpr size_t SAVE_DATA_SIZE = 233220;
constexpr int SAVE_THUMB_W = 100;
constexpr int SAVE_THUMB_H = 75;
constexpr int SAVE_THUMB_STEP = 8;  // thumbnail pixel (x, y) is scene pixel (8x, 8y)
constexpr int SAVE_NAME_SIZE = 128;
constexpr int SAVE_TEXT_SIZE = 256;
constexpr int SAVE_LAYERS = 10;
constexpr int SAVE_CHARA_SLOTS = 15;
constexpr int SAVE_ANIM_SLOTS = 10;
constexpr int SAVE_ANIM_VALUES = 9;  // destination x, y, w, h, source x, y, w, h, alpha
// The saved text index is the scenario's text index minus this, as save files store it.
constexpr int32_t SAVE_TEXT_INDEX_BIAS = 2;
constexpr int SAVE_MARKS = 5;
constexpr int SAVE_VARS = 128;
constexpr int SAVE_BACKLOG_ENTRIES = 256;
constexpr int SAVE_BACKLOG_ENTRY_SIZE = 256;
constexpr size_t SAVE_MARKS_OFFSET = 36457;  // the emotion marks' block of 127 bytes
constexpr size_t SAVE_MARKS_SIZE = 127;

// Words of SaveData.saveTime.
enum SaveTimeWord { SAVE_YEAR = 0, SAVE_MONTH = 1, SAVE_DAY = 2, SAVE_HOUR = 3, SAVE_MINUTE = 4 };

struct SaveData {
    uint8_t thumbnail[SAVE_THUMB_W * SAVE_THUMB_H * 4];  // B, G, R, A; rows top-down
    int32_t scriptOffset;                                 // resume point from the script's start
    uint8_t returnMode;
    char layerNames[SAVE_LAYERS][SAVE_NAME_SIZE];  // the single byte 0x01: a colour plane
    char charaNames[SAVE_CHARA_SLOTS][SAVE_NAME_SIZE];
    char animImageNames[SAVE_ANIM_SLOTS][SAVE_NAME_SIZE];
    uint8_t reserved34485;
    int16_t animEnd[SAVE_ANIM_VALUES][SAVE_ANIM_SLOTS];  // value-major
    uint8_t reserved34666[2];
    int32_t animSaved[2][SAVE_ANIM_SLOTS];  // value-major
    uint8_t reserved34748[40];
    char bgmName[SAVE_NAME_SIZE];
    char scriptName[SAVE_NAME_SIZE];
    char loopSeName[SAVE_NAME_SIZE];  // with its extension; empty without a loop
    uint8_t charaFace[SAVE_CHARA_SLOTS];
    uint8_t reserved35187;
    int16_t charaX[SAVE_CHARA_SLOTS];
    int16_t charaY[SAVE_CHARA_SLOTS];
    uint8_t charaVisible[SAVE_CHARA_SLOTS];
    uint8_t reserved35263;
    int32_t fillColor;
    int32_t tintColor;  // 0 when no tint lies on the scene
    int32_t backupOverlayOn;
    char textPlain[SAVE_TEXT_SIZE];  // the text's two-byte characters: the slots' text line
    char textCopy[SAVE_TEXT_SIZE];   // the text with its marks and in-text commands
    char speakerName[SAVE_NAME_SIZE];
    int32_t vars[SAVE_VARS];
    uint8_t reserved36428;
    uint8_t sceneByte;  // never restored
    uint8_t particleLevel;
    uint8_t day;
    uint8_t colorFilter;  // 0 none, 1 colour negative, 2 the filter that changes nothing
    uint8_t reserved36433[3];
    int32_t backlogCount;
    int32_t textIndex;  // the scenario's text index minus SAVE_TEXT_INDEX_BIAS
    uint8_t lineUnits;
    uint8_t eventCgShown;
    uint8_t saveByte;
    uint8_t configGameByte;
    uint8_t configFlag0;
    uint8_t particlesOn;
    uint8_t windowType;
    uint8_t reserved36451;
    int16_t textX;
    int16_t textY;
    uint8_t lineCount;
    // The emotion marks (SAVE_MARKS_OFFSET, 127 bytes).
    uint8_t markState[SAVE_MARKS];
    uint8_t markKind[SAVE_MARKS];
    uint8_t reservedMarks10;
    int16_t markX[SAVE_MARKS];
    int16_t markY[SAVE_MARKS];
    int16_t markW[SAVE_MARKS];
    int16_t markH[SAVE_MARKS];
    int32_t markStart[SAVE_MARKS];  // the millisecond clock of the run that saved
    int32_t markElapsed[SAVE_MARKS];
    uint8_t markPhase[SAVE_MARKS];  // 1 for every mark whose state is not 0
    uint8_t reservedMarks96;
    int16_t markAlpha[SAVE_MARKS];
    int32_t markDuration[SAVE_MARKS];
    // The back-log store, every byte inverted.
    char backlogText[SAVE_BACKLOG_ENTRIES][SAVE_BACKLOG_ENTRY_SIZE];
    char backlogSpeaker[SAVE_BACKLOG_ENTRIES][SAVE_BACKLOG_ENTRY_SIZE];
    char backlogVoice[SAVE_BACKLOG_ENTRIES][SAVE_BACKLOG_ENTRY_SIZE];
    int32_t particleParams[4];  // the particle area: left, top, right, bottom
    uint16_t saveTime[5];       // year, month, day, hour, minute
    uint8_t reserved233218[2];

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

static_assert(sizeof(SaveData) == SAVE_DATA_SIZE);
static_assert(offsetof(SaveData, thumbnail) == 0);
static_assert(offsetof(SaveData, scriptOffset) == 30000);
static_assert(offsetof(SaveData, returnMode) == 30004);
static_assert(offsetof(SaveData, layerNames) == 30005);
static_assert(offsetof(SaveData, charaNames) == 31285);
static_assert(offsetof(SaveData, animImageNames) == 33205);
static_assert(offsetof(SaveData, reserved34485) == 34485);
static_assert(offsetof(SaveData, animEnd) == 34486);
static_assert(offsetof(SaveData, reserved34666) == 34666);
static_assert(offsetof(SaveData, animSaved) == 34668);
static_assert(offsetof(SaveData, reserved34748) == 34748);
static_assert(offsetof(SaveData, bgmName) == 34788);
static_assert(offsetof(SaveData, scriptName) == 34916);
static_assert(offsetof(SaveData, loopSeName) == 35044);
static_assert(offsetof(SaveData, charaFace) == 35172);
static_assert(offsetof(SaveData, reserved35187) == 35187);
static_assert(offsetof(SaveData, charaX) == 35188);
static_assert(offsetof(SaveData, charaY) == 35218);
static_assert(offsetof(SaveData, charaVisible) == 35248);
static_assert(offsetof(SaveData, reserved35263) == 35263);
static_assert(offsetof(SaveData, fillColor) == 35264);
static_assert(offsetof(SaveData, tintColor) == 35268);
static_assert(offsetof(SaveData, backupOverlayOn) == 35272);
static_assert(offsetof(SaveData, textPlain) == 35276);
static_assert(offsetof(SaveData, textCopy) == 35532);
static_assert(offsetof(SaveData, speakerName) == 35788);
static_assert(offsetof(SaveData, vars) == 35916);
static_assert(offsetof(SaveData, reserved36428) == 36428);
static_assert(offsetof(SaveData, sceneByte) == 36429);
static_assert(offsetof(SaveData, particleLevel) == 36430);
static_assert(offsetof(SaveData, day) == 36431);
static_assert(offsetof(SaveData, colorFilter) == 36432);
static_assert(offsetof(SaveData, reserved36433) == 36433);
static_assert(offsetof(SaveData, backlogCount) == 36436);
static_assert(offsetof(SaveData, textIndex) == 36440);
static_assert(offsetof(SaveData, lineUnits) == 36444);
static_assert(offsetof(SaveData, eventCgShown) == 36445);
static_assert(offsetof(SaveData, saveByte) == 36446);
static_assert(offsetof(SaveData, configGameByte) == 36447);
static_assert(offsetof(SaveData, configFlag0) == 36448);
static_assert(offsetof(SaveData, particlesOn) == 36449);
static_assert(offsetof(SaveData, windowType) == 36450);
static_assert(offsetof(SaveData, reserved36451) == 36451);
static_assert(offsetof(SaveData, textX) == 36452);
static_assert(offsetof(SaveData, textY) == 36454);
static_assert(offsetof(SaveData, lineCount) == 36456);
static_assert(offsetof(SaveData, markState) == SAVE_MARKS_OFFSET + 0);
static_assert(offsetof(SaveData, markKind) == SAVE_MARKS_OFFSET + 5);
static_assert(offsetof(SaveData, reservedMarks10) == SAVE_MARKS_OFFSET + 10);
static_assert(offsetof(SaveData, markX) == SAVE_MARKS_OFFSET + 11);
static_assert(offsetof(SaveData, markY) == SAVE_MARKS_OFFSET + 21);
static_assert(offsetof(SaveData, markW) == SAVE_MARKS_OFFSET + 31);
static_assert(offsetof(SaveData, markH) == SAVE_MARKS_OFFSET + 41);
static_assert(offsetof(SaveData, markStart) == SAVE_MARKS_OFFSET + 51);
static_assert(offsetof(SaveData, markElapsed) == SAVE_MARKS_OFFSET + 71);
static_assert(offsetof(SaveData, markPhase) == SAVE_MARKS_OFFSET + 91);
static_assert(offsetof(SaveData, reservedMarks96) == SAVE_MARKS_OFFSET + 96);
static_assert(offsetof(SaveData, markAlpha) == SAVE_MARKS_OFFSET + 97);
static_assert(offsetof(SaveData, markDuration) == SAVE_MARKS_OFFSET + 107);
static_assert(offsetof(SaveData, backlogText) == SAVE_MARKS_OFFSET + SAVE_MARKS_SIZE);
static_assert(offsetof(SaveData, backlogText) == 36584);
static_assert(offsetof(SaveData, backlogSpeaker) == 102120);
static_assert(offsetof(SaveData, backlogVoice) == 167656);
static_assert(offsetof(SaveData, particleParams) == 233192);
static_assert(offsetof(SaveData, saveTime) == 233208);
static_assert(offsetof(SaveData, reserved233218) == 233218);

// The image the packer fills, the save writer writes and a load reads into.
extern SaveData g_saveData;
// The save files of the current page of the save and of the load screen.
constexpr int SAVE_PREVIEW_SLOTS = 24;
extern SaveData g_savePreviews[SAVE_PREVIEW_SLOTS];
extern SaveData g_loadPreviews[SAVE_PREVIEW_SLOTS];

// Fills g_saveData from the current state; CScenario.saveTime must already
// hold the time to record.
void PackSaveData();

// Whether an image can be restored: its fields are in range (CheckSaveImage)
// and its script exists with the resume offset inside it.  Loads the named
// script to look and puts the running script back as it was.
bool SaveDataRestorable(const SaveData& image);

// Applies g_saveData: CApp, CScenario and two settings bytes, the script
// resumed at the saved instruction (its read block taken from the script,
// which the image does not keep), the scene, sounds, back-log and message
// window rebuilt.  Sets no game mode.  The caller has freed the speaker
// name, deleted the looping sound-effect channel and cleared
// CApp.loopSeName.  False, with nothing changed, when the image is not
// restorable.
bool RestoreSaveData(platform::HWND window);
