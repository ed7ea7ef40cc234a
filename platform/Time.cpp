#include "platform/Time.h"

#include <atomic>

#include "platform/Platform.h"
#include "platform/headless/HeadlessTime.h"
#include "platform/sdl/SdlTime.h"

namespace platform {

namespace {
std::atomic<int> g_periodDepth{0};
}

uint32_t NowMs() { return IsHeadless() ? headless::NowMs() : real::NowMs(); }

void SleepMs(uint32_t ms) {
    if (IsHeadless()) {
        headless::SleepMs(ms);
    } else {
        real::SleepMs(ms);
    }
}

// The real clock already has millisecond resolution; the period requests
// are only counted so that unbalanced calls can be noticed.
bool BeginTimerPeriod(uint32_t ms) {
    if (ms == 0) return false;
    ++g_periodDepth;
    return true;
}

bool EndTimerPeriod(uint32_t ms) {
    if (ms == 0 || g_periodDepth.load() == 0) return false;
    --g_periodDepth;
    return true;
}

TimerId SetPeriodicTimer(uint32_t periodMs, uint32_t /*resolutionMs*/, TimerProc proc) {
    return IsHeadless() ? headless::SetPeriodicTimer(periodMs, std::move(proc))
                        : real::SetPeriodicTimer(periodMs, std::move(proc));
}

void KillTimer(TimerId id) {
    if (IsHeadless()) {
        headless::KillTimer(id);
    } else {
        real::KillTimer(id);
    }
}

}  // namespace platform
