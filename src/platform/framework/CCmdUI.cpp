/*
 * Stores what an update handler sets and applies it at once to the attached QAction, if there is
 * one; the text is applied but not stored.
 */
#include "CCmdUI.h"

#include <QAction>

namespace platform::framework {

void CCmdUI::Enable(bool bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = true;
    if (m_pAction)
        m_pAction->setEnabled(bOn);
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck ? 1 : 0;
    if (m_pAction) {
        m_pAction->setCheckable(true);
        m_pAction->setChecked(nCheck != 0);
    }
}

void CCmdUI::SetText(const QString& text)
{
    if (m_pAction)
        m_pAction->setText(text);
}

} // namespace platform::framework
