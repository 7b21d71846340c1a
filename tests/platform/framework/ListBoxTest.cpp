// The list-box control kind: styles from the template, sorted and positional insertion, selection,
// data exchange and the double-click notification.
#include "TemplateFixtures.h"

#include "platform/framework/CDialog.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/DataExchange.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace platform::framework;
using namespace fwtest;

namespace {

// Control 10 has the notify, sort, vertical-scroll and border styles; control 11 has extended
// selection and disable-no-scroll; control 12 has multiple selection. Both 10 and 11 map a
// double-click handler to the same counter, so the notify test can show that only 10 reports it.
class ListDialog : public CDialog
{
public:
    ListDialog()
        : CDialog(dialog(701, "Lista", QSize(120, 80),
                         {control(10, "listbox", "", QRect(5, 5, 100, 50), {"notify", "sort", "vscroll", "border"}),
                          control(11, "listbox", "", QRect(5, 60, 100, 15), {"extendedsel", "disablenoscroll"}),
                          control(12, "listbox", "", QRect(5, 60, 100, 15), {"multiplesel"})}))
    {
        MapListDblClk(10, [this] { ++m_nDblClk; });
        MapListDblClk(11, [this] { ++m_nDblClk; });
    }
    // DDX_Control binds m_list to control 10 before DDX_LBString exchanges the text of its
    // selected item with m_strChoice.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 10, m_list);
        DDX_LBString(pDX, 10, m_strChoice);
    }
    // Create(nullptr) builds the dialog from its template without a parent, so the tests can reach
    // the controls without running it.
    bool Build() { return Create(nullptr); }

    CListBox* m_list = nullptr;
    QString m_strChoice;
    int m_nDblClk = 0;
};

// Sent straight to the viewport, with the local point and the same point in screen coordinates.
void doubleClick(CListBox* list, QPoint at)
{
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dbl);
}

// Selection mode follows the selection styles, single by default. The scroll bar is as needed with
// vscroll, always on with disablenoscroll and always off with neither. Only the control with
// border has a frame.
TEST(CListBox, TemplateStylesGiveSelectionModeScrollBarsAndOrder)
{
    ListDialog dlg;
    ASSERT_TRUE(dlg.Build());
    auto* sorted = dlg.DlgItem<CListBox>(10);
    auto* extended = dlg.DlgItem<CListBox>(11);
    auto* multiple = dlg.DlgItem<CListBox>(12);
    ASSERT_TRUE(sorted && extended && multiple);
    EXPECT_EQ(sorted->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(extended->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(multiple->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(sorted->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(extended->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(multiple->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(sorted->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(extended->frameShape(), QFrame::NoFrame);

    // A sorted list sorts what is added, not what is inserted at a place.
    EXPECT_EQ(sorted->AddString("mara"), 0);
    // "Ana" sorts ahead of "mara", and "zoran" after both. InsertString at 0 ignores the sort
    // order, and -1 appends at index 4. 9 is past the five items, so it fails. The exact search
    // ignores case, and DeleteString returns the count left, 4, after which index 4 no longer
    // exists.
    EXPECT_EQ(sorted->AddString("Ana"), 0);
    EXPECT_EQ(sorted->AddString("zoran"), 2);
    EXPECT_EQ(sorted->InsertString(0, "zzz"), 0);
    EXPECT_EQ(sorted->InsertString(-1, "aaa"), 4);
    EXPECT_EQ(sorted->InsertString(9, "x"), LB_ERR);
    const QStringList expected{"zzz", "Ana", "mara", "zoran", "aaa"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sorted->GetText(i), expected[i]);
    EXPECT_EQ(sorted->FindStringExact(-1, "MARA"), 2);
    EXPECT_EQ(sorted->DeleteString(0), 4);
    EXPECT_EQ(sorted->DeleteString(4), LB_ERR);
    EXPECT_EQ(extended->AddString("b"), 0); // unsorted: appended
    EXPECT_EQ(extended->AddString("a"), 1);
}

// UpdateData(true) copies from the control, giving an empty choice with nothing selected.
// UpdateData(false) selects the first item that starts with "BE", ignoring case: "beta" at index
// 1. SetCurSel(-1) clears the selection and returns LB_ERR.
TEST(CListBox, SelectionCaretAndDataExchange)
{
    ListDialog dlg;
    ASSERT_TRUE(dlg.Build());
    CListBox* list = dlg.m_list;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_TRUE(dlg.m_strChoice.isEmpty()); // nothing selected

    for (const char* text : {"alfa", "beta", "gama"})
        list->AddString(text);
    dlg.m_strChoice = "BE";
    EXPECT_TRUE(dlg.UpdateData(false));
    EXPECT_EQ(list->GetCurSel(), 1);
    list->SetCurSel(2);
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_strChoice, "gama");
    EXPECT_EQ(list->SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list->GetCurSel(), LB_ERR);

    auto* extended = dlg.DlgItem<CListBox>(11);
    for (const char* text : {"1", "2", "3", "4"})
        extended->AddString(text);
    // In the extended list the caret moves separately from the selection. GetCurSel returns the
    // caret item 2 even though it is not selected, and SetSel(-1, false) clears every selection.
    extended->SetSel(0);
    extended->SetSel(3);
    extended->SetCaretIndex(2);
    EXPECT_EQ(extended->GetSelItems(), QList<int>({0, 3}));
    EXPECT_EQ(extended->GetSelCount(), 2);
    EXPECT_EQ(extended->GetCaretIndex(), 2);
    EXPECT_EQ(extended->GetCurSel(), 2); // the focus item of a multiple-selection list
    EXPECT_FALSE(extended->GetSel(2));
    extended->SetSel(-1, false);
    EXPECT_EQ(extended->GetSelCount(), 0);
}

// List 11 also has a double-click handler mapped, but it lacks the notify style, so the counter
// stays at 1.
TEST(CListBox, DoubleClickNotifiesOnlyWithTheNotifyStyle)
{
    ListDialog dlg;
    ASSERT_TRUE(dlg.Build());
    doubleClick(dlg.m_list, QPoint(3, 3)); // empty list: still a double click of the list
    EXPECT_EQ(dlg.m_nDblClk, 1);
    doubleClick(dlg.DlgItem<CListBox>(11), QPoint(3, 3));
    EXPECT_EQ(dlg.m_nDblClk, 1);
}

// The filter is read as name|pattern pairs. A name that already shows its patterns is kept as it
// is; otherwise the patterns are appended in parentheses, with semicolons replaced by spaces.
// Parsing stops at the first empty name, which covers a leading empty name, and a name with no
// pattern after it is dropped.
TEST(CFileDialog, FilterPairsBecomeNameFilters)
{
    const struct
    {
        const char* name;
        QString filter;
        QStringList expected;
    } cases[] = {
        {"names with their patterns",
         "Quorvanel fajlovi (*.qnw)|*.qnw|Quorvanel uživo fajlovi (*.qnl)|*.qnl||",
         {"Quorvanel fajlovi (*.qnw)", "Quorvanel uživo fajlovi (*.qnl)"}},
        {"names without patterns", "Slike|*.jpg;*.png|Svi fajlovi|*.*||", {"Slike (*.jpg *.png)", "Svi fajlovi (*.*)"}},
        {"stops at the empty name", "A|*.a||B|*.b||", {"A (*.a)"}},
        {"unpaired name dropped", "A|*.a|B", {"A (*.a)"}},
        {"empty", "", {}},
        {"empty field 3 of a missing string", "|*.qnw||", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameFiltersFromFilter(c.filter), c.expected);
    }
}

// An open dialog with file-must-exist takes one existing file, or several if multiselect is also
// set. Without must-exist, and for a save dialog, any file name is accepted. The accept mode
// follows the open argument, and the suffix and filter are carried over in each case.
TEST(CFileDialog, FlagsGiveTheFileMode)
{
    const struct
    {
        const char* name;
        bool open;
        unsigned flags;
        QFileDialog::FileMode mode;
    } cases[] = {
        {"open, must exist", true, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, QFileDialog::ExistingFile},
        {"open several, must exist", true, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, QFileDialog::ExistingFiles},
        {"open any", true, OFN_HIDEREADONLY, QFileDialog::AnyFile},
        {"save", false, OFN_OVERWRITEPROMPT, QFileDialog::AnyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFileDialog dialog(c.open, "qnw", {}, c.flags, "A|*.a||");
        EXPECT_EQ(dialog.fileMode(), c.mode);
        EXPECT_EQ(dialog.acceptMode(), c.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "qnw");
        EXPECT_EQ(dialog.nameFilters(), QStringList({"A (*.a)"}));
    }
}

} // namespace
