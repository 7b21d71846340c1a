/*
 * Loads the library, calls its DllGetVersion export when present and packs the reported version;
 * any failure returns 0.
 */
#include "app/DllVersion.h"

#include <QLibrary>

std::uint32_t GetDllVersion(const QString& libraryName)
{
    QLibrary library(libraryName);
    if (!library.load())
        return 0;
    std::uint32_t version = 0;
    if (auto proc = reinterpret_cast<DllGetVersionProc>(library.resolve("DllGetVersion"))) {
        DLLVERSIONINFO info{};
        info.cbSize = sizeof(info);
        if (proc(&info) == 0)
            version = (info.dwMajorVersion << 16) | (info.dwMinorVersion & 0xFFFF);
    }
    library.unload();
    return version;
}
