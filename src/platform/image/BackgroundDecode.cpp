/*
 * Decodes an image block on a pool thread. The task holds its own shared pointer to the state, so
 * the state outlives a destroyed owner. An atomic claim picks exactly one decoder, the task or
 * take(); when the task wins, take() waits on the condition variable until done is set.
 */
#include "platform/image/BackgroundDecode.h"

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace platform::image {

// Whoever claims the work first, the pool thread or take(), decodes.
struct BackgroundDecode::State
{
    QByteArray bytes;
    DWORD imageType = CXIMAGE_FORMAT_UNKNOWN;
    QSize limit;
    std::atomic<bool> claimed{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;  // under mutex
    CxImage image;      // under mutex until done

    CxImage decode() const { return CxImage::Decoded(bytes, imageType, limit); }
};

BackgroundDecode::BackgroundDecode(QByteArray bytes, DWORD imageType) : m_state(std::make_shared<State>())
{
    m_state->bytes = std::move(bytes);
    m_state->imageType = imageType;
    // The limit is read here, on the constructing thread, not on the pool thread.
    m_state->limit = CxImage::decodeLimit();
    QThreadPool::globalInstance()->start([state = m_state] {
        // take() has already claimed the work and decodes it itself, so the task does nothing.
        if (state->claimed.exchange(true))
            return;
        CxImage image = state->decode();
        const std::lock_guard lock(state->mutex);
        state->image = std::move(image);
        state->done = true;
        state->finished.notify_all();
    });
}

BackgroundDecode::~BackgroundDecode() = default;

CxImage BackgroundDecode::take()
{
    if (!m_state->claimed.exchange(true))
        return m_state->decode();
    std::unique_lock lock(m_state->mutex);
    m_state->finished.wait(lock, [this] { return m_state->done; });
    return std::move(m_state->image);
}

} // namespace platform::image
