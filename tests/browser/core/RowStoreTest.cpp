/*
 * Unit tests of RowStore, which keeps rows in packed form with their texts interned: repeated
 * texts share one buffer, and times of the form "yyyy-MM-dd HH:mm" are held as a date number and a
 * minute. The tests check that appended rows come back in order with their texts unchanged, that
 * out-of-range reads give empty results, how columns map to RowData fields, that intern ids stay
 * apart for nearly equal texts, and that order holds across many blocks of storage.
 */
#include "browser/core/RowStore.h"
#include "browser/core/ListColumns.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

using namespace browser;

namespace {

// Only the time and name vary; the event and door are equal on every row, which the sharing test
// relies on.
RowData row(const QString& time, const QString& name)
{
    RowData r;
    r.m_strDateTime = time;
    r.m_strName = name;
    r.m_strEvent = QStringLiteral("0");
    r.m_strDoor = QStringLiteral("Glavna vrata");
    return r;
}

// A default RowData has all eight texts empty.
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
    // Equal constData pointers show that equal texts, built separately, share one interned buffer.
    EXPECT_EQ(store.at(0).m_strName.constData(), store.at(1).m_strName.constData());
    EXPECT_EQ(store.at(0).m_strDoor.constData(), store.at(1).m_strDoor.constData());
    // find of an index past the end gives no value rather than throwing; clear then leaves even
    // index 0 absent.
    EXPECT_FALSE(store.find(2).has_value());
    EXPECT_GT(store.memoryBytes(), 0u);

    store.clear();
    EXPECT_TRUE(store.empty());
    EXPECT_FALSE(store.find(0).has_value());
}

// The list mixes valid bounds (1899-12-30, 9999-12-31) with forms that must not be packed: an hour
// without padding, 24:00, a 'T' separator, seconds, and non-ASCII digits; all must come back byte
// for byte.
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

// The list columns, in order, are time, name, card, event and terminal; a column or row past the
// end gives an empty text.
TEST(RowStore, ColumnTextsAreTheListsColumns)
{
    RowStore store;
    // Aggregate order: time, event, event text, name, card, terminal, terminal text, door.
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
    // The empty text has id 0.
    EXPECT_EQ(store.internUtf8(""), 0u);
}

// Texts that share a prefix, a length or all but one byte, in both encodings, through many growths of
// the index: each keeps its own id, and equal bytes find it again.
TEST(RowStore, KeepsNearlyEqualTextsApart)
{
    QStringList texts = {QStringLiteral("a"),
                         QStringLiteral("b"),
                         QStringLiteral("ab"),
                         QStringLiteral("ba"),
                         QStringLiteral("abcdefgh"),
                         QStringLiteral("abcdefgi"),
                         QStringLiteral("abcdefghi"),
                         QStringLiteral("bbcdefghi"),
                         QStringLiteral("Ana Kovač"),
                         QStringLiteral("Ana Kovac"),
                         QStringLiteral("00"),
                         QString(QChar(0)),
                         QStringLiteral("a") + QChar(0),
                         QStringLiteral(" "),
                         QStringLiteral("  ")};
    // Adds 6000 texts, enough to make the index grow many times.
    for (int i = 0; i < 3000; ++i)
        texts << QString::number(i) << QStringLiteral("Terminal %1").arg(i, 5, 10, QLatin1Char('0'));
    RowStore store;
    std::vector<RowStore::TextId> utf8, utf16;
    for (const QString& text : texts) {
        const QByteArray bytes = text.toUtf8();
        utf8.push_back(store.internUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
        utf16.push_back(store.intern(text));
    }
    std::set<RowStore::TextId> distinct(utf8.begin(), utf8.end());
    distinct.insert(utf16.begin(), utf16.end());
    // Every id is distinct, including between the UTF-8 and UTF-16 interning of the same text, so
    // the two paths never return each other's ids.
    EXPECT_EQ(distinct.size(), 2 * std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray bytes = texts[i].toUtf8();
        EXPECT_EQ(store.internUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size()))), utf8[i]) << i;
        // Passes a copy, so the lookup cannot find the text by sharing the same buffer.
        EXPECT_EQ(store.intern(QString(texts[i])), utf16[i]) << i;
        EXPECT_EQ(store.text(utf8[i]), texts[i]);
        EXPECT_EQ(store.text(utf16[i]), texts[i]);
    }
}

// Rows past many blocks of storage keep their order and texts.
TEST(RowStore, KeepsTheOrderOfManyRows)
{
    RowStore store;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        // Built directly: date as the number yyyymmdd, minute of the day 0 to 1439, and the name
        // slot set to an interned id.
        RowStore::PackedRow packed;
        packed.date = 20240305;
        packed.minute = std::uint16_t(i % 1440);
        packed.texts[RowStore::SlotName] = store.intern(QString::number(i));
        store.append(packed);
    }
    ASSERT_EQ(store.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(store.columnText(std::size_t(i), ColumnName), QString::number(i)) << i;
        ASSERT_EQ(store.at(std::size_t(i)).m_strDateTime, RowStore::timeText(20240305, std::uint16_t(i % 1440)));
    }
    EXPECT_FALSE(store.find(std::size_t(count)).has_value());
    // at() of an index past the end throws std::out_of_range, while find() just gives no value.
    EXPECT_THROW(store.at(std::size_t(count)), std::out_of_range);
}

} // namespace
