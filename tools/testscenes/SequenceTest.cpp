// The sequence scene: a fixed script of 44 steps that loads backgrounds,
// test pictures and masks, runs the cross-fade and the mask wipe at several
// speeds, lays additive, multiplied and stretched blends over the screen,
// and plays, fades and stops sound effects on channels of its own.  Each
// frame runs the current step; a timed step ends when its time is up (or at
// once while Ctrl is held) and leaves its final picture on the screen.  The
// last step waits for a left click and starts the script again.
#include <algorithm>
#include <cstdint>

#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "sound/Se.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

enum class SeqOp : uint8_t {
    Load,        // the picture `name` into `slot`
    Mask,        // the mask picture `name` for the mask wipes
    Fade,        // transition `effect` from the screen to `slot` over `ms`
    Add,         // `slot` added over the screen as light, rising over `ms`
    Multiply,    // `slot` multiplied into the screen, rising over `ms`
    Zoom,        // `slot` smoothly stretched from whole to its middle quarter over `ms`
    StretchAdd,  // `slot` growing from the screen's centre, added as light, over `ms`
    Wait,        // `ms`
    SePlay,      // `name` once on channel `slot`
    SeFadeIn,    // `name` on channel `slot`, faded in over `ms`
    SeFadeOut,   // channel `slot` faded out over `ms` (the sound keeps playing)
    SeStop,      // channel `slot` (or every channel for ALL_CHANNELS) stopped and deleted
    End,         // waits for a left click, then starts again
};

struct SeqStep {
    SeqOp op;
    int8_t slot;
    uint8_t effect;
    uint16_t ms;
    const char* name;
};

constexpr int SLOT_BASE = 20;  // the screen as a timed step found it
constexpr int SEQ_CHANNELS = 4;
constexpr int8_t ALL_CHANNELS = -1;

constexpr uint8_t FADE = EFFECT_CROSSFADE;
constexpr uint8_t WIPE = EFFECT_MASK_WIPE;

// clang-format off
constexpr SeqStep SEQUENCE[] = {
    {SeqOp::Load, 1, 0, 0, "bmp\\bg01a.bmp"},
    {SeqOp::Load, 2, 0, 0, "bmp\\bg13a.bmp"},
    {SeqOp::Load, 3, 0, 0, "bmp\\test001.bmp"},
    {SeqOp::Load, 4, 0, 0, "bmp\\test002.bmp"},
    {SeqOp::Load, 5, 0, 0, "bmp\\sample003.bmp"},
    {SeqOp::SePlay, 0, 0, 0, "se056.ogg"},
    {SeqOp::Fade, 1, FADE, 1000, nullptr},
    {SeqOp::Wait, 0, 0, 300, nullptr},
    {SeqOp::Fade, 3, FADE, 150, nullptr},
    {SeqOp::Fade, 4, FADE, 150, nullptr},
    {SeqOp::Fade, 1, FADE, 300, nullptr},
    {SeqOp::Add, 3, 0, 1000, nullptr},
    {SeqOp::Multiply, 4, 0, 1000, nullptr},
    {SeqOp::Mask, 0, 0, 0, "bmp\\mask32.bmp"},
    {SeqOp::SePlay, 1, 0, 0, "se057.ogg"},
    {SeqOp::Fade, 2, WIPE, 1000, nullptr},
    {SeqOp::Mask, 0, 0, 0, "bmp\\mask33.bmp"},
    {SeqOp::Fade, 5, WIPE, 1000, nullptr},
    {SeqOp::Load, 3, 0, 0, "bmp\\test003.bmp"},
    {SeqOp::Load, 4, 0, 0, "bmp\\test004.bmp"},
    {SeqOp::Zoom, 2, 0, 1000, nullptr},
    {SeqOp::StretchAdd, 3, 0, 1000, nullptr},
    {SeqOp::Mask, 0, 0, 0, "bmp\\mask34.bmp"},
    {SeqOp::Fade, 4, WIPE, 300, nullptr},
    {SeqOp::SeFadeIn, 2, 0, 1000, "se058.ogg"},
    {SeqOp::Mask, 0, 0, 0, "bmp\\mask35.bmp"},
    {SeqOp::Fade, 1, WIPE, 3000, nullptr},
    {SeqOp::SeFadeOut, 2, 0, 1000, nullptr},
    {SeqOp::Load, 3, 0, 0, "bmp\\test005.bmp"},
    {SeqOp::Load, 4, 0, 0, "bmp\\test006.bmp"},
    {SeqOp::Fade, 3, FADE, 300, nullptr},
    {SeqOp::Add, 4, 0, 300, nullptr},
    {SeqOp::Mask, 0, 0, 0, "bmp\\Mask36.bmp"},
    {SeqOp::Fade, 2, WIPE, 1000, nullptr},
    {SeqOp::SeStop, 2, 0, 0, nullptr},
    {SeqOp::Load, 3, 0, 0, "bmp\\test007.bmp"},
    {SeqOp::Load, 4, 0, 0, "bmp\\test008.bmp"},
    {SeqOp::SePlay, 3, 0, 0, "se005.ogg"},
    {SeqOp::Fade, 3, FADE, 1000, nullptr},
    {SeqOp::Multiply, 4, 0, 300, nullptr},
    {SeqOp::Fade, 4, FADE, 3000, nullptr},
    {SeqOp::Wait, 0, 0, 1000, nullptr},
    {SeqOp::SeStop, ALL_CHANNELS, 0, 0, nullptr},
    {SeqOp::End, 0, 0, 0, nullptr},
};
// clang-format on
constexpr int SEQUENCE_STEPS = sizeof SEQUENCE / sizeof SEQUENCE[0];
static_assert(SEQUENCE_STEPS == 44);

struct SequenceScene {
    int state = 0;         // the step that runs
    bool entered = false;  // the step's start has been done
    uint32_t stepStart = 0;
    CDib* screen = nullptr;  // the screen picture, for the step that runs
    CSe* channels[SEQ_CHANNELS] = {};
};

SequenceScene g_seq;

// ---- sound channels of the sequence ----

void DeleteChannel(int ch)
{
    CSe*& channel = g_seq.channels[ch];
    if (channel == nullptr) return;
    channel->StopFade();
    channel->Stop();
    delete channel;
    channel = nullptr;
}

CSe* NewChannel(int ch, const char* name)
{
    DeleteChannel(ch);
    CSe* channel = new CSe();
    g_seq.channels[ch] = channel;
    channel->Load(name);
    channel->AfterOpen();
    return channel;
}

void StopChannels(int ch)
{
    if (ch != ALL_CHANNELS) {
        DeleteChannel(ch);
        return;
    }
    for (int i = 0; i < SEQ_CHANNELS; ++i) DeleteChannel(i);
}

// ---- timed steps ----

// The step's progress, 0 to 255; 255 when its time is up or Ctrl is held.
int StepProgress(const SeqStep& step)
{
    if (CtrlHeld() || step.ms == 0) return 255;
    const uint64_t elapsed = platform::NowMs() - g_seq.stepStart;
    return static_cast<int>(std::min<uint64_t>(elapsed * 255 / step.ms, 255));
}

void DrawFade(const SeqStep& step, int progress)
{
    if (progress >= 255) {
        ShowOnScreen(SlotPicture(step.slot));
        return;
    }
    CDib* newPicture = SlotPicture(step.slot);
    CDib* oldPicture = SlotPicture(SLOT_BASE);
    if (CoversScreen(newPicture) && CoversScreen(oldPicture))
        RunEffect(step.effect, g_seq.screen, newPicture, oldPicture, 0, 0, 0, 0, SCENE_WIDTH, SCENE_HEIGHT, progress,
                  0);
}

void DrawBlend(const SeqStep& step, int progress)
{
    ShowOnScreen(SlotPicture(SLOT_BASE));
    CDib* source = SlotPicture(step.slot);
    if (step.op == SeqOp::Add)
        g_blender->AddRect(g_seq.screen, 0, 0, source, 0, 0, SCENE_WIDTH, SCENE_HEIGHT, progress);
    else
        g_blender->MultiplyRect(g_seq.screen, 0, 0, source, 0, 0, SCENE_WIDTH, SCENE_HEIGHT, progress);
}

// The middle of the picture grows until its middle quarter fills the
// screen.
void DrawZoom(const SeqStep& step, int progress)
{
    const int sw = SCENE_WIDTH - SCENE_WIDTH / 2 * progress / 255;
    const int sh = SCENE_HEIGHT - SCENE_HEIGHT / 2 * progress / 255;
    g_blender->StretchSmoothRect(g_seq.screen, 0, 0, SCENE_WIDTH, SCENE_HEIGHT, SlotPicture(step.slot),
                                 (SCENE_WIDTH - sw) / 2, (SCENE_HEIGHT - sh) / 2, sw, sh, 1);
}

void DrawStretchAdd(const SeqStep& step, int progress)
{
    ShowOnScreen(SlotPicture(SLOT_BASE));
    CDib* source = SlotPicture(step.slot);
    const int dw = std::max(1, SCENE_WIDTH * progress / 255);
    const int dh = std::max(1, SCENE_HEIGHT * progress / 255);
    g_blender->StretchAddRect(g_seq.screen, (SCENE_WIDTH - dw) / 2, (SCENE_HEIGHT - dh) / 2, dw, dh, source, 0, 0,
                              std::min(WidthOf(source), SCENE_WIDTH), std::min(HeightOf(source), SCENE_HEIGHT), 1);
}

bool RunTimed(const SeqStep& step)
{
    const int progress = StepProgress(step);
    switch (step.op) {
    case SeqOp::Fade: DrawFade(step, progress); break;
    case SeqOp::Add:
    case SeqOp::Multiply:
        if (g_blender != nullptr) DrawBlend(step, progress);
        break;
    case SeqOp::Zoom:
        if (g_blender != nullptr) DrawZoom(step, progress);
        break;
    case SeqOp::StretchAdd:
        if (g_blender != nullptr) DrawStretchAdd(step, progress);
        break;
    default: break;
    }
    return progress >= 255;
}

// ---- the steps ----

// The start of a step: the time it starts and the screen as it found it.
void Enter(const SeqStep& step)
{
    g_seq.stepStart = platform::NowMs();
    switch (step.op) {
    case SeqOp::Fade:
    case SeqOp::Add:
    case SeqOp::Multiply:
    case SeqOp::StretchAdd: CopyScreenToScenePicture(SLOT_BASE); break;
    default: break;
    }
}

// One frame of the step; true when it has ended.
bool RunStep(const SeqStep& step)
{
    switch (step.op) {
    case SeqOp::Load: LoadScenePicture(step.slot, step.name); return true;
    case SeqOp::Mask: ReplaceEffectMask(step.name); return true;
    case SeqOp::Wait: return StepProgress(step) >= 255;
    case SeqOp::SePlay: NewChannel(step.slot, step.name)->Play(false); return true;
    case SeqOp::SeFadeIn: {
        CSe* channel = NewChannel(step.slot, step.name);
        channel->FadeIn(step.ms);
        channel->Play(false);
        return true;
    }
    case SeqOp::SeFadeOut:
        if (g_seq.channels[step.slot] != nullptr) g_seq.channels[step.slot]->FadeOut(step.ms);
        return true;
    case SeqOp::SeStop: StopChannels(step.slot); return true;
    case SeqOp::End: return TakeLeftClick();
    default: return RunTimed(step);
    }
}

}  // namespace

void RunSequenceTest(platform::HWND window)
{
    g_seq.screen = ScreenPicture();
    if (g_seq.screen == nullptr) return;
    const SeqStep& step = SEQUENCE[g_seq.state];
    if (!g_seq.entered) {
        Enter(step);
        g_seq.entered = true;
    }
    if (RunStep(step)) {
        g_seq.state = (g_seq.state + 1) % SEQUENCE_STEPS;
        g_seq.entered = false;
    }
    InvalidateScreen(window);
}

int SequenceTestStep() { return g_seq.state; }

void ResetSequenceTest()
{
    StopChannels(ALL_CHANNELS);
    g_seq = {};
}
