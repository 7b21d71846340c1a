// One page of a property sheet, built from a child dialog template; its tab text is the caption.
#pragma once

#include "DialogHost.h"

#include <QWidget>

namespace platform::framework {

class CPropertySheet;

// The controls are created when the page is first shown; OnInitDialog runs then.
class CPropertyPage
    : public QWidget
    , public DialogHost
{
    Q_OBJECT
public:
    explicit CPropertyPage(int templateId, QWidget* parent = nullptr);
    CPropertyPage(platform::resources::DialogTemplate dialog, QWidget* parent = nullptr);
    ~CPropertyPage() override;

    virtual bool OnInitDialog(); // base: UpdateData(false), true
    virtual bool OnSetActive();  // base: true
    virtual bool OnKillActive(); // base: UpdateData(true); false keeps the page active
    virtual void OnOK();         // OK of the sheet, for pages shown in that run; base: nothing
    virtual void OnCancel();     // Cancel of the sheet, for pages shown in that run; base: nothing
    // WM_SHOWWINDOW: each time the page is shown (true) or hidden (false), after Qt's own handling;
    // in a sheet the first show comes after OnInitDialog and OnSetActive. nStatus is 0 for a show
    // or hide by the program. Base: nothing.
    virtual void OnShowWindow(bool bShow, unsigned nStatus);

    QString GetTabText() const; // the template's caption
    CPropertySheet* GetSheet() const { return m_pSheet; }
    bool WasShown() const { return m_bShown; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class CPropertySheet;
    bool Activate(); // instantiates and initialises on first use
    CPropertySheet* m_pSheet = nullptr;
    bool m_bShown = false; // shown during the current DoModal
    bool m_bInitialised = false;
    bool m_bShowPending = false; // shown by the sheet before its first activation
};

} // namespace platform::framework
