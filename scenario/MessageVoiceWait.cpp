// The in-text voice wait (MODE_VOICE_WAIT): a voice command in a text
// stops the output until the voice it names can start.  It starts once
// the player clicks, once the voice still playing on channel 0 has ended,
// or, when no voice plays, after the no-voice timeout; then the text goes
// on in the message window where it stopped.
#include "app/App.h"
#include "app/ConfigData.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"

using namespace message;

namespace {

// The no-voice timeout: 5000 - 2000 x auto speed ms after the last text
// became complete.  Only the auto speeds 0, 1 and 2 give a timeout; for
// the others only a click starts the voice while none plays.
constexpr int64_t NO_VOICE_BASE_MS = 5000;
constexpr int64_t NO_VOICE_STEP_MS = 2000;

bool NoVoiceTimeoutPassed(const CScenario& s)
{
    const int64_t timeout = NO_VOICE_BASE_MS - NO_VOICE_STEP_MS * static_cast<int64_t>(g_config.autoSpeed);
    return timeout > 0 && MoreThan(s.pageEndTime, timeout);
}

void WaitForTheChannel(CScenario& s)
{
    if (LeftClick()) {
        ConsumeLeft();
        StopVoice(0);
        s.phase = 1;
    }
    if (g_voice[0] != nullptr) {
        if (!g_voice[0]->IsStopped()) return;
        StopVoice(0);
        ConsumeLeft();
        s.phase = 1;
        return;
    }
    if (s.phase == 0 && NoVoiceTimeoutPassed(s)) {
        ConsumeLeft();
        s.phase = 1;
    }
}

// At the volume the voice channels were given last.
void StartPendingVoice(CScenario& s)
{
    StopVoice(0);
    CVoice* voice = new CVoice();
    if (voice->Load(s.pendingVoice)) voice->Play(false);
    g_voice[0] = voice;
    s.phase = 2;
}

}  // namespace

bool CScenario::FrameVoiceWait()
{
    switch (phase) {
    case 0: WaitForTheChannel(*this); break;
    case 1: StartPendingVoice(*this); break;
    default:
        ConsumeLeft();
        phase = PHASE_OUTPUT;
        if (g_app) g_app->mode = MODE_MESSAGE;
        break;
    }
    return true;
}
