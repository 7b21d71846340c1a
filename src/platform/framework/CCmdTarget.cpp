/*
 * Keeps command handlers and update handlers keyed by command id. OnCmdMsg and OnUpdateCmdMsg run
 * the handler registered for an id and return whether there was one.
 */
#include "CCmdTarget.h"

#include "CCmdUI.h"

namespace platform::framework {

void CCmdTarget::AddCommand(int id, std::function<void()> handler)
{
    m_commands.insert(id, std::move(handler));
}

void CCmdTarget::AddUpdateCommandUI(int id, std::function<void(CCmdUI*)> handler)
{
    m_updates.insert(id, std::move(handler));
}

void CCmdTarget::RemoveCommand(int id)
{
    m_commands.remove(id);
    // Removing an id drops both its command handler and its update handler.
    m_updates.remove(id);
}

bool CCmdTarget::OnCmdMsg(int id)
{
    const auto it = m_commands.constFind(id);
    if (it == m_commands.constEnd())
        return false;
    const auto handler = *it; // the handler may replace its own registration
    handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdMsg(CCmdUI* pCmdUI)
{
    // pCmdUI must not be null; its m_nID picks the handler.
    const auto it = m_updates.constFind(pCmdUI->m_nID);
    if (it == m_updates.constEnd())
        return false;
    // Copied before the call for the same reason as in OnCmdMsg.
    const auto handler = *it;
    handler(pCmdUI);
    return true;
}

} // namespace platform::framework
