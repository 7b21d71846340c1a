/*
 * Keeps a live-view child frame at least as large as the live picture plus the frame's margins,
 * and opens it at exactly that size. Moves and resizes mark the active view's document as
 * modified.
 */
#include "cameras/C_LiveFrame.h"

#include "cameras/FrameDocument.h"

IMPLEMENT_DYNCREATE(C_LiveFrame, platform::framework::CMDIChildWnd)

C_LiveFrame::C_LiveFrame(QWidget* parent) : CMDIChildWnd(parent), m_sizeMin(kLivePicture.grownBy(FrameMargins()))
{
}

C_LiveFrame::~C_LiveFrame() = default;

void C_LiveFrame::OnGetMinMaxInfo(platform::framework::MINMAXINFO* lpMMI)
{
    CMDIChildWnd::OnGetMinMaxInfo(lpMMI);
    // The minimum is set after the base call so it replaces the base's value; with margins of 4 on
    // every side it comes to 328 x 248.
    lpMMI->ptMinTrackSize = QPoint(m_sizeMin.width(), m_sizeMin.height());
}

void C_LiveFrame::OnSize(int cx, int cy)
{
    CMDIChildWnd::OnSize(cx, cy);
    MarkActiveDocumentModified(this);
}

void C_LiveFrame::OnShowWindow(bool bShow)
{
    CMDIChildWnd::OnShowWindow(bShow);
    // This runs only once, on the first show or hide, and keeps the frame's top-left corner.
    if (!m_bFirstShow)
        return;
    m_bFirstShow = false;
    setGeometry(QRect(geometry().topLeft(), m_sizeMin));
    update();
}

void C_LiveFrame::OnMove(int x, int y)
{
    CMDIChildWnd::OnMove(x, y);
    MarkActiveDocumentModified(this);
}
