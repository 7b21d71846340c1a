// The rows of one refresh, in query order; equal texts share one buffer.
#pragma once

#include "browser/core/RowData.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <vector>

namespace browser {

class RowStore
{
public:
    void reserve(std::size_t count) { m_rows.reserve(count); }
    void append(RowData row);
    const RowData& at(std::size_t index) const { return m_rows.at(index); }
    // Null for an index outside the store.
    const RowData* find(std::size_t index) const;
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    void clear();

    // An estimate of the memory the rows and their texts take.
    std::size_t memoryBytes() const;

private:
    void intern(QString& text);

    std::vector<RowData> m_rows;
    QSet<QString> m_texts;
};

} // namespace browser
