#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace corvantia {

/// Allocates blocks of tens of megabytes on large memory pages where the system offers them on request. The
/// live-wire search hops between columns of the vertex map and across much of it at once, which on small pages
/// keeps missing the processor's address cache; on large pages the same map is a few dozen pages.
template <class T> class LargePageAllocator {
public:
    using value_type = T;

    LargePageAllocator() = default;
    template <class U> LargePageAllocator(const LargePageAllocator<U>&) noexcept { }

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kLargePage)
            return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* block = std::aligned_alloc(kLargePage, rounded);
        if (!block)
            throw std::bad_alloc();
        // Advice only: where the system declines, the block stays on ordinary pages.
        ::madvise(block, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count * sizeof(T) < kLargePage)
            ::operator delete(block);
        else
            std::free(block);
    }

    template <class U> bool operator==(const LargePageAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t kLargePage = std::size_t(2) << 20;
};

} // namespace corvantia
