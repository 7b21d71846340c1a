/*
 * Keeps a table's rows in the order they were added and shows them through m_view, a list of row
 * indices that filter, clearFilter and sortBy rebuild or reorder. value and setValue look up a
 * visible row's index in m_view and read or write the stored row, so an edit reaches that row
 * whatever the view. The column last sorted is remembered, and a filter or clearFilter sorts its
 * new view by it again.
 */
#include "platform/db/MemoryTable.h"

#include <QDateTime>

#include <algorithm>

namespace platform::db {

namespace {

// Ascending order of two values; NULL first, numbers and dates by value, the rest as text.
bool lessThan(const QVariant& a, const QVariant& b)
{
    // With a NULL on either side, a comes first only when it alone is NULL; two NULLs compare
    // equal, so a stable sort keeps their order.
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    // Pairs that QVariant::compare cannot order fall back to their text: values reading "10" and
    // "9" sort "10" first, since text compares character by character.
    return QVariant::compare(a, b) == QPartialOrdering::Less
           || (QVariant::compare(a, b) == QPartialOrdering::Unordered && a.toString() < b.toString());
}

} // namespace

MemoryTable::MemoryTable(QStringList columns) : m_columns(std::move(columns))
{
}

void MemoryTable::appendRow(QVariantList row)
{
    // Pads a short row with NULLs so every column below columns().size() can be read; a longer row
    // is kept whole, its extra cells out of reach of value and setValue.
    while (row.size() < m_columns.size())
        row.append(QVariant());
    m_rows.push_back(std::move(row));
    // The new row shows at the end of the visible rows, outside any filter or sort, until the next
    // filter, clearFilter or sortBy rebuilds the view.
    m_view.push_back(static_cast<long>(m_rows.size()) - 1);
}

QVariant MemoryTable::value(long visibleRow, int column) const
{
    if (visibleRow < 0 || visibleRow >= visibleCount() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[static_cast<size_t>(m_view[static_cast<size_t>(visibleRow)])].at(column);
}

void MemoryTable::setValue(long visibleRow, int column, const QVariant& value)
{
    if (visibleRow < 0 || visibleRow >= visibleCount() || column < 0 || column >= m_columns.size())
        return;
    m_rows[static_cast<size_t>(m_view[static_cast<size_t>(visibleRow)])][column] = value;
}

void MemoryTable::resetView()
{
    m_view.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_view.push_back(static_cast<long>(i));
}

void MemoryTable::filter(const std::function<bool(const QVariantList&)>& keep)
{
    resetView();
    // keep sees every stored row because the view was reset first, so a row hidden by an earlier
    // filter can return.
    std::erase_if(m_view, [&](long row) { return !keep(m_rows[static_cast<size_t>(row)]); });
    if (m_sortColumn >= 0)
        sortBy(m_sortColumn);
}

void MemoryTable::clearFilter()
{
    resetView();
    if (m_sortColumn >= 0)
        sortBy(m_sortColumn);
}

void MemoryTable::sortBy(int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_sortColumn = column;
    // Rows that compare equal keep their current view order, so ties stay in the order of the
    // previous sort.
    std::stable_sort(m_view.begin(), m_view.end(), [&](long a, long b) {
        return lessThan(m_rows[static_cast<size_t>(a)].at(column), m_rows[static_cast<size_t>(b)].at(column));
    });
}

} // namespace platform::db
