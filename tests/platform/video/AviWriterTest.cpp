/*
 * Tests the AVI writer end to end: each case records DIB frames through AviStart, AviAddDibFrame
 * and AviStop into one temporary file, then checks the result by probing and decoding it with
 * ffmpeg through the support helpers, and by reading its RIFF chunks directly. The fixture
 * captures the writer's messages instead of showing them. After every test it stops any file left
 * open and resets the process-wide hooks, so no setting leaks into the next test. Record writes
 * frames and Expected builds the BGR bytes they should decode to, so most tests compare the two.
 */
#include "AviTestSupport.h"
#include "LogCapture.h"

#include "platform/video/AviWriter.h"
#include "platform/video/Compressor.h"
#include "platform/video/VideoLibrary.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace platform::video;
using namespace avitest;

namespace {

struct Message
{
    QString text, caption;
};

class AviWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("out.avi"));
        // The third argument of the handler is ignored; only text and caption are kept, in arrival
        // order, for tests to count and match.
        SetMessageHandler([this](const QString& text, const QString& caption, bool) {
            m_messages.push_back({text, caption});
        });
    }

    void TearDown() override
    {
        // A test that failed mid-recording leaves the global file open; stopping it here lets the
        // next AviStart begin clean.
        if (g_pAviFile)
            AviStop();
        // These setters change global state, so each is put back to its default whatever the test
        // set.
        SetMessageHandler({});
        SetSaveOptionsDialog({});
        SetVideoForWindowsVersionForTesting(std::nullopt);
        AviFile::SetSizeLimit(AviFile::kDefaultSizeLimit);
    }

    // Writes frames 0..count-1 of shape; true when every frame was taken and the file finished.
    bool Record(const DibSpec& shape, const QString& codec, int count, int rate = 8, int quality = 7500)
    {
        if (!AviStart(m_path))
            return false;
        bool all = true;
        for (int i = 0; i < count; ++i)
            all = AviAddDibFrame(ToBlock(MakeDib(shape, i)), codec, rate, quality) && all;
        // AviStop runs first for the same reason: the file is always finished, even when a frame
        // failed.
        return AviStop() && all;
    }

    // Concatenates each frame's BGR bytes in frame order, the layout DecodeBgr returns for the
    // whole file.
    QByteArray Expected(const DibSpec& shape, int count) const
    {
        QByteArray all;
        for (int i = 0; i < count; ++i)
            all += DibToBgr(MakeDib(shape, i));
        return all;
    }

    // Returns an empty object when probing fails or no stream is video, so later value() look-ups
    // give defaults and the expectations fail rather than crash.
    QJsonObject VideoStream()
    {
        const auto probe = Probe(m_path);
        if (!probe)
            return {};
        for (const auto& s : probe->value(QStringLiteral("streams")).toArray()) {
            if (s.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
                return s.toObject();
        }
        return {};
    }

    // Counts the stream headers in the file, one per stream the writer created.
    int StreamLists() const { return static_cast<int>(ChunksOf(ReadRiff(m_path), "strh").size()); }

    QTemporaryDir m_dir;
    QString m_path;
    std::vector<Message> m_messages;
};

// Fewer than four characters leave the high bytes zero, the empty text gives 0, and characters
// past the fourth are ignored.
TEST(FourCC, FromTextFirstCharacterInTheLowestByte)
{
    const struct
    {
        const char* text;
        quint32 code;
    } cases[] = {
        {"MJPG", 0x47504A4Du},
        {"DIB", 0x00424944u},
        {"", 0u},
        {"MJPGX", 0x47504A4Du},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FourCCFromString(QString::fromLatin1(c.text)), c.code);
    }
    EXPECT_EQ(FourCCToString(0x47504A4Du), QStringLiteral("MJPG"));
}

// Uncompressed frames come back from ffmpeg exactly, whatever the row padding and palette.
TEST_F(AviWriter, UncompressedFramesDecodeExactly)
{
    const struct
    {
        const char* name;
        DibSpec shape;
    } cases[] = {
        {"24 bits 320x240", {320, 240, 24}},   {"24 bits width 1", {1, 5, 24}},
        {"24 bits width 3", {3, 7, 24}},       {"24 bits width 641", {641, 9, 24}},
        {"24 bits top-down", {5, -4, 24}},     {"32 bits", {7, 3, 32}},
        {"8 bits, biClrUsed 0", {3, 4, 8, 0}}, {"8 bits, 16 colours", {5, 3, 8, 16}},
        {"4 bits, biClrUsed 0", {7, 3, 4, 0}}, {"1 bit", {9, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to the same path; AviStart replaces the previous case's file.
        ASSERT_TRUE(Record(c.shape, QStringLiteral("DIB "), 3));
        const QJsonObject video = VideoStream();
        EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), c.shape.width);
        EXPECT_EQ(video.value(QStringLiteral("height")).toInt(), std::abs(c.shape.height));
        EXPECT_EQ(video.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("3"));
        EXPECT_EQ(DecodeBgr(m_path), Expected(c.shape, 3));
        // No side files may remain next to the output once AviStop returns.
        EXPECT_EQ(FilesIn(m_dir.path()), QStringList{QStringLiteral("out.avi")});
    }
}

TEST_F(AviWriter, MotionJpegFramesDecodeClose)
{
    const struct
    {
        const char* name;
        DibSpec shape;
    } cases[] = {
        {"24 bits 64x48", {64, 48, 24}},     {"24 bits 640x480", {640, 480, 24}},
        {"24 bits width 1", {1, 16, 24}},    {"24 bits width 3", {3, 16, 24}},
        {"24 bits width 641", {641, 8, 24}}, {"8 bits without palette count", {32, 16, 8, 0}},
        {"16 bits", {33, 16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Quality 10000 keeps the JPEG loss small enough for the mean-difference bounds below.
        ASSERT_TRUE(Record(c.shape, QStringLiteral("MJPG"), 4, 8, 10000));
        const QJsonObject video = VideoStream();
        EXPECT_EQ(video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
        EXPECT_EQ(video.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("4"));
        const QByteArray decoded = DecodeBgr(m_path);
        // Sizes must match before MeanDifference compares the buffers byte by byte.
        ASSERT_EQ(decoded.size(), Expected(c.shape, 4).size());
        // 8-bit frames step through their palette colours: a looser bound.
        EXPECT_LT(MeanDifference(decoded, Expected(c.shape, 4)), c.shape.bits == 8 ? 10.0 : 6.0);
    }
}

// Every compressor offered writes a stream that ffmpeg decodes, one key frame a sample.
TEST_F(AviWriter, EveryListedCompressorWritesADecodableStream)
{
    const DibSpec shape{64, 48, 24};
    for (const CompressorInfo& c : AvailableCompressors()) {
        const QString code = FourCCToString(c.fccHandler);
        SCOPED_TRACE(code.toStdString());
        // Each compressor records at its own default quality, so the bound below is loose enough
        // for all of them.
        ASSERT_TRUE(Record(shape, code, 3, 8, c.defaultQuality));
        const QJsonObject video = VideoStream();
        EXPECT_EQ(video.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("3"));
        EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 64);
        const QByteArray decoded = DecodeBgr(m_path);
        EXPECT_LT(MeanDifference(decoded, Expected(shape, 3)), 12.0);
        const auto index = ChunksOf(ReadRiff(m_path), "idx1");
        ASSERT_EQ(index.size(), 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(U32(index[0].data, i * 16 + 4), AVIIF_KEYFRAME);
    }
}

// A compressor is found by its code whatever the case of its letters; the stream keeps the code as given.
TEST_F(AviWriter, CodesOfAnyCaseFindTheirCompressor)
{
    const struct
    {
        const char* code;
        const char* codec;
        const char* chunk;
    } cases[] = {
        {"mjpg", "mjpeg", "00dc"},    {"MjPg", "mjpeg", "00dc"},    {"DIB ", "rawvideo", "00db"},
        {"dib ", "rawvideo", "00db"}, {"Dib ", "rawvideo", "00db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Record({16, 16, 24}, QString::fromLatin1(c.code), 2));
        EXPECT_EQ(VideoStream().value(QStringLiteral("codec_name")).toString(), QLatin1String(c.codec));
        EXPECT_EQ(VideoStream().value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("2"));
        const auto chunks = ReadRiff(m_path);
        ASSERT_EQ(ChunksOf(chunks, "strh").size(), 1u);
        // Bytes 4 to 7 of the stream header hold the handler code exactly as passed, lower-case
        // letters included.
        EXPECT_EQ(ChunksOf(chunks, "strh")[0].data.mid(4, 4), QByteArray(c.code));
        // Uncompressed samples go in "00db" chunks and compressed ones in "00dc"; each of the two
        // frames gets one.
        EXPECT_EQ(ChunksOf(chunks, c.chunk).size(), 2u);
    }
}

TEST_F(AviWriter, VideoStreamHeaderAndIndex)
{
    const DibSpec shape{320, 240, 24};
    ASSERT_TRUE(Record(shape, QStringLiteral("MJPG"), 5, 8));

    const QJsonObject video = VideoStream();
    EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("8/1"));
    EXPECT_EQ(video.value(QStringLiteral("codec_tag_string")).toString(), QStringLiteral("MJPG"));

    const auto chunks = ReadRiff(m_path);
    const auto strh = ChunksOf(chunks, "strh");
    ASSERT_EQ(strh.size(), 1u);
    const QByteArray& h = strh[0].data;
    // The stream type is followed by the handler code.
    EXPECT_EQ(h.left(8), QByteArray("vidsMJPG"));
    EXPECT_EQ(U32(h, 20), 1u);                      // scale
    EXPECT_EQ(U32(h, 24), 8u);                      // rate
    EXPECT_EQ(U32(h, 32), 5u);                      // length
    EXPECT_GE(U32(h, 36), 320u * 240 * 3);          // suggested buffer: the first frame's image size
    EXPECT_EQ(static_cast<qint32>(U32(h, 40)), -1); // quality: the codec's default
    // The four 16-bit fields are the frame rectangle: left, top, right, bottom.
    EXPECT_EQ(I16(h, 48), 0);
    EXPECT_EQ(I16(h, 50), 0);
    EXPECT_EQ(I16(h, 52), 320);
    EXPECT_EQ(I16(h, 54), 240);

    const auto index = ChunksOf(chunks, "idx1");
    ASSERT_EQ(index.size(), 1u);
    // One 16-byte entry per frame: five frames give 80 bytes.
    ASSERT_EQ(index[0].data.size(), 5 * 16);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(U32(index[0].data, i * 16 + 4), AVIIF_KEYFRAME) << "every sample a key frame";
}

TEST_F(AviWriter, RateOfZeroOrLessIsRefusedWithoutAStream)
{
    const auto frame = ToBlock(MakeDib({8, 8, 24}, 0));
    ASSERT_TRUE(AviStart(m_path));
    EXPECT_FALSE(AviAddDibFrame(frame, QStringLiteral("DIB "), 0, 0));
    EXPECT_FALSE(AviAddDibFrame(frame, QStringLiteral("DIB "), -5, 0));
    // A refused rate must not leave a half-made stream behind, or the next frame would find it.
    EXPECT_EQ(g_pAviStream, nullptr);
    // A positive rate on the same file still works; the header then records 2/1.
    EXPECT_TRUE(AviAddDibFrame(frame, QStringLiteral("DIB "), 2, 0));
    ASSERT_TRUE(AviStop());
    EXPECT_EQ(StreamLists(), 1);
    EXPECT_EQ(VideoStream().value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("2/1"));
}

// A failed set-up leaves nothing behind: a retry makes the one and only video stream.
TEST_F(AviWriter, CancelledOptionsDialogLeavesNoStream)
{
    int asked = 0;
    bool choose = false;
    // The dialog runs when no codec code is given; returning false cancels, and on true it picks
    // MJPG at quality 8000.
    SetSaveOptionsDialog([&](const AviStream&, AVICOMPRESSOPTIONS& options) {
        ++asked;
        if (choose) {
            options.fccHandler = fccMJPG;
            options.dwQuality = 8000;
        }
        return choose;
    });
    const auto frame = ToBlock(MakeDib({16, 16, 24}, 0));
    ASSERT_TRUE(AviStart(m_path));
    EXPECT_FALSE(AviAddDibFrame(frame, QString(), 8, 0));
    EXPECT_FALSE(AviAddDibFrame(frame, QString(), 8, 0));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(g_pAviStream, nullptr);
    EXPECT_EQ(g_pAviCompressed, nullptr);
    // Both cancels left the file with no stream at all.
    EXPECT_EQ(g_pAviFile->StreamCount(), 0);

    choose = true;
    // The first accepted frame creates the stream, so the dialog is asked once more and not again
    // for the second frame.
    EXPECT_TRUE(AviAddDibFrame(frame, QString(), 8, 0));
    EXPECT_TRUE(AviAddDibFrame(frame, QString(), 8, 0));
    EXPECT_EQ(asked, 3) << "the dialog is asked on the first frame only";
    ASSERT_TRUE(AviStop());
    EXPECT_EQ(StreamLists(), 1);
    EXPECT_EQ(VideoStream().value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
    EXPECT_EQ(VideoStream().value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("2"));
}

TEST_F(AviWriter, UnknownCodecOrUnsupportedFrameFailsTheSetUpQuietly)
{
    ASSERT_TRUE(AviStart(m_path));
    // An unknown code and an RLE-compressed frame both fail before any stream exists.
    EXPECT_FALSE(AviAddDibFrame(ToBlock(MakeDib({8, 8, 24}, 0)), QStringLiteral("ZZZZ"), 8, 0));
    QByteArray compressed = MakeDib({8, 8, 24}, 0);
    compressed[16] = 1; // biCompression BI_RLE8
    EXPECT_FALSE(AviAddDibFrame(ToBlock(compressed), QStringLiteral("DIB "), 8, 0));
    EXPECT_EQ(g_pAviFile->StreamCount(), 0);
    // Failing on the first frame is quiet: no message is shown.
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(AviStop());
}

// Blocks shorter than their header says, as a first frame and as a later one.
TEST_F(AviWriter, ShortBlocksAreRefused)
{
    const QByteArray good = MakeDib({5, 4, 8, 0}, 0); // 40 + 1024 palette + 8 * 4 bits
    const struct
    {
        const char* name;
        QByteArray block;
    } cases[] = {
        {"header cut", good.left(30)},
        {"palette cut (biClrUsed 0 means 256 colours)", good.left(40 + 600)},
        {"rows cut", good.left(good.size() - 1)},
        {"biSize past the block",
         [] {
             QByteArray b = MakeDib({4, 4, 24}, 0);
             // The low two bytes of biSize become 0xff, so the header claims far more bytes than
             // the block holds.
             b[0] = static_cast<char>(0xff);
             b[1] = static_cast<char>(0xff);
             return b;
         }()},
        {"more colours than 8 bits hold", MakeDib({4, 4, 8, 300, 300}, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        ASSERT_TRUE(AviStart(m_path));
        // As a first frame the short block is refused quietly and creates no stream.
        EXPECT_FALSE(AviAddDibFrame(ToBlock(c.block), QStringLiteral("DIB "), 8, 0));
        EXPECT_EQ(g_pAviFile->StreamCount(), 0);
        // A well-formed frame then creates the stream.
        EXPECT_TRUE(AviAddDibFrame(ToBlock(good), QStringLiteral("DIB "), 8, 0));
        // As a later frame the same block is refused by the stream write, which is the one message
        // expected below.
        EXPECT_FALSE(AviAddDibFrame(ToBlock(c.block), QStringLiteral("DIB "), 8, 0));
        ASSERT_EQ(m_messages.size(), 1u);
        // Only the start of the error is pinned, not the full code.
        EXPECT_TRUE(m_messages[0].text.startsWith(QLatin1String("Error: AVIStreamWrite, error -2147")))
            << m_messages[0].text.toStdString();
        // Only the good frame was counted.
        EXPECT_EQ(g_nAviFrames, 1);
        ASSERT_TRUE(AviStop());
        // The refused block left no trace: the file decodes to the good frame alone.
        EXPECT_EQ(DecodeBgr(m_path), DibToBgr(good));
        EXPECT_EQ(FilesIn(m_dir.path()), QStringList{QStringLiteral("out.avi")});
    }
}

TEST_F(AviWriter, LaterFrameOfAnotherSizeIsRefused)
{
    ASSERT_TRUE(AviStart(m_path));
    ASSERT_TRUE(AviAddDibFrame(ToBlock(MakeDib({8, 6, 24}, 0)), QStringLiteral("MJPG"), 8, 7500));
    // Each of these differs from the first frame in width, height or bit depth.
    for (const DibSpec& other : {DibSpec{6, 8, 24}, DibSpec{16, 6, 24}, DibSpec{8, 6, 32}, DibSpec{8, 6, 8}}) {
        EXPECT_FALSE(AviAddDibFrame(ToBlock(MakeDib(other, 1)), QStringLiteral("MJPG"), 8, 7500));
    }
    // Each refusal shows its own message.
    EXPECT_EQ(m_messages.size(), 4u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Error: AVIStreamWrite, error %1").arg(AVIERR_BADFORMAT));
    // Write errors carry no caption, unlike start errors.
    EXPECT_EQ(m_messages[0].caption, QString());
    EXPECT_EQ(g_nAviFrames, 1);
    // Refusals do not close the stream: a frame of the first shape is still accepted.
    EXPECT_TRUE(AviAddDibFrame(ToBlock(MakeDib({8, 6, 24}, 2)), QStringLiteral("MJPG"), 8, 7500));
    ASSERT_TRUE(AviStop());
    const QJsonObject video = VideoStream();
    EXPECT_EQ(video.value(QStringLiteral("width")).toInt(), 8);
    EXPECT_EQ(video.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("2"));
}

TEST_F(AviWriter, TextStreamHeaderAndSamples)
{
    ASSERT_TRUE(AviStart(m_path));
    ASSERT_TRUE(AviAddDibFrame(ToBlock(MakeDib({16, 16, 24}, 0)), QStringLiteral("DIB "), 8, 0));
    std::shared_ptr<AviStream> text;
    // The text stream is made after the video stream, so it is stream 1: its header is strh[1] and
    // its samples are "01tx" chunks.
    ASSERT_TRUE(AviCreateTextStream(g_pAviFile.get(), &text, 320, 200, 40));
    EXPECT_TRUE(AviWriteText(text.get(), 0, "Ulaz 1"));
    EXPECT_TRUE(AviWriteText(text.get(), 120, "Izlaz"));
    // A position below the last one written is refused.
    EXPECT_FALSE(AviWriteText(text.get(), 3, "past")) << "positions only grow";
    // Drops the test's hold on the text stream before the file is finished.
    text.reset();
    ASSERT_TRUE(AviStop());

    const auto chunks = ReadRiff(m_path);
    const auto strh = ChunksOf(chunks, "strh");
    const auto strf = ChunksOf(chunks, "strf");
    ASSERT_EQ(strh.size(), 2u);
    const QByteArray& h = strh[1].data;
    EXPECT_EQ(h.left(8), QByteArray("txtsDRAW"));
    EXPECT_EQ(U32(h, 20), 1u);
    // Length 121 is the last position written, 120, plus one.
    EXPECT_EQ(U32(h, 24), 60u);
    EXPECT_EQ(U32(h, 32), 121u);
    // The largest sample is "Ulaz 1" with its terminating zero, 7 bytes.
    EXPECT_EQ(U32(h, 36), 6u + 1); // at least 4, and the largest sample
    EXPECT_EQ(I16(h, 48), 0);
    // The rectangle reads top 200, right 320, bottom 240, which is 200 plus the height of 40
    // passed in.
    EXPECT_EQ(I16(h, 50), 200);
    EXPECT_EQ(I16(h, 52), 320);
    EXPECT_EQ(I16(h, 54), 240);
    EXPECT_EQ(strf[1].data, QByteArray("\x04\0\0\0", 4));

    std::vector<QByteArray> samples;
    for (const Chunk& c : ChunksOf(chunks, "01tx")) {
        // Empty "01tx" chunks are skipped so only the written texts are compared.
        if (!c.data.isEmpty())
            samples.push_back(c.data);
    }
    // Each sample keeps its terminating zero byte, hence sizes 7 and 6.
    EXPECT_EQ(samples, (std::vector<QByteArray>{QByteArray("Ulaz 1", 7), QByteArray("Izlaz", 6)}));

    const auto probe = Probe(m_path);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->value(QStringLiteral("streams")).toArray().size(), 2);
    EXPECT_EQ(DecodeBgr(m_path), DibToBgr(MakeDib({16, 16, 24}, 0)));
}

TEST_F(AviWriter, StopRightAfterStartWritesAnEmptyFile)
{
    ASSERT_TRUE(AviStart(m_path));
    // AviStart holds one use of the library; AviStop must give back exactly that one.
    const int uses = AVIFileUseCount();
    EXPECT_TRUE(AviStop());
    EXPECT_EQ(AVIFileUseCount(), uses - 1);
    const auto chunks = ReadRiff(m_path);
    EXPECT_EQ(ChunksOf(chunks, "avih").size(), 1u);
    EXPECT_EQ(ChunksOf(chunks, "strh").size(), 0u);
    ASSERT_EQ(ChunksOf(chunks, "idx1").size(), 1u);
    // The index chunk is written even with no samples, just empty.
    EXPECT_TRUE(ChunksOf(chunks, "idx1")[0].data.isEmpty());
}

TEST_F(AviWriter, StartFailsForAnOldLibraryOrAnUnwritablePath)
{
    // Forces the library to report a version that is too old, so AviStart refuses and creates no
    // file.
    SetVideoForWindowsVersionForTesting(0x01000000u);
    EXPECT_FALSE(AviStart(m_path));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Cant't init AVI File - Video for Windows version is to old"));
    EXPECT_EQ(m_messages[0].caption, QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(m_path));

    SetVideoForWindowsVersionForTesting(std::nullopt);
    // Neither a path in a missing directory nor a directory itself can be opened; both fail
    // without a message.
    EXPECT_FALSE(AviStart(m_dir.filePath(QStringLiteral("missing/out.avi"))));
    EXPECT_FALSE(AviStart(m_dir.path()));
    EXPECT_EQ(m_messages.size(), 1u) << "no message for a file that cannot be created";
    // With no file open, frames are refused.
    EXPECT_FALSE(AviAddDibFrame(ToBlock(MakeDib({4, 4, 24}, 0)), QStringLiteral("DIB "), 8, 0));
}

// Without libavcodec the program goes on: "DIB " alone is listed, other codes find no compressor, the
// writer does not start (its own message), and the log says why, once.
TEST_F(AviWriter, AMissingCodecLibraryLeavesNoCompressorsAndTheWriterFails)
{
    const testsupport::LogCapture log;
    // Points the loader at a library that does not exist; the previous name comes back so it can
    // be restored.
    const QString previous = SetCodecLibraryForTesting(QStringLiteral("libavcodec-absent.so.0"));
    // The guard restores the library even when an assertion below returns early.
    const auto restore = qScopeGuard([&] { SetCodecLibraryForTesting(previous); });

    ASSERT_EQ(AvailableCompressors().size(), 1);
    EXPECT_EQ(AvailableCompressors()[0].fccHandler, fccDIB);
    CompressorInfo info;
    EXPECT_FALSE(ICGetInfo(fccMJPG, info));
    EXPECT_TRUE(ICGetInfo(fccDIB, info));
    // Without the codec library the reported version's upper 16 bits fall below 0x010A, and
    // AviStart then fails with the old-version message.
    EXPECT_LT(VideoForWindowsVersion() >> 16, 0x010Au);
    EXPECT_FALSE(AviStart(m_path));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Cant't init AVI File - Video for Windows version is to old"));
    EXPECT_FALSE(QFile::exists(m_path));
    const QStringList videoLog = log.messages("quorvanel.video");
    // The missing library is logged exactly once despite the repeated look-ups above.
    ASSERT_EQ(videoLog.size(), 1) << videoLog.join(u'\n').toStdString();
    EXPECT_TRUE(videoLog[0].contains(QLatin1String("libavcodec-absent"))) << videoLog[0].toStdString();

    // The library found again: its compressors come back.
    SetCodecLibraryForTesting(previous);
    EXPECT_TRUE(ICGetInfo(fccMJPG, info));
    EXPECT_TRUE(Record({16, 16, 24}, QStringLiteral("MJPG"), 2));
    // Loading the library again adds no log line.
    EXPECT_EQ(log.messages("quorvanel.video").size(), 1);
}

TEST_F(AviWriter, StartReplacesAnExistingFile)
{
    ASSERT_TRUE(Record({4, 4, 24}, QStringLiteral("DIB "), 3));
    // The second recording of one frame replaces the three-frame file instead of appending to it.
    ASSERT_TRUE(Record({4, 4, 24}, QStringLiteral("DIB "), 1));
    EXPECT_EQ(VideoStream().value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("1"));
}

// Past the size a plain AVI file may have, frames are refused and the file stays readable.
TEST_F(AviWriter, FramesPastTheSizeLimitAreRefused)
{
    const DibSpec shape{64, 64, 24}; // 12288 bytes a frame
    // Sized so five frames, each an 8-byte chunk header plus 12288 bytes, and a five-entry index
    // of 16 bytes each fit with the fixed terms, but a sixth frame does not.
    AviFile::SetSizeLimit(8192 + 12 + 5 * (8 + 12288) + 8 + 5 * 16 + 100);
    ASSERT_TRUE(AviStart(m_path));
    int taken = 0;
    for (int i = 0; i < 8; ++i)
        taken += AviAddDibFrame(ToBlock(MakeDib(shape, i)), QStringLiteral("DIB "), 8, 0) ? 1 : 0;
    EXPECT_EQ(taken, 5);
    // Frames six to eight each show one refusal message.
    EXPECT_EQ(m_messages.size(), 3u);
    ASSERT_TRUE(AviStop());
    // Even after the headers and index are written, the file stays within the limit.
    EXPECT_LE(QFileInfo(m_path).size(), AviFile::SizeLimit());
    EXPECT_EQ(VideoStream().value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("5"));
    EXPECT_EQ(DecodeBgr(m_path), Expected(shape, 5));
}

// The index and headers go to the file last; a file that cannot take them makes AviStop fail.
TEST_F(AviWriter, StopReportsAFileThatCannotBeFinished)
{
    ASSERT_TRUE(AviStart(m_path));
    ASSERT_TRUE(AviAddDibFrame(ToBlock(MakeDib({16, 16, 24}, 0)), QStringLiteral("DIB "), 8, 0));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the size limit returns an error instead of ending the
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Capping the limit at the current size makes every further write fail, including the index
    // and headers AviStop writes.
    tight.rlim_cur = static_cast<rlim_t>(QFileInfo(m_path).size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool stopped = AviStop();
    // The limit and the handler are restored before any expectation can fail and return early.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(stopped);
    // A failed stop still releases the file.
    EXPECT_EQ(g_pAviFile, nullptr);
}

} // namespace
