// The headless backend's message boxes: recorded, answered from a queue.
#pragma once

#include <string>
#include <vector>

namespace platform::headless {

struct MessageBoxRecord {
    std::string caption;  // UTF-8
    std::string text;     // UTF-8
    unsigned type;
    int answer;
};

// Queues the answer (IDOK, IDCANCEL, ...) for the next box shown.  Without
// a queued answer a box is answered IDOK (IDYES for a yes/no box).
void QueueMessageBoxAnswer(int answer);

// Every box shown since the last clear, in order.
std::vector<MessageBoxRecord> MessageBoxLog();
void ClearMessageBoxes();  // clears the log and the answer queue

// Called for each box as it is shown (vnrun prints them); may be empty.
void SetMessageBoxObserver(void (*observer)(const MessageBoxRecord&));

}  // namespace platform::headless
