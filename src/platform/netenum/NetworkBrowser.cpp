/*
 * Decides which browser a new session gets: a factory set through the test seam when one is set,
 * otherwise the libsmbclient browser.
 */
#include "NetworkBrowser.h"

#include "NetEnumLog.h"

Q_LOGGING_CATEGORY(lcNetEnum, "quorvanel.netenum")

namespace platform::netenum {

namespace {
NetworkBrowserFactory& InstalledFactory()
{
    static NetworkBrowserFactory instance;
    return instance;
}
} // namespace

std::unique_ptr<NetworkBrowser> CreateNetworkBrowser()
{
    if (const NetworkBrowserFactory& make = InstalledFactory())
        return make();
    return CreateSmbNetworkBrowser();
}

NetworkBrowserFactory SetNetworkBrowserFactoryForTesting(NetworkBrowserFactory newFactory)
{
    // Returns the factory it replaces, so a test can put that one back.
    return std::exchange(InstalledFactory(), std::move(newFactory));
}

} // namespace platform::netenum
