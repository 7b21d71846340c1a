#include "browser/C_PreviewFrame.h"

#include <QScrollArea>

namespace browser {

C_PreviewFrame::C_PreviewFrame(QWidget* parent) : CMDIChildWnd(parent)
{
}

C_PreviewFrame::~C_PreviewFrame() = default;

int C_PreviewFrame::OnCreate()
{
    return CMDIChildWnd::OnCreate() == -1 ? -1 : 0;
}

void C_PreviewFrame::PutViewInScroller()
{
    // As a form view does, the form scrolls when the frame is smaller than its template; it is
    // never laid out smaller than that. Done after the form's initial update, whose anchors are
    // taken at the template's size.
    QWidget* view = widget();
    if (!view)
        return;
    setWidget(nullptr);
    view->setMinimumSize(view->sizeHint());
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(view);
    setWidget(scroller);
    scroller->show();
}

void C_PreviewFrame::OnShowWindow(bool bShow)
{
    CMDIChildWnd::OnShowWindow(bShow);
    if (!m_bFirstShow)
        return;
    m_bFirstShow = false;
    PutViewInScroller();
    // The geometry is already in the MDI area's coordinates; only the size changes.
    setGeometry(QRect(geometry().topLeft(), QSize(kFirstWidth, kFirstHeight)));
}

} // namespace browser
