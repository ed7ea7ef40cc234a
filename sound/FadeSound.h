// A channel whose volume can fade in or out over a time (music and sound
// effects).  The fade runs in a periodic timer (a hundredth of the fade's
// duration, at least 1 ms) on the timer thread.  The fade fields and the
// kind's volumes are shared with the main thread under the kind's lock;
// stopping a fade or deleting the channel waits until no tick runs, and
// never while holding that lock.
#pragma once

#include <cstdint>

#include "platform/Time.h"
#include "sound/SoundChannel.h"

constexpr uint32_t FADE_TIMER_RESOLUTION_MS = 20;

class CFadeSound : public CSoundChannel {
public:
    ~CFadeSound() override;

    // Fades from silence up to the kind's fade target, which becomes the
    // kind's volume at the end.  0 when the timer started, 1 when it did
    // not, -1 when the kind is disabled.
    int FadeIn(uint32_t ms);
    // Fades from the kind's volume down to silence; the sound keeps
    // playing and the kind's volume is unchanged.
    int FadeOut(uint32_t ms);
    // Ends the timer (the fade state is kept).
    void StopFade();
    // One step of the fade: sets the volume for the time elapsed.  A fade
    // ends on the first step past its duration (at once for 0 ms); the
    // step after that ends the timer.
    virtual void FadeTick();

protected:
    explicit CFadeSound(const SoundKind& kind) : CSoundChannel(kind) {}
    // While a fade runs, Play starts at the fade's level.
    void ApplyPlayVolume() override;

private:
    int StartFade(uint32_t ms, bool in);
    void OnTimer(platform::TimerId id);
    void TickLocked(bool onTimer);
    // The fade's progress toward `full` and whether it has ended.
    int Progress(uint32_t elapsed, int full, bool* done) const;

    platform::TimerId fadeTimer = 0;
    uint32_t fadeStart = 0;
    uint32_t fadeDuration = 0;
    uint8_t fadingIn = 0;
    uint8_t fadingOut = 0;
};
