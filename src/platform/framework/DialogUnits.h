// Conversion of dialog units to pixels with the base units of a template's font.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace platform::resources {
struct DialogTemplate;
}

namespace platform::framework {

// The classic rule: cx = average width of "A".."Z", "a".."z" (rounded), cy = font height, here the
// height of a line whose ink stays clear of its box (TextFit); x px = du * cx / 4, y px = du * cy / 8.
class DialogUnits
{
public:
    DialogUnits() = default;
    DialogUnits(int baseX, int baseY) : m_cx(baseX), m_cy(baseY) {}
    explicit DialogUnits(const QFont& font);

    // The template's font (face and point size); the application font when the face is empty.
    static QFont templateFont(const platform::resources::DialogTemplate& dialog);
    static DialogUnits forTemplate(const platform::resources::DialogTemplate& dialog);

    int baseX() const { return m_cx; }
    int baseY() const { return m_cy; }

    int toPixelsX(int du) const;
    int toPixelsY(int du) const;
    QSize toPixels(const QSize& du) const;
    QRect toPixels(const QRect& du) const; // both corners converted, as the dialog manager does

private:
    int m_cx = 6;
    int m_cy = 13;
};

} // namespace platform::framework
