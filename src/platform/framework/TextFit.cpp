/*
 * Measures the tight ink box of a fixed sample text in a font. lineHeight adds a free row above
 * and below that ink to the ascent, and fitToHeight shrinks the font one pixel at a time until
 * that height fits.
 */
#include "TextFit.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace platform::framework {

namespace {

// The tallest and deepest glyphs of the program's texts: capitals with carons and acutes, đ, descenders.
const QString& inkSample()
{
    static const QString sample = QStringLiteral("ŠŽČĆĐÉÅÂÖ đbdfhklt gjpqyç|");
    return sample;
}

} // namespace

int TextFit::inkAbove(const QFont& font)
{
    // The box's top is negative above the baseline, so its negation counts the inked rows; never
    // less than 1.
    return qMax(1, -QFontMetrics(font).tightBoundingRect(inkSample()).top());
}

int TextFit::inkBelow(const QFont& font)
{
    return qMax(1, QFontMetrics(font).tightBoundingRect(inkSample()).bottom() + 1);
}

int TextFit::topMargin(const QFont& font)
{
    // Ink 14 rows high under an ascent of 12 gives 14 + 1 - 12 = 3 extra rows; an ascent that
    // already holds ink plus a row gives 0.
    return qMax(0, inkAbove(font) + 1 - QFontMetrics(font).ascent());
}

int TextFit::lineHeight(const QFont& font)
{
    return topMargin(font) + QFontMetrics(font).ascent() + inkBelow(font) + 1;
}

QFont TextFit::fitToHeight(QFont font, int height)
{
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > 6 && lineHeight(font) > height)
        font.setPixelSize(--pixels);
    return font;
}

} // namespace platform::framework
