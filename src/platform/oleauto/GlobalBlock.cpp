/*
 * A GlobalBlock owns a fixed, zero-filled byte array behind a shared pointer and counts Lock and
 * Unlock calls; its data never moves.
 */
#include "platform/oleauto/GlobalBlock.h"

#include <new>

namespace platform::oleauto {

GlobalBlock::GlobalBlock(std::unique_ptr<quint8[]> data, qsizetype size) : m_data(std::move(data)), m_size(size)
{
}

std::shared_ptr<GlobalBlock> GlobalBlock::Alloc(qsizetype size)
{
    if (size < 0)
        return nullptr;
    // Size 0 still allocates one byte, so Lock never returns null.
    std::unique_ptr<quint8[]> data(new (std::nothrow) quint8[size > 0 ? size : 1]());
    if (!data)
        return nullptr;
    return std::shared_ptr<GlobalBlock>(new GlobalBlock(std::move(data), size));
}

quint8* GlobalBlock::Lock()
{
    ++m_locks;
    return m_data.get();
}

bool GlobalBlock::Unlock()
{
    // An Unlock without a matching Lock returns false, so the count never goes below zero.
    if (m_locks == 0)
        return false;
    --m_locks;
    return true;
}

} // namespace platform::oleauto
