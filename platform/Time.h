// Time and timers, shaped like the multimedia timers the engine was written
// against: a wrapping millisecond clock, a timer period held by the
// application, and periodic timers whose callbacks run on a timer thread.
//
// In the headless backend the clock is virtual: it only moves when SleepMs
// is called or a test advances it, and due timers fire in time order on the
// thread that moves the clock, so runs are deterministic.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t NowMs();

// Sleeps (real backend) or advances the virtual clock (headless).
void SleepMs(uint32_t ms);

// Timer resolution requests; they nest like timeBeginPeriod/timeEndPeriod.
bool BeginTimerPeriod(uint32_t ms);
bool EndTimerPeriod(uint32_t ms);

using TimerId = uint32_t;  // 0 is never a valid id
using TimerProc = std::function<void(TimerId)>;

// Starts a periodic timer calling proc every periodMs (at least 1).  The id
// is returned, and passed to proc, before the first tick can run.
// Returns 0 on failure.
TimerId SetPeriodicTimer(uint32_t periodMs, uint32_t resolutionMs, TimerProc proc);

// Stops a timer.  Waits for a callback that is running on another thread;
// from inside its own callback it only marks the timer dead.
void KillTimer(TimerId id);

}  // namespace platform
