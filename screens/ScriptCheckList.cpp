/*
 * Draws the scenario scripts as a grid of names and either starts the one clicked or returns to
 * the title. Frame runs one state per call: Build resets the message window and draws the
 * pictures, FadeIn shows the list, Input handles hover, clicks and ticks, FadeOut goes to black,
 * and Leave changes the game mode. hoverItem carries the choice from Input through the fade to
 * Leave, so nothing in between may change it. The pictures stay in the shared cdib slots from
 * Build until Leave deletes them.
 */
#include "screens/ScriptCheckList.h"

#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "scenario/StagePictures.h"
#include "screens/ScreenCommon.h"
#include "screens/StoryStart.h"

// The prologue, then the routes in order, each route's scenes after the
// chapter they belong to.
const char* const g_checkListScripts[CScriptCheckList::SCRIPT_COUNT] = {
    "0000.s",   "0100.s",   "0100h.s",  "0200.s",                                                  //
    "a0100.s",  "a0200.s",  "a0201h.s", "a0202h.s", "a0300.s",  "a0310h.s", "a0400.s", "a0500.s",  //
    "a0521h.s", "a0600.s",  "a0601h.s", "a0602h.s", "b0100.s",  "b0200.s",  "b0300.s", "b0400.s",  //
    "b0500.s",  "b0600.s",  "c0100.s",  "c0200.s",  "c0300.s",  "c0300h.s", "c0400.s", "c0400h.s", //
    "c0500.s",  "c0500h.s", "c0600.s",  "d0100.s",  "d0200.s",  "d0210h.s", "d0211h.s", "d0300.s", //
    "d0300h.s", "d0310h.s", "d0311h.s", "d0400.s",  "d0500.s",  "d0510h.s", "d0600.s", "d0600h.s", //
    "e0100.s",  "e0200.s",  "e0300.s",  "e0400.s",  "e0500.s",  "e0600.s",  "e0700.s",
};

namespace {

// Takes the object by reference, so an array arrives with its full size; a pointer passed here
// would itself be cleared, not what it points to. Fit only for plain data, as the bytes are
// overwritten without running a constructor.
template <typename T>
void Zero(T& object)
{
    std::memset(&object, 0, sizeof object);
}

void SetFont(int size)
{
    if (g_font != nullptr) g_font->CreateFont(size, 0);
}

}  // namespace

// Cells fill row by row: index 7 has column 1 and row 1, so its rectangle runs from (132, 19) to
// (264, 38). HitTestCursor turns a rectangle's index into an entry number one higher, with 0 for
// no hit.
CScriptCheckList::CScriptCheckList()
    : state(STATE_BUILD), hoverItem(0), lastItem(0), startTime(0), elapsed(0), progress(0)
{
    for (int i = 0; i < SCRIPT_COUNT; ++i) {
        const int x = CELL_W * (i % COLUMNS);
        const int y = CELL_H * (i / COLUMNS);
        itemRects[i] = {x, y, x + CELL_W, y + CELL_H};
    }
    SetFont(WINDOW_FONT);
}

// Frees nothing: Leave deletes the slot pictures and restores the font.
CScriptCheckList::~CScriptCheckList() {}

bool CScriptCheckList::Frame(platform::HWND)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_INPUT: Input(); break;
    case STATE_FADE_OUT: FadeOut(); break;
    case STATE_LEAVE: Leave(); break;
    default: break;
    }
    return true;
}

void CScriptCheckList::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
    ResetMessageWindow();
    // Taken before the list is shown, as the fade in blends from this picture.
    CopyScreenToSlot(SLOT_FADE);
    FillSlotPicture(SLOT_BLACK, 0);
    FillSlotPicture(SLOT_LIST, 0);
    FillSlotPicture(SLOT_CLEAN, 0);
    SetFont(LIST_FONT);
    DrawList();
    hoverItem = 0;
    lastItem = 0;
    startTime = platform::NowMs();
    state = STATE_FADE_IN;
}

// A started script begins as a fresh story would: the bottom window with
// its pictures, no name plate, the pen at the start, no marks or motions,
// and no music.
void CScriptCheckList::ResetMessageWindow()
{
    // The window picture comes first, because the text picture below is made as a copy of it.
    ReloadWindowPictures();
    if (g_windowImage != nullptr) {
        delete g_windowText;
        g_windowText = stage::NewCopy(g_windowImage);
    }
    StopBgm();
    if (g_app != nullptr) Zero(g_app->bgmName);
    if (g_scenario == nullptr) return;
    CScenario& s = *g_scenario;
    ResetTextPen(s);
    Zero(s.markState);
    Zero(s.markKind);
    Zero(s.markX);
    Zero(s.markY);
    Zero(s.markW);
    Zero(s.markH);
    Zero(s.markStart);
    Zero(s.markElapsed);
    Zero(s.markPhase);
    Zero(s.markAlpha);
    Zero(s.markDuration);
    Zero(s.motionPhase);
    Zero(s.motionKind);
    Zero(s.motionParams);
    Zero(s.motionDuration);
    Zero(s.motionAngle);
    Zero(s.motionStart);
    Zero(s.motionElapsed);
    Zero(s.motionActive);
    s.phase = 0;
    CScenario::FreeCopy(s.currentBgm);
}

// Every name into the list picture on black, ticked ones yellow.
void CScriptCheckList::DrawList()
{
    CDib* list = cdib[SLOT_LIST];
    if (list == nullptr) return;
    list->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, 0);
    for (int item = 1; item <= SCRIPT_COUNT; ++item)
        DrawName(list, item, g_config.ScriptCheck(item - 1) == 1 ? COLOUR_TICKED : COLOUR_PLAIN);
}

// Each glyph moves the pen by the width DrawChar returns, so names need no fixed pitch. The null
// and range tests let callers pass Screen() or entry 0 unchecked.
void CScriptCheckList::DrawName(CDib* dst, int item, uint32_t colour)
{
    if (dst == nullptr || g_font == nullptr || item < 1 || item > SCRIPT_COUNT) return;
    const platform::RECT& r = itemRects[item - 1];
    int x = r.left + NAME_DX;
    const int y = r.top + NAME_DY;
    const char* name = g_checkListScripts[item - 1];
    for (const char* at = name; *at != '\0';) {
        x += g_font->DrawChar(dst, x, y, at, static_cast<int>(colour));
        // A GBK lead byte takes its trail byte with it.
        const bool twoBytes = IsGbkLeadByte(static_cast<uint8_t>(*at)) && at[1] != '\0';
        // A lead byte right before the terminator moves on by one, not two, so the loop still
        // meets the zero.
        at += twoBytes ? 2 : 1;
    }
}

// The name's area back to black, then the name in its own colour.
void CScriptCheckList::RestoreName(int item)
{
    if (item < 1 || item > SCRIPT_COUNT || Screen() == nullptr || cdib[SLOT_CLEAN] == nullptr) return;
    const platform::RECT& r = itemRects[item - 1];
    // The area starts 2 pixels into the cell and is 17 high, ending at 19, the cell height, so the
    // row below stays untouched.
    CDib::CopyRect(Screen(), r.left + NAME_DX, r.top + NAME_DY, cdib[SLOT_CLEAN], r.left + NAME_DX, r.top + NAME_DY,
                   NAME_AREA_W, NAME_AREA_H);
    DrawName(Screen(), item, g_config.ScriptCheck(item - 1) == 1 ? COLOUR_TICKED : COLOUR_PLAIN);
}

void CScriptCheckList::FadeIn()
{
    if (RunTimedStep(startTime, elapsed, progress, FADE_IN_MS, cdib[SLOT_LIST], cdib[SLOT_FADE])) state = STATE_INPUT;
}

void CScriptCheckList::Input()
{
    const int item = HitTestCursor(itemRects, SCRIPT_COUNT);
    hoverItem = static_cast<uint16_t>(item);
    if (hoverItem != lastItem) {
        // lastItem is 0 when no name was red, which RestoreName ignores.
        RestoreName(lastItem);
        // The name under the cursor is drawn red on its own black.
        if (item != 0) {
            const platform::RECT& r = itemRects[item - 1];
            if (cdib[SLOT_CLEAN] != nullptr && Screen() != nullptr)
                CDib::CopyRect(Screen(), r.left + NAME_DX, r.top + NAME_DY, cdib[SLOT_CLEAN], r.left + NAME_DX,
                               r.top + NAME_DY, NAME_AREA_W, NAME_AREA_H);
            DrawName(Screen(), item, COLOUR_HOVER);
        }
        lastItem = hoverItem;
    }
    if (g_mouse == nullptr) return;
    if (g_mouse->left != 0) {
        // Cleared before the item test, so that a click beside the names is used up and not seen
        // again next frame.
        g_mouse->left = 0;
        if (item == 0) return;
        if (g_scenario != nullptr) g_scenario->replayMode = 1;
        StartFadeOut();
        return;
    }
    if (g_mouse->right != 0) {
        g_mouse->right = 0;
        if (item == 0) {
            hoverItem = ITEM_LEAVE;
            StartFadeOut();
            return;
        }
        if (!Ask(ASK_TICK)) return;
        g_config.SetScriptCheck(item - 1, 1);
        // The tick colours are part of the list picture, so it is drawn anew before it is shown
        // whole.
        DrawList();
        ShowWhole(cdib[SLOT_LIST]);
        lastItem = 0;  // the entry under the cursor turns red again next frame
        return;
    }
    if (g_mouse->middle != 0) {
        g_mouse->middle = 0;
        if (item == 0 || !Ask(ASK_CLEAR)) return;
        g_config.SetScriptCheck(item - 1, 0);
        DrawList();
        ShowWhole(cdib[SLOT_LIST]);
        lastItem = 0;
        SaveConfig();
    }
}

bool CScriptCheckList::Ask(const char* text)
{
    return platform::ShowMessageBox(text, ASK_CAPTION, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
           platform::IDOK;
}

// The fade out starts from what the screen shows now.
void CScriptCheckList::StartFadeOut()
{
    CopyScreenToSlot(SLOT_FADE);
    startTime = platform::NowMs();
    state = STATE_FADE_OUT;
}

void CScriptCheckList::FadeOut()
{
    if (RunTimedStep(startTime, elapsed, progress, FADE_OUT_MS, cdib[SLOT_BLACK], cdib[SLOT_FADE])) state = STATE_LEAVE;
}

// The list used the shared g_font at size 18, so size 24 goes back before the mode changes. With
// hoverItem 1 the script loaded is index 0, "0000.s"; ITEM_LEAVE and every other value outside 1
// to 51 lead to the title.
void CScriptCheckList::Leave()
{
    SetFont(WINDOW_FONT);
    DeleteSlotPictures(SLOT_BLACK, SLOT_CLEAN);
    state = STATE_BUILD;
    if (hoverItem == ITEM_LEAVE || hoverItem < 1 || hoverItem > SCRIPT_COUNT) {
        if (g_app != nullptr) g_app->mode = MODE_TITLE;
        return;
    }
    if (g_scenario != nullptr) g_scenario->LoadScript(g_checkListScripts[hoverItem - 1]);
    if (g_app != nullptr) g_app->mode = MODE_SCRIPT;
}
