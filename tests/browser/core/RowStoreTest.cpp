#include "browser/core/RowStore.h"
#include "browser/core/ListColumns.h"

#include <gtest/gtest.h>

using namespace browser;

namespace {

RowData row(const QString& time, const QString& name)
{
    RowData r;
    r.m_strDateTime = time;
    r.m_strName = name;
    r.m_strEvent = QStringLiteral("0");
    r.m_strDoor = QStringLiteral("Glavna vrata");
    return r;
}

TEST(RowStore, KeepsOrderAndSharesRepeatedTexts)
{
    RowData empty;
    for (const QString* s : {&empty.m_strDateTime, &empty.m_strEvent, &empty.m_strEventText, &empty.m_strName,
                             &empty.m_strCard, &empty.m_strTerminal, &empty.m_strTerminalText, &empty.m_strDoor})
        EXPECT_TRUE(s->isEmpty());

    RowStore store;
    // Built separately, as each row's texts come from the database.
    store.append(row(QStringLiteral("2024-03-05 08:00"), QStringLiteral("Ana ") + QStringLiteral("Petrović")));
    store.append(row(QStringLiteral("2024-03-05 08:01"), QStringLiteral("Ana Petrović")));
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.at(1).m_strDateTime, QStringLiteral("2024-03-05 08:01"));
    EXPECT_EQ(store.at(0).m_strName.constData(), store.at(1).m_strName.constData());
    EXPECT_EQ(store.at(0).m_strDoor.constData(), store.at(1).m_strDoor.constData());
    EXPECT_FALSE(store.find(2).has_value());
    EXPECT_GT(store.memoryBytes(), 0u);

    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.find(0).has_value());
}

TEST(RowStore, GivesBackEveryTimeTextAsItWasStored)
{
    // Times of the usual form are held as numbers; any other text is kept as it is.
    const char* const times[] = {"2024-03-05 08:01",    "1899-12-30 00:00", "9999-12-31 23:59", "",
                                 "2024-03-05 8:01",     "0000-01-01 00:00", "2024-03-05 24:00", "2024-03-05T08:01",
                                 "2024-03-05 08:01:00", "٢٠٢٤-03-05 08:01"};
    RowStore store;
    for (const char* time : times)
        store.append(row(QString::fromUtf8(time), QStringLiteral("Ana")));
    for (std::size_t i = 0; i < std::size(times); ++i) {
        EXPECT_EQ(store.at(i).m_strDateTime, QString::fromUtf8(times[i]));
        EXPECT_EQ(store.columnText(i, ColumnDateTime), QString::fromUtf8(times[i]));
    }
}

TEST(RowStore, ColumnTextsAreTheListsColumns)
{
    RowStore store;
    store.append(RowData{"2024-03-07 00:00", "1", "Ulaz", "Ana Kovač", "00001111", "01", "Portirnica", "Glavna"});
    const char* const expected[] = {"2024-03-07 00:00", "Ana Kovač", "00001111", "1", "01"};
    for (int column = 0; column < ColumnCount; ++column)
        EXPECT_EQ(store.columnText(0, column), QString::fromUtf8(expected[column])) << column;
    EXPECT_EQ(store.columnText(0, ColumnCount), QString());
    EXPECT_EQ(store.columnText(1, ColumnName), QString());
    // Texts from the driver's bytes: one id for equal bytes, the text decoded.
    const RowStore::TextId id = store.internUtf8("Ana Kovač");
    EXPECT_EQ(store.internUtf8("Ana Kovač"), id);
    EXPECT_EQ(store.text(id), QStringLiteral("Ana Kovač"));
    EXPECT_EQ(store.internUtf8(""), 0u);
}

} // namespace
