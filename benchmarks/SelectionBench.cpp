// Photo work of one selection: two 640 x 480 JPEGs decoded from bytes and drawn scaled into their
// picture boxes, and one 40-megapixel JPEG.
#include "platform/image/CxImage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using platform::image::BYTE;
using platform::image::CxImage;
using platform::image::DWORD;

namespace {

// A photo-like picture: gradients, shapes and noise, so the JPEG is as big as a camera's.
QByteArray photoJpeg(QSize size, quint32 seed)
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
        painter.drawEllipse(QPoint(random.bounded(size.width()), random.bounded(size.height())),
                            size.width() / 12, size.height() / 9);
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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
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
    static QByteArray bytes = photoJpeg(QSize(7300, 5500), 3);  // 40.15 megapixels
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
    QImageReader::setAllocationLimit(0);  // Qt refuses images this big by default
    for (auto _ : state) {
        QImage image;
        image.loadFromData(bytes);
        benchmark::DoNotOptimize(image.constBits());
        state.counters["decoded w"] = image.width();
    }
    QImageReader::setAllocationLimit(limit);
}

BENCHMARK(BM_TwoCheckpointPhotos)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TwoCheckpointPhotosQImageOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FortyMegapixelPhoto)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FortyMegapixelPhotoFullSize)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
