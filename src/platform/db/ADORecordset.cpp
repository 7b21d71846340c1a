/*
 * Reads the rows of a query or of a catalogue rowset whole into a MemoryTable, then walks,
 * filters, sorts and edits them in memory. ReadQuery hands a TableSink to CADODatabase::Read,
 * while OpenSchema takes the table the database builds from its catalogue. A position with BOF and
 * EOF flags moves over the table's visible rows, and a successful filter or sort puts it back on
 * the first row. Rows of a query can be walked only while the connection stays open. Failed checks
 * throw ComError through Raise, which also records the text as the database's last error.
 */
#include "platform/db/ADORecordset.h"

#include "platform/db/ADODatabase.h"
#include "platform/db/ComError.h"
#include "platform/db/Cursor.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/RowFilter.h"

#include <QDateTime>

namespace platform::db {

using oleauto::COleDateTime;
using oleauto::Variant;

namespace {

bool IsDateType(int type)
{
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

// A value that DateTimeOfValue cannot convert gives a default COleDateTime rather than a failure.
COleDateTime ToOleDate(const QVariant& value)
{
    return DateTimeOfValue(value).value_or(COleDateTime());
}

} // namespace

CADORecordset::CADORecordset() = default;

CADORecordset::CADORecordset(CADODatabase* database) : m_database(database)
{
}

CADORecordset::~CADORecordset()
{
    Close();
}

namespace {

// Keeps every row of a read, typed.
class TableSink final : public RowSink
{
public:
    // begin runs once per run of the query, so a new table replaces any earlier one; restart drops
    // the rows of a run whose connection was lost, so they are not kept beside the rows of the
    // repeated run.
    void begin(const Cursor& cursor) override { table = std::make_unique<MemoryTable>(cursor.columns()); }
    bool row(const Cursor& cursor) override
    {
        QVariantList values;
        const int count = int(cursor.columns().size());
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(cursor.value(i));
        table->appendRow(std::move(values));
        return true;
    }
    void restart() override { table.reset(); }

    // Null when begin was never called; ReadQuery then uses a table without columns.
    std::unique_ptr<MemoryTable> table;
};

} // namespace

bool CADORecordset::Open(const QString& source, int option)
{
    const QString text = WithoutLeadingSpace(source);
    // Only openTable adds the prefix: " orders" becomes "select * from orders", while m_query
    // keeps "orders". Every other option runs the text as given.
    return ReadQuery(option == openTable ? SqlQuery(QStringLiteral("select * from ") + text) : SqlQuery(text), text);
}

bool CADORecordset::Open(const SqlQuery& query)
{
    // A query without values takes the text path with openUnknown, so its literal runs as written.
    if (!query.hasValues())
        return Open(query.literal());
    return ReadQuery(query, WithoutLeadingSpace(query.literal()));
}

bool CADORecordset::ReadQuery(const SqlQuery& query, const QString& text)
{
    Close();
    // Set before the checks, so GetQuery shows the text even when the open fails.
    m_query = text;
    if (!m_database || m_query.isEmpty())
        return false;
    // The rows are read whole: counting and moving back to the first row need no new query.
    TableSink sink;
    // Anything but Done leaves the recordset closed; rows already handed to the sink are dropped
    // with it.
    if (m_database->Read(query, sink) != ReadResult::Done)
        return false;
    m_table = sink.table ? std::move(sink.table) : std::make_unique<MemoryTable>(QStringList());
    m_fieldNames = m_table->columns();
    m_open = true;
    m_fromQuery = true;
    m_bof = false;
    // An empty result is at EOF at once, with BOF false.
    m_eof = m_table->visibleCount() == 0;
    return true;
}

bool CADORecordset::OpenSchema(int schema, const QString& table)
{
    Close();
    if (!m_database || !m_database->IsOpen())
        return false;
    // m_fromQuery stays false here, so catalogue rows can still be walked after the connection
    // closes.
    m_table = m_database->ReadSchemaRowset(schema, table);
    if (!m_table)
        return false;
    m_query.clear();
    m_fieldNames = m_table->columns();
    m_open = true;
    m_bof = false;
    m_eof = m_table->visibleCount() == 0;
    return true;
}

void CADORecordset::Close()
{
    m_table.reset();
    m_fieldCache.clear();
    m_fieldNames.clear();
    m_position = 0;
    m_open = false;
    m_fromQuery = false;
    m_eof = true;
    m_bof = true;
    m_editing = false;
}

bool CADORecordset::IsOpen() const
{
    return m_open;
}

[[noreturn]] void CADORecordset::Raise(const char* operation, const QString& detail) const
{
    // The thrown text is read back from the database, so it is the form with the secrets removed;
    // without a database the raw text is thrown.
    const QString text = QStringLiteral("%1: %2").arg(QLatin1String(operation), detail);
    if (m_database)
        m_database->SetLastError(text);
    throw ComError(m_database ? m_database->GetLastError() : text);
}

void CADORecordset::CheckOpen(const char* operation) const
{
    if (!m_open || !m_table)
        Raise(operation, QStringLiteral("The recordset is not open"));
    // The rows are already in memory, yet a closed connection still makes every walk over a
    // query's result fail.
    if (m_fromQuery && (!m_database || !m_database->IsOpen()))
        Raise(operation, QStringLiteral("The connection is not open"));
}

long CADORecordset::GetRecordCount()
{
    CheckOpen("GetRecordCount");
    return m_table->visibleCount();
}

void CADORecordset::MoveFirst()
{
    CheckOpen("MoveFirst");
    m_bof = false;
    m_position = 0;
    m_eof = m_table->visibleCount() == 0;
}

void CADORecordset::MoveNext()
{
    CheckOpen("MoveNext");
    // With 2 rows, position goes 0 to 1 (EOF false), then to 2 (EOF true); a third call raises.
    if (m_eof)
        Raise("MoveNext", QStringLiteral("Either BOF or EOF is true"));
    ++m_position;
    m_eof = m_position >= m_table->visibleCount();
}

bool CADORecordset::IsEOF()
{
    CheckOpen("IsEOF");
    return m_eof;
}

bool CADORecordset::IsBOF()
{
    CheckOpen("IsBOF");
    return m_bof;
}

int CADORecordset::GetFieldIndex(const QString& name)
{
    // Keyed by the name as asked for. A miss is cached as -1 too, so an absent name skips the loop
    // next time. Close empties the cache because the columns change.
    const auto cached = m_fieldCache.constFind(name);
    if (cached != m_fieldCache.constEnd())
        return *cached;
    int index = -1;
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    m_fieldCache.insert(name, index);
    return index;
}

QVariant CADORecordset::CurrentValue(int index)
{
    // m_position counts visible rows, after any filter and sort.
    return m_table->value(m_position, index);
}

bool CADORecordset::HasCurrentRow() const
{
    // The non-throwing form of CheckOpen plus EOF. The field getters use it to return false
    // instead of raising.
    return m_open && m_table && !m_eof && (!m_fromQuery || (m_database && m_database->IsOpen()));
}

bool CADORecordset::GetFieldValue(const QString& name, QString& value, const QString& dateFormat)
{
    return GetFieldValue(GetFieldIndex(name), value, dateFormat);
}

bool CADORecordset::GetFieldValue(int index, QString& value, const QString& dateFormat)
{
    if (index < 0 || index >= m_fieldNames.size() || !HasCurrentRow())
        return false;
    value = TextOfValue(CurrentValue(index), dateFormat);
    return true;
}

bool CADORecordset::GetFieldValue(const QString& name, COleDateTime& value)
{
    const int index = GetFieldIndex(name);
    if (index < 0 || !HasCurrentRow())
        return false;
    const QVariant v = CurrentValue(index);
    if (v.isNull()) {
        value = COleDateTime::Null();
        return true;
    }
    // A non-null value that is not a date returns false and leaves value unchanged.
    if (!IsDateType(v.metaType().id()))
        return false;
    value = ToOleDate(v);
    return true;
}

bool CADORecordset::IsFieldNull(const QString& name)
{
    const int index = GetFieldIndex(name);
    if (index < 0 || !HasCurrentRow())
        return false;
    return CurrentValue(index).isNull();
}

long CADORecordset::GetFieldActualSize(const QString& name)
{
    CheckOpen("ActualSize");
    const int index = GetFieldIndex(name);
    if (index < 0)
        Raise("ActualSize", QStringLiteral("Item cannot be found: %1").arg(name));
    if (m_eof)
        Raise("ActualSize", QStringLiteral("Either BOF or EOF is true"));
    const QVariant v = CurrentValue(index);
    if (v.isNull())
        return 0;
    // Bytes count by length, everything else by the UTF-8 length of its text; for example "é"
    // gives 2.
    if (v.metaType().id() == QMetaType::QByteArray)
        return static_cast<long>(v.toByteArray().size());
    return static_cast<long>(TextOfValue(v, {}).toUtf8().size());
}

Variant CADORecordset::GetFieldChunk(const QString& name, long count)
{
    CheckOpen("GetChunk");
    const int index = GetFieldIndex(name);
    if (index < 0)
        Raise("GetChunk", QStringLiteral("Item cannot be found: %1").arg(name));
    if (m_eof)
        Raise("GetChunk", QStringLiteral("Either BOF or EOF is true"));
    const QVariant v = CurrentValue(index);
    if (v.isNull())
        return Variant::makeNull();
    // A negative count acts as 0 and gives an empty byte or text chunk. Numbers, booleans and
    // dates come back whole whatever the count is.
    const qsizetype n = count < 0 ? 0 : count;
    switch (v.metaType().id()) {
    case QMetaType::QByteArray:
        return Variant::fromBytes(v.toByteArray().left(n));
    case QMetaType::Bool:
        return Variant::fromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Variant::fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant::fromDouble(v.toDouble());
    default:
        if (IsDateType(v.metaType().id()))
            return Variant::fromDate(ToOleDate(v));
        return Variant::fromText(TextOfValue(v, {}).left(n));
    }
}

bool CADORecordset::Edit()
{
    if (!HasCurrentRow())
        return false;
    // Only a flag; SetFieldValue writes whether or not Edit was called.
    m_editing = true;
    return true;
}

bool CADORecordset::SetFieldValue(const QString& name, const QString& value)
{
    const int index = GetFieldIndex(name);
    if (index < 0 || !HasCurrentRow())
        return false;
    // Stored as text in the memory table only; Update does not send it anywhere.
    m_table->setValue(m_position, index, value);
    return true;
}

bool CADORecordset::Update()
{
    if (!m_open)
        return false;
    m_editing = false;
    return true;
}

bool CADORecordset::CancelUpdate()
{
    if (!m_open)
        return false;
    m_editing = false;
    return true;
}

bool CADORecordset::SetFilter(const QString& filter)
{
    if (!m_open || !m_table)
        return false;
    // A blank or all-space filter shows every row again.
    if (filter.trimmed().isEmpty()) {
        m_table->clearFilter();
    } else {
        RowFilter rowFilter;
        // A filter that fails to parse keeps the previous filter and the current position.
        if (!rowFilter.parse(filter, m_fieldNames)) {
            if (m_database)
                m_database->SetLastError(QStringLiteral("Invalid filter: %1").arg(filter));
            return false;
        }
        m_table->filter([&rowFilter](const QVariantList& row) { return rowFilter.matches(row); });
    }
    m_position = 0;
    m_bof = false;
    m_eof = m_table->visibleCount() == 0;
    return true;
}

bool CADORecordset::SetSort(const QString& column)
{
    if (!m_open)
        return false;
    QString name = column.trimmed();
    // Only " ASC" is removed, so "name asc" becomes "name". "name DESC" is looked up whole and
    // fails unless a column has that exact name.
    if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
        name.chop(4);
    const int index = GetFieldIndex(name.trimmed());
    if (index < 0 || !m_table)
        return false;
    m_table->sortBy(index);
    m_position = 0;
    m_bof = false;
    m_eof = m_table->visibleCount() == 0;
    return true;
}

int CADORecordset::GetFieldCount() const
{
    return static_cast<int>(m_fieldNames.size());
}

QString CADORecordset::GetFieldName(int index) const
{
    // An index out of range gives an empty name.
    return m_fieldNames.value(index);
}

} // namespace platform::db
