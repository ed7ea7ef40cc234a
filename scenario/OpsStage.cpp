// Stage layers and the scene backup: the instructions that put
// backgrounds, event pictures, colour planes and the backup into the
// picture slots, tint the composed scene, rebuild it from the backup and
// zoom into it, with the records a saved game rebuilds the stage from.
//
// Each finishes in its frame.  Only the reload form of the restore draws
// on the screen picture; everything else reaches the screen through a
// transition.  A layer number outside 0 to 9 makes an instruction do
// nothing at all.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "resource/Folders.h"
#include "scenario/EventCgNames.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/StageLayers.h"
#include "scenario/StagePictures.h"

using namespace script;
using stage::SCREEN_H;
using stage::SCREEN_W;

CDib* g_backupOverlay = nullptr;

namespace {

bool IsLayer(int layer) { return layer >= 0 && layer < STAGE_LAYERS; }

void SetByte(uint8_t& field, int8_t value)
{
    if (value != FIELD_KEEP) field = static_cast<uint8_t>(value);
}

void SetWord(int32_t& field, int8_t value)
{
    if (value != FIELD_KEEP) field = value;
}

void ClearCharaSlots(uint8_t count, uint8_t fields)
{
    if (g_app == nullptr) return;
    for (int slot = 0; slot < count && slot < APP_CHARA_SLOTS; ++slot) {
        if (fields & CHARA_CLEAR_NAME) std::memset(g_app->charaNames[slot], 0, APP_NAME_SIZE);
        if (fields & CHARA_CLEAR_X) g_app->charaX[slot] = 0;
        if (fields & CHARA_CLEAR_Y) g_app->charaY[slot] = 0;
        if (fields & CHARA_CLEAR_FACE) g_app->charaFace[slot] = 0;
        if (fields & CHARA_CLEAR_VISIBLE) g_app->charaVisible[slot] = 0;
    }
}

void ClearAnimRecords()
{
    if (g_app == nullptr) return;
    std::memset(g_app->animEndRect, 0, sizeof g_app->animEndRect);
    std::memset(g_app->animEndAlpha, 0, sizeof g_app->animEndAlpha);
    std::memset(g_app->animSaved, 0, sizeof g_app->animSaved);
    std::memset(g_app->animEndAlphaValue, 0, sizeof g_app->animEndAlphaValue);
    std::memset(g_app->animImageNames, 0, sizeof g_app->animImageNames);
}

void DeleteAnimPictures()
{
    for (CDib*& picture : g_animImages) {
        delete picture;
        picture = nullptr;
    }
}

void SetLayerName(int layer, const char* name)
{
    if (g_app == nullptr) return;
    char* field = g_app->layerNames[layer];
    std::memset(field, 0, APP_NAME_SIZE);
    const std::string bare = StripDirectory(name);
    std::memcpy(field, bare.data(), std::min<size_t>(bare.size(), APP_NAME_SIZE - 1));
}

void SetColorPlaneName(int layer)
{
    if (g_app == nullptr) return;
    std::memset(g_app->layerNames[layer], 0, APP_NAME_SIZE);
    g_app->layerNames[layer][0] = STAGE_COLOR_PLANE_NAME;
}

// Slot 66, the scene under the full-screen text page, follows layer 1.
void RenewPageScene()
{
    stage::SetSlot(CDIB_PAGE_SCENE, stage::NewScreenCopy(cdib[CDIB_COMPOSITE]));
}

void LoadLayer(int layer, const char* name)
{
    stage::SetSlot(layer, stage::LoadFromFolder(FOLDER_BMP, name));
}

void RecordEventCgUnlock(const char* name)
{
    const int flag = FindEventCgFlag(name);
    if (flag >= 0 && flag < CONFIG_CG_FLAGS) g_config.cgUnlock[flag] = 1;
}

}  // namespace

const StageClearRow* StageClearRowOf(Opcode opcode)
{
    for (const StageClearRow& row : STAGE_CLEAR_TABLE) {
        if (row.opcode == opcode) return &row;
    }
    return nullptr;
}

void ApplyStageClears(CScenario& s, const StageClearRow& row)
{
    ClearCharaSlots(row.charaSlots, row.charaFields);
    if (row.anim == ANIM_CLEAR_RECORDS || row.anim == ANIM_CLEAR_RECORDS_AND_PICTURES) ClearAnimRecords();
    if (row.anim == ANIM_CLEAR_RECORDS_AND_PICTURES || row.anim == ANIM_DELETE_PICTURES) DeleteAnimPictures();
    SetByte(s.colorFilter, row.colorFilter);
    SetByte(s.eventCgShown, row.eventCgShown);
    SetByte(s.windowOverScene, row.windowOverScene);
    SetWord(s.tintColor, row.tintColor);
    SetWord(s.backupOverlayOn, row.backupOverlayOn);
    if (row.resetParticleArea) s.particleArea = {0, 0, SCREEN_W, SCREEN_H};
}

// A background: the layer is loaded, the event-picture table records the
// unlock, and on layer 1 the backup and the page scene follow it.
uint8_t* CScenario::OpBg(uint8_t* ins)
{
    const int layer = S8(ins, 2);
    if (!IsLayer(layer)) return Next(ins);
    char name[SCN_NAME_FIELD];
    CopyString(ins, name, sizeof name);
    ApplyStageClears(*this, *StageClearRowOf(OP_BG));
    SetLayerName(layer, name);
    RecordEventCgUnlock(name);
    LoadLayer(layer, name);
    if (layer == CDIB_COMPOSITE) {
        stage::SetSlot(CDIB_BACKUP, stage::NewCopy(cdib[CDIB_COMPOSITE]));
        RenewPageScene();
    }
    return Next(ins);
}

// An event picture: no unlock and no new backup; the particles, when on,
// are drawn onto it twice.
uint8_t* CScenario::OpCg(uint8_t* ins)
{
    const int layer = S8(ins, 2);
    if (!IsLayer(layer)) return Next(ins);
    char name[SCN_NAME_FIELD];
    CopyString(ins, name, sizeof name);
    ApplyStageClears(*this, *StageClearRowOf(OP_CG));
    SetLayerName(layer, name);
    LoadLayer(layer, name);
    if (particlesOn) {
        particleArea = {0, 0, SCREEN_W, SCREEN_H};
        DrawParticles(cdib[layer]);
        DrawParticles(cdib[layer]);
    }
    if (layer == CDIB_COMPOSITE) RenewPageScene();
    return Next(ins);
}

uint8_t* CScenario::OpFillLayer(uint8_t* ins)
{
    const int layer = U8(ins, 2);
    if (!IsLayer(layer)) return Next(ins);
    const uint32_t color = U32(ins, 4);
    stage::SetSlot(layer, stage::NewPlane(SCREEN_W, SCREEN_H, color));
    fillColor = static_cast<int32_t>(color);
    if (layer == CDIB_COMPOSITE) stage::SetSlot(CDIB_BACKUP, stage::NewScreenCopy(cdib[CDIB_COMPOSITE]));
    ApplyStageClears(*this, *StageClearRowOf(OP_FILL_LAYER));
    SetColorPlaneName(layer);
    return Next(ins);
}

// A plane of the tint colour blended over the whole of layer 1 at the
// tint's opacity (0 changes no pixel).
uint8_t* CScenario::OpTint(uint8_t* ins)
{
    CDib* layer = cdib[CDIB_COMPOSITE];
    if (layer == nullptr) return Next(ins);
    const uint32_t argb = static_cast<uint32_t>(U8(ins, 4)) << 24 | static_cast<uint32_t>(U8(ins, 5)) << 16 |
                          static_cast<uint32_t>(U8(ins, 6)) << 8 | U8(ins, 7);
    tintColor = static_cast<int32_t>(argb);
    CDib* plane = stage::NewPlane(SCREEN_W, SCREEN_H, argb);
    if (stage::HasPixels(layer)) {
        CDib::StretchBlendRect(layer, 0, 0, layer->GetWidth(), layer->GetHeight(), plane, nullptr, 0, 0, SCREEN_W,
                               SCREEN_H, U8(ins, 4));
    }
    delete plane;
    backupOverlayOn = 0;
    return Next(ins);
}

uint8_t* CScenario::OpBackupLayer(uint8_t* ins)
{
    const int layer = U8(ins, 2);
    if (!IsLayer(layer)) return Next(ins);
    CDib* picture = stage::NewScreenCopy(cdib[CDIB_BACKUP]);
    if (g_backupOverlay != nullptr) {
        CDib::AlphaRect(picture, 0, 0, g_backupOverlay, 0, 0, g_backupOverlay->GetWidth(),
                        g_backupOverlay->GetHeight());
    }
    stage::SetSlot(layer, picture);
    ApplyStageClears(*this, *StageClearRowOf(OP_BACKUP_LAYER));
    return Next(ins);
}

// The reload form reads the background again and shows its top-left at
// once; the other form rebuilds layer 1 from the backup.  A layer 1 made by
// a colour fill has no file: its backup is made again as a plane of the
// fill colour.
uint8_t* CScenario::OpRestoreScene(uint8_t* ins)
{
    if (cdib[CDIB_BACKUP] != nullptr) {
        if (S16(ins, 6) == 1) {
            const char* name = g_app ? g_app->layerNames[CDIB_COMPOSITE] : "";
            const std::string_view field(name, strnlen(name, APP_NAME_SIZE));
            CDib* backup = name[0] == STAGE_COLOR_PLANE_NAME
                               ? stage::NewPlane(SCREEN_W, SCREEN_H, static_cast<uint32_t>(fillColor))
                               : stage::LoadFromFolder(FOLDER_BMP, StripDirectory(field).c_str());
            stage::SetSlot(CDIB_BACKUP, backup);
            stage::CopyOver(cdib[CDIB_SCENE], backup);
            stage::CopyOver(cdib[CDIB_SCREEN], backup);
        } else {
            stage::SetSlot(CDIB_COMPOSITE, stage::NewCopy(cdib[CDIB_BACKUP]));
        }
    }
    ApplyStageClears(*this, *StageClearRowOf(OP_RESTORE_SCENE));
    return Next(ins);
}

// The rectangle (x, y, w, h) of layer 1, cut to the picture, enlarged onto
// the whole screen with bilinear smoothing; slot 2 is the working picture
// and is empty afterwards.  An empty rectangle (or no layer 1) changes
// nothing, slot 2 included.
uint8_t* CScenario::OpZoomStill(uint8_t* ins)
{
    const CDib* layer = cdib[CDIB_COMPOSITE];
    int x = S16(ins, 4), y = S16(ins, 6), w = S16(ins, 8), h = S16(ins, 10);
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    if (stage::HasPixels(layer)) {
        w = std::min(w, layer->GetWidth() - x);
        h = std::min(h, layer->GetHeight() - y);
    }
    if (!stage::HasPixels(layer) || w <= 0 || h <= 0 || g_blender == nullptr) return Next(ins);
    CDib* zoomed = new CDib();
    zoomed->Create(nullptr, SCREEN_W, SCREEN_H, 24);
    zoomed->Fill(FILL_WITH_FILL_COLOR, nullptr);
    stage::SetSlot(STAGE_ZOOM_SLOT, zoomed);
    g_blender->StretchSmoothBlendRect(zoomed, 0, 0, SCREEN_W, SCREEN_H, layer, x, y, w, h, 255);
    CDib* fresh = new CDib();
    fresh->Create(nullptr, SCREEN_W, SCREEN_H, 24);
    fresh->Fill(FILL_WITH_FILL_COLOR, nullptr);
    stage::CopyOver(fresh, zoomed);
    stage::SetSlot(CDIB_COMPOSITE, fresh);
    stage::DeleteSlot(STAGE_ZOOM_SLOT);
    return Next(ins);
}
