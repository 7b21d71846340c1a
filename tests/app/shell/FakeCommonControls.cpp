// A library that reports version 6.10 through DllGetVersion.
#include <cstdint>

struct VersionInfo
{
    std::uint32_t cbSize, major, minor, build, platform;
};

extern "C" __attribute__((visibility("default"))) long DllGetVersion(VersionInfo* info)
{
    // A null pointer or a size other than this struct's returns -1 and writes nothing.
    if (!info || info->cbSize != sizeof(VersionInfo))
        return -1;
    info->major = 6;
    info->minor = 10;
    info->build = 1;
    return 0;
}
