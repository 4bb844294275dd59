#ifndef CORVANTIA_TOOLS_GEOMETRY_SCRATCHBUFFER_H
#define CORVANTIA_TOOLS_GEOMETRY_SCRATCHBUFFER_H

#include <cstddef>
#include <memory>

namespace corvantia::tools {

/// One block of zeroed scratch memory for a routine that needs a temporary table. A buffer allocates once; the
/// block goes with the buffer or with `Release`. A lack of memory throws std::bad_alloc.
class ScratchBuffer {
public:
    /// Allocates `size` zero bytes and returns them; a buffer that holds a block already keeps it.
    std::byte* Allocate(std::size_t size);
    std::byte* Data() const { return m_block.get(); }
    std::size_t Size() const { return m_size; }
    template <typename T> T* As() const { return reinterpret_cast<T*>(m_block.get()); }
    void Release();

private:
    std::unique_ptr<std::byte[]> m_block;
    std::size_t m_size = 0;
};

} // namespace corvantia::tools

#endif
