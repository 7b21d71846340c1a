/*
 * Checks that user registrations load from a SQLite table and columns whose names need quotes,
 * within a time range, sorted by time and narrowed by the filter choices. The fixture builds the
 * table in a temporary file, maps the six result columns and collects every error the database
 * layer reports in m_log. Load always asks for the whole first day. Both tests also check that a
 * load, whether it succeeds or fails, leaves no transaction open on the connection.
 */
#include "browser/core/LoadRegistrations.h"
#include "platform/db/ADODatabase.h"
#include "platform/db/ComError.h"

#include "SqliteFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using browser::FilterChoices;
using browser::LoadUserRegistrations;
using browser::RowStore;
using browser::UserDbFields;
using platform::db::CADODatabase;
using platform::oleauto::COleDateTime;

namespace {

// The second database mode on a SQLite file whose names need quotes.
class UserRegistrations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reporter captures this, so TearDown must clear it before the fixture is destroyed.
        CADODatabase::SetErrorReporter([this](const QString& text) { m_log << text; });
        ASSERT_TRUE(m_db.Open(testsupport::SqliteConnection(m_dir.filePath(QStringLiteral("u.db")))));
        ASSERT_TRUE(m_db.Execute(QStringLiteral(
            "create table \"Registracije 2026\" (DatumVreme datetime, Ime text, \"Media ID\" text, Događaj integer,"
            " Terminal text, Sektor text)")));
        ASSERT_TRUE(
            m_db.Execute(QStringLiteral("insert into \"Registracije 2026\" values"
                                        " ('2026-03-07 09:00:00', 'Mira', '22222222', 1, '4', 'Čuvari'),"
                                        " ('2026-03-07 08:05:00', 'Ana O''Brien', '12345678', 1, '99', 'Uprava'),"
                                        " ('2026-03-07 08:30:00', '', null, 15, '3', null),"
                                        " ('2026-03-08 08:00:00', 'Mira', '22222222', 1, '4', 'Čuvari')")));
        // The field names follow the query's result columns: MediaID is the alias given to the
        // quoted column that has a blank in its name.
        m_fields = {QStringLiteral("DatumVreme"), QStringLiteral("Ime"),      QStringLiteral("MediaID"),
                    QStringLiteral("Događaj"),    QStringLiteral("Terminal"), QStringLiteral("Sektor")};
        m_query = QStringLiteral("SELECT DatumVreme, Ime, \"Media ID\" as MediaID, \"Događaj\", Terminal, Sektor "
                                 "FROM \"Registracije 2026\"");
    }
    void TearDown() override { CADODatabase::SetErrorReporter({}); }

    bool Load(const FilterChoices& choices, RowStore& rows)
    {
        // The range runs from midnight to 23:59 of the first day, so the fourth row, a day later,
        // falls outside it.
        COleDateTime from(2026, 3, 7, 0, 0, 0);
        COleDateTime to(2026, 3, 7, 23, 59, 0);
        return LoadUserRegistrations(m_db, m_query, from, from, to, to, choices, m_fields, QStringLiteral("Ručno"),
                                     rows);
    }

    // After a refresh the shared connection is not inside a transaction: a new one begins.
    void ExpectNoOpenTransaction()
    {
        // BeginTrans only succeeds here if the load committed or rolled back whatever it began.
        EXPECT_NO_THROW(m_db.BeginTrans());
        EXPECT_NO_THROW(m_db.RollbackTrans());
    }

    static QStringList Names(const RowStore& rows)
    {
        QStringList names;
        // Builds "name/terminal" for each row in store order, so one comparison checks both the
        // contents and the order.
        for (std::size_t i = 0; i < rows.size(); ++i)
            names << rows.find(i)->m_strName + QLatin1Char('/') + rows.find(i)->m_strTerminal;
        return names;
    }

    // Declared before m_db, so the reverse-order destruction of members closes the database before
    // the temporary directory and its file are removed.
    QTemporaryDir m_dir;
    CADODatabase m_db;
    UserDbFields m_fields;
    QString m_query;
    QStringList m_log;
};

TEST_F(UserRegistrations, QuotedNamesGiveTheRangeSortedByTime)
{
    RowStore rows;
    ASSERT_TRUE(Load(FilterChoices{}, rows));
    // The three rows of the first day come back ordered 08:05, 08:30, 09:00. The row with an empty
    // name is expected as T, and its terminal 99 is expected as the text passed to the load.
    EXPECT_EQ(Names(rows),
              (QStringList{QStringLiteral("Ana O'Brien/Ručno"), QStringLiteral("T/3"), QStringLiteral("Mira/4")}));
    EXPECT_EQ(rows.find(0)->m_strDateTime, QStringLiteral("2026-03-07 08:05"));
    EXPECT_EQ(rows.find(0)->m_strCard, QStringLiteral("12345678"));

    FilterChoices department;
    department.m_nScope = 1;
    department.m_strDepartment = QStringLiteral("Uprava");
    department.m_bStrangers = false;
    // Department scope with strangers cleared drops the row of the other department but keeps the
    // row that has no department.
    ASSERT_TRUE(Load(department, rows));
    EXPECT_EQ(Names(rows), (QStringList{QStringLiteral("Ana O'Brien/Ručno"), QStringLiteral("T/3")}));

    // A quote in the chosen name is a quoted value, not the filter's end.
    FilterChoices person;
    person.m_nScope = 0;
    person.m_strEmployee = QStringLiteral("Ana O'Brien");
    person.m_bNonIdEvents = false;
    ASSERT_TRUE(Load(person, rows));
    EXPECT_EQ(Names(rows), (QStringList{QStringLiteral("Ana O'Brien/Ručno")}));
    ExpectNoOpenTransaction();
}

TEST_F(UserRegistrations, AFilterThatCannotBeAppliedListsNothingAndEndsTheTransaction)
{
    struct Case
    {
        const char* name;
        QString UserDbFields::*field;
        const char* column;
        bool strangers, nonId; // the choices that bring the column into the filter
    };
    const Case cases[] = {
        {"a time column with a blank", &UserDbFields::dateTime, "Datum Vreme", true, true},
        {"a name column the result lacks", &UserDbFields::name, "Prezime", false, true},
        {"an event column with a quote", &UserDbFields::event, "Doga'aj", true, false},
    };
    // The mapping is reset on each pass, so only one field is broken per case.
    const UserDbFields mapped = m_fields;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_fields = mapped;
        m_fields.*c.field = QString::fromUtf8(c.column);
        FilterChoices choices;
        choices.m_bStrangers = c.strangers;
        choices.m_bNonIdEvents = c.nonId;
        m_log.clear();
        RowStore rows;
        // Each broken name must fail the whole load, leave the store empty and report an invalid
        // filter through the error reporter.
        EXPECT_FALSE(Load(choices, rows));
        EXPECT_EQ(rows.size(), 0u);
        EXPECT_TRUE(m_log.join(u'\n').contains(QStringLiteral("Invalid filter"))) << m_log.join(u'\n').toStdString();
        ExpectNoOpenTransaction();
    }
}

} // namespace
