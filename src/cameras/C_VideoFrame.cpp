/*
 * Opens a video child frame at a fixed first size.
 */
#include "cameras/C_VideoFrame.h"

IMPLEMENT_DYNCREATE(C_VideoFrame, platform::framework::CMDIChildWnd)

C_VideoFrame::C_VideoFrame(QWidget* parent) : CMDIChildWnd(parent)
{
}

C_VideoFrame::~C_VideoFrame() = default;

int C_VideoFrame::OnCreate()
{
    // Any result other than -1 is reported as 0.
    return CMDIChildWnd::OnCreate() == -1 ? -1 : 0;
}

void C_VideoFrame::OnShowWindow(bool bShow)
{
    CMDIChildWnd::OnShowWindow(bShow);
    // The first call sizes the frame, whether it shows the frame or hides it.
    if (!m_bFirstShow)
        return;
    m_bFirstShow = false;
    setGeometry(QRect(geometry().topLeft(), QSize(kFirstWidth, kFirstHeight)));
    update();
}
