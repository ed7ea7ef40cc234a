/*
 * Builds waitable events from a counter per event, with one mutex and one condition variable
 * shared by them all. Set changes the counter and wakes the waiters; a wait sleeps until its
 * counter is nonzero, then consumes the signal under the same lock, so no other waiter can take it
 * in between.
 */
#include "platform/Sync.h"

#include <chrono>
#include <condition_variable>

namespace platform {

namespace {
// All events share one lock and one condition: it keeps WaitForEither
// simple and the game has only a handful of events.
std::mutex g_eventMutex;
std::condition_variable g_eventCond;

template <typename Pred>
bool WaitUntil(std::unique_lock<std::mutex>& lock, uint32_t timeoutMs, Pred pred) {
    if (timeoutMs == WAIT_INFINITE) {
        g_eventCond.wait(lock, pred);
        return true;
    }
    return g_eventCond.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}
}  // namespace

Event::Event(Kind kind, bool initiallySet) : kind_(kind), count_(initiallySet ? 1 : 0) {}

void Event::Set() {
    {
        std::lock_guard<std::mutex> lock(g_eventMutex);
        if (kind_ == Kind::Counting) {
            // The count stops at its ceiling instead of wrapping to 0, which would read as
            // unsignalled.
            if (count_ < 0x7FFFFFFFu) ++count_;
        } else {
            count_ = 1;
        }
    }
    // Waiters on different events share the condition, so waking just one could pick a thread
    // whose event is still clear.
    g_eventCond.notify_all();
}

void Event::Reset() {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    count_ = 0;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> lock(g_eventMutex);
    return count_ != 0;
}

bool Event::TryConsumeLocked() {
    if (count_ == 0) return false;
    if (kind_ != Kind::ManualReset) --count_;
    return true;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(g_eventMutex);
    return WaitUntil(lock, timeoutMs, [this] { return count_ != 0; }) && TryConsumeLocked();
}

int WaitForEither(Event& first, Event& second, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(g_eventMutex);
    if (!WaitUntil(lock, timeoutMs, [&] { return first.count_ != 0 || second.count_ != 0; })) {
        return -1;
    }
    if (first.TryConsumeLocked()) return 0;
    second.TryConsumeLocked();
    return 1;
}

}  // namespace platform
