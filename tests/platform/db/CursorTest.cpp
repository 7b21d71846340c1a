#include "platform/db/Cursor.h"
#include "platform/db/SqlQuery.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Cursor;
using platform::db::SqlQuery;

// A cursor without rows whose failures the test reports.
class Failing final : public Cursor
{
public:
    using Cursor::fail;
    bool next() override { return false; }
    platform::db::Cell cell(int) const override { return {}; }
    std::optional<platform::oleauto::COleDateTime> dateTime(int) const override { return std::nullopt; }
    QVariant value(int) const override { return {}; }
};

TEST(CursorFailure, TheFirstTextStaysAndAnUnusableConnectionOutranksAFailedStatement)
{
    struct Case
    {
        Cursor::Failure first, second, kept;
    };
    using F = Cursor::Failure;
    const Case cases[] = {
        {F::Query, F::Deadline, F::Deadline}, // the end of a failed statement not drained in time
        {F::Query, F::Lost, F::Lost},         {F::Query, F::Query, F::Query},
        {F::Lost, F::Query, F::Lost},         {F::Deadline, F::Lost, F::Deadline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first) * 10 + int(c.second));
        Failing cursor;
        cursor.fail(c.first, QStringLiteral("first"));
        cursor.fail(c.second, QStringLiteral("second"));
        EXPECT_EQ(cursor.failure(), c.kept);
        EXPECT_EQ(cursor.errorText(), QStringLiteral("first"));
    }
}

TEST(SqlQueryText, ValuesAreWrittenInOnceOrBecomeParametersWhereQuoted)
{
    const SqlQuery query(QStringLiteral("select '%1', %2, '%2' from t where a = '%3' and b = '%1'"),
                         {QStringLiteral("it's"), QStringLiteral("%1"), QStringLiteral("x")});
    EXPECT_EQ(query.literal(), QStringLiteral("select 'it''s', %1, '%1' from t where a = 'x' and b = 'it''s'"));
    // A mark outside quotes is no string value: it is written in, as in the literal text.
    EXPECT_EQ(query.parameterized(), QStringLiteral("select $1, %1, $2 from t where a = $3 and b = $1"));

    const SqlQuery plain(QStringLiteral("select '%1' as Mark"));
    EXPECT_FALSE(plain.hasValues());
    EXPECT_EQ(plain.literal(), QStringLiteral("select '%1' as Mark"));
    EXPECT_EQ(plain.parameterized(), plain.literal());
    // A mark beyond the values stays.
    EXPECT_EQ(SqlQuery(QStringLiteral("'%1' '%2'"), {QStringLiteral("a")}).parameterized(), QStringLiteral("$1 '%2'"));
}

} // namespace
