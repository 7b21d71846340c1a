// One-dimensional array of bytes with a lower bound and a lock count, as automation passes raw data.
#pragma once

#include <QByteArray>

#include <memory>

namespace platform::oleauto {

class SafeArray
{
public:
    explicit SafeArray(qsizetype count = 0, qint32 lowerBound = 0);
    explicit SafeArray(const QByteArray& bytes, qint32 lowerBound = 0);
    // An array of count zero bytes; nullptr when the memory cannot be had.
    static std::unique_ptr<SafeArray> Create(qsizetype count, qint32 lowerBound = 0);

    qsizetype GetCount() const { return m_bytes.size(); }
    qint32 GetLowerBound() const { return m_lowerBound; }
    int GetLockCount() const { return m_locks; }

    // Locks the array and hands out its data; every AccessData needs one UnaccessData.
    void* AccessData();
    // False when the array was not locked.
    bool UnaccessData();

    // A copy of the bytes, without locking.
    QByteArray Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    qint32 m_lowerBound = 0;
    int m_locks = 0;
};

} // namespace platform::oleauto
