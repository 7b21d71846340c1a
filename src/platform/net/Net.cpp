/*
 * Keeps the start-up state of the component and socket layers as two atomic counts: each
 * successful start adds one, each clean-up removes one, and a layer counts as started while its
 * count is positive.
 */
#include "platform/net/Net.h"

#include <atomic>

namespace platform::net {

namespace {

std::atomic<int> g_comCount{0};
std::atomic<int> g_socketCount{0};
std::atomic<bool> g_failStartup{false};

void Release(std::atomic<int>& count)
{
    int current = count.load();
    // Decrements only while positive, so an extra clean-up at 0 leaves 0 rather than -1.
    while (current > 0 && !count.compare_exchange_weak(current, current - 1)) {}
}

} // namespace

bool CoInitialize()
{
    ++g_comCount;
    return true;
}

void CoUninitialize()
{
    Release(g_comCount);
}

bool IsComInitialized()
{
    return g_comCount.load() > 0;
}

bool WSAStartup(int major, int minor)
{
    if (g_failStartup.load())
        return false;
    // Versions before 1.1 are not supported; later ones are served as 2.2.
    if (major < 1 || (major == 1 && minor < 1))
        return false;
    ++g_socketCount;
    return true;
}

void WSACleanup()
{
    Release(g_socketCount);
}

bool IsSocketsStarted()
{
    return g_socketCount.load() > 0;
}

bool SetStartupFailureForTesting(bool fail)
{
    return g_failStartup.exchange(fail);
}

} // namespace platform::net
