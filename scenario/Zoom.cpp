// OP_ZOOM and MODE_ZOOM: a pan and zoom over the scene backup, drawn
// straight onto the screen picture.  Each of the four values of the shown
// rectangle (x, y, width, height) that differs between the start and the
// target eases from one to the other along a quarter sine over the
// duration; the others keep their common value.  At the end the composed
// scene becomes both the backup and the scene.  With the hold flag the
// mode keeps drawing the current rectangle until the player goes on (a
// click, Ctrl or skip); the zoomed picture then stays as the scene, so the
// story goes on over it.
#include <algorithm>

#include "app/ConfigData.h"
#include "graphics/Blender.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "platform/MessageBox.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/TimedModes.h"

using namespace script;

namespace {

enum ZoomPhase : uint8_t { ZOOM_START = 0, ZOOM_RUN = 1, ZOOM_END = 2 };

constexpr int64_t QUARTER_TURN = 90;
constexpr int FULL_LEVEL = 255;
constexpr int OPACITY_PERCENT = 100;

int16_t StartValue(int16_t start, int16_t target) { return start == target ? start : 0; }

// start + (target - start) x sin(t degrees), truncated toward zero.
int16_t Eased(int16_t start, int16_t target, int t)
{
    return static_cast<int16_t>(start + (target - start) * SinDeg(t));
}

void EaseRecord(ZoomRecord& z, int t)
{
    if (z.startX != z.targetX) z.currentX = Eased(z.startX, z.targetX, t);
    if (z.startY != z.targetY) z.currentY = Eased(z.startY, z.targetY, t);
    if (z.startW != z.targetW) z.currentW = Eased(z.startW, z.targetW, t);
    if (z.startH != z.targetH) z.currentH = Eased(z.startH, z.targetH, t);
}

// The window text picture renewed from the window at the window opacity.
void RefreshWindowText()
{
    if (!g_blender || !g_windowText || !g_windowImage) return;
    const int level = FULL_LEVEL - g_config.windowOpacity * FULL_LEVEL / OPACITY_PERCENT;
    g_blender->DimRect(g_windowText, 0, 0, g_windowImage, 0, 0, g_windowImage->GetWidth(),
                       g_windowImage->GetHeight(), level);
}

// The current rectangle, cut to the backup picture, stretched over the
// whole screen.  A rectangle wholly outside the picture draws nothing.
void DrawCurrent(const ZoomRecord& z)
{
    const CDib* backup = cdib[CDIB_BACKUP];
    if (!g_blender || !backup) return;
    const int w = backup->GetWidth();
    const int h = backup->GetHeight();
    const int left = std::clamp<int>(z.currentX, 0, w);
    const int top = std::clamp<int>(z.currentY, 0, h);
    const int right = std::clamp<int>(z.currentX + z.currentW, 0, w);
    const int bottom = std::clamp<int>(z.currentY + z.currentH, 0, h);
    if (right <= left || bottom <= top) return;
    g_blender->StretchSmoothRect(cdib[CDIB_SCREEN], 0, 0, timed::SCREEN_W, timed::SCREEN_H, backup, left, top,
                                 right - left, bottom - top, FULL_LEVEL);
}

bool ZoomCutShort(const CScenario& s) { return timed::CtrlHeld() || s.skipEffects || s.skipMode; }

bool HoldReleased(const CScenario& s) { return timed::TakeLeftClick() || ZoomCutShort(s); }

bool Start(CScenario& s)
{
    if (!cdib[CDIB_BACKUP]) {
        platform::ShowMessageBox("フレームがありません！！", "Error", platform::MB_OK);
        timed::SetMode(MODE_SCRIPT);
        return false;
    }
    RefreshWindowText();
    s.zoom.startTime = platform::NowMs();
    s.zoom.phase = ZOOM_RUN;
    return true;
}

void Run(CScenario& s)
{
    ZoomRecord& z = s.zoom;
    z.elapsed = platform::NowMs() - z.startTime;
    if (!z.hold) {
        const int64_t t = timed::Progress(z.startTime, z.duration, QUARTER_TURN);
        if (t >= QUARTER_TURN || ZoomCutShort(s)) {
            z.phase = ZOOM_END;
            return;
        }
        EaseRecord(z, static_cast<int>(t));
    }
    DrawCurrent(z);
    if (z.hold && HoldReleased(s)) z.phase = ZOOM_END;
}

void Finish(CScenario& s)
{
    timed::CopyScreenArea(cdib[CDIB_BACKUP], cdib[CDIB_COMPOSITE]);
    timed::CopyScreenArea(cdib[CDIB_SCENE], cdib[s.zoom.hold ? CDIB_SCREEN : CDIB_COMPOSITE]);
    s.zoom.phase = ZOOM_START;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

uint8_t* CScenario::OpZoom(uint8_t* ins)
{
    ZoomRecord& z = zoom;
    z.phase = ZOOM_START;
    z.hold = U8(ins, 3);
    z.startX = S16(ins, 4);
    z.startY = S16(ins, 6);
    z.startW = S16(ins, 8);
    z.startH = S16(ins, 10);
    z.targetX = S16(ins, 12);
    z.targetY = S16(ins, 14);
    z.targetW = S16(ins, 16);
    z.targetH = S16(ins, 18);
    z.duration = I32(ins, 20);
    z.currentX = StartValue(z.startX, z.targetX);
    z.currentY = StartValue(z.startY, z.targetY);
    z.currentW = StartValue(z.startW, z.targetW);
    z.currentH = StartValue(z.startH, z.targetH);
    z.startTime = 0;
    z.elapsed = 0;
    timed::SetMode(MODE_ZOOM);
    return Next(ins);
}

bool CScenario::FrameZoom()
{
    switch (zoom.phase) {
    case ZOOM_START: return Start(*this);
    case ZOOM_RUN: Run(*this); break;
    default: Finish(*this); break;
    }
    return true;
}
