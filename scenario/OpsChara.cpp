// Character sprites: loading a body into a slot, drawing it onto the
// composite scene, drawing a face over it with a cross-fade of the screen,
// and the redraw of the visible bodies for a restored game.
//
// The drawn sprites are pixels of the composite: the slot records only
// remember what was drawn, and clearing them erases nothing.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "app/App.h"
#include "graphics/Dib.h"
#include "platform/MessageBox.h"
#include "resource/Folders.h"
#include "scenario/CharaSprites.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/StagePictures.h"

using namespace script;

namespace {

constexpr const char* SPRITE_CAPTION = "Error:SetScrCharSet";

void ShowBox(const char* text, const char* caption) { platform::ShowMessageBox(text, caption, platform::MB_OK); }

void ReplaceBody(int slot, const char* name)
{
    delete g_charaBody[slot];
    g_charaBody[slot] = stage::LoadFromFolder(FOLDER_CHARA, name);
}

// The top is kept beside the centre so that a restored game draws the body
// where the script placed it.
void RecordPlacement(int slot, int x, int y, int face)
{
    if (g_app == nullptr) return;
    g_app->charaX[slot] = static_cast<int16_t>(x);
    g_app->charaY[slot] = static_cast<int16_t>(y);
    g_app->charaVisible[slot] = 1;
    g_app->charaFace[slot] = static_cast<uint8_t>(face);
}

}  // namespace

uint8_t* CScenario::OpCharaLoad(uint8_t* ins)
{
    const int slot = U8(ins, 2);
    if (!chara::IsSlot(slot)) return Next(ins);
    char name[SCN_NAME_FIELD];
    CopyString(ins, name, sizeof name);
    if (g_app) {
        std::memcpy(g_app->charaNames[slot], name, APP_NAME_SIZE);
        g_app->charaX[slot] = 0;
        g_app->charaY[slot] = 0;
        g_app->charaFace[slot] = 0;
    }
    ReplaceBody(slot, name);
    return Next(ins);
}

uint8_t* CScenario::OpCharaSet(uint8_t* ins) { return SetScrCharSet(ins); }
uint8_t* CScenario::OpCharaFace(uint8_t* ins) { return SetScrCharFace(ins); }

// The face frame is only recorded here; no face is drawn.
uint8_t* CScenario::SetScrCharSet(uint8_t* ins)
{
    const int slot = U8(ins, 2);
    if (!chara::IsSlot(slot)) return Next(ins);
    if (g_charaBody[slot] == nullptr) {
        ShowBox("Not Base", "Error");
        return Next(ins);
    }
    const int face = U8(ins, 3);
    const int x = S16(ins, 4);
    const int y = S16(ins, 6);
    CDib* composite = cdib[CDIB_COMPOSITE];
    if (composite == nullptr) ShowBox("Not cdib[1]", SPRITE_CAPTION);
    RecordPlacement(slot, x, y, face);
    chara::DrawBody(composite, slot, x, y);
    return Next(ins);
}

// Body and face are drawn at the position of the last character-set
// instruction that ran, whatever slot it named; the screen then
// cross-fades to the result.
uint8_t* CScenario::SetScrCharFace(uint8_t* ins)
{
    const int slot = U8(ins, 2);
    if (!chara::IsSlot(slot)) return Next(ins);
    const int face = U8(ins, 3);
    slotIndex = static_cast<uint8_t>(slot);
    effectKind = static_cast<uint8_t>(face);
    effectParam = W1(ins);
    if (g_charaBody[slot] == nullptr) {
        ShowBox("Not Frame", SPRITE_CAPTION);
    } else {
        const uint8_t* lastSet = g_lastInstruction[OP_CHARA_SET];
        const int x = S16(lastSet, 4);
        const int y = S16(lastSet, 6);
        RecordPlacement(slot, x, y, face);
        // Right after a transition there is no composite: the face goes
        // onto a copy of the scene on screen.
        CDib* composite = stage::CompositeOrScene();
        chara::DrawBody(composite, slot, x, y);
        if (g_charaFace[slot] != nullptr) {
            chara::DrawFace(composite, slot, face, x, y);
        } else {
            ShowBox("Not FaceFrame", SPRITE_CAPTION);
        }
    }
    if (g_app) g_app->mode = MODE_FACE_CROSSFADE;
    return Next(ins);
}

// Bodies come back at the centre and top they were placed at (a save made
// before the top was kept holds 0 there); faces are not drawn.
bool CScenario::RedrawScrChars(CDib* dst)
{
    if (g_app == nullptr) return true;
    for (int slot = 0; slot < CHARA_SLOTS; ++slot) {
        const char* name = g_app->charaNames[slot];
        if (name[0] == 0) continue;
        delete g_charaBody[slot];
        g_charaBody[slot] = nullptr;
        CDib* body = new (std::nothrow) CDib();
        if (body == nullptr) {
            ShowBox("Not Frame", SPRITE_CAPTION);
            continue;
        }
        CFolders folders;
        body->LoadFile(nullptr, (folders.GetPath(FOLDER_CHARA) + StripDirectory(std::string_view(name, strnlen(name, APP_NAME_SIZE)))).c_str());
        g_charaBody[slot] = body;
        if (g_app->charaVisible[slot] == 1) chara::DrawBody(dst, slot, g_app->charaX[slot], g_app->charaY[slot]);
    }
    return true;
}
