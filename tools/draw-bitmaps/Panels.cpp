/*
 * Draws the larger opaque bitmaps: the notifier skin, the splash screen and the about banner, each
 * on a fixed-size RGB888 image. They share three colours and two helpers: mark draws the
 * ring-and-dot symbol at any centre and radius, and font builds a bold or plain font by pixel
 * size. The splash and banner take a Language that picks the subtitle and, on the splash, the
 * version label.
 */
#include "Drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace drawings {

namespace {

// Backgrounds run between kMid and kDeep; kAccent is used for the stripes and for the mark's dot.
const QColor kDeep(18, 42, 82);
const QColor kMid(34, 86, 150);
const QColor kAccent(240, 160, 40);

// The program's mark: a ring with a key-like notch, used on the splash, banner and icons.
void mark(QPainter& p, const QPointF& centre, qreal radius, const QColor& ring, const QColor& dot)
{
    // save and restore leave the caller's pen, brush and antialiasing setting as they were, which
    // matters in notifierSkin where antialiasing stays off.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Pen width and dot size follow the radius: at radius 30 on the splash the pen is 8.4 pixels
    // wide and the dot radius 9.6.
    p.setPen(QPen(ring, radius * 0.28, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 60 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(centre, radius * 0.32, radius * 0.32);
    p.restore();
}

QFont font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel size rather than point size, so the text size does not depend on the resolution the
    // screen reports.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

QImage notifierSkin()
{
    QImage image(100, 70, QImage::Format_RGB888);
    // The white fill is what remains in the rounded corners outside the panel.
    image.fill(Qt::white);
    QPainter p(&image);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(1, 1, 98, 68), 10, 10);
    // No antialiasing: every pixel is either the panel or the white that is cut away.
    QLinearGradient g(0, 0, 0, 70);
    g.setColorAt(0, kMid);
    g.setColorAt(1, kDeep);
    p.fillPath(panel, g);
    p.setPen(QColor(120, 170, 230));
    p.drawPath(panel);
    p.fillRect(QRect(10, 8, 80, 2), kAccent);
    mark(p, QPointF(89, 10), 4, QColor(200, 220, 250), kAccent);
    return image;
}

QImage splash(Language language)
{
    QImage image(400, 283, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 283);
    g.setColorAt(0, kMid);
    g.setColorAt(1, kDeep);
    p.fillRect(image.rect(), g);
    // Soft circles in the background.
    p.setPen(Qt::NoPen);
    // Five translucent circles around one centre, radius 150 down to 50 and alpha 10 up to 26;
    // each smaller one is drawn over the larger, so the light builds toward the centre.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, 10 + 4 * i));
        p.drawEllipse(QPointF(330, 60), 150 - 25 * i, 150 - 25 * i);
    }
    // The accent line at y 240 sets off the footer band, where the text sits between 250 and 272.
    p.fillRect(QRect(0, 240, 400, 2), kAccent);
    mark(p, QPointF(70, 112), 30, QColor(235, 242, 252), kAccent);

    p.setPen(Qt::white);
    p.setFont(font(40, true));
    p.drawText(QRect(118, 78, 270, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvanel"));
    p.setPen(QColor(200, 218, 245));
    p.setFont(font(14, false));
    const QString subtitle = language == Language::Serbian ? QStringLiteral("Pregled registracija i fotografija")
                                                           : QStringLiteral("Registrations and photos browser");
    p.drawText(QRect(120, 128, 275, 24), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    p.setFont(font(12, false));
    const QString version =
        language == Language::Serbian ? QStringLiteral("Verzija 3.12.2") : QStringLiteral("Version 3.12.2");
    p.drawText(QRect(16, 250, 200, 22), Qt::AlignLeft | Qt::AlignVCenter, version);
    // Right-aligned in a rect ending at x 384, leaving the same 16-pixel margin as the left text.
    p.drawText(QRect(184, 250, 200, 22), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tivalmor"));
    return image;
}

QImage aboutBanner(Language language)
{
    QImage image(290, 72, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A horizontal gradient, unlike the vertical one on the splash.
    QLinearGradient g(0, 0, 290, 0);
    g.setColorAt(0, kDeep);
    g.setColorAt(1, kMid);
    p.fillRect(image.rect(), g);
    // A 3-pixel accent stripe along the bottom edge, rows 69 to 71.
    p.fillRect(QRect(0, 69, 290, 3), kAccent);
    mark(p, QPointF(36, 35), 18, QColor(235, 242, 252), kAccent);
    p.setPen(Qt::white);
    p.setFont(font(26, true));
    p.drawText(QRect(68, 8, 215, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvanel"));
    p.setPen(QColor(200, 218, 245));
    p.setFont(font(11, false));
    const QString subtitle = language == Language::Serbian ? QStringLiteral("Pregled registracija i fotografija")
                                                           : QStringLiteral("Registrations and photos browser");
    p.drawText(QRect(70, 42, 215, 20), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    return image;
}

} // namespace drawings
