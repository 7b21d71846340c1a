/*
 * Joins a QMdiSubWindow to the document and view framework. CreateView asks the template's factory
 * for a view, joins it to the pending document, creates it and makes it the frame's widget. Qt's
 * show, hide, move, resize and polish events reach the virtual On* hooks after the base handling,
 * and a close first asks the active document through SaveModified. OnGetMinMaxInfo is asked at
 * polish and its answer becomes the widget's size limits. At the first show that the program
 * causes, the frame's top-left corner is pulled into the area's visible part.
 */
#include "CMDIChildWnd.h"

#include "CDocument.h"
#include "CMDIFrameWnd.h"
#include "CMultiDocTemplate.h"
#include "CView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QStyle>

namespace platform::framework {

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    // An accepted close deletes the frame, and with it the view it holds as its widget.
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
    // The pending document is a private field that CMultiDocTemplate, a friend, can set; when it
    // is null the view is created with no document.
    if (m_pPendingDoc)
        m_pPendingDoc->AddView(view);
    if (!view->Create(this)) {
        delete view;
        return nullptr;
    }
    // The view's size is read before setWidget, and the frame grows by its own border, the gap
    // between its outer size and its contents: a 400x300 view with a gap of 8x30 gives a 408x330
    // frame.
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
    // The main frame can be any ancestor of the sub-window, so every parent up the chain is tried.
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

void CMDIChildWnd::OnMove(int, int)
{
}

void CMDIChildWnd::OnSize(int, int)
{
}

void CMDIChildWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    const QSize minimum = minimumSize();
    const QSize maximum = maximumSize();
    lpMMI->ptMinTrackSize = QPoint(minimum.width(), minimum.height());
    // A maximum at QWIDGETSIZE_MAX means no limit, and it is reported as 0, the MINMAXINFO form
    // for an unset limit.
    lpMMI->ptMaxTrackSize = QPoint(maximum.width() < QWIDGETSIZE_MAX ? maximum.width() : 0,
                                   maximum.height() < QWIDGETSIZE_MAX ? maximum.height() : 0);
}

void CMDIChildWnd::ApplyMinMaxInfo()
{
    // The point fields start at (0,0), so an override that fills nothing in leaves no minimum and
    // no maximum.
    MINMAXINFO info;
    OnGetMinMaxInfo(&info);
    // Negative minima clamp to 0 and a maximum of 0 maps back to QWIDGETSIZE_MAX: an answer of
    // (800,0) allows widths up to 800 and any height.
    const QSize minimum(qMax(0, info.ptMinTrackSize.x()), qMax(0, info.ptMinTrackSize.y()));
    const QSize maximum(info.ptMaxTrackSize.x() > 0 ? info.ptMaxTrackSize.x() : QWIDGETSIZE_MAX,
                        info.ptMaxTrackSize.y() > 0 ? info.ptMaxTrackSize.y() : QWIDGETSIZE_MAX);
    // Limits are set only when they differ, so the base answer, which echoes the current limits,
    // changes nothing.
    if (minimum != minimumSize())
        setMinimumSize(minimum);
    if (maximum != maximumSize())
        setMaximumSize(maximum);
}

bool CMDIChildWnd::IsWindowVisible() const
{
    // Outside SendShowWindow the optional is empty, so the current visibility answers.
    return m_bVisibleBeforeShow.value_or(isVisible());
}

QMargins CMDIChildWnd::FrameMargins()
{
    // Measured on a probe frame: the sub-window sets its margins from the style only once it has
    // an MDI area. Kept per style.
    static const QStyle* measuredStyle = nullptr;
    static QMargins margins;
    // The margins are cached in statics shared by all frames and measured again only when the
    // application's style changes; the probe, a child of the area, goes when the area leaves the
    // block.
    if (measuredStyle != QApplication::style()) {
        QMdiArea area;
        auto* probe = new QMdiSubWindow;
        probe->setWidget(new QWidget);
        area.addSubWindow(probe);
        margins = probe->contentsMargins();
        measuredStyle = QApplication::style();
    }
    return margins;
}

void CMDIChildWnd::SendShowWindow(bool bShow, bool bWasVisible)
{
    // The flag is set only around the hook, so IsWindowVisible reports the earlier state only
    // inside OnShowWindow.
    m_bVisibleBeforeShow = bWasVisible;
    OnShowWindow(bShow);
    m_bVisibleBeforeShow.reset();
}

void CMDIChildWnd::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // A spontaneous show comes to a frame that stayed visible while its window was an icon.
    SendShowWindow(true, event->spontaneous());
    // Only the first show that is not spontaneous places the frame; a show from restoring the main
    // window finds the frame already placed.
    if (!m_bOpened && !event->spontaneous()) {
        m_bOpened = true;
        KeepCornerInArea();
    }
}

void CMDIChildWnd::KeepCornerInArea()
{
    // The area placed the frame at the size it had before its first show (a form's whole template, say),
    // which can put its top-left corner outside; the area scrolls to whatever lies beyond the corner.
    // A frame shown before its area was is placed here, once: the area places no frame that has moved.
    auto* area = mdiArea();
    if (!area || isMaximized() || isMinimized())
        return;
    const QRect inside = area->viewport()->rect();
    // qMax keeps the upper bound at or above the lower one for an empty viewport. A frame at
    // (-20,50) in a 600x400 viewport moves to (0,50).
    const QPoint corner(qBound(inside.left(), x(), qMax(inside.left(), inside.right())),
                        qBound(inside.top(), y(), qMax(inside.top(), inside.bottom())));
    if (corner != pos())
        move(corner);
    else
        setAttribute(Qt::WA_Moved);
}

void CMDIChildWnd::hideEvent(QHideEvent* event)
{
    QMdiSubWindow::hideEvent(event);
    // A hide always reports the frame as visible before it.
    SendShowWindow(false, true);
}

void CMDIChildWnd::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    // The event gives the frame's outer corner; adding the contents offset gives the client
    // corner: a frame at (10,10) with contents at (4,26) reports (14,36).
    const QPoint client = event->pos() + contentsRect().topLeft();
    OnMove(client.x(), client.y());
}

void CMDIChildWnd::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    OnSize(contentsRect().width(), contentsRect().height());
}

bool CMDIChildWnd::event(QEvent* event)
{
    const bool handled = QMdiSubWindow::event(event);
    // The limits are applied after the base handling of Polish, which comes before the first
    // layout.
    if (event->type() == QEvent::Polish)
        ApplyMinMaxInfo();
    return handled;
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    CDocument* doc = GetActiveDocument();
    // A refused SaveModified ignores the close, so the frame and its document stay.
    if (doc && !doc->SaveModified()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform::framework
