/*
 * Paints a 640 by 480 picture of a doorway, a person at a card reader, and dark bands stamped with
 * the time, card and camera. Colours, the person's position and the person's size are drawn from
 * the given generator in a fixed order, so the same seed gives the same picture. Adding or
 * reordering a draw changes every later picture made from the same generator.
 */
#include "CheckpointScene.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

QImage CheckpointScene::paint(QRandomGenerator& random, const QString& time, const QString& card, const QString& camera)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Walls, floor and a lit doorway seen from a camera above the door.
    const int wallTone = 150 + random.bounded(50);
    QLinearGradient wall(0, 0, Width, 0);
    wall.setColorAt(0, QColor(wallTone - 40, wallTone - 40, wallTone - 30));
    wall.setColorAt(0.5, QColor(wallTone, wallTone, wallTone - 10));
    wall.setColorAt(1, QColor(wallTone - 50, wallTone - 50, wallTone - 40));
    p.fillRect(image.rect(), wall);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90 + random.bounded(40), 80, 70));
    // The floor is a trapezoid from the bottom corners up to y = 300, where the door's bottom edge
    // lies.
    p.drawPolygon(QPolygonF({QPointF(0, Height), QPointF(140, 300), QPointF(500, 300), QPointF(Width, Height)}));
    const QColor doorColour = QColor::fromHsv(random.bounded(360), 60, 110);
    p.setBrush(doorColour.darker(150));
    // The dark frame, then the lit opening, then the open door leaf drawn as a slanted
    // quadrilateral along the opening's left edge.
    p.drawRect(QRectF(230, 70, 180, 235));
    p.setBrush(QColor(230, 235, 210));
    p.drawRect(QRectF(245, 85, 150, 220));
    p.setBrush(doorColour);
    p.drawPolygon(QPolygonF({QPointF(245, 85), QPointF(300, 95), QPointF(300, 295), QPointF(245, 305)}));

    // The person at the reader.
    const double x = 220 + random.bounded(200);
    const double scale = 0.9 + random.bounded(30) / 100.0;
    const QColor coat = QColor::fromHsv(random.bounded(360), 40 + random.bounded(150), 40 + random.bounded(150));
    p.setBrush(coat);
    p.drawRoundedRect(QRectF(x - 70 * scale, 250, 140 * scale, 260), 50, 50);
    QRadialGradient face(QPointF(x - 10, 200), 60 * scale);
    face.setColorAt(0, QColor(235, 195, 165));
    face.setColorAt(1, QColor(170, 125, 95));
    p.setBrush(face);
    p.drawEllipse(QPointF(x, 205), 42 * scale, 52 * scale);
    p.setBrush(QColor(40 + random.bounded(80), 30, 20));
    // Chord angles are in sixteenths of a degree: 0 to 180*16 is the upper half, drawn as the hair
    // above the face.
    p.drawChord(QRectF(x - 44 * scale, 150, 88 * scale, 70), 0, 180 * 16);

    // The reader beside the door.
    p.setBrush(QColor(40, 40, 45));
    p.drawRoundedRect(QRectF(430, 180, 28, 44), 4, 4);
    p.setBrush(QColor(40, 220, 60));
    p.drawEllipse(QPointF(444, 190), 4, 4);

    // Stamp: time and card at the top, the camera at the bottom.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    // The bands have alpha 160, so the scene still shows through behind the text.
    p.fillRect(QRect(0, 0, Width, 30), QColor(0, 0, 0, 160));
    p.fillRect(QRect(0, Height - 28, Width, 28), QColor(0, 0, 0, 160));
    p.setPen(Qt::white);
    // Time and card share the top band, one aligned left and the other aligned right; a long card
    // can overlap the time.
    p.drawText(QRect(10, 0, Width - 20, 30), Qt::AlignVCenter | Qt::AlignLeft, time);
    p.drawText(QRect(10, 0, Width - 20, 30), Qt::AlignVCenter | Qt::AlignRight, card);
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(QRect(10, Height - 28, Width - 20, 28), Qt::AlignVCenter | Qt::AlignLeft, camera);
    return image;
}
