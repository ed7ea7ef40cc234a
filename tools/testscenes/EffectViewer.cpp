// The effect viewer: runs one transition effect at a time from the current
// scene to a new picture and shows in the caption which effect runs and,
// afterwards, how many steps it drew.  A left click replays the effect, the
// right button goes on to the next number and the middle button back to
// the previous one.
#include <cstdint>
#include <cstdio>

#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_NEW = 1;    // the run's new picture
constexpr int SLOT_SCENE = 2;  // the scene a run starts from (its old picture)

// The new pictures, taken in turn run by run.
constexpr const char* NEW_PICTURE_FILES[] = {"bmp\\e035.bmp", "bmp\\e037.bmp"};

constexpr uint32_t RUN_MS = 1000;
constexpr uint32_t MASK_WIPE_RUN_MS = 2000;  // the twenty numbered mask wipes run longer
constexpr int MASK_WIPE_LAST = EFFECT_MASK_WIPE + 19;

// Numbers the viewer steps over.
constexpr int SKIPPED_EFFECTS[] = {EFFECT_MASK_FADE, EFFECT_RIPPLE, EFFECT_INTERLACE_INVERT, EFFECT_CROSSFADE_OFFSET};

enum ViewerState : uint8_t {
    VIEWER_LOAD,
    VIEWER_START_RUN,
    VIEWER_RUN,
    VIEWER_CHOOSE,
};

struct EffectViewerScene {
    ViewerState state = VIEWER_LOAD;
    int effect = EFFECT_CROSSFADE;
    uint32_t runs = 0;  // runs started, which picks the new picture
    uint32_t startTime = 0;
    uint32_t duration = RUN_MS;
    int framesDrawn = 0;
};

EffectViewerScene g_viewer;

bool IsSkipped(int effect)
{
    for (int skipped : SKIPPED_EFFECTS) {
        if (effect == skipped) return true;
    }
    return false;
}

// The next number in the direction step (1 or -1) that is not skipped,
// wrapping around the table.
int StepEffect(int effect, int step)
{
    do {
        effect = (effect + step + EFFECT_COUNT) % EFFECT_COUNT;
    } while (IsSkipped(effect));
    return effect;
}

uint32_t RunDuration(int effect)
{
    return effect >= EFFECT_MASK_WIPE && effect <= MASK_WIPE_LAST ? MASK_WIPE_RUN_MS : RUN_MS;
}

void ShowCaption(platform::HWND window, bool finished)
{
    char text[SCENE_CAPTION_SIZE];
    if (finished)
        std::snprintf(text, sizeof text, "%d:%d", g_viewer.effect, g_viewer.framesDrawn);
    else
        std::snprintf(text, sizeof text, "%d", g_viewer.effect);
    SetSceneCaption(window, text);
}

void Load()
{
    CopyScreenToScenePicture(SLOT_SCENE);
    g_viewer.state = VIEWER_START_RUN;
}

// Loads the run's pictures and puts the old scene on the screen: the
// effects draw over what the screen holds.
void StartRun(platform::HWND window)
{
    const int pictures = sizeof NEW_PICTURE_FILES / sizeof NEW_PICTURE_FILES[0];
    LoadScenePicture(SLOT_NEW, NEW_PICTURE_FILES[g_viewer.runs % pictures]);
    ++g_viewer.runs;
    if (const char* mask = EffectMaskFileName(g_viewer.effect)) ReplaceEffectMask(mask);
    ShowOnScreen(SlotPicture(SLOT_SCENE));
    g_viewer.duration = RunDuration(g_viewer.effect);
    g_viewer.framesDrawn = 0;
    g_viewer.startTime = platform::NowMs();
    ShowCaption(window, false);
    InvalidateScreen(window);
    g_viewer.state = VIEWER_RUN;
}

// The new picture becomes the scene and the screen.
void FinishRun(platform::HWND window)
{
    CDib* newPicture = SlotPicture(SLOT_NEW);
    if (WidthOf(newPicture) > 0)
        CDib::CopyRect(SlotPicture(SLOT_SCENE), 0, 0, newPicture, 0, 0, SCENE_WIDTH, SCENE_HEIGHT);
    ShowOnScreen(SlotPicture(SLOT_SCENE));
    ShowCaption(window, true);
    InvalidateScreen(window);
    g_viewer.state = VIEWER_CHOOSE;
}

void Run(platform::HWND window)
{
    const uint64_t elapsed = platform::NowMs() - g_viewer.startTime;
    const uint64_t progress = elapsed * 255 / g_viewer.duration;
    if (CtrlHeld() || progress >= 255) {
        FinishRun(window);
        return;
    }
    CDib* newPicture = SlotPicture(SLOT_NEW);
    CDib* scene = SlotPicture(SLOT_SCENE);
    if (CoversScreen(newPicture) && CoversScreen(scene))
        RunEffect(g_viewer.effect, ScreenPicture(), newPicture, scene, 0, 0, 0, 0, SCENE_WIDTH, SCENE_HEIGHT,
                  static_cast<int>(progress), 0);
    ++g_viewer.framesDrawn;
    InvalidateScreen(window);
}

void Choose()
{
    if (TakeLeftClick()) {
        g_viewer.state = VIEWER_START_RUN;
    } else if (TakeRightClick()) {
        g_viewer.effect = StepEffect(g_viewer.effect, 1);
        g_viewer.state = VIEWER_START_RUN;
    } else if (TakeMiddleClick()) {
        g_viewer.effect = StepEffect(g_viewer.effect, -1);
        g_viewer.state = VIEWER_START_RUN;
    }
}

}  // namespace

void RunEffectViewer(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_viewer.state) {
    case VIEWER_LOAD: Load(); break;
    case VIEWER_START_RUN: StartRun(window); break;
    case VIEWER_RUN: Run(window); break;
    case VIEWER_CHOOSE: Choose(); break;
    }
}

void ResetEffectViewer() { g_viewer = {}; }
