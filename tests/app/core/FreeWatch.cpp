#include "FreeWatch.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// A slot holds a watched block's address, with the low bit set once the block is freed; it is handed
// out again only after freed() has taken its record. Blocks from operator new are aligned, so the low
// bit of their address is free.
constexpr int Slots = 256;
constexpr std::uintptr_t FreedBit = 1;
std::array<std::atomic<std::uintptr_t>, Slots> g_slots{};

std::uintptr_t Address(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block);
}

void NoteFree(void* block)
{
    if (!block)
        return;
    for (auto& slot : g_slots) {
        std::uintptr_t expected = Address(block);
        if (slot.compare_exchange_strong(expected, Address(block) | FreedBit))
            return;
    }
}

} // namespace

namespace freewatch {

void watch(const void* block)
{
    for (auto& slot : g_slots) {
        std::uintptr_t expected = 0;
        if (slot.compare_exchange_strong(expected, Address(block)))
            return;
    }
    std::abort();
}

bool freed(const void* block)
{
    for (auto& slot : g_slots) {
        std::uintptr_t expected = Address(block) | FreedBit;
        if (slot.compare_exchange_strong(expected, 0))
            return true;
    }
    for (auto& slot : g_slots) {
        std::uintptr_t expected = Address(block);
        if (slot.compare_exchange_strong(expected, 0))
            break;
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
    NoteFree(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    NoteFree(block);
    std::free(block);
}
