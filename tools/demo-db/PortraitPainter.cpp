/*
 * Paints a synthetic head-and-shoulders portrait on a 188×235 RGB32 image, layering it from back
 * to front. The layers are a gradient backdrop, long hair if chosen, shirt and neck, head and
 * ears, the other hair styles, then the face details with optional glasses and moustache. Every
 * random choice comes from the caller's generator in a fixed order, so the same generator state
 * gives the same picture. Adding, removing or reordering any bounded() call changes every portrait
 * painted after it. The figure is laid out around x = 94, the horizontal centre of the image.
 */
#include "PortraitPainter.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <array>

namespace {

template<typename T, std::size_t N> const T& pick(QRandomGenerator& random, const std::array<T, N>& items)
{
    // Returns a uniform index in 0..N-1, where N is the array size known at compile time.
    return items[random.bounded(static_cast<quint32>(N))];
}

void paintHair(QPainter& p, const QColor& hair, int style, const QRectF& head)
{
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    switch (style) {
    case 0: // short
        // Qt angles are in sixteenths of a degree, so 0 to 180° fills the upper half of a rect 28
        // taller than the head. The cap covers the crown, and its flat edge lies 6 below the
        // head's centre.
        p.drawChord(head.adjusted(-4, -8, 4, 20), 0, 180 * 16);
        break;
    case 1: // long, falling behind the shoulders
        // A rounded slab 20 wider and 55 taller than the head. It is painted before the torso and
        // head, which cover all of it except its sides and top.
        p.drawRoundedRect(QRectF(head.left() - 10, head.top() - 8, head.width() + 20, head.height() + 55), 40, 40);
        break;
    case 2: // receding
        // Only the 140° arc from 20° to 160° is filled, which leaves the temples bare.
        p.drawChord(head.adjusted(2, -4, -2, 40), 20 * 16, 140 * 16);
        break;
    // Style 3 draws no hair. The style comes from bounded(4), so each of the four styles has a
    // one-in-four chance.
    default: // none
        break;
    }
}

} // namespace

QImage PortraitPainter::paint(QRandomGenerator& random)
{
    static const std::array<QColor, 6> skins = {QColor(255, 224, 196), QColor(241, 194, 167), QColor(224, 172, 138),
                                                QColor(198, 144, 110), QColor(160, 110, 80),  QColor(120, 82, 60)};
    static const std::array<QColor, 6> hairs = {QColor(25, 20, 20),    QColor(70, 45, 30),    QColor(120, 80, 45),
                                                QColor(210, 180, 110), QColor(150, 150, 150), QColor(160, 70, 30)};
    static const std::array<QColor, 7> shirts = {QColor(30, 60, 120), QColor(120, 30, 40),   QColor(40, 90, 60),
                                                 QColor(60, 60, 60),  QColor(200, 200, 210), QColor(90, 60, 120),
                                                 QColor(180, 120, 40)};

    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Hue is 0–359, saturation 40–99 and value 170–229. The gradient runs from a lighter top to a
    // darker bottom.
    const QColor backdrop = QColor::fromHsv(random.bounded(360), 40 + random.bounded(60), 170 + random.bounded(60));
    QLinearGradient background(0, 0, 0, Height);
    background.setColorAt(0, backdrop.lighter(130));
    background.setColorAt(1, backdrop.darker(140));
    p.fillRect(image.rect(), background);

    const QColor skin = pick(random, skins);
    const QColor hair = pick(random, hairs);
    const QColor shirt = pick(random, shirts);
    const int hairStyle = random.bounded(4);
    // The head is 70–85 wide and 90–103 tall, centred on x = 94 with its top at 48. For a width of
    // 80 it spans x 54 to 134.
    const double headWidth = 70 + random.bounded(16);
    const double headHeight = 90 + random.bounded(14);
    const QRectF head(94 - headWidth / 2, 48, headWidth, headHeight);

    // Long hair must be drawn first so that the shoulders and face cover it. The other styles are
    // painted over the head further down.
    if (hairStyle == 1)
        paintHair(p, hair, hairStyle, head);

    // Shoulders and neck.
    QPainterPath torso;
    torso.moveTo(0, Height);
    // The two curves mirror each other about x = 94 (0↔188, 5↔183, 40↔148) and meet at the collar
    // at y 172.
    torso.cubicTo(5, 185, 40, 175, 94, 172);
    torso.cubicTo(148, 175, 183, 185, 188, Height);
    torso.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawPath(torso);
    p.setBrush(skin.darker(112));
    // The neck spans x 80–108 and starts 12 above the head's bottom, so the head ellipse drawn
    // later overlaps its top edge.
    p.drawRect(QRectF(80, head.bottom() - 12, 28, 40));
    p.setBrush(QColor(235, 235, 235));
    // A white V collar from x 78 to 110, with its point at (94, 200).
    p.drawPolygon(QPolygonF({QPointF(78, 174), QPointF(94, 200), QPointF(110, 174)}));

    p.setBrush(skin);
    p.drawEllipse(head);
    // The ears are 12×22 ellipses centred on the head's left and right edges, so half of each
    // sticks out.
    p.drawEllipse(QRectF(head.left() - 6, head.center().y() - 10, 12, 22));
    p.drawEllipse(QRectF(head.right() - 6, head.center().y() - 10, 12, 22));
    if (hairStyle != 1)
        paintHair(p, hair, hairStyle, head);

    // Eyes, brows, nose and mouth.
    const double eyeY = head.top() + headHeight * 0.45;
    // The eyes sit 16 either side of the centre at 45% of the head height. Each eye draws its own
    // random iris hue, so the two irises may differ.
    for (double x : {head.center().x() - 16, head.center().x() + 16}) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, eyeY), 8, 4.5);
        p.setBrush(QColor::fromHsv(random.bounded(360), 120, 90));
        p.drawEllipse(QPointF(x, eyeY), 3.5, 3.5);
        p.setPen(QPen(hair.darker(110), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x - 9, eyeY - 10), QPointF(x + 9, eyeY - 11));
        // The pen is reset so that the next eye's white and iris are filled without an outline.
        p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(skin.darker(140), 2, Qt::SolidLine, Qt::RoundCap));
    // The nose is two strokes: one down and slightly left, then a short foot to the right.
    p.drawLine(QPointF(head.center().x(), eyeY + 6), QPointF(head.center().x() - 4, eyeY + 22));
    p.drawLine(QPointF(head.center().x() - 4, eyeY + 22), QPointF(head.center().x() + 3, eyeY + 23));
    p.setPen(QPen(QColor(150, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    const double mouthY = head.top() + headHeight * 0.78;
    // The arc from 200° to 340° is the lower edge of the ellipse, so it reads as a smile.
    p.drawArc(QRectF(head.center().x() - 14, mouthY - 8, 28, 12), 200 * 16, 140 * 16);

    // Both feature checks always consume a random number, so the sequence of draws stays the same
    // whichever features appear. Glasses have a one-in-five chance and a moustache one in six.
    if (random.bounded(5) == 0) { // glasses
        p.setPen(QPen(QColor(30, 30, 30), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(head.center().x() - 28, eyeY - 8, 22, 16), 4, 4);
        p.drawRoundedRect(QRectF(head.center().x() + 6, eyeY - 8, 22, 16), 4, 4);
        p.drawLine(QPointF(head.center().x() - 6, eyeY), QPointF(head.center().x() + 6, eyeY));
    }
    if (random.bounded(6) == 0) { // moustache
        p.setPen(QPen(hair, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(head.center().x() - 12, mouthY - 9), QPointF(head.center().x() + 12, mouthY - 9));
    }
    return image;
}
