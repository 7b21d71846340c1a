// The 44-byte window placement record kept in the profile.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace platform::profile {

// The values showCmd takes; several names share a value, so SW_SHOWNORMAL and SW_NORMAL are both
// 1, and SW_SHOWMAXIMIZED and SW_MAXIMIZE are both 3.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Bit flags for the flags member; they combine with |, so both set give 0x0003.
inline constexpr std::int32_t WPF_SETMINPOSITION = 0x0001;
inline constexpr std::int32_t WPF_RESTORETOMAXIMIZED = 0x0002;

struct WindowPlacement
{
    // Eleven int32 members of four bytes each: 11 × 4 = 44, the size toBytes yields and fromBytes
    // demands.
    static constexpr int ByteSize = 44;

    // Defaults to the record's own size; fromBytes stores whatever the bytes hold here without
    // comparing it to 44.
    std::int32_t length = ByteSize;
    std::int32_t flags = 0;
    std::int32_t showCmd = SW_SHOWNORMAL;
    // The minimized and maximized positions default to -1 in both coordinates, while the normal
    // rectangle defaults to all zeros.
    std::int32_t minX = -1;
    std::int32_t minY = -1;
    std::int32_t maxX = -1;
    std::int32_t maxY = -1;
    std::int32_t normalLeft = 0;
    std::int32_t normalTop = 0;
    std::int32_t normalRight = 0;
    std::int32_t normalBottom = 0;

    // Eleven little-endian int32 in the order of the members.
    QByteArray toBytes() const;
    // Only exactly 44 bytes are a placement.
    static std::optional<WindowPlacement> fromBytes(const QByteArray& bytes);

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace platform::profile
