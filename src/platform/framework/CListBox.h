// A list box: strings by index, single, multiple or extended selection, a sorted or unsorted order.
#pragma once

#include <QList>
#include <QListWidget>

namespace platform::framework {

inline constexpr int LB_ERR = -1;

// AddString keeps a sorted list in the list order (ListOrder.h); InsertString puts the string where
// it is told, sorted or not, as a Windows list box does. GetCurSel of a multiple-selection list is
// the focus (caret) item.
class CListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CListBox(QWidget* parent = nullptr);

    void SetSorted(bool sorted) { m_bSorted = sorted; }
    bool IsSorted() const { return m_bSorted; }
    // With notify set, a double click anywhere in the list emits dblClk.
    void SetNotify(bool notify) { m_bNotify = notify; }

    int GetCount() const { return count(); }
    int AddString(const QString& text);
    // index -1 appends. Returns the index, or LB_ERR when index is beyond the end.
    int InsertString(int index, const QString& text);
    // Returns the number of strings left, or LB_ERR.
    int DeleteString(int index);
    void ResetContent() { clear(); }
    QString GetText(int index) const;
    int FindStringExact(int startAfter, const QString& text) const;
    // Selects the first string that begins with text, without regard to case; LB_ERR when none does.
    int SelectString(int startAfter, const QString& text);

    bool IsMultipleSel() const { return selectionMode() != QAbstractItemView::SingleSelection; }
    int GetCurSel() const;
    // Single selection: selects index (-1 none). Returns LB_ERR for -1 or an index out of range.
    int SetCurSel(int index);
    bool GetSel(int index) const;
    // Multiple selection: selects or deselects one item, or all with index -1.
    int SetSel(int index, bool select = true);
    int GetSelCount() const;
    QList<int> GetSelItems() const; // ascending
    int GetCaretIndex() const;
    // Moves the focus rectangle without changing the selection.
    int SetCaretIndex(int index);

signals:
    void dblClk(); // LBN_DBLCLK

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_bSorted = false;
    bool m_bNotify = false;
};

} // namespace platform::framework
