#include "browser/controls/CStaticPic.h"

#include <QPainter>

namespace browser {

CStaticPic::CStaticPic(QWidget* parent) : QWidget(parent)
{
    // OnPaint covers the whole client area; nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CStaticPic::~CStaticPic() = default;

QRect CStaticPic::ImageRect(const QSize& client, const QSize& image)
{
    const int cw = client.width();
    const int ch = client.height();
    const double sx = double(cw) / double(image.width());
    const double sy = double(ch) / double(image.height());
    const double s = sx > sy ? sy : sx;
    const int w = int(image.width() * s);
    const int h = int(image.height() * s);
    const int left = int(cw / 2.0 - w / 2.0);
    const int top = int(ch / 2.0 - h / 2.0);
    // Corners (left + 1, top + 1) and (left + w - 1, top + h - 1), the second one exclusive.
    return QRect(left + 1, top + 1, w - 2, h - 2);
}

void CStaticPic::paintEvent(QPaintEvent*)
{
    OnPaint();
}

void CStaticPic::OnPaint()
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, palette().color(QPalette::Button));
    if (m_img.IsValid()) {
        const QRect target = ImageRect(client.size(), QSize(int(m_img.GetWidth()), int(m_img.GetHeight())));
        if (!target.isEmpty())
            m_img.Draw(&painter, target.translated(client.topLeft()));
    }
    // Sunken 3-D edge: shadow on top and left, highlight on bottom and right.
    const int right = client.right();
    const int bottom = client.bottom();
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, right - 1, 0);
    painter.drawLine(0, 0, 0, bottom - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
}

} // namespace browser
