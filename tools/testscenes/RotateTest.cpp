// The rotation scene: a character turning and pulsing in size, or swaying
// as a sheared quad, over a background that slowly blends into a second
// one.  A left click goes on to the next way of drawing the character:
// rotated, rotated and blended, warped, warped and blended.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/SceneCast.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_BACKGROUND = 1;
constexpr int SLOT_SECOND_BACKGROUND = 2;
constexpr int SLOT_CHARA = 3;
constexpr const char* BACKGROUND_FILE = "bmp\\bg13a.bmp";
constexpr const char* SECOND_BACKGROUND_FILE = "bmp\\bg01a.bmp";

constexpr uint32_t MS_PER_BLEND_DEGREE = 20;  // the backgrounds' blend pulses with SinDeg
constexpr uint32_t MS_PER_TURN_DEGREE = 10;
constexpr uint32_t MS_PER_SCALE_DEGREE = 8;
constexpr uint32_t SWAY_PERIOD_MS = 2000;
constexpr double SWAY_REACH = 80.0;
constexpr uint32_t BLEND_HALF = 0x808080;  // both factors of the blended forms

constexpr int CENTRE_X = 400;
constexpr int CENTRE_Y = 300;

enum RotateState : uint8_t {
    ROTATE_LOAD,
    ROTATE_DRAW,
};

enum RotateKind : uint8_t {
    KIND_ROTATE,
    KIND_ROTATE_BLEND,
    KIND_WARP,
    KIND_WARP_BLEND,
    KIND_COUNT,
};

struct RotateScene {
    RotateState state = ROTATE_LOAD;
    RotateKind kind = KIND_ROTATE;
    uint32_t startTime = 0;
};

RotateScene g_rotate;

uint32_t Factor(int level) { return static_cast<uint32_t>(level) * 0x010101u; }

void Load()
{
    LoadScenePicture(SLOT_BACKGROUND, BACKGROUND_FILE);
    LoadScenePicture(SLOT_SECOND_BACKGROUND, SECOND_BACKGROUND_FILE);
    LoadScenePicture(SLOT_CHARA, CHARA_LEFT_FILE);
    g_rotate.startTime = platform::NowMs();
    g_rotate.state = ROTATE_DRAW;
}

void DrawBackgrounds(uint32_t t)
{
    ShowOnScreen(SlotPicture(SLOT_BACKGROUND));
    const int level = static_cast<int>(SinDeg(static_cast<int>(t / MS_PER_BLEND_DEGREE)) * 255.0);
    if (level == 0) return;
    ScreenPicture()->BltBlend(SlotPicture(SLOT_SECOND_BACKGROUND), 0, 0, Factor(255 - level), Factor(level), nullptr,
                              nullptr, nullptr);
}

// Turning about its centre, placed on the screen's centre, at 0.75 to 1.0
// of its size.
void DrawRotated(uint32_t t, bool blend)
{
    const CDib* chara = SlotPicture(SLOT_CHARA);
    const int angle = static_cast<int>(t / MS_PER_TURN_DEGREE % 360);
    const double size = 0.75 + 0.25 * SinDeg(static_cast<int>(t / MS_PER_SCALE_DEGREE));
    const int scale = static_cast<int>(size * ROTATE_SCALE_ONE);
    const int x = CENTRE_X - static_cast<int>(WidthOf(chara) * size) / 2;
    const int y = CENTRE_Y - static_cast<int>(HeightOf(chara) * size) / 2;
    if (blend)
        ScreenPicture()->RotateBlend(chara, nullptr, x, y, angle, BLEND_HALF, BLEND_HALF, scale, PIVOT_CENTRE, nullptr);
    else
        ScreenPicture()->Rotate(chara, nullptr, x, y, angle, scale, PIVOT_CENTRE, nullptr);
}

// Standing on the bottom edge with its head swaying from side to side.
void DrawWarped(uint32_t t, bool blend)
{
    const CDib* chara = SlotPicture(SLOT_CHARA);
    const int w = WidthOf(chara);
    const int h = HeightOf(chara);
    if (w == 0 || h == 0) return;
    const double phase = 2.0 * std::numbers::pi * (t % SWAY_PERIOD_MS) / SWAY_PERIOD_MS;
    const int sway = static_cast<int>(SWAY_REACH * std::sin(phase));
    const int left = CENTRE_X - w / 2;
    const int top = SCENE_HEIGHT - h;
    const POINT source[4] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    const POINT target[4] = {
        {left + sway, top}, {left + w + sway, top}, {left, SCENE_HEIGHT}, {left + w, SCENE_HEIGHT}};
    if (blend)
        ScreenPicture()->WarpBlend(chara, source, target, BLEND_HALF, BLEND_HALF, nullptr, 0);
    else
        ScreenPicture()->Warp(chara, source, target, nullptr, 0);
}

void Draw(platform::HWND window)
{
    if (TakeLeftClick()) g_rotate.kind = static_cast<RotateKind>((g_rotate.kind + 1) % KIND_COUNT);
    const uint32_t t = platform::NowMs() - g_rotate.startTime;
    DrawBackgrounds(t);
    switch (g_rotate.kind) {
    case KIND_ROTATE: DrawRotated(t, false); break;
    case KIND_ROTATE_BLEND: DrawRotated(t, true); break;
    case KIND_WARP: DrawWarped(t, false); break;
    default: DrawWarped(t, true); break;
    }
    InvalidateScreen(window);
}

}  // namespace

void RunRotateTest(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_rotate.state) {
    case ROTATE_LOAD: Load(); break;
    case ROTATE_DRAW: Draw(window); break;
    }
}

void ResetRotateTest() { g_rotate = {}; }
