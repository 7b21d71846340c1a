#include "browser/core/RowStore.h"

namespace browser {

void RowStore::intern(QString& text)
{
    if (text.isEmpty())
        return;
    const auto it = m_texts.constFind(text);
    if (it != m_texts.constEnd())
        text = *it;
    else
        m_texts.insert(text);
}

void RowStore::append(RowData row)
{
    // Times and cards are mostly distinct; the other texts repeat from row to row.
    intern(row.m_strEvent);
    intern(row.m_strEventText);
    intern(row.m_strName);
    intern(row.m_strTerminal);
    intern(row.m_strTerminalText);
    intern(row.m_strDoor);
    m_rows.push_back(std::move(row));
}

const RowData* RowStore::find(std::size_t index) const
{
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

void RowStore::clear()
{
    std::vector<RowData>().swap(m_rows);
    QSet<QString>().swap(m_texts);
}

std::size_t RowStore::memoryBytes() const
{
    // A QString's buffer: a header of about 16 bytes, the characters and the terminating zero.
    const auto buffer = [](const QString& s) { return s.isEmpty() ? 0 : 16 + (s.size() + 1) * sizeof(QChar); };
    std::size_t bytes = m_rows.capacity() * sizeof(RowData);
    for (const RowData& row : m_rows)
        bytes += buffer(row.m_strDateTime) + buffer(row.m_strCard);
    for (const QString& text : m_texts)
        bytes += buffer(text) + sizeof(QString) + 2 * sizeof(void*);  // the set's node
    return bytes;
}

} // namespace browser
