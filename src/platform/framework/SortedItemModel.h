// The item model of a sorted combo box.
#pragma once

#include <QStandardItemModel>

namespace platform::framework {

// Places the rows inserted into it by the list order (ListOrder.h), after the rows that compare
// equal; the rows already there are taken to be in order. Persistent indexes, and with them a combo's
// current item, follow their rows.
class SortedItemModel final : public QStandardItemModel
{
public:
    explicit SortedItemModel(QObject* parent = nullptr);

    // Connect after the views of the model have connected theirs: they see the rows where they were
    // inserted, then the move.
    void PlaceRows(const QModelIndex& parent, int first, int last);
};

} // namespace platform::framework
