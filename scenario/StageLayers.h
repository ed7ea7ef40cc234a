// The stage's layers and the scene backup: what the picture instructions
// clear besides their picture work, as one table, and the pictures and
// hooks they read that other families provide.
#pragma once

#include <cstdint>

#include "scenario/Opcodes.h"

class CDib;
class CScenario;

constexpr int STAGE_LAYERS = 10;  // layers 0 to 9 are cdib slots 0 to 9
constexpr int STAGE_ZOOM_SLOT = 2;
// The name recorded for a layer filled with a colour plane.
constexpr char STAGE_COLOR_PLANE_NAME = 0x01;

// The character-slot fields a picture instruction clears.
enum CharaClearField : uint8_t {
    CHARA_CLEAR_NAME = 0x01,
    CHARA_CLEAR_X = 0x02,
    CHARA_CLEAR_Y = 0x04,  // the top
    CHARA_CLEAR_FACE = 0x08,
    CHARA_CLEAR_VISIBLE = 0x10,
};

// What happens to the animation slots.
enum AnimClear : uint8_t {
    ANIM_KEEP = 0,
    ANIM_CLEAR_RECORDS = 1,                // records only, not the pictures
    ANIM_CLEAR_RECORDS_AND_PICTURES = 2,
    ANIM_DELETE_PICTURES = 3,              // pictures only, records kept
};

// A byte field of CScenario that an instruction leaves alone or sets.
constexpr int8_t FIELD_KEEP = -1;

struct StageClearRow {
    Opcode opcode;
    uint8_t charaSlots;   // slots 0 .. charaSlots - 1 are cleared
    uint8_t charaFields;  // CharaClearField bits
    AnimClear anim;
    int8_t colorFilter;
    int8_t eventCgShown;
    int8_t windowOverScene;
    int8_t tintColor;        // 0 or FIELD_KEEP
    int8_t backupOverlayOn;
    bool resetParticleArea;  // (0, 0, 800, 600)
};

constexpr uint8_t CHARA_ALL_FIELDS =
    CHARA_CLEAR_NAME | CHARA_CLEAR_X | CHARA_CLEAR_Y | CHARA_CLEAR_FACE | CHARA_CLEAR_VISIBLE;

// The tint sets its own colour and clears the backup overlay only when the
// composite exists; the zoom still clears nothing.
constexpr StageClearRow STAGE_CLEAR_TABLE[] = {
    {OP_BG, 15, CHARA_ALL_FIELDS, ANIM_CLEAR_RECORDS, 0, 0, FIELD_KEEP, 0, 0, false},
    {OP_CG, 15, CHARA_CLEAR_X | CHARA_CLEAR_FACE | CHARA_CLEAR_VISIBLE, ANIM_CLEAR_RECORDS_AND_PICTURES, 0, 1, 0, 0,
     0, false},
    {OP_FILL_LAYER, 15, CHARA_CLEAR_NAME | CHARA_CLEAR_X | CHARA_CLEAR_FACE | CHARA_CLEAR_VISIBLE,
     ANIM_CLEAR_RECORDS, 0, FIELD_KEEP, 0, 0, 0, true},
    {OP_RESTORE_SCENE, 10, CHARA_CLEAR_NAME | CHARA_CLEAR_X | CHARA_CLEAR_FACE | CHARA_CLEAR_VISIBLE,
     ANIM_DELETE_PICTURES, 0, FIELD_KEEP, 1, 0, 0, true},
    {OP_BACKUP_LAYER, 0, 0, ANIM_KEEP, FIELD_KEEP, FIELD_KEEP, 0, 0, 1, false},
    {OP_TINT, 0, 0, ANIM_KEEP, FIELD_KEEP, FIELD_KEEP, FIELD_KEEP, FIELD_KEEP, FIELD_KEEP, false},
    {OP_ZOOM_STILL, 0, 0, ANIM_KEEP, FIELD_KEEP, FIELD_KEEP, FIELD_KEEP, FIELD_KEEP, FIELD_KEEP, false},
};

// The row of an opcode; null for an opcode that is not a picture
// instruction.
const StageClearRow* StageClearRowOf(Opcode opcode);
// Applies a row to the scenario object and the records of CApp.
void ApplyStageClears(CScenario& s, const StageClearRow& row);

// The picture drawn over a layer made from the backup, by its alpha.
// Nothing in the engine loads it; while it is null the layer is the plain
// copy of the backup.
extern CDib* g_backupOverlay;
