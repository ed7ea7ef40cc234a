// The message window's layout: the instruction that switches it and loads
// its pictures, the fade that shows the empty vertical page window over
// the scene, and the instruction that takes the bottom window off the
// screen.
#include <algorithm>

#include "app/App.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "graphics/effects/Effects.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/TimedModes.h"

using namespace message;

namespace {

constexpr uint32_t SHOW_FADE_MS = 400;
constexpr int64_t LEVEL_DONE = 255;

constexpr uint8_t SHOW_START = 0;
constexpr uint8_t SHOW_FADE = 1;
constexpr uint8_t SHOW_END = 2;

// The window text over a picture by its alpha.
void DrawWindowText(CDib* dst)
{
    if (dst != nullptr && g_windowText != nullptr)
        CDib::AlphaRect(dst, 0, 0, g_windowText, 0, 0, g_windowText->GetWidth(), g_windowText->GetHeight());
}

void ReplaceComposite(CDib* picture)
{
    delete cdib[CDIB_COMPOSITE];
    cdib[CDIB_COMPOSITE] = picture;
}

// dst := src; a missing scene picture is made.
void CopyInto(int slot, const CDib* src)
{
    if (cdib[slot] == nullptr) {
        cdib[slot] = NewScreenSizedCopy(src);
    } else {
        CopyWhole(cdib[slot], src);
    }
}

}  // namespace

// The window pictures are made anew for the layout; the vertical page
// keeps the screen under it in slot 66 and fades its empty window in.
uint8_t* CScenario::OpWindowType(uint8_t* ins)
{
    windowType = script::U8(ins, 2);
    bottom::KeepPlateName(*this, nullptr);
    if (windowType == WINDOW_VERTICAL) {
        delete cdib[CDIB_PAGE_SCENE];
        cdib[CDIB_PAGE_SCENE] = NewScreenSizedCopy(Screen());
    }
    bottom::SetUpWindow(hwnd, windowType);
    if (windowType == WINDOW_VERTICAL) {
        textX = bottom::PAGE_FIRST_COLUMN;
        lineCount = 0;
        DirtyWholeScreen();
        phase = SHOW_START;
        timed::SetMode(MODE_WINDOW_SHOW);
        return script::Next(ins);
    }
    timed::SetMode(MODE_SCRIPT);
    return script::Next(ins);
}

// The empty page window fades in over the scene in 400 ms; from then on
// the scene picture holds the scene with the empty window and the snapshot
// the scene alone.
bool CScenario::FrameWindowShow()
{
    switch (phase) {
    case SHOW_START: {
        DirtyWholeScreen();
        delete g_sceneSnapshot;
        g_sceneSnapshot = NewScreenSizedCopy(Screen());
        CDib* composite = NewScreenSizedCopy(g_sceneSnapshot);
        DrawWindowText(composite);
        ReplaceComposite(composite);
        particlesOn = 0;
        phaseStart = Now();
        phase = SHOW_FADE;
        break;
    }
    case SHOW_FADE: {
        const int64_t level = std::min(timed::Progress(phaseStart, SHOW_FADE_MS, LEVEL_DONE), LEVEL_DONE);
        fadeLevel = static_cast<int16_t>(level);
        if (level < LEVEL_DONE && !CtrlHeld() && skipEffects == 0) {
            RunEffect(EFFECT_CROSSFADE, Screen(), cdib[CDIB_COMPOSITE], g_sceneSnapshot, 0, 0, 0, 0, SCREEN_W,
                      SCREEN_H, static_cast<int>(level), 0);
            break;
        }
        fadeLevel = static_cast<int16_t>(LEVEL_DONE);
        CopyInto(CDIB_SCENE, g_sceneSnapshot);
        CopyWhole(Screen(), Scene());
        DrawWindowText(Screen());
        phase = SHOW_END;
        break;
    }
    case SHOW_END:
        CopyInto(CDIB_SCENE, cdib[CDIB_COMPOSITE]);
        CopyWhole(Screen(), cdib[CDIB_COMPOSITE]);
        ReplaceComposite(nullptr);
        windowDrawn = 1;
        phase = SHOW_START;
        timed::SetMode(MODE_SCRIPT);
        break;
    default:
        phase = SHOW_START;
        break;
    }
    return true;
}

// The bottom window's area comes back from the scene picture and is
// repainted at once.
uint8_t* CScenario::OpWindowHide(uint8_t* ins)
{
    windowDrawn = 0;
    const int w = g_windowText != nullptr ? g_windowText->GetWidth() : 0;
    const int h = g_windowText != nullptr ? g_windowText->GetHeight() : 0;
    if (Screen() != nullptr && Scene() != nullptr)
        CDib::CopyRect(Screen(), WINDOW_X, WINDOW_Y, Scene(), WINDOW_X, WINDOW_Y, w, h);
    const platform::RECT area = {WINDOW_X, WINDOW_Y, WINDOW_X + w, WINDOW_Y + h};
    if (g_app != nullptr) g_app->dirtyRect = area;
    if (hwnd != nullptr) platform::InvalidateRect(hwnd, &area, false);
    timed::SetMode(MODE_SCRIPT);
    return script::Next(ins);
}
