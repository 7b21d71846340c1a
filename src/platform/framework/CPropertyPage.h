// One page of a property sheet, built from a child dialog template; its tab text is the caption.
#pragma once

#include "DialogHost.h"

#include <QWidget>

namespace platform::framework {

class CPropertySheet;

// The controls are created when the page is first shown; OnInitDialog runs then.
class CPropertyPage : public QWidget, public DialogHost
{
    Q_OBJECT
public:
    explicit CPropertyPage(int templateId, QWidget* parent = nullptr);
    CPropertyPage(platform::resources::DialogTemplate dialog, QWidget* parent = nullptr);
    ~CPropertyPage() override;

    virtual bool OnInitDialog();   // base: UpdateData(false), true
    virtual bool OnSetActive();    // base: true
    virtual bool OnKillActive();   // base: UpdateData(true); false keeps the page active
    virtual void OnOK();           // OK of the sheet, for pages shown in that run; base: nothing
    virtual void OnCancel();       // Cancel of the sheet, for pages shown in that run; base: nothing

    QString GetTabText() const;    // the template's caption
    CPropertySheet* GetSheet() const { return m_pSheet; }
    bool WasShown() const { return m_bShown; }

private:
    friend class CPropertySheet;
    bool activate();               // instantiates and initialises on first use
    CPropertySheet* m_pSheet = nullptr;
    bool m_bShown = false;         // shown during the current DoModal
    bool m_bInitialised = false;
};

} // namespace platform::framework
