/*
 * Exercises CADORecordset against a SQLite file that each test builds in a temporary directory,
 * holding four Person rows inserted out of Id order and a view over them. Each test opens a
 * recordset bound to the fixture's CADODatabase and walks it with MoveFirst, IsEOF and MoveNext.
 * It checks counts, field reads, raw blob access, filters, sorts, edits and schema rowsets. The
 * expectations separate failures that return false and leave the output argument untouched from
 * those that raise ComError. The names helper always restarts at the first row, so it can be
 * called repeatedly on the same recordset and leaves it at EOF.
 */
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"

#include "SqliteFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::db::CADODatabase;
using platform::db::CADORecordset;
using platform::db::ComError;
using platform::oleauto::COleDateTime;

namespace {

class SqliteRecordset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // m_dir is declared before m_db, so the directory exists before the database file is
        // opened and is removed only after the database is destroyed; a fatal ASSERT here keeps
        // the test body from running.
        ASSERT_TRUE(m_db.Open(testsupport::SqliteConnection(m_dir.filePath(QStringLiteral("t.db")))));
        // Ids go in as 3, 1, 2, 4, so any test that needs an order must sort. Row 2 has a
        // single-space name and an empty blob, row 4 a NULL name, and rows 1 and 4 a NULL photo.
        for (const char* sql : {
                 "create table Person (Id integer, Name text, Dept text, Photo blob)",
                 "insert into Person values (3, 'Zora', 'B', x'ffd8ff00')",
                 "insert into Person values (1, 'Ana', 'A', null)",
                 "insert into Person values (2, ' ', 'A', x'')",
                 "insert into Person values (4, null, 'B', null)",
                 "create view PersonView as select Name from Person",
             })
            ASSERT_TRUE(m_db.Execute(QString::fromLatin1(sql))) << m_db.GetLastError().toStdString();
    }

    // Collects Name for every row, starting from the first; the lowercase field name relies on
    // lookups ignoring case.
    QStringList names(CADORecordset& rs)
    {
        QStringList out;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            // Pre-filled so that a failed read shows as "?" instead of repeating the previous
            // row's name.
            QString name = QStringLiteral("?");
            rs.GetFieldValue(QStringLiteral("name"), name);
            out << name;
        }
        return out;
    }

    QTemporaryDir m_dir;
    CADODatabase m_db;
};

TEST_F(SqliteRecordset, CountsByWalkingAndReturnsToTheFirstRow)
{
    CADORecordset rs(&m_db);
    // The leading blanks and newline are dropped from the stored query, as the GetQuery check
    // expects.
    ASSERT_TRUE(rs.Open(QStringLiteral("  \n select * from Person order by Id")));
    EXPECT_EQ(rs.GetQuery(), QStringLiteral("select * from Person order by Id"));
    // The count is asked twice to show that counting by walking leaves the cursor on the first row
    // each time, which the ID read below relies on.
    EXPECT_EQ(rs.GetRecordCount(), 4);
    EXPECT_EQ(rs.GetRecordCount(), 4);
    QString id;
    // Uppercase ID still matches the column Id.
    ASSERT_TRUE(rs.GetFieldValue(QStringLiteral("ID"), id));
    EXPECT_EQ(id, QStringLiteral("1"));
    // Ordered by Id this gives Ana (1), the blank (2), Zora (3), and row 4's NULL name as an empty
    // QString.
    EXPECT_EQ(names(rs), (QStringList{QStringLiteral("Ana"), QStringLiteral(" "), QStringLiteral("Zora"), QString()}));
    EXPECT_THROW(rs.MoveNext(), ComError); // past the end

    CADORecordset none(&m_db);
    // With an empty result the count is 0 and the cursor is at EOF right after Open.
    ASSERT_TRUE(none.Open(QStringLiteral("select * from Person where Id > 100")));
    EXPECT_EQ(none.GetRecordCount(), 0);
    EXPECT_TRUE(none.IsEOF());
}

TEST_F(SqliteRecordset, FieldReadsFailWithoutTouchingTheValue)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select Id, Name from Person where Id = 4")));
    QString value = QStringLiteral("unchanged");
    // An unknown field returns false and must not write into value.
    EXPECT_FALSE(rs.GetFieldValue(QStringLiteral("Missing"), value));
    EXPECT_EQ(value, QStringLiteral("unchanged"));
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("NAME"), value));
    EXPECT_EQ(value, QString()); // NULL
    EXPECT_TRUE(rs.IsFieldNull(QStringLiteral("name")));
    EXPECT_FALSE(rs.IsFieldNull(QStringLiteral("id")));
    // IsFieldNull answers false for a missing field instead of failing, so false alone does not
    // prove that the column exists.
    EXPECT_FALSE(rs.IsFieldNull(QStringLiteral("missing")));

    // Seeded with a known date, so the failed read below can be shown to leave it as it was.
    COleDateTime dt(2020, 1, 1, 0, 0, 0);
    EXPECT_FALSE(rs.GetFieldValue(QStringLiteral("Id"), dt)); // not a date
    EXPECT_EQ(dt, COleDateTime(2020, 1, 1, 0, 0, 0));
    // A NULL value is a successful read that sets the date's status to null, not a failure.
    EXPECT_TRUE(rs.GetFieldValue(QStringLiteral("Name"), dt)); // NULL
    EXPECT_EQ(dt.GetStatus(), COleDateTime::null);

    EXPECT_EQ(rs.GetFieldCount(), 2);
    EXPECT_EQ(rs.GetFieldName(1), QStringLiteral("Name"));
    // An index past the two columns yields an empty name rather than a throw.
    EXPECT_EQ(rs.GetFieldName(5), QString());
}

TEST_F(SqliteRecordset, RawFieldAccessGivesByteArraysOnlyForBytes)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Person where Id = 3")));
    // Row 3's photo is four bytes, so a chunk of 4 holds the whole blob.
    EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("photo")), 4);
    const auto chunk = rs.GetFieldChunk(QStringLiteral("Photo"), 4);
    // ASSERT stops here before parray() is dereferenced if the chunk did not come back with the
    // array tag.
    ASSERT_EQ(chunk.vt(), 0x2011);
    EXPECT_EQ(chunk.parray()->Bytes(), QByteArray::fromHex("ffd8ff00"));

    // Zora is also 4 long, yet its chunk comes back with another tag, so only the blob column
    // becomes a byte array.
    EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("Name")), 4);
    EXPECT_NE(rs.GetFieldChunk(QStringLiteral("Name"), 4).vt(), 0x2011);
    // Unlike GetFieldValue, the raw accessors raise ComError for an unknown field.
    EXPECT_THROW(rs.GetFieldActualSize(QStringLiteral("Picture")), ComError);
    EXPECT_THROW(rs.GetFieldChunk(QStringLiteral("Picture"), 1), ComError);

    // Open on the same recordset replaces its rows with row 1, whose photo is NULL.
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Person where Id = 1")));
    EXPECT_EQ(rs.GetFieldActualSize(QStringLiteral("Photo")), 0);
    // A NULL blob gives size 0 and a null chunk.
    EXPECT_TRUE(rs.GetFieldChunk(QStringLiteral("Photo"), 0).isNull());
}

TEST_F(SqliteRecordset, ClosedDatabaseFailsOpenAndRaisesOnTheWalk)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Person")));
    // The database closes under an open recordset: every cursor call below raises, while
    // GetFieldValue still returns false and keeps value.
    m_db.Close();
    EXPECT_THROW(rs.MoveNext(), ComError);
    EXPECT_THROW(rs.IsEOF(), ComError);
    EXPECT_THROW(rs.GetRecordCount(), ComError);
    EXPECT_THROW(rs.MoveFirst(), ComError);
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(rs.GetFieldValue(QStringLiteral("Name"), value));
    EXPECT_EQ(value, QStringLiteral("kept"));

    CADORecordset again(&m_db);
    // Open on a closed database returns false without raising, yet the query text is still
    // recorded.
    EXPECT_FALSE(again.Open(QStringLiteral("select * from Person")));
    EXPECT_FALSE(again.IsOpen());
    EXPECT_EQ(again.GetQuery(), QStringLiteral("select * from Person"));

    // A recordset built with no database fails Open and raises on cursor calls, just as with a
    // closed one.
    CADORecordset unbound;
    EXPECT_FALSE(unbound.Open(QStringLiteral("select 1")));
    EXPECT_THROW(unbound.IsEOF(), ComError);
}

TEST_F(SqliteRecordset, BadSqlFailsWithoutRaising)
{
    CADORecordset rs(&m_db);
    EXPECT_FALSE(rs.Open(QStringLiteral("select * from NoSuchTable")));
    // The error text is kept on the database, not on the recordset.
    EXPECT_FALSE(m_db.GetLastError().isEmpty());
}

TEST_F(SqliteRecordset, FilterSortAndEditWorkOnTheFetchedRows)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open(QStringLiteral("select * from Person")));
    // The rows come unsorted from select *; sorting by id gives the same order as order by Id.
    ASSERT_TRUE(rs.SetSort(QStringLiteral("id")));
    EXPECT_EQ(names(rs), (QStringList{QStringLiteral("Ana"), QStringLiteral(" "), QStringLiteral("Zora"), QString()}));

    // Blank the empty names, as the second database mode does before filtering.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        rs.GetFieldValue(QStringLiteral("Name"), name);
        // Row 2's single space matches and row 4's NULL reads as empty, so both rows end up with
        // Name ' '.
        if (name.isEmpty() || name == QLatin1String(" ")) {
            // Each change goes through Edit, SetFieldValue and Update on the current row.
            ASSERT_TRUE(rs.Edit());
            ASSERT_TRUE(rs.SetFieldValue(QStringLiteral("Name"), QStringLiteral(" ")));
            ASSERT_TRUE(rs.Update());
        }
    }
    struct Case
    {
        const char* filter;
        QStringList names;
    };
    // After blanking, the rows are Ana(1), ' '(2), Zora(3), ' '(4). 'zora' matches Zora, so the
    // comparison ignores case; the doubled quote stands for one quote and matches nothing; an
    // empty filter clears the filter. Results keep the Id sort.
    const Case cases[] = {
        {"Name = ' '", {QStringLiteral(" "), QStringLiteral(" ")}},
        {"Name <> ' ' and Id > 1", {QStringLiteral("Zora")}},
        {"(Dept = 'A' and Id < 2) or (Name = 'zora')", {QStringLiteral("Ana"), QStringLiteral("Zora")}},
        {"Id >= 2 and Id <= 3", {QStringLiteral(" "), QStringLiteral("Zora")}},
        {"Name = 'O''Brien'", {}},
        {"", {QStringLiteral("Ana"), QStringLiteral(" "), QStringLiteral("Zora"), QStringLiteral(" ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        ASSERT_TRUE(rs.SetFilter(QString::fromLatin1(c.filter)));
        // GetRecordCount counts only the rows that pass the filter.
        EXPECT_EQ(rs.GetRecordCount(), c.names.size());
        EXPECT_EQ(names(rs), c.names);
    }
    // An unknown column or an unclosed quote makes SetFilter return false, and SetSort does the
    // same for an unknown column.
    EXPECT_FALSE(rs.SetFilter(QStringLiteral("NoSuchColumn = 1")));
    EXPECT_FALSE(rs.SetFilter(QStringLiteral("Name = 'unclosed")));
    EXPECT_FALSE(rs.SetSort(QStringLiteral("NoSuchColumn")));

    // The database itself is unchanged.
    CADORecordset fresh(&m_db);
    ASSERT_TRUE(fresh.Open(QStringLiteral("select Name from Person where Id = 4")));
    // Row 4 was edited from NULL to ' ', so reading NULL here shows that Update changed only the
    // fetched rows.
    EXPECT_TRUE(fresh.IsFieldNull(QStringLiteral("Name")));
}

TEST_F(SqliteRecordset, SchemaRowsetsListTablesViewsAndColumns)
{
    CADORecordset rs(&m_db);
    // The table rowset also lists system tables, which are skipped here by TABLE_TYPE; the rest
    // must be Person then PersonView.
    ASSERT_TRUE(rs.OpenSchema(CADORecordset::schemaTables));
    QStringList tables;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QString name, type;
        rs.GetFieldValue(QStringLiteral("TABLE_NAME"), name);
        rs.GetFieldValue(QStringLiteral("TABLE_TYPE"), type);
        if (type != QLatin1String("SYSTEM TABLE"))
            tables << type + QLatin1Char(':') + name;
    }
    EXPECT_EQ(tables, (QStringList{QStringLiteral("TABLE:Person"), QStringLiteral("VIEW:PersonView")}));

    // The same recordset is reopened for columns. Only Person's columns are kept, and they must
    // come in declaration order.
    ASSERT_TRUE(rs.OpenSchema(CADORecordset::schemaColumns));
    QStringList columns;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QString table, column;
        rs.GetFieldValue(QStringLiteral("TABLE_NAME"), table);
        rs.GetFieldValue(QStringLiteral("COLUMN_NAME"), column);
        if (table == QLatin1String("Person"))
            columns << column;
    }
    EXPECT_EQ(columns, (QStringList{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Dept"),
                                    QStringLiteral("Photo")}));
}

} // namespace
