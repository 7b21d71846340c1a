/*
 * Presents a QTableView over an OwnerDataModel with a list-view style interface: rows are items,
 * columns are sub-items, and selection is by whole rows. Items live in the model or, in owner-data
 * mode, come from a text callback. OnSelectionChanged turns selection changes into per-row
 * itemChanged signals. Item removal sends itemDeleting first and then removes with the selection
 * model's signals blocked. Focus changes switch between the normal palette and one that hides the
 * selection.
 */
#include "CListCtrl.h"

#include "FrameworkLog.h"
#include "OwnerDataModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace platform::framework {

// The model's parent is this control, which therefore deletes it.
CListCtrl::CListCtrl(QWidget* parent) : QTableView(parent), m_model(new OwnerDataModel(this))
{
    setModel(m_model);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows of one fixed height: the view never measures rows, so only the painted ones are asked for.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CListCtrl::OnSelectionChanged);
    // This palette, taken at construction, is the one ShowSelection restores.
    m_palette = palette();
}

void CListCtrl::ModifyStyle(unsigned remove, unsigned add)
{
    const unsigned style = (m_style & ~remove) | add;
    // Changing owner data on a list that has items logs a warning and drops the whole change,
    // other bits included.
    if (((style ^ m_style) & LVS_OWNERDATA) && GetItemCount() != 0) {
        qCWarning(lcFramework) << "list view: owner data changes only while the list is empty";
        return;
    }
    m_style = style;
    m_model->setOwnerData(m_style & LVS_OWNERDATA);
    horizontalHeader()->setVisible(!(m_style & LVS_NOCOLUMNHEADER));
    ShowSelection((m_style & LVS_SHOWSELALWAYS) || hasFocus());
}

void CListCtrl::SetExtendedStyle(unsigned exStyle)
{
    m_exStyle = exStyle;
    // The whole extended style is replaced, but only gridlines are acted on here.
    setShowGrid(m_exStyle & LVS_EX_GRIDLINES);
}

void CListCtrl::SetTextCallback(TextCallback callback)
{
    m_model->setTextCallback(std::move(callback));
    // Repaints so the visible cells ask for their text again.
    viewport()->update();
}

int CListCtrl::InsertColumn(int index, const QString& heading, int format, int width)
{
    const Qt::Alignment alignment = format == LVCFMT_RIGHT    ? Qt::AlignRight
                                    : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
    // Example: with 3 columns, index 10 appends at 3 and -1 inserts at 0. A negative width keeps
    // the header's default width.
    index = qBound(0, index, m_model->columnCount());
    m_model->insertColumn(index, heading, alignment);
    if (width >= 0)
        horizontalHeader()->resizeSection(index, width);
    return index;
}

int CListCtrl::GetColumnCount() const
{
    return m_model->columnCount();
}

int CListCtrl::GetColumnWidth(int column) const
{
    return horizontalHeader()->sectionSize(column);
}

void CListCtrl::SetColumnWidth(int column, int width)
{
    horizontalHeader()->resizeSection(column, width);
}

void CListCtrl::SetItemCountEx(int count)
{
    // Blocked so rows dropped by the new count emit no itemChanged.
    const QSignalBlocker blocker(selectionModel());
    m_model->setItemCount(count);
}

int CListCtrl::GetItemCount() const
{
    return m_model->itemCount();
}

int CListCtrl::InsertItem(int item, const QString& text)
{
    return m_model->insertItem(item, text);
}

bool CListCtrl::SetItemText(int item, int subItem, const QString& text)
{
    return m_model->setItemText(item, subItem, text);
}

void CListCtrl::RemoveItemSilently(int item)
{
    const QSignalBlocker blocker(selectionModel());
    m_model->removeItem(item);
}

bool CListCtrl::DeleteItem(int item)
{
    // Owner-data lists refuse single deletes. itemDeleting fires while the item still exists, so
    // handlers can read it.
    if (m_model->isOwnerData() || item < 0 || item >= GetItemCount())
        return false;
    emit itemDeleting(item);
    // A handler may have emptied the list meanwhile.
    if (item < GetItemCount())
        RemoveItemSilently(item);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    long result = 0;
    // A handler that sets result nonzero skips the per-item notifications. The final
    // removeAllItems runs either way, and the call always returns true.
    emit allItemsDeleting(&result);
    if (!m_model->isOwnerData() && result == 0) {
        // Walks down from the last item and clamps to the current count, because handlers may
        // delete items. Example: at item 4 of 5, a handler that removes 2 leaves 3 items, so
        // nothing is removed and the next item is min(3, 2) = 2.
        for (int item = GetItemCount() - 1; item >= 0; item = qMin(item - 1, GetItemCount() - 1)) {
            emit itemDeleting(item);
            if (item < GetItemCount())
                RemoveItemSilently(item);
        }
    }
    const QSignalBlocker blocker(selectionModel());
    m_model->removeAllItems();
    return true;
}

int CListCtrl::GetSelectedItem() const
{
    return GetNextItem(-1, LVNI_SELECTED);
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    // Only LVNI_SELECTED is handled; it returns the smallest selected row after start. Example:
    // with rows 2, 5 and 7 selected, start 2 gives 5, start -1 gives 2 and start 7 gives -1.
    if (!(flags & LVNI_SELECTED))
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    int best = -1;
    for (const QModelIndex& index : rows) {
        if (index.row() > start && (best == -1 || index.row() < best))
            best = index.row();
    }
    return best;
}

int CListCtrl::GetSelectedCount() const
{
    return int(selectionModel()->selectedRows().size());
}

bool CListCtrl::SetItemState(int item, unsigned state, unsigned mask)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    const QModelIndex index = m_model->index(item, 0);
    if (mask & LVIS_SELECTED) {
        // Selecting replaces the whole selection, while deselecting touches only this row. These
        // changes are not blocked, so they emit itemChanged.
        const auto command =
            (state & LVIS_SELECTED) ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect;
        selectionModel()->select(index, command | QItemSelectionModel::Rows);
    }
    // The focus can be set here but never cleared.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
}

unsigned CListCtrl::GetItemState(int item, unsigned mask) const
{
    if (item < 0 || item >= GetItemCount())
        return 0;
    unsigned state = 0;
    if (selectionModel()->isRowSelected(item, {}))
        state |= LVIS_SELECTED;
    if (selectionModel()->currentIndex().row() == item)
        state |= LVIS_FOCUSED;
    return state & mask;
}

bool CListCtrl::EnsureVisible(int item)
{
    if (item < 0 || item >= GetItemCount())
        return false;
    scrollTo(m_model->index(item, 0));
    return true;
}

QString CListCtrl::GetItemText(int item, int subItem) const
{
    return m_model->text(item, subItem);
}

void CListCtrl::RedrawItems(int first, int last)
{
    m_model->refresh(first, last);
}

void CListCtrl::mousePressEvent(QMouseEvent* event)
{
    // Empty space takes the selection away, as in a list view of the desktop.
    if (!indexAt(event->position().toPoint()).isValid())
        selectionModel()->clearSelection();
    QTableView::mousePressEvent(event);
}

void CListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Over empty space indexAt returns an invalid index, so the signal reports row -1; the same
    // holds for double clicks.
    if (event->button() == Qt::LeftButton)
        emit itemClicked(indexAt(event->position().toPoint()).row());
}

void CListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit itemDoubleClicked(indexAt(event->position().toPoint()).row());
}

void CListCtrl::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    ShowSelection(true);
}

void CListCtrl::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    ShowSelection(m_style & LVS_SHOWSELALWAYS);
}

void CListCtrl::ShowSelection(bool show)
{
    if (show) {
        setPalette(m_palette);
        return;
    }
    // Without LVS_SHOWSELALWAYS a list without the focus draws its selection as plain rows.
    QPalette hidden = m_palette;
    // Only the Active and Inactive groups change, so selected rows look like plain rows; the
    // Disabled group keeps its colours.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        hidden.setColor(group, QPalette::Highlight, m_palette.color(group, QPalette::Base));
        hidden.setColor(group, QPalette::HighlightedText, m_palette.color(group, QPalette::Text));
    }
    setPalette(hidden);
}

void CListCtrl::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QList<int> lost;
    // With whole-row selection every cell of a row appears, so each row is collected once.
    // Example: moving from row 2 to row 5 emits itemChanged(2, LVIS_SELECTED, 0) and then
    // itemChanged(5, 0, LVIS_SELECTED); lost rows always come first.
    for (const QModelIndex& index : deselected.indexes()) {
        if (!lost.contains(index.row()))
            lost.append(index.row());
    }
    QList<int> gained;
    for (const QModelIndex& index : selected.indexes()) {
        if (!gained.contains(index.row()))
            gained.append(index.row());
    }
    for (int row : lost)
        emit itemChanged(row, LVIS_SELECTED, 0);
    for (int row : gained)
        emit itemChanged(row, 0, LVIS_SELECTED);
}

} // namespace platform::framework
