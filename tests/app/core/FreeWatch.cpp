#include "FreeWatch.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr int Slots = 256;
std::array<std::atomic<const void*>, Slots> g_watched{};
std::array<std::atomic<const void*>, Slots> g_freed{};

void noteFree(void* block)
{
    if (!block)
        return;
    for (int i = 0; i < Slots; ++i) {
        const void* expected = block;
        if (g_watched[i].compare_exchange_strong(expected, nullptr)) {
            g_freed[i].store(block);
            return;
        }
    }
}

} // namespace

namespace freewatch {

void watch(const void* block)
{
    for (int i = 0; i < Slots; ++i) {
        const void* expected = nullptr;
        if (g_watched[i].compare_exchange_strong(expected, block))
            return;
    }
    std::abort();
}

bool freed(const void* block)
{
    for (int i = 0; i < Slots; ++i) {
        const void* expected = block;
        if (g_freed[i].compare_exchange_strong(expected, nullptr))
            return true;
    }
    for (int i = 0; i < Slots; ++i) {
        const void* expected = block;
        g_watched[i].compare_exchange_strong(expected, nullptr);
    }
    return false;
}

} // namespace freewatch

// The test program's allocator: malloc and free, with frees of watched blocks recorded.
void* operator new(std::size_t size)
{
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    noteFree(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    noteFree(block);
    std::free(block);
}
