#include "browser/core/RowStore.h"

#include "browser/core/ListColumns.h"

namespace browser {

namespace {

bool TwoDigits(const QChar* s, int& value)
{
    if (!s[0].isDigit() || !s[1].isDigit() || s[0].unicode() > '9' || s[1].unicode() > '9')
        return false;
    value = (s[0].unicode() - '0') * 10 + (s[1].unicode() - '0');
    return true;
}

// "%Y-%m-%d %H:%M" as date and minute; false for any other text.
bool PackTime(const QString& text, std::int32_t& date, std::uint16_t& minute)
{
    if (text.size() != 16 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-') || text[10] != QLatin1Char(' ')
        || text[13] != QLatin1Char(':'))
        return false;
    int c = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
    const QChar* s = text.constData();
    if (!TwoDigits(s, c) || !TwoDigits(s + 2, y) || !TwoDigits(s + 5, mo) || !TwoDigits(s + 8, d)
        || !TwoDigits(s + 11, h) || !TwoDigits(s + 14, mi) || c * 100 + y == 0 || h > 23 || mi > 59)
        return false;
    date = (c * 100 + y) * 10000 + mo * 100 + d;
    minute = std::uint16_t(h * 60 + mi);
    return RowStore::timeText(date, minute) == text;
}

} // namespace

RowStore::RowStore()
{
    m_texts.emplace_back();
}

QString RowStore::timeText(std::int32_t date, std::uint16_t minute)
{
    char buffer[17];
    const int y = date / 10000, mo = date / 100 % 100, d = date % 100, h = minute / 60, mi = minute % 60;
    const int values[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, -1,     mo / 10, mo % 10, -1,
                          d / 10,   d % 10,       -2,          h / 10, h % 10, -3,      mi / 10, mi % 10};
    for (int i = 0; i < 16; ++i)
        buffer[i] = values[i] >= 0 ? char('0' + values[i]) : values[i] == -1 ? '-' : values[i] == -2 ? ' ' : ':';
    buffer[16] = 0;
    return QString::fromLatin1(buffer, 16);
}

template<typename Decode> RowStore::TextId RowStore::find(Index& index, std::string_view bytes, Decode decode)
{
    if (bytes.empty())
        return 0;
    const auto found = index.find(bytes);
    if (found != index.end())
        return found->second;
    const auto id = TextId(m_texts.size());
    m_texts.push_back(decode(bytes));
    index.emplace(std::string(bytes), id);
    return id;
}

RowStore::TextId RowStore::internUtf8(std::string_view bytes)
{
    return find(m_utf8, bytes, [](std::string_view b) { return QString::fromUtf8(b.data(), qsizetype(b.size())); });
}

RowStore::TextId RowStore::internUtf16(std::string_view bytes)
{
    return find(m_utf16, bytes, [](std::string_view b) {
        return QString(reinterpret_cast<const QChar*>(b.data()), qsizetype(b.size() / sizeof(QChar)));
    });
}

RowStore::TextId RowStore::intern(const QString& text)
{
    return internUtf16(
        std::string_view(reinterpret_cast<const char*>(text.constData()), std::size_t(text.size()) * sizeof(QChar)));
}

void RowStore::append(const RowData& row)
{
    PackedRow packed;
    if (row.m_strDateTime.isEmpty()) {
        packed.date = 0;
    } else if (!PackTime(row.m_strDateTime, packed.date, packed.minute)) {
        packed.date = -1;
        packed.texts[SlotDateTime] = intern(row.m_strDateTime);
    }
    packed.texts[SlotEvent] = intern(row.m_strEvent);
    packed.texts[SlotEventText] = intern(row.m_strEventText);
    packed.texts[SlotName] = intern(row.m_strName);
    packed.texts[SlotCard] = intern(row.m_strCard);
    packed.texts[SlotTerminal] = intern(row.m_strTerminal);
    packed.texts[SlotTerminalText] = intern(row.m_strTerminalText);
    packed.texts[SlotDoor] = intern(row.m_strDoor);
    m_rows.push_back(packed);
}

QString RowStore::rowText(const PackedRow& row, int slot) const
{
    if (slot == SlotDateTime) {
        if (row.date == 0)
            return {};
        if (row.date < 0)
            return m_texts[row.texts[SlotDateTime]];
        return timeText(row.date, row.minute);
    }
    return m_texts[row.texts[slot]];
}

RowData RowStore::at(std::size_t index) const
{
    const PackedRow& row = m_rows.at(index);
    return RowData{rowText(row, SlotDateTime),     rowText(row, SlotEvent), rowText(row, SlotEventText),
                   rowText(row, SlotName),         rowText(row, SlotCard),  rowText(row, SlotTerminal),
                   rowText(row, SlotTerminalText), rowText(row, SlotDoor)};
}

std::optional<RowData> RowStore::find(std::size_t index) const
{
    if (index >= m_rows.size())
        return std::nullopt;
    return at(index);
}

QString RowStore::columnText(std::size_t index, int column) const
{
    if (index >= m_rows.size())
        return {};
    const PackedRow& row = m_rows[index];
    switch (column) {
    case ColumnDateTime:
        return rowText(row, SlotDateTime);
    case ColumnName:
        return rowText(row, SlotName);
    case ColumnMediaId:
        return rowText(row, SlotCard);
    case ColumnEvent:
        return rowText(row, SlotEvent);
    case ColumnTerminal:
        return rowText(row, SlotTerminal);
    default:
        return {};
    }
}

void RowStore::clear()
{
    std::vector<PackedRow>().swap(m_rows);
    std::vector<QString>(1).swap(m_texts);
    Index().swap(m_utf8);
    Index().swap(m_utf16);
}

std::size_t RowStore::memoryBytes() const
{
    // A QString's buffer: a header of about 16 bytes, the characters and the terminating zero; a key
    // of the index: its bytes and the node around them.
    std::size_t bytes = m_rows.capacity() * sizeof(PackedRow) + m_texts.capacity() * sizeof(QString);
    for (const QString& text : m_texts)
        bytes += text.isEmpty() ? 0 : 16 + (text.size() + 1) * sizeof(QChar);
    for (const Index* index : {&m_utf8, &m_utf16}) {
        bytes += index->bucket_count() * sizeof(void*);
        for (const auto& [key, id] : *index)
            bytes += sizeof(std::string) + sizeof(TextId) + 2 * sizeof(void*) + (key.size() > 15 ? key.size() + 1 : 0);
    }
    return bytes;
}

} // namespace browser
