/*
 * Builds the SQL text and the row rules of the event browser. The dialog's FilterChoices pass
 * through BuildFirstClause and BuildSecondClause, and their results fill marks %5 and %6 of the
 * registration query next to the four date and time marks. The photo queries return text and
 * values separately as SqlQuery. BuildUserFilter and BuildUserRow serve the second database mode,
 * whose column names arrive in UserDbFields. Values placed between single quotes in the text pass
 * through QuoteSql first.
 */
#include "browser/core/RegistrationQuery.h"

#include "platform/db/ADORecordset.h"

#include <QDateTime>

namespace browser {

namespace {

// Marks %1 to %4 take the date and time of the two bounds, and %5 and %6 take the two clauses,
// which are either empty or end with a blank. The person join keeps the viewMediaIDHist row whose
// VaziOd to VaziDo range holds the registration time; a null VaziDo leaves the range open at its
// end. tblDoorsDet gives the row with the latest VaziOd that is not after that time.
const char* const RegistrationQueryFormat =
    "select tblReg.TerminalskoVremeRegistracije as Time, ltrim(rtrim(tblReg.IDNo)) as CardNo, tblReg.IDHACT as "
    "HardWareAct, LogickaAktivnost.OpisLogAkt, tblReg.IDTerminala as TermNo, Terminal.OpisTerminala, "
    "tblDoors.NazivVrata, viewMediaIDHist.Prezime as LastName, viewMediaIDHist.Ime as FirstName, "
    "viewMediaIDHist.IDZaposlenog as EmplID, viewMediaIDHist.IDSektora as DepID, viewMediaIDHist.NazivSektora as "
    "DepName from tblreg left join viewMediaIDHist on right( left( ltrim( rtrim( viewMediaIDHist.IDNo ) ), 14), 8 ) "
    "= rtrim(ltrim(tbLReg.IDNo)) and ( viewMediaIDHist.VaziDo is not null and tblReg.TerminalskoVremeRegistracije "
    ">= viewMediaIDHist.VaziOd and tblReg.TerminalskoVremeRegistracije < viewMediaIDHist.VaziDo or "
    "viewMediaIDHist.VaziDo is null and tblReg.TerminalskoVremeRegistracije >= viewMediaIDHist.VaziOd ) left join "
    "LogickaAktivnost on LogickaAktivnost.IDLogickeAktivnosti = tblReg.IDLogickeAktivnosti left join Terminal on "
    "Terminal.IDTerminala = tblReg.IDTerminala left join tblDoorsDet on tblDoorsDet.IDTerminala = tblReg.IDTerminala "
    "and tblDoorsDet.IDHACT = tblReg.IDHACT and tblDoorsDet.VaziOd = ( select max(t.VaziOd) from tblDoorsDet t where "
    "t.IDTerminala = tblReg.IDTerminala and t.IDHACT = tblReg.IDHACT and t.VaziOd <= "
    "tblReg.TerminalskoVremeRegistracije ) left join tblDoors on tblDoors.IDVrata = tblDoorsDet.IDVrata where "
    "tblReg.TerminalskoVremeRegistracije between '%1 %2' and '%3 %4' %5 %6 order by "
    "tblReg.TerminalskoVremeRegistracije";

// %1 is compared with the eight characters that come before the last two of IDNo. %2 stands in
// three places, and each of them takes the registration time.
const char* const EmployeePhotoQueryFormat =
    "select viewMediaIDHist.Prezime as LastName, viewMediaIDHist.Ime as FirstName, Zaposleni.Fotografija as "
    "Photograph from viewMediaIDHist join Zaposleni on Zaposleni.IDZaposlenog = viewMediaIDHist.IDZaposlenog where "
    "left( right( viewMediaIDHist.IDNo, 10 ), 8 ) = '%1' and ( viewMediaIDHist.VaziDo is not null and '%2' >= "
    "viewMediaIDHist.VaziOd and '%2' < viewMediaIDHist.VaziDo or viewMediaIDHist.VaziDo is null and '%2' >= "
    "viewMediaIDHist.VaziOd ) ";

// A chosen id that the dialog's list lacks matches nothing: the comparison becomes false.
QString IdTest(const char* column, const std::optional<QString>& id)
{
    // The id is missing, so this alternative matches no row, but the alternative joined to it by
    // "or" still applies.
    if (!id)
        return QStringLiteral("1 = 0");
    // QuoteSql doubles every quote in the id, so "a'b" becomes "a''b" and cannot end the literal.
    return QStringLiteral("%1 = '%2'").arg(QLatin1String(column), QuoteSql(*id));
}

QString Fill(const char* format, const QStringList& values)
{
    return platform::db::FillMarks(QString::fromLatin1(format), values);
}

// A time stored as text (SQLite keeps dates so): "%Y-%m-%d %H:%M", empty when it is no date.
QString DateTimeTextOfText(platform::db::CADORecordset& rs, const QString& column)
{
    // GetFieldValue may fail to read the column; text then stays empty, none of the formats parse
    // it, and the result is empty.
    QString text;
    rs.GetFieldValue(column, text);
    // The formats are tried in order and the first one that parses wins. Seconds and milliseconds
    // are read but dropped from the result.
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime value = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (value.isValid())
            return value.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return {};
}

} // namespace

QString QuoteSql(const QString& value)
{
    return platform::db::QuoteSqlText(value);
}

QString BuildFirstClause(const FilterChoices& c)
{
    // The first two checks do not depend on the scope. Without person events only code 15 rows
    // remain. With strangers but without employees, only rows that matched no employee remain.
    if (!c.m_bPersonEvents)
        return QStringLiteral("and tblReg.IDHACT = 15 ");
    if (!c.m_bEmployees && c.m_bStrangers)
        return QStringLiteral("and viewMediaIDHist.IDZaposlenog is null ");
    if (!c.m_bEmployees)
        return QStringLiteral("and tblReg.IDHACT = 15 ");
    // The second alternative of each scoped test is rows without an employee when strangers are
    // chosen, and code 15 rows otherwise.
    const QString other =
        c.m_bStrangers ? QStringLiteral("viewMediaIDHist.IDZaposlenog is null") : QStringLiteral("tblReg.IDHACT = 15");
    switch (c.m_nScope) {
    case 0:
        return QStringLiteral("and (%1 or %2) ").arg(IdTest("viewMediaIDHist.IDZaposlenog", c.employeeId), other);
    case 1:
        return QStringLiteral("and (%1 or %2) ").arg(IdTest("viewMediaIDHist.IDSektora", c.departmentId), other);
    // Scope 2, or any other value, means all employees. With strangers as well there is nothing to
    // exclude, so the clause is empty.
    default:
        if (c.m_bStrangers)
            return {};
        return QStringLiteral("and (viewMediaIDHist.IDZaposlenog is not null or tblReg.IDHACT = 15) ");
    }
}

QString BuildSecondClause(const FilterChoices& c)
{
    if (c.m_bNonIdEvents)
        return {};
    // Comparing a null IDHACT with 15 gives unknown, so the null case needs its own test to keep
    // rows that have no code.
    return QStringLiteral("and (tblReg.IDHACT <> 15 or tblReg.IDHACT is null) ");
}

QString BuildRegistrationQuery(const COleDateTime& dateFrom, const COleDateTime& timeFrom, const COleDateTime& dateTo,
                               const COleDateTime& timeTo, const FilterChoices& choices)
{
    // The values fill %1 to %6 in this order. A time keeps only its hours and minutes, and its
    // seconds become 00.
    return Fill(RegistrationQueryFormat,
                {dateFrom.Format("%Y-%m-%d"), timeFrom.Format("%H:%M:00"), dateTo.Format("%Y-%m-%d"),
                 timeTo.Format("%H:%M:00"), BuildFirstClause(choices), BuildSecondClause(choices)});
}

platform::db::SqlQuery BuildCheckpointPhotoQuery(const QString& card, const QString& time)
{
    // The card and the time stay apart from the text as the query's values, in the order %1 and
    // %2.
    return {QStringLiteral("select * from tblCheckPointImages where CardNo = '%1' and RegDateTime = '%2'"),
            {card, time}};
}

platform::db::SqlQuery BuildEmployeePhotoQuery(const QString& card, const QString& time)
{
    return {QString::fromLatin1(EmployeePhotoQueryFormat), {card, time}};
}

QString CheckpointPhotoPath(const QString& photoFolder, const QString& dateTimeText, const QString& card)
{
    // The fixed positions assume the "YYYY-MM-DD hh:mm" layout. A shorter text gives shorter or
    // empty parts, because mid returns what exists.
    const QString year = dateTimeText.mid(0, 4);
    const QString month = dateTimeText.mid(5, 2);
    const QString day = dateTimeText.mid(8, 2);
    const QString hour = dateTimeText.mid(11, 2);
    const QString minute = dateTimeText.mid(14, 2);
    // The folder is "YYYY-MM-DD/" and the file is "YYYYMMDD-hhmm00-card.jpg", so the seconds are
    // always 00.
    return photoFolder
           + QStringLiteral("%1-%2-%3/%4-%5-%6.jpg")
                 .arg(year, month, day, year + month + day, hour + minute + QStringLiteral("00"), card);
}

QString BuildDepartmentQuery()
{
    return QStringLiteral("select IDSektora as DepID, NazivSektora as DepName from Sektor order by NazivSektora");
}

QString BuildEmployeeQuery()
{
    return QStringLiteral(
        "select Zaposleni.Ime as FirstName, Zaposleni.Prezime as LastName, Zaposleni.IDZaposlenog as EmplID, "
        "Zaposleni.IDSektora as DepID from Zaposleni order by Zaposleni.Prezime");
}

QString BuildUserFilter(const COleDateTime& dateFrom, const COleDateTime& timeFrom, const COleDateTime& dateTo,
                        const COleDateTime& timeTo, const FilterChoices& c, const UserDbFields& f)
{
    // The bounds are strict, which is unlike the "between" of the registration query. Rows at
    // exactly either bound are left out.
    const QString r = QStringLiteral("%1 > '%2 %3' and %4 < '%5 %6'")
                          .arg(f.dateTime, dateFrom.Format("%Y-%m-%d"), timeFrom.Format("%H:%M:00"), f.dateTime,
                               dateTo.Format("%Y-%m-%d"), timeTo.Format("%H:%M:00"));
    const QString blankName = QStringLiteral("%1 and %2 = ' '").arg(r, f.name);
    const QString nonId = QStringLiteral("%1 and %2 = '15'").arg(r, f.event);
    QString a;
    QString b;
    QString filter;
    // The branches mirror BuildFirstClause, but they work on names: a single blank name stands for
    // a row without a person.
    if (!c.m_bPersonEvents) {
        filter = QStringLiteral("%1 and %2 = 15").arg(r, f.event);
    } else if (!c.m_bEmployees && c.m_bStrangers) {
        filter = QStringLiteral("%1 and %2 = ' ' ").arg(r, f.name);
    } else if (!c.m_bEmployees) {
        filter = nonId;
    } else if (c.m_nScope == 2 && c.m_bStrangers) {
        filter = r;
    } else {
        // a is the employee part of the filter and b is its alternative. Both stay set so that the
        // non-ID test below can be added to each of them.
        if (c.m_nScope == 0)
            a = QStringLiteral("%1 and %2 = '%3'").arg(r, f.name, QuoteSql(c.m_strEmployee));
        else if (c.m_nScope == 1)
            a = QStringLiteral("%1 and %2 = '%3'").arg(r, f.department, QuoteSql(c.m_strDepartment));
        else
            a = QStringLiteral("%1 and %2 <> ' '").arg(r, f.name);
        b = c.m_bStrangers ? blankName : nonId;
        filter = QStringLiteral("(%1) or (%2)").arg(a, b);
    }
    if (!c.m_bNonIdEvents) {
        // Two alternatives each get the test; a column name holding "or" must not count as one.
        if (!a.isEmpty())
            filter = QStringLiteral("(%1 and %2 <> '15') or (%3 and %2 <> '15')").arg(a, f.event, b);
        else
            filter = QStringLiteral("%1 and %2 <> '15'").arg(filter, f.event);
    }
    // Example: scope 0 with strangers chosen and non-ID events off gives "(r and name = 'x' and
    // event <> '15') or (r and name = ' ' and event <> '15')".
    return filter;
}

QString TerminalText(const QString& terminal, const QString& manualText)
{
    // "99", "-10" and any terminal beginning with "M" are shown as manualText.
    if (terminal == QLatin1String("99") || terminal == QLatin1String("-10") || terminal.startsWith(QLatin1Char('M')))
        return manualText;
    return terminal;
}

QString NameText(const QString& joinedName, const QString& eventCode)
{
    // An empty name and a single blank are both treated as no name.
    if (joinedName.isEmpty() || joinedName == QLatin1String(" "))
        return eventCode == QLatin1String("15") ? QStringLiteral("T") : QStringLiteral("--");
    return joinedName;
}

RowData BuildUserRow(platform::db::CADORecordset& rs, const UserDbFields& fields, const QString& manualText)
{
    RowData row;
    COleDateTime time = COleDateTime::Null();
    // The column is read as a date first. When that read fails, it is read as text, which covers
    // databases that store times as text.
    if (rs.GetFieldValue(fields.dateTime, time))
        row.m_strDateTime = time.Format("%Y-%m-%d %H:%M");
    else
        row.m_strDateTime = DateTimeTextOfText(rs, fields.dateTime);
    QString event;
    // A null event leaves event empty, so NameText below gives "--" and not "T". The door is set
    // only in this branch.
    if (rs.IsFieldNull(fields.event)) {
        row.m_strEvent = QStringLiteral("--");
        row.m_strDoor = QStringLiteral("--");
    } else {
        rs.GetFieldValue(fields.event, event);
        row.m_strEvent = event;
    }
    QString name;
    rs.GetFieldValue(fields.name, name);
    row.m_strName = NameText(name, event);
    rs.GetFieldValue(fields.mediaId, row.m_strCard);
    QString terminal;
    rs.GetFieldValue(fields.terminal, terminal);
    row.m_strTerminal = TerminalText(terminal, manualText);
    return row;
}

} // namespace browser
