// A query result over QtSql with the operations of the ADO recordset the program relies on.
#pragma once

#include "platform/db/SqlQuery.h"
#include "platform/oleauto/OleDateTime.h"
#include "platform/oleauto/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform::db {

class CADODatabase;
class MemoryTable;

class CADORecordset
{
public:
    enum cadoOpenEnum { openUnknown = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };
    enum cadoSchema { schemaColumns = 4, schemaTables = 20 };

    CADORecordset();
    explicit CADORecordset(CADODatabase* database);
    ~CADORecordset();
    CADORecordset(const CADORecordset&) = delete;
    CADORecordset& operator=(const CADORecordset&) = delete;

    // Runs the query (leading white space removed and kept for GetQuery) and reads its rows. False on
    // any failure, also when the database cannot be opened; no message. A connection found lost is
    // opened again and the query runs once more.
    bool Open(const QString& source, int option = openUnknown);
    // The same for a query with values apart from its text; GetQuery gives it with the values written in.
    bool Open(const SqlQuery& query);
    // Schema rowsets from the driver's catalogue: tables (TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE) or
    // columns (TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION). A non-empty table restricts
    // the rows to the tables of exactly that name. False when the catalogue cannot be read.
    bool OpenSchema(int schema, const QString& table = {});
    void Close();
    bool IsOpen() const;

    // These raise ComError on a failure, such as a closed result.
    long GetRecordCount();
    void MoveFirst();
    void MoveNext();
    bool IsEOF();
    bool IsBOF();

    // Fields are found by name without regard to case.
    // NULL gives an empty text, whole numbers decimal, dates by dateFormat ("%Y-%m-%d %H:%M:%S"
    // when empty). False and value unchanged on a failure such as a missing column.
    bool GetFieldValue(const QString& name, QString& value, const QString& dateFormat = {});
    bool GetFieldValue(int index, QString& value, const QString& dateFormat = {});
    // NULL gives the null status; another type or a failure gives false, value unchanged.
    bool GetFieldValue(const QString& name, oleauto::COleDateTime& value);
    // True only for a NULL value; false also on a failure.
    bool IsFieldNull(const QString& name);
    // The column index, -1 when the result has no such column.
    int GetFieldIndex(const QString& name);

    // Raw field access; both raise ComError on a missing column or a closed result.
    // Length in bytes (bytes, or UTF-8 bytes of a text); 0 for NULL.
    long GetFieldActualSize(const QString& name);
    // Up to count bytes: 0x2011 for a byte column, a text variant for a text, another for the rest.
    oleauto::Variant GetFieldChunk(const QString& name, long count);

    // On the fetched rows in memory; the database is not changed. False when nothing is open.
    bool Edit();
    bool SetFieldValue(const QString& name, const QString& value);
    bool Update();
    bool CancelUpdate();
    // Filter: comparisons (=, <>, <, >, <=, >=) of a column with a quoted text or a number,
    // joined with and / or and parentheses. An empty text removes the filter. Moves to the first row.
    bool SetFilter(const QString& filter);
    // Ascending by the column. Moves to the first row.
    bool SetSort(const QString& column);

    int GetFieldCount() const;
    QString GetFieldName(int index) const;
    QString GetQuery() const { return m_query; }

private:
    QVariant CurrentValue(int index);
    bool HasCurrentRow() const;
    void CheckOpen(const char* operation) const;
    bool ReadQuery(const SqlQuery& query, const QString& text);
    [[noreturn]] void Raise(const char* operation, const QString& detail) const;

    CADODatabase* m_database = nullptr;
    QString m_query;
    std::unique_ptr<MemoryTable> m_table; // the rows of the result or of the schema rowset
    QHash<QString, int> m_fieldCache;     // names as asked for -> column index
    QStringList m_fieldNames;
    long m_position = 0; // visible row of m_table
    bool m_editing = false;
    bool m_open = false;
    bool m_fromQuery = false; // the rows of a query: walking them needs the connection open
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace platform::db
