/*
 * Collects PostgreSQL COPY text in a buffer and writes it to the device once the buffer reaches 1
 * MiB. begin() writes the COPY header and end() the terminating line. Fields are appended one by
 * one, with separate() putting a tab before every field but the first, and nextRow() ends each
 * row. m_ok becomes false after any short write. The destructor ends and flushes too, but only
 * finish() returns that status.
 */
#include "CopyWriter.h"

#include <QIODevice>

namespace {
// Checked only after a row ends or a whole piece is written, so a single long row can push the
// buffer past this size.
constexpr qsizetype kFlushSize = 1 << 20;
}

CopyWriter::~CopyWriter()
{
    end();
    flush();
}

// Only backslash, tab, newline and carriage return are escaped; all other UTF-8 bytes pass
// through. For example, "a<TAB>b" becomes "a\tb" with a literal backslash.
QByteArray CopyWriter::escape(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void CopyWriter::begin(const QString& table, const QStringList& columns)
{
    // Any earlier table is closed first, so begin() can follow begin() directly.
    end();
    write("COPY " + table.toUtf8() + " (" + columns.join(QStringLiteral(", ")).toUtf8() + ") FROM STDIN;\n");
    m_inTable = true;
}

void CopyWriter::end()
{
    if (!m_inTable)
        return;
    // An unfinished row gets its newline first, because the terminator must stand on a line of its
    // own.
    if (m_rowStarted)
        nextRow();
    write("\\.\n");
    m_inTable = false;
}

void CopyWriter::statement(const QString& sql)
{
    end();
    write(sql.toUtf8() + '\n');
}

void CopyWriter::separate()
{
    if (m_rowStarted)
        m_buffer += '\t';
    m_rowStarted = true;
}

CopyWriter& CopyWriter::field(const QString& text)
{
    separate();
    m_buffer += escape(text);
    return *this;
}

CopyWriter& CopyWriter::field(const std::optional<QString>& text)
{
    return text ? field(*text) : null();
}

CopyWriter& CopyWriter::field(qint64 number)
{
    separate();
    m_buffer += QByteArray::number(number);
    return *this;
}

CopyWriter& CopyWriter::field(const std::optional<int>& number)
{
    return number ? field(static_cast<qint64>(*number)) : null();
}

CopyWriter& CopyWriter::field(const QDateTime& time)
{
    separate();
    // Written without a zone or milliseconds; the text's meaning depends on the column type and
    // server settings.
    m_buffer += time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    return *this;
}

CopyWriter& CopyWriter::field(const std::optional<QDateTime>& time)
{
    return time ? field(*time) : null();
}

CopyWriter& CopyWriter::bytes(const std::optional<QByteArray>& data)
{
    if (!data)
        return null();
    separate();
    // bytea's hex input; COPY's own escaping doubles the backslash.
    m_buffer += "\\\\x";
    // Lowercase hex digits. An empty array gives just the prefix, an empty bytea, which is
    // different from \N.
    m_buffer += data->toHex();
    return *this;
}

CopyWriter& CopyWriter::null()
{
    separate();
    // COPY's NULL marker; an empty string field is written as nothing between two tabs.
    m_buffer += "\\N";
    return *this;
}

void CopyWriter::nextRow()
{
    m_buffer += '\n';
    m_rowStarted = false;
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void CopyWriter::write(const QByteArray& data)
{
    m_buffer += data;
    if (m_buffer.size() >= kFlushSize)
        flush();
}

bool CopyWriter::finish()
{
    end();
    flush();
    return m_ok;
}

void CopyWriter::flush()
{
    if (m_buffer.isEmpty())
        return;
    // The buffer is discarded even after a short write; m_ok stays false for good, while later
    // data is still written.
    if (m_out->write(m_buffer) != m_buffer.size())
        m_ok = false;
    m_buffer.clear();
}
