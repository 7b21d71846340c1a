/*
 * Runs WalkRecordset over a three-row SQLite table once for each result kind. The cases are a
 * query that fails to open, one with no rows, full, sorted and stopped walks, and a visitor that
 * raises. Each case checks the result, the names the visitor collected, and that the recordset
 * ends closed.
 */
#include "browser/core/RecordsetWalk.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"

#include "SqliteFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using browser::WalkRecordset;
using browser::WalkResult;
using platform::db::CADODatabase;
using platform::db::CADORecordset;

namespace {

// Silences database errors, which the bad query and column raise, and fills table T in the order
// 2, 1, 3.
class RecordsetWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CADODatabase::SetErrorReporter([](const QString&) {});
        ASSERT_TRUE(m_db.Open(testsupport::SqliteConnection(m_dir.filePath(QStringLiteral("w.db")))));
        ASSERT_TRUE(m_db.Execute(QStringLiteral("create table T (Id integer, Name text)")));
        // Stored order is b, a, c, so a plain walk and a sorted one give different texts.
        ASSERT_TRUE(m_db.Execute(QStringLiteral("insert into T values (2, 'b'), (1, 'a'), (3, 'c')")));
    }
    void TearDown() override { CADODatabase::SetErrorReporter({}); }

    QTemporaryDir m_dir;
    CADODatabase m_db;
};

TEST_F(RecordsetWalk, EachOutcomeLeavesTheRecordsetClosed)
{
    struct Case
    {
        const char* query;
        int stopAfter; // rows the visitor takes before it stops the walk; 0 takes all
        bool sort;
        bool raise; // the visitor reads a column that the result lacks, which raises
        WalkResult result;
        const char* names;
    };
    const Case cases[] = {
        {"select * from NoSuchTable", 0, false, false, WalkResult::NotOpened, ""},
        {"select * from T where Id > 5", 0, false, false, WalkResult::NoRows, ""},
        {"select * from T", 0, false, false, WalkResult::Walked, "bac"},
        {"select * from T", 0, true, false, WalkResult::Walked, "abc"},
        {"select * from T", 1, false, false, WalkResult::Walked, "b"},
        {"select * from T", 0, false, true, WalkResult::Failed, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        CADORecordset rs(&m_db);
        QString names;
        const auto visit = [&](CADORecordset& row) {
            QString name;
            // The column is Name; reading it as name still works, as the expected texts show.
            row.GetFieldValue(QStringLiteral("name"), name);
            names += name;
            if (c.raise)
                row.GetFieldActualSize(QStringLiteral("NoSuchColumn"));
            // Returning false stops the walk. With stopAfter 1, the first name makes the size 1,
            // which is not below 1, so only "b" is read.
            return c.stopAfter == 0 || names.size() < c.stopAfter;
        };
        // Runs on the opened result before the first visit, here to sort by Name.
        const auto prepare = [&](CADORecordset& result) {
            if (c.sort)
                result.SetSort(QStringLiteral("Name"));
        };
        EXPECT_EQ(WalkRecordset(rs, QString::fromUtf8(c.query), visit, prepare), c.result);
        EXPECT_EQ(names, QString::fromUtf8(c.names));
        // The recordset is closed after every outcome, including a visitor that raised midway.
        EXPECT_FALSE(rs.IsOpen());
    }
}

} // namespace
