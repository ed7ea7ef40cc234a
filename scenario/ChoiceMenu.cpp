// The choice menu (MODE_CHOICE): the per-frame handler as a switch over the
// menu's phases, one function per phase, and the drawing of the boxes that
// the settings screen shares.
//
// The boxes are drawn onto the screen picture over the copy of the screen
// taken when the menu opened (g_sceneSnapshot), which also serves to erase
// a box before it is drawn again in another state.  The message window
// below the menu is redrawn every frame with its buttons, which stay
// usable while the menu is open.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "scenario/BacklogWriter.h"
#include "scenario/BottomWindow.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "scenario/TransitionModeWindow.h"
#include "scenario/WindowButtons.h"

namespace {

constexpr RECT WHOLE_SCREEN = {0, 0, SCREEN_W, SCREEN_H};
constexpr int WINDOW_X = 21;
constexpr int WINDOW_Y = 437;
constexpr int GLIDE_QUARTER = 90;  // degrees of the glide's quarter wave
// The vertical page's button column lies right of every choice box.
constexpr int PAGE_BUTTONS_X = 760;

CDib* Scene() { return cdib[CDIB_SCENE]; }

void DirtyWholeScreen()
{
    if (g_app) g_app->dirtyRect = WHOLE_SCREEN;
}

void SetMode(GameMode mode)
{
    if (g_app) g_app->mode = mode;
}

// ---- input ----

// The click, key and Ctrl tests of the message window.
using message::ConsumeLeft;
using message::ConsumeRight;
using message::ConsumeSpace;
using message::CtrlHeld;
using message::LeftClick;
using message::RightClick;
using message::SpaceKey;

bool Holds(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// ---- pictures ----

// A new 800x600 picture holding a copy of src (black where it has none).
CDib* NewScreenCopy(const CDib* src)
{
    CDib* copy = new CDib();
    copy->Create(nullptr, SCREEN_W, SCREEN_H, 32);
    copy->FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    if (src) CDib::CopyRect(copy, 0, 0, src, 0, 0, SCREEN_W, SCREEN_H);
    return copy;
}

void CopyWhole(CDib* dst, const CDib* src)
{
    if (dst && src) CDib::CopyRect(dst, 0, 0, src, 0, 0, src->GetWidth(), src->GetHeight());
}

void DeletePicture(CDib*& dib)
{
    delete dib;
    dib = nullptr;
}

void InvalidateMainWindow(const CScenario& s)
{
    if (s.hwnd) platform::InvalidateRect(s.hwnd, nullptr, false);
}

// The text of a choice: every character at 12 pixels a byte from the
// centred start, until the length or a zero byte ends it.
void DrawChoiceText(const CScenario& s, CDib* dst, int index, int top, int colour)
{
    const char* text = s.choiceText[index];
    if (!text || !g_font) return;
    const int length = s.choiceLength[index];
    const int x = CHOICE_TEXT_CENTRE_X - (length / 2) * 12;
    const int y = top + CHOICE_BOX_STEP * index + CHOICE_TEXT_DY;
    for (int i = 0; i < length && text[i] != 0;) {
        const bool lead = IsGbkLeadByte(static_cast<uint8_t>(text[i]));
        if (lead && (i + 1 >= length || text[i + 1] == 0)) break;  // a lead byte cut from its trail byte
        g_font->DrawChar(dst, x + i * 12, y, text + i, colour);
        i += lead ? 2 : 1;
    }
}

int TextColour(const CScenario& s, int index, bool highlighted)
{
    const bool taken = ChoiceTakenBefore(s.choiceSet, index + 1);
    if (highlighted) return taken ? CHOICE_COLOUR_HIGHLIGHT_TAKEN : CHOICE_COLOUR_HIGHLIGHT;
    return taken ? CHOICE_COLOUR_TAKEN : CHOICE_COLOUR_NORMAL;
}

void DrawBoxAt(const CScenario& s, CDib* dst, int index, int top, bool highlighted)
{
    const int y = top + CHOICE_BOX_STEP * index;
    CDib::AlphaRect(dst, CHOICE_BOX_X, y, g_choiceBoxes, 0, highlighted ? CHOICE_BOX_H : 0, CHOICE_BOX_W,
                    CHOICE_BOX_H);
    DrawChoiceText(s, dst, index, top, TextColour(s, index, highlighted));
}

// Draws every box in its normal state at the top and sets the hit
// rectangles.
void DrawAllBoxes(CScenario& s, CDib* dst, int top)
{
    s.choiceTop = static_cast<int16_t>(top);
    for (int i = 0; i < s.choiceCount && i < SCN_CHOICE_MAX; ++i) {
        s.choiceRects[i] = ChoiceBoxRect(top, i);
        DrawBoxAt(s, dst, i, top, false);
    }
}

void RestoreBoxArea(const CScenario& s, int index)
{
    if (!g_sceneSnapshot) return;
    const int y = s.choiceTop + CHOICE_BOX_STEP * index;
    CDib::CopyRect(Screen(), CHOICE_BOX_X, y, g_sceneSnapshot, CHOICE_BOX_X, y, CHOICE_BOX_W, CHOICE_BOX_H);
}

void MoveCursor(const CScenario& s, int x, int y) { MoveCursorToClient(s.hwnd, x, y); }

// ---- phase 0: open ----

void ReportEmptyMenu(const CScenario& s)
{
    char text[96];
    const long offset = s.scriptBase && s.ip ? static_cast<long>(s.ip - s.scriptBase) : 0;
    std::snprintf(text, sizeof text, "%s\n[%#08lx]", CHOICE_EMPTY_TEXT, static_cast<unsigned long>(offset));
    platform::ShowMessageBox(text, CHOICE_EMPTY_CAPTION, platform::MB_OK);
}

void OpenMenu(CScenario& s)
{
    if (s.choiceCount == 0) {
        ReportEmptyMenu(s);
        SetMode(MODE_SCRIPT);
        return;
    }
    if (g_font) g_font->CreateFont(CHOICE_FONT_HEIGHT, 0);
    std::memset(s.currentTextPlain, 0, sizeof s.currentTextPlain);
    std::memcpy(s.currentTextPlain, CHOICE_INFO_LINE, sizeof CHOICE_INFO_LINE);
    SeedChoiceSparkles();
    DeletePicture(g_sceneSnapshot);
    g_sceneSnapshot = NewScreenCopy(Screen());
    DirtyWholeScreen();
    DrawAllBoxes(s, Screen(), ChoiceMenuTop(s.choiceCount));
    s.choiceSel = s.choicePrevSel = 0;
    s.hoverButton = s.prevHoverButton = 0;
    g_choiceSparkles.timer = platform::NowMs();
    if (g_config.cursorAutoMove && g_mouse) {
        const RECT& first = s.choiceRects[0];
        s.glideTarget[0] = static_cast<int16_t>((first.left + first.right) / 2);
        s.glideTarget[1] = static_cast<int16_t>((first.top + first.bottom) / 2);
        s.glideStart[0] = static_cast<int16_t>(g_mouse->x);
        s.glideStart[1] = static_cast<int16_t>(g_mouse->y);
        s.phase = CHOICE_PHASE_GLIDE;
    } else {
        s.phase = CHOICE_PHASE_MENU;
    }
}

// ---- phase 6: the cursor glides onto the first box ----

void Glide(CScenario& s)
{
    const uint64_t elapsed = platform::NowMs() - g_choiceSparkles.timer;
    const uint64_t angle = elapsed * GLIDE_QUARTER / CHOICE_GLIDE_MS;
    s.fadeLevel = static_cast<int16_t>(angle < GLIDE_QUARTER ? angle : GLIDE_QUARTER);
    if (angle < GLIDE_QUARTER && !CtrlHeld()) {
        const double wave = SinDeg(static_cast<int>(angle) + GLIDE_QUARTER);
        const int x = s.glideTarget[0] + static_cast<int>((s.glideStart[0] - s.glideTarget[0]) * wave);
        const int y = s.glideTarget[1] + static_cast<int>((s.glideStart[1] - s.glideTarget[1]) * wave);
        MoveCursor(s, x, y);
        return;
    }
    MoveCursor(s, s.glideTarget[0], s.glideTarget[1]);
    g_choiceSparkles.timer = platform::NowMs();
    ConsumeLeft();
    s.phase = CHOICE_PHASE_MENU;
}

// ---- phase 1: the menu ----

// While the player has hidden the window, any click or Space brings the
// screen back and does nothing else.
bool RestoreHiddenScreen(CScenario& s)
{
    if (!LeftClick() && !RightClick() && !SpaceKey()) return true;
    ConsumeLeft();
    ConsumeRight();
    ConsumeSpace();
    if (g_screenCopy) CopyWhole(Screen(), g_screenCopy);
    DeletePicture(g_screenCopy);
    InvalidateMainWindow(s);
    s.windowHidden = 0;
    return true;
}

// Space, or a right click when the settings allow it, hides the window and
// the menu: the scene alone is shown.
bool HideOnRequest(CScenario& s)
{
    const bool space = SpaceKey();
    if (!space && !(RightClick() && g_config.rightClickHidesWindow)) return false;
    if (space) {
        ConsumeSpace();
    } else {
        ConsumeRight();
    }
    DeletePicture(g_screenCopy);
    g_screenCopy = NewScreenCopy(Screen());
    CopyWhole(Screen(), message::UnderWindow(s));
    s.windowHidden = 1;
    s.windowDrawn = 0;
    return true;
}

int ChoiceUnderCursor(const CScenario& s)
{
    if (!g_mouse) return 0;
    for (int i = 0; i < s.choiceCount && i < SCN_CHOICE_MAX; ++i) {
        if (Holds(s.choiceRects[i], g_mouse->x, g_mouse->y)) return i + 1;
    }
    return 0;
}

// Up from none or from the first goes round to the last end: none to the
// first, the first to the last; Down the other way.  The cursor follows.
void SelectByKeys(CScenario& s)
{
    if (!g_keyboard || (!g_keyboard->up && !g_keyboard->down)) return;
    const int count = s.choiceCount < SCN_CHOICE_MAX ? s.choiceCount : SCN_CHOICE_MAX;
    if (count == 0) return;
    int sel = s.choiceSel;
    if (g_keyboard->up) {
        sel = sel == 0 ? 1 : (sel == 1 ? count : sel - 1);
        g_keyboard->up = 0;
    } else {
        sel = sel == 0 ? count : (sel >= count ? 1 : sel + 1);
        g_keyboard->down = 0;
    }
    s.choiceSel = static_cast<uint8_t>(sel);
    const RECT& box = s.choiceRects[sel - 1];
    MoveCursor(s, box.left + CHOICE_KEY_CURSOR_DX, box.top + CHOICE_KEY_CURSOR_DY);
}

void UnhighlightPrevious(CScenario& s)
{
    if (s.choicePrevSel == 0 || s.choicePrevSel == s.choiceSel) return;
    const int index = s.choicePrevSel - 1;
    RestoreBoxArea(s, index);
    DrawBoxAt(s, Screen(), index, s.choiceTop, false);
}

void AnimateSelected(CScenario& s)
{
    if (s.choiceSel == 0) return;
    const uint32_t now = platform::NowMs();
    if (now - g_choiceSparkles.timer <= CHOICE_SPARKLE_STEP_MS) return;
    StepChoiceSparkles();
    g_choiceSparkles.timer = now;
    const int index = s.choiceSel - 1;
    const int top = s.choiceTop + CHOICE_BOX_STEP * index;
    RestoreBoxArea(s, index);
    CDib::AlphaRect(Screen(), CHOICE_BOX_X, top, g_choiceBoxes, 0, CHOICE_BOX_H, CHOICE_BOX_W, CHOICE_BOX_H);
    DrawChoiceSparkles(Screen(), CHOICE_BOX_X, top);
    DrawChoiceText(s, Screen(), index, s.choiceTop, TextColour(s, index, true));
}

bool PickOnClick(CScenario& s)
{
    if (s.choiceSel == 0 || !LeftClick()) return false;
    ConsumeLeft();
    if (!g_config.seOff) sound_slots::PlayInterfaceSound(CHOICE_PICK_SOUND);
    s.phase = CHOICE_PHASE_TAKEN;
    return true;
}

// The vertical page stays under the menu as it stands; only its button
// column is drawn again from the scene, with the hovered button, and a
// press is performed.
void DrawPageButtonsUnderMenu(CScenario& s)
{
    s.PressWindowButtonInChoice(s.hoverButton);
    CDib::CopyRect(Screen(), PAGE_BUTTONS_X, 0, Scene(), PAGE_BUTTONS_X, 0, SCREEN_W - PAGE_BUTTONS_X, SCREEN_H);
    s.DrawButtonHover(s.hoverButton);
    if (s.buttonPending) s.DoWindowButtonInChoice();
}

// The bottom window under the menu (over the cinema band, whose window
// text is empty, the strip alone) with the hovered button, a press being
// performed and the lit skip and auto cells.
void DrawWindowUnderMenu(CScenario& s)
{
    if (s.windowType == WINDOW_VERTICAL) {
        DrawPageButtonsUnderMenu(s);
        return;
    }
    s.PressWindowButtonInChoice(s.hoverButton);
    if (g_windowText) {
        CDib::CopyRect(Screen(), WINDOW_X, WINDOW_Y, Scene(), WINDOW_X, WINDOW_Y, g_windowText->GetWidth(),
                       g_windowText->GetHeight());
    }
    // The band lies only on the screen: the strip's cells are erased from
    // the screen as the menu found it.
    if (s.windowType == WINDOW_CINEMA && g_sceneSnapshot && g_windowButtons) {
        CDib::CopyRect(Screen(), STRIP_X, STRIP_Y, g_sceneSnapshot, STRIP_X, STRIP_Y, g_windowButtons->GetWidth(),
                       SCREEN_H - STRIP_Y);
    }
    bottom::DrawWindow(Screen());
    bottom::DrawStripCell(Screen(), s.hoverButton, 0);
    if (s.buttonPending) s.DoWindowButtonInChoice();
    timed::DrawLitButtons(Screen(), s);
}

void RunMenu(CScenario& s)
{
    if (s.choiceSel == 0) {
        s.HandleChoiceHideInput();
        s.prevHoverButton = s.hoverButton;
        s.hoverButton = static_cast<uint8_t>(s.HitWindowButtonInChoice());
    }
    DirtyWholeScreen();
    if (s.windowHidden) {
        RestoreHiddenScreen(s);
        return;
    }
    if (HideOnRequest(s)) return;
    s.choicePrevSel = s.choiceSel;
    s.choiceSel = static_cast<uint8_t>(ChoiceUnderCursor(s));
    SelectByKeys(s);
    UnhighlightPrevious(s);
    AnimateSelected(s);
    PickOnClick(s);
    DrawWindowUnderMenu(s);
}

// ---- phase 2: the pick is taken ----

void TakeChoice(CScenario& s)
{
    if (s.choiceSel == 0 || s.choiceSel > s.choiceCount || s.choiceSel > SCN_CHOICE_MAX) {
        s.phase = CHOICE_PHASE_MENU;
        return;
    }
    // The story goes on in the window type's own font.
    bottom::SelectFont(s.windowType);
    const int index = s.choiceSel - 1;
    if (g_app) {
        const std::string line =
            std::string(CHOICE_BACKLOG_OPEN) + (s.choiceText[index] ? s.choiceText[index] : "") + CHOICE_BACKLOG_CLOSE;
        WriteBacklogEntry(*g_app, line.c_str(), "", "");
        CommitBacklogEntry(*g_app);
    }
    s.ip = s.resumePoint = s.scriptBase + s.choiceTarget[index];
    MarkChoiceTaken(s.choiceSet, s.choiceSel);
    DirtyWholeScreen();
    s.windowDrawn = 0;
    CopyWhole(Screen(), Scene());
    DeletePicture(g_sceneSnapshot);
    s.phase = CHOICE_PHASE_LEAVE;
}

// ---- phase 3: back to the script ----

void LeaveMenu(CScenario& s)
{
    ConsumeLeft();
    s.phase = CHOICE_PHASE_OPEN;
    SetMode(MODE_SCRIPT);
}

}  // namespace

// ---- taken flags ----

bool ChoiceSetHasFlags(int set) { return set >= 0 && set <= CHOICE_SET_WITH_FLAGS_MAX; }

bool ChoiceTakenBefore(int set, int choice)
{
    if (!ChoiceSetHasFlags(set) || choice < 1 || choice > SCN_CHOICE_MAX) return false;
    return g_config.ChoiceSeen(3 * set + choice - 1) != 0;
}

void MarkChoiceTaken(int set, int choice)
{
    if (!ChoiceSetHasFlags(set) || choice < 1 || choice > SCN_CHOICE_MAX) return;
    g_config.SetChoiceSeen(3 * set + choice - 1, 1);
}

// ---- drawing ----

int ChoiceMenuTop(int count) { return count % 2 ? CHOICE_TOP_ODD : CHOICE_TOP_EVEN; }

RECT ChoiceBoxRect(int top, int index)
{
    const int y = top + CHOICE_BOX_STEP * index;
    return RECT{CHOICE_BOX_X, y, CHOICE_BOX_X + CHOICE_BOX_W, y + CHOICE_BOX_H};
}

// ---- the handlers ----

bool CScenario::FrameChoice()
{
    switch (phase) {
    case CHOICE_PHASE_OPEN: OpenMenu(*this); break;
    case CHOICE_PHASE_GLIDE: Glide(*this); break;
    case CHOICE_PHASE_MENU: RunMenu(*this); break;
    case CHOICE_PHASE_TAKEN: TakeChoice(*this); break;
    case CHOICE_PHASE_LEAVE: LeaveMenu(*this); break;
    default: phase = CHOICE_PHASE_OPEN; break;
    }
    return true;
}

// In replay mode a right click hides the window once the menu is past its
// interaction.
bool CScenario::HandleChoiceHideInput()
{
    if (windowHidden || phase < CHOICE_PHASE_TAKEN || !replayMode || !RightClick()) return true;
    DeletePicture(g_screenCopy);
    g_screenCopy = NewScreenCopy(Screen());
    CopyWhole(Screen(), message::UnderWindow(*this));
    DirtyWholeScreen();
    windowHidden = 1;
    windowDrawn = 0;
    buttonPending = 0;
    pressedButton = 0;
    ConsumeLeft();
    ConsumeRight();
    ConsumeSpace();
    return true;
}

bool CScenario::DrawChoiceList(CDib* target)
{
    if (!target) return false;
    DrawAllBoxes(*this, target, choiceCount % 2 ? CHOICE_LIST_TOP_ODD : CHOICE_LIST_TOP_EVEN);
    return true;
}
