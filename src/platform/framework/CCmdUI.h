// The state of one command's user-interface items, as an update handler sets it.
#pragma once

#include <QString>

class QAction;

namespace platform::framework {

class CCmdUI
{
public:
    explicit CCmdUI(int id, QAction* action = nullptr) : m_nID(id), m_pAction(action) {}
    virtual ~CCmdUI() = default;

    int m_nID;
    bool m_bEnableChanged = false; // set by Enable; the router then leaves enabling to it

    virtual void Enable(bool bOn = true);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked
    virtual void SetText(const QString& text);

    bool IsEnabled() const { return m_bEnabled; }
    int GetCheck() const { return m_nCheck; }

private:
    QAction* m_pAction;
    bool m_bEnabled = true;
    int m_nCheck = -1; // -1: not set by the handler
};

} // namespace platform::framework
