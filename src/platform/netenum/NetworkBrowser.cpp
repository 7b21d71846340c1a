#include "NetworkBrowser.h"

#include "NetEnumLog.h"

Q_LOGGING_CATEGORY(lcNetEnum, "quorvanel.netenum")

namespace platform::netenum {

namespace {
NetworkBrowserFactory& factory()
{
    static NetworkBrowserFactory instance;
    return instance;
}
} // namespace

std::unique_ptr<NetworkBrowser> CreateNetworkBrowser()
{
    if (const NetworkBrowserFactory& make = factory())
        return make();
    return CreateSmbNetworkBrowser();
}

NetworkBrowserFactory SetNetworkBrowserFactoryForTesting(NetworkBrowserFactory newFactory)
{
    return std::exchange(factory(), std::move(newFactory));
}

} // namespace platform::netenum
