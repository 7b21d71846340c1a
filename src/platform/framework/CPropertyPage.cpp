#include "CPropertyPage.h"

#include "CPropertySheet.h"

#include <QHideEvent>
#include <QShowEvent>

namespace platform::framework {

CPropertyPage::CPropertyPage(int templateId, QWidget* parent) : QWidget(parent), DialogHost(this, templateId)
{
}

CPropertyPage::CPropertyPage(platform::resources::DialogTemplate dialog, QWidget* parent)
    : QWidget(parent)
    , DialogHost(this, std::move(dialog))
{
}

CPropertyPage::~CPropertyPage()
{
    // A page may die before its sheet (a member declared after the sheet's other pages): leave the
    // sheet while this object is still whole, so that no tab change reaches it.
    if (m_pSheet)
        m_pSheet->RemovePage(this);
}

bool CPropertyPage::Activate()
{
    if (!m_bInitialised) {
        if (!InstantiateTemplate())
            return false;
        setMinimumSize(GetTemplatePixelSize());
        m_bInitialised = true;
    }
    if (!m_bShown) {
        m_bShown = true;
        OnInitDialog();
    }
    const bool active = OnSetActive();
    // A sheet shows a new page before it activates it; the page hears of the show once it stands.
    if (m_bShowPending) {
        m_bShowPending = false;
        if (isVisible())
            OnShowWindow(true, 0);
    }
    return active;
}

QString CPropertyPage::GetTabText() const
{
    const auto* dialog = GetTemplate();
    return dialog ? dialog->caption : QString();
}

bool CPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

bool CPropertyPage::OnSetActive()
{
    return true;
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

void CPropertyPage::OnShowWindow(bool, unsigned)
{
}

void CPropertyPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_pSheet && !m_bInitialised)
        m_bShowPending = true;
    else
        OnShowWindow(true, 0);
}

void CPropertyPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_bShowPending)
        m_bShowPending = false;
    else
        OnShowWindow(false, 0);
}

} // namespace platform::framework
