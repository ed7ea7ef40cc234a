// Drawing the animation slots, and the redraw after every frame of the
// timed wait: the screen is restored from the scene where the slots were,
// the ten slots are updated and drawn in order (a higher slot over a lower
// one), a set mask shows the slots' canvas through a mask wipe driven by
// slot 0's alpha, and the turning shake turns the whole picture.
//
// Where a slot draws: onto the screen picture, or onto the composite
// picture (the slots' canvas) while a mask is set or the shake type is the
// turning one.  32-bit pictures are drawn by their own alpha.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/App.h"
#include "app/ScreenKit.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "scenario/AnimSlots.h"
#include "scenario/Scenario.h"

using namespace animslot;

namespace {

// The turned picture of the turning shake: enlarged by 6/5 and centred on
// (TURN_CENTRE, TURN_CENTRE).
constexpr int TURN_SCALED_W = 960;
constexpr int TURN_SCALED_H = 720;
constexpr int TURN_CENTRE = 350;
constexpr uint32_t OPAQUE_FACTOR = 0xFFFFFF;
constexpr uint32_t CHANNEL_FACTOR = 0x010101;
constexpr int MAX_WEIGHT = 255;
constexpr int FULL_WEIGHT = 256;
constexpr int QUAD_CORNERS = 4;

CDib* Scene() { return cdib[CDIB_SCENE]; }
CDib* Composite() { return cdib[CDIB_COMPOSITE]; }

void DirtyWholeScreen()
{
    if (g_app) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
}

// The current values of a slot as drawing arguments.
struct Placement {
    int dx, dy, dw, dh;
    int sx, sy, sw, sh;
};

Placement PlacementOf(const CScenario& s, int slot)
{
    const int16_t* c = s.animCurrent[slot];
    return {c[CH_DST_X], c[CH_DST_Y], c[CH_DST_W], c[CH_DST_H], c[CH_SRC_X], c[CH_SRC_Y], c[CH_SRC_W], c[CH_SRC_H]};
}

// A blend weight in all three colour channels; the weights of the
// rotated drawing are held to 0..255, the range one channel holds.
uint32_t Factor(int weight) { return static_cast<uint32_t>(std::clamp(weight, 0, MAX_WEIGHT)) * CHANNEL_FACTOR; }

// (x, y) turned by the angle about the origin, then moved by (ox, oy).
POINT Turned(int64_t x, int64_t y, double radians, int ox, int oy)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double fx = static_cast<double>(x);
    const double fy = static_cast<double>(y);
    return {static_cast<int32_t>(static_cast<int64_t>(fx * c - fy * s) + ox),
            static_cast<int32_t>(static_cast<int64_t>(fx * s + fy * c) + oy)};
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The source rectangle's corners (top-left, top-right, bottom-left,
// bottom-right) and where they land: scaled to the destination size about
// the source centre, turned clockwise by the slot's current angle, and
// centred on the destination x and y.  False for an empty source, which
// has no scale.
bool RotatedQuads(const Placement& p, int32_t angle, POINT src[QUAD_CORNERS], POINT dst[QUAD_CORNERS])
{
    if (p.sw == 0 || p.sh == 0) return false;
    const int64_t cx = (2 * int64_t{p.sx} + p.sw) / 2;
    const int64_t cy = (2 * int64_t{p.sy} + p.sh) / 2;
    const int32_t xs[QUAD_CORNERS] = {p.sx, p.sx + p.sw, p.sx, p.sx + p.sw};
    const int32_t ys[QUAD_CORNERS] = {p.sy, p.sy, p.sy + p.sh, p.sy + p.sh};
    const double radians = Radians(angle);
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        src[i] = {xs[i], ys[i]};
        const int64_t x = (xs[i] - cx) * p.dw / p.sw;
        const int64_t y = (ys[i] - cy) * p.dh / p.sh;
        dst[i] = Turned(x, y, radians, p.dx, p.dy);
    }
    return true;
}

// A 32-bit slot turned into the cleared working picture, which is then
// laid over the target by its alpha at the slot's alpha.
void DrawRotatedAlpha(CDib* target, const CDib* picture, const Placement& p, int32_t angle, int alpha)
{
    POINT src[QUAD_CORNERS];
    POINT dst[QUAD_CORNERS];
    if (g_workPicture == nullptr || !RotatedQuads(p, angle, src, dst)) return;
    g_workPicture->Fill(FILL_WITH_FILL_COLOR, nullptr);
    g_workPicture->Warp(picture, src, dst, nullptr, 0);
    target->BltAlphaBlend(g_workPicture, 0, 0, Factor(FULL_WEIGHT - alpha), Factor(alpha), nullptr, nullptr,
                          nullptr);
}

// A slot of another depth turned and blended straight into the target.
void DrawRotatedBlend(CDib* target, const CDib* picture, const Placement& p, int32_t angle, int alpha)
{
    POINT src[QUAD_CORNERS];
    POINT dst[QUAD_CORNERS];
    if (!RotatedQuads(p, angle, src, dst)) return;
    target->WarpBlend(picture, src, dst, Factor(FULL_WEIGHT - alpha), Factor(alpha), nullptr, 0);
}

void AddAlpha(CDib* target, const CDib* picture, const Placement& p, int level)
{
    if (target && g_blender) {
        g_blender->StretchAddAlphaRect(target, p.dx, p.dy, p.dw, p.dh, picture, p.sx, p.sy, p.sw, p.sh, level);
    }
}

void Add(CDib* target, CDib* picture, const Placement& p, int level)
{
    if (target && g_blender) {
        g_blender->StretchAddRect(target, p.dx, p.dy, p.dw, p.dh, picture, p.sx, p.sy, p.sw, p.sh, level);
    }
}

// Opacity alpha - 1: a current alpha of 1 to 256 becomes 0 to 255, so 256
// draws the picture by its own alpha alone.
void AlphaBlend(CDib* target, const CDib* picture, const Placement& p, int alpha)
{
    if (target) {
        CDib::StretchAlphaBlendRect(target, p.dx, p.dy, p.dw, p.dh, picture, p.sx, p.sy, p.sw, p.sh, alpha - 1);
    }
}

void Draw32(const CScenario& s, int slot, CDib* target, const Placement& p, int alpha)
{
    const CDib* picture = g_animImages[slot];
    if (s.animMode[slot] == ANIM_MODE_ADD) return AddAlpha(target, picture, p, alpha);
    if (s.animStartAngle[slot] != 0) {
        if (target) DrawRotatedAlpha(target, picture, p, s.animCurrentAngle[slot], alpha);
        return;
    }
    switch (s.shakeType) {
    case SHAKE_TURN: return AlphaBlend(Composite(), picture, p, alpha);
    case SHAKE_ADD_COMPOSITE: return AddAlpha(Composite(), picture, p, alpha);
    case SHAKE_ADD_SCREEN: return AddAlpha(Screen(), picture, p, alpha);
    default: return AlphaBlend(target, picture, p, alpha);
    }
}

void DrawOpaque(const CScenario& s, int slot, CDib* target, const Placement& p, int alpha)
{
    CDib* picture = g_animImages[slot];
    switch (s.animMode[slot]) {
    case ANIM_MODE_ADD: return Add(target, picture, p, alpha);
    case ANIM_MODE_MULTIPLY:
        if (s.shakeType == SHAKE_TURN) return Add(Composite(), picture, p, alpha);
        // Multiplied unstretched at the destination position.
        if (target && g_blender) g_blender->MultiplyRect(target, p.dx, p.dy, picture, p.sx, p.sy, p.sw, p.sh, alpha);
        return;
    default: break;
    }
    if (target == nullptr) return;
    if (s.animStartAngle[slot] != 0) return DrawRotatedBlend(target, picture, p, s.animCurrentAngle[slot], alpha);
    CDib::StretchBlendRect(target, p.dx, p.dy, p.dw, p.dh, picture, nullptr, p.sx, p.sy, p.sw, p.sh, alpha);
}

// The rectangle of slot 0 widened by every slot drawn in the last frame,
// held to the screen.
RECT RestoreArea(const CScenario& s)
{
    RECT area = CurrentRect(s, 0);
    for (int slot = 0; slot < SCN_ANIM_SLOTS; ++slot) {
        if (!HasPicture(slot) || !s.animGateOpen[slot] || s.animCurrent[slot][CH_ALPHA] <= 0) continue;
        const RECT r = CurrentRect(s, slot);
        area = {std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                std::max(area.bottom, r.bottom)};
    }
    return {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, SCREEN_W),
            std::min(area.bottom, SCREEN_H)};
}

bool AnySlotTurns(const CScenario& s)
{
    int64_t sum = 0;
    for (int32_t angle : s.animStartAngle) sum += angle;
    return sum != 0;
}

void CopyWholeScene()
{
    if (Screen() && Scene()) CDib::CopyRect(Screen(), 0, 0, Scene(), 0, 0, SCREEN_W, SCREEN_H);
}

// The timed wait restores the scene where the slots were: all of it while
// a slot turns, nothing while the slots draw onto their canvas, else the
// union of their rectangles.
void RestoreForTimedWait(CScenario& s)
{
    const RECT area = RestoreArea(s);
    s.particleArea = CurrentRect(s, 0);
    if (AnySlotTurns(s)) {
        CopyWholeScene();
    } else if (s.shakeType != SHAKE_TURN && s.maskId == 0 && Screen() && Scene() && !IsRectEmpty(area)) {
        CDib::CopyRect(Screen(), area.left, area.top, Scene(), area.left, area.top, area.right - area.left,
                       area.bottom - area.top);
    }
    DirtyWholeScreen();
}

// The vertical page keeps its own text over the scene: the page's area is
// restored from the scene.
void RestoreForMessage(const CScenario& s)
{
    if (s.windowType != WINDOW_VERTICAL || s.windowHidden || !g_windowText || !Screen() || !Scene()) return;
    CDib::CopyRect(Screen(), 0, 0, Scene(), 0, 0, g_windowText->GetWidth(), g_windowText->GetHeight());
}

void Restore(CScenario& s)
{
    switch (g_app ? g_app->mode : MODE_TIMED_WAIT) {
    case MODE_MESSAGE: RestoreForMessage(s); break;
    case MODE_TIMED_WAIT: RestoreForTimedWait(s); break;
    default:
        DirtyWholeScreen();
        s.particleArea = CurrentRect(s, 0);
        CopyWholeScene();
        break;
    }
}

// The whole canvas turned by the shake's angle onto the screen; the canvas
// is then cleared for the next frame.
void TurnCanvas(const CScenario& s)
{
    DirtyWholeScreen();
    if (!Screen() || !Composite()) return;
    const int32_t xs[QUAD_CORNERS] = {0, SCREEN_W, 0, SCREEN_W};
    const int32_t ys[QUAD_CORNERS] = {0, 0, SCREEN_H, SCREEN_H};
    const double radians = Radians(static_cast<double>(s.shakePeriod));
    POINT src[QUAD_CORNERS];
    POINT dst[QUAD_CORNERS];
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        src[i] = {xs[i], ys[i]};
        const int64_t x = (xs[i] - SCREEN_W / 2) * TURN_SCALED_W / SCREEN_W;
        const int64_t y = (ys[i] - SCREEN_H / 2) * TURN_SCALED_H / SCREEN_H;
        dst[i] = Turned(x, y, radians, TURN_CENTRE, TURN_CENTRE);
    }
    Screen()->WarpBlend(Composite(), src, dst, 0, OPAQUE_FACTOR, nullptr, 0);
    Composite()->Fill(FILL_WITH_FILL_COLOR, nullptr);
}

}  // namespace

bool CScenario::DrawAnimSlot(int slot)
{
    if (!HasPicture(slot)) return true;
    // A slot that opens in this frame still holds the values worked out
    // while it was closed; it is first drawn in the next frame, from the
    // start of its move.
    const bool wasOpen = animGateOpen[slot] != 0;
    UpdateAnimSlot(slot);
    const int alpha = animCurrent[slot][CH_ALPHA];
    if (!wasOpen || !animGateOpen[slot] || alpha <= 0) return true;
    CDib* target = (shakeType == SHAKE_TURN || maskId != 0) ? Composite() : Screen();
    const Placement p = PlacementOf(*this, slot);
    if (g_animImages[slot]->GetBitDepth() == 32) {
        Draw32(*this, slot, target, p, alpha);
    } else {
        DrawOpaque(*this, slot, target, p, alpha);
    }
    return true;
}

bool CScenario::RedrawAnimSlots()
{
    Restore(*this);
    for (int slot = 0; slot < SCN_ANIM_SLOTS; ++slot) DrawAnimSlot(slot);
    if (maskId != 0) {
        RunEffect(EFFECT_MASK_WIPE, Screen(), Composite(), Scene(), 0, 0, 0, 0, SCREEN_W, SCREEN_H,
                  animCurrent[0][CH_ALPHA], 0);
    }
    if (shakeActive) {
        if (shakeType == SHAKE_TURN) {
            TurnCanvas(*this);
        } else {
            DirtyWholeScreen();
        }
    }
    return true;
}
