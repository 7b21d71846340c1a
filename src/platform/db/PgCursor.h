// A cursor over libpq: the query sent without blocking, rows taken one by one as they arrive, every
// wait bounded by the call's limit, which each arrival of data moves on.
#pragma once

#include "platform/db/Cursor.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <vector>

namespace platform::db {

class CallLimit;

// The statements prepared on one connection, by their text; made anew for another connection.
class PgStatements
{
public:
    void clear();

private:
    friend class PgCursor;
    void* m_conn = nullptr;
    QHash<QString, QByteArray> m_names;
    int m_count = 0;
};

class PgCursor final : public Cursor
{
public:
    // conn is a PGconn with no query running; it and limit must outlive the cursor.
    PgCursor(void* conn, CallLimit& limit);
    ~PgCursor() override;
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;

    // Sends sql and waits for its first row; false on a failure.
    bool start(const QString& sql);
    // The same for a text with $1 … $n whose values go apart from it: the text is prepared once per
    // connection (statements keeps its name), so the server plans it once.
    bool start(const QString& text, const QStringList& values, PgStatements& statements);
    bool next() override;
    // Ends the query if rows are still coming (cancelled, the rest read away); a connection that cannot
    // be brought back to rest counts as lost.
    void finish() override;
    bool connectionAlive() override;
    Cell cell(int column) const override;
    std::optional<oleauto::COleDateTime> dateTime(int column) const override;
    QVariant value(int column) const override;

    // The text of a libpq date, time or time stamp as the server writes it in ISO style; nullopt for
    // another form.
    static std::optional<oleauto::COleDateTime> parseDateTime(const char* text, bool withZone);

private:
    bool takeFirstRow();
    bool prepare(const QByteArray& name, const QString& text, int count);
    bool execute(const QByteArray& name, const QStringList& values);
    void reset();
    bool waitForResult();
    void* takeResult();
    bool handleResult(void* result);
    void failFromResult(void* result);
    void failFromConnection(const QString& prefix);

    void* m_conn;
    CallLimit& m_limit;
    std::function<void()> m_cancel; // asks the server to end the statement
    void* m_result = nullptr;       // the PGresult of the current row
    bool m_pendingRow = false;      // the first row, taken by start(), is not handed out yet
    bool m_running = false;         // results of the query may still come
    bool m_atEnd = false;
    std::vector<unsigned> m_types; // the columns' type oids
    QString m_sqlState;            // of the last failure the server reported
};

} // namespace platform::db
