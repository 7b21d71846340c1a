// Photo work of one selection: two 640 x 480 JPEGs decoded from bytes and drawn scaled into their
// picture boxes, one 40-megapixel JPEG, a 50000 x 50000 PNG as the checkpoint photo, and pictures of
// each format at the largest size that the kit decodes.
#include "TestPictures.h"
#include "platform/image/CxImage.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>

using platform::image::BYTE;
using platform::image::CxImage;
using platform::image::DWORD;

namespace {

// A photo-like picture: gradients, shapes and noise, so the JPEG is as big as a camera's.
QImage photoImage(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(180, 170, 150));
    gradient.setColorAt(1, QColor(60, 70, 90));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120, 60 + random.bounded(180)));
        painter.drawEllipse(QPoint(random.bounded(size.width()), random.bounded(size.height())), size.width() / 12,
                            size.height() / 9);
    }
    painter.end();
    for (int y = 0; y < size.height(); y += 2) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); x += 3) {
            const int d = random.bounded(40) - 20;
            line[x] = qRgb(qBound(0, qRed(line[x]) + d, 255), qBound(0, qGreen(line[x]) + d, 255),
                           qBound(0, qBlue(line[x]) + d, 255));
        }
    }
    return image;
}

QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray photoJpeg(QSize size, quint32 seed)
{
    return encode(photoImage(size, seed), "JPG", 85);
}

CxImage decode(const QByteArray& bytes)
{
    return CxImage(reinterpret_cast<const BYTE*>(bytes.constData()), static_cast<DWORD>(bytes.size()), 0);
}

// Draws into a box the way the picture control does: scaled to fit, centred, inset by one pixel.
void drawFitted(const CxImage& image, QImage& box)
{
    QPainter painter(&box);
    const double s = std::min(double(box.width()) / image.GetWidth(), double(box.height()) / image.GetHeight());
    const int w = int(image.GetWidth() * s);
    const int h = int(image.GetHeight() * s);
    const QRect target(int(box.width() / 2.0 - w / 2.0), int(box.height() / 2.0 - h / 2.0), w, h);
    image.Draw(&painter, target.adjusted(1, 1, -1, -1));
}

void BM_TwoCheckpointPhotos(benchmark::State& state)
{
    const QByteArray first = photoJpeg(QSize(640, 480), 1);
    const QByteArray second = photoJpeg(QSize(640, 480), 2);
    QImage snapshotBox(250, 188, QImage::Format_RGB32);
    QImage employeeBox(150, 188, QImage::Format_RGB32);
    for (auto _ : state) {
        const CxImage a = decode(first);
        const CxImage b = decode(second);
        drawFitted(a, snapshotBox);
        drawFitted(b, employeeBox);
        benchmark::DoNotOptimize(snapshotBox.constBits());
    }
    state.counters["jpeg KB"] = double(first.size() + second.size()) / 2048.0;
}

// For comparison: the two photos decoded by QImage alone, without drawing.
void BM_TwoCheckpointPhotosQImageOnly(benchmark::State& state)
{
    const QByteArray first = photoJpeg(QSize(640, 480), 1);
    const QByteArray second = photoJpeg(QSize(640, 480), 2);
    for (auto _ : state) {
        QImage a, b;
        a.loadFromData(first);
        b.loadFromData(second);
        benchmark::DoNotOptimize(a.constBits());
        benchmark::DoNotOptimize(b.constBits());
    }
}

QByteArray& hugeJpeg()
{
    static QByteArray bytes = photoJpeg(QSize(7300, 5500), 3); // 40.15 megapixels
    return bytes;
}

void BM_FortyMegapixelPhoto(benchmark::State& state)
{
    const QByteArray& bytes = hugeJpeg();
    QImage box(250, 188, QImage::Format_RGB32);
    for (auto _ : state) {
        const CxImage image = decode(bytes);
        drawFitted(image, box);
        state.counters["decoded w"] = image.GetWidth();
        state.counters["decoded h"] = image.GetHeight();
    }
    state.counters["jpeg MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

// For comparison: the same photo decoded at its full size.
void BM_FortyMegapixelPhotoFullSize(benchmark::State& state)
{
    const QByteArray& bytes = hugeJpeg();
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0); // Qt refuses images this big by default
    for (auto _ : state) {
        QImage image;
        image.loadFromData(bytes);
        benchmark::DoNotOptimize(image.constBits());
        state.counters["decoded w"] = image.width();
    }
    QImageReader::setAllocationLimit(limit);
}

// A selection whose checkpoint photo file is a 50000 x 50000 PNG (about 10 MB); the employee photo is
// a 640 x 480 JPEG from the table.
void BM_SelectionWithGiantPng(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20240307-080500-12345678.jpg"));
    QFile file(path);
    const QByteArray png = testsupport::TransparentPng(50000, 50000);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
        state.SkipWithError("cannot write the PNG");
        return;
    }
    file.close();
    const QByteArray employee = photoJpeg(QSize(640, 480), 2);
    QImage snapshotBox(250, 188, QImage::Format_RGB32);
    QImage employeeBox(150, 188, QImage::Format_RGB32);
    for (auto _ : state) {
        CxImage snapshot;
        const bool loaded = snapshot.Load(path);
        const CxImage portrait = decode(employee);
        if (loaded)
            drawFitted(snapshot, snapshotBox);
        drawFitted(portrait, employeeBox);
        state.counters["snapshot loaded"] = loaded;
    }
    state.counters["png MB"] = double(png.size()) / (1024.0 * 1024.0);
}

// A GIF of width x height pixels of pattern colours; its LZW codes stay 9 bits wide (a clear code
// every 254 pixels), so it is about as large as the pixels are many.
QByteArray patternGif(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a", 6);
    auto word = [&gif](quint16 value) {
        gif.append(char(value & 0xff));
        gif.append(char(value >> 8));
    };
    word(width);
    word(height);
    gif.append("\xf7\x00\x00", 3); // a global table of 256 colours
    for (int i = 0; i < 256; ++i) {
        gif.append(char(i));
        gif.append(char(255 - i));
        gif.append(char(i * 7));
    }
    gif.append(',');
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append('\0');
    gif.append('\x08'); // minimum code size
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](quint32 value) {
        bits |= value << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            codes.append(char(bits & 0xff));
    };
    const qint64 pixels = qint64(width) * height;
    for (qint64 i = 0; i < pixels; ++i) {
        if (i % 254 == 0)
            code(256);
        code(quint32((i * 31 + i / width) & 0xff));
    }
    code(257);
    if (count > 0)
        codes.append(char(bits & 0xff));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append("\0;", 2);
    return gif;
}

// A 4:3 size of about pixels pixels.
QSize fourByThree(qint64 pixels)
{
    const int height = int(std::sqrt(double(pixels) * 3.0 / 4.0));
    return QSize(int(pixels / height), height);
}

void BM_GifAtTheBudget(benchmark::State& state)
{
    const QSize size = fourByThree(CxImage::kFullDecodePixels);
    const QByteArray bytes = patternGif(quint16(size.width()), quint16(size.height()));
    for (auto _ : state) {
        const CxImage image = decode(bytes);
        state.counters["decoded w"] = image.GetWidth();
    }
    state.counters["MP"] = double(size.width()) * size.height() / 1e6;
    state.counters["file MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

// A photo-like picture in a format that Qt decodes at full size.
void BM_FullSizeDecodeAtTheBudget(benchmark::State& state, const char* format)
{
    const QSize size = fourByThree(CxImage::kFullDecodePixels);
    const QByteArray bytes = encode(photoImage(size, 4), format);
    for (auto _ : state) {
        const CxImage image = decode(bytes);
        state.counters["decoded w"] = image.GetWidth();
    }
    state.counters["MP"] = double(size.width()) * size.height() / 1e6;
    state.counters["file MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

// A photo-like JPEG of the largest size that the kit decodes.
void BM_JpegAtTheBudget(benchmark::State& state)
{
    const QSize size = fourByThree(CxImage::kScaledDecodePixels);
    const QByteArray bytes = photoJpeg(size, 5);
    for (auto _ : state) {
        const CxImage image = decode(bytes);
        state.counters["decoded w"] = image.GetWidth();
    }
    state.counters["MP"] = double(size.width()) * size.height() / 1e6;
    state.counters["jpeg MB"] = double(bytes.size()) / (1024.0 * 1024.0);
}

// A JPEG whose header declares the largest size that the kit decodes over a few bytes of data.
void BM_ForgedJpegAtTheBudget(benchmark::State& state)
{
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkGray);
    QByteArray bytes = encode(small, "JPG");
    const int side = int(std::sqrt(double(CxImage::kScaledDecodePixels)));
    const qsizetype frame = bytes.indexOf("\xff\xc0");
    qToBigEndian<quint16>(quint16(side), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(side), bytes.data() + frame + 7);
    for (auto _ : state) {
        const CxImage image = decode(bytes);
        state.counters["decoded w"] = image.GetWidth();
    }
    state.counters["MP"] = double(side) * side / 1e6;
}

BENCHMARK(BM_TwoCheckpointPhotos)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TwoCheckpointPhotosQImageOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FortyMegapixelPhoto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FortyMegapixelPhotoFullSize)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SelectionWithGiantPng)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullSizeDecodeAtTheBudget, png, "PNG")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_FullSizeDecodeAtTheBudget, bmp, "BMP")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GifAtTheBudget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JpegAtTheBudget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ForgedJpegAtTheBudget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false")); // the forged JPEG
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
