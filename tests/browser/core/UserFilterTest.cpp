/*
 * Unit tests of BuildUserFilter, which turns the range and FilterChoices into a filter text over
 * column names supplied by the caller in UserDbFields. The range bounds are strict and written
 * with seconds; the person, employee, stranger and sensor choices add clauses on the name,
 * department and event columns.
 */
#include "browser/core/RegistrationQuery.h"

#include <gtest/gtest.h>

using namespace browser;

namespace {

TEST(UserFilter, TextsFollowTheChoices)
{
    COleDateTime from(2024, 3, 5, 0, 0, 0);
    COleDateTime to(2024, 3, 5, 23, 59, 0);
    // Short names make each clause easy to read in the expected texts.
    const UserDbFields fields{QStringLiteral("DT"), QStringLiteral("NM"),   QStringLiteral("CARD"),
                              QStringLiteral("EV"), QStringLiteral("TERM"), QStringLiteral("DP")};
    const QString r = QStringLiteral("DT > '2024-03-05 00:00:00' and DT < '2024-03-05 23:59:00'");
    struct Case
    {
        bool person, employees, strangers, nonId;
        int scope;
        QString filter;
    };
    // From the cases: persons off gives "EV = 15" without quotes, strangers are matched as NM = '
    // ', the employee and department clauses are each ORed with their own copy of the range, and
    // nonId off appends EV <> '15'. The employee name's quote is doubled, as in 'O''Brien'.
    const Case cases[] = {
        {false, true, true, true, 2, r + QStringLiteral(" and EV = 15")},
        {true, false, true, true, 1, r + QStringLiteral(" and NM = ' ' ")},
        {true, true, false, true, 0, QStringLiteral("(%1 and NM = 'O''Brien') or (%1 and EV = '15')").arg(r)},
        {true, true, false, true, 1, QStringLiteral("(%1 and DP = 'Uprava') or (%1 and EV = '15')").arg(r)},
        {true, true, false, true, 2, QStringLiteral("(%1 and NM <> ' ') or (%1 and EV = '15')").arg(r)},
        {true, false, false, true, 2, r + QStringLiteral(" and EV = '15'")},
        {true, true, true, true, 0, QStringLiteral("(%1 and NM = 'O''Brien') or (%1 and NM = ' ')").arg(r)},
        {true, true, true, true, 1, QStringLiteral("(%1 and DP = 'Uprava') or (%1 and NM = ' ')").arg(r)},
        {true, true, true, true, 2, r},
        {true, true, true, false, 2, r + QStringLiteral(" and EV <> '15'")},
        {true, true, false, false, 0,
         QStringLiteral("(%1 and NM = 'O''Brien' and EV <> '15') or (%1 and EV = '15' and EV <> '15')").arg(r)},
        {false, true, true, false, 2, r + QStringLiteral(" and EV = 15 and EV <> '15'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        FilterChoices f;
        f.m_bPersonEvents = c.person;
        f.m_bEmployees = c.employees;
        f.m_bStrangers = c.strangers;
        f.m_bNonIdEvents = c.nonId;
        f.m_nScope = c.scope;
        f.m_strEmployee = QStringLiteral("O'Brien");
        f.m_strDepartment = QStringLiteral("Uprava");
        EXPECT_EQ(BuildUserFilter(from, from, to, to, f, fields), c.filter);
    }
}

// Column names containing "or" (RecordTime, Operator, Door) must come out unchanged, as one clause
// joined by and.
TEST(UserFilter, ColumnNamesHoldingOrDoNotSplitTheFilter)
{
    const UserDbFields fields{QStringLiteral("RecordTime"), QStringLiteral("Operator"), QStringLiteral("Card"),
                              QStringLiteral("EventCode"),  QStringLiteral("Door"),     QStringLiteral("Dept")};
    COleDateTime d(2024, 3, 5, 0, 0, 0);
    FilterChoices f;
    f.m_bNonIdEvents = false;
    EXPECT_EQ(BuildUserFilter(d, d, d, d, f, fields),
              QStringLiteral("RecordTime > '2024-03-05 00:00:00' and RecordTime < '2024-03-05 00:00:00' and "
                             "EventCode <> '15'"));
}

} // namespace
