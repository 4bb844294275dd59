#include "support/PeakMemory.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Every allocation through operator new is counted by the size the allocator really handed out, so that what is
// freed subtracts exactly what was added.

namespace corvantia::bench {
namespace {

std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_base{0};
std::atomic<std::size_t> g_peak{0};

void Count(void* block)
{
    const std::size_t held
        = g_held.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) + malloc_usable_size(block);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) { }
}

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    Count(block);
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    void* block = std::aligned_alloc(static_cast<std::size_t>(alignment),
        (size + static_cast<std::size_t>(alignment) - 1) / static_cast<std::size_t>(alignment)
            * static_cast<std::size_t>(alignment));
    if (!block)
        throw std::bad_alloc();
    Count(block);
    return block;
}

void Free(void* block)
{
    if (!block)
        return;
    g_held.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void ResetPeakMemory()
{
    const std::size_t held = g_held.load(std::memory_order_relaxed);
    g_base.store(held, std::memory_order_relaxed);
    g_peak.store(held, std::memory_order_relaxed);
}

std::size_t PeakMemory()
{
    const std::size_t peak = g_peak.load(std::memory_order_relaxed);
    const std::size_t base = g_base.load(std::memory_order_relaxed);
    return peak > base ? peak - base : 0;
}

} // namespace corvantia::bench

void* operator new(std::size_t size)
{
    return corvantia::bench::Allocate(size);
}

void* operator new[](std::size_t size)
{
    return corvantia::bench::Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return corvantia::bench::AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return corvantia::bench::AllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete[](void* block) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    corvantia::bench::Free(block);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return corvantia::bench::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return corvantia::bench::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    corvantia::bench::Free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    corvantia::bench::Free(block);
}
