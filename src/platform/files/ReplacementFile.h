#pragma once

#include "platform/serial/File.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace corvantia {

/// A file that replaces its target only once it is complete. The bytes go to a temporary file beside the target;
/// `Commit` flushes them to the disk and renames the temporary over the target in one step, so that a write that
/// fails, or a program that is stopped at any moment, leaves the earlier file whole. A replacement that is not
/// committed removes its temporary file when it goes.
class CReplacementFile final : public CFile {
public:
    enum class Folders { mustExist, createMissing };

    explicit CReplacementFile(std::filesystem::path target);
    ~CReplacementFile() override;
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    /// Creates the temporary file, and with `createMissing` the folders up to it. False, with `Error` set, when
    /// the folder cannot be reached or written.
    bool Open(Folders folders = Folders::mustExist);
    bool IsOpen() const { return m_fd >= 0; }

    /// Reads nothing: a replacement is written, not read.
    std::size_t Read(void* buffer, std::size_t count) override;
    /// Writes at the position; throws CArchiveException (genericException) when the medium refuses the bytes.
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetPosition() const override { return m_position; }
    void Seek(std::uint64_t position) override { m_position = position; }
    std::uint64_t GetLength() const override { return m_length; }

    /// Flushes the bytes to the disk and closes the temporary file, which stays under its own name until `Commit`.
    /// False, with `Error` set and the temporary dropped, when the disk refuses them.
    bool Complete();
    bool IsComplete() const { return m_fd < 0 && !m_temporary.empty(); }
    /// Puts the complete file in the target's place, completing it first when that has not been done. A new file gets
    /// the usual permissions, a replaced one keeps its own. False, with `Error` set and the target untouched, when the
    /// bytes or the new name cannot be had.
    bool Commit();
    /// Hands over the completed temporary file, which then stays on the disk under its own name for the caller to
    /// name or remove; empty when the file is not complete.
    std::filesystem::path Release();
    /// Drops the temporary file and leaves the target as it was.
    void Abandon();

    const std::filesystem::path& Target() const { return m_target; }
    const std::filesystem::path& Temporary() const { return m_temporary; }
    /// What went wrong last, empty while nothing has.
    std::error_code Error() const { return m_error; }

private:
    bool Fail(int code);

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    int m_fd = -1;
    std::uint64_t m_position = 0;
    std::uint64_t m_length = 0;
    std::error_code m_error;
};

/// Asked before each piece of bytes that a replacement file writes, with the bytes that this process has written
/// through replacement files so far and the size of the piece, and once more with a piece of 0 bytes before each
/// commit; answers how many of the bytes to write now (the rest is asked for again), where 0 refuses them as a full
/// disk does. Tests install one to stop a write at a chosen byte; without one every piece is written whole.
using FileWriteGate = std::size_t (*)(std::uint64_t writtenSoFar, std::size_t wanted);

/// Asks the installed gate as a commit does, for a complete file that takes its name by other means.
void PassCommitGate();

/// Installs a gate for the whole process, or removes it with null; returns the one it replaces.
FileWriteGate SetFileWriteGate(FileWriteGate gate);

} // namespace corvantia
