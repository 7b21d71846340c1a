#include "Drawings.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace drawings {

namespace {

// Each icon is drawn on a 32-unit grid and scaled to the requested size.
QImage canvas(int size, QPainter& p)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    return image;
}

void badge(QPainter& p, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(QColor(12, 30, 60), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
}

void ring(QPainter& p, qreal width)
{
    p.setPen(QPen(QColor(240, 246, 255), width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(7, 7, 18, 18), 60 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 160, 40));
    p.drawEllipse(QPointF(16, 16), 3.4, 3.4);
}

} // namespace

QImage programIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    badge(p, QColor(50, 110, 190), QColor(18, 42, 82));
    ring(p, size < 24 ? 4.5 : 3.6);
    return image;
}

QImage trayIcon(int size)
{
    // Brighter than the program icon, to read well on dark and light panels.
    QPainter p;
    QImage image = canvas(size, p);
    badge(p, QColor(70, 150, 230), QColor(30, 80, 160));
    ring(p, size < 24 ? 5.0 : 3.8);
    return image;
}

QImage previewIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    // A sheet with a folded corner holding a photo.
    QPainterPath sheet;
    sheet.moveTo(5, 2);
    sheet.lineTo(21, 2);
    sheet.lineTo(28, 9);
    sheet.lineTo(28, 30);
    sheet.lineTo(5, 30);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(60, 70, 90), 1.2));
    p.setBrush(QColor(252, 252, 250));
    p.drawPath(sheet);
    p.setBrush(QColor(215, 222, 235));
    p.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(21, 9), QPointF(28, 9)}));
    QLinearGradient sky(0, 12, 0, 26);
    sky.setColorAt(0, QColor(110, 170, 230));
    sky.setColorAt(1, QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(8, 12, 17, 14));
    p.setBrush(QColor(20, 24, 30));
    p.drawEllipse(QPointF(16.5, 17), 3, 3.4);
    p.drawChord(QRectF(10, 20, 13, 12), 0, 180 * 16);
    return image;
}

QImage cameraIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    // A surveillance camera on its bracket.
    p.setPen(QPen(QColor(40, 44, 52), 1.2));
    p.setBrush(QColor(120, 124, 132));
    p.drawRect(QRectF(20, 16, 4, 10));
    p.drawRect(QRectF(14, 26, 16, 4));
    QLinearGradient body(0, 6, 0, 18);
    body.setColorAt(0, QColor(245, 245, 248));
    body.setColorAt(1, QColor(180, 184, 194));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6, 6, 22, 11), 3, 3);
    p.setBrush(QColor(30, 34, 44));
    p.drawRect(QRectF(2, 8, 5, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPointF(24, 11.5), 1.6, 1.6);
    return image;
}

} // namespace drawings
