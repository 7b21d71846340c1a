/*
 * Tests the AVI writer program from outside. Each test packs bitmaps from AviTestSupport into BMP
 * files in a per-test temporary folder, runs the program on them, and checks out.avi through
 * Probe, the RIFF chunks and the decoded pixels. WriteBmp can put gap bytes before the bits, so
 * the program must follow the BMP's bits offset rather than assume the bits come right after the
 * palette. RunTool collects the exit code and standard error for the failure messages.
 */
#include "AviTestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace avitest;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

class AviWriteTool : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A BMP file of the packed bitmap, with gap bytes between the palette and the bits.
    QString WriteBmp(const QString& name, const QByteArray& dib, int gap = 0)
    {
        // The header's size, bit count and palette size are read only from a whole header.
        constexpr qsizetype HeaderSize = 40;
        if (dib.size() < HeaderSize) {
            ADD_FAILURE() << "a packed bitmap of " << dib.size() << " bytes has no whole header";
            return QString();
        }
        const quint32 size = qFromLittleEndian<quint32>(dib.constData());
        const quint32 bits = qFromLittleEndian<quint16>(dib.constData() + 14);
        const quint32 used = qFromLittleEndian<quint32>(dib.constData() + 32);
        // Header plus palette: four bytes per colour, using the header's colours-used count, or
        // else 2^bits for 8 bits or fewer. For example, an 8-bit bitmap with count 0 gives 40 + 4
        // * 256 = 1064, and a 24-bit one gives 40.
        const qsizetype front = size + 4 * (used ? used : (bits <= 8 ? 1u << bits : 0u));
        // A header size below 40 is refused as well, because the fields read above only exist in a
        // whole header.
        if (size < HeaderSize || front > dib.size()) {
            ADD_FAILURE() << "header and palette of " << front << " bytes in a packed bitmap of " << dib.size();
            return QString();
        }
        QByteArray file("BM");
        char word[4];
        // The file size counts the 14-byte file header, the packed bitmap and the gap.
        qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size() + gap), word);
        file.append(word, 4);
        file.append(4, '\0');
        // The bits offset skips the file header, header, palette and gap. A 24-bit frame with gap
        // 2 gives 14 + 40 + 2 = 56.
        qToLittleEndian<quint32>(static_cast<quint32>(14 + front + gap), word);
        file.append(word, 4);
        // The gap is filled with 0x55, so a reader that ignores the offset takes those bytes as
        // pixels and the comparison fails.
        file += dib.left(front) + QByteArray(gap, '\x55') + dib.mid(front);
        const QString path = m_dir.filePath(name);
        QFile out(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        return path;
    }

    ToolRun RunTool(const QStringList& args)
    {
        QProcess tool;
        tool.start(QStringLiteral(AVI_WRITE_PROGRAM), args);
        EXPECT_TRUE(tool.waitForFinished(60000));
        return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
    }

    QString Out() const { return m_dir.filePath(QStringLiteral("out.avi")); }

    QTemporaryDir m_dir;
};

TEST_F(AviWriteTool, WritesEachBmpAsAFrame)
{
    const DibSpec shape{33, 17, 24};
    // The codec is four characters with a trailing space; the bare three-letter form is refused in
    // RefusesBadArgumentsAndBadFrames.
    QStringList args{QStringLiteral("--codec"),
                     QStringLiteral("DIB "),
                     QStringLiteral("--quality"),
                     QStringLiteral("0"),
                     QStringLiteral("--rate"),
                     QStringLiteral("5"),
                     Out()};
    QByteArray expected;
    for (int i = 0; i < 3; ++i) {
        // The gaps are 0, 2 and 4 bytes, so each frame has a different bits offset.
        args << WriteBmp(QStringLiteral("f%1.bmp").arg(i), MakeDib(shape, i), i * 2);
        // DIB frames are stored without loss, so the decoded pixels must equal all three frames
        // back to back.
        expected += DibToBgr(MakeDib(shape, i));
    }
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const auto probe = Probe(Out());
    ASSERT_TRUE(probe);
    const QJsonObject video = probe->value(QStringLiteral("streams")).toArray().at(0).toObject();
    EXPECT_EQ(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("5/1"));
    EXPECT_EQ(video.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("3"));
    EXPECT_EQ(DecodeBgr(Out()), expected);
}

TEST_F(AviWriteTool, MotionJpegWithAText)
{
    const DibSpec shape{64, 48, 8};
    const QStringList args{QStringLiteral("--codec"),
                           QStringLiteral("MJPG"),
                           QStringLiteral("--quality"),
                           QStringLiteral("9000"),
                           QStringLiteral("--rate"),
                           QStringLiteral("8"),
                           QStringLiteral("--text"),
                           QStringLiteral("Ulaz 3"),
                           Out(),
                           WriteBmp(QStringLiteral("a.bmp"), MakeDib(shape, 0)),
                           WriteBmp(QStringLiteral("b.bmp"), MakeDib(shape, 1))};
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const auto probe = Probe(Out());
    ASSERT_TRUE(probe);
    const QJsonArray streams = probe->value(QStringLiteral("streams")).toArray();
    ASSERT_EQ(streams.size(), 2);
    EXPECT_EQ(streams[0].toObject().value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
    EXPECT_EQ(streams[0].toObject().value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("2"));
    // The text goes into the second stream's "01tx" chunks, and exactly one such chunk is
    // expected.
    const auto text = ChunksOf(ReadRiff(Out()), "01tx");
    ASSERT_EQ(text.size(), 1u);
    // Seven bytes: the six characters plus a terminating zero, which is stored with the text.
    EXPECT_EQ(text[0].data, QByteArray("Ulaz 3", 7));
    // Motion JPEG loses detail, so the decoded pixels are only required to lie close to the
    // originals on average.
    EXPECT_LT(MeanDifference(DecodeBgr(Out()), DibToBgr(MakeDib(shape, 0)) + DibToBgr(MakeDib(shape, 1))), 10.0);
}

TEST_F(AviWriteTool, TheFixtureRefusesAPackedBitmapWithoutAWholeHeader)
{
    QString path = QStringLiteral("unset");
    // Ten bytes are fewer than the 40 a header needs. The assignment sits inside the macro so the
    // returned path can be checked too.
    EXPECT_NONFATAL_FAILURE(path = WriteBmp(QStringLiteral("cut.bmp"), QByteArray(10, '\x28')), "no whole header");
    EXPECT_TRUE(path.isEmpty());
    QByteArray palette = MakeDib({4, 4, 8}, 0); // 256 colours announced, only part of them there
    // 40 + 16 keeps four palette entries, while the header announces 1024 bytes of palette.
    palette.truncate(40 + 16);
    EXPECT_NONFATAL_FAILURE(path = WriteBmp(QStringLiteral("cut.bmp"), palette), "header and palette");
    // Neither refusal writes a file.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("cut.bmp"))));
}

TEST_F(AviWriteTool, RefusesBadArgumentsAndBadFrames)
{
    const QString good = WriteBmp(QStringLiteral("good.bmp"), MakeDib({8, 8, 24}, 0));
    QFile::copy(good, m_dir.filePath(QStringLiteral("short.bmp")));
    QFile::resize(m_dir.filePath(QStringLiteral("short.bmp")), 14 + 40 + 10);
    QFile junk(m_dir.filePath(QStringLiteral("junk.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a bitmap at all, just text");
    junk.close();

    auto args = [&](const QString& codec, const QString& quality, const QString& rate, const QStringList& frames) {
        return QStringList{QStringLiteral("--codec"),
                           codec,
                           QStringLiteral("--quality"),
                           quality,
                           QStringLiteral("--rate"),
                           rate,
                           Out()}
               + frames;
    };
    // Usage errors exit with 2; failures found while reading codecs or frames exit with 1. The
    // "bits cut short" case must stay last, because the check after the loop reads the output it
    // left.
    const struct
    {
        const char* name;
        QStringList args;
        int exitCode;
    } cases[] = {
        {"no frames", args(QStringLiteral("MJPG"), QStringLiteral("7500"), QStringLiteral("8"), {}), 2},
        {"rate 0", args(QStringLiteral("MJPG"), QStringLiteral("7500"), QStringLiteral("0"), {good}), 2},
        {"quality past 10000", args(QStringLiteral("MJPG"), QStringLiteral("10001"), QStringLiteral("8"), {good}), 2},
        {"three-letter codec", args(QStringLiteral("DIB"), QStringLiteral("0"), QStringLiteral("8"), {good}), 2},
        {"missing --rate", {QStringLiteral("--codec"), QStringLiteral("MJPG"), Out(), good}, 2},
        {"unknown codec", args(QStringLiteral("ZZZZ"), QStringLiteral("0"), QStringLiteral("8"), {good}), 1},
        {"missing frame file",
         args(QStringLiteral("MJPG"), QStringLiteral("0"), QStringLiteral("8"),
              {m_dir.filePath(QStringLiteral("none.bmp"))}),
         1},
        {"not a BMP file", args(QStringLiteral("MJPG"), QStringLiteral("0"), QStringLiteral("8"), {junk.fileName()}),
         1},
        {"bits cut short",
         args(QStringLiteral("DIB "), QStringLiteral("0"), QStringLiteral("8"),
              {good, m_dir.filePath(QStringLiteral("short.bmp"))}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without an output file, so a leftover from the previous case cannot
        // pass for this one.
        QFile::remove(Out());
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.isEmpty());
        // Apart from out.avi, the folder holds only the three inputs, so a refused run leaves no
        // other files behind.
        QStringList files = FilesIn(m_dir.path());
        files.removeAll(QStringLiteral("out.avi"));
        EXPECT_EQ(files,
                  (QStringList{QStringLiteral("good.bmp"), QStringLiteral("junk.bmp"), QStringLiteral("short.bmp")}));
    }
    // A frame refused after good ones leaves a finished file of the good ones.
    EXPECT_EQ(DecodeBgr(Out()), DibToBgr(MakeDib({8, 8, 24}, 0)));
}

} // namespace
