// The voice waits.
//
// RunVoiceWait is the in-text voice wait (MODE_VOICE_WAIT): the voice named
// by the text's voice command waits for the voice still playing on channel
// 0, for a click, or (no voice playing, fast auto speeds only) for a
// timeout after the page was complete; it then plays on channel 0 and the
// message window goes on with the page.
//
// MODE_WAIT_VOICE waits until a voice channel has finished and then stops
// every voice; MODE_STOP_VOICE stops one channel.
#include "app/ConfigData.h"
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "scenario/TimedModes.h"
#include "sound/Channels.h"

namespace {

enum VoiceWaitPhase : uint8_t { VOICE_WAIT = 0, VOICE_START = 1, VOICE_DONE = 2 };
enum WaitVoicePhase : uint8_t { WAITV_FIRST = 0, WAITV_LISTEN = 1, WAITV_STOP = 2 };

constexpr int TEXT_VOICE_CHANNEL = 0;
constexpr int64_t NO_VOICE_BASE_MS = 5000;
constexpr int64_t NO_VOICE_STEP_MS = 2000;

// The no-voice timeout: 5000 - 2000 x the auto speed ms, compared as
// unsigned 32-bit numbers, so only auto speeds 0 to 2 have one (5000,
// 3000 and 1000 ms); with any other speed it never passes.
bool NoVoiceTimeoutPassed(const CScenario& s)
{
    const uint32_t limit = static_cast<uint32_t>(NO_VOICE_BASE_MS - NO_VOICE_STEP_MS * g_config.autoSpeed);
    return platform::NowMs() - s.pageEndTime > limit;
}

bool VoicePlaying(int channel) { return g_voice[channel] && !g_voice[channel]->IsStopped(); }

void AwaitTurn(CScenario& s)
{
    if (timed::TakeLeftClick()) {
        sound_slots::DeleteVoice(TEXT_VOICE_CHANNEL);
        s.phase = VOICE_START;
    }
    if (sound_slots::VoiceExists(TEXT_VOICE_CHANNEL)) {
        if (VoicePlaying(TEXT_VOICE_CHANNEL)) return;
        sound_slots::DeleteVoice(TEXT_VOICE_CHANNEL);
        timed::ClearLeftClick();
        s.phase = VOICE_START;
        return;
    }
    if (s.phase == VOICE_WAIT && NoVoiceTimeoutPassed(s)) {
        timed::ClearLeftClick();
        s.phase = VOICE_START;
    }
}

// A voice that does not load is not played; the text goes on all the same.
void StartPendingVoice(CScenario& s)
{
    if (sound_slots::ReplaceVoice(TEXT_VOICE_CHANNEL, s.pendingVoice)) {
        sound_slots::PlayVoice(TEXT_VOICE_CHANNEL, false);
    }
    s.phase = VOICE_DONE;
}

// The message window's handler takes the page up again at its phase 2.
void BackToPage()
{
    timed::ClearLeftClick();
    timed::SetMode(MODE_MESSAGE);
}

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

bool CScenario::RunVoiceWait()
{
    switch (phase) {
    case VOICE_WAIT: AwaitTurn(*this); break;
    case VOICE_START: StartPendingVoice(*this); break;
    default: BackToPage(); break;
    }
    return true;
}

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
