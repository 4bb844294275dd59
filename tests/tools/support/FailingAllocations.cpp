// The test program's own global allocation functions: plain malloc and free, with the large allocations of one
// thread refused while a FailingAllocations lives.
#include "tools/support/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {

/// Allocations of this many bytes or more fail; 0 lets every one through.
thread_local std::size_t failingFrom = 0;

} // namespace

namespace corvantia::testing {

FailingAllocations::FailingAllocations(std::size_t smallest) : m_previous(failingFrom)
{
    failingFrom = smallest;
}

FailingAllocations::~FailingAllocations()
{
    failingFrom = m_previous;
}

} // namespace corvantia::testing

void* operator new(std::size_t size)
{
    if (failingFrom != 0 && size >= failingFrom)
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// The forms that do not throw are replaced too, so that every block is freed by the allocator that gave it
// (temporary buffers, for one, are taken without throwing and given back through the sized form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (failingFrom != 0 && size >= failingFrom)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
