/*
 * Replaces the program's global operator new and delete to measure the peak of heap use between
 * StartCountingMemory and StopCountingMemory. The forms of new end in Allocate or AllocateAligned,
 * and the forms of delete in Free. While the counting flag is set, these adjust a shared total of
 * held bytes, and Count raises the peak when the total passes it. The counters are atomics because
 * allocations can come from several threads.
 */
#include "support/PeakMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// An allocation is counted by the size the allocator really handed out, so that what is freed subtracts exactly
// what was added.

namespace corvantia::bench {
namespace {

std::atomic<bool> g_counting{false};
// Signed, because freeing blocks allocated before counting began can take it below zero.
std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

void Count(void* block)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    const auto size = static_cast<long long>(malloc_usable_size(block));
    const long long held = g_held.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored a higher
    // one: with held 900 and peak 800, a rival's 950 stops it.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) { }
}

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which would be mistaken for a lack of memory, so an empty request
    // takes one byte.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    Count(block);
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
    // become 163 / 64 = 2 units, or 128.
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
    // The size must be read before the block is released.
    if (g_counting.load(std::memory_order_relaxed))
        g_held.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    // free accepts blocks from both malloc and aligned_alloc, so one function serves all the forms
    // of delete.
    std::free(block);
}

} // namespace

void StartCountingMemory()
{
    g_held.store(0, std::memory_order_relaxed);
    g_peak.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_relaxed);
}

std::size_t StopCountingMemory()
{
    g_counting.store(false, std::memory_order_relaxed);
    // The peak starts at 0 and only rises, so the answer is 0 when the total never went above its
    // start.
    return static_cast<std::size_t>(std::max(0LL, g_peak.load(std::memory_order_relaxed)));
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

// The size passed in is ignored, since Free asks the allocator for the real one.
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
    // The function is noexcept, so an escaping bad_alloc would end the program; callers of this
    // form expect null instead.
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
