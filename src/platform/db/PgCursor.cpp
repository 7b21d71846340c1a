#include "platform/db/PgCursor.h"

#include "platform/db/ConnectionThread.h"
#include "platform/db/PqLibrary.h"

#include <QDateTime>

#include <poll.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::db {

namespace {

// A cursor exists only over a PGconn, which Qt's driver made with libpq loaded.
const PqFunctions& Pq()
{
    return *PqLibrary();
}

// Type oids of the server's catalogue.
enum : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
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

// bytea's hex form ("\\x" and two digits a byte) straight into the bytes; nullopt for another form.
std::optional<QByteArray> fromHex(const char* text, qsizetype size)
{
    if (size < 2 || text[0] != '\\' || text[1] != 'x' || size % 2 != 0)
        return std::nullopt;
    static const auto table = [] {
        std::array<signed char, 256> values{};
        values.fill(-1);
        for (int i = 0; i < 10; ++i)
            values['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            values['a' + i] = static_cast<signed char>(10 + i);
            values['A' + i] = static_cast<signed char>(10 + i);
        }
        return values;
    }();
    QByteArray bytes(size / 2 - 1, Qt::Uninitialized);
    char* out = bytes.data();
    const auto* in = reinterpret_cast<const unsigned char*>(text) + 2;
    for (qsizetype i = 0; i < bytes.size(); ++i, in += 2) {
        const int high = table[in[0]];
        const int low = table[in[1]];
        if ((high | low) < 0)
            return std::nullopt;
        out[i] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

QString sqlState(const PGresult* result)
{
    const char* state = result ? Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

// Class 08 (connection exception) and the server's ends of a session: the connection is gone.
bool isConnectionState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
           || state == QLatin1String("57P03");
}

} // namespace

PgCursor::PgCursor(void* conn, CallLimit& limit) : m_conn(conn), m_limit(limit)
{
    // One request to end the statement, waiting for the server's answer: sent here at an early stop, or by the
    // owner from a thread of its own once the limit has passed (the connection is not used after that).
    if (PGcancel* request = Pq().PQgetCancel(static_cast<PGconn*>(conn))) {
        const std::shared_ptr<PGcancel> shared(request, [](PGcancel* c) { Pq().PQfreeCancel(c); });
        m_cancel = [shared] {
            char error[256];
            Pq().PQcancel(shared.get(), error, int(sizeof error));
        };
        limit.setCancel(m_cancel);
    }
}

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
        if (iso.size() > 3
            && (iso.at(iso.size() - 3) == QLatin1Char('+') || iso.at(iso.size() - 3) == QLatin1Char('-')))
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

void PgStatements::clear()
{
    m_conn = nullptr;
    m_names.clear();
}

bool PgCursor::start(const QString& sql)
{
    if (!Pq().PQsendQuery(static_cast<PGconn*>(m_conn), sql.toUtf8().constData())) {
        failFromConnection({});
        return false;
    }
    return takeFirstRow();
}

bool PgCursor::start(const QString& text, const QStringList& values, PgStatements& statements)
{
    if (statements.m_conn != m_conn) {
        statements.clear();
        statements.m_conn = m_conn;
    }
    for (int attempt = 0;; ++attempt) {
        QByteArray name = statements.m_names.value(text);
        const bool known = !name.isEmpty();
        if (!known) {
            name = "quorvanel_" + QByteArray::number(++statements.m_count);
            if (!prepare(name, text, int(values.size())))
                return false;
            statements.m_names.insert(text, name);
        }
        if (execute(name, values))
            return true;
        // A statement the session no longer has (deallocated), or whose result changed with the tables
        // (a "select *" after a new column): prepared again, once.
        const bool stale = m_sqlState == QLatin1String("26000") || m_sqlState == QLatin1String("0A000");
        if (!stale || failure() != Failure::Query)
            return false;
        statements.m_names.remove(text);
        if (!known || attempt > 0)
            return false;
        reset();
    }
}

bool PgCursor::prepare(const QByteArray& name, const QString& text, int count)
{
    auto* conn = static_cast<PGconn*>(m_conn);
    if (!Pq().PQsendPrepare(conn, name.constData(), text.toUtf8().constData(), count, nullptr)) {
        failFromConnection({});
        return false;
    }
    m_running = true;
    bool prepared = false;
    while (void* handle = takeResult()) {
        auto* result = static_cast<PGresult*>(handle);
        if (Pq().PQresultStatus(result) == PGRES_COMMAND_OK)
            prepared = true;
        else if (failure() == Failure::None)
            failFromResult(result);
        Pq().PQclear(result);
    }
    if (failure() != Failure::None) {
        finish();
        return false;
    }
    m_atEnd = false;
    return prepared;
}

bool PgCursor::execute(const QByteArray& name, const QStringList& values)
{
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    texts.reserve(size_t(values.size()));
    for (const QString& value : values) {
        texts.push_back(value.toUtf8());
        pointers.push_back(texts.back().constData());
    }
    if (!Pq().PQsendQueryPrepared(static_cast<PGconn*>(m_conn), name.constData(), int(pointers.size()), pointers.data(),
                                  nullptr, nullptr, 0)) {
        failFromConnection({});
        return false;
    }
    return takeFirstRow();
}

// The cursor as before its first query, on a connection at rest.
void PgCursor::reset()
{
    finish();
    m_atEnd = false;
    m_sqlState.clear();
    m_columns.clear();
    m_dateColumns.clear();
    m_types.clear();
    clearFailure();
}

bool PgCursor::takeFirstRow()
{
    auto* conn = static_cast<PGconn*>(m_conn);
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
        const qint64 remaining = m_limit.deadline().remainingTime();
        // Past the limit, the end of a query whose rows are over is still taken if it has arrived: a
        // statement that failed just in time leaves the connection at rest.
        pollfd fd{Pq().PQsocket(conn), POLLIN, 0};
        const int wait = remaining == 0 ? 0 : remaining < 0 ? -1 : int(qMin<qint64>(remaining, 1000 * 1000));
        const int ready = remaining == 0 && !m_atEnd ? 0 : ::poll(&fd, 1, wait);
        if (ready < 0 && errno != EINTR) {
            fail(Failure::Lost, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (ready > 0) {
            if (!Pq().PQconsumeInput(conn)) {
                failFromConnection({});
                return false;
            }
            m_limit.progress();
        } else if (remaining == 0 && Pq().PQisBusy(conn)) {
            // The owner of the call cancels the statement; the connection counts as lost.
            fail(Failure::Deadline, QStringLiteral("The command did not end within its time limit"));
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
    m_sqlState = state;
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
    // Rows the caller did not want: cancel them and read to the end of the query. The cancel waits for its
    // answer, so that it cannot reach a statement sent after it; the call's limit bounds that wait too.
    if (!m_atEnd && m_cancel)
        m_cancel();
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

bool PgCursor::connectionAlive()
{
    return Pq().PQstatus(static_cast<PGconn*>(m_conn)) != CONNECTION_BAD;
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
        if (std::optional<QByteArray> bytes = fromHex(c.data, c.size))
            return QVariant(*bytes);
        // The older escape form.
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
