// The star field: 198 points on a sphere, seen by the 3-D camera circling
// it, drawn far ones first as small sprites that grow and brighten as they
// come nearer.  The camera's yaw turns with time (a left click stops and
// starts it); Up and Down tilt it.  The caption shows the yaw in degrees,
// the tilt in radians and where the first point lands, with its depth.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "app/Keyboard.h"
#include "graphics/Camera3D.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_BACKGROUND = 1;
constexpr int SLOT_STAR = 2;
constexpr const char* BACKGROUND_FILE = "bmp\\bg01a.bmp";
constexpr const char* STAR_FILE = "bmp\\rain-drop01.bmp";  // its first splash cell is the star
constexpr int STAR_CELL_W = 20;
constexpr int STAR_CELL_H = 16;

// The sphere: 18 meridians of 11 points each.
constexpr int MERIDIANS = 18;
constexpr int PARALLELS = 11;
constexpr int STAR_COUNT = MERIDIANS * PARALLELS;
static_assert(STAR_COUNT == 198);
constexpr int MERIDIAN_STEP_DEGREES = 20;
constexpr int PARALLEL_STEP_DEGREES = 15;
constexpr double SPHERE_RADIUS = 220.0;
constexpr double CAMERA_DISTANCE = 700.0;

constexpr uint32_t MS_PER_YAW_DEGREE = 20;
constexpr double START_TILT = 0.30;
constexpr double TILT_STEP = 0.01;  // per frame while Up or Down is held
constexpr double MAX_TILT = 1.2;

// Points nearer than this (none on the sphere at this distance) are not
// drawn: their sprites would not fit a picture.
constexpr double NEAREST_DEPTH = 0.1;

constexpr int CENTRE_X = 400;
constexpr int CENTRE_Y = 300;

enum StarfieldState : uint8_t {
    STARS_LOAD,
    STARS_TURN,
};

struct StarfieldScene {
    StarfieldState state = STARS_LOAD;
    C3DCamera camera;
    CameraPoint sphere[STAR_COUNT] = {};
    CameraPoint view[STAR_COUNT] = {};
    bool turning = true;
    uint32_t lastTime = 0;
    uint32_t yawMs = 0;  // time the camera has turned
    double tilt = START_TILT;
};

StarfieldScene g_stars;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

int YawDegrees() { return static_cast<int>(g_stars.yawMs / MS_PER_YAW_DEGREE % 360); }

void Load()
{
    LoadScenePicture(SLOT_BACKGROUND, BACKGROUND_FILE);
    LoadScenePicture(SLOT_STAR, STAR_FILE);
    for (int m = 0; m < MERIDIANS; ++m) {
        for (int p = 0; p < PARALLELS; ++p) {
            const double a1 = Radians(m * MERIDIAN_STEP_DEGREES);
            const double a2 = Radians((p - PARALLELS / 2) * PARALLEL_STEP_DEGREES);
            g_stars.camera.SphereToPoint(SPHERE_RADIUS, 0.0, a1, a2, &g_stars.sphere[m * PARALLELS + p]);
        }
    }
    g_stars.lastTime = platform::NowMs();
    g_stars.state = STARS_TURN;
}

void Steer()
{
    const uint32_t now = platform::NowMs();
    if (TakeLeftClick()) g_stars.turning = !g_stars.turning;
    if (g_stars.turning) g_stars.yawMs += now - g_stars.lastTime;
    g_stars.lastTime = now;
    if (g_keyboard != nullptr && g_keyboard->up) g_stars.tilt = std::min(g_stars.tilt + TILT_STEP, MAX_TILT);
    if (g_keyboard != nullptr && g_keyboard->down) g_stars.tilt = std::max(g_stars.tilt - TILT_STEP, -MAX_TILT);
}

void Project()
{
    const double yaw = Radians(YawDegrees());
    for (int i = 0; i < STAR_COUNT; ++i) {
        g_stars.view[i] = g_stars.sphere[i];
        g_stars.camera.ProjectPoint(CAMERA_DISTANCE, 0.0, yaw, g_stars.tilt, &g_stars.view[i]);
    }
}

void DrawStar(const CameraPoint& point)
{
    if (point.depth < NEAREST_DEPTH) return;  // at or behind the camera
    const int dw = static_cast<int>(STAR_CELL_W / point.depth);
    const int dh = static_cast<int>(STAR_CELL_H / point.depth);
    const int level = std::clamp(static_cast<int>(400.0 - 250.0 * point.depth), 32, 255);
    CDib::StretchAlphaBlendRect(ScreenPicture(), CENTRE_X + point.screenX - dw / 2, CENTRE_Y + point.screenY - dh / 2,
                                dw, dh, SlotPicture(SLOT_STAR), 0, 0, STAR_CELL_W, STAR_CELL_H, level);
}

// Far points first, so that nearer ones cover them.
void DrawStars()
{
    const CameraPoint* order[STAR_COUNT];
    for (int i = 0; i < STAR_COUNT; ++i) order[i] = &g_stars.view[i];
    std::sort(order, order + STAR_COUNT,
              [](const CameraPoint* a, const CameraPoint* b) { return a->depth > b->depth; });
    for (const CameraPoint* point : order) DrawStar(*point);
}

void ShowCaption(platform::HWND window)
{
    const CameraPoint& first = g_stars.view[0];
    char text[SCENE_CAPTION_SIZE];
    std::snprintf(text, sizeof text, "<%d> [%.2f] point[%4d:%4d][%.2f]", YawDegrees(), g_stars.tilt, first.screenX,
                  first.screenY, first.depth);
    SetSceneCaption(window, text);
}

void Turn(platform::HWND window)
{
    Steer();
    Project();
    ShowOnScreen(SlotPicture(SLOT_BACKGROUND));
    DrawStars();
    ShowCaption(window);
    InvalidateScreen(window);
}

}  // namespace

void RunStarfieldTest(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_stars.state) {
    case STARS_LOAD: Load(); break;
    case STARS_TURN: Turn(window); break;
    }
}

void ResetStarfieldTest() { g_stars = {}; }
