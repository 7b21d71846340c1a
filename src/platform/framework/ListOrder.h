// The order of the sorted list boxes and combo boxes.
#pragma once

#include <QString>

namespace platform::framework {

// Without regard to case, by the user's locale (the default QLocale when it is asked); negative, 0 or
// positive as a comes before, with or after b. Strings that compare equal keep the order they came in.
int CompareListStrings(const QString& a, const QString& b);

} // namespace platform::framework
