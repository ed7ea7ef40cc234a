#include <atomic>
#include <mutex>

#include "platform/TimerQueue.h"
#include "platform/headless/Clock.h"
#include "platform/headless/HeadlessTime.h"

namespace platform::headless {

namespace {
std::atomic<uint64_t> g_now{0};
TimerQueue& Timers() {
    static TimerQueue queue;
    return queue;
}
// Only one thread moves the clock at a time; a timer callback that sleeps
// (it should not) just moves time on inside the advance.
std::recursive_mutex g_advanceMutex;
}  // namespace

uint64_t VirtualNow() { return g_now.load(); }

void AdvanceClock(uint32_t ms) {
    std::lock_guard<std::recursive_mutex> lock(g_advanceMutex);
    const uint64_t target = g_now.load() + ms;
    for (;;) {
        uint64_t due = Timers().NextDue();
        if (due > target) break;
        if (due > g_now.load()) g_now.store(due);
        Timers().RunOneDue(g_now.load());
    }
    g_now.store(target);
}

void ResetClock(uint64_t start) {
    std::lock_guard<std::recursive_mutex> lock(g_advanceMutex);
    Timers().Clear();
    g_now.store(start);
}

uint32_t NowMs() { return static_cast<uint32_t>(g_now.load()); }
void SleepMs(uint32_t ms) { AdvanceClock(ms); }

TimerId SetPeriodicTimer(uint32_t periodMs, TimerProc proc) {
    return Timers().Add(g_now.load(), periodMs, std::move(proc));
}

void KillTimer(TimerId id) { Timers().Kill(id); }

}  // namespace platform::headless
