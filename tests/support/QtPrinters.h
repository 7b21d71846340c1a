// Qt's values in GoogleTest's failure messages.
#pragma once

#include <QString>

#include <ostream>

// Found by argument-dependent look-up: QString lives in the global namespace.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
