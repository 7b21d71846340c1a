// Frames per second of the AVI writer against the ffmpeg command, both encoding the same 640 x 480
// 24-bit frames to Motion JPEG in an AVI file.
//   avi_mjpeg_bench [frames [folder]]
#include "platform/oleauto/GlobalBlock.h"
#include "platform/video/AviWriter.h"
#include "platform/video/VfwTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace platform::video;
using platform::oleauto::GlobalBlock;

namespace {

// The frame size is shared by the writer's header, the ffmpeg `-s` argument and every row
// computation below.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRate = 8;
constexpr int kQuality = 7500;
constexpr int kQScale = 9; // the writer's scale for quality 7500
// There are only 16 distinct pictures. Frame i reuses picture i % 16 in both runs, so memory stays
// at 16 frames whatever the count.
constexpr int kDistinct = 16;

// A camera-like picture: a lit gradient with texture and a moving block, bottom-up B, G, R rows.
std::vector<quint8> MakePicture(int seed)
{
    std::vector<quint8> rows(static_cast<size_t>(kWidth) * kHeight * 3);
    // XOR-ing the seed into the start value gives each picture its own grain sequence. Equal seeds
    // give identical pictures.
    quint32 noise = 2166136261u ^ static_cast<quint32>(seed);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // This is a linear congruential step; the arithmetic wraps modulo 2^32 because noise
            // is a quint32.
            noise = noise * 1664525u + 1013904223u;
            // The top four bits give 0..15; subtracting 8 gives grain in -8..7.
            const int grain = static_cast<int>(noise >> 28) - 8;
            // The block spans 119 x 159 pixels centred at x = 100 + 20 * seed and y = 240. For
            // seed 15 the centre is x = 400, so the block moves right from picture to picture.
            const bool block = std::abs(x - 100 - seed * 20) < 60 && std::abs(y - 240) < 80;
            // Row y is stored at index kHeight - 1 - y, so y = 0 lands in the last stored row.
            // This matches the bottom-up layout of a positive biHeight.
            quint8* p = &rows[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3];
            // Blue reaches x / 3 = 213 at the right edge. Inside the block it gains 90 more, and
            // the clamp caps the sum at 255.
            p[0] = static_cast<quint8>(std::clamp(x / 3 + grain + (block ? 90 : 0), 0, 255));
            p[1] = static_cast<quint8>(std::clamp(y / 2 + grain, 0, 255));
            p[2] = static_cast<quint8>(std::clamp((x + y) / 5 + 40 + grain, 0, 255));
        }
    }
    return rows;
}

std::shared_ptr<GlobalBlock> MakeFrame(const std::vector<quint8>& rows)
{
    BITMAPINFOHEADER h;
    h.biWidth = kWidth;
    h.biHeight = kHeight;
    h.biBitCount = 24;
    // The block holds the header followed directly by the 921,600 pixel bytes (640 * 480 * 3),
    // with no colour table between them.
    auto block = GlobalBlock::Alloc(static_cast<qsizetype>(sizeof h + rows.size()));
    // The header and pixels are copied between Lock and Unlock, and the block is returned
    // unlocked.
    quint8* data = block->Lock();
    std::memcpy(data, &h, sizeof h);
    std::memcpy(data + sizeof h, rows.data(), rows.size());
    block->Unlock();
    return block;
}

double TimeWriter(const std::vector<std::shared_ptr<GlobalBlock>>& frames, int count, const QString& path)
{
    QElapsedTimer timer;
    // The timer starts before AviStart, so opening and closing the file are counted along with
    // encoding.
    timer.start();
    if (!AviStart(path))
        return -1;
    for (int i = 0; i < count; ++i) {
        // Any failed call returns -1, which main treats as a failed run.
        if (!AviAddDibFrame(frames[static_cast<size_t>(i % kDistinct)], QStringLiteral("MJPG"), kRate, kQuality))
            return -1;
    }
    if (!AviStop())
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The same frames, top-down, piped into ffmpeg as raw video.
double TimeFfmpeg(const std::vector<std::vector<quint8>>& pictures, int count, const QString& path)
{
    // The flip to top-down happens before the timer starts, so it is not part of ffmpeg's time.
    std::vector<QByteArray> topDown;
    for (const auto& rows : pictures) {
        QByteArray frame;
        for (int y = kHeight - 1; y >= 0; --y)
            frame.append(reinterpret_cast<const char*>(&rows[static_cast<size_t>(y) * kWidth * 3]), kWidth * 3);
        topDown.push_back(frame);
    }
    QProcess ffmpeg;
    // ffmpeg's error output goes straight to this program's stderr, so with `-v error` only its
    // failures appear.
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"),
                                            QStringLiteral("error"),
                                            QStringLiteral("-y"),
                                            QStringLiteral("-f"),
                                            QStringLiteral("rawvideo"),
                                            QStringLiteral("-pix_fmt"),
                                            QStringLiteral("bgr24"),
                                            QStringLiteral("-s"),
                                            QStringLiteral("%1x%2").arg(kWidth).arg(kHeight),
                                            QStringLiteral("-r"),
                                            QString::number(kRate),
                                            QStringLiteral("-i"),
                                            QStringLiteral("-"),
                                            QStringLiteral("-c:v"),
                                            QStringLiteral("mjpeg"),
                                            QStringLiteral("-q:v"),
                                            QString::number(kQScale),
                                            QStringLiteral("-pix_fmt"),
                                            QStringLiteral("yuvj420p"),
                                            path});
    if (!ffmpeg.waitForStarted())
        return -1;
    for (int i = 0; i < count; ++i) {
        ffmpeg.write(topDown[static_cast<size_t>(i % kDistinct)]);
        // Each frame is drained into the pipe before the next is written, so the unsent bytes
        // never exceed one frame.
        while (ffmpeg.bytesToWrite() > 0)
            ffmpeg.waitForBytesWritten(-1);
    }
    // Closing stdin marks the end of the raw input, which lets ffmpeg finish and close the AVI.
    ffmpeg.closeWriteChannel();
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A frame count that is not a number becomes 0.
    const int count = args.size() > 1 ? args[1].toInt() : 1000;
    const QString folder = args.size() > 2 ? args[2] : QDir::tempPath();

    std::vector<std::vector<quint8>> pictures;
    std::vector<std::shared_ptr<GlobalBlock>> frames;
    // pictures and frames are built from the same bytes, so both encoders see identical input.
    for (int i = 0; i < kDistinct; ++i) {
        pictures.push_back(MakePicture(i));
        frames.push_back(MakeFrame(pictures.back()));
    }
    const QString ours = QDir(folder).filePath(QStringLiteral("avi_mjpeg_bench_writer.avi"));
    const QString theirs = QDir(folder).filePath(QStringLiteral("avi_mjpeg_bench_ffmpeg.avi"));
    // The two runs are sequential, writer first, and never overlap.
    const double writer = TimeWriter(frames, count, ours);
    const double ffmpeg = TimeFfmpeg(pictures, count, theirs);
    // A time of -1 from either run counts as a failure.
    if (writer <= 0 || ffmpeg <= 0) {
        std::fprintf(stderr, "avi_mjpeg_bench: a run failed\n");
        return 1;
    }
    std::printf("%d frames %dx%d, 24 bits, MJPG quality %d\n", count, kWidth, kHeight, kQuality);
    std::printf("writer: %.2f s, %.1f frames/s, %lld bytes\n", writer, count / writer,
                static_cast<long long>(QFileInfo(ours).size()));
    std::printf("ffmpeg: %.2f s, %.1f frames/s, %lld bytes\n", ffmpeg, count / ffmpeg,
                static_cast<long long>(QFileInfo(theirs).size()));
    // Each file is kept only when AVI_BENCH_KEEP is set to a non-empty value.
    if (qEnvironmentVariableIsEmpty("AVI_BENCH_KEEP"))
        QFile::remove(ours);
    if (qEnvironmentVariableIsEmpty("AVI_BENCH_KEEP"))
        QFile::remove(theirs);
    return 0;
}
