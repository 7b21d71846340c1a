// A movable memory block with a lock count, in place of a global memory handle.
#pragma once

#include <QtGlobal>

#include <memory>

namespace platform::oleauto {

class GlobalBlock
{
public:
    // A zero-filled block; nullptr when the memory cannot be had.
    static std::shared_ptr<GlobalBlock> Alloc(qsizetype size);

    qsizetype GetSize() const { return m_size; }
    int GetLockCount() const { return m_locks; }
    quint8* Lock();
    bool Unlock();

private:
    GlobalBlock(std::unique_ptr<quint8[]> data, qsizetype size);

    std::unique_ptr<quint8[]> m_data;
    qsizetype m_size = 0;
    int m_locks = 0;
};

// A global block and its byte count.
struct BlockRecord
{
    std::shared_ptr<GlobalBlock> hGlobal;
    quint32 count = 0;
};

} // namespace platform::oleauto
