/*
 * Keeps a file's bytes in one vector and moves a single position through them, shared by reads and
 * writes. Load or Create sets the block up, Read and Write advance the position, and Save hands
 * the first m_size bytes to a replacement file. Write calls Grow when the room runs out; a failed
 * growth empties the object and blocks later writes until Free clears m_lost.
 */
#include "tools/blockconverter/files/GlobalMemFile.h"

#include "platform/files/ReplacementFile.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <new>

namespace corvantia::kestrol {

CGlobalMemFile::CGlobalMemFile(const char* path)
{
    if (path)
        Load(path);
}

void CGlobalMemFile::Free()
{
    m_block = {};
    m_capacity = m_size = m_position = 0;
    m_lost = false;
}

void CGlobalMemFile::Load(const std::filesystem::path& path)
{
    Free();
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return;
    const std::streamoff length = in.tellg();
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        return;
    try {
        m_block.assign(std::size_t(length), 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    in.seekg(0);
    if (length > 0 && !in.read(reinterpret_cast<char*>(m_block.data()), length)) {
        Free();
        return;
    }
    // The capacity equals the length, so the first write at the end grows the block, and an empty
    // file still counts as not loaded.
    m_capacity = m_size = m_position = std::int32_t(length);
}

void CGlobalMemFile::Create()
{
    Free();
    try {
        m_block.assign(kGrowth, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    m_capacity = kGrowth;
}

int CGlobalMemFile::Save(const std::filesystem::path& path) const
{
    if (m_size < 1)
        return 0;
    CReplacementFile file(path);
    if (!file.Open())
        return 0;
    try {
        file.Write(m_block.data(), std::size_t(m_size));
    } catch (...) {
        return 0;
    }
    return file.Commit() ? 1 : 0;
}

int CGlobalMemFile::Seek(std::int32_t position)
{
    if (position < 0 || position > m_size)
        return 0;
    m_position = position;
    return 1;
}

int CGlobalMemFile::Truncate(std::int32_t size)
{
    if (size < 0 || size > m_size)
        return 0;
    m_size = size;
    return 1;
}

int CGlobalMemFile::Read(void* value, std::int32_t count)
{
    if (m_position < 0 || std::int64_t(m_position) + count > m_size)
        return 0;
    std::memcpy(value, m_block.data() + m_position, std::size_t(count));
    m_position += count;
    return 1;
}

bool CGlobalMemFile::Grow()
{
    const std::int64_t capacity = std::int64_t(m_position) + kGrowth;
    try {
        // Thrown here so that a capacity beyond the 32-bit limit takes the same exit as exhausted
        // memory.
        if (capacity > std::numeric_limits<std::int32_t>::max())
            throw std::bad_alloc();
        m_block.resize(std::size_t(capacity), 0);
    } catch (const std::bad_alloc&) {
        Free();
        // Set after Free, which clears it.
        m_lost = true;
        return false;
    }
    m_capacity = std::int32_t(capacity);
    return true;
}

int CGlobalMemFile::Write(const void* value, std::int32_t count)
{
    if (m_position < 0 || m_lost)
        return 0;
    // The test is >=, so a write that would just fill the block grows it too: 4 bytes at 99996 of
    // 100000 give a capacity of 199996.
    if (std::int64_t(m_position) + count >= m_capacity && !Grow())
        return 0;
    std::memcpy(m_block.data() + m_position, value, std::size_t(count));
    m_position += count;
    if (m_position > m_size)
        m_size = m_position;
    return 1;
}

} // namespace corvantia::kestrol
