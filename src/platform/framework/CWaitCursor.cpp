/*
 * Holds one wait-cursor entry on Qt's override-cursor stack while the object lives. Restore swaps
 * that entry rather than stacking another, and the destructor pops it.
 */
#include "CWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::framework {

CWaitCursor::CWaitCursor()
{
    Restore();
}

CWaitCursor::~CWaitCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_active = true;
}

} // namespace platform::framework
