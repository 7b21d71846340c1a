/*
 * A skinned notification window that slides in from the edge of the screen where the panel lies,
 * stays for a while, then slides back out. SetSkinBitmap gives the window its image and its shape,
 * a region of every pixel not of the transparent colour. ShowNotifier picks the edge and tick
 * lengths and starts a timer; OnTick moves through Appearing, Waiting and Disappearing, growing or
 * shrinking the visible part by step pixels each tick and re-setting geometry and mask. paintEvent
 * draws the skin and text shifted by SkinOrigin so they move with the visible part.
 */
#include "platform/shell/TaskbarNotifier.h"

#include "platform/core/Logging.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace platform::shell {

namespace {

// A frameless, always-on-top tool window that refuses focus, so showing it does not take focus
// from the active window.
constexpr Qt::WindowFlags NotifierFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Every pixel of image but those of the colour key, as runs of each row.
QRegion OpaqueRegion(const QImage& image, QRgb key)
{
    // Colours are compared without alpha. Example: a row key, key, A, A, key, B gives two runs, x
    // 2 width 2 and x 5 width 1.
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        // Valid only for 32-bit formats; SetSkinBitmap converts to RGB32 before calling.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && (row[x] & RGB_MASK) == (key & RGB_MASK))
                ++x;
            const int start = x;
            while (x < image.width() && (row[x] & RGB_MASK) != (key & RGB_MASK))
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

QScreen* NotifierScreen()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

CTaskbarNotifier::CTaskbarNotifier(QWidget* parent) : QWidget(parent, NotifierFlags)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Until SetNotifierFont is called, both states use the widget's own font.
    m_normalFont = m_hoverFont = font();
    connect(&m_timer, &QTimer::timeout, this, &CTaskbarNotifier::OnTick);
}

CTaskbarNotifier::~CTaskbarNotifier() = default;

bool CTaskbarNotifier::CreateNotifier(QWidget* parent)
{
    // Reparenting passes the flags again so the window keeps its tool, frameless and on-top
    // behaviour.
    setParent(parent, NotifierFlags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    return true;
}

QFont CTaskbarNotifier::FontFor(const QString& face, int sizeTenths, int style)
{
    QFont font(face);
    // Size is given in tenths of a point: 95 gives 9.5 points. Style bits are 1 bold, 2 italic, 4
    // underline, so 5 is bold and underlined.
    font.setPointSizeF(sizeTenths / 10.0);
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    return font;
}

void CTaskbarNotifier::SetNotifierFont(const QString& face, int sizeTenths, int normalStyle, int hoverStyle)
{
    m_normalFont = FontFor(face, sizeTenths, normalStyle);
    m_hoverFont = FontFor(face, sizeTenths, hoverStyle);
    update();
}

bool CTaskbarNotifier::SetSkinBitmap(const QImage& skin, QColor transparent)
{
    // A null skin is refused and the previous skin, mask and size stay.
    if (skin.isNull())
        return false;
    m_skin = skin.convertToFormat(QImage::Format_RGB32);
    m_skinMask = OpaqueRegion(m_skin, transparent.rgb());
    setMask(m_skinMask);
    resize(m_skin.size());
    update();
    return true;
}

void CTaskbarNotifier::SetNotifierTextColor(QColor normal, QColor hover)
{
    m_normalColor = normal;
    m_hoverColor = hover;
    update();
}

void CTaskbarNotifier::SetNotifierTextRect(const QRect& rect)
{
    m_textRect = rect;
    update();
}

CTaskbarNotifier::Edge CTaskbarNotifier::PanelEdge() const
{
    const QScreen* screen = NotifierScreen();
    if (!screen)
        return Edge::Bottom;
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    // The panel's edge is the side where the available area falls short of the full screen, tested
    // bottom, top, left, right; with no panel, bottom is used.
    if (available.bottom() < full.bottom())
        return Edge::Bottom;
    if (available.top() > full.top())
        return Edge::Top;
    if (available.left() > full.left())
        return Edge::Left;
    if (available.right() < full.right())
        return Edge::Right;
    return Edge::Bottom;
}

QRect CTaskbarNotifier::ShownGeometry() const
{
    const QScreen* screen = NotifierScreen();
    // Without a screen an 800x600 area is assumed.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize size = m_skin.size();
    const bool vertical = m_edge == Edge::Bottom || m_edge == Edge::Top;
    // Example: a 200x100 skin at the bottom of a 1920x1040 available area with offset 40 gives a
    // window at (1720, 1000), 200 wide and 40 high, in the right-hand corner.
    const int visible = std::clamp(m_offset, 0, vertical ? size.height() : size.width());
    switch (m_edge) {
    case Edge::Top:
        return QRect(available.right() + 1 - size.width(), available.top(), size.width(), visible);
    case Edge::Left:
        return QRect(available.left(), available.bottom() + 1 - size.height(), visible, size.height());
    case Edge::Right:
        return QRect(available.right() + 1 - visible, available.bottom() + 1 - size.height(), visible, size.height());
    case Edge::Bottom:
        break;
    }
    return QRect(available.right() + 1 - size.width(), available.bottom() + 1 - visible, size.width(), visible);
}

// Where the skin's top-left corner lies inside the window, so the part nearest the panel shows last.
QPoint CTaskbarNotifier::SkinOrigin() const
{
    // For Top and Left the skin is drawn shifted back by its hidden part; for Bottom and Right it
    // is drawn from the window's corner and clipped.
    switch (m_edge) {
    case Edge::Top:
        return QPoint(0, m_offset - m_skin.height());
    case Edge::Left:
        return QPoint(m_offset - m_skin.width(), 0);
    default:
        return QPoint(0, 0);
    }
}

void CTaskbarNotifier::ShowNotifier(const QString& text, int msAppear, int msStay, int msDisappear, int step)
{
    if (m_skin.isNull()) {
        qCWarning(lcQuorvanel) << "notifier has no skin";
        return;
    }
    m_text = text;
    // A step of at least 1 keeps the animation moving; a negative stay is treated as 0.
    m_step = std::max(1, step);
    m_msStay = std::max(0, msStay);
    // While already showing, edge and offset are kept, so a new message resumes appearing from the
    // current position instead of restarting.
    if (m_state == State::Hidden) {
        m_edge = PanelEdge();
        m_offset = 0;
    }
    const int distance = (m_edge == Edge::Bottom || m_edge == Edge::Top) ? m_skin.height() : m_skin.width();
    // Example: a skin 100 high with step 5 takes 20 ticks, so msAppear 500 gives 25 ms per tick;
    // the floor of 1 ms keeps the timer from running with a zero interval.
    const int ticks = std::max(1, distance / m_step);
    m_msAppearTick = std::max(1, msAppear / ticks);
    m_msDisappearTick = std::max(1, msDisappear / ticks);

    m_state = State::Appearing;
    m_timer.start(m_msAppearTick);
    // The first step runs before show so the window appears with its sliding geometry and mask
    // rather than at full size.
    OnTick();
    show();
    update();
}

void CTaskbarNotifier::HideNotifier()
{
    m_timer.stop();
    m_state = State::Hidden;
    m_offset = 0;
    hide();
}

void CTaskbarNotifier::OnTick()
{
    const int distance = (m_edge == Edge::Bottom || m_edge == Edge::Top) ? m_skin.height() : m_skin.width();
    switch (m_state) {
    case State::Appearing:
        // The offset stops at the full distance; then the timer is re-armed once for the stay
        // time.
        m_offset = std::min(distance, m_offset + m_step);
        if (m_offset >= distance) {
            m_state = State::Waiting;
            m_timer.start(m_msStay);
        }
        break;
    case State::Waiting:
        // The stay ends on this single tick, after which the timer runs at the disappearing
        // interval.
        m_state = State::Disappearing;
        m_timer.start(m_msDisappearTick);
        break;
    case State::Disappearing:
        m_offset = std::max(0, m_offset - m_step);
        if (m_offset <= 0) {
            // Reaching zero hides the window and returns before the geometry is set, since an
            // empty window is not wanted.
            HideNotifier();
            return;
        }
        break;
    case State::Hidden:
        m_timer.stop();
        return;
    }
    setGeometry(ShownGeometry());
    // The skin mask is shifted by the same origin as the painting so the shape matches the visible
    // part.
    QRegion shape = m_skinMask;
    shape.translate(SkinOrigin());
    setMask(shape);
    update();
}

void CTaskbarNotifier::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPoint origin = SkinOrigin();
    painter.drawImage(origin, m_skin);
    painter.setFont(m_hover ? m_hoverFont : m_normalFont);
    painter.setPen(m_hover ? m_hoverColor : m_normalColor);
    // The text rectangle is in skin coordinates and moves with the skin as it slides.
    painter.drawText(m_textRect.translated(origin), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

void CTaskbarNotifier::enterEvent(QEnterEvent* /*event*/)
{
    // Hovering switches to the hover font and colour on the next paint.
    m_hover = true;
    update();
}

void CTaskbarNotifier::leaveEvent(QEvent* /*event*/)
{
    m_hover = false;
    update();
}

} // namespace platform::shell
