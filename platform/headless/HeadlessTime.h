// Internal: the headless implementation of platform/Time.h.
#pragma once

#include "platform/Time.h"

namespace platform::headless {
uint32_t NowMs();
void SleepMs(uint32_t ms);
TimerId SetPeriodicTimer(uint32_t periodMs, TimerProc proc);
void KillTimer(TimerId id);
}  // namespace platform::headless
