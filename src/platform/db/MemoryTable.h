// Rows held in memory: schema rowsets, and query results once they are filtered, sorted or edited.
#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform::db {

class MemoryTable
{
public:
    explicit MemoryTable(QStringList columns);

    const QStringList& columns() const { return m_columns; }
    void appendRow(QVariantList row);

    // Visible rows: all of them, minus those a filter removed, in the sort order.
    long visibleCount() const { return static_cast<long>(m_view.size()); }
    QVariant value(long visibleRow, int column) const;
    void setValue(long visibleRow, int column, const QVariant& value);

    // Keeps the rows for which keep is true (of all rows, not only the visible ones).
    void filter(const std::function<bool(const QVariantList&)>& keep);
    void clearFilter();
    void sortBy(int column);

private:
    void resetView();

    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    std::vector<long> m_view;
    int m_sortColumn = -1;
};

} // namespace platform::db
