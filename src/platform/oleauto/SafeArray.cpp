/*
 * Builds byte arrays and keeps their lock count: AccessData raises the count and hands out the
 * bytes, and UnaccessData lowers it but never below zero.
 */
#include "platform/oleauto/SafeArray.h"

#include <new>

namespace platform::oleauto {

SafeArray::SafeArray(qsizetype count, qint32 lowerBound)
    : m_bytes(count > 0 ? count : 0, '\0')
    , m_lowerBound(lowerBound)
{
}

SafeArray::SafeArray(const QByteArray& bytes, qint32 lowerBound) : m_bytes(bytes), m_lowerBound(lowerBound)
{
}

std::unique_ptr<SafeArray> SafeArray::Create(qsizetype count, qint32 lowerBound)
{
    try {
        return std::make_unique<SafeArray>(count, lowerBound);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* SafeArray::AccessData()
{
    ++m_locks;
    return m_bytes.data();
}

bool SafeArray::UnaccessData()
{
    if (m_locks == 0)
        return false;
    --m_locks;
    return true;
}

} // namespace platform::oleauto
