// The controls that can be created by class id. A standard installation registers none.
#pragma once

#include "platform/livex/ILiveXControl.h"

#include <QMutex>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>

namespace platform::livex {

class ControlRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ILiveXControl>()>;

    static ControlRegistry& Instance();

    void Register(const QUuid& clsid, Factory factory);
    void Unregister(const QUuid& clsid);
    bool IsRegistered(const QUuid& clsid) const;

    // A new control of the class; null when the class is not registered or its factory fails.
    std::unique_ptr<ILiveXControl> Create(const QUuid& clsid) const;

private:
    ControlRegistry() = default;

    mutable QMutex m_lock;
    std::map<QUuid, Factory> m_factories;
};

} // namespace platform::livex
