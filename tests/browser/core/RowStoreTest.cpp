#include "browser/core/RowStore.h"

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
    EXPECT_EQ(store.find(2), nullptr);
    EXPECT_GT(store.memoryBytes(), 0u);

    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.find(0), nullptr);
}

} // namespace
