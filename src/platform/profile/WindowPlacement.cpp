/*
 * Converts a WindowPlacement to and from its 44-byte stored form: eleven little-endian 32-bit
 * integers, the members in declaration order. toBytes writes them through a QDataStream set to
 * little-endian; fromBytes first checks the size and then reads the values back into the members
 * through the pointers fieldsOf returns.
 */
#include "platform/profile/WindowPlacement.h"

#include <QDataStream>
#include <QIODevice>

#include <array>

namespace platform::profile {

namespace {

// The members in their order on disk.
std::array<std::int32_t*, 11> fieldsOf(WindowPlacement& p)
{
    // This order must match the list in toBytes field for field, or fromBytes would place each
    // value into the wrong member.
    return {&p.length, &p.flags,      &p.showCmd,   &p.minX,        &p.minY,        &p.maxX,
            &p.maxY,   &p.normalLeft, &p.normalTop, &p.normalRight, &p.normalBottom};
}

} // namespace

QByteArray WindowPlacement::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (const std::int32_t field :
         {length, flags, showCmd, minX, minY, maxX, maxY, normalLeft, normalTop, normalRight, normalBottom})
        out << qint32(field);
    return bytes;
}

std::optional<WindowPlacement> WindowPlacement::fromBytes(const QByteArray& bytes)
{
    // The size check alone protects the reads below: with exactly 44 bytes, each of the eleven
    // reads finds its four bytes.
    if (bytes.size() != ByteSize)
        return std::nullopt;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    WindowPlacement placement;
    for (std::int32_t* field : fieldsOf(placement)) {
        qint32 value = 0;
        in >> value;
        *field = value;
    }
    return placement;
}

} // namespace platform::profile
