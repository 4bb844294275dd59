#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_GLOBALMEMFILE_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_GLOBALMEMFILE_H

#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvantia::kestrol {

/// A whole file held in one zero-filled block of memory, with a read and write position. It is loaded in one
/// read and saved in one write, and grows 100000 bytes past the position whenever a write reaches its capacity.
class CGlobalMemFile {
public:
    static constexpr std::int32_t kGrowth = 100000;

    CGlobalMemFile() = default;
    /// Loads the file when a path is given.
    explicit CGlobalMemFile(const char* path);

    /// Reads the whole file, the position at its end; nothing held when it does not open or does not fit.
    void Load(const std::filesystem::path& path);
    /// An empty file of 100000 bytes' capacity.
    void Create();
    /// Writes the bytes in use; 0 when there are none or the file cannot be written whole.
    int Save(const std::filesystem::path& path) const;
    void Free();

    bool IsLoaded() const { return m_capacity > 0; }
    std::int32_t GetSize() const { return m_size; }
    std::int32_t GetPosition() const { return m_position; }
    std::int32_t GetCapacity() const { return m_capacity; }
    int Seek(std::int32_t position);
    void SeekToEnd() { m_position = m_size; }
    int Truncate(std::int32_t size);

    /// 1 with the value when all its bytes lie within the size; 0 with nothing changed otherwise.
    int ReadByte(std::uint8_t& value) { return Read(&value, sizeof value); }
    int ReadShort(std::int16_t& value) { return Read(&value, sizeof value); }
    int ReadInt(std::int32_t& value) { return Read(&value, sizeof value); }
    /// 1 when the value was stored at the position; 0 when growing failed, which drops the contents. Every
    /// later write then gives 0 as well, until `Create` or `Load` starts afresh, so that a writer that checks
    /// `IsLoaded` at its end cannot mistake a file begun again from zero for the whole one.
    int WriteByte(std::uint8_t value) { return Write(&value, sizeof value); }
    int WriteShort(std::int16_t value) { return Write(&value, sizeof value); }
    int WriteInt(std::int32_t value) { return Write(&value, sizeof value); }

    const std::uint8_t* Data() const { return m_block.data(); }

private:
    int Read(void* value, std::int32_t count);
    int Write(const void* value, std::int32_t count);
    bool Grow();

    std::int32_t m_capacity = 0;
    std::int32_t m_size = 0;
    std::int32_t m_position = 0;
    std::vector<std::uint8_t> m_block;
    /// A growth failed and dropped what was written.
    bool m_lost = false;
};

} // namespace corvantia::kestrol

#endif
