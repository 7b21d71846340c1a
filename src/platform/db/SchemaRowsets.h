// The tables and columns schema rowsets, read from each driver's own catalogue.
#pragma once

#include <QString>

#include <memory>

class QSqlDatabase;

namespace platform::db {

class MemoryTable;

// Tables: TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE", "VIEW", "SYSTEM TABLE", "SYSTEM VIEW",
// "LOCAL TEMPORARY"). Columns: TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, in table and
// column order; table, when not empty, keeps only the tables of exactly that name. Names are as the
// database spells them. odbcHandle is the connection's HDBC for QODBC. Null, with error set, when the
// catalogue cannot be read.
std::unique_ptr<MemoryTable> ReadTablesRowset(const QSqlDatabase& db, const QString& driver, void* odbcHandle,
                                              QString& error);
std::unique_ptr<MemoryTable> ReadColumnsRowset(const QSqlDatabase& db, const QString& driver, void* odbcHandle,
                                               const QString& table, QString& error);

} // namespace platform::db
