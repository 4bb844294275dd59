/*
 * Backs archive streams with either a growable memory buffer or a C stdio stream. Both keep a byte
 * position that reads and writes advance by the bytes moved. The memory file holds its position
 * within its size, while the disk file mirrors position and length beside the stdio stream. A disk
 * write or flush that fails throws CArchiveException, but a failing close is reported by its
 * result.
 */
#include "platform/serial/File.h"

#include "platform/serial/Archive.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

CMemFile::CMemFile(const void* bytes, std::size_t count)
    : m_data(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + count)
{
}

std::size_t CMemFile::Read(void* buffer, std::size_t count)
{
    const std::size_t available = m_position < m_data.size() ? m_data.size() - m_position : 0;
    const std::size_t taken = std::min(count, available);
    if (taken > 0)
        std::memcpy(buffer, m_data.data() + m_position, taken);
    m_position += taken;
    return taken;
}

void CMemFile::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return;
    // Four bytes written at position 8 of a 10-byte file grow it to 12; at position 2 the length
    // stays 10. The resize may move the storage, so the source must not lie inside this file's own
    // bytes.
    if (m_position + count > m_data.size())
        m_data.resize(m_position + count);
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position += count;
}

void CMemFile::Seek(std::uint64_t position)
{
    m_position = static_cast<std::size_t>(std::min<std::uint64_t>(position, m_data.size()));
}

void CMemFile::SetLength(std::size_t length)
{
    m_data.resize(length);
    m_position = std::min(m_position, length);
}

std::vector<std::uint8_t> CMemFile::Detach()
{
    std::vector<std::uint8_t> bytes = std::move(m_data);
    m_data.clear();
    m_position = 0;
    return bytes;
}

CDiskFile::~CDiskFile()
{
    Close();
}

bool CDiskFile::Open(const std::filesystem::path& path, Mode mode)
{
    Close();
    m_file = std::fopen(path.c_str(), mode == Mode::read ? "rb" : "wb");
    if (!m_file)
        return false;
    m_length = 0;
    m_position = 0;
    if (mode == Mode::read && std::fseek(m_file, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_file);
        m_length = end > 0 ? static_cast<std::uint64_t>(end) : 0;
        std::fseek(m_file, 0, SEEK_SET);
    }
    return true;
}

bool CDiskFile::Close()
{
    if (!m_file)
        return true;
    // Both calls run before their results are combined, so a failed flush still releases the
    // stream.
    const bool flushed = std::fflush(m_file) == 0;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return flushed && closed;
}

std::size_t CDiskFile::Read(void* buffer, std::size_t count)
{
    const std::size_t taken = m_file ? std::fread(buffer, 1, count, m_file) : 0;
    m_position += taken;
    return taken;
}

void CDiskFile::Write(const void* buffer, std::size_t count)
{
    if (!m_file || std::fwrite(buffer, 1, count, m_file) != count)
        throw CArchiveException(CArchiveException::genericException, "the file could not be written");
    m_position += count;
    // A write after seeking back may end before the known end, which must not shorten the length.
    m_length = std::max(m_length, m_position);
}

std::uint64_t CDiskFile::GetPosition() const
{
    return m_position;
}

void CDiskFile::Seek(std::uint64_t position)
{
    // The mirrored position moves only when the stream did, and unlike in CMemFile it is not
    // clamped to the length.
    if (m_file && std::fseek(m_file, static_cast<long>(position), SEEK_SET) == 0)
        m_position = position;
}

std::uint64_t CDiskFile::GetLength() const
{
    return m_length;
}

void CDiskFile::Flush()
{
    if (m_file && std::fflush(m_file) != 0)
        throw CArchiveException(CArchiveException::genericException, "the file could not be written");
}

} // namespace corvantia
