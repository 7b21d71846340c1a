/*
 * Builds the tables and columns schema rowsets as in-memory tables. PostgreSQL and SQLite are read
 * with catalogue queries on the Qt connection, and ODBC through its catalogue functions on the raw
 * connection handle. ReadTablesRowset and ReadColumnsRowset choose the path by Qt driver name.
 * ReadQuery copies each query row into a MemoryTable with kTableColumns or kColumnColumns.
 * ReadOdbc does the same from SQLTables or SQLColumns, through an OdbcStatement that owns the
 * statement handle. Every failure returns null with error set, so a caller is never handed a
 * partly filled table.
 */
#include "platform/db/SchemaRowsets.h"

#include "platform/db/MemoryTable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace platform::db {

namespace {

// Both column lists fix the order in which ReadQuery reads values by index, so each query below
// must select its columns in this same order.
const QStringList kTableColumns{QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
                                QStringLiteral("TABLE_TYPE")};
const QStringList kColumnColumns{QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
                                 QStringLiteral("COLUMN_NAME"), QStringLiteral("ORDINAL_POSITION")};

// Relations that hold rows a query can select: tables, partitioned and foreign tables, views.
const char* const kPgTables =
    "select n.nspname, c.relname, case"
    " when n.nspname in ('pg_catalog', 'information_schema') or n.nspname like 'pg\\_toast%' then"
    "  case when c.relkind in ('v', 'm') then 'SYSTEM VIEW' else 'SYSTEM TABLE' end"
    " when n.nspname like 'pg\\_temp\\_%' then 'LOCAL TEMPORARY'"
    " when c.relkind in ('v', 'm') then 'VIEW' else 'TABLE' end"
    " from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
    " where c.relkind in ('r', 'p', 'f', 'v', 'm')"
    " and (n.nspname not like 'pg\\_temp\\_%' or n.oid = pg_catalog.pg_my_temp_schema())"
    " order by 3, 1, 2";
// %1 takes either nothing or a table restriction holding one ? mark. attnum > 0 leaves out system
// columns, and the temporary-schema test keeps only this session's own temporary tables.
const char* const kPgColumns = "select n.nspname, c.relname, a.attname, a.attnum"
                               " from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid"
                               " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
                               " where a.attnum > 0 and not a.attisdropped and c.relkind in ('r', 'p', 'f', 'v', 'm')"
                               " and (n.nspname not like 'pg\\_temp\\_%' or n.oid = pg_catalog.pg_my_temp_schema())%1"
                               " order by 1, 2, 4";
// Every SQLite row reports the schema 'main'. Names that begin with sqlite_ count as system
// tables; the backslash escape makes the underscore literal in like.
const char* const kSqliteTables =
    "select 'main', name, case when name like 'sqlite\\_%' escape '\\' then 'SYSTEM TABLE'"
    " when type = 'view' then 'VIEW' else 'TABLE' end"
    " from sqlite_master where type in ('table', 'view') order by 3, 2";
// cid starts at zero, so adding 1 gives ordinal positions that start at 1, as attnum does: a
// table's first column, cid 0, reports 1.
const char* const kSqliteColumns =
    "select 'main', m.name, p.name, p.cid + 1 from sqlite_master m join pragma_table_info(m.name) p"
    " where m.type in ('table', 'view')%1 order by 2, 4";

// Runs sql (with table bound when it is not empty) and copies every row into a table of columns.
std::unique_ptr<MemoryTable> ReadQuery(const QSqlDatabase& db, const QString& sql, const QString& table,
                                       const QStringList& columns, QString& error)
{
    QSqlQuery query(db);
    // Rows are read once, front to back, so the query need not keep them for moving backwards.
    query.setForwardOnly(true);
    bool ran = false;
    // A value is bound only when table is given. ReadColumnsRowset adds the matching ? mark only
    // in that case, so the marks and the bound values agree in number.
    if (table.isEmpty()) {
        ran = query.exec(sql);
    } else if (query.prepare(sql)) {
        query.addBindValue(table);
        ran = query.exec();
    }
    if (!ran) {
        error = query.lastError().text();
        return nullptr;
    }
    auto rows = std::make_unique<MemoryTable>(columns);
    while (query.next()) {
        QVariantList row;
        row.reserve(columns.size());
        // Values are taken by position, one for each name in columns.
        for (int i = 0; i < columns.size(); ++i)
            row.append(query.value(i));
        rows->appendRow(std::move(row));
    }
    // next() also returns false when fetching fails, so the error is checked here to tell a failed
    // read from the end of the rows.
    if (query.lastError().isValid()) {
        error = query.lastError().text();
        return nullptr;
    }
    return rows;
}

// An ODBC statement on the connection, freed on every way out.
class OdbcStatement
{
public:
    // A null connection or a failed allocation leaves the handle null, which ReadOdbc reports as a
    // connection that is not open.
    explicit OdbcStatement(void* hdbc)
    {
        if (!hdbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(hdbc), &m_stmt)))
            m_stmt = SQL_NULL_HSTMT;
    }
    ~OdbcStatement()
    {
        if (m_stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    SQLHSTMT handle() const { return m_stmt; }

    QString errorText() const
    {
        SQLWCHAR state[6] = {};
        SQLWCHAR message[512] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // Only the first diagnostic record is read; without a handle or a record, a fixed message
        // is returned.
        if (m_stmt == SQL_NULL_HSTMT
            || !SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, m_stmt, 1, state, &native, message, 512, &length)))
            return QStringLiteral("The ODBC catalogue cannot be read");
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(message));
    }

    // Column n of the current row as text; a null text for NULL.
    QString text(SQLUSMALLINT n) const
    {
        // SQLGetData returns SQL_SUCCESS_WITH_INFO when the value did not fit, with the buffer
        // filled and zero-terminated. Each further call returns the next part, so the loop appends
        // parts until a call succeeds plainly.
        QString value;
        std::vector<SQLWCHAR> buffer(512);
        SQLLEN indicator = 0;
        while (true) {
            const SQLRETURN rc =
                SQLGetData(m_stmt, n, SQL_C_WCHAR, buffer.data(), SQLLEN(buffer.size() * sizeof(SQLWCHAR)), &indicator);
            // A NULL column or a failed call returns what has been read so far, which is a null
            // QString when nothing was read.
            if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA)
                return value;
            value += QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()));
            if (rc != SQL_SUCCESS_WITH_INFO)
                return value;
        }
    }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

// Each UTF-16 unit becomes one SQLWCHAR, and the final 0 lets the text be passed as SQL_NTS.
std::vector<SQLWCHAR> ToOdbc(const QString& text)
{
    std::vector<SQLWCHAR> out;
    for (const QChar c : text)
        out.push_back(SQLWCHAR(c.unicode()));
    out.push_back(0);
    return out;
}

// The table name as an ODBC search pattern that matches only itself.
QString OdbcPattern(void* hdbc, const QString& table)
{
    // Escapes _ and %, the pattern wildcards, and the escape character itself: with a backslash
    // escape, my_t becomes my\_t.
    SQLWCHAR escape[8] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfoW(static_cast<SQLHDBC>(hdbc), SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length))
        || escape[0] == 0)
        return table; // the rows are compared exactly afterwards
    const QChar e(escape[0]);
    QString pattern;
    for (const QChar c : table) {
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || c == e)
            pattern += e;
        pattern += c;
    }
    return pattern;
}

// columns chooses SQLColumns over SQLTables. Values are read at the standard ODBC result
// positions: 2 schema, 3 table name, 4 table type or column name, 17 ordinal position.
std::unique_ptr<MemoryTable> ReadOdbc(void* hdbc, bool columns, const QString& table, QString& error)
{
    OdbcStatement stmt(hdbc);
    if (stmt.handle() == SQL_NULL_HSTMT) {
        error = QStringLiteral("The ODBC connection is not open");
        return nullptr;
    }
    SQLRETURN rc;
    if (columns) {
        std::vector<SQLWCHAR> pattern = ToOdbc(OdbcPattern(hdbc, table));
        // A null table name with length 0 asks for the columns of every table.
        rc = SQLColumnsW(stmt.handle(), nullptr, 0, nullptr, 0, table.isEmpty() ? nullptr : pattern.data(),
                         table.isEmpty() ? 0 : SQL_NTS, nullptr, 0);
    } else {
        rc = SQLTablesW(stmt.handle(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    }
    if (!SQL_SUCCEEDED(rc)) {
        error = stmt.errorText();
        return nullptr;
    }
    auto rows = std::make_unique<MemoryTable>(columns ? kColumnColumns : kTableColumns);
    // SQLFetch ends with SQL_NO_DATA; any other failing return also ends the loop and is reported
    // below.
    while (SQL_SUCCEEDED(rc = SQLFetch(stmt.handle()))) {
        const QString name = stmt.text(3);
        if (columns) {
            // The pattern may still match other names, as when the driver has no escape character,
            // so rows are kept only for the exact name.
            if (!table.isEmpty() && name != table)
                continue;
            rows->appendRow({stmt.text(2), name, stmt.text(4), stmt.text(17).toInt()});
        } else {
            rows->appendRow({stmt.text(2), name, stmt.text(4)});
        }
    }
    if (rc != SQL_NO_DATA) {
        error = stmt.errorText();
        return nullptr;
    }
    return rows;
}

} // namespace

std::unique_ptr<MemoryTable> ReadTablesRowset(const QSqlDatabase& db, const QString& driver, void* odbcHandle,
                                              QString& error)
{
    // Drivers are told apart by their Qt driver names; any other name gets an error and null.
    if (driver == QLatin1String("QPSQL"))
        return ReadQuery(db, QString::fromLatin1(kPgTables), {}, kTableColumns, error);
    if (driver == QLatin1String("QSQLITE"))
        return ReadQuery(db, QString::fromLatin1(kSqliteTables), {}, kTableColumns, error);
    if (driver == QLatin1String("QODBC"))
        return ReadOdbc(odbcHandle, false, {}, error);
    error = QStringLiteral("The driver %1 has no catalogue").arg(driver);
    return nullptr;
}

std::unique_ptr<MemoryTable> ReadColumnsRowset(const QSqlDatabase& db, const QString& driver, void* odbcHandle,
                                               const QString& table, QString& error)
{
    if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QSQLITE")) {
        const bool pg = driver == QLatin1String("QPSQL");
        // The restriction and the bound table go together. An empty table adds no mark and binds
        // nothing, so the columns of every table come back.
        const QString restriction = table.isEmpty() ? QString()
                                    : pg            ? QStringLiteral(" and c.relname = ?")
                                                    : QStringLiteral(" and m.name = ?");
        return ReadQuery(db, QString::fromLatin1(pg ? kPgColumns : kSqliteColumns).arg(restriction), table,
                         kColumnColumns, error);
    }
    if (driver == QLatin1String("QODBC"))
        return ReadOdbc(odbcHandle, true, table, error);
    error = QStringLiteral("The driver %1 has no catalogue").arg(driver);
    return nullptr;
}

} // namespace platform::db
