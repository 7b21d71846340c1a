/*
 * Checks the compressor list and look-up: uncompressed DIB comes first and takes no quality,
 * Motion JPEG is present and takes one, each entry has a description, and codes are matched
 * regardless of letter case, with the compressor's own code returned on a match.
 */
#include "platform/video/Compressor.h"

#include <gtest/gtest.h>

using namespace platform::video;

namespace {

TEST(Compressors, UncompressedAndMotionJpegAreListedWithCodeAndDescription)
{
    const auto& list = AvailableCompressors();
    ASSERT_GE(list.size(), 2);
    EXPECT_EQ(list[0].fccHandler, fccDIB);
    // Uncompressed output has no quality setting.
    EXPECT_FALSE(list[0].takesQuality);

    CompressorInfo mjpg;
    ASSERT_TRUE(ICGetInfo(fccMJPG, mjpg));
    EXPECT_FALSE(mjpg.description.isEmpty());
    EXPECT_TRUE(mjpg.takesQuality);
    for (const CompressorInfo& c : list) {
        SCOPED_TRACE(FourCCToString(c.fccHandler).toStdString());
        EXPECT_FALSE(c.description.isEmpty());
        // A compressor takes a quality exactly when its default quality is a real value rather
        // than ICQUALITY_DEFAULT.
        EXPECT_EQ(c.takesQuality, c.defaultQuality != ICQUALITY_DEFAULT);
    }

    CompressorInfo untouched;
    untouched.name = QStringLiteral("kept");
    // A failed look-up must leave the caller's info as it was.
    EXPECT_FALSE(ICGetInfo(mmioFOURCC('Z', 'Z', 'Z', 'Z'), untouched));
    EXPECT_EQ(untouched.name, QStringLiteral("kept"));
}

// Codes are compared as the system's compressor look-up compares them: the case of letters aside.
TEST(Compressors, CodesAreLookedUpWithoutRegardToCase)
{
    const struct
    {
        const char* code;
        FOURCC found; // 0: none
    } cases[] = {
        {"mjpg", fccMJPG}, {"mJpG", fccMJPG}, {"dib ", fccDIB}, {"Dib ", fccDIB},
        {"mjpx", 0},       {"dib_", 0},       {"DIB\0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CompressorInfo info;
        // Reading exactly four bytes keeps the NUL in "DIB\0", which then matches nothing.
        EXPECT_EQ(ICGetInfo(FourCCFromString(QString::fromLatin1(c.code, 4)), info), c.found != 0);
        // On a match the returned code is the compressor's, so "mjpg" yields fccMJPG.
        EXPECT_EQ(info.fccHandler, c.found) << "the compressor's own code";
    }
    // Only letters have a case: '@' and '`' differ by the same bit as 'A' and 'a'.
    EXPECT_TRUE(SameFourCC(mmioFOURCC('a', 'B', '1', ' '), mmioFOURCC('A', 'b', '1', ' ')));
    EXPECT_FALSE(SameFourCC(mmioFOURCC('@', 'A', 'A', 'A'), mmioFOURCC('`', 'A', 'A', 'A')));
    // '[' and '{' also differ by that bit, but neither is a letter.
    EXPECT_FALSE(SameFourCC(mmioFOURCC('[', 'A', 'A', 'A'), mmioFOURCC('{', 'A', 'A', 'A')));
}

} // namespace
