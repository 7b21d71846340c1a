// The rows of one refresh, in query order, held compactly: each text once, each row a few numbers.
#pragma once

#include "browser/core/RowData.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

class RowStore
{
public:
    using TextId = std::uint32_t;

    // One row: the ids of its eight texts in the order of RowData, and the time packed when it has
    // the form "%Y-%m-%d %H:%M" (its text id is then unused).
    struct PackedRow
    {
        TextId texts[8] = {};
        std::int32_t date = 0;    // yyyymmdd; 0 without a time, -1 when the time is texts[0]
        std::uint16_t minute = 0; // hour * 60 + minute
    };
    enum Slot { SlotDateTime, SlotEvent, SlotEventText, SlotName, SlotCard, SlotTerminal, SlotTerminalText, SlotDoor };

    RowStore();

    void reserve(std::size_t count) { m_chunks.reserve((count + ChunkRows - 1) / ChunkRows); }
    void append(const RowData& row);
    void append(const PackedRow& row)
    {
        if (m_size % ChunkRows == 0)
            addChunk();
        m_chunks.back()[m_size % ChunkRows] = row;
        ++m_size;
    }

    RowData at(std::size_t index) const;
    // Nothing for an index outside the store.
    std::optional<RowData> find(std::size_t index) const;
    // The text that the list shows in its column (ListColumn); empty for another column or index.
    QString columnText(std::size_t index, int column) const;
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear();

    // The id of a text, the same for equal texts; 0 is the empty text.
    TextId intern(const QString& text);
    // Of UTF-8 bytes, or of UTF-16 code units given as bytes.
    TextId internUtf8(std::string_view bytes);
    TextId internUtf16(std::string_view bytes);
    const QString& text(TextId id) const { return m_texts[id]; }

    // An estimate of the memory the rows and their texts take.
    std::size_t memoryBytes() const;

    // The time as the row's text; date and minute as PackedRow holds them.
    static QString timeText(std::int32_t date, std::uint16_t minute);

private:
    // Rows live in chunks that never move, so that appending copies no row twice.
    static constexpr std::size_t ChunkRows = 4096;
    struct FreeChunk
    {
        void operator()(PackedRow* chunk) const { ::operator delete(chunk); }
    };
    using Chunk = std::unique_ptr<PackedRow[], FreeChunk>;

    // Open addressing over the bytes of the texts, probed linearly; id 0 marks a free slot. The UTF-16
    // bytes of a text are its characters, so that index compares with the text itself; the UTF-8 bytes
    // are kept in keys, at offset.
    struct IndexSlot
    {
        std::uint32_t hash = 0;
        TextId id = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct Index
    {
        std::vector<IndexSlot> table;
        std::size_t count = 0;
        std::string keys;
    };

    // The id of the bytes in index, decoded into a new text when they are new.
    template<bool Utf16, typename Decode> TextId find(Index& index, std::string_view bytes, Decode decode);
    static void grow(Index& index);
    void addChunk();
    const PackedRow& rowAt(std::size_t index) const { return m_chunks[index / ChunkRows][index % ChunkRows]; }
    QString rowText(const PackedRow& row, int slot) const;

    std::vector<Chunk> m_chunks;
    std::size_t m_size = 0;
    std::vector<QString> m_texts;
    Index m_utf8;
    Index m_utf16;
};

} // namespace browser
