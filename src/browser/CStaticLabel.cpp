#include "browser/CStaticLabel.h"

#include "app/QuorvanelApp.h"
#include "platform/framework/TextFit.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>

namespace browser {

using platform::framework::TextFit;

CStaticLabel::CStaticLabel(QWidget* parent) : CStatic(parent)
{
    PreSubclassWindow();
}

CStaticLabel::~CStaticLabel() = default;

void CStaticLabel::PreSubclassWindow()
{
    // The font belongs to the application and outlives every label.
    setFont(theApp.m_fontMenuBold);
}

QFont CStaticLabel::ShownFont() const
{
    // A desktop's menu font is often taller than the line a template gives: the text keeps the
    // font's face and weight at the largest size whose carons and descenders the box holds.
    QFont shown = TextFit::fitToHeight(font(), height());
    // A text wider than the box comes down to the size of the form's own texts, no further; past that
    // it is cut at the box's right end.
    const int floor = parentWidget() ? QFontInfo(parentWidget()->font()).pixelSize() : 0;
    int pixels = QFontInfo(shown).pixelSize();
    while (pixels > floor && pixels > 6 && QFontMetrics(shown).horizontalAdvance(text()) + 1 > width())
        shown.setPixelSize(--pixels);
    return shown;
}

void CStaticLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont shown = ShownFont();
    painter.setFont(shown);
    const QRect line = contentsRect().adjusted(0, TextFit::topMargin(shown) - contentsMargins().top(), 0, 0);
    style()->drawItemText(&painter, line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, palette(), isEnabled(),
                          text(), foregroundRole());
}

} // namespace browser
