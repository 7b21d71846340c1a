#include "browser/CStaticLabel.h"

#include "app/QuorvanelApp.h"

namespace browser {

CStaticLabel::CStaticLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    PreSubclassWindow();
}

CStaticLabel::~CStaticLabel() = default;

void CStaticLabel::PreSubclassWindow()
{
    // The font belongs to the application and outlives every label.
    setFont(theApp.m_fontMenuBold);
}

} // namespace browser
