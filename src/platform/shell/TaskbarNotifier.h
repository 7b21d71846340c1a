// A skinned pop-up notice that slides in from the screen edge where the panel lies.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace platform::shell {

class CTaskbarNotifier : public QWidget
{
    Q_OBJECT

public:
    enum class State { Hidden, Appearing, Waiting, Disappearing };
    enum class Edge { Bottom, Top, Left, Right };

    explicit CTaskbarNotifier(QWidget* parent = nullptr);
    ~CTaskbarNotifier() override;

    // The notice is a top-level tool window; parent only owns it.
    bool CreateNotifier(QWidget* parent);
    // size in tenths of a point; style bits 1 bold, 2 italic, 4 underline.
    void SetNotifierFont(const QString& face, int sizeTenths, int normalStyle, int hoverStyle);
    // The window takes the image's shape with pixels of the transparent colour cut away.
    bool SetSkinBitmap(const QImage& skin, QColor transparent);
    void SetNotifierTextColor(QColor normal, QColor hover);
    // In skin pixels; a QRect, so the text rectangle (8, 20)-(92, 62) is QRect(8, 20, 84, 42).
    void SetNotifierTextRect(const QRect& rect);

    // Slides in over msAppear, stays msStay, slides out over msDisappear; step is the pixels per tick.
    void ShowNotifier(const QString& text, int msAppear, int msStay, int msDisappear, int step = 1);
    void HideNotifier();

    State CurrentState() const { return m_state; }
    QString Text() const { return m_text; }
    QSize SkinSize() const { return m_skin.size(); }
    QRect TextRect() const { return m_textRect; }
    QFont NormalFont() const { return m_normalFont; }
    QColor NormalTextColor() const { return m_normalColor; }
    // The edge of the screen where the panel lies (bottom when none is found).
    Edge PanelEdge() const;
    // The shape taken from the skin: every pixel but those of the transparent colour.
    QRegion SkinMask() const { return m_skinMask; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OnTick();
    QRect ShownGeometry() const;
    QPoint SkinOrigin() const;
    static QFont FontFor(const QString& face, int sizeTenths, int style);

    QImage m_skin;
    QRegion m_skinMask;
    Edge m_edge = Edge::Bottom;
    QString m_text;
    QFont m_normalFont;
    QFont m_hoverFont;
    QColor m_normalColor = Qt::black;
    QColor m_hoverColor = Qt::black;
    QRect m_textRect;
    QTimer m_timer;
    State m_state = State::Hidden;
    bool m_hover = false;
    int m_step = 1;
    int m_offset = 0;
    int m_msStay = 0;
    int m_msAppearTick = 10;
    int m_msDisappearTick = 10;
};

} // namespace platform::shell
