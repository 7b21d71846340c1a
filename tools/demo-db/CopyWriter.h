// Writes table data in the text format of PostgreSQL's COPY ... FROM STDIN.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

class CopyWriter
{
public:
    explicit CopyWriter(QIODevice* out) : m_out(out) {}
    ~CopyWriter();
    CopyWriter(const CopyWriter&) = delete;
    CopyWriter& operator=(const CopyWriter&) = delete;

    // Starts the data of a table; the previous table's data ends.
    void begin(const QString& table, const QStringList& columns);
    void end();

    // Fields of the current row, in column order; nextRow() ends the row.
    CopyWriter& field(const QString& text);
    CopyWriter& field(const std::optional<QString>& text);
    CopyWriter& field(qint64 number);
    CopyWriter& field(const std::optional<int>& number);
    CopyWriter& field(const QDateTime& time);
    CopyWriter& field(const std::optional<QDateTime>& time);
    CopyWriter& bytes(const std::optional<QByteArray>& data);
    CopyWriter& null();
    void nextRow();

    // A plain SQL statement between tables.
    void statement(const QString& sql);

    // Ends the current table and writes out what is buffered; false when a write failed.
    bool finish();

    static QByteArray escape(const QString& text);

private:
    void separate();
    void write(const QByteArray& data);
    void flush();

    QIODevice* m_out;
    QByteArray m_buffer;
    bool m_inTable = false;
    bool m_rowStarted = false;
    bool m_ok = true;
};
