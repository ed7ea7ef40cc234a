// The overlay picture: OP_OVERLAY loads the noise or the cloud picture
// into g_overlayImage and starts its clock; OP_OVERLAY_STOP (in the
// interpreter) deletes it.  No drawing of the running story reads it.
#include "graphics/Dib.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/TimedModes.h"

using namespace script;

namespace {

constexpr uint8_t OVERLAY_NOISE = 1;
constexpr uint8_t OVERLAY_CLOUD = 2;

void LoadOverlay(platform::HWND window, const char* name)
{
    delete g_overlayImage;
    g_overlayImage = new CDib();
    g_overlayImage->LoadFile(window, name);
}

}  // namespace

uint8_t* CScenario::OpOverlay(uint8_t* ins)
{
    overlayKind = U8(ins, 2);
    overlayScroll = 0;
    overlayStart = 0;
    if (overlayKind == OVERLAY_NOISE) LoadOverlay(hwnd, "bmp\\noise.bmp");
    if (overlayKind == OVERLAY_CLOUD) LoadOverlay(hwnd, "bmp\\cloud.bmp");
    overlayStart = static_cast<int32_t>(platform::NowMs());
    return Next(ins);
}
