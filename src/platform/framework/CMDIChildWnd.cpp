#include "CMDIChildWnd.h"

#include "CDocument.h"
#include "CMDIFrameWnd.h"
#include "CMultiDocTemplate.h"
#include "CView.h"

#include <QCloseEvent>
#include <QMdiArea>

namespace platform::framework {

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CMDIChildWnd::~CMDIChildWnd() = default;

int CMDIChildWnd::OnCreate()
{
    return CreateView() ? 0 : -1;
}

CView* CMDIChildWnd::CreateView()
{
    if (!m_pTemplate || !m_pTemplate->m_viewFactory)
        return nullptr;
    CView* view = m_pTemplate->m_viewFactory();
    if (!view)
        return nullptr;
    if (m_pPendingDoc)
        m_pPendingDoc->AddView(view);
    if (!view->Create(this)) {
        delete view;
        return nullptr;
    }
    const QSize size = view->size();
    setWidget(view);
    resize(size + (QMdiSubWindow::size() - QMdiSubWindow::contentsRect().size()));
    m_pView = view;
    return view;
}

void CMDIChildWnd::OnShowWindow(bool)
{
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<CMDIFrameWnd*>(widget))
            return frame;
    }
    return nullptr;
}

void CMDIChildWnd::OnUpdateFrameTitle()
{
    if (CDocument* doc = GetActiveDocument())
        setWindowTitle(doc->GetTitle());
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle();
}

void CMDIChildWnd::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    OnShowWindow(true);
}

void CMDIChildWnd::hideEvent(QHideEvent* event)
{
    QMdiSubWindow::hideEvent(event);
    OnShowWindow(false);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform::framework
