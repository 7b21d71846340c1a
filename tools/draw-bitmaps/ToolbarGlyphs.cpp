/*
 * Draws the four 16 x 16 toolbar glyphs side by side into one strip. toolbarStrip picks a Palette
 * for the style, then calls each glyph function with a painter shifted to its 16-pixel cell and
 * clipped to it. The glyphs paint only with palette colours, so the Disabled style greys out all
 * four at once. Without alpha the strip sits on magenta, and antialiased edge pixels close to
 * magenta are forced to the exact key colour.
 */
#include "Drawings.h"

#include <QPainter>
#include <QPainterPath>

namespace drawings {

namespace {

// frame outlines, title fills title bars and discs, body fills interiors, accent marks the photo,
// light draws the dot and bar of the about glyph.
struct Palette
{
    QColor frame, title, body, accent, light;
};

Palette paletteFor(GlyphStyle style)
{
    if (style == GlyphStyle::Disabled)
        return {QColor(128, 128, 128), QColor(160, 160, 160), QColor(224, 224, 224), QColor(140, 140, 140),
                QColor(255, 255, 255)};
    return {QColor(40, 56, 90), QColor(44, 104, 196), QColor(250, 250, 252), QColor(226, 142, 30),
            QColor(255, 255, 255)};
}

void window(QPainter& p, const QRect& r, const Palette& c)
{
    p.setPen(c.frame);
    p.setBrush(c.body);
    // With a 1-pixel pen and no antialiasing, drawRect covers one extra pixel to the right and
    // below, so shrinking by one keeps the outline inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 3), c.title);
}

void preview(QPainter& p, const Palette& c)
{
    // A photo with a magnifying glass.
    p.setPen(c.frame);
    p.setBrush(c.body);
    p.drawRect(1, 2, 11, 9);
    p.fillRect(2, 3, 10, 8, c.title.lighter(150));
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(5.5, 6.0), 2.0, 2.0);
    // Antialiasing is turned on only after the pixel-aligned photo, for the round lens and handle.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.frame, 1.6));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(10.0, 9.5), 3.2, 3.2);
    p.setPen(QPen(c.frame, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.0), QPointF(14.6, 14.2));
}

void cascade(QPainter& p, const Palette& c)
{
    window(p, QRect(1, 1, 9, 8), c);
    window(p, QRect(4, 4, 9, 8), c);
    // The windows step by 3 pixels; the last ends at x 16, the cell's right edge.
    window(p, QRect(7, 7, 9, 8), c);
}

void tile(QPainter& p, const Palette& c)
{
    window(p, QRect(1, 2, 7, 12), c);
    window(p, QRect(8, 2, 7, 12), c);
}

void about(QPainter& p, const Palette& c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.frame, 1.0));
    p.setBrush(c.title);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(c.light);
    p.drawEllipse(QPointF(8.0, 4.8), 1.2, 1.2);
    p.drawRoundedRect(QRectF(6.9, 6.8, 2.2, 5.6), 0.6, 0.6);
}

} // namespace

QImage toolbarStrip(GlyphStyle style, bool alpha)
{
    QImage strip(16 * kGlyphCount, 16, QImage::Format_ARGB32);
    strip.fill(alpha ? QColor(Qt::transparent) : QColor(0xFF, 0x00, 0xFF));
    const Palette palette = paletteFor(style);
    // The position in this table sets each glyph's cell, and its size follows kGlyphCount.
    void (*const glyphs[kGlyphCount])(QPainter&, const Palette&) = {preview, cascade, tile, about};
    for (int i = 0; i < kGlyphCount; ++i) {
        // A fresh painter for each glyph, so one glyph's translation, clip and antialiasing do not
        // carry into the next.
        QPainter p(&strip);
        p.translate(16 * i, 0);
        p.setClipRect(0, 0, 16, 16);
        glyphs[i](p, palette);
    }
    if (alpha)
        return strip;
    // Antialiased edges blend into magenta; snap them so the key colour stays exact.
    QImage result = opaque(strip);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const QColor px = result.pixelColor(x, y);
            // Example: a pixel 20% covered by the frame colour over magenta comes out at about
            // (212, 11, 222), which passes the test and becomes exact magenta again.
            if (px != QColor(0xFF, 0x00, 0xFF) && px.red() > 200 && px.blue() > 200 && px.green() < 120)
                result.setPixelColor(x, y, QColor(0xFF, 0x00, 0xFF));
        }
    }
    return result;
}

QImage opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace drawings
