/*
 * Hosts a child dialog template as a view. Create builds the window and its controls,
 * OnInitialUpdate fills them, and ResizeParentToFit sizes the enclosing frame around the template.
 */
#include "CFormView.h"

#include "CMDIChildWnd.h"

namespace platform::framework {

CFormView::CFormView(int templateId, QWidget* parent) : CView(parent), DialogHost(this, templateId)
{
}

CFormView::CFormView(platform::resources::DialogTemplate dialog, QWidget* parent)
    : CView(parent)
    , DialogHost(this, std::move(dialog))
{
}

bool CFormView::Create(QWidget* parent)
{
    if (!CView::Create(parent) || !InstantiateTemplate())
        return false;
    // Lets the frame shrink the view below the template's size.
    setMinimumSize(0, 0);
    resize(GetTemplatePixelSize());
    return true;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(false);
}

QSize CFormView::sizeHint() const
{
    const QSize size = GetTemplatePixelSize();
    return size.isValid() ? size : CView::sizeHint();
}

void CFormView::ResizeParentToFit(bool bShrinkOnly)
{
    CMDIChildWnd* frame = GetParentFrame();
    if (!frame)
        return;
    const QSize wanted = GetTemplatePixelSize();
    // The frame's borders and caption around the view.
    const QSize extra = frame->size() - size();
    // Example: a 400x300 template, a 420x340 frame and a 410x310 view give extra 10x30 and a
    // target of 410x330. Negative margins count as 0.
    QSize target = wanted + QSize(qMax(0, extra.width()), qMax(0, extra.height()));
    if (bShrinkOnly)
        target = target.boundedTo(frame->size());
    frame->resize(target);
}

} // namespace platform::framework
