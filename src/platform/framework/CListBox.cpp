/*
 * Gives QListWidget a list-box interface of indexes and LB_ERR returns. AddString keeps a sorted
 * list in order with a binary search. The find and select functions scan circularly from the item
 * after startAfter. The selection functions map onto Qt's selection model, whose single or
 * multiple mode decides what GetCurSel reports.
 */
#include "CListBox.h"

#include "ListOrder.h"

#include <QMouseEvent>

#include <algorithm>

namespace platform::framework {

CListBox::CListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

int CListBox::AddString(const QString& text)
{
    int index = count();
    if (m_bSorted) {
        // The first string that compares greater: equal strings keep the order they came in.
        int low = 0;
        int high = count();
        // Example: adding "b" to a, b, b, c tests mid 2 (not greater, low becomes 3) and then mid
        // 3 ("c" is greater, high becomes 3), so the new string lands at 3, after both existing b
        // entries.
        while (low < high) {
            const int mid = (low + high) / 2;
            if (CompareListStrings(item(mid)->text(), text) <= 0)
                low = mid + 1;
            else
                high = mid;
        }
        index = low;
    }
    // An unsorted list appends at the current count.
    insertItem(index, text);
    return index;
}

int CListBox::InsertString(int index, const QString& text)
{
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        return LB_ERR;
    insertItem(index, text);
    return index;
}

int CListBox::DeleteString(int index)
{
    if (index < 0 || index >= count())
        return LB_ERR;
    // takeItem hands ownership of the item back, so it is deleted here.
    delete takeItem(index);
    return count();
}

QString CListBox::GetText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int CListBox::FindStringExact(int startAfter, const QString& text) const
{
    const int n = count();
    // Example with 5 strings and startAfter 3: the search checks 4, 0, 1, 2, 3. startAfter -1
    // scans from 0, and an empty list returns LB_ERR at once.
    for (int step = 1; step <= n; ++step) {
        const int index = (startAfter + step) % n;
        if (QString::compare(item(index)->text(), text, Qt::CaseInsensitive) == 0)
            return index;
    }
    return LB_ERR;
}

int CListBox::SelectString(int startAfter, const QString& text)
{
    const int n = count();
    for (int step = 1; step <= n; ++step) {
        const int index = (startAfter + step) % n;
        if (item(index)->text().startsWith(text, Qt::CaseInsensitive)) {
            // A multiple-selection list gains the item without losing its other selections.
            if (IsMultipleSel())
                SetSel(index, true);
            else
                SetCurSel(index);
            return index;
        }
    }
    return LB_ERR;
}

int CListBox::GetCurSel() const
{
    // currentRow is -1, the same value as LB_ERR, when there is no focus item.
    if (IsMultipleSel())
        return currentRow();
    const QList<int> selected = GetSelItems();
    return selected.isEmpty() ? LB_ERR : selected.first();
}

int CListBox::SetCurSel(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        return LB_ERR;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

bool CListBox::GetSel(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

int CListBox::SetSel(int index, bool select)
{
    if (index == -1) {
        if (select)
            selectAll();
        else
            clearSelection();
        // Returns 0 whether or not anything changed.
        return 0;
    }
    QListWidgetItem* it = item(index);
    if (!it)
        return LB_ERR;
    it->setSelected(select);
    return 0;
}

int CListBox::GetSelCount() const
{
    return static_cast<int>(selectedItems().size());
}

QList<int> CListBox::GetSelItems() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // selectedIndexes comes in the order items were selected, hence the sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CListBox::GetCaretIndex() const
{
    return currentRow();
}

int CListBox::SetCaretIndex(int index)
{
    if (index < 0 || index >= count())
        return LB_ERR;
    selectionModel()->setCurrentIndex(model()->index(index, 0), QItemSelectionModel::NoUpdate);
    return 0;
}

void CListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first, and the signal fires whether or not an item is under the
    // cursor.
    QListWidget::mouseDoubleClickEvent(event);
    if (m_bNotify && event->button() == Qt::LeftButton)
        emit dblClk();
}

} // namespace platform::framework
