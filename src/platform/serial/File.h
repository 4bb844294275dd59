#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace corvantia {

/// A byte stream with a position, the ground under a class archive.
class CFile {
public:
    virtual ~CFile() = default;
    /// Reads up to count bytes at the position and returns how many were read.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    /// Writes all bytes at the position; throws CArchiveException (genericException) when the medium refuses them.
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t GetPosition() const = 0;
    virtual void Seek(std::uint64_t position) = 0;
    virtual std::uint64_t GetLength() const = 0;
    virtual void Flush() { }

    std::uint64_t BytesLeft() const
    {
        const std::uint64_t length = GetLength();
        const std::uint64_t position = GetPosition();
        return position < length ? length - position : 0;
    }
};

/// A growable file in memory. Writing past the end extends it; reading past the end reads nothing.
class CMemFile final : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<std::uint8_t> bytes) : m_data(std::move(bytes)) { }
    CMemFile(const void* bytes, std::size_t count);

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPosition() const override { return m_position; }
    void Seek(std::uint64_t position) override;
    std::uint64_t GetLength() const override { return m_data.size(); }

    /// Cuts or extends the file to the given length; the position stays within it.
    void SetLength(std::size_t length);
    const std::vector<std::uint8_t>& Bytes() const { return m_data; }
    const std::uint8_t* Data() const { return m_data.data(); }
    /// Hands the bytes over to the caller and leaves the file empty.
    std::vector<std::uint8_t> Detach();

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_position = 0;
};

/// A file on disk, opened for reading or for writing (created or truncated).
class CDiskFile final : public CFile {
public:
    enum class Mode { read, write };

    CDiskFile() = default;
    ~CDiskFile() override;
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    bool Open(const std::filesystem::path& path, Mode mode);
    bool IsOpen() const { return m_file != nullptr; }
    /// Flushes and closes; false when the last bytes could not be written.
    bool Close();

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPosition() const override;
    void Seek(std::uint64_t position) override;
    std::uint64_t GetLength() const override;
    void Flush() override;

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
};

} // namespace corvantia
