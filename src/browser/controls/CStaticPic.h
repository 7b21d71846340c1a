// A static control that paints an image scaled to fit, centred, inside a sunken frame.
#pragma once

#include "platform/image/CxImage.h"

#include <QWidget>

namespace browser {

class CStaticPic final : public QWidget
{
    Q_OBJECT
public:
    explicit CStaticPic(QWidget* parent = nullptr);
    ~CStaticPic() override;

    // Set directly by the form and the dialogs, then the control is invalidated.
    platform::image::CxImage m_img;

    // The rectangle the image is drawn into for a client area of `client` pixels: the largest
    // aspect-keeping fit, centred with truncated offsets, shrunk by one pixel on every side.
    static QRect ImageRect(const QSize& client, const QSize& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void OnPaint();
};

} // namespace browser
