// The owner-data list: lazy texts and item-changed notifications.
#include "platform/framework/CListCtrl.h"

#include "MouseInput.h"
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QSet>

#include <tuple>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

// An owner-data list with two columns. The text callback records each row it is asked for and
// returns "row/column", so tests see both which rows were fetched and what was shown. Every
// itemChanged signal is stored as (item, old state, new state).
struct Fixture
{
    Fixture()
    {
        list.InsertColumn(0, QStringLiteral("Vreme"), LVCFMT_LEFT, 120);
        list.InsertColumn(1, QStringLiteral("Ime"), LVCFMT_LEFT, 200);
        list.SetTextCallback([this](int item, int sub) {
            asked.insert(item);
            return QStringLiteral("%1/%2").arg(item).arg(sub);
        });
        QObject::connect(&list, &CListCtrl::itemChanged, [this](int item, unsigned oldState, unsigned newState) {
            changes.append({item, oldState, newState});
        });
    }
    CListCtrl list;
    QSet<int> asked;
    QList<std::tuple<int, unsigned, unsigned>> changes;
};

} // namespace

// grab() forces a paint, so only the rows on screen should be fetched: fewer than 40 of 100000.
// After EnsureVisible, the last row is fetched. A row past the end gives an empty string without
// calling back.
TEST(CListCtrl, AsksOnlyForTheRowsOnScreen)
{
    Fixture f;
    f.list.resize(400, 200);
    f.list.SetItemCountEx(100000);
    f.list.show();
    f.list.grab();
    EXPECT_EQ(f.list.GetItemCount(), 100000);
    EXPECT_FALSE(f.asked.isEmpty());
    EXPECT_LT(f.asked.size(), 40);
    EXPECT_FALSE(f.asked.contains(99999));

    f.asked.clear();
    f.list.EnsureVisible(99999);
    f.list.grab();
    EXPECT_TRUE(f.asked.contains(99999));
    EXPECT_LT(f.asked.size(), 40);
    EXPECT_EQ(f.list.GetItemText(5, 1), QStringLiteral("5/1"));
    EXPECT_EQ(f.list.GetItemText(100000, 0), QString());
}

// Selecting 7 while 3 is selected first reports that 3 lost the selection, then that 7 gained it,
// so at most one item is selected and GetNextItem after 7 finds none.
TEST(CListCtrl, SelectionMovesNotifyLosingThenGainingItem)
{
    Fixture f;
    f.list.SetItemCountEx(10);
    ASSERT_TRUE(f.list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    ASSERT_TRUE(f.list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED));
    using C = std::tuple<int, unsigned, unsigned>;
    const QList<C> want{C{3, 0u, LVIS_SELECTED}, C{3, LVIS_SELECTED, 0u}, C{7, 0u, LVIS_SELECTED}};
    EXPECT_EQ(f.changes, want);
    EXPECT_EQ(f.list.GetSelectedItem(), 7);
    EXPECT_EQ(f.list.GetSelectedCount(), 1);
    EXPECT_EQ(f.list.GetItemState(7, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(f.list.GetNextItem(7, LVNI_SELECTED), -1);
}

// Setting a new count clears the selection without any itemChanged. Row 5 no longer exists once
// the count is 5, so it cannot be selected.
TEST(CListCtrl, NewItemCountDropsSelectionSilently)
{
    Fixture f;
    f.list.SetItemCountEx(10);
    f.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    f.changes.clear();
    f.list.SetItemCountEx(5);
    EXPECT_TRUE(f.changes.isEmpty());
    EXPECT_EQ(f.list.GetSelectedItem(), -1);
    EXPECT_FALSE(f.list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED));
    f.list.DeleteAllItems();
    EXPECT_EQ(f.list.GetItemCount(), 0);
}

// The table reports all 100000 rows and both column headers without fetching their texts. Only row
// 99999 goes through the callback, when its cell is asked for, and asking twice returns the same
// interface. A later count change shows up in the same table interface.
TEST(CListCtrl, AssistiveTechnologySeesATableOfAllItemsAtOnce)
{
    Fixture f;
    f.list.resize(400, 200);
    f.list.show();
    f.list.SetItemCountEx(100000);
    // Asked right after the new count, before any layout or paint: a screen reader does not wait.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&f.list);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::Table);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rowCount(), 100000);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("Ime"));

    QAccessibleInterface* cell = table->cellAt(99999, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("99999/1"));
    ASSERT_TRUE(cell->tableCellInterface());
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 99999);
    EXPECT_EQ(cell, table->cellAt(99999, 1)); // asked again, the same cell, not another one
    EXPECT_EQ(f.asked, QSet<int>{99999});

    f.list.SetItemCountEx(3);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("2/0"));
}

namespace {

// A list that holds its items, recording every notification in order.
struct HeldList
{
    // ModifyStyle removes owner data, which works here because the list is still empty, and hides
    // the column header, so the list keeps its own items. Each handler logs the count at the
    // moment of the signal, which shows whether the item is still in the list.
    explicit HeldList(long deleteAllResult = 0)
    {
        list.ModifyStyle(LVS_OWNERDATA, LVS_NOCOLUMNHEADER);
        list.InsertColumn(0, QString(), LVCFMT_LEFT, 158);
        list.resize(200, 120);
        QObject::connect(&list, &CListCtrl::itemChanged, [this](int item, unsigned oldState, unsigned newState) {
            log << QStringLiteral("changed %1 %2>%3").arg(item).arg(oldState).arg(newState);
        });
        QObject::connect(&list, &CListCtrl::itemDeleting, [this](int item) {
            log << QStringLiteral("delete %1 of %2").arg(item).arg(list.GetItemCount());
        });
        // Whatever this handler writes to result decides whether DeleteAllItems reports each item
        // as well: 0 does, non-zero does not.
        QObject::connect(&list, &CListCtrl::allItemsDeleting, [this, deleteAllResult](long* result) {
            log << QStringLiteral("delete all of %1").arg(list.GetItemCount());
            *result = deleteAllResult;
        });
        QObject::connect(&list, &CListCtrl::itemClicked,
                         [this](int item) { log << QStringLiteral("click %1").arg(item); });
        QObject::connect(&list, &CListCtrl::itemDoubleClicked,
                         [this](int item) { log << QStringLiteral("dblclk %1").arg(item); });
    }
    void fill(const QStringList& texts)
    {
        for (const QString& text : texts)
            list.InsertItem(list.GetItemCount(), text);
    }
    QStringList texts() const
    {
        QStringList all;
        for (int i = 0; i < list.GetItemCount(); ++i)
            all << list.GetItemText(i, 0);
        return all;
    }
    // The centre of the item's cell in viewport coordinates, where the mouse helpers send their
    // clicks.
    QPoint itemCentre(int item) const { return list.visualRect(list.model()->index(item, 0)).center(); }
    CListCtrl list;
    QStringList log;
};

} // namespace

// An index past the end appends and a negative one fails with -1. Sub-item 2 takes text although
// only one column exists. SetItemCountEx has no effect on a list that holds its items. Deleting
// the selected item logs its deletion while the count is still 3, but no change for the selection
// it loses.
TEST(CListCtrl, HoldsItsItemsAndSendsNoChangeForDeletions)
{
    HeldList f;
    EXPECT_EQ(f.list.InsertItem(0, QStringLiteral("b")), 0);
    EXPECT_EQ(f.list.InsertItem(0, QStringLiteral("a")), 0);
    EXPECT_EQ(f.list.InsertItem(99, QStringLiteral("c")), 2); // past the end appends
    EXPECT_EQ(f.list.InsertItem(-1, QStringLiteral("x")), -1);
    EXPECT_EQ(f.texts(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(f.list.SetItemText(1, 2, QStringLiteral("sub")));
    EXPECT_EQ(f.list.GetItemText(1, 2), QStringLiteral("sub"));
    EXPECT_EQ(f.list.GetItemText(1, 0), QStringLiteral("b"));
    f.list.SetItemCountEx(10); // owner data only
    EXPECT_EQ(f.list.GetItemCount(), 3);

    f.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(f.list.DeleteItem(1));
    EXPECT_FALSE(f.list.DeleteItem(7));
    EXPECT_EQ(f.log, (QStringList{"changed 1 0>2", "delete 1 of 3"}));
    EXPECT_EQ(f.texts(), (QStringList{"a", "c"}));
    EXPECT_EQ(f.list.GetSelectedItem(), -1);
    EXPECT_TRUE(f.list.horizontalHeader()->isHidden());
    EXPECT_EQ(f.list.GetColumnWidth(0), 158);
}

// With 0 from the handler, items are reported from last to first, each while it is still counted:
// 3, 2, then 1. An empty list still gets the delete-all signal. With non-zero, no single item is
// reported, and the list is emptied all the same.
TEST(CListCtrl, DeleteAllReportsEachItemUnlessTheHandlerAnswersNonZero)
{
    {
        HeldList f(0);
        f.fill({"a", "b", "c"});
        f.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        f.log.clear();
        EXPECT_TRUE(f.list.DeleteAllItems());
        // The last item reported is the only one left: its handler sees a count of 1.
        EXPECT_EQ(f.log, (QStringList{"delete all of 3", "delete 2 of 3", "delete 1 of 2", "delete 0 of 1"}));
        EXPECT_EQ(f.list.GetItemCount(), 0);
        EXPECT_EQ(f.list.GetSelectedItem(), -1);
        f.log.clear();
        f.list.DeleteAllItems();
        EXPECT_EQ(f.log, (QStringList{"delete all of 0"}));
    }
    {
        HeldList f(1);
        f.fill({"a", "b"});
        f.list.DeleteAllItems();
        EXPECT_EQ(f.log, (QStringList{"delete all of 2"}));
        EXPECT_EQ(f.list.GetItemCount(), 0);
    }
}

// A click on an item logs the selection change before the click. A click on empty space near the
// bottom reports item -1 and deselects item 1. A double-click there reports -1 and changes
// nothing, because nothing is selected by then.
TEST(CListCtrl, ClicksReportTheItemOrEmptySpace)
{
    HeldList f;
    f.fill({"01", "02"});
    f.list.show();
    testsupport::LeftClick(f.list.viewport(), f.itemCentre(1));
    testsupport::LeftDoubleClick(f.list.viewport(), f.itemCentre(1));
    EXPECT_EQ(f.log.first(), QStringLiteral("changed 1 0>2"));
    EXPECT_EQ(f.log.at(1), QStringLiteral("click 1"));
    EXPECT_TRUE(f.log.contains(QStringLiteral("dblclk 1")));
    EXPECT_EQ(f.list.GetSelectedItem(), 1);

    f.log.clear();
    const QPoint empty(10, f.list.viewport()->height() - 5);
    testsupport::LeftClick(f.list.viewport(), empty);
    EXPECT_EQ(f.log, (QStringList{"changed 1 2>0", "click -1"}));
    f.log.clear();
    testsupport::LeftDoubleClick(f.list.viewport(), empty);
    EXPECT_TRUE(f.log.contains(QStringLiteral("dblclk -1")));
    EXPECT_FALSE(f.log.join(' ').contains(QStringLiteral("changed")));
}

// A new list starts as owner data, so InsertItem fails. While it has a count, the owner-data style
// cannot be removed. Delete-all on owner data passes a result of 0 and sends no signal for single
// items. Once the list is empty, the style can be removed and items can be inserted. Full-row
// select does not turn on the grid.
TEST(CListCtrl, OwnerDataStaysUntilTheListIsEmpty)
{
    CListCtrl list;
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDATA);
    EXPECT_EQ(list.InsertItem(0, QStringLiteral("a")), -1);
    list.SetItemCountEx(2);
    list.ModifyStyle(LVS_OWNERDATA, 0);
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDATA);
    long seen = -1;
    QObject::connect(&list, &CListCtrl::allItemsDeleting, [&seen](long* result) { seen = *result; });
    QObject::connect(&list, &CListCtrl::itemDeleting, [] { ADD_FAILURE() << "owner data reports no item"; });
    list.DeleteAllItems();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(list.GetItemCount(), 0);
    list.ModifyStyle(LVS_OWNERDATA, 0);
    EXPECT_EQ(list.InsertItem(0, QStringLiteral("a")), 0);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(list.showGrid());
}
