/*
 * Checks that BackgroundDecode, which takes a byte block and a format and hands back a CxImage
 * from take(), gives the same validity and pixels as the CxImage block constructor. The cases
 * cover a photo, a photo over the decode limit, bytes that are no picture, and an empty block. A
 * second test fills every thread of Qt's global pool with blocked tasks. take() must still return
 * the picture, and an instance dropped without take() must let the pool finish once it is freed.
 */
#include "platform/image/BackgroundDecode.h"

#include <QBuffer>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <vector>

using platform::image::BackgroundDecode;
using platform::image::CxImage;

namespace {

QByteArray Jpeg(QSize size)
{
    // x % 256 and y % 256 keep each channel in range at any size, so the gradient gives the JPEG
    // real content to decode.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// Direct is the reference decode. It is synchronous, and its unknown format lets the content
// choose the decoder.
CxImage Direct(const QByteArray& bytes)
{
    return CxImage(reinterpret_cast<const platform::image::BYTE*>(bytes.constData()),
                   static_cast<platform::image::DWORD>(bytes.size()), platform::image::CXIMAGE_FORMAT_UNKNOWN);
}

} // namespace

TEST(BackgroundDecode, GivesWhatTheBlockConstructorGives)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray photo = Jpeg(QSize(320, 240));
    const std::vector<Case> cases = {
        {"photo", photo},
        // Over the decode limit: scaled down as the constructor scales it.
        {"large photo", Jpeg(CxImage::decodeLimit() + QSize(64, 0))},
        {"not a picture", QByteArray("no picture here")},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CxImage expected = Direct(c.bytes);
        BackgroundDecode pending(c.bytes, platform::image::CXIMAGE_FORMAT_UNKNOWN);
        const CxImage image = pending.take();
        EXPECT_EQ(image.IsValid(), expected.IsValid());
        // Comparing the QImages, not only validity, fails a result that was scaled or converted
        // differently.
        EXPECT_TRUE(image.image() == expected.image());
    }
}

TEST(BackgroundDecode, DecodesOnTheCallerWhenThePoolIsBusy)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore started;
    QSemaphore release;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i) {
        // Each task signals started and then waits on release. Acquiring all threads permits
        // proves that every worker is held before the decode is asked for.
        pool->start([&] {
            started.release();
            release.acquire();
        });
    }
    started.acquire(threads);
    const QByteArray photo = Jpeg(QSize(64, 48));
    {
        BackgroundDecode pending(photo, platform::image::CXIMAGE_FORMAT_UNKNOWN);
        const CxImage image = pending.take();
        EXPECT_EQ(image.GetWidth(), 64u);
    }
    // A decode that was never taken leaves nothing behind once the pool runs it.
    { BackgroundDecode untaken(photo, platform::image::CXIMAGE_FORMAT_UNKNOWN); }
    // Freeing the workers lets any queued decode run, and waitForDone returning true within 10 s
    // shows it finished.
    release.release(threads);
    EXPECT_TRUE(pool->waitForDone(10000));
}
