// The in-text voice wait (MODE_VOICE_WAIT): a voice command in a text
// stops the output until the voice it names can start.  It starts at once
// when voice channel 0 is silent, else once the voice still playing there
// has ended or the player clicks; then the text goes on in the message
// window where it stopped.  The window, with the text written so far,
// stays on the screen meanwhile (the frame loop lays it over the scene
// after each frame of this mode).
#include "app/App.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"

using namespace message;

namespace {

void WaitForTheChannel(CScenario& s)
{
    if (LeftClick()) {
        ConsumeLeft();
        StopVoice(0);
        s.phase = 1;
        return;
    }
    if (g_voice[0] != nullptr && !g_voice[0]->IsStopped()) return;
    StopVoice(0);
    s.phase = 1;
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
