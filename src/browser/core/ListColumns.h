// The columns of the browser's registration list, in their order on the screen.
#pragma once

namespace browser {

enum ListColumn { ColumnDateTime, ColumnName, ColumnMediaId, ColumnEvent, ColumnTerminal, ColumnCount };

} // namespace browser
