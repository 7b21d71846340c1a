// A view whose contents are a child dialog template.
#pragma once

#include "CView.h"
#include "DialogHost.h"

namespace platform::framework {

class CFormView
    : public CView
    , public DialogHost
{
    Q_OBJECT
public:
    explicit CFormView(int templateId, QWidget* parent = nullptr);
    CFormView(platform::resources::DialogTemplate dialog, QWidget* parent = nullptr);

    bool Create(QWidget* parent) override; // instantiates the template
    void OnInitialUpdate() override;       // base: UpdateData(false)
    // Sizes the parent frame so the template fits its client area; with bShrinkOnly it only shrinks.
    void ResizeParentToFit(bool bShrinkOnly = true);

    QSize sizeHint() const override;
};

} // namespace platform::framework
