// How tall a line of text really is: the ink of capitals with carons, of đ's stroke and of descenders.
#pragma once

#include <QFont>

namespace platform::framework {

// Many Linux fonts draw accented capitals above the ascent they report, so a box as tall as the
// font's height cuts the carons off. These measures keep one row of pixels free above and below.
class TextFit
{
public:
    // Rows above the baseline that the tallest glyphs ink, and rows from the baseline down.
    static int inkAbove(const QFont& font);
    static int inkBelow(const QFont& font);
    // The space a top-aligned text needs above its ascent for a free row over its tallest ink.
    static int topMargin(const QFont& font);
    // The height of a box that holds one line with a free row above and below its ink.
    static int lineHeight(const QFont& font);
    // The font, made smaller in whole pixels until one line fits `height` (never below 6 pixels).
    static QFont fitToHeight(QFont font, int height);
};

} // namespace platform::framework
