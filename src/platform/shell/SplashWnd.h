// The start-up splash: shown once, closed by a timer or the first key or mouse press.
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QEvent;

namespace platform::shell {

class CSplashWnd : public QWidget
{
    Q_OBJECT

public:
    ~CSplashWnd() override;

    static void EnableSplash(bool enable = true);
    static bool IsEnabled();
    // Shows image centred in the screen's available geometry, owned by owner, while the splash is
    // enabled and none exists. The splash sees no input itself: the application's message filter hands
    // it the events of its message loop through FilterSplashMessage.
    static void ShowSplash(QWidget* owner, const QImage& image);
    // A key press or a mouse-button press (client or non-client) closes the splash and returns true
    // (the event is swallowed). False when no splash is shown or the event is not such input.
    static bool FilterSplashMessage(QEvent* event);

    // The splash shown now, or null.
    static CSplashWnd* Current();

    static constexpr int CloseAfterMs = 3000;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSplashWnd(QWidget* owner, const QImage& image);
    void HideSplash();

    QImage m_image;
    QPointer<QWidget> m_owner;
    QTimer m_timer;
};

} // namespace platform::shell
