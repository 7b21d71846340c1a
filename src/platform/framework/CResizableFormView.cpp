/*
 * Exposes CResizableLayout anchors on a form view, looking controls up by their dialog id.
 */
#include "CResizableFormView.h"

namespace platform::framework {

CResizableFormView::CResizableFormView(int templateId, QWidget* parent) : CFormView(templateId, parent), m_layout(this)
{
}

CResizableFormView::CResizableFormView(platform::resources::DialogTemplate dialog, QWidget* parent)
    : CFormView(std::move(dialog), parent)
    , m_layout(this)
{
}

bool CResizableFormView::AddAnchor(int id, QPointF topLeft, std::optional<QPointF> bottomRight)
{
    // The anchor records the control's geometry at this moment, so the controls must already exist
    // and be placed.
    QWidget* control = GetDlgItem(id);
    if (!control)
        return false;
    m_layout.AddAnchor(control, topLeft, bottomRight);
    return true;
}

} // namespace platform::framework
