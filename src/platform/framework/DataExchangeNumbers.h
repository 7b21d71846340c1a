// Data exchange of numbers typed in edits, and the range checks that follow an exchange.
#pragma once

#include "DataExchange.h"

namespace platform::framework {

// The edit's text as a decimal number; blanks around it are allowed. On saving, a text that is not a
// number of the type shows "Enter an integer." (int) or "Enter a positive integer." (unsigned) and
// fails the transfer with the focus on the edit. Nothing is read once the transfer has failed.
void DDX_Text(CDataExchange* pDX, int id, int& value);
void DDX_Text(CDataExchange* pDX, int id, unsigned& value);

// On saving, after the exchange of the checked control: a value outside [minVal, maxVal] shows
// "Enter an integer between %1 and %2." and fails the transfer with the focus on that control.
// Nothing is checked once the transfer has failed.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, unsigned value, unsigned minVal, unsigned maxVal);

} // namespace platform::framework
