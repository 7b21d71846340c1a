/*
 * A process-wide map from class id to factory, guarded by one mutex so that controls can be
 * registered and created from any thread.
 */
#include "platform/livex/ControlRegistry.h"

namespace platform::livex {

ControlRegistry& ControlRegistry::Instance()
{
    static ControlRegistry registry;
    return registry;
}

void ControlRegistry::Register(const QUuid& clsid, Factory factory)
{
    QMutexLocker lock(&m_lock);
    // A second registration of the same id replaces the first.
    m_factories[clsid] = std::move(factory);
}

void ControlRegistry::Unregister(const QUuid& clsid)
{
    QMutexLocker lock(&m_lock);
    m_factories.erase(clsid);
}

bool ControlRegistry::IsRegistered(const QUuid& clsid) const
{
    QMutexLocker lock(&m_lock);
    return m_factories.count(clsid) != 0;
}

std::unique_ptr<ILiveXControl> ControlRegistry::Create(const QUuid& clsid) const
{
    Factory factory;
    {
        QMutexLocker lock(&m_lock);
        const auto found = m_factories.find(clsid);
        if (found == m_factories.end())
            return nullptr;
        // The factory is copied and run after the lock is released, so a factory may itself use
        // the registry without deadlocking.
        factory = found->second;
    }
    return factory ? factory() : nullptr;
}

} // namespace platform::livex
