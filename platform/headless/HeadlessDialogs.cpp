/*
 * Answers message boxes without showing anything: a call takes the oldest queued answer, or a
 * default when the queue is empty, logs the box with that answer and then tells the observer.
 * Answers, log and observer pointer share one mutex. A call never waits for an answer, so a test
 * queues its answers before the box is shown.
 */
#include <deque>
#include <mutex>

#include "platform/MessageBox.h"
#include "platform/headless/Dialogs.h"
#include "platform/headless/HeadlessDialogs.h"

namespace platform::headless {

namespace {
std::mutex g_mutex;
std::deque<int> g_answers;
std::vector<MessageBoxRecord> g_log;
void (*g_observer)(const MessageBoxRecord&) = nullptr;
}  // namespace

void QueueMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_answers.push_back(answer);
}

std::vector<MessageBoxRecord> MessageBoxLog() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_log;
}

void ClearMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log.clear();
    g_answers.clear();
}

void SetMessageBoxObserver(void (*observer)(const MessageBoxRecord&)) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_observer = observer;
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    MessageBoxRecord rec{caption, text, type, 0};
    void (*observer)(const MessageBoxRecord&);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The low four bits of type select the buttons; masking keeps icon and other flags from
        // hiding a yes/no box.
        const bool yesNo = (type & 0xF) == MB_YESNO;
        if (!g_answers.empty()) {
            rec.answer = g_answers.front();
            g_answers.pop_front();
            // An OK/Cancel answer given to a yes/no box maps onto it.
            if (yesNo && rec.answer == IDOK) rec.answer = IDYES;
            if (yesNo && rec.answer == IDCANCEL) rec.answer = IDNO;
        } else {
            rec.answer = yesNo ? IDYES : IDOK;
        }
        g_log.push_back(rec);
        observer = g_observer;
    }
    // Called after the lock is released, so an observer may itself read the log or queue answers
    // without deadlocking.
    if (observer) observer(rec);
    return rec.answer;
}

}  // namespace platform::headless
