// A report-style list view with owner data: rows are counted, never stored.
#pragma once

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

// Single selection, full-row selection, grid lines. Texts come from the callback, which is asked
// only for the cells being painted. A table view, not a tree: it keeps no per-row layout, and
// assistive technology sees a table whose cells it can address by row and column.
class CListCtrl : public QTableView
{
    Q_OBJECT
public:
    using TextCallback = std::function<QString(int item, int subItem)>;

    explicit CListCtrl(QWidget* parent = nullptr);

    void SetTextCallback(TextCallback callback);
    int InsertColumn(int index, const QString& heading, int format = LVCFMT_LEFT, int width = -1);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Sets the number of rows; the selection is dropped without notifications.
    void SetItemCountEx(int count);
    int GetItemCount() const;
    void DeleteAllItems() { SetItemCountEx(0); }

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

    OwnerDataModel* ownerDataModel() const { return m_model; }

signals:
    // LVN_ITEMCHANGED: the item losing the selection, then the item gaining it.
    void ItemChanged(int item, unsigned oldState, unsigned newState);

private:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    OwnerDataModel* m_model;
};

} // namespace platform::framework
