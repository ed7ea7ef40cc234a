// Synchronisation objects shaped like kernel events and critical sections.
//
// Events are auto-reset (one waiter is released and the event clears),
// manual-reset (stays set until Reset), or counting (each Set is counted
// and each successful wait consumes one, so two signals never merge).
// Timeouts are in real milliseconds in both backends: the threads that
// wait on events are real threads.
#pragma once

#include <cstdint>
#include <mutex>

namespace platform {

constexpr uint32_t WAIT_INFINITE = 0xFFFFFFFFu;

class Event {
public:
    enum class Kind { AutoReset, ManualReset, Counting };

    explicit Event(Kind kind = Kind::AutoReset, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was signalled, false on timeout.
    bool Wait(uint32_t timeoutMs = WAIT_INFINITE);
    // True when the event is signalled now (does not consume it).
    bool IsSet() const;

private:
    friend int WaitForEither(Event&, Event&, uint32_t);
    bool TryConsumeLocked();

    Kind kind_;
    uint32_t count_;
};

// Waits until either event is signalled and consumes it: 0 for the first,
// 1 for the second (the first wins when both are set), -1 on timeout.
int WaitForEither(Event& first, Event& second, uint32_t timeoutMs = WAIT_INFINITE);

// A recursive lock, as a critical section is.
class CriticalSection {
public:
    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }

    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex mutex_;
};

using CriticalSectionLock = std::lock_guard<CriticalSection>;

}  // namespace platform
