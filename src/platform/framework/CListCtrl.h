// A report-style list view: with owner data its rows are counted, never stored; without, it holds them.
#pragma once

#include <QPalette>
#include <QTableView>

#include <functional>

namespace platform::framework {

class OwnerDataModel;

inline constexpr unsigned LVIS_FOCUSED = 0x0001;
inline constexpr unsigned LVIS_SELECTED = 0x0002;
inline constexpr int LVNI_SELECTED = 0x0002;
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

inline constexpr unsigned LVS_REPORT = 0x0001;
inline constexpr unsigned LVS_SINGLESEL = 0x0004;
inline constexpr unsigned LVS_SHOWSELALWAYS = 0x0008;
inline constexpr unsigned LVS_OWNERDATA = 0x1000;
inline constexpr unsigned LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr unsigned LVS_NOSORTHEADER = 0x8000;
inline constexpr unsigned LVS_EX_GRIDLINES = 0x0001;
inline constexpr unsigned LVS_EX_FULLROWSELECT = 0x0020;

// Single selection, full-row selection, grid lines. With LVS_OWNERDATA (the default) texts come from
// the callback, which is asked only for the cells being painted; without it the list holds its items
// (InsertItem ...). A table view, not a tree: it keeps no per-row layout, and assistive technology
// sees a table whose cells it can address by row and column.
//
// Notifications, as the handlers of a list view expect them: itemChanged for every change of the
// selection (the operator's or SetItemState) but none for deletions, which drop the selection
// silently; itemDeleting before an item goes (it is still counted); allItemsDeleting before all go,
// then, unless a handler set the result to non-zero, itemDeleting for each held item from the last
// to the first; itemClicked on the release of a left click and itemDoubleClicked on a left double
// click, with the item under the mouse or -1 on empty space (a press there drops the selection).
class CListCtrl : public QTableView
{
    Q_OBJECT
public:
    using TextCallback = std::function<QString(int item, int subItem)>;

    explicit CListCtrl(QWidget* parent = nullptr);

    // LVS_ styles. LVS_OWNERDATA changes only while the list is empty.
    unsigned GetStyle() const { return m_style; }
    void ModifyStyle(unsigned remove, unsigned add);
    unsigned GetExtendedStyle() const { return m_exStyle; }
    void SetExtendedStyle(unsigned exStyle);

    void SetTextCallback(TextCallback callback);
    int InsertColumn(int index, const QString& heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Owner data: sets the number of rows; the selection is dropped without notifications.
    void SetItemCountEx(int count);
    int GetItemCount() const;
    // Held items: the new item's index (past the end appends), or -1.
    int InsertItem(int item, const QString& text);
    bool SetItemText(int item, int subItem, const QString& text);
    bool DeleteItem(int item);
    bool DeleteAllItems();

    // The selected item, or -1.
    int GetSelectedItem() const;
    // LVNI_SELECTED after `start` (-1: from the top); -1 when none.
    int GetNextItem(int start, int flags = LVNI_SELECTED) const;
    int GetSelectedCount() const;
    // Selects (LVIS_SELECTED in state) or deselects an item; notifies like a user's choice.
    bool SetItemState(int item, unsigned state, unsigned mask);
    unsigned GetItemState(int item, unsigned mask) const;
    bool EnsureVisible(int item);
    QString GetItemText(int item, int subItem) const;
    void RedrawItems(int first, int last);

    OwnerDataModel* ItemModel() const { return m_model; }

signals:
    // LVN_ITEMCHANGED: the item losing the selection, then the item gaining it.
    void itemChanged(int item, unsigned oldState, unsigned newState);
    void itemDeleting(int item);          // LVN_DELETEITEM
    void allItemsDeleting(long* pResult); // LVN_DELETEALLITEMS; *pResult starts at 0
    void itemClicked(int item);           // NM_CLICK
    void itemDoubleClicked(int item);     // NM_DBLCLK

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void RemoveItemSilently(int item);
    void ShowSelection(bool show);

    OwnerDataModel* m_model;
    unsigned m_style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    unsigned m_exStyle = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    QPalette m_palette; // as shown with the focus
};

} // namespace platform::framework
