// MODE_WAIT_VOICE waits until a voice channel has finished and then stops
// every voice; MODE_STOP_VOICE stops one channel.  (The in-text voice wait
// of the message window is MessageVoiceWait.cpp.)
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "scenario/TimedModes.h"
#include "sound/Channels.h"

namespace {

enum WaitVoicePhase : uint8_t { WAITV_FIRST = 0, WAITV_LISTEN = 1, WAITV_STOP = 2 };

bool ChannelFinished(const CScenario& s)
{
    const int channel = s.voiceChannel;
    return !sound_slots::VoiceExists(channel) || g_voice[channel]->IsStopped();
}

void EndVoiceMode(CScenario& s)
{
    s.phase = 0;
    s.voiceChannel = 0;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

bool CScenario::FrameWaitVoice()
{
    switch (phase) {
    case WAITV_FIRST: phase = WAITV_LISTEN; break;
    case WAITV_LISTEN:
        if (timed::CtrlHeld() || skipMode || skipEffects || ChannelFinished(*this)) phase = WAITV_STOP;
        break;
    default:
        for (int channel = 0; channel < VOICE_CHANNELS; ++channel) sound_slots::DeleteVoice(channel);
        EndVoiceMode(*this);
        break;
    }
    return true;
}

bool CScenario::FrameStopVoice()
{
    switch (phase) {
    case WAITV_FIRST: phase = WAITV_STOP; break;
    default:
        sound_slots::DeleteVoice(voiceChannel);
        EndVoiceMode(*this);
        break;
    }
    return true;
}
