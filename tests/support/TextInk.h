// Where a grabbed widget has ink: the pixels unlike its background, in device pixels.
#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdlib>

namespace testsupport {

// The widget as the screen shows it, at the device pixel ratio of the process (QT_SCALE_FACTOR).
inline QImage Grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding box of every pixel that differs from the image's most common colour (its background)
// by more than a faint trace of anti-aliasing; null when there is no ink.
inline QRect InkRect(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[row[x]];
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int diff = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                             + std::abs(qBlue(p) - qBlue(background));
            if (diff > 24)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Rows of free background above and below the ink, and columns after it; -1 each without ink.
struct InkClearance
{
    int top = -1;
    int bottom = -1;
    int right = -1;
};

inline InkClearance Clearance(const QImage& image)
{
    const QRect ink = InkRect(image);
    if (ink.isNull())
        return {};
    return {ink.top(), image.height() - 1 - ink.bottom(), image.width() - 1 - ink.right()};
}

} // namespace testsupport
