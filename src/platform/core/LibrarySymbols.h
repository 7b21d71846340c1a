// Functions of a library opened at run time.
#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace platform::core {

// Resolves name in the loaded library into function; without it, function is null, the name is added
// to missing and the result is false.
template <typename Function>
bool ResolveSymbol(QLibrary& library, const char* name, Function& function, QStringList& missing)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        missing.append(QString::fromLatin1(name));
    return function != nullptr;
}

} // namespace platform::core
