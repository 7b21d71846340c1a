/*
 * Moves and resizes anchored controls when their host widget is resized. AddAnchor stores each
 * control's offsets from percentage points of the host. The event filter calls ArrangeLayout on
 * every host resize, and ArrangeLayout reapplies those offsets.
 */
#include "CResizableLayout.h"

#include <QEvent>
#include <QWidget>

namespace platform::framework {

CResizableLayout::CResizableLayout(QWidget* host) : QObject(host), m_host(host)
{
    // The filter is the only trigger for ArrangeLayout here, apart from direct calls.
    host->installEventFilter(this);
}

QPointF CResizableLayout::AnchorPoint(QPointF percent, QSize size)
{
    // For example, 50% of a width of 400 gives 200.
    return QPointF(size.width() * percent.x() / 100.0, size.height() * percent.y() / 100.0);
}

void CResizableLayout::AddAnchor(QWidget* control, QPointF topLeft, std::optional<QPointF> bottomRight)
{
    if (!control)
        return;
    const QSize size = m_host->size();
    const QRect rect = control->geometry();
    Anchor anchor;
    anchor.topLeft = topLeft;
    anchor.bottomRight = bottomRight;
    anchor.size = rect.size();
    // Example: host 400×300, control at (350,10), TOP_RIGHT. The anchor point is (400,0) and the
    // offset is (-50,10); after a resize to 600 wide the control sits at (550,10).
    anchor.offsetTopLeft = QPointF(rect.topLeft()) - AnchorPoint(topLeft, size);
    const QPointF bottomRightCorner(rect.x() + rect.width(), rect.y() + rect.height());
    // Without a bottom-right anchor this offset is computed from topLeft but is never used by
    // ArrangeLayout.
    anchor.offsetBottomRight = bottomRightCorner - AnchorPoint(bottomRight.value_or(topLeft), size);
    // Anchoring the same control again replaces its earlier anchor.
    m_anchors.insert(control, anchor);
    // The entry is dropped when the control is destroyed, so ArrangeLayout never touches a dead
    // widget.
    connect(control, &QObject::destroyed, this, [this, control] { m_anchors.remove(control); });
}

void CResizableLayout::RemoveAnchor(QWidget* control)
{
    m_anchors.remove(control);
}

void CResizableLayout::RemoveAllAnchors()
{
    m_anchors.clear();
}

void CResizableLayout::ArrangeLayout()
{
    const QSize size = m_host->size();
    for (auto it = m_anchors.cbegin(); it != m_anchors.cend(); ++it) {
        const Anchor& anchor = it.value();
        const QPoint topLeft = (AnchorPoint(anchor.topLeft, size) + anchor.offsetTopLeft).toPoint();
        QSize controlSize = anchor.size;
        if (anchor.bottomRight) {
            const QPoint bottomRight = (AnchorPoint(*anchor.bottomRight, size) + anchor.offsetBottomRight).toPoint();
            // Clamped to 0 when the host shrinks so far that the corners cross.
            controlSize = QSize(qMax(0, bottomRight.x() - topLeft.x()), qMax(0, bottomRight.y() - topLeft.y()));
        }
        it.key()->setGeometry(QRect(topLeft, controlSize));
    }
}

bool CResizableLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        ArrangeLayout();
    // The event is not consumed, so the host still sees its resize.
    return QObject::eventFilter(watched, event);
}

} // namespace platform::framework
