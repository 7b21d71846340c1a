#include "platform/db/ADORecordset.h"

#include "platform/db/ADODatabase.h"
#include "platform/db/ComError.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/PgRawResult.h"
#include "platform/db/RowFilter.h"
#include "platform/db/SchemaRowsets.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace platform::db {

using oleauto::COleDateTime;
using oleauto::Variant;

namespace {

bool isDateType(int type)
{
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

COleDateTime toOleDate(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return COleDateTime(value.toDate().startOfDay());
    case QMetaType::QTime: {
        COleDateTime t;
        const QTime time = value.toTime();
        t.SetTime(time.hour(), time.minute(), time.second());
        return t;
    }
    default:
        return COleDateTime(value.toDateTime());
    }
}

QString toText(const QVariant& value, const QString& dateFormat)
{
    if (value.isNull())
        return {};
    const int type = value.metaType().id();
    if (isDateType(type))
        return toOleDate(value).Format(dateFormat.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : dateFormat);
    switch (type) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace

CADORecordset::CADORecordset() = default;

CADORecordset::CADORecordset(CADODatabase* database) : m_database(database) {}

CADORecordset::~CADORecordset()
{
    Close();
}

bool CADORecordset::Open(const QString& source, int option)
{
    Close();
    qsizetype start = 0;
    while (start < source.size() && source.at(start).isSpace())
        ++start;
    m_query = source.mid(start);
    if (!m_database || m_query.isEmpty() || !m_database->Reconnect())
        return false;

    const QString sql = option == openTable ? QStringLiteral("select * from ") + m_query : m_query;
    // A scrollable result: the driver then knows the row count and MoveFirst needs no new query.
    auto query = std::make_unique<QSqlQuery>(m_database->database());
    query->setForwardOnly(false);
    if (!query->exec(sql)) {
        m_database->setLastError(query->lastError().text());
        return false;
    }
    const QSqlRecord record = query->record();
    for (int i = 0; i < record.count(); ++i) {
        m_fieldNames << record.fieldName(i);
        const int type = record.field(i).metaType().id();
        m_dateColumns.push_back(isDateType(type));
        m_plainColumns.push_back(type == QMetaType::QString || type == QMetaType::Int || type == QMetaType::LongLong
                                 || type == QMetaType::Short);
    }
    if (auto raw = PgRawResult::of(*query))
        m_raw = std::make_unique<PgRawResult>(*raw);
    m_sql = std::move(query);
    m_open = true;
    m_bof = false;
    m_eof = !m_sql->isSelect() || !m_sql->first();
    if (m_eof && m_sql->lastError().isValid()) {
        m_database->setLastError(m_sql->lastError().text());
        Close();
        return false;
    }
    return true;
}

bool CADORecordset::OpenSchema(int schema, const QString& table)
{
    Close();
    if (!m_database || !m_database->IsOpen())
        return false;
    QString error;
    if (schema == schemaTables)
        m_table = ReadTablesRowset(m_database->database(), m_database->GetDriverName(), m_database->odbcHandle(), error);
    else if (schema == schemaColumns)
        m_table = ReadColumnsRowset(m_database->database(), m_database->GetDriverName(), m_database->odbcHandle(),
                                    table, error);
    else
        error = QStringLiteral("Schema %1 is not supported").arg(schema);
    if (!m_table) {
        m_database->setLastError(QStringLiteral("OpenSchema: ") + error);
        return false;
    }
    m_query.clear();
    m_fieldNames = m_table->columns();
    m_open = true;
    m_count = 0;
    m_bof = false;
    m_eof = m_table->visibleCount() == 0;
    return true;
}

void CADORecordset::Close()
{
    m_raw.reset();
    m_dateColumns.clear();
    m_plainColumns.clear();
    m_sql.reset();
    m_table.reset();
    m_fieldCache.clear();
    m_fieldNames.clear();
    m_count = -1;
    m_position = 0;
    m_open = false;
    m_eof = true;
    m_bof = true;
    m_editing = false;
}

bool CADORecordset::IsOpen() const
{
    return m_open;
}

[[noreturn]] void CADORecordset::raise(const char* operation, const QString& detail) const
{
    const QString text = QStringLiteral("%1: %2").arg(QLatin1String(operation), detail);
    if (m_database)
        m_database->setLastError(text);
    throw ComError(m_database ? m_database->GetLastError() : text);
}

void CADORecordset::checkOpen(const char* operation) const
{
    if (!m_open)
        raise(operation, QStringLiteral("The recordset is not open"));
    if (m_sql && (!m_database || !m_database->IsOpen() || !m_sql->isActive()))
        raise(operation, QStringLiteral("The connection is not open"));
}

long CADORecordset::GetRecordCount()
{
    checkOpen("GetRecordCount");
    if (m_table)
        return m_table->visibleCount();
    if (m_count >= 0)
        return m_count;
    if (!m_sql->isSelect())
        return m_count = 0;
    const int size = m_sql->size();
    if (size >= 0)
        return m_count = size;
    // The driver cannot tell: walk to the end, then back to the first row.
    long count = 0;
    if (m_sql->first()) {
        count = 1;
        while (m_sql->next())
            ++count;
    }
    if (m_sql->lastError().isValid())
        raise("GetRecordCount", m_sql->lastError().text());
    m_count = count;
    m_bof = false;
    m_eof = !m_sql->first();
    return m_count;
}

void CADORecordset::MoveFirst()
{
    checkOpen("MoveFirst");
    m_bof = false;
    if (m_table) {
        m_position = 0;
        m_eof = m_table->visibleCount() == 0;
        return;
    }
    m_eof = !m_sql->isSelect() || !m_sql->first();
    if (m_eof && m_sql->lastError().isValid())
        raise("MoveFirst", m_sql->lastError().text());
}

void CADORecordset::MoveNext()
{
    checkOpen("MoveNext");
    if (m_eof)
        raise("MoveNext", QStringLiteral("Either BOF or EOF is true"));
    if (m_table) {
        ++m_position;
        m_eof = m_position >= m_table->visibleCount();
        return;
    }
    if (!m_sql->next()) {
        // The end of the rows, or a failure such as a lost connection.
        if (m_sql->lastError().isValid() || !m_sql->isActive())
            raise("MoveNext", m_sql->lastError().text());
        m_eof = true;
    }
}

bool CADORecordset::IsEOF()
{
    checkOpen("IsEOF");
    return m_eof;
}

bool CADORecordset::IsBOF()
{
    checkOpen("IsBOF");
    return m_bof;
}

int CADORecordset::GetFieldIndex(const QString& name)
{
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

QVariant CADORecordset::currentValue(int index)
{
    if (m_table)
        return m_table->value(m_position, index);
    return m_sql->value(index);
}

bool CADORecordset::hasCurrentRow() const
{
    if (!m_open || m_eof)
        return false;
    return !m_sql || (m_database && m_database->IsOpen() && m_sql->isActive());
}

bool CADORecordset::GetFieldValue(const QString& name, QString& value, const QString& dateFormat)
{
    return GetFieldValue(GetFieldIndex(name), value, dateFormat);
}

bool CADORecordset::fastDate(int index, COleDateTime& value, bool& isNull)
{
    if (!m_raw || m_table || !m_sql || index >= static_cast<int>(m_dateColumns.size()) || !m_dateColumns[index])
        return false;
    const int row = m_sql->at();
    if (row < 0)
        return false;
    isNull = m_raw->isNull(row, index);
    if (isNull) {
        value = COleDateTime::Null();
        return true;
    }
    const auto parsed = m_raw->dateTime(row, index);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

bool CADORecordset::GetFieldValue(int index, QString& value, const QString& dateFormat)
{
    if (index < 0 || index >= m_fieldNames.size() || !hasCurrentRow())
        return false;
    if (m_raw && !m_table && m_plainColumns[index] && m_sql->at() >= 0) {
        value = m_raw->text(m_sql->at(), index);
        return true;
    }
    COleDateTime date;
    bool isNull = false;
    if (fastDate(index, date, isNull)) {
        value = isNull ? QString() : date.Format(dateFormat.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : dateFormat);
        return true;
    }
    value = toText(currentValue(index), dateFormat);
    return true;
}

bool CADORecordset::GetFieldValue(const QString& name, COleDateTime& value)
{
    const int index = GetFieldIndex(name);
    if (index < 0 || !hasCurrentRow())
        return false;
    bool isNull = false;
    if (fastDate(index, value, isNull))
        return true;
    const QVariant v = currentValue(index);
    if (v.isNull()) {
        value = COleDateTime::Null();
        return true;
    }
    if (!isDateType(v.metaType().id()))
        return false;
    value = toOleDate(v);
    return true;
}

bool CADORecordset::IsFieldNull(const QString& name)
{
    const int index = GetFieldIndex(name);
    if (index < 0 || !hasCurrentRow())
        return false;
    if (m_raw && !m_table && m_sql->at() >= 0)
        return m_raw->isNull(m_sql->at(), index);
    return currentValue(index).isNull();
}

long CADORecordset::GetFieldActualSize(const QString& name)
{
    checkOpen("ActualSize");
    const int index = GetFieldIndex(name);
    if (index < 0)
        raise("ActualSize", QStringLiteral("Item cannot be found: %1").arg(name));
    if (m_eof)
        raise("ActualSize", QStringLiteral("Either BOF or EOF is true"));
    const QVariant v = currentValue(index);
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QByteArray)
        return static_cast<long>(v.toByteArray().size());
    return static_cast<long>(toText(v, {}).toUtf8().size());
}

Variant CADORecordset::GetFieldChunk(const QString& name, long count)
{
    checkOpen("GetChunk");
    const int index = GetFieldIndex(name);
    if (index < 0)
        raise("GetChunk", QStringLiteral("Item cannot be found: %1").arg(name));
    if (m_eof)
        raise("GetChunk", QStringLiteral("Either BOF or EOF is true"));
    const QVariant v = currentValue(index);
    if (v.isNull())
        return Variant::makeNull();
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
        if (isDateType(v.metaType().id()))
            return Variant::fromDate(toOleDate(v));
        return Variant::fromText(toText(v, {}).left(n));
    }
}

void CADORecordset::materialise()
{
    if (m_table || !m_sql)
        return;
    auto table = std::make_unique<MemoryTable>(m_fieldNames);
    const int at = m_sql->at();
    if (m_sql->isSelect() && m_sql->first()) {
        do {
            QVariantList row;
            row.reserve(m_fieldNames.size());
            for (int i = 0; i < m_fieldNames.size(); ++i)
                row.append(m_sql->value(i));
            table->appendRow(std::move(row));
        } while (m_sql->next());
    }
    if (m_sql->lastError().isValid())
        raise("Fetch", m_sql->lastError().text());
    // Keeps the position: the rows are the same, in the same order.
    m_position = m_eof ? table->visibleCount() : (at >= 0 ? at : 0);
    m_table = std::move(table);
    m_raw.reset();
    m_sql.reset();
}

bool CADORecordset::Edit()
{
    if (!hasCurrentRow())
        return false;
    materialise();
    m_editing = true;
    return true;
}

bool CADORecordset::SetFieldValue(const QString& name, const QString& value)
{
    const int index = GetFieldIndex(name);
    if (index < 0 || !hasCurrentRow())
        return false;
    materialise();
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
    if (!m_open)
        return false;
    materialise();
    if (filter.trimmed().isEmpty()) {
        m_table->clearFilter();
    } else {
        RowFilter rowFilter;
        if (!rowFilter.parse(filter, m_fieldNames)) {
            if (m_database)
                m_database->setLastError(QStringLiteral("Invalid filter: %1").arg(filter));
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
    if (name.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive))
        name.chop(4);
    const int index = GetFieldIndex(name.trimmed());
    if (index < 0)
        return false;
    materialise();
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
    return m_fieldNames.value(index);
}

} // namespace platform::db
