// The owner-data list: lazy texts and item-changed notifications.
#include "platform/framework/CListCtrl.h"

#include <QAccessible>
#include <QApplication>
#include <QSet>

#include <tuple>

#include <gtest/gtest.h>

using namespace platform::framework;

namespace {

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
        QObject::connect(&list, &CListCtrl::ItemChanged, [this](int item, unsigned oldState, unsigned newState) {
            changes.append({item, oldState, newState});
        });
    }
    CListCtrl list;
    QSet<int> asked;
    QList<std::tuple<int, unsigned, unsigned>> changes;
};

} // namespace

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
    EXPECT_EQ(cell, table->cellAt(99999, 1));  // asked again, the same cell, not another one
    EXPECT_EQ(f.asked, QSet<int>{99999});

    f.list.SetItemCountEx(3);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("2/0"));
}
