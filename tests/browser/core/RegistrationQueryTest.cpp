/*
 * Checks the SQL and text builders against exact strings. These are the registration query with
 * its date range and two filter clauses built from FilterChoices, and the photo queries in literal
 * and parameterized form. The fixed list queries, the checkpoint photo path and the row texts for
 * terminals and names are checked too.
 */
#include "browser/core/RegistrationQuery.h"

#include <gtest/gtest.h>

using namespace browser;

namespace {

// A date with a nonzero time, to show that only its date part enters the range.
const COleDateTime Day(2024, 3, 5, 14, 27, 41);

// A time of day only, for the time arguments.
COleDateTime timeOf(int h, int m, int s = 0)
{
    COleDateTime t;
    t.SetTime(h, m, s);
    return t;
}

// Default FilterChoices add no clauses, so only the fixed joins and the range remain. The range
// takes the first date with the first time and the second date with the second time.
TEST(RegistrationQuery, DefaultsGiveTheFixedTextWithoutClauses)
{
    const QString expected = QStringLiteral(
        "select tblReg.TerminalskoVremeRegistracije as Time, ltrim(rtrim(tblReg.IDNo)) as CardNo, tblReg.IDHACT as "
        "HardWareAct, LogickaAktivnost.OpisLogAkt, tblReg.IDTerminala as TermNo, Terminal.OpisTerminala, "
        "tblDoors.NazivVrata, viewMediaIDHist.Prezime as LastName, viewMediaIDHist.Ime as FirstName, "
        "viewMediaIDHist.IDZaposlenog as EmplID, viewMediaIDHist.IDSektora as DepID, viewMediaIDHist.NazivSektora as "
        "DepName from tblreg left join viewMediaIDHist on right( left( ltrim( rtrim( viewMediaIDHist.IDNo ) ), 14), "
        "8 ) = rtrim(ltrim(tbLReg.IDNo)) and ( viewMediaIDHist.VaziDo is not null and "
        "tblReg.TerminalskoVremeRegistracije >= viewMediaIDHist.VaziOd and tblReg.TerminalskoVremeRegistracije < "
        "viewMediaIDHist.VaziDo or viewMediaIDHist.VaziDo is null and tblReg.TerminalskoVremeRegistracije >= "
        "viewMediaIDHist.VaziOd ) left join LogickaAktivnost on LogickaAktivnost.IDLogickeAktivnosti = "
        "tblReg.IDLogickeAktivnosti left join Terminal on Terminal.IDTerminala = tblReg.IDTerminala left join "
        "tblDoorsDet on tblDoorsDet.IDTerminala = tblReg.IDTerminala and tblDoorsDet.IDHACT = tblReg.IDHACT and "
        "tblDoorsDet.VaziOd = ( select max(t.VaziOd) from tblDoorsDet t where t.IDTerminala = tblReg.IDTerminala "
        "and t.IDHACT = tblReg.IDHACT and t.VaziOd <= tblReg.TerminalskoVremeRegistracije ) left join tblDoors on "
        "tblDoors.IDVrata = tblDoorsDet.IDVrata where tblReg.TerminalskoVremeRegistracije between '2024-03-05 "
        "00:00:00' and '2024-03-06 23:59:00'   order by tblReg.TerminalskoVremeRegistracije");
    // Only the date part of the dates and the time of day of the times count; seconds become 00.
    const QString query = BuildRegistrationQuery(Day, timeOf(0, 0, 59), COleDateTime(2024, 3, 6, 1, 2, 3),
                                                 timeOf(23, 59, 30), FilterChoices());
    EXPECT_EQ(query, expected);
}

TEST(RegistrationQuery, FirstClauseFollowsTheChecksAndTheScope)
{
    struct Case
    {
        bool person, employees, strangers;
        int scope;
        const char* clause;
    };
    // Scope 0 matches employeeId, 1 departmentId and 2 any known employee. Without person events,
    // or with neither employees nor strangers, only IDHACT 15 rows pass. Strangers alone give the
    // null-employee test, and employees alone OR their scope test with IDHACT 15. Both together OR
    // the scope test with the null-employee test, and both at scope 2 add nothing.
    const Case cases[] = {
        {false, true, true, 2, "and tblReg.IDHACT = 15 "},
        {false, false, false, 0, "and tblReg.IDHACT = 15 "},
        {true, false, true, 0, "and viewMediaIDHist.IDZaposlenog is null "},
        {true, false, true, 2, "and viewMediaIDHist.IDZaposlenog is null "},
        {true, true, false, 0, "and (viewMediaIDHist.IDZaposlenog = '7' or tblReg.IDHACT = 15) "},
        {true, true, false, 1, "and (viewMediaIDHist.IDSektora = '3' or tblReg.IDHACT = 15) "},
        {true, true, false, 2, "and (viewMediaIDHist.IDZaposlenog is not null or tblReg.IDHACT = 15) "},
        {true, false, false, 1, "and tblReg.IDHACT = 15 "},
        {true, true, true, 0, "and (viewMediaIDHist.IDZaposlenog = '7' or viewMediaIDHist.IDZaposlenog is null) "},
        {true, true, true, 1, "and (viewMediaIDHist.IDSektora = '3' or viewMediaIDHist.IDZaposlenog is null) "},
        {true, true, true, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.person << c.employees << c.strangers << " scope " << c.scope);
        FilterChoices f;
        f.m_bPersonEvents = c.person;
        f.m_bEmployees = c.employees;
        f.m_bStrangers = c.strangers;
        f.m_nScope = c.scope;
        f.employeeId = QStringLiteral("7");
        f.departmentId = QStringLiteral("3");
        EXPECT_EQ(BuildFirstClause(f), QString::fromLatin1(c.clause));
    }
}

TEST(RegistrationQuery, SecondClauseAndMissingOrQuotedIds)
{
    FilterChoices f;
    // Defaults add no second clause. Turning off m_bNonIdEvents excludes IDHACT 15 while keeping
    // rows whose code is null.
    EXPECT_EQ(BuildSecondClause(f), QString());
    f.m_bNonIdEvents = false;
    EXPECT_EQ(BuildSecondClause(f), QStringLiteral("and (tblReg.IDHACT <> 15 or tblReg.IDHACT is null) "));

    f.m_bStrangers = false;
    f.m_nScope = 0;
    f.employeeId = std::nullopt; // index outside the dialog's list
    // A missing id gives 1 = 0, which matches nothing, so only the other side of the or can pass.
    EXPECT_EQ(BuildFirstClause(f), QStringLiteral("and (1 = 0 or tblReg.IDHACT = 15) "));
    f.m_nScope = 1;
    // Each quote in the id is doubled, so the whole text stays one string literal.
    f.departmentId = QStringLiteral("x' or '1'='1");
    EXPECT_EQ(BuildFirstClause(f),
              QStringLiteral("and (viewMediaIDHist.IDSektora = 'x'' or ''1''=''1' or tblReg.IDHACT = 15) "));

    const QString query = BuildRegistrationQuery(Day, timeOf(8, 0), Day, timeOf(9, 0), f);
    // Clauses follow the range after a space, and each ends with its own space, so two spaces
    // follow each clause.
    EXPECT_TRUE(query.endsWith(QStringLiteral(
        "between '2024-03-05 08:00:00' and '2024-03-05 09:00:00' and (viewMediaIDHist.IDSektora = 'x'' or "
        "''1''=''1' or tblReg.IDHACT = 15)  and (tblReg.IDHACT <> 15 or tblReg.IDHACT is null)  order by "
        "tblReg.TerminalskoVremeRegistracije")))
        << query.toStdString();
}

// literal() puts the values in with quotes doubled. parameterized() puts $1 and $2 in their place,
// reusing $2 for all three uses of the time, and values() lists them in order.
TEST(RegistrationQuery, PhotoAndListQueries)
{
    EXPECT_EQ(BuildCheckpointPhotoQuery(QStringLiteral("12'34"), QStringLiteral("2024-03-05 08:05")).literal(),
              QStringLiteral("select * from tblCheckPointImages where CardNo = '12''34' and RegDateTime = "
                             "'2024-03-05 08:05'"));
    // The card is compared with 8 characters taken from the last 10 of IDNo. The time must be at
    // or after VaziOd and, when VaziDo is set, before it.
    EXPECT_EQ(BuildEmployeePhotoQuery(QStringLiteral("%2'"), QStringLiteral("2024-03-05 08:05")).literal(),
              QStringLiteral(
                  "select viewMediaIDHist.Prezime as LastName, viewMediaIDHist.Ime as FirstName, "
                  "Zaposleni.Fotografija as Photograph from viewMediaIDHist join Zaposleni on Zaposleni.IDZaposlenog "
                  "= viewMediaIDHist.IDZaposlenog where left( right( viewMediaIDHist.IDNo, 10 ), 8 ) = '%2''' and ( "
                  "viewMediaIDHist.VaziDo is not null and '2024-03-05 08:05' >= viewMediaIDHist.VaziOd and "
                  "'2024-03-05 08:05' < viewMediaIDHist.VaziDo or viewMediaIDHist.VaziDo is null and '2024-03-05 "
                  "08:05' >= viewMediaIDHist.VaziOd ) "));
    // Apart from their values, the same texts with every quoted value a parameter.
    const platform::db::SqlQuery employee = BuildEmployeePhotoQuery(QStringLiteral("%2'"), QStringLiteral("08:05"));
    EXPECT_EQ(employee.values(), QStringList({QStringLiteral("%2'"), QStringLiteral("08:05")}));
    EXPECT_EQ(employee.parameterized(),
              QStringLiteral(
                  "select viewMediaIDHist.Prezime as LastName, viewMediaIDHist.Ime as FirstName, "
                  "Zaposleni.Fotografija as Photograph from viewMediaIDHist join Zaposleni on Zaposleni.IDZaposlenog "
                  "= viewMediaIDHist.IDZaposlenog where left( right( viewMediaIDHist.IDNo, 10 ), 8 ) = $1 and ( "
                  "viewMediaIDHist.VaziDo is not null and $2 >= viewMediaIDHist.VaziOd and $2 < "
                  "viewMediaIDHist.VaziDo or viewMediaIDHist.VaziDo is null and $2 >= viewMediaIDHist.VaziOd ) "));
    EXPECT_EQ(BuildCheckpointPhotoQuery(QStringLiteral("1"), QStringLiteral("2")).parameterized(),
              QStringLiteral("select * from tblCheckPointImages where CardNo = $1 and RegDateTime = $2"));
    EXPECT_EQ(BuildDepartmentQuery(),
              QStringLiteral("select IDSektora as DepID, NazivSektora as DepName from Sektor order by NazivSektora"));
    EXPECT_EQ(BuildEmployeeQuery(),
              QStringLiteral("select Zaposleni.Ime as FirstName, Zaposleni.Prezime as LastName, "
                             "Zaposleni.IDZaposlenog as EmplID, Zaposleni.IDSektora as DepID from Zaposleni order by "
                             "Zaposleni.Prezime"));
}

TEST(RegistrationQuery, CheckpointPhotoPathIsOneFolderPerDayAndOneFilePerMinute)
{
    // The day folder is the time text's date. The file name is its date and time without
    // separators, then seconds 00 and the card, so 08:05 becomes 080500.
    EXPECT_EQ(CheckpointPhotoPath(QStringLiteral("/srv/photos/"), QStringLiteral("2024-03-07 08:05"),
                                  QStringLiteral("00123456")),
              QStringLiteral("/srv/photos/2024-03-07/20240307-080500-00123456.jpg"));
    // A short time text gives empty parts, never a crash.
    EXPECT_EQ(CheckpointPhotoPath(QStringLiteral("/p/"), QString(), QStringLiteral("1")),
              QStringLiteral("/p/--/-00-1.jpg"));
}

TEST(RegistrationQuery, RowTextRules)
{
    const QString manual = QStringLiteral("Ručno");
    // Uppercase M and the codes 99 and -10 become the manual text; lowercase m1, 199, 9 and an
    // empty code pass unchanged.
    const char* const terminals[][2] = {{"99", "Ručno"}, {"-10", "Ručno"}, {"M1", "Ručno"}, {"M", "Ručno"},
                                        {"m1", "m1"},    {"199", "199"},   {"9", "9"},      {"", ""}};
    for (const auto& t : terminals) {
        SCOPED_TRACE(t[0]);
        EXPECT_EQ(TerminalText(QString::fromUtf8(t[0]), manual), QString::fromUtf8(t[1]));
    }
    // A name that is empty or a single blank becomes "T" with event 15 and "--" otherwise. Any
    // other name, even two blanks, passes as given.
    const char* const names[][3] = {{" ", "15", "T"},  {"", "15", "T"},        {" ", "0", "--"},
                                    {" ", "", "--"},   {"Ana ", "15", "Ana "}, {" Petrović", "0", " Petrović"},
                                    {"  ", "15", "  "}};
    for (const auto& n : names) {
        SCOPED_TRACE(n[0]);
        EXPECT_EQ(NameText(QString::fromUtf8(n[0]), QString::fromUtf8(n[1])), QString::fromUtf8(n[2]));
    }
}

} // namespace
