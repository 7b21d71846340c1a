#include "DialogUnits.h"

#include "TextFit.h"
#include "platform/resources/ResourceTypes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>

namespace platform::framework {

namespace {

// Debian's fonts-wine ships metric-compatible "Tahoma" and "MS Sans Serif" outside fontconfig's
// folders; registering them once lets templates in dialog units keep their designed layout.
void registerTemplateFonts()
{
    static const bool done = [] {
        const QDir folder(QStringLiteral("/usr/share/wine/fonts"));
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
            const QString path = folder.filePath(QString::fromLatin1(file));
            if (QFile::exists(path))
                QFontDatabase::addApplicationFont(path);
        }
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = metrics.horizontalAdvance(letters);
    m_cx = qMax(1, (width / 26 + 1) / 2);
    // The 8 units of a line hold its carons and descenders with a free row above and below; the
    // height a Linux font reports is often smaller than that.
    m_cy = qMax(1, qMax(metrics.height(), TextFit::lineHeight(font)));
}

QFont DialogUnits::templateFont(const platform::resources::DialogTemplate& dialog)
{
    registerTemplateFonts();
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
