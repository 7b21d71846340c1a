// A receiver of commands and command-UI updates, registered by command id.
#pragma once

#include <QHash>

#include <functional>

namespace platform::framework {

class CCmdUI;

class CCmdTarget
{
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // ON_COMMAND and ON_UPDATE_COMMAND_UI; a later registration for the same id replaces the earlier.
    void AddCommand(int id, std::function<void()> handler);
    void AddUpdateCommandUI(int id, std::function<void(CCmdUI*)> handler);
    template<class T> void AddCommand(int id, T* receiver, void (T::*handler)())
    {
        AddCommand(id, [receiver, handler] { (receiver->*handler)(); });
    }
    template<class T> void AddUpdateCommandUI(int id, T* receiver, void (T::*handler)(CCmdUI*))
    {
        AddUpdateCommandUI(id, [receiver, handler](CCmdUI* ui) { (receiver->*handler)(ui); });
    }
    void RemoveCommand(int id);

    bool HasCommand(int id) const { return m_commands.contains(id); }
    bool HasUpdateCommandUI(int id) const { return m_updates.contains(id); }

    // Runs the handler; false when this target has none.
    virtual bool OnCmdMsg(int id);
    // Runs the update handler; false when this target has none.
    virtual bool OnUpdateCmdMsg(CCmdUI* pCmdUI);

private:
    QHash<int, std::function<void()>> m_commands;
    QHash<int, std::function<void(CCmdUI*)>> m_updates;
};

} // namespace platform::framework
