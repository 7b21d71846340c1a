// The rows of one refresh, in query order, held compactly: each text once, each row a few numbers.
#pragma once

#include "browser/core/RowData.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

    void reserve(std::size_t count) { m_rows.reserve(count); }
    void append(const RowData& row);
    void append(const PackedRow& row) { m_rows.push_back(row); }

    RowData at(std::size_t index) const;
    // Nothing for an index outside the store.
    std::optional<RowData> find(std::size_t index) const;
    // The text that the list shows in its column (ListColumn); empty for another column or index.
    QString columnText(std::size_t index, int column) const;
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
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
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, TextId, Hash, std::equal_to<>>;

    // The id of the bytes in index, decoded into a new text when they are new.
    template<typename Decode> TextId find(Index& index, std::string_view bytes, Decode decode);
    QString rowText(const PackedRow& row, int slot) const;

    std::vector<PackedRow> m_rows;
    std::vector<QString> m_texts;
    Index m_utf8;
    Index m_utf16;
};

} // namespace browser
