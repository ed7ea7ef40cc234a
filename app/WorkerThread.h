// Two general-purpose thread classes: CThread, an abstract thread with
// start, join and stop, and CJobThread, a background thread that works off
// a queue of jobs.  The game itself runs on its main thread and uses
// neither.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CThread {
public:
    CThread() = default;
    // Requests a stop and waits for the thread.  A class whose Run reads
    // its own members joins in its own destructor, before they go.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // The thread's body; it should return soon after IsActive turns false.
    virtual void Run() = 0;
    // Joins a previous thread, then starts a new one that runs OnStart,
    // Run and OnExit.  True when the thread could not be started.
    virtual bool Start();
    // RequestStop, then waits for the thread and forgets it.  True when
    // there was no thread to wait for or the wait failed.
    virtual bool Join();
    // OnStart, Run and OnExit on the calling thread.
    virtual void RunInline();
    virtual bool IsRunning() const { return running.load() != 0; }
    virtual bool IsActive() const { return keepGoing.load() != 0; }
    virtual void RequestStop() { keepGoing = 0; }
    virtual bool AlwaysTrue(intptr_t) { return true; }

    // Suspending and resuming another thread from outside is not offered
    // by the host; both answer false and change nothing.
    bool Suspend() { return false; }
    bool Resume() { return false; }

protected:
    virtual void OnStart();
    virtual void OnExit() { running = 0; }

private:
    void Entry();

    std::thread thread;
    std::atomic<uint8_t> running{0};
    std::atomic<uint8_t> keepGoing{0};
};

// What a job calls: a load by name with a parameter.
class CJobTarget {
public:
    virtual ~CJobTarget() = default;
    virtual bool Load(const std::string& name, intptr_t param) = 0;
};

struct Job {
    CJobTarget* target;
    std::string name;
    intptr_t param;
};

class CJobThread {
public:
    // Starts the thread at once with an empty queue.
    CJobThread();
    // Stops the thread, waits for it and drops the jobs left.
    virtual ~CJobThread();
    CJobThread(const CJobThread&) = delete;
    CJobThread& operator=(const CJobThread&) = delete;

    virtual bool IsRunning() const { return running.load() != 0; }
    virtual void SetRunning(bool on) { running = on ? 1 : 0; }
    // Ends the loop; also when the thread has not reached it yet.
    virtual void Stop()
    {
        stopRequested = true;
        running = 0;
    }
    // Takes queued jobs one at a time, first in first out, yielding between
    // polls, while running.
    virtual void Run();

    // Queues a job.  The queue is shared with the thread under a lock.
    void Post(const Job& job);
    size_t Pending();
    std::thread::id ThreadId() const { return threadId; }

private:
    void Entry();

    std::mutex queueLock;
    std::deque<Job> queue;
    std::atomic<uint8_t> running{0};
    std::atomic<bool> stopRequested{false};
    std::atomic<std::thread::id> threadId{};
    std::thread thread;
};
