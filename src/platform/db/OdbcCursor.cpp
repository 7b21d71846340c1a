#include "platform/db/OdbcCursor.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform::db {

static_assert(sizeof(SQLWCHAR) == sizeof(QChar), "the driver manager's wide characters are UTF-16");

constexpr std::chrono::milliseconds kCancelGrace{1000};  // for the driver to return after a cancel

namespace {

constexpr SQLLEN kLongestBoundText = 8190;        // characters; longer columns are read cell by cell
constexpr std::size_t kBlockBytes = 4 << 20;      // the bound buffers of one block
constexpr unsigned long kMostBlockRows = 1024;

bool isTextType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR: case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

bool isBinaryType(SQLSMALLINT type)
{
    return type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;
}

bool isDateType(SQLSMALLINT type)
{
    return type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TYPE_TIMESTAMP || type == SQL_DATE
        || type == SQL_TIME || type == SQL_TIMESTAMP;
}

QString fromWide(const SQLWCHAR* text, SQLSMALLINT length)
{
    return QString(reinterpret_cast<const QChar*>(text), length);
}

oleauto::COleDateTime fromTimestamp(const SQL_TIMESTAMP_STRUCT& t, bool& ok)
{
    oleauto::COleDateTime value;
    ok = value.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return value;
}

} // namespace

struct Column
{
    SQLSMALLINT sqlType = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLLEN elementBytes = 0;
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
};

// One statement and its rows; every call but cancel comes from one thread at a time.
class OdbcStatement
{
public:
    explicit OdbcStatement(void* hdbc) : m_hdbc(hdbc) {}
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    bool start(const QString& sql, bool blocks);
    bool next();
    // False when next() only moves within the block fetched already.
    bool needsFetch() const;
    Cell cell(int column) const;
    std::optional<oleauto::COleDateTime> dateTime(int column) const;
    QVariant value(int column) const;
    // From any thread, while another is in a call.
    void cancel();
    // The statement's calls are over: a cancel still to come does nothing, and the handle is freed now,
    // while its connection is surely open. Waits for a cancel in progress.
    void release();

    const QStringList& columns() const { return m_columns; }
    const QList<bool>& dateColumns() const { return m_dateColumns; }
    Cursor::Failure failure() const { return m_failure; }
    const QString& errorText() const { return m_error; }

private:
    void fail(Cursor::Failure failure, const QString& text);
    bool bindBlocks();
    bool fetch();
    bool fetchBlock();
    bool readRow();
    void failFrom(short handleType, void* handle, const char* step);

    void* m_hdbc;
    SQLHSTMT m_hstmt = nullptr;
    std::mutex m_cancelLock;  // the statement is not freed under a cancel
    std::atomic<bool> m_cancelled{false};
    bool m_released = false;  // under m_cancelLock
    QStringList m_columns;
    QList<bool> m_dateColumns;
    Cursor::Failure m_failure = Cursor::Failure::None;
    QString m_error;
    std::vector<Column> m_columnInfo;
    bool m_blocks = false;        // columns bound, rows fetched a block at a time
    unsigned long m_blockRows = 0;
    SQLULEN m_fetched = 0;        // rows of the current block
    unsigned long m_row = 0;      // the current row within the block
    bool m_started = false;
    bool m_atEnd = false;
    std::vector<QVariant> m_values;  // the current row, when cells are read in turn
    mutable std::vector<QString> m_texts;  // cells of m_values that are no strings, as text
};


OdbcStatement::~OdbcStatement()
{
    release();
}

void OdbcStatement::release()
{
    const std::lock_guard guard(m_cancelLock);
    m_released = true;
    if (m_hstmt) {
        SQLFreeStmt(m_hstmt, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = nullptr;
    }
}

void OdbcStatement::cancel()
{
    const std::lock_guard guard(m_cancelLock);
    if (m_released)
        return;
    m_cancelled = true;
    if (m_hstmt)
        SQLCancel(m_hstmt);
}

void OdbcStatement::fail(Cursor::Failure failure, const QString& text)
{
    if (m_failure != Cursor::Failure::None)
        return;
    m_failure = failure;
    m_error = text;
}

void OdbcStatement::failFrom(short handleType, void* handle, const char* step)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    QString text;
    QString firstState;
    for (SQLSMALLINT record = 1; record <= 4; ++record) {
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, record, state, &native, message,
                                          SQLSMALLINT(std::size(message)), &length)))
            break;
        const QString stateText = fromWide(state, 5);
        if (firstState.isEmpty())
            firstState = stateText;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += fromWide(message, qMin<SQLSMALLINT>(length, SQLSMALLINT(std::size(message) - 1))).trimmed()
              + QStringLiteral(" (%1)").arg(stateText);
    }
    if (text.isEmpty())
        text = QStringLiteral("%1 failed").arg(QLatin1String(step));
    if (m_cancelled || firstState == QLatin1String("HYT00") || firstState == QLatin1String("HYT01"))
        fail(Cursor::Failure::Deadline, QStringLiteral("The command did not end within its time limit: ") + text);
    else if (firstState.startsWith(QLatin1String("08")))
        fail(Cursor::Failure::Lost, text);
    else
        fail(Cursor::Failure::Query, text);
}

bool OdbcStatement::start(const QString& sql, bool blocks)
{
    SQLHSTMT statement = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(m_hdbc), &statement))) {
        failFrom(SQL_HANDLE_DBC, m_hdbc, "SQLAllocHandle");
        return false;
    }
    {
        // A cancel from another thread reads the handle.
        const std::lock_guard guard(m_cancelLock);
        m_hstmt = statement;
    }
    const SQLRETURN rc = SQLExecDirectW(m_hstmt, reinterpret_cast<SQLWCHAR*>(const_cast<QChar*>(sql.constData())),
                                        SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLExecDirect");
        return false;
    }
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_hstmt, &count))) {
        failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLNumResultCols");
        return false;
    }
    m_columnInfo.resize(size_t(count));
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(count); ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
        Column& column = m_columnInfo[i];
        if (!SQL_SUCCEEDED(SQLDescribeColW(m_hstmt, SQLUSMALLINT(i + 1), name, SQLSMALLINT(std::size(name)), &nameLength,
                                           &column.sqlType, &column.size, &digits, &nullable))) {
            failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLDescribeCol");
            return false;
        }
        m_columns << fromWide(name, qMin<SQLSMALLINT>(nameLength, SQLSMALLINT(std::size(name) - 1)));
        m_dateColumns << isDateType(column.sqlType);
    }
    if (count == 0)
        m_atEnd = true;
    else if (blocks)
        m_blocks = bindBlocks();
    return m_failure == Cursor::Failure::None;
}

// Binds every column to buffers of a block of rows; false (nothing bound) when a column is too long.
bool OdbcStatement::bindBlocks()
{
    std::size_t rowBytes = 0;
    for (Column& column : m_columnInfo) {
        if (column.sqlType == SQL_TYPE_TIMESTAMP || column.sqlType == SQL_TIMESTAMP) {
            column.cType = SQL_C_TYPE_TIMESTAMP;
            column.elementBytes = sizeof(SQL_TIMESTAMP_STRUCT);
        } else if (column.sqlType == SQL_TYPE_DATE || column.sqlType == SQL_DATE) {
            column.cType = SQL_C_TYPE_DATE;
            column.elementBytes = sizeof(SQL_DATE_STRUCT);
        } else if (column.sqlType == SQL_TYPE_TIME || column.sqlType == SQL_TIME) {
            column.cType = SQL_C_TYPE_TIME;
            column.elementBytes = sizeof(SQL_TIME_STRUCT);
        } else if (isBinaryType(column.sqlType)) {
            return false;
        } else {
            // Texts, and numbers as the driver writes them; the size of a number is its precision.
            const SQLLEN characters = isTextType(column.sqlType) ? SQLLEN(column.size) : SQLLEN(qMax<SQLULEN>(column.size, 40)) + 3;
            if (characters <= 0 || characters > kLongestBoundText)
                return false;
            column.cType = SQL_C_WCHAR;
            column.elementBytes = (characters + 1) * SQLLEN(sizeof(SQLWCHAR));
        }
        rowBytes += std::size_t(column.elementBytes) + sizeof(SQLLEN);
    }
    m_blockRows = qBound<unsigned long>(1, kBlockBytes / qMax<std::size_t>(rowBytes, 1), kMostBlockRows);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(m_blockRows)), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0))) {
        // A driver without block cursors: one row at a time, cells read in turn.
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        return false;
    }
    for (std::size_t i = 0; i < m_columnInfo.size(); ++i) {
        Column& column = m_columnInfo[i];
        column.buffer.assign(std::size_t(column.elementBytes) * m_blockRows, 0);
        column.indicators.assign(m_blockRows, SQL_NULL_DATA);
        if (!SQL_SUCCEEDED(SQLBindCol(m_hstmt, SQLUSMALLINT(i + 1), column.cType, column.buffer.data(),
                                      column.elementBytes, column.indicators.data()))) {
            SQLFreeStmt(m_hstmt, SQL_UNBIND);
            SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
            SQLSetStmtAttr(m_hstmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
            return false;
        }
    }
    return true;
}

bool OdbcStatement::fetch()
{
    const SQLRETURN rc = SQLFetch(m_hstmt);
    if (rc == SQL_NO_DATA) {
        m_atEnd = true;
        return false;
    }
    if (!SQL_SUCCEEDED(rc)) {
        failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLFetch");
        return false;
    }
    return true;
}

bool OdbcStatement::fetchBlock()
{
    m_fetched = 0;
    m_row = 0;
    if (!fetch())
        return false;
    if (m_fetched == 0) {
        m_atEnd = true;
        return false;
    }
    return true;
}

// Fetches one row and reads its cells in column order, as every driver allows.
bool OdbcStatement::readRow()
{
    if (!fetch())
        return false;
    m_values.assign(m_columnInfo.size(), QVariant());
    for (std::size_t i = 0; i < m_columnInfo.size(); ++i) {
        const SQLSMALLINT type = m_columnInfo[i].sqlType;
        const auto number = SQLUSMALLINT(i + 1);
        SQLLEN indicator = 0;
        SQLRETURN got = SQL_SUCCESS;
        QVariant& value = m_values[i];
        if (type == SQL_BIT || type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER || type == SQL_BIGINT) {
            SQLBIGINT n = 0;
            got = SQLGetData(m_hstmt, number, SQL_C_SBIGINT, &n, 0, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA) {
                if (type == SQL_BIT)
                    value = QVariant(n != 0);
                else if (type == SQL_BIGINT)
                    value = QVariant(qlonglong(n));
                else
                    value = QVariant(int(n));
            }
        } else if (type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_NUMERIC || type == SQL_DECIMAL) {
            double d = 0;
            got = SQLGetData(m_hstmt, number, SQL_C_DOUBLE, &d, 0, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(d);
        } else if (type == SQL_TYPE_DATE || type == SQL_DATE) {
            SQL_DATE_STRUCT d{};
            got = SQLGetData(m_hstmt, number, SQL_C_TYPE_DATE, &d, sizeof d, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(QDate(d.year, d.month, d.day));
        } else if (type == SQL_TYPE_TIME || type == SQL_TIME) {
            SQL_TIME_STRUCT t{};
            got = SQLGetData(m_hstmt, number, SQL_C_TYPE_TIME, &t, sizeof t, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(QTime(t.hour, t.minute, t.second));
        } else if (type == SQL_TYPE_TIMESTAMP || type == SQL_TIMESTAMP) {
            SQL_TIMESTAMP_STRUCT t{};
            got = SQLGetData(m_hstmt, number, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator);
            if (SQL_SUCCEEDED(got) && indicator != SQL_NULL_DATA)
                value = QVariant(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)));
        } else {
            // Texts and bytes of any length, a piece at a time.
            const bool binary = isBinaryType(type);
            QByteArray bytes;
            char piece[8192];
            bool null = false;
            for (;;) {
                got = SQLGetData(m_hstmt, number, binary ? SQL_C_BINARY : SQL_C_WCHAR, piece, sizeof piece, &indicator);
                if (got == SQL_NO_DATA || !SQL_SUCCEEDED(got))
                    break;
                if (indicator == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                const qsizetype room = binary ? qsizetype(sizeof piece) : qsizetype(sizeof piece - sizeof(SQLWCHAR));
                const qsizetype taken = indicator == SQL_NO_TOTAL || indicator > room ? room : qsizetype(indicator);
                bytes.append(piece, taken);
                if (got == SQL_SUCCESS)
                    break;
            }
            if (got == SQL_NO_DATA)
                got = SQL_SUCCESS;
            if (SQL_SUCCEEDED(got) && !null) {
                if (binary)
                    value = QVariant(bytes);
                else
                    value = QVariant(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
            }
        }
        if (!SQL_SUCCEEDED(got)) {
            failFrom(SQL_HANDLE_STMT, m_hstmt, "SQLGetData");
            return false;
        }
    }
    return true;
}

bool OdbcStatement::next()
{
    if (m_atEnd || m_failure != Cursor::Failure::None)
        return false;
    if (!m_blocks)
        return readRow();
    if (m_started && m_row + 1 < m_fetched) {
        ++m_row;
        return true;
    }
    m_started = true;
    return fetchBlock();
}

Cell OdbcStatement::cell(int column) const
{
    Cell cell;
    if (column < 0 || column >= int(m_columnInfo.size()))
        return cell;
    if (!m_blocks) {
        m_texts.resize(m_columnInfo.size());
        return CellOfValue(m_values.size() > std::size_t(column) ? m_values[std::size_t(column)] : QVariant(),
                      m_texts[std::size_t(column)]);
    }
    const Column& info = m_columnInfo[std::size_t(column)];
    const SQLLEN indicator = info.indicators[m_row];
    if (indicator == SQL_NULL_DATA || info.cType != SQL_C_WCHAR)
        return cell;
    cell.null = false;
    cell.encoding = Cell::Utf16;
    cell.data = info.buffer.data() + std::size_t(info.elementBytes) * m_row;
    const SQLLEN room = info.elementBytes - SQLLEN(sizeof(SQLWCHAR));
    cell.size = indicator == SQL_NO_TOTAL || indicator > room ? room : indicator;
    return cell;
}

std::optional<oleauto::COleDateTime> OdbcStatement::dateTime(int column) const
{
    if (column < 0 || column >= m_dateColumns.size() || !m_dateColumns[column])
        return std::nullopt;
    if (!m_blocks)
        return DateTimeOfValue(value(column));
    const Column& info = m_columnInfo[std::size_t(column)];
    if (info.indicators[m_row] == SQL_NULL_DATA)
        return std::nullopt;
    const char* element = info.buffer.data() + std::size_t(info.elementBytes) * m_row;
    bool ok = false;
    oleauto::COleDateTime value;
    if (info.cType == SQL_C_TYPE_TIMESTAMP) {
        value = fromTimestamp(*reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(element), ok);
    } else if (info.cType == SQL_C_TYPE_DATE) {
        const auto& d = *reinterpret_cast<const SQL_DATE_STRUCT*>(element);
        ok = value.SetDateTime(d.year, d.month, d.day, 0, 0, 0);
    } else if (info.cType == SQL_C_TYPE_TIME) {
        const auto& t = *reinterpret_cast<const SQL_TIME_STRUCT*>(element);
        ok = value.SetTime(t.hour, t.minute, t.second);
    }
    return ok ? std::optional(value) : std::nullopt;
}

QVariant OdbcStatement::value(int column) const
{
    if (column < 0 || column >= int(m_columnInfo.size()))
        return {};
    if (!m_blocks)
        return m_values.size() > std::size_t(column) ? m_values[std::size_t(column)] : QVariant();
    const Column& info = m_columnInfo[std::size_t(column)];
    if (info.indicators[m_row] == SQL_NULL_DATA)
        return {};
    if (info.cType == SQL_C_WCHAR)
        return cell(column).toString();
    const auto date = dateTime(column);
    if (!date)
        return {};
    if (info.cType == SQL_C_TYPE_DATE)
        return date->date();
    if (info.cType == SQL_C_TYPE_TIME)
        return date->time();
    return date->toQDateTime();
}

bool OdbcStatement::needsFetch() const
{
    return !m_blocks || !m_started || m_row + 1 >= m_fetched;
}

// The blocking steps run on a thread of their own, so that a driver that waits for a server which no
// longer answers cannot hold the caller past the deadline.
struct OdbcCursor::Worker
{
    std::mutex lock;
    std::condition_variable wake;
    std::function<bool()> task;
    bool done = false;
    bool result = false;
    bool quit = false;
    std::atomic<bool> finished{false};

    void loop()
    {
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return task || quit; });
            if (!task)
                break;
            std::function<bool()> step = std::move(task);
            task = nullptr;
            guard.unlock();
            const bool ok = step();
            step = nullptr;  // the statement is freed here when the cursor has let it go
            guard.lock();
            result = ok;
            done = true;
            wake.notify_all();
        }
        finished = true;
    }
};

OdbcCursor::OdbcCursor(void* hdbc, QDeadlineTimer deadline)
    : m_statement(std::make_shared<OdbcStatement>(hdbc)), m_deadline(deadline)
{
}

OdbcCursor::~OdbcCursor()
{
    // A cancel sent at the deadline may still be on its way when the call it was meant for has returned
    // (the server's own time-out ended it): it must not reach the statement after this, as the connection
    // may be closed next. An abandoned statement stays with the call that still runs.
    if (!m_abandoned)
        m_statement->release();
    if (!m_worker)
        return;
    const std::lock_guard guard(m_worker->lock);
    m_worker->quit = true;
    m_worker->wake.notify_all();
}

bool OdbcCursor::run(std::function<bool()> step)
{
    if (m_abandoned)
        return false;
    if (m_deadline.isForever())
        return step();
    if (!m_worker) {
        m_worker = std::make_shared<Worker>();
        std::thread([worker = m_worker] { worker->loop(); }).detach();
    }
    std::unique_lock guard(m_worker->lock);
    m_worker->done = false;
    m_worker->task = std::move(step);
    m_worker->wake.notify_all();
    const auto finishedBy = [&](QDeadlineTimer limit) {
        return m_worker->wake.wait_until(guard, limit.deadline<std::chrono::steady_clock>(),
                                         [this] { return m_worker->done; });
    };
    if (finishedBy(m_deadline))
        return m_worker->result;
    // The driver is asked to cancel from a thread of its own: the request may wait for the server too.
    std::thread([statement = m_statement] { statement->cancel(); }).detach();
    if (finishedBy(QDeadlineTimer(kCancelGrace)))
        return m_worker->result;
    // Still waiting: the statement and its connection stay with the worker until the driver returns.
    m_abandoned = true;
    fail(Failure::Deadline, QStringLiteral("The command did not end within its time limit"));
    return false;
}

void OdbcCursor::takeFailure()
{
    if (m_statement->failure() != Failure::None)
        fail(m_statement->failure(), m_statement->errorText());
}

bool OdbcCursor::start(const QString& sql, bool blocks)
{
    const bool ok = run([statement = m_statement, sql, blocks] { return statement->start(sql, blocks); });
    if (!m_abandoned) {
        m_columns = m_statement->columns();
        m_dateColumns = m_statement->dateColumns();
        takeFailure();
    }
    return ok && !m_abandoned;
}

bool OdbcCursor::next()
{
    if (m_abandoned)
        return false;
    const bool ok = m_statement->needsFetch() ? run([statement = m_statement] { return statement->next(); })
                                              : m_statement->next();
    if (!m_abandoned)
        takeFailure();
    return ok && !m_abandoned;
}

Cell OdbcCursor::cell(int column) const
{
    return m_abandoned ? Cell() : m_statement->cell(column);
}

std::optional<oleauto::COleDateTime> OdbcCursor::dateTime(int column) const
{
    return m_abandoned ? std::nullopt : m_statement->dateTime(column);
}

QVariant OdbcCursor::value(int column) const
{
    return m_abandoned ? QVariant() : m_statement->value(column);
}

std::function<bool()> OdbcCursor::abandonedWorkDone() const
{
    if (!m_abandoned)
        return {};
    // Done once the statement is freed too: a cancel still waiting holds it.
    return [worker = m_worker, statement = std::weak_ptr<OdbcStatement>(m_statement)] {
        return worker->finished.load() && statement.expired();
    };
}

bool OdbcCursor::probe(void* hdbc, int seconds)
{
    OdbcCursor cursor(hdbc, QDeadlineTimer(std::chrono::seconds(seconds)));
    return cursor.start(QStringLiteral("select 1"), false) && cursor.next();
}

} // namespace platform::db
