#include "cameras/C_PhotoFrame.h"

#include "cameras/FrameDocument.h"

IMPLEMENT_DYNCREATE(C_PhotoFrame, platform::framework::CMDIChildWnd)

C_PhotoFrame::C_PhotoFrame(QWidget* parent) : CMDIChildWnd(parent)
{
}

C_PhotoFrame::~C_PhotoFrame() = default;

void C_PhotoFrame::OnShowWindow(bool bShow)
{
    CMDIChildWnd::OnShowWindow(bShow);
    // A hide, or a show of a frame that is already visible, leaves the first show to come.
    if (!bShow || IsWindowVisible() || !m_bFirstShow)
        return;
    m_bFirstShow = false;
    // The geometry is already in the MDI area's coordinates; only the size changes.
    setGeometry(QRect(geometry().topLeft(), QSize(kFirstWidth, kFirstHeight)));
    update();
}

void C_PhotoFrame::OnMove(int x, int y)
{
    CMDIChildWnd::OnMove(x, y);
    MarkActiveDocumentModified(this);
}

void C_PhotoFrame::OnSize(int cx, int cy)
{
    CMDIChildWnd::OnSize(cx, cy);
    MarkActiveDocumentModified(this);
}
