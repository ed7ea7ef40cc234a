#include "sound/FadeSound.h"

#include <algorithm>

CFadeSound::~CFadeSound() { StopFade(); }

int CFadeSound::FadeIn(uint32_t ms) { return StartFade(ms, true); }

int CFadeSound::FadeOut(uint32_t ms) { return StartFade(ms, false); }

int CFadeSound::StartFade(uint32_t ms, bool in) {
    if (kind.enabled->load() == 0) return -1;
    StopFade();
    platform::CriticalSectionLock hold(*kind.lock);
    fadeDuration = ms;
    fadingIn = in ? 1 : 0;
    fadingOut = in ? 0 : 1;
    fadeStart = platform::NowMs();
    TickLocked(false);
    const uint32_t period = std::max<uint32_t>(1, ms / 100);
    // The id is stored before any tick can take the lock and compare it.
    fadeTimer = platform::SetPeriodicTimer(period, FADE_TIMER_RESOLUTION_MS,
                                           [this](platform::TimerId id) { OnTimer(id); });
    return fadeTimer != 0 ? 0 : 1;
}

void CFadeSound::StopFade() {
    platform::TimerId id;
    {
        platform::CriticalSectionLock hold(*kind.lock);
        id = fadeTimer;
        fadeTimer = 0;
    }
    // Waits for a running tick; that tick finds the id cleared and returns.
    if (id != 0) platform::KillTimer(id);
}

void CFadeSound::FadeTick() {
    platform::CriticalSectionLock hold(*kind.lock);
    TickLocked(false);
}

void CFadeSound::ApplyPlayVolume() {
    if (fadeTimer != 0 && (fadingIn || fadingOut)) {
        TickLocked(false);
    } else {
        CSoundChannel::ApplyPlayVolume();
    }
}

void CFadeSound::OnTimer(platform::TimerId id) {
    platform::CriticalSectionLock hold(*kind.lock);
    if (id != fadeTimer) return;
    TickLocked(true);
}

int CFadeSound::Progress(uint32_t elapsed, int full, bool* done) const {
    if (fadeDuration == 0) {
        *done = true;
        return full;
    }
    const uint64_t level = static_cast<uint64_t>(elapsed) * static_cast<uint64_t>(full) / fadeDuration;
    // Past the duration the fade is over, also toward or from 0, where the
    // level alone would never pass its end.
    *done = elapsed > fadeDuration || level > static_cast<uint64_t>(full);
    return *done ? full : static_cast<int>(level);
}

// Runs on the timer thread while the channel may be in its destructor
// (waiting in StopFade for this tick): no virtual call here.
void CFadeSound::TickLocked(bool onTimer) {
    const uint32_t elapsed = platform::NowMs() - fadeStart;
    bool done = false;
    if (fadingIn) {
        const int target = kind.FadeTarget();
        const int level = Progress(elapsed, target, &done);
        if (done) {
            kind.volume->store(target);
            fadingIn = 0;
        }
        COggSound::SetVolume(level);
    } else if (fadingOut) {
        const int volume = kind.Volume();
        const int level = Progress(elapsed, volume, &done);
        if (done) fadingOut = 0;
        COggSound::SetVolume(volume - level);
    } else if (onTimer && fadeTimer != 0) {
        // From inside its own callback this only marks the timer dead.
        platform::KillTimer(fadeTimer);
        fadeTimer = 0;
    }
}
