/*
 * Provides milliseconds from a monotonic clock, sleeping, and periodic timers run on one
 * background thread. Adding a timer hands it to a queue with the current time; the thread
 * repeatedly asks the queue for the next due time and either runs one due timer or waits on the
 * queue's condition. Both sides read the same clock, so due times compare directly.
 */
#include "platform/sdl/SdlTime.h"

#include <chrono>
#include <thread>

#include "platform/TimerQueue.h"

namespace platform::real {

namespace {
using Clock = std::chrono::steady_clock;

uint64_t Now64() {
    static const Clock::time_point start = Clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// One timer thread runs every periodic timer, as the system's timer thread
// does.  It starts with the first timer and lives until the process ends.
class TimerThread {
public:
    TimerThread() : thread_([this] { Run(); }) {}
    ~TimerThread() {
        {
            std::lock_guard<std::mutex> lock(queue_.Mutex());
            quit_ = true;
        }
        queue_.Changed().notify_all();
        thread_.join();
    }
    TimerQueue& Queue() { return queue_; }

private:
    void Run() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(queue_.Mutex());
                if (quit_) return;
            }
            uint64_t due = queue_.NextDue();
            uint64_t now = Now64();
            if (due <= now) {
                queue_.RunOneDue(now);
                continue;
            }
            std::unique_lock<std::mutex> lock(queue_.Mutex());
            // quit_ may have been set since the first check, and its notification would then
            // already be past.
            if (quit_) return;
            auto wait = due == UINT64_MAX ? std::chrono::milliseconds(1000)
                                          : std::chrono::milliseconds(due - now);
            queue_.Changed().wait_for(lock, wait);
        }
    }

    TimerQueue queue_;
    bool quit_ = false;
    // Declared last so that the queue and quit_ exist before the thread starts using them.
    std::thread thread_;
};

TimerThread& Timers() {
    static TimerThread timers;
    return timers;
}
}  // namespace

// Wraps to 0 after 2^32 ms, about 49.7 days.
uint32_t NowMs() { return static_cast<uint32_t>(Now64()); }

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TimerId SetPeriodicTimer(uint32_t periodMs, TimerProc proc) {
    return Timers().Queue().Add(Now64(), periodMs, std::move(proc));
}

void KillTimer(TimerId id) { Timers().Queue().Kill(id); }

}  // namespace platform::real
