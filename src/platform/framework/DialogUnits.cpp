#include "DialogUnits.h"

#include "platform/resources/ResourceTypes.h"

#include <QApplication>
#include <QFontMetrics>

namespace platform::framework {

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = metrics.horizontalAdvance(letters);
    m_cx = qMax(1, (width / 26 + 1) / 2);
    m_cy = qMax(1, metrics.height());
}

QFont DialogUnits::templateFont(const platform::resources::DialogTemplate& dialog)
{
    QFont font = QApplication::font();
    if (!dialog.fontFace.isEmpty())
        font.setFamily(dialog.fontFace);
    if (dialog.fontPointSize > 0)
        font.setPointSize(dialog.fontPointSize);
    return font;
}

DialogUnits DialogUnits::forTemplate(const platform::resources::DialogTemplate& dialog)
{
    return DialogUnits(templateFont(dialog));
}

int DialogUnits::toPixelsX(int du) const
{
    return du * m_cx / 4;
}

int DialogUnits::toPixelsY(int du) const
{
    return du * m_cy / 8;
}

QSize DialogUnits::toPixels(const QSize& du) const
{
    return QSize(toPixelsX(du.width()), toPixelsY(du.height()));
}

QRect DialogUnits::toPixels(const QRect& du) const
{
    const int left = toPixelsX(du.x());
    const int top = toPixelsY(du.y());
    const int right = toPixelsX(du.x() + du.width());
    const int bottom = toPixelsY(du.y() + du.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace platform::framework
