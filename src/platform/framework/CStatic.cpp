#include "CStatic.h"

#include "TextFit.h"

#include <QEvent>

namespace platform::framework {

CStatic::CStatic(QWidget* parent) : CStatic(QString(), parent)
{
}

CStatic::CStatic(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    KeepInkInside();
}

CStatic::~CStatic() = default;

void CStatic::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        KeepInkInside();
}

void CStatic::KeepInkInside()
{
    // Carons drawn above the font's ascent would lie above the box; the first line starts lower.
    setContentsMargins(0, TextFit::topMargin(font()), 0, 0);
}

} // namespace platform::framework
