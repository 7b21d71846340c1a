// libpq, opened on first use rather than linked: the program starts without it and its dependencies.
// Its functions are resolved into one table. A PGconn exists only once Qt's PostgreSQL driver has
// loaded libpq, so a cursor over a PGconn always finds it.
#pragma once

#include <libpq-fe.h>

namespace platform::db {

#define QUORVANEL_PQ_FUNCTIONS(X)                                                                                      \
    X(PQcancel)                                                                                                        \
    X(PQclear)                                                                                                         \
    X(PQconsumeInput)                                                                                                  \
    X(PQerrorMessage)                                                                                                  \
    X(PQfname)                                                                                                         \
    X(PQfreeCancel)                                                                                                    \
    X(PQfreemem)                                                                                                       \
    X(PQftype)                                                                                                         \
    X(PQgetCancel)                                                                                                     \
    X(PQgetResult)                                                                                                     \
    X(PQgetisnull)                                                                                                     \
    X(PQgetlength)                                                                                                     \
    X(PQgetvalue)                                                                                                      \
    X(PQisBusy)                                                                                                        \
    X(PQnfields)                                                                                                       \
    X(PQresultErrorField)                                                                                              \
    X(PQresultErrorMessage)                                                                                            \
    X(PQresultStatus)                                                                                                  \
    X(PQsendPrepare)                                                                                                   \
    X(PQsendQuery)                                                                                                     \
    X(PQsendQueryPrepared)                                                                                             \
    X(PQsetSingleRowMode)                                                                                              \
    X(PQsocket)                                                                                                        \
    X(PQstatus)                                                                                                        \
    X(PQunescapeBytea)

struct PqFunctions
{
#define QUORVANEL_PQ_MEMBER(name) decltype(&::name) name = nullptr;
    QUORVANEL_PQ_FUNCTIONS(QUORVANEL_PQ_MEMBER)
#undef QUORVANEL_PQ_MEMBER
};

// The table, libpq opened at the first call (of any thread); nullptr, logged once, when it cannot be
// opened or lacks a function.
const PqFunctions* PqLibrary();

} // namespace platform::db
