/*
 * Reads cells straight from the PGresult behind a QSqlQuery run on Qt's PostgreSQL driver, without
 * the driver's own conversion. of() checks the driver type and the handle's type name before it
 * takes the pointer. The accessors then pass row and column to libpq's getters. dateTime() parses
 * the text itself: a date, a date with a time, or a bare time, with any fraction of seconds
 * dropped.
 */
#include "platform/db/PgRawResult.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <libpq-fe.h>

#include <cstring>

namespace platform::db {

namespace {

// Reads exactly count decimal digits into value and fails at the first non-digit; "2024" with
// count 4 gives 2024. A '\0' fails the digit test, so a short string stops the loop before it
// reads past its end.
bool digits(const char* s, int count, int& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// "hh:mm:ss" with an optional fraction, which is dropped.
bool parseTime(const char* s, int& h, int& m, int& sec)
{
    if (!digits(s, 2, h) || s[2] != ':' || !digits(s + 3, 2, m) || s[5] != ':' || !digits(s + 6, 2, sec))
        return false;
    const char* rest = s + 8;
    if (*rest == '.') {
        ++rest;
        while (*rest >= '0' && *rest <= '9')
            ++rest;
    }
    // Anything after the seconds and the fraction, such as a zone offset "+02", makes the text
    // rejected.
    return *rest == '\0';
}

} // namespace

std::optional<PgRawResult> PgRawResult::of(const QSqlQuery& query)
{
    if (!query.driver() || query.driver()->dbmsType() != QSqlDriver::PostgreSQL || !query.result())
        return std::nullopt;
    const QVariant handle = query.result()->handle();
    // Accepts either type name the handle's QVariant may carry for the result pointer; any other
    // type leaves the result unread.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGresult*") != 0 && qstrcmp(handle.typeName(), "pg_result*") != 0))
        return std::nullopt;
    // The QVariant holds the pointer itself, so data() is dereferenced once to reach it.
    const void* result = *static_cast<const void* const*>(handle.data());
    if (!result)
        return std::nullopt;
    return PgRawResult(result);
}

bool PgRawResult::isNull(int row, int column) const
{
    return PQgetisnull(static_cast<const PGresult*>(m_result), row, column) != 0;
}

QString PgRawResult::text(int row, int column) const
{
    const auto* result = static_cast<const PGresult*>(m_result);
    return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

std::optional<oleauto::COleDateTime> PgRawResult::dateTime(int row, int column) const
{
    const char* s = PQgetvalue(static_cast<const PGresult*>(m_result), row, column);
    if (!s)
        return std::nullopt;
    const size_t length = std::strlen(s);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    oleauto::COleDateTime value;
    // "2024-03-05" (length 10) gives midnight of that day; "2024-03-05 14:07:09.5" gives 14:07:09.
    // Text that starts with a full date but fits neither form is rejected, not tried as a time.
    if (length >= 10 && digits(s, 4, y) && s[4] == '-' && digits(s + 5, 2, mo) && s[7] == '-' && digits(s + 8, 2, d)) {
        if (length == 10 && value.SetDateTime(y, mo, d, 0, 0, 0))
            return value;
        if (length >= 19 && s[10] == ' ' && parseTime(s + 11, h, mi, sec) && value.SetDateTime(y, mo, d, h, mi, sec))
            return value;
        return std::nullopt;
    }
    // Text that does not begin with a full date is tried as a bare time through SetTime.
    if (parseTime(s, h, mi, sec) && value.SetTime(h, mi, sec))
        return value;
    return std::nullopt;
}

} // namespace platform::db
