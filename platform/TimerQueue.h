// The set of periodic timers, shared by both clocks.  The real clock runs it
// on a timer thread; the virtual clock runs it on the thread that moves the
// clock.  Callbacks run without the queue's lock held.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/Time.h"

namespace platform {

class TimerQueue {
public:
    TimerId Add(uint64_t now, uint32_t periodMs, TimerProc proc);
    // Removes a timer; waits for its running callback unless the caller is
    // the thread running it.
    void Kill(TimerId id);
    // Due time of the earliest live timer, or UINT64_MAX.
    uint64_t NextDue();
    // Runs the earliest timer due at or before now, if any; true if one ran.
    bool RunOneDue(uint64_t now);
    void Clear();
    // Wakes a thread sleeping in WaitForChange.
    std::mutex& Mutex() { return mutex_; }
    std::condition_variable& Changed() { return changed_; }

private:
    struct Timer {
        uint32_t period;
        uint64_t due;
        TimerProc proc;
    };
    uint64_t NextDueLocked() const;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable finished_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    TimerId running_ = 0;
    std::thread::id runningThread_;
};

}  // namespace platform
