/*
 * Shows caller-owned CPropertyPage widgets as tabs of a QDialog. Build creates the tab widget and
 * buttons lazily, on the first DoModal or GetDlgItem. DoModal resets the per-run state, selects
 * the clamped start page with signals blocked and calls OnInitDialog, which can end the run early
 * through EndDialog. It then activates the start page and runs exec. Every tab change passes
 * through OnTabChanged, where the previous page's OnKillActive can refuse and snap the tab back.
 * Buttons, Esc and the close box all reach OnCommand, and from there PressOK or PressCancel, which
 * notify only the pages shown in this run.
 */
#include "CPropertySheet.h"

#include "CPropertyPage.h"
#include "MessageBox.h"
#include "platform/resources/ResourceModule.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform::framework {

CPropertySheet::CPropertySheet(int captionId, QWidget* parent, int selectPage)
    : CPropertySheet(platform::resources::LoadStringRes(captionId), parent, selectPage)
{
}

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : QDialog(parent)
    , m_caption(caption)
{
    // The start page is kept here and read whenever the sheet is hidden.
    m_psh.nStartPage = selectPage;
    setWindowTitle(caption);
}

CPropertySheet::~CPropertySheet()
{
    // The pages belong to their owner (often a member of a subclass): give them back first, without
    // letting the tabs activate a page on the way.
    if (m_tabs)
        m_tabs->disconnect(this);
    for (CPropertyPage* page : std::as_const(m_pages)) {
        page->m_pSheet = nullptr;
        if (m_tabs) {
            if (const int index = m_tabs->indexOf(page); index >= 0)
                m_tabs->removeTab(index);
            // The tab widget had reparented the page; clearing the parent keeps Qt's child
            // deletion from destroying a page the sheet does not own.
            page->setParent(nullptr);
        }
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    const qsizetype index = m_pages.indexOf(page);
    if (index < 0)
        return;
    if (m_tabs) {
        // Blocked so that removing a tab cannot run OnTabChanged while the indices are shifting.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->removeTab(m_tabs->indexOf(page));
        page->setParent(nullptr);
    }
    m_pages.removeAt(index);
    page->m_pSheet = nullptr;
    // Keep the active index on the page it named.
    if (m_nActive == index)
        m_nActive = -1;
    else if (m_nActive > index)
        --m_nActive;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page || m_pages.contains(page))
        return;
    m_pages.append(page);
    page->m_pSheet = this;
    // Before Build there are no tabs yet; Build adds every listed page itself.
    if (m_tabs) {
        page->setMinimumSize(page->GetTemplatePixelSize());
        m_tabs->addTab(page, page->GetTabText());
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    return int(m_pages.indexOf(page));
}

int CPropertySheet::GetActiveIndex() const
{
    // The live index is used only while the sheet is visible and a page has been activated;
    // otherwise the stored start page is returned, even if it is out of range. GetActivePage
    // clamps it, so a start page of 5 with 3 pages names page 2.
    return isVisible() && m_nActive >= 0 ? m_nActive : m_psh.nStartPage;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    const int index = GetActiveIndex();
    return GetPage(qBound(0, index, int(m_pages.size()) - 1));
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    if (!isVisible()) {
        m_psh.nStartPage = index;
        return true;
    }
    // This emits currentChanged and so runs OnTabChanged. The result is false when the previous
    // page's OnKillActive refused the switch.
    m_tabs->setCurrentIndex(index);
    return m_nActive == index;
}

bool CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::Build()
{
    if (m_tabs)
        return;
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    // Each button is named "ctl" plus its decimal id, so OK becomes "ctl1" and Apply becomes
    // "ctl12321".
    const QList<std::pair<QPushButton*, int>> all{{m_ok, IDOK}, {m_cancel, IDCANCEL}, {m_apply, ID_APPLY_NOW}};
    for (const auto& [button, id] : all) {
        button->setObjectName(QStringLiteral("ctl%1").arg(id));
        button->setProperty("controlId", id);
        // Auto-default is off so that OK, made the default below, stays the only default button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button, id] { OnCommand(id, BN_CLICKED, button); });
    }
    m_ok->setDefault(true);
    m_apply->setEnabled(false);
    layout->addLayout(buttons);
    // The sheet is as large as its largest page, also before the later pages are first shown.
    for (CPropertyPage* page : std::as_const(m_pages)) {
        page->setMinimumSize(page->GetTemplatePixelSize());
        m_tabs->addTab(page, page->GetTabText());
    }
    // Connected only after the tabs are added, so the first addTab does not activate a page before
    // DoModal is ready.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
}

int CPropertySheet::DoModal()
{
    // With no pages the sheet is never built and -1 is returned.
    if (m_pages.isEmpty())
        return -1;
    Build();
    // The flag is read on each run, so changing m_psh between runs shows or hides Apply.
    m_apply->setVisible(!(m_psh.dwFlags & PSH_NOAPPLYNOW));
    for (CPropertyPage* page : std::as_const(m_pages))
        page->m_bShown = false;
    // Resetting to -1 means OnTabChanged(start) cannot be skipped and asks no previous page.
    m_nActive = -1;
    setResult(0);

    // For example, with 3 pages a start page of 7 becomes 2 and a start page of -1 becomes 0.
    const int start = qBound(0, m_psh.nStartPage, int(m_pages.size()) - 1);
    {
        // Blocked so that the start page is not activated before OnInitDialog.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(start);
    }
    OnInitDialog();
    // EndDialog on a hidden sheet only sets the result, so a nonzero value here ends the run
    // without showing the sheet; the setResult(0) above makes this test valid.
    if (result() != 0)
        return result();
    OnTabChanged(start);
    return exec();
}

void CPropertySheet::EndDialog(int result)
{
    // done() ends exec; while hidden, the result is stored for DoModal to see.
    if (isVisible())
        done(result);
    else
        setResult(result);
}

QWidget* CPropertySheet::GetDlgItem(int id) const
{
    // The buttons are built on demand, so they can be reached before DoModal.
    const_cast<CPropertySheet*>(this)->Build();
    switch (id) {
    case IDOK:
        return m_ok;
    case IDCANCEL:
        return m_cancel;
    case ID_APPLY_NOW:
        return m_apply;
    default:
        return nullptr;
    }
}

bool CPropertySheet::OnInitDialog()
{
    return true;
}

bool CPropertySheet::OnCommand(int id, int, QWidget*)
{
    switch (id) {
    case IDOK:
        PressOK();
        return true;
    case IDCANCEL:
        PressCancel();
        return true;
    case ID_APPLY_NOW:
        // Apply checks the active page, then calls OnOK on the shown pages; the sheet stays open.
        // If the page refuses, nothing happens.
        if (CPropertyPage* page = GetPage(m_nActive); page && page->OnKillActive()) {
            for (CPropertyPage* shown : std::as_const(m_pages)) {
                if (shown->m_bShown)
                    shown->OnOK();
            }
        }
        return true;
    default:
        return false;
    }
}

void CPropertySheet::PressOK()
{
    // With no active page (index -1) nothing is checked, and OK goes straight to the pages.
    if (CPropertyPage* page = GetPage(m_nActive); page && !page->OnKillActive())
        return;
    for (CPropertyPage* page : std::as_const(m_pages)) {
        if (page->m_bShown)
            page->OnOK();
    }
    EndDialog(IDOK);
}

void CPropertySheet::PressCancel()
{
    for (CPropertyPage* page : std::as_const(m_pages)) {
        if (page->m_bShown)
            page->OnCancel();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::reject()
{
    // Esc and the close box go through OnCommand, so a subclass can intercept them as it would the
    // button.
    OnCommand(IDCANCEL, BN_CLICKED, m_cancel);
}

void CPropertySheet::accept()
{
    OnCommand(IDOK, BN_CLICKED, m_ok);
}

void CPropertySheet::OnTabChanged(int index)
{
    // m_bSwitching stops the snap-back below from re-entering; a repeat of the active index is
    // ignored.
    if (m_bSwitching || index == m_nActive)
        return;
    CPropertyPage* previous = GetPage(m_nActive);
    if (previous && !previous->OnKillActive()) {
        m_bSwitching = true;
        // Restoring the tab emits currentChanged again, which the flag turns into a no-op.
        m_tabs->setCurrentIndex(m_nActive);
        m_bSwitching = false;
        return;
    }
    CPropertyPage* page = GetPage(index);
    // An index with no page, such as -1 from an emptied tab widget, changes nothing.
    if (!page)
        return;
    // The index is recorded before Activate, and Activate's result is not checked.
    m_nActive = index;
    page->Activate();
}

} // namespace platform::framework
