#include "app/WorkerThread.h"

#include <system_error>

CThread::~CThread()
{
    RequestStop();
    if (thread.joinable()) thread.join();
}

bool CThread::Start()
{
    Join();
    // Asked to go on before the thread exists, so that a Join right after
    // the start cannot be overtaken by the new thread.
    keepGoing = 1;
    try {
        thread = std::thread(&CThread::Entry, this);
    } catch (const std::system_error&) {
        return true;
    }
    return false;
}

bool CThread::Join()
{
    RequestStop();
    if (!thread.joinable()) return true;
    try {
        thread.join();
    } catch (const std::system_error&) {
        return true;
    }
    return false;
}

void CThread::RunInline()
{
    keepGoing = 1;
    Entry();
}

// Clears a stale running state first, then marks the thread running (the
// starter has already asked it to go on).
void CThread::OnStart()
{
    OnExit();
    running = 1;
}

void CThread::Entry()
{
    OnStart();
    Run();
    OnExit();
}

CJobThread::CJobThread() : thread(&CJobThread::Entry, this) {}

CJobThread::~CJobThread()
{
    Stop();
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> lock(queueLock);
    queue.clear();
}

void CJobThread::Entry()
{
    threadId = std::this_thread::get_id();
    std::this_thread::yield();
    Run();
}

void CJobThread::Run()
{
    if (!stopRequested) running = 1;
    while (running && !stopRequested) {
        Job job{};
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            if (!queue.empty()) {
                job = std::move(queue.front());
                queue.pop_front();
                have = true;
            }
        }
        if (have && job.target) job.target->Load(job.name, job.param);
        std::this_thread::yield();
    }
}

void CJobThread::Post(const Job& job)
{
    std::lock_guard<std::mutex> lock(queueLock);
    queue.push_back(job);
}

size_t CJobThread::Pending()
{
    std::lock_guard<std::mutex> lock(queueLock);
    return queue.size();
}
