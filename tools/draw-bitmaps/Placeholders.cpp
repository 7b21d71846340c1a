/*
 * Draws the placeholder pictures as fully opaque RGB888 images. noPhoto and unknownPerson both
 * start from the same 188 x 235 blue gradient and fill the same person silhouette on it, black for
 * one and red with "?!" over the head for the other. noSnapshot is a red cross on black, and
 * terminal is a layered drawing of an open wall unit, painted back to front.
 */
#include "Drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace drawings {

namespace {

QImage blueGradient()
{
    // The same 188 x 235 size that terminal uses.
    QImage image(188, 235, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 235);
    g.setColorAt(0, QColor(120, 170, 225));
    g.setColorAt(1, QColor(28, 64, 128));
    p.fillRect(image.rect(), g);
    return image;
}

QPainterPath silhouette()
{
    QPainterPath head;
    head.addEllipse(QRectF(58, 38, 72, 86));
    QPainterPath neck;
    // The neck starts at 104, inside the head's bottom at 124, and runs to 146, past the
    // shoulders' top at 142, so the three parts join.
    neck.addRect(QRectF(80, 104, 28, 42));
    QPainterPath shoulders;
    // The shoulders run down to y 235, the image's bottom edge, so the figure is cut off by the
    // frame.
    shoulders.moveTo(14, 235);
    shoulders.cubicTo(14, 170, 50, 142, 94, 142);
    shoulders.cubicTo(138, 142, 174, 170, 174, 235);
    shoulders.closeSubpath();
    // united merges the outlines into one, so the default odd-even fill of fillPath does not leave
    // holes where the parts overlap.
    return head.united(neck).united(shoulders);
}

} // namespace

QImage noSnapshot()
{
    QImage image(200, 150, QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 10-pixel round-capped red pen; the two diagonals cross at the image centre, (100, 75).
    p.setPen(QPen(QColor(220, 30, 30), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 20), QPointF(160, 130));
    p.drawLine(QPointF(160, 20), QPointF(40, 130));
    return image;
}

QImage noPhoto()
{
    QImage image = blueGradient();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(silhouette(), QColor(10, 10, 14));
    return image;
}

QImage unknownPerson()
{
    QImage image = blueGradient();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(silhouette(), QColor(200, 28, 28));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(56);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text rect lines up with the head ellipse horizontally (58 to 130), so "?!" is centred on
    // the head.
    p.drawText(QRectF(58, 44, 72, 76), Qt::AlignCenter, QStringLiteral("?!"));
    return image;
}

QImage terminal()
{
    QImage image(188, 235, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Wall behind the unit.
    QLinearGradient wall(0, 0, 188, 235);
    wall.setColorAt(0, QColor(214, 210, 200));
    wall.setColorAt(1, QColor(170, 165, 155));
    p.fillRect(image.rect(), wall);

    // Open housing: back box and the hinged lid on the left.
    const QRectF box(30, 18, 140, 200);
    p.setPen(QPen(QColor(60, 60, 64), 2));
    p.setBrush(QColor(235, 235, 232));
    p.drawRoundedRect(box, 8, 8);
    QPainterPath lid;
    lid.moveTo(30, 26);
    lid.lineTo(8, 40);
    lid.lineTo(8, 206);
    lid.lineTo(30, 212);
    lid.closeSubpath();
    p.setBrush(QColor(200, 200, 196));
    // The lid runs from the box's left edge out to x 8 and is drawn after the box, so it overlaps
    // the box's edge.
    p.drawPath(lid);

    // Circuit board.
    const QRectF board(42, 30, 116, 112);
    p.setPen(QPen(QColor(20, 70, 30), 1.5));
    p.setBrush(QColor(34, 120, 58));
    p.drawRect(board);
    p.setPen(QPen(QColor(200, 170, 80), 1.2));
    // Six traces at y = 40, 56, ... 120, across the board from x 48 to 150.
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(48, 40 + 16 * i), QPointF(150, 40 + 16 * i));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 24, 28));
    p.drawRect(QRectF(62, 50, 36, 26)); // processor
    p.drawRect(QRectF(108, 52, 32, 14));
    p.drawRect(QRectF(108, 74, 32, 14));
    p.setBrush(QColor(230, 200, 60));
    // Eight pads at x = 50, 62, ... 134; the last ends at 142, inside the board's right edge at
    // 158.
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(50 + 12 * i, 124, 8, 10)); // terminal block
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(QPointF(60, 100), 4, 4);
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QPointF(72, 100), 4, 4);

    // Keypad.
    p.setPen(QPen(QColor(50, 50, 54), 1));
    p.setBrush(QColor(70, 72, 78));
    p.drawRoundedRect(QRectF(42, 150, 66, 60), 4, 4);
    p.setBrush(QColor(225, 225, 228));
    // A 4 x 3 grid of keys in rows 13.5 apart from y 155, so the last row ends at 205.5, inside
    // the keypad's 150 to 210.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(48 + 20 * c, 155 + 13.5 * r, 14, 10), 2, 2);
    }

    // Card reader with its light.
    p.setBrush(QColor(40, 44, 52));
    p.drawRoundedRect(QRectF(116, 150, 42, 60), 6, 6);
    p.setPen(QPen(QColor(130, 140, 160), 1.2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRectF(127 - 5 * i, 166 - 5 * i, 20 + 10 * i, 20 + 10 * i), 30 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 210, 90));
    p.drawEllipse(QPointF(137, 200), 3.5, 3.5);

    // Cables leaving the box.
    p.setPen(QPen(QColor(40, 40, 44), 3));
    // The cables run from the box's bottom edge at 218 to the image's bottom edge.
    p.drawLine(QPointF(80, 218), QPointF(80, 235));
    p.setPen(QPen(QColor(180, 40, 40), 3));
    p.drawLine(QPointF(96, 218), QPointF(96, 235));
    return image;
}

} // namespace drawings
