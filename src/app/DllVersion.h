// The version a library reports through its exported "DllGetVersion".
#pragma once

#include <QString>

#include <cstdint>

// The record DllGetVersion fills; the caller sets cbSize to 20.
struct DLLVERSIONINFO
{
    std::uint32_t cbSize;
    std::uint32_t dwMajorVersion;
    std::uint32_t dwMinorVersion;
    std::uint32_t dwBuildNumber;
    std::uint32_t dwPlatformID;
};
static_assert(sizeof(DLLVERSIONINFO) == 20);

// The exported function: 0 on success.
using DllGetVersionProc = long (*)(DLLVERSIONINFO*);

// (major << 16) | (minor & 0xFFFF); 0 when the library, its export or the call fails.
std::uint32_t GetDllVersion(const QString& libraryName);
