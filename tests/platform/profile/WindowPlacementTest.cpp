/*
 * Fixes the 44-byte form of WindowPlacement as eleven little-endian 32-bit words in field order,
 * and checks that fromBytes accepts only input of exactly that length.
 */
#include "platform/profile/WindowPlacement.h"

#include <gtest/gtest.h>

using platform::profile::WindowPlacement;

namespace {

// The values make byte order and sign visible: -1 and -32000 are negative, and 0x01020304 has four
// distinct bytes.
WindowPlacement sample()
{
    WindowPlacement p;
    p.flags = 2;
    p.showCmd = platform::profile::SW_SHOWMAXIMIZED;
    p.minX = -1;
    p.minY = -32000;
    p.maxX = 0x01020304;
    p.maxY = 0;
    p.normalLeft = 100;
    p.normalTop = 50;
    p.normalRight = 900;
    p.normalBottom = 650;
    return p;
}

TEST(WindowPlacement, BytesAreElevenLittleEndianInt32InOrder)
{
    const QByteArray expected = QByteArray::fromHex("2c000000"
                                                    "02000000"
                                                    "03000000"
                                                    "ffffffff"
                                                    "0083ffff"
                                                    "04030201"
                                                    "00000000"
                                                    "64000000"
                                                    "32000000"
                                                    "84030000"
                                                    "8a020000");
    // Comparing hex strings prints readable bytes on failure; maxX 0x01020304 must come out as
    // 04030201, low byte first, and -1 as ffffffff.
    EXPECT_EQ(sample().toBytes().toHex(), expected.toHex());
    // Reading the same bytes back must give fields equal to sample().
    EXPECT_EQ(WindowPlacement::fromBytes(expected), sample());
}

TEST(WindowPlacement, OnlyExactly44BytesArePlacements)
{
    const QByteArray good = sample().toBytes();
    // One byte short, one byte over, and empty input all give no value.
    EXPECT_FALSE(WindowPlacement::fromBytes(good.left(43)).has_value());
    EXPECT_FALSE(WindowPlacement::fromBytes(good + '\0').has_value());
    EXPECT_FALSE(WindowPlacement::fromBytes(QByteArray()).has_value());
    EXPECT_TRUE(WindowPlacement::fromBytes(good).has_value());
}

} // namespace
