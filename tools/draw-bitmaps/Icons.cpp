/*
 * Draws the small program icons as square ARGB images at any requested size. canvas makes a
 * transparent image, starts the caller's painter on it with antialiasing and scales a 32-unit grid
 * to the size, so each icon function draws in grid units. badge and ring together make the program
 * and tray icons, which differ only in colours and ring width. The other icons draw their own
 * pictures on the same grid.
 */
#include "Drawings.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace drawings {

namespace {

// Each icon is drawn on a 32-unit grid and scaled to the requested size.
QImage canvas(int size, QPainter& p)
{
    // Premultiplied ARGB filled with transparent, so everything around the drawing stays
    // see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 16 the scale is 0.5, so a 1-unit pen becomes half a pixel and the badge spanning
    // 1.5 to 30.5 units lands at 0.75 to 15.25 pixels.
    p.scale(size / 32.0, size / 32.0);
    return image;
}

// A rounded square with a vertical gradient from top to bottom colour, inset 1.5 units so its
// 1-unit outline stays inside the 32-unit grid.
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
    // Angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 300, leaving a
    // 60-degree gap at the upper right.
    p.drawArc(QRectF(7, 7, 18, 18), 60 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 160, 40));
    // The dot shares the ring's centre, the middle of the grid.
    p.drawEllipse(QPointF(16, 16), 3.4, 3.4);
}

} // namespace

QImage programIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    badge(p, QColor(50, 110, 190), QColor(18, 42, 82));
    // Below 24 pixels the ring is drawn thicker: at 16 pixels, 4.5 units give 2.25 pixels where
    // 3.6 would give only 1.8.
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
    // The triangle is filled over the sheet's cut corner to show the turned-down flap.
    p.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(21, 9), QPointF(28, 9)}));
    QLinearGradient sky(0, 12, 0, 26);
    sky.setColorAt(0, QColor(110, 170, 230));
    sky.setColorAt(1, QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    // The photo area; the dark head ellipse and the upper half of a chord below it form a
    // head-and-shoulders figure on it.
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
    // The bracket post and base come first, so the camera body drawn next covers the post's top.
    p.drawRect(QRectF(20, 16, 4, 10));
    p.drawRect(QRectF(14, 26, 16, 4));
    QLinearGradient body(0, 6, 0, 18);
    body.setColorAt(0, QColor(245, 245, 248));
    body.setColorAt(1, QColor(180, 184, 194));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6, 6, 22, 11), 3, 3);
    p.setBrush(QColor(30, 34, 44));
    // The lens is drawn after the body so it overlaps the body's left end.
    p.drawRect(QRectF(2, 8, 5, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 40));
    p.drawEllipse(QPointF(24, 11.5), 1.6, 1.6);
    return image;
}

QImage checkpointIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    // A door frame with a card reader beside it.
    p.setPen(QPen(QColor(40, 44, 52), 1.2));
    p.setBrush(QColor(150, 110, 70));
    p.drawRect(QRectF(4, 3, 16, 27));
    QLinearGradient door(0, 5, 0, 30);
    door.setColorAt(0, QColor(205, 160, 105));
    door.setColorAt(1, QColor(160, 115, 70));
    p.setBrush(door);
    // The door is inset 3 units inside the frame on the left, right and top.
    p.drawRect(QRectF(7, 6, 10, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPointF(15, 18), 1.2, 1.2);
    p.setPen(QPen(QColor(30, 34, 44), 1.2));
    p.setBrush(QColor(60, 66, 80));
    p.drawRoundedRect(QRectF(22, 12, 7, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 210, 90));
    p.drawEllipse(QPointF(25.5, 15), 1.4, 1.4);
    return image;
}

QImage liveIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    // A screen with a live picture and a red recording dot.
    p.setPen(QPen(QColor(30, 34, 44), 1.2));
    p.setBrush(QColor(50, 56, 70));
    p.drawRoundedRect(QRectF(2, 5, 28, 21), 2.5, 2.5);
    QLinearGradient sky(0, 8, 0, 23);
    sky.setColorAt(0, QColor(120, 180, 235));
    sky.setColorAt(1, QColor(60, 120, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(5, 8, 22, 15));
    p.setBrush(QColor(90, 94, 104));
    // Stand and foot sit below the screen, which ends at 26 units.
    p.drawRect(QRectF(13, 26, 6, 3));
    p.drawRect(QRectF(9, 28.5, 14, 2));
    p.setPen(QPen(QColor(255, 255, 255), 1));
    p.setBrush(QColor(225, 30, 30));
    p.drawEllipse(QPointF(23, 12), 3.2, 3.2);
    return image;
}

QImage videoIcon(int size)
{
    QPainter p;
    QImage image = canvas(size, p);
    // A strip of film with a play mark.
    p.setPen(QPen(QColor(20, 22, 28), 1.2));
    p.setBrush(QColor(40, 42, 50));
    p.drawRect(QRectF(3, 4, 26, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 240));
    // Six holes along each edge at x = 5, 9, ... 25; the last ends at 27.2, inside the strip's
    // edge at 29.
    for (int i = 0; i < 6; ++i) {
        p.drawRect(QRectF(5 + i * 4, 5.5, 2.2, 2.5));
        p.drawRect(QRectF(5 + i * 4, 24, 2.2, 2.5));
    }
    p.setBrush(QColor(110, 160, 220));
    p.drawRect(QRectF(5, 10, 22, 12));
    p.setBrush(QColor(255, 255, 255));
    // The play mark points right and is centred vertically on y 16 in the 10 to 22 picture band.
    p.drawPolygon(QPolygonF({QPointF(13, 12), QPointF(21, 16), QPointF(13, 20)}));
    return image;
}

} // namespace drawings
