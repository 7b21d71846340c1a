// The stream a document serializes to or from.
#pragma once

#include <QDataStream>

namespace platform::framework {

class CArchive
{
public:
    enum Mode { load = 1, store = 0 };
    CArchive(QIODevice* device, Mode mode) : m_stream(device), m_mode(mode) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    QDataStream& Stream() { return m_stream; }

private:
    QDataStream m_stream;
    Mode m_mode;
};

} // namespace platform::framework
