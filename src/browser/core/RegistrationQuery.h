// The registration query, its clauses, the photo and list queries, and the rules of a row.
#pragma once

#include "browser/core/FilterChoices.h"
#include "browser/core/RowData.h"
#include "browser/core/UserDbFields.h"
#include "platform/db/SqlQuery.h"
#include "platform/oleauto/OleDateTime.h"

#include <QString>

namespace platform::db {
class CADORecordset;
}

namespace browser {

using platform::oleauto::COleDateTime;

// The text with every single quote doubled, for a value put between single quotes.
QString QuoteSql(const QString& value);

// Each clause is empty or ends with a blank.
QString BuildFirstClause(const FilterChoices& choices);
QString BuildSecondClause(const FilterChoices& choices);

// Dates give their date part ("%Y-%m-%d"), times their time of day ("%H:%M:00").
QString BuildRegistrationQuery(const COleDateTime& dateFrom, const COleDateTime& timeFrom, const COleDateTime& dateTo,
                               const COleDateTime& timeTo, const FilterChoices& choices);

// The photo look-ups of a selected registration, their values apart from the text; time is the row's
// "%Y-%m-%d %H:%M" text, used unchanged.
platform::db::SqlQuery BuildCheckpointPhotoQuery(const QString& card, const QString& time);
platform::db::SqlQuery BuildEmployeePhotoQuery(const QString& card, const QString& time);

// "YYYY-MM-DD/YYYYMMDD-hhmm00-card.jpg" under photoFolder (which ends with "/").
QString CheckpointPhotoPath(const QString& photoFolder, const QString& dateTimeText, const QString& card);

QString BuildDepartmentQuery();
QString BuildEmployeeQuery();

// The filter text of the second database mode.
QString BuildUserFilter(const COleDateTime& dateFrom, const COleDateTime& timeFrom, const COleDateTime& dateTo,
                        const COleDateTime& timeTo, const FilterChoices& choices, const UserDbFields& fields);

// The rules of a row. The terminal as the list shows it: manualText for the numbers of manual
// entries, else the number.
QString TerminalText(const QString& terminal, const QString& manualText);
// The name as the list shows it: "T" for a registration without a person (event code 15), "--" for
// another one without a name, else the name.
QString NameText(const QString& joinedName, const QString& eventCode);
// The row of the current record of the second database mode, from the mapped columns; manualText
// replaces the terminal numbers of manual entries. Failed reads leave their text empty.
RowData BuildUserRow(platform::db::CADORecordset& rs, const UserDbFields& fields, const QString& manualText);

// The terminal text as the row shows it: manualText for "99", "-10" and numbers beginning with "M".
QString TerminalText(const QString& terminal, const QString& manualText);
// The name as the row shows it, from the joined name text and the event code.
QString NameText(const QString& joinedName, const QString& eventCode);

} // namespace browser
