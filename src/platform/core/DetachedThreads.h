// Threads that are left to end on their own, counted from before each starts until it ends, so that
// their owner can wait for them: the process as it ends, or a test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::core {

class DetachedThreads
{
public:
    // Held by a thread's function object from before the thread starts until it ends; its last copy
    // counts the thread out.
    std::shared_ptr<void> token();
    // Waits until every counted thread has ended, at most for most; true when they have. What they did
    // before they ended is then seen by the caller.
    bool waitAllEnded(std::chrono::milliseconds most);

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    int m_count = 0; // under m_mutex
};

} // namespace platform::core
