#include "platform/db/PgCursor.h"

#include "platform/db/PqLibrary.h"

#include <QDateTime>

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::db {

namespace {

// A cursor exists only over a PGconn, which Qt's driver made with libpq loaded.
const PqFunctions& Pq()
{
    return *PqLibrary();
}

// Type oids of the server's catalogue.
enum : unsigned {
    BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700,
    Float8Oid = 701, DateOid = 1082, TimeOid = 1083, TimestampOid = 1114, TimestampTzOid = 1184,
    TimeTzOid = 1266, NumericOid = 1700,
};

bool isDateOid(unsigned oid)
{
    return oid == DateOid || oid == TimeOid || oid == TimestampOid || oid == TimestampTzOid || oid == TimeTzOid;
}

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

// "hh:mm:ss" with an optional fraction, which is dropped; rest is what follows.
bool parseTime(const char* s, int& h, int& m, int& sec, const char*& rest)
{
    if (!digits(s, 2, h) || s[2] != ':' || !digits(s + 3, 2, m) || s[5] != ':' || !digits(s + 6, 2, sec))
        return false;
    rest = s + 8;
    if (*rest == '.') {
        ++rest;
        while (*rest >= '0' && *rest <= '9')
            ++rest;
    }
    return true;
}

QString sqlState(const PGresult* result)
{
    const char* state = result ? Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

// Class 08 (connection exception) and the server's ends of a session: the connection is gone.
bool isConnectionState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

} // namespace

PgCursor::PgCursor(void* conn, QDeadlineTimer deadline) : m_conn(conn), m_deadline(deadline) {}

PgCursor::~PgCursor()
{
    finish();
}

std::optional<oleauto::COleDateTime> PgCursor::parseDateTime(const char* s, bool withZone)
{
    if (!s)
        return std::nullopt;
    const size_t length = std::strlen(s);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    const char* rest = nullptr;
    oleauto::COleDateTime value;
    if (length >= 10 && digits(s, 4, y) && s[4] == '-' && digits(s + 5, 2, mo) && s[7] == '-' && digits(s + 8, 2, d)) {
        if (length == 10)
            return value.SetDateTime(y, mo, d, 0, 0, 0) ? std::optional(value) : std::nullopt;
        if (length < 19 || s[10] != ' ' || !parseTime(s + 11, h, mi, sec, rest))
            return std::nullopt;
        if (*rest == '\0')
            return value.SetDateTime(y, mo, d, h, mi, sec) ? std::optional(value) : std::nullopt;
        if (!withZone)
            return std::nullopt;
        // A time stamp with a zone reads as the local time of that instant.
        QString iso = QString::fromLatin1(s, qsizetype(length));
        iso[10] = QLatin1Char('T');
        if (iso.size() > 3 && (iso.at(iso.size() - 3) == QLatin1Char('+') || iso.at(iso.size() - 3) == QLatin1Char('-')))
            iso += QLatin1String(":00");
        const QDateTime instant = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (!instant.isValid())
            return std::nullopt;
        return oleauto::COleDateTime(instant.toLocalTime());
    }
    if (parseTime(s, h, mi, sec, rest) && (*rest == '\0' || withZone) && value.SetTime(h, mi, sec))
        return value;
    return std::nullopt;
}

bool PgCursor::start(const QString& sql)
{
    auto* conn = static_cast<PGconn*>(m_conn);
    if (!Pq().PQsendQuery(conn, sql.toUtf8().constData())) {
        failFromConnection({});
        return false;
    }
    m_running = true;
    // Rows are handed out as they arrive: the caller works while the server still sends.
    Pq().PQsetSingleRowMode(conn);
    void* first = takeResult();
    if (!first)
        return false;
    auto* result = static_cast<PGresult*>(first);
    const int count = Pq().PQnfields(result);
    for (int i = 0; i < count; ++i) {
        m_columns << QString::fromUtf8(Pq().PQfname(result, i));
        m_types.push_back(Pq().PQftype(result, i));
        m_dateColumns << isDateOid(Pq().PQftype(result, i));
    }
    if (!handleResult(first))
        return failure() == Failure::None;
    m_pendingRow = true;
    return true;
}

bool PgCursor::waitForResult()
{
    auto* conn = static_cast<PGconn*>(m_conn);
    while (Pq().PQisBusy(conn)) {
        const qint64 remaining = m_deadline.remainingTime();
        if (remaining == 0) {
            cancelInBackground();
            fail(Failure::Deadline, QStringLiteral("The command did not end within its time limit"));
            return false;
        }
        pollfd fd{Pq().PQsocket(conn), POLLIN, 0};
        const int ready = ::poll(&fd, 1, remaining < 0 ? -1 : int(qMin<qint64>(remaining, 1000 * 1000)));
        if (ready < 0 && errno != EINTR) {
            fail(Failure::Lost, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (ready > 0 && !Pq().PQconsumeInput(conn)) {
            failFromConnection({});
            return false;
        }
    }
    return true;
}

void* PgCursor::takeResult()
{
    if (!waitForResult())
        return nullptr;
    PGresult* result = Pq().PQgetResult(static_cast<PGconn*>(m_conn));
    if (!result) {
        m_running = false;
        m_atEnd = true;
        if (Pq().PQstatus(static_cast<PGconn*>(m_conn)) == CONNECTION_BAD)
            failFromConnection({});
    }
    return result;
}

// True when result holds a row; false at the end of the rows or on a failure, result freed.
bool PgCursor::handleResult(void* handle)
{
    auto* result = static_cast<PGresult*>(handle);
    switch (Pq().PQresultStatus(result)) {
    case PGRES_SINGLE_TUPLE:
        Pq().PQclear(static_cast<PGresult*>(m_result));
        m_result = result;
        return true;
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        Pq().PQclear(result);
        m_atEnd = true;
        finish();
        return false;
    default:
        failFromResult(result);
        Pq().PQclear(result);
        m_atEnd = true;
        finish();
        return false;
    }
}

void PgCursor::failFromResult(void* handle)
{
    auto* result = static_cast<PGresult*>(handle);
    const QString state = sqlState(result);
    QString text = QString::fromUtf8(Pq().PQresultErrorMessage(result)).trimmed();
    if (!state.isEmpty())
        text += QStringLiteral(" (%1)").arg(state);
    const bool lost = isConnectionState(state) || Pq().PQstatus(static_cast<PGconn*>(m_conn)) == CONNECTION_BAD;
    fail(lost ? Failure::Lost : Failure::Query, text);
}

void PgCursor::failFromConnection(const QString& prefix)
{
    auto* conn = static_cast<PGconn*>(m_conn);
    const QString text = prefix + QString::fromUtf8(Pq().PQerrorMessage(conn));
    // A send or a read that fails leaves libpq's connection bad when the socket is gone.
    fail(Pq().PQstatus(conn) == CONNECTION_BAD ? Failure::Lost : Failure::Query, text);
}

void PgCursor::cancelInBackground()
{
    // A server that does not answer may not answer the cancel request either: nobody waits for it.
    PGcancel* cancel = Pq().PQgetCancel(static_cast<PGconn*>(m_conn));
    if (!cancel)
        return;
    std::thread([cancel] {
        char error[256];
        Pq().PQcancel(cancel, error, int(sizeof error));
        Pq().PQfreeCancel(cancel);
    }).detach();
}

void PgCursor::finish()
{
    Pq().PQclear(static_cast<PGresult*>(m_result));
    m_result = nullptr;
    m_pendingRow = false;
    if (!m_running)
        return;
    if (failure() == Failure::Deadline || failure() == Failure::Lost) {
        m_running = false;
        return;
    }
    // Rows the caller did not want: cancel them and read to the end of the query.
    if (!m_atEnd)
        cancelInBackground();
    while (m_running) {
        void* result = takeResult();
        if (!result)
            break;
        Pq().PQclear(static_cast<PGresult*>(result));
    }
    if (m_running && failure() == Failure::None)
        fail(Failure::Lost, QStringLiteral("The connection could not be brought back to rest"));
    m_running = false;
}

bool PgCursor::next()
{
    if (m_pendingRow) {
        m_pendingRow = false;
        return true;
    }
    if (m_atEnd || failure() != Failure::None)
        return false;
    void* result = takeResult();
    if (!result)
        return false;
    return handleResult(result);
}

Cell PgCursor::cell(int column) const
{
    Cell cell;
    const auto* result = static_cast<const PGresult*>(m_result);
    if (!result || column < 0 || column >= int(m_types.size()) || Pq().PQgetisnull(result, 0, column))
        return cell;
    cell.null = false;
    cell.data = Pq().PQgetvalue(result, 0, column);
    cell.size = Pq().PQgetlength(result, 0, column);
    return cell;
}

std::optional<oleauto::COleDateTime> PgCursor::dateTime(int column) const
{
    const auto* result = static_cast<const PGresult*>(m_result);
    if (!result || !isDateColumn(column) || Pq().PQgetisnull(result, 0, column))
        return std::nullopt;
    const unsigned type = m_types[size_t(column)];
    return parseDateTime(Pq().PQgetvalue(result, 0, column), type == TimestampTzOid || type == TimeTzOid);
}

QVariant PgCursor::value(int column) const
{
    const Cell c = cell(column);
    if (c.null)
        return {};
    switch (m_types[size_t(column)]) {
    case BoolOid:
        return QVariant(c.size > 0 && c.data[0] == 't');
    case Int2Oid:
    case Int4Oid:
        return QVariant(QByteArray::fromRawData(c.data, c.size).toInt());
    case Int8Oid:
    case OidOid:
        return QVariant(QByteArray::fromRawData(c.data, c.size).toLongLong());
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return QVariant(QByteArray::fromRawData(c.data, c.size).toDouble());
    case ByteaOid: {
        size_t length = 0;
        unsigned char* bytes = Pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(c.data), &length);
        if (!bytes)
            return QVariant(QByteArray());
        QByteArray copy(reinterpret_cast<const char*>(bytes), qsizetype(length));
        Pq().PQfreemem(bytes);
        return QVariant(copy);
    }
    case DateOid:
    case TimeOid:
    case TimeTzOid:
    case TimestampOid:
    case TimestampTzOid: {
        const auto parsed = dateTime(column);
        if (!parsed)
            return QVariant(c.toString());
        const unsigned type = m_types[size_t(column)];
        if (type == DateOid)
            return QVariant(parsed->date());
        if (type == TimeOid || type == TimeTzOid)
            return QVariant(parsed->time());
        return QVariant(parsed->toQDateTime());
    }
    default:
        return QVariant(c.toString());
    }
}

} // namespace platform::db
