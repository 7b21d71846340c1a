/*
 * Ties a widget to a document and its frame. Only CDocument, as a friend, sets the document
 * pointer, and the destructor detaches the view from that document. The update hooks default to a
 * repaint.
 */
#include "CView.h"

#include "CDocument.h"
#include "CMDIChildWnd.h"

namespace platform::framework {

CView::CView(QWidget* parent) : QWidget(parent)
{
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

bool CView::Create(QWidget* parent)
{
    if (parent && parentWidget() != parent)
        setParent(parent);
    return true;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr);
}

void CView::OnUpdate(CView*)
{
    update();
}

CMDIChildWnd* CView::GetParentFrame() const
{
    // Walks up the parent chain and returns the nearest ancestor that is a CMDIChildWnd, or
    // nullptr when there is none.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<CMDIChildWnd*>(widget))
            return frame;
    }
    return nullptr;
}

} // namespace platform::framework
