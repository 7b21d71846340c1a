/*
 * Counts live tokens under one mutex; each token's deleter lowers the count and wakes the waiters,
 * which return once it reaches zero or their time runs out.
 */
#include "platform/core/DetachedThreads.h"

namespace platform::core {

std::shared_ptr<void> DetachedThreads::token()
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_count;
    }
    // Owns nothing: only its deleter matters.
    return std::shared_ptr<void>(nullptr, [this](void*) {
        const std::lock_guard lock(m_mutex);
        --m_count;
        m_ended.notify_all();
    });
}

bool DetachedThreads::waitAllEnded(std::chrono::milliseconds most)
{
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, most, [this] { return m_count == 0; });
}

} // namespace platform::core
