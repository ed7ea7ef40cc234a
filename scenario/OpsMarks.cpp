// The instructions of the emotion marks and the character motions, and
// the hand-over of their per-frame steps to the message-window overlay.
//
// Mark and motion numbers come from the script: a number outside 0-4 makes
// the instruction do nothing.  Every one of them finishes at once.
#include "app/App.h"
#include "platform/Time.h"
#include "scenario/CharaMotions.h"
#include "scenario/EmotionMarks.h"
#include "scenario/MessageOverlay.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"

using namespace script;

namespace {

void UpdateMotionsHook(CScenario& s) { s.UpdateMotions(); }
void UpdateMarksHook(CScenario& s) { s.UpdateMarks(); }

// The overlay advances and draws the motions and the marks through its
// two hooks; they are handed in when the program starts.  The interpreter's
// handler table links this file into every program that runs scripts.
struct COverlayHooks {
    COverlayHooks()
    {
        g_drawCharacterMotions = UpdateMotionsHook;
        g_drawEmotionMarks = UpdateMarksHook;
    }
};
const COverlayHooks g_overlayHooks;

void BackToScript()
{
    if (g_app) g_app->mode = MODE_SCRIPT;
}

int32_t Now() { return static_cast<int32_t>(platform::NowMs()); }

}  // namespace

// Mark m (byte 2) of kind (byte 3) at x, y, w, h (bytes 4 to 10) with its
// fade-in duration (byte 12) starts from its fade-in now.  Its opacity and
// elapsed field keep what they held.
uint8_t* CScenario::OpMarkStart(uint8_t* ins)
{
    const int m = U8(ins, 2);
    if (m < SCN_MARK_COUNT) {
        markState[m] = marks::MARK_RUNNING;
        markKind[m] = U8(ins, 3);
        markX[m] = S16(ins, 4);
        markY[m] = S16(ins, 6);
        markW[m] = S16(ins, 8);
        markH[m] = S16(ins, 10);
        markDuration[m] = I32(ins, 12);
        markStart[m] = Now();
        markPhase[m] = marks::MARK_FADE_IN;
    }
    BackToScript();
    return Next(ins);
}

// Mark m ends; the next update frees it without drawing it.
uint8_t* CScenario::OpMarkStop(uint8_t* ins)
{
    const int m = U8(ins, 2);
    if (m < SCN_MARK_COUNT) markState[m] = marks::MARK_ENDING;
    BackToScript();
    return Next(ins);
}

// Motion m (signed byte 2) of kind (byte 3) with the six values P0 to P5
// (bytes 4 to 14) over its duration (byte 16).  Its first update prepares
// the scene.
uint8_t* CScenario::OpMotionStart(uint8_t* ins)
{
    const int m = S8(ins, 2);
    if (m >= 0 && m < SCN_MOTION_COUNT) {
        motionKind[m] = U8(ins, 3);
        for (int p = 0; p < motions::MOTION_PARAMS; ++p) motionParams[p][m] = S16(ins, 4 + 2 * p);
        motionDuration[m] = I32(ins, 16);
        motionStart[m] = Now();
        motionElapsed[m] = 0;
        motionActive[m] = 1;
        motionPhase[m] = motions::MOTION_STARTING;
    }
    BackToScript();
    return Next(ins);
}

// A bobbing motion stops where it is, out of the scene picture; any other
// that has not finished yet gets its final drawing at the next update.
uint8_t* CScenario::OpMotionStop(uint8_t* ins)
{
    const int m = S8(ins, 2);
    if (m >= 0 && m < SCN_MOTION_COUNT) {
        if (motionKind[m] == motions::MOTION_BOB_SLIDE) {
            motionPhase[m] = motions::MOTION_FINISHING;
            motionActive[m] = 0;
        } else if (motionPhase[m] == motions::MOTION_STARTING || motionPhase[m] == motions::MOTION_RUNNING) {
            motionPhase[m] = motions::MOTION_FINISHING;
        }
    }
    BackToScript();
    return Next(ins);
}
