// The sine pan: a picture larger than the screen is shown through an
// 800x600 window that swings along a sine path whose swing dies down, for
// 2500 ms.  With d = elapsed * 360 / 2500 whole degrees and
// g = trunc(trunc(300 - 300 sin(d / 4)) * sin(d)), the screen shows the
// picture's rectangle from (400 + g, 400 - g).  At d = 0 and d = 360 the
// swing is 0, so the pan starts and stops at (400, 400).
#include <cmath>
#include <cstdint>
#include <numbers>

#include "graphics/Dib.h"
#include "platform/Time.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_PICTURE = 1;
constexpr const char* PICTURE_FILE = "bmp\\e027.bmp";

constexpr uint32_t PAN_MS = 2500;
constexpr int PAN_DEGREES = 360;
constexpr int PAN_CENTRE = 400;
constexpr double PAN_SWING = 300.0;

enum SineWipeState : uint8_t {
    SINE_LOAD,
    SINE_PAN,
    SINE_STOPPED,
};

struct SineWipeScene {
    SineWipeState state = SINE_LOAD;
    uint32_t startTime = 0;
};

SineWipeScene g_sineWipe;

double SinOfDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

// The swing g of the pan at d degrees.
int Swing(int degrees)
{
    const double reach = std::trunc(PAN_SWING - PAN_SWING * SinOfDegrees(degrees / 4.0));
    return static_cast<int>(std::trunc(reach * SinOfDegrees(degrees)));
}

void DrawPan(int degrees)
{
    const int g = Swing(degrees);
    CDib::CopyRect(ScreenPicture(), 0, 0, SlotPicture(SLOT_PICTURE), PAN_CENTRE + g, PAN_CENTRE - g, SCENE_WIDTH,
                   SCENE_HEIGHT);
}

void StartPan()
{
    g_sineWipe.startTime = platform::NowMs();
    g_sineWipe.state = SINE_PAN;
}

void Load(platform::HWND window)
{
    LoadScenePicture(SLOT_PICTURE, PICTURE_FILE);
    StartPan();
    DrawPan(0);
    InvalidateScreen(window);
}

void Pan(platform::HWND window)
{
    if (TakeLeftClick()) StartPan();
    const uint64_t elapsed = platform::NowMs() - g_sineWipe.startTime;
    int degrees = static_cast<int>(elapsed * PAN_DEGREES / PAN_MS);
    if (degrees >= PAN_DEGREES) {
        degrees = PAN_DEGREES;
        g_sineWipe.state = SINE_STOPPED;
    }
    DrawPan(degrees);
    InvalidateScreen(window);
}

void WaitForRestart(platform::HWND window)
{
    if (!TakeLeftClick()) return;
    StartPan();
    DrawPan(0);
    InvalidateScreen(window);
}

}  // namespace

void RunSineWipeTest(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_sineWipe.state) {
    case SINE_LOAD: Load(window); break;
    case SINE_PAN: Pan(window); break;
    case SINE_STOPPED: WaitForRestart(window); break;
    }
}

void ResetSineWipeTest() { g_sineWipe = {}; }
