// The columns of the browser's registration list, in their order on the screen.
#pragma once

#include "browser/core/RowData.h"

#include <QString>

namespace browser {

enum ListColumn {
    ColumnDateTime,
    ColumnName,
    ColumnMediaId,
    ColumnEvent,
    ColumnTerminal,
    ColumnCount
};

// The row's text shown in column; null for a column outside the list.
inline const QString* ColumnText(const RowData& row, int column)
{
    switch (column) {
    case ColumnDateTime: return &row.m_strDateTime;
    case ColumnName: return &row.m_strName;
    case ColumnMediaId: return &row.m_strCard;
    case ColumnEvent: return &row.m_strEvent;
    case ColumnTerminal: return &row.m_strTerminal;
    default: return nullptr;
    }
}

} // namespace browser
