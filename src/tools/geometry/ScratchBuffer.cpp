#include "tools/geometry/ScratchBuffer.h"

namespace corvantia::tools {

std::byte* ScratchBuffer::Allocate(std::size_t size)
{
    if (!m_block) {
        m_block = std::make_unique<std::byte[]>(size); // value-initialised: zero bytes
        m_size = size;
    }
    return m_block.get();
}

void ScratchBuffer::Release()
{
    m_block.reset();
    m_size = 0;
}

} // namespace corvantia::tools
