/*
 * Moves newly inserted top-level rows of a standard item model into list order among the rows
 * already there. It does this by rewriting item contents in place instead of moving items.
 * PlaceRows first builds the final order and narrows it to the span that changed. It then
 * snapshots that span's data and flags and rewrites each item with signals blocked. Between the
 * layout signals it remaps persistent indexes, so that views and selections follow their rows.
 */
#include "SortedItemModel.h"

#include "ListOrder.h"

#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace platform::framework {

SortedItemModel::SortedItemModel(QObject* parent) : QStandardItemModel(parent)
{
}

void SortedItemModel::PlaceRows(const QModelIndex& parent, int first, int last)
{
    // Only top-level rows are placed; child rows stay where they were inserted.
    if (parent.isValid())
        return;
    const int rows = rowCount();
    const auto textOf = [this](int row) { return index(row, 0).data(Qt::DisplayRole).toString(); };

    // order[i]: the row that goes to place i.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        if (row < first || row > last)
            order.push_back(row);
    }
    for (int row = first; row <= last; ++row) {
        const QString text = textOf(row);
        // upper_bound puts each new row after every row that compares equal, and it needs the
        // existing rows to be sorted. For example, with [apple, cherry] present, inserting banana
        // and then Banana gives apple, banana, Banana, cherry.
        const auto place = std::upper_bound(order.begin(), order.end(), text, [&](const QString& t, int other) {
            return CompareListStrings(t, textOf(other)) < 0;
        });
        order.insert(place, row);
    }
    // Only the rows from the first to the last that moved change.
    int begin = 0;
    // Rows already in place at either end are excluded. If no row is out of place, nothing is
    // signalled.
    while (begin < rows && order[static_cast<size_t>(begin)] == begin)
        ++begin;
    if (begin == rows)
        return;
    int end = rows;
    // This loop needs no bounds check: order[begin] differs from begin, so the loop stops above
    // begin.
    while (order[static_cast<size_t>(end - 1)] == end - 1)
        --end;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int columns = columnCount();
    struct Cell
    {
        QMap<int, QVariant> data;
        Qt::ItemFlags flags;
    };
    std::vector<Cell> cells; // rows begin to end, as they stand
    // The snapshot is taken before any write, because a row's new contents may come from a row
    // that has already been overwritten.
    cells.reserve(static_cast<size_t>(end - begin) * static_cast<size_t>(columns));
    for (int row = begin; row < end; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QStandardItem* cell = item(row, column);
            cells.push_back({itemData(index(row, column)), cell ? cell->flags() : Qt::ItemFlags()});
        }
    }
    const auto cellOf = [&](int row, int column) -> const Cell& {
        return cells[static_cast<size_t>(row - begin) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    };
    {
        // The items stay where they are and take the contents of their new rows; the layout
        // signals tell the views.
        const QSignalBlocker blocker(this);
        for (int row = begin; row < end; ++row) {
            const int from = order[static_cast<size_t>(row)];
            for (int column = 0; column < columns; ++column) {
                // Positions without an item are skipped, so contents are written only into
                // existing items.
                if (QStandardItem* target = item(row, column)) {
                    // Cleared first so that roles the old contents had, and the new contents lack,
                    // do not remain.
                    target->clearData();
                    setItemData(index(row, column), cellOf(from, column).data);
                    target->setFlags(cellOf(from, column).flags);
                }
            }
        }
    }
    // placeOf inverts order: placeOf[r] is the new place of old row r. For example, order [2,0,1]
    // gives placeOf [1,2,0].
    std::vector<int> placeOf(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i)
        placeOf[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Child indexes are kept as they are. Top-level indexes move to their row's new place, so a
    // combo box's current item follows its text.
    for (const QModelIndex& old : from)
        to.append(old.parent().isValid() ? old : index(placeOf[static_cast<size_t>(old.row())], old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace platform::framework
