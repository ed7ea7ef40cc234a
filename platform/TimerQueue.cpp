/*
 * Keeps periodic timers in a map and runs them one at a time for whichever thread calls RunOneDue.
 * That call picks the earliest due timer under the lock, reschedules it, then runs its callback
 * unlocked, so the callback may add or kill timers.
 */
#include "platform/TimerQueue.h"

#include <utility>

namespace platform {

TimerId TimerQueue::Add(uint64_t now, uint32_t periodMs, TimerProc proc) {
    if (!proc) return 0;
    if (periodMs == 0) periodMs = 1;
    TimerId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        timers_[id] = Timer{periodMs, now + periodMs, std::move(proc)};
    }
    changed_.notify_all();
    return id;
}

void TimerQueue::Kill(TimerId id) {
    std::unique_lock<std::mutex> lock(mutex_);
    timers_.erase(id);
    // The entry is already erased, so no new run can start; a callback killing its own timer must
    // not wait for itself.
    if (running_ == id && runningThread_ != std::this_thread::get_id()) {
        finished_.wait(lock, [&] { return running_ != id; });
    }
    changed_.notify_all();
}

uint64_t TimerQueue::NextDueLocked() const {
    uint64_t best = UINT64_MAX;
    for (const auto& [id, t] : timers_) {
        if (t.due < best) best = t.due;
    }
    return best;
}

uint64_t TimerQueue::NextDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    return NextDueLocked();
}

bool TimerQueue::RunOneDue(uint64_t now) {
    TimerProc proc;
    TimerId id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        uint64_t best = UINT64_MAX;
        for (auto& [tid, t] : timers_) {
            if (t.due <= now && t.due < best) {
                best = t.due;
                id = tid;
            }
        }
        if (id == 0) return false;
        Timer& t = timers_[id];
        t.due += t.period;
        // Due 100, period 10, now 5000: the next due time 110 lies 4890 behind, so it becomes
        // 5010.
        if (t.due <= now && now - t.due > 1000) t.due = now + t.period;  // do not replay a long stall
        // A copy, because Kill may erase the map entry while the callback runs.
        proc = t.proc;
        running_ = id;
        runningThread_ = std::this_thread::get_id();
    }
    proc(id);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = 0;
        runningThread_ = std::thread::id();
    }
    finished_.notify_all();
    return true;
}

void TimerQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    timers_.clear();
}

}  // namespace platform
