/*
 * Tests CxImage, which decodes a byte block or a file into an RGB32 QImage and draws it with a
 * QPainter. A declared type of 0 lets the content choose the decoder. A decoded JPEG must match
 * Qt's own reader in pixels, resolution and text. Large pictures are scaled to fit DecodeLimit,
 * and a picture that declares more pixels than its format allows is refused before decoding. Load
 * goes through ReadRegularFile, which takes only regular files up to kMaxFileBytes and must not
 * block on a FIFO. Draw stretches the whole picture into the target, honours a clip, and draws
 * nothing when disabled or empty.
 */
#include "platform/image/CxImage.h"
#include "TestPictures.h"
#include "platform/core/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <vector>

using platform::image::BYTE;
using platform::image::CxImage;
using platform::image::DWORD;

namespace {

// Left half red, right half blue, so a cropped or mirrored draw shows.
QImage twoColourImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // The integer division splits an 8-pixel width into red columns 0 to 3 and blue columns 4 to
    // 7.
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    return image;
}

QByteArray encode(const QImage& image, const char* format, int quality = 90)
{
    // Encoding into a QBuffer keeps the test cases in memory. A failed save leaves whatever bytes
    // were written, and the decoders must cope with that.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

CxImage fromBytes(const QByteArray& bytes, DWORD type = 0)
{
    // A type of 0 lets the content pick the decoder, as DecodesBlocksByContent checks.
    return CxImage(reinterpret_cast<const BYTE*>(bytes.constData()), static_cast<DWORD>(bytes.size()), type);
}

bool near(QRgb a, QColor b)
{
    // Each channel may differ by less than 40, which absorbs JPEG colour error. For example, a
    // decoded (250, 12, 5) counts as near Qt::red.
    return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 && qAbs(qBlue(a) - b.blue()) < 40;
}

QImage whiteCanvas()
{
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    // The path is returned so a case can be built inline. A failed write is recorded through
    // EXPECT but does not stop the test.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

// Runs work on another thread. Work still blocked after five seconds (in opening the FIFO) is released
// by opening the FIFO for writing, and reported as blocked.
template<class Work> auto runUnblocked(Work work, const QString& fifo, bool& blocked)
{
    auto result = std::async(std::launch::async, work);
    // While the work is still stuck in an open() of the FIFO for reading, wait_for times out after
    // five seconds.
    blocked = result.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    if (blocked) {
        // A non-blocking open for writing completes a reader's blocked open. With no reader
        // waiting it fails, and there is nothing to close.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    // get() then waits for the released work, so the test cannot hang even when the code under
    // test blocks.
    return result.get();
}

// Qt writes no GIF; this is a 1 x 1 GIF87a picture of one red pixel.
const unsigned char kGif[] = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0,  0,
                              0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1, 0, ';'};

// The GIF with its screen (and its picture too, unless screenOnly) declared as width x height.
QByteArray forgedGif(quint16 width, quint16 height, bool screenOnly = false)
{
    // Each call copies kGif, so the forgery never changes the shared constant.
    QByteArray gif(reinterpret_cast<const char*>(kGif), sizeof kGif);
    for (int at : screenOnly ? std::vector<int>{6} : std::vector<int>{6, 24}) {
        // Every listed offset gets width and then height as little-endian 16-bit values. With
        // screenOnly, only the first pair changes.
        qToLittleEndian<quint16>(width, gif.data() + at);
        qToLittleEndian<quint16>(height, gif.data() + at + 2);
    }
    return gif;
}

// The JPEG with its frame declared as width x height.
QByteArray forgedJpeg(QByteArray jpeg, quint16 width, quint16 height)
{
    // In a baseline frame, the two marker bytes are followed by a two-byte length and a one-byte
    // precision. That puts the big-endian height at +5 and the width at +7.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    EXPECT_GE(frame, 0);
    qToBigEndian<quint16>(height, jpeg.data() + frame + 5);
    qToBigEndian<quint16>(width, jpeg.data() + frame + 7);
    return jpeg;
}

} // namespace

TEST(CxImage, NewImageIsEmptyAndEnabled)
{
    const CxImage image(0);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
    // A picture starts out enabled even with nothing to draw, so the enabled state is kept apart
    // from the content.
    EXPECT_TRUE(image.IsEnabled());
}

TEST(CxImage, DecodesBlocksByContent)
{
    const QImage source = twoColourImage(QSize(64, 48));
    const QByteArray jpeg = encode(source, "JPG");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        DWORD type;
        bool valid;
    };
    // A non-zero type must match the content: JPEG bytes declared as PNG fail, and an unknown type
    // number fails. The 20-byte head of a JPEG is recognisable but still fails.
    const std::vector<Case> cases = {
        {"jpeg", jpeg, 0, true},
        {"png", encode(source, "PNG"), 0, true},
        {"bmp", encode(source, "BMP"), 0, true},
        {"jpeg as jpeg type", jpeg, platform::image::CXIMAGE_FORMAT_JPG, true},
        {"jpeg as png type", jpeg, platform::image::CXIMAGE_FORMAT_PNG, false},
        {"unknown type", jpeg, 99, false},
        {"text", QByteArray("not a picture at all, just some text"), 0, false},
        {"jpeg header only", jpeg.left(20), 0, false},
        {"empty block", QByteArray(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CxImage image = fromBytes(c.bytes, c.type);
        EXPECT_EQ(image.IsValid(), c.valid);
        // A failed decode reports 0 x 0, never a partial size.
        EXPECT_EQ(image.GetWidth(), c.valid ? 64u : 0u);
        EXPECT_EQ(image.GetHeight(), c.valid ? 48u : 0u);
    }
}

// Whatever path a JPEG takes, the picture is what Qt's reader gives in the drawable format: the same
// pixels, resolution and metadata.
TEST(CxImage, JpegsDecodeAsQtsReaderDecodesThem)
{
    // 333 x 217 is no multiple of 8 or 16, so the JPEG ends in partial blocks at its right and
    // bottom edges.
    QImage gradient(333, 217, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x % 256, (y * 3) % 256, (x * y) % 256));
    }
    QImage dpi = gradient.copy(0, 0, 64, 40);
    dpi.setDotsPerMeterX(11811); // 300 dots per inch
    dpi.setDotsPerMeterY(3937);
    QImage described = gradient.copy(0, 0, 50, 30);
    described.setText(QStringLiteral("Description"), QStringLiteral("gate 3"));
    const QByteArray photo = encode(gradient, "JPG", 80);
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // A progressive JPEG reaches the decoder in several scans, not one.
        writer.setProgressiveScanWrite(true);
        writer.write(gradient);
    }
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"colour photo", photo},
        {"one pixel", encode(gradient.copy(0, 0, 1, 1), "JPG")},
        {"progressive", progressive},
        {"grey", encode(gradient.convertToFormat(QImage::Format_Grayscale8), "JPG")},
        {"resolution", encode(dpi, "JPG")},
        {"comment", encode(described, "JPG")},
        {"cut short", photo.left(photo.size() * 2 / 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt's reader returns an image even for the truncated JPEG, as the ASSERT requires, so
        // CxImage must decode it as well and give the same pixels.
        QImage expected = QImage::fromData(c.bytes);
        ASSERT_FALSE(expected.isNull());
        // Qt decodes the grey JPEG as a greyscale image, and CxImage hands back RGB32 for every
        // case. The reference is converted so the pixel comparison is like for like.
        expected.convertTo(QImage::Format_RGB32);
        const CxImage image = fromBytes(c.bytes);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.Image().format(), QImage::Format_RGB32);
        EXPECT_TRUE(image.Image() == expected);
        EXPECT_EQ(image.Image().dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(image.Image().dotsPerMeterY(), expected.dotsPerMeterY());
        // The text keys carry JPEG metadata, such as the Description set on the described image.
        EXPECT_EQ(image.Image().textKeys(), expected.textKeys());
    }
}

TEST(CxImage, DecodesGif)
{
    const CxImage image(kGif, sizeof kGif, 0);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 1u);
    EXPECT_TRUE(near(image.Image().pixel(0, 0), Qt::red));
}

TEST(CxImage, NullBufferWithSizeIsEmpty)
{
    // A null pointer with a non-zero size gives an empty picture instead of reading from the
    // pointer.
    const CxImage image(nullptr, 1000, 0);
    EXPECT_FALSE(image.IsValid());
}

TEST(CxImage, KeepsNoReferenceToTheBlockAndCopiesIndependently)
{
    QByteArray bytes = encode(twoColourImage(QSize(40, 30)), "JPG");
    CxImage target(0);
    {
        auto source = std::make_unique<CxImage>(fromBytes(bytes));
        // The block is zeroed and the source destroyed before target is read. Correct pixels then
        // show that the decode kept no pointer into the bytes and that the copy owns its picture.
        bytes.fill('\0');
        target = *source;
    }
    ASSERT_TRUE(target.IsValid());
    // In a 40 x 30 picture, column 5 falls in the red left half and column 35 in the blue right
    // half.
    EXPECT_TRUE(near(target.Image().pixel(5, 15), Qt::red));
    EXPECT_TRUE(near(target.Image().pixel(35, 15), Qt::blue));
}

TEST(CxImage, LoadReportsFilesThatDoNotDecode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg = encode(twoColourImage(QSize(20, 10)), "JPG");
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    struct Case
    {
        const char* name;
        QString path;
        bool loads;
    };
    // The folder exists so that Load can be given a directory path.
    QDir(dir.path()).mkdir(QStringLiteral("2024-03-07"));
    const std::vector<Case> cases = {
        {"jpeg file", write(QStringLiteral("20240307-080500-12345678.jpg"), jpeg), true},
        {"jpeg under another suffix", write(QStringLiteral("photo.png"), jpeg), true},
        {"garbage", write(QStringLiteral("bad.jpg"), "garbage"), false},
        {"empty file", write(QStringLiteral("empty.jpg"), QByteArray()), false},
        {"missing file", dir.filePath(QStringLiteral("none.jpg")), false},
        {"folder", dir.filePath(QStringLiteral("2024-03-07")), false},
        {"empty path", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage image(0);
        // Each case starts from a valid 3 x 3 picture, so a failed Load that still reported 3 in
        // width would show up.
        ASSERT_TRUE(image.CreateFromImage(twoColourImage(QSize(3, 3))));
        // A JPEG saved as photo.png loads, so the suffix plays no part in choosing the decoder.
        EXPECT_EQ(image.Load(c.path, 0), c.loads);
        EXPECT_EQ(image.IsValid(), c.loads); // a failed load leaves no stale picture behind
        EXPECT_EQ(image.GetWidth(), c.loads ? 20u : 0u);
    }
}

TEST(CxImage, DecodesLargePhotosToFitTheLimit)
{
    const QSize limit = CxImage::DecodeLimit();
    ASSERT_GE(limit.width(), 1920);
    ASSERT_GE(limit.height(), 1200);
    struct Case
    {
        const char* name;
        QSize size;
    };
    // With a limit of 1920 x 1200, wide is 3920 x 1200 and should come out near 1920 x 587. Tall
    // is 400 x 4800 and should come out near 100 x 1200.
    const std::vector<Case> cases = {
        {"wide", QSize(limit.width() * 2 + 80, limit.height())},
        {"tall", QSize(400, limit.height() * 4)},
        {"at the limit", limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CxImage image = fromBytes(encode(twoColourImage(c.size), "JPG", 50));
        ASSERT_TRUE(image.IsValid());
        // boundedTo caps each side at the limit, and scaled then fits the original aspect into
        // that box. A size already inside the limit comes back unchanged.
        const QSize expected = c.size.scaled(c.size.boundedTo(limit), Qt::KeepAspectRatio);
        EXPECT_LE(image.GetWidth(), static_cast<DWORD>(limit.width()));
        EXPECT_LE(image.GetHeight(), static_cast<DWORD>(limit.height()));
        EXPECT_NEAR(image.GetWidth(), expected.width(), 1);
        EXPECT_NEAR(image.GetHeight(), expected.height(), 1);
        // Still the whole picture: red on the left, blue on the right.
        EXPECT_TRUE(near(image.Image().pixel(1, image.GetHeight() / 2), Qt::red));
        // Sampling one pixel in from each edge avoids the columns where JPEG error and scaling
        // blur the colours most.
        EXPECT_TRUE(near(image.Image().pixel(image.GetWidth() - 2, image.GetHeight() / 2), Qt::blue));
    }
}

TEST(CxImage, LoadReadsOnlyRegularFilesAndNeverBlocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray photo = encode(twoColourImage(QSize(20, 10)), "JPG");
    const QString jpeg = writeFile(dir.filePath(QStringLiteral("photo.jpg")), photo);
    const QString fifo = dir.filePath(QStringLiteral("20240307-080500-12345678.jpg"));
    // The FIFO carries a photo-like name, so only its file type can reject it. Opening it for
    // reading would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = writeFile(dir.filePath(QStringLiteral("big.jpg")), photo);
    // The file starts with a valid JPEG, so only the size check can reject it.
    ASSERT_TRUE(QFile::resize(big, CxImage::kMaxFileBytes + 1)); // sparse: a photo followed by zeros
    auto link = [&](const QString& name, const QString& target) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    struct Case
    {
        const char* name;
        QString path;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"regular file", jpeg, true},
        {"link to a regular file", link(QStringLiteral("link.jpg"), jpeg), true},
        {"fifo named like a photo", fifo, false},
        {"link to the fifo", link(QStringLiteral("fifo-link.jpg"), fifo), false},
        {"dangling link", link(QStringLiteral("dangling.jpg"), dir.filePath(QStringLiteral("none"))), false},
        {"character device", QStringLiteral("/dev/zero"), false},
        {"file over the size limit", big, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool blocked = false;
        // The FIFO is passed in so that runUnblocked can release any open that blocks. Each case
        // uses a fresh CxImage.
        const bool loads = runUnblocked([path = c.path] { return CxImage().Load(path); }, fifo, blocked);
        EXPECT_FALSE(blocked);
        EXPECT_EQ(loads, c.loads);
    }
}

TEST(CxImage, ReadRegularFileTakesWholeFilesUpToTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray ten("0123456789");
    const QString file = writeFile(dir.filePath(QStringLiteral("ten")), ten);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        const char* name;
        QString path;
        qint64 limit;
        std::optional<QByteArray> bytes;
    };
    // A file of exactly the limit is read whole, and one byte over gives nullopt. An empty file
    // under a limit of 0 gives an empty array, not nullopt.
    const std::vector<Case> cases = {
        {"at the limit", file, 10, ten},
        {"over the limit", file, 9, std::nullopt},
        {"empty file", writeFile(dir.filePath(QStringLiteral("empty")), QByteArray()), 0, QByteArray()},
        {"folder", dir.path(), 1000, std::nullopt},
        {"fifo", fifo, 1000, std::nullopt},
        {"missing", dir.filePath(QStringLiteral("none")), 1000, std::nullopt},
        {"empty path", QString(), 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool blocked = false;
        const std::optional<QByteArray> bytes =
            runUnblocked([&c] { return platform::core::ReadRegularFile(c.path, c.limit); }, fifo, blocked);
        EXPECT_FALSE(blocked);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(CxImage, RefusesPicturesOverTheBudgetBeforeDecoding)
{
    const QSize limit = CxImage::DecodeLimit();
    // 3000 x 2000 is the full-size budget exactly.
    ASSERT_EQ(CxImage::kFullDecodePixels, 3000 * 2000);
    const QByteArray smallJpeg = encode(twoColourImage(QSize(64, 48)), "JPG");
    // fitted scales a size to fit the limit, keeping its aspect. With a 1920 x 1200 limit, 2400 x
    // 1800 fits to 1600 x 1200.
    auto fitted = [&limit](QSize size) { return size.scaled(limit, Qt::KeepAspectRatio); };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QSize decodes; // empty: refused
    };
    // Decoding 50000 x 50000 would need about 10 GB at four bytes a pixel, so the size must be
    // refused from the header. At 3000 x 2001, PNG, BMP and GIF declare 6,003,000 pixels, one row
    // of 3000 over the budget. A GIF is refused when its screen alone is too large. A 2400 x 1800
    // screen, 4,320,000 pixels, passes.
    const std::vector<Case> cases = {
        {"50000 x 50000 png", testsupport::TransparentPng(50000, 50000), QSize()},
        {"png at the budget", encode(twoColourImage(QSize(3000, 2000)), "PNG"), fitted({3000, 2000})},
        {"png a row over the budget", encode(twoColourImage(QSize(3000, 2001)), "PNG"), QSize()},
        {"bmp a row over the budget", encode(twoColourImage(QSize(3000, 2001)), "BMP"), QSize()},
        {"gif declared over the budget", forgedGif(3000, 2001), QSize()},
        {"gif with a screen over the budget", forgedGif(3000, 2001, true), QSize()},
        {"gif with a large screen", forgedGif(2400, 1800, true), fitted({2400, 1800})},
        {"40-megapixel jpeg", encode(twoColourImage(QSize(7300, 5500)), "JPG", 50), fitted({7300, 5500})},
        {"jpeg declared over its budget", forgedJpeg(smallJpeg, 10000, 10001), QSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 7300 x 5500 JPEG, at 40,150,000 pixels, still decodes to its fitted size. The forged
        // 10000 x 10001 frame, at 100,010,000 pixels, is refused, so a JPEG's own budget lies
        // between the two.
        const CxImage image = fromBytes(c.bytes);
        EXPECT_EQ(image.IsValid(), !c.decodes.isEmpty());
        if (!c.decodes.isEmpty()) {
            EXPECT_NEAR(image.GetWidth(), c.decodes.width(), 1);
            EXPECT_NEAR(image.GetHeight(), c.decodes.height(), 1);
        }
    }

    // The same from a file, as the photo folder gives it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CxImage image;
    // The 50000 x 50000 PNG is written under a .jpg name, and Load refuses it just as the block
    // constructor did.
    EXPECT_FALSE(image.Load(writeFile(dir.filePath(QStringLiteral("giant.jpg")), cases.front().bytes)));
}

TEST(CxImage, CreateFromImageCopiesThePixels)
{
    std::vector<uchar> pixels(4 * 4 * 4, 0);
    // The QImage wraps the caller's vector without copying, so zeroing the vector later shows
    // whether CreateFromImage copied the pixels.
    QImage wrapped(pixels.data(), 4, 4, QImage::Format_RGB32);
    wrapped.fill(Qt::green);
    CxImage image(0);
    ASSERT_TRUE(image.CreateFromImage(wrapped));
    std::fill(pixels.begin(), pixels.end(), 0); // the caller releases its bitmap
    EXPECT_EQ(image.GetWidth(), 4u);
    EXPECT_EQ(image.Image().pixel(2, 2), QColor(Qt::green).rgb());

    // A null QImage makes CreateFromImage return false and clears the picture that was there.
    EXPECT_FALSE(image.CreateFromImage(QImage()));
    EXPECT_FALSE(image.IsValid());
}

TEST(CxImage, DrawStretchesTheWholeImageIntoTheTarget)
{
    CxImage image(0);
    ASSERT_TRUE(image.CreateFromImage(twoColourImage(QSize(8, 4))));
    QImage canvas = whiteCanvas();
    {
        QPainter painter(&canvas);
        // The 8 x 4 picture is stretched over the 30 x 40 target, which covers x 10 to 39 and y 20
        // to 59.
        EXPECT_TRUE(image.Draw(&painter, QRect(10, 20, 30, 40)));
    }
    const QRgb white = QColor(Qt::white).rgb();
    // Red ends exactly at x 24 and blue starts at x 25. Four source columns map onto 15 target
    // columns, with no blended colours at the seam.
    EXPECT_EQ(canvas.pixel(10, 20), QColor(Qt::red).rgb());
    EXPECT_EQ(canvas.pixel(24, 59), QColor(Qt::red).rgb());
    EXPECT_EQ(canvas.pixel(25, 20), QColor(Qt::blue).rgb());
    EXPECT_EQ(canvas.pixel(39, 59), QColor(Qt::blue).rgb());
    EXPECT_EQ(canvas.pixel(9, 30), white);
    EXPECT_EQ(canvas.pixel(40, 30), white);
    EXPECT_EQ(canvas.pixel(20, 19), white);
    EXPECT_EQ(canvas.pixel(20, 60), white);
}

TEST(CxImage, DrawHonoursTheClipRectangle)
{
    CxImage image(0);
    ASSERT_TRUE(image.CreateFromImage(twoColourImage(QSize(8, 4))));
    QImage canvas = whiteCanvas();
    {
        QPainter painter(&canvas);
        const QRect clip(0, 0, 50, 30);
        // The clip keeps drawing above y 30, so only the top of the target receives pixels.
        image.Draw(&painter, QRect(10, 20, 30, 40), &clip, true);
    }
    EXPECT_EQ(canvas.pixel(12, 25), QColor(Qt::red).rgb());
    EXPECT_EQ(canvas.pixel(12, 35), QColor(Qt::white).rgb());
}

TEST(CxImage, DisabledOrEmptyImageDrawsNothing)
{
    CxImage image(0);
    ASSERT_TRUE(image.CreateFromImage(twoColourImage(QSize(8, 4))));
    const QImage untouched = whiteCanvas();
    auto drawn = [&](const CxImage& img, QRect target) {
        QImage canvas = whiteCanvas();
        QPainter painter(&canvas);
        // drawn requires Draw's return value to agree with whether any canvas pixel changed.
        const bool result = img.Draw(&painter, target);
        painter.end();
        EXPECT_EQ(result, canvas != untouched);
        return canvas != untouched;
    };
    image.Enable(false);
    EXPECT_FALSE(drawn(image, QRect(0, 0, 100, 100)));
    CxImage copy(0);
    // Assignment carries the disabled state over, so the copy draws nothing either.
    copy = image;
    EXPECT_FALSE(drawn(copy, QRect(0, 0, 100, 100)));
    image.Enable(true);
    EXPECT_TRUE(drawn(image, QRect(0, 0, 100, 100)));
    // A target of zero width draws nothing and returns false. So do an empty picture and a null
    // painter.
    EXPECT_FALSE(drawn(image, QRect(10, 10, 0, 5)));
    EXPECT_FALSE(drawn(CxImage(0), QRect(0, 0, 100, 100)));
    EXPECT_FALSE(image.Draw(nullptr, QRect(0, 0, 10, 10)));
}
