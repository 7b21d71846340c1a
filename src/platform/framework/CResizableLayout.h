// Anchors that keep controls at fixed distances from points of their resizing parent.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace platform::framework {

// Anchor points in percent of the parent's width and height.
inline constexpr QPointF TOP_LEFT(0, 0);
inline constexpr QPointF TOP_CENTER(50, 0);
inline constexpr QPointF TOP_RIGHT(100, 0);
inline constexpr QPointF MIDDLE_LEFT(0, 50);
inline constexpr QPointF MIDDLE_CENTER(50, 50);
inline constexpr QPointF MIDDLE_RIGHT(100, 50);
inline constexpr QPointF BOTTOM_LEFT(0, 100);
inline constexpr QPointF BOTTOM_CENTER(50, 100);
inline constexpr QPointF BOTTOM_RIGHT(100, 100);

// Each anchored corner keeps the distance it had (when anchored) from its anchor point; without a
// bottom-right anchor the control keeps its size. The layout follows the host's resize events.
class CResizableLayout : public QObject
{
    Q_OBJECT
public:
    explicit CResizableLayout(QWidget* host);

    void AddAnchor(QWidget* control, QPointF topLeft, std::optional<QPointF> bottomRight = std::nullopt);
    void RemoveAnchor(QWidget* control);
    void RemoveAllAnchors();
    // Places every anchored control for the host's current size.
    void ArrangeLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchor
    {
        QPointF topLeft;
        std::optional<QPointF> bottomRight;
        QPointF offsetTopLeft;
        QPointF offsetBottomRight;
        QSize size;
    };
    static QPointF AnchorPoint(QPointF percent, QSize size);

    QWidget* m_host;
    QHash<QWidget*, Anchor> m_anchors;
};

} // namespace platform::framework
