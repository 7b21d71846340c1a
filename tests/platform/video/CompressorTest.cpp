#include "platform/video/Compressor.h"

#include <gtest/gtest.h>

using namespace platform::video;

namespace {

TEST(Compressors, UncompressedAndMotionJpegAreListedWithCodeAndDescription)
{
    const auto& list = AvailableCompressors();
    ASSERT_GE(list.size(), 2);
    EXPECT_EQ(list[0].fccHandler, fccDIB);
    EXPECT_FALSE(list[0].takesQuality);

    CompressorInfo mjpg;
    ASSERT_TRUE(ICGetInfo(fccMJPG, mjpg));
    EXPECT_FALSE(mjpg.description.isEmpty());
    EXPECT_TRUE(mjpg.takesQuality);
    for (const CompressorInfo& c : list) {
        SCOPED_TRACE(FourCCToString(c.fccHandler).toStdString());
        EXPECT_FALSE(c.description.isEmpty());
        EXPECT_EQ(c.takesQuality, c.defaultQuality != ICQUALITY_DEFAULT);
    }

    CompressorInfo untouched;
    untouched.name = QStringLiteral("kept");
    EXPECT_FALSE(ICGetInfo(mmioFOURCC('Z', 'Z', 'Z', 'Z'), untouched));
    EXPECT_EQ(untouched.name, QStringLiteral("kept"));
}

} // namespace
