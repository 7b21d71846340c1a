/*
 * Holds the rows of one refresh in fixed chunks of PackedRow. Each row keeps text ids, plus a
 * packed date and minute when its time has the usual form. Texts are interned through two
 * open-addressing indexes, one keyed by UTF-8 bytes and one by UTF-16 code units. Both hand out
 * ids into the shared m_texts, whose entry 0 is the empty text. Readers rebuild RowData or single
 * column texts from ids and the packed time, and clear returns the store to its just-constructed
 * state.
 */
#include "browser/core/RowStore.h"

#include "browser/core/ListColumns.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace browser {

namespace {

// A fast hash of short texts, eight bytes at a time; equal bytes are still compared in full.
std::uint64_t HashBytes(std::string_view bytes)
{
    constexpr std::uint64_t k1 = 0x9e3779b97f4a7c15ull, k2 = 0xbf58476d1ce4e5b9ull, k3 = 0x94d049bb133111ebull;
    // Mixing in the length first makes texts whose bytes differ only by trailing zero padding hash
    // differently.
    std::uint64_t h = k1 ^ bytes.size();
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * k2;
        h ^= h >> 31;
    }
    // The last one to seven bytes are zero-extended into one word and mixed with a different
    // multiplier.
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = (h ^ word) * k3;
        h ^= h >> 29;
    }
    h *= k2;
    return h ^ (h >> 32);
}

bool TwoDigits(const QChar* s, int& value)
{
    // isDigit also accepts digits of other scripts, so the code-point checks limit both characters
    // to ASCII.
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
    // Year 0000 is refused, because date 0 marks a row without a time. Example: "14:07" gives
    // minute 14 * 60 + 7 = 847.
    if (!TwoDigits(s, c) || !TwoDigits(s + 2, y) || !TwoDigits(s + 5, mo) || !TwoDigits(s + 8, d)
        || !TwoDigits(s + 11, h) || !TwoDigits(s + 14, mi) || c * 100 + y == 0 || h > 23 || mi > 59)
        return false;
    date = (c * 100 + y) * 10000 + mo * 100 + d;
    minute = std::uint16_t(h * 60 + mi);
    // Rebuilding the text and comparing it keeps only texts that timeText reproduces exactly. Any
    // other text stays a string, so nothing is lost.
    return RowStore::timeText(date, minute) == text;
}

} // namespace

RowStore::RowStore()
{
    // Id 0 must be the empty text: find returns 0 for empty bytes, and a zeroed PackedRow reads as
    // empty.
    m_texts.emplace_back();
}

QString RowStore::timeText(std::int32_t date, std::uint16_t minute)
{
    char buffer[17];
    // The date is split as yyyymmdd and the minute as hour * 60 + minute. -1, -2 and -3 in values
    // stand for '-', ' ' and ':'.
    const int y = date / 10000, mo = date / 100 % 100, d = date % 100, h = minute / 60, mi = minute % 60;
    const int values[] = {y / 1000, y / 100 % 10, y / 10 % 10, y % 10, -1,     mo / 10, mo % 10, -1,
                          d / 10,   d % 10,       -2,          h / 10, h % 10, -3,      mi / 10, mi % 10};
    for (int i = 0; i < 16; ++i)
        buffer[i] = values[i] >= 0 ? char('0' + values[i]) : values[i] == -1 ? '-' : values[i] == -2 ? ' ' : ':';
    buffer[16] = 0;
    return QString::fromLatin1(buffer, 16);
}

template<bool Utf16, typename Decode>
RowStore::TextId RowStore::find(Index& index, std::string_view bytes, Decode decode)
{
    // Empty bytes never enter the index. They map straight to id 0.
    if (bytes.empty())
        return 0;
    // The table size stays a power of two, starting at 256 and doubling in grow, so masking
    // replaces the modulo.
    if (index.table.empty())
        index.table.resize(256);
    const auto hash = std::uint32_t(HashBytes(bytes));
    const std::size_t mask = index.table.size() - 1;
    std::size_t at = hash & mask;
    // Linear probing stops at the first free slot. The table is never more than half full, so a
    // free slot always exists.
    for (;; at = (at + 1) & mask) {
        const IndexSlot& slot = index.table[at];
        if (slot.id == 0)
            break;
        if (slot.hash != hash)
            continue;
        if constexpr (Utf16) {
            const QString& text = m_texts[slot.id];
            // The UTF-16 index keeps no bytes of its own and compares against the stored text's
            // characters.
            if (std::size_t(text.size()) * sizeof(QChar) == bytes.size()
                && std::memcmp(text.constData(), bytes.data(), bytes.size()) == 0)
                return slot.id;
        } else if (slot.size == bytes.size()
                   && std::memcmp(index.keys.data() + slot.offset, bytes.data(), slot.size) == 0) {
            return slot.id;
        }
    }
    // at is now the free slot that ended the probe, so the new text takes that slot.
    const auto id = TextId(m_texts.size());
    m_texts.push_back(decode(bytes));
    IndexSlot& slot = index.table[at];
    slot.hash = hash;
    slot.id = id;
    if constexpr (!Utf16) {
        slot.offset = std::uint32_t(index.keys.size());
        slot.size = std::uint32_t(bytes.size());
        index.keys.append(bytes);
    }
    // The table grows once more than half of its slots are used. Example: the 129th text in 256
    // slots doubles the table to 512.
    if (++index.count * 2 > index.table.size())
        grow(index);
    return id;
}

// Twice the table, each text placed again by its hash.
void RowStore::grow(Index& index)
{
    // Slots keep their 32-bit hash, so reinsertion needs no rehash of the bytes.
    std::vector<IndexSlot> table(index.table.size() * 2);
    const std::size_t mask = table.size() - 1;
    for (const IndexSlot& slot : index.table) {
        if (slot.id == 0)
            continue;
        std::size_t at = slot.hash & mask;
        while (table[at].id != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    index.table.swap(table);
}

RowStore::TextId RowStore::internUtf8(std::string_view bytes)
{
    return find<false>(m_utf8, bytes,
                       [](std::string_view b) { return QString::fromUtf8(b.data(), qsizetype(b.size())); });
}

RowStore::TextId RowStore::internUtf16(std::string_view bytes)
{
    // Whole code units only: the index compares with the text's characters.
    bytes = bytes.substr(0, bytes.size() & ~std::size_t(1));
    return find<true>(m_utf16, bytes, [](std::string_view b) {
        return QString(reinterpret_cast<const QChar*>(b.data()), qsizetype(b.size() / sizeof(QChar)));
    });
}

RowStore::TextId RowStore::intern(const QString& text)
{
    // The QString's characters are passed as raw bytes, so equal texts reach the same UTF-16 slot.
    return internUtf16(
        std::string_view(reinterpret_cast<const char*>(text.constData()), std::size_t(text.size()) * sizeof(QChar)));
}

void RowStore::append(const RowData& row)
{
    PackedRow packed;
    // An empty time leaves date 0 and text id 0. A packed time also leaves texts[SlotDateTime] at
    // 0.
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
    append(packed);
}

void RowStore::addChunk()
{
    // Raw memory: a row is written whole when it is appended.
    m_chunks.emplace_back(static_cast<PackedRow*>(::operator new(ChunkRows * sizeof(PackedRow))));
}

QString RowStore::rowText(const PackedRow& row, int slot) const
{
    // The sign of date picks the source: 0 means empty, a negative date means the interned text,
    // and a positive date means the text rebuilt from the packed fields.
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
    if (index >= m_size)
        throw std::out_of_range("RowStore::at");
    const PackedRow& row = rowAt(index);
    return RowData{rowText(row, SlotDateTime),     rowText(row, SlotEvent), rowText(row, SlotEventText),
                   rowText(row, SlotName),         rowText(row, SlotCard),  rowText(row, SlotTerminal),
                   rowText(row, SlotTerminalText), rowText(row, SlotDoor)};
}

std::optional<RowData> RowStore::find(std::size_t index) const
{
    if (index >= m_size)
        return std::nullopt;
    return at(index);
}

QString RowStore::columnText(std::size_t index, int column) const
{
    if (index >= m_size)
        return {};
    const PackedRow& row = rowAt(index);
    // Only these five list columns have a text here. Every other column gives an empty text.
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
    // Swapping with fresh containers frees their capacity, which clear() on a vector would keep.
    // The fresh m_texts keeps id 0 as the empty text.
    std::vector<Chunk>().swap(m_chunks);
    m_size = 0;
    std::vector<QString>(1).swap(m_texts);
    m_utf8 = Index();
    m_utf16 = Index();
}

std::size_t RowStore::memoryBytes() const
{
    // A QString's buffer: a header of about 16 bytes, the characters and the terminating zero.
    std::size_t bytes = m_chunks.size() * ChunkRows * sizeof(PackedRow) + m_chunks.capacity() * sizeof(Chunk)
                        + m_texts.capacity() * sizeof(QString);
    for (const QString& text : m_texts)
        bytes += text.isEmpty() ? 0 : 16 + (text.size() + 1) * sizeof(QChar);
    for (const Index* index : {&m_utf8, &m_utf16})
        bytes += index->table.capacity() * sizeof(IndexSlot) + index->keys.capacity();
    return bytes;
}

} // namespace browser
