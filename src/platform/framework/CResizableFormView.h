// A form view whose controls follow anchors when it is resized.
#pragma once

#include "CFormView.h"
#include "CResizableLayout.h"

namespace platform::framework {

class CResizableFormView : public CFormView
{
    Q_OBJECT
public:
    explicit CResizableFormView(int templateId, QWidget* parent = nullptr);
    CResizableFormView(platform::resources::DialogTemplate dialog, QWidget* parent = nullptr);

    // Anchors control `id`; call after Create (in OnInitialUpdate). False when there is no such control.
    bool AddAnchor(int id, QPointF topLeft, std::optional<QPointF> bottomRight = std::nullopt);
    void RemoveAllAnchors() { m_layout.RemoveAllAnchors(); }

private:
    CResizableLayout m_layout;
};

} // namespace platform::framework
