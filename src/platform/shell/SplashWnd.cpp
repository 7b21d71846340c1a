/*
 * Shows a single start-up splash image as a frameless child of its owner window, closed by a 3000
 * ms timer or by the first key or mouse-button press. Enabling and the current splash are
 * process-wide; ShowSplash creates the window and FilterSplashMessage, fed events by the
 * application's filter, closes it. HideSplash clears the current pointer before closing, and the
 * window deletes itself on close.
 */
#include "platform/shell/SplashWnd.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace platform::shell {

namespace {

// Off until EnableSplash; ShowSplash does nothing while this is false.
bool g_enabled = false;
// The splash shown now; cleared as soon as it starts closing.
QPointer<CSplashWnd> g_current;

// Only left, right and middle buttons close the splash; other buttons and all other events pass
// through.
bool ClosesSplash(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
        const auto button = static_cast<const QMouseEvent*>(event)->button();
        return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
    }
    default:
        return false;
    }
}

} // namespace

CSplashWnd::CSplashWnd(QWidget* owner, const QImage& image)
    // Not on top of everything: a window shown after it (the delayed-start countdown) stays above it.
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_image(image)
    , m_owner(owner)
{
    // Closing deletes the window; g_current, a QPointer, also drops to null if it is deleted some
    // other way.
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    setFixedSize(image.size());
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), image.size());
        // The image is centred on the owner's screen, or the primary one: a 400x300 image on a
        // 1920x1040 available area gets its top-left at (760, 370).
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplash);
}

CSplashWnd::~CSplashWnd() = default;

void CSplashWnd::EnableSplash(bool enable)
{
    g_enabled = enable;
}

bool CSplashWnd::IsEnabled()
{
    return g_enabled;
}

void CSplashWnd::ShowSplash(QWidget* owner, const QImage& image)
{
    // Refuses a second splash while one is shown, and a null image.
    if (!g_enabled || g_current || image.isNull())
        return;
    auto* splash = new CSplashWnd(owner, image);
    g_current = splash;
    splash->show();
    splash->m_timer.start(CloseAfterMs);
}

bool CSplashWnd::FilterSplashMessage(QEvent* event)
{
    if (!g_current || !event || !ClosesSplash(event))
        return false;
    g_current->HideSplash();
    return true;
}

CSplashWnd* CSplashWnd::Current()
{
    return g_current;
}

void CSplashWnd::HideSplash()
{
    // Cleared first so FilterSplashMessage stops swallowing input and a new splash could be shown.
    if (g_current == this)
        g_current = nullptr;
    m_timer.stop();
    close();
    // Repainting the owner at once fills the area the splash uncovered without waiting for the
    // next update.
    if (m_owner && m_owner->isVisible())
        m_owner->repaint();
}

void CSplashWnd::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

} // namespace platform::shell
