/*
 * Asks the ODBC driver manager for the names of its drivers or data sources. Drivers and
 * DataSources each hand the matching listing call to Collect, which opens an ODBC 3 environment of
 * its own, walks the list from its first entry to its end and returns the names once each, sorted
 * without regard to case.
 */
#include "platform/db/OdbcCatalog.h"

#include <sql.h>
#include <sqlext.h>

#include <array>

namespace platform::db {

namespace {

class Environment
{
public:
    Environment()
    {
        // A failed allocation leaves the handle null, which Collect answers with an empty list.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
            m_env = SQL_NULL_HENV;
        else
            SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    ~Environment()
    {
        if (m_env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    SQLHENV handle() const { return m_env; }

private:
    SQLHENV m_env = SQL_NULL_HENV;
};

template<class Fetch> QStringList Collect(Fetch fetch)
{
    Environment env;
    QStringList names;
    if (env.handle() == SQL_NULL_HENV)
        return names;
    std::array<SQLCHAR, 512> name{};
    std::array<SQLCHAR, 1024> detail{};
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (true) {
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT detailLength = 0;
        // Both listing calls have this shape; the second buffer takes each entry's description or
        // attributes, which are not kept. A name longer than 511 bytes still succeeds, truncated.
        const SQLRETURN rc = fetch(env.handle(), direction, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                   &nameLength, detail.data(), static_cast<SQLSMALLINT>(detail.size()), &detailLength);
        // SQL_NO_DATA after the last entry ends the loop, as does any error, keeping the names
        // already read.
        if (!SQL_SUCCEEDED(rc))
            break;
        names << QString::fromUtf8(reinterpret_cast<const char*>(name.data()));
        direction = SQL_FETCH_NEXT;
    }
    // A name reported twice appears once in the result.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace

QStringList OdbcCatalog::Drivers()
{
    return Collect(SQLDrivers);
}

QStringList OdbcCatalog::DataSources()
{
    return Collect(SQLDataSources);
}

} // namespace platform::db
