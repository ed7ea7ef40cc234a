// The blur scene: a background drawn once into the screen through the
// vertical box blur.
#include <cstdint>

#include "graphics/Dib.h"
#include "tools/testscenes/BoxBlur.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_BACKGROUND = 1;
constexpr const char* BACKGROUND_FILE = "bmp\\bg13a.bmp";
// Half of 28 is 14, so an output row averages the 14 rows above it, itself and the 13 below.
constexpr int BLUR_LEVEL = 28;

enum BlurState : uint8_t {
    BLUR_LOAD,
    BLUR_DRAW,
    BLUR_DONE,
};

BlurState g_blurState = BLUR_LOAD;

}  // namespace

void RunBlurTest(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_blurState) {
    case BLUR_LOAD:
        LoadScenePicture(SLOT_BACKGROUND, BACKGROUND_FILE);
        g_blurState = BLUR_DRAW;
        break;
    // Runs on the call after the load and only once; later calls neither draw nor invalidate, so
    // the picture is not repainted each frame.
    case BLUR_DRAW:
        BlurVerticalRect(ScreenPicture(), 0, 0, SlotPicture(SLOT_BACKGROUND), 0, 0, SCENE_WIDTH, SCENE_HEIGHT,
                         BLUR_LEVEL);
        InvalidateScreen(window);
        g_blurState = BLUR_DONE;
        break;
    case BLUR_DONE: break;
    }
}

// The next call loads the background again and the one after it blurs again.
void ResetBlurTest() { g_blurState = BLUR_LOAD; }
