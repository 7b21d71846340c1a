#include "browser/core/LoadRegistrations.h"

#include "browser/core/RecordsetWalk.h"
#include "browser/core/RegistrationQuery.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ADORecordset.h"
#include "platform/db/ComError.h"
#include "platform/db/Cursor.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace browser {

namespace {

// The second mode's transaction on the shared connection: rolled back on every way out. A connection
// that refuses to begin one is used without: the edits stay in the fetched rows, never in the database.
class UserTransaction
{
public:
    explicit UserTransaction(platform::db::CADODatabase& db) : m_db(db)
    {
        try {
            m_db.BeginTrans();
            m_active = true;
        } catch (const platform::db::ComError&) {
            // Logged by the database layer.
        }
    }
    ~UserTransaction()
    {
        if (!m_active)
            return;
        try {
            m_db.RollbackTrans();
        } catch (const platform::db::ComError&) {
            // Logged by the database layer; the rows are read already.
        }
    }
    UserTransaction(const UserTransaction&) = delete;
    UserTransaction& operator=(const UserTransaction&) = delete;

private:
    platform::db::CADODatabase& m_db;
    bool m_active = false;
};

// Builds the rows of the registration query as they arrive, each distinct text made once.
class RegistrationSink final : public platform::db::RowSink
{
public:
    RegistrationSink(RowStore& out, const QString& manualText) : m_out(out), m_manualText(manualText) {}

    void begin(const platform::db::Cursor& cursor) override
    {
        for (auto& [name, index] : m_columns)
            index = cursor.column(QLatin1String(name));
        m_timeIsDate = cursor.isDateColumn(m_columns[Time].second);
        m_dash = m_out.intern(QStringLiteral("--"));
    }

    bool row(const platform::db::Cursor& cursor) override
    {
        using Slot = RowStore;
        RowStore::PackedRow row;
        if (m_timeIsDate) {
            // A NULL time gives an empty text.
            if (const auto time = cursor.dateTime(m_columns[Time].second); time && time->IsValid()) {
                // The date split once, not once for each of its parts.
                int year = 0, month = 0, day = 0;
                time->date().getDate(&year, &month, &day);
                const QTime clock = time->time();
                row.date = year * 10000 + month * 100 + day;
                row.minute = std::uint16_t(clock.hour() * 60 + clock.minute());
            }
        }
        const int eventColumn = m_columns[HardWareAct].second;
        const platform::db::Cell event = cursor.cell(eventColumn);
        const bool eventNull = eventColumn >= 0 && event.null;
        if (eventNull) {
            row.texts[Slot::SlotEvent] = m_dash;
            row.texts[Slot::SlotDoor] = m_dash;
        } else {
            row.texts[Slot::SlotEvent] = intern(event);
        }
        const QString& eventCode = eventNull ? m_none : m_out.text(row.texts[Slot::SlotEvent]);
        row.texts[Slot::SlotName] = name(intern(cursor.cell(m_columns[FirstName].second)),
                                         intern(cursor.cell(m_columns[LastName].second)), eventCode);
        row.texts[Slot::SlotCard] = intern(cursor.cell(m_columns[CardNo].second));
        row.texts[Slot::SlotTerminal] = terminal(intern(cursor.cell(m_columns[TermNo].second)));
        row.texts[Slot::SlotEventText] = intern(cursor.cell(m_columns[OpisLogAkt].second));
        row.texts[Slot::SlotTerminalText] = intern(cursor.cell(m_columns[OpisTerminala].second));
        if (!eventNull)
            row.texts[Slot::SlotDoor] = intern(cursor.cell(m_columns[NazivVrata].second));
        m_out.append(row);
        return true;
    }

    void restart() override
    {
        m_out.clear();
        m_names.clear();
        m_terminals.clear();
    }

private:
    enum Column { Time, HardWareAct, FirstName, LastName, CardNo, TermNo, OpisLogAkt, OpisTerminala, NazivVrata };

    RowStore::TextId intern(const platform::db::Cell& cell)
    {
        if (cell.null)
            return 0;
        return cell.encoding == platform::db::Cell::Utf8 ? m_out.internUtf8(cell.bytes())
                                                         : m_out.internUtf16(cell.bytes());
    }

    // The rules run once for each distinct first and last name, and each distinct terminal.
    RowStore::TextId name(RowStore::TextId first, RowStore::TextId last, const QString& eventCode)
    {
        RowStore::TextId& found = m_names.at((std::uint64_t(first) << 32) | last);
        if (found == Unknown) {
            const QString joined = m_out.text(first) + QLatin1Char(' ') + m_out.text(last);
            const bool blank = joined == QLatin1String(" ");
            found = blank ? Blank : m_out.intern(NameText(joined, QString()));
        }
        if (found != Blank)
            return found;
        return m_out.intern(NameText(QString(), eventCode));
    }

    RowStore::TextId terminal(RowStore::TextId number)
    {
        if (number >= m_terminals.size())
            m_terminals.resize(std::size_t(number) + 1 + m_terminals.size() / 2, Unknown);
        RowStore::TextId& found = m_terminals[number];
        if (found == Unknown)
            found = m_out.intern(TerminalText(m_out.text(number), m_manualText));
        return found;
    }

    static constexpr RowStore::TextId Blank = ~RowStore::TextId(0);
    static constexpr RowStore::TextId Unknown = Blank - 1;

    // The id kept for each pair of name ids, Unknown until set; open addressing, probed linearly.
    class NameIds
    {
    public:
        RowStore::TextId& at(std::uint64_t key)
        {
            if ((m_count + 1) * 2 > m_slots.size())
                grow();
            const std::size_t mask = m_slots.size() - 1;
            std::size_t i = position(key) & mask;
            while (m_slots[i].first != Free && m_slots[i].first != key)
                i = (i + 1) & mask;
            if (m_slots[i].first == Free) {
                m_slots[i] = {key, Unknown};
                ++m_count;
            }
            return m_slots[i].second;
        }
        void clear()
        {
            m_slots.clear();
            m_count = 0;
        }

    private:
        // No pair of ids has it: an id is never the largest.
        static constexpr std::uint64_t Free = ~std::uint64_t(0);
        static std::size_t position(std::uint64_t key) { return std::size_t((key * 0x9e3779b97f4a7c15ull) >> 20); }
        void grow()
        {
            std::vector<std::pair<std::uint64_t, RowStore::TextId>> table(qMax<std::size_t>(256, m_slots.size() * 2),
                                                                          {Free, Unknown});
            const std::size_t mask = table.size() - 1;
            for (const auto& slot : m_slots) {
                if (slot.first == Free)
                    continue;
                std::size_t i = position(slot.first) & mask;
                while (table[i].first != Free)
                    i = (i + 1) & mask;
                table[i] = slot;
            }
            m_slots.swap(table);
        }

        std::vector<std::pair<std::uint64_t, RowStore::TextId>> m_slots;
        std::size_t m_count = 0;
    };

    RowStore& m_out;
    const QString& m_manualText;
    const QString m_none;
    std::pair<const char*, int> m_columns[9] = {{"Time", -1},       {"HardWareAct", -1},   {"FirstName", -1},
                                                {"LastName", -1},   {"CardNo", -1},        {"TermNo", -1},
                                                {"OpisLogAkt", -1}, {"OpisTerminala", -1}, {"NazivVrata", -1}};
    bool m_timeIsDate = false;
    RowStore::TextId m_dash = 0;
    NameIds m_names;
    // The terminal's text by the id of its number, Unknown until made.
    std::vector<RowStore::TextId> m_terminals;
};

} // namespace

bool LoadRegistrations(platform::db::CADODatabase& db, const QString& query, const QString& manualText, RowStore& out)
{
    out.clear();
    // The operator's own request: a connection that is not open is opened again first.
    db.Reconnect();
    RegistrationSink sink(out, manualText);
    const platform::db::ReadResult result = db.Read(query, sink, true);
    if (result != platform::db::ReadResult::Done)
        out.clear();
    return result == platform::db::ReadResult::Done;
}

bool LoadUserRegistrations(platform::db::CADODatabase& db, const QString& query,
                           const platform::oleauto::COleDateTime& dateFrom,
                           const platform::oleauto::COleDateTime& timeFrom,
                           const platform::oleauto::COleDateTime& dateTo, const platform::oleauto::COleDateTime& timeTo,
                           const FilterChoices& choices, const UserDbFields& fields, const QString& manualText,
                           RowStore& out)
{
    out.clear();
    db.Reconnect();
    using platform::db::CADORecordset;
    // Blank names become a single blank in the fetched rows, so the filter can test them; the
    // transaction is rolled back, the database keeps its rows.
    const auto prepare = [&](CADORecordset& rs) {
        if (rs.GetRecordCount() == 0)
            return;
        {
            const UserTransaction transaction(db);
            ForEachRow(rs, [&fields](CADORecordset& row) {
                QString name;
                row.GetFieldValue(fields.name, name, QString());
                if (name.isEmpty() || name == QLatin1String(" ")) {
                    row.Edit();
                    row.SetFieldValue(fields.name, QStringLiteral(" "));
                    row.Update();
                }
                return true;
            });
            // A filter that cannot be applied lists nothing rather than every row; the layer has logged why.
            if (!rs.SetFilter(BuildUserFilter(dateFrom, timeFrom, dateTo, timeTo, choices, fields)))
                throw platform::db::ComError(QStringLiteral("The filter of the user database cannot be applied"));
        }
        rs.SetSort(fields.dateTime);
    };
    platform::db::CADORecordset rs(&db);
    const WalkResult result = WalkRecordset(
        rs, query,
        [&](CADORecordset& row) {
            out.append(BuildUserRow(row, fields, manualText));
            return true;
        },
        prepare);
    if (result == WalkResult::Failed)
        out.clear();
    return result == WalkResult::Walked || result == WalkResult::NoRows;
}

} // namespace browser
