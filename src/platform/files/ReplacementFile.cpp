/*
 * Collects new contents in a temporary file beside the target and renames it over the target, so
 * the old contents stay in place until the new ones are synced. Open creates the file, Write fills
 * it, Complete syncs and closes it, and Commit renames it, calling Complete first if needed.
 * Release hands the finished file to the caller instead, who then owns its removal. Whatever is
 * neither committed nor released is deleted by Abandon, at the latest in the destructor.
 */
#include "platform/files/ReplacementFile.h"

#include "platform/files/RenameWithoutReplacing.h"

#include "platform/serial/Archive.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvantia {

namespace {

constexpr mode_t kNewFileMode = 0644;

std::atomic<FileWriteGate> writeGate{nullptr};
std::atomic<std::uint64_t> bytesWritten{0};

/// How many of `wanted` bytes the installed gate lets through now; all of them without a gate.
std::size_t PassedByGate(std::size_t wanted)
{
    const FileWriteGate gate = writeGate.load(std::memory_order_relaxed);
    return gate ? gate(bytesWritten.load(std::memory_order_relaxed), wanted) : wanted;
}

} // namespace

FileWriteGate SetFileWriteGate(FileWriteGate gate)
{
    return writeGate.exchange(gate);
}

void PassCommitGate()
{
    // Asks about zero bytes, so the gate is called at this point but its answer changes nothing.
    PassedByGate(0);
}

CReplacementFile::CReplacementFile(std::filesystem::path target) : m_target(std::move(target))
{
}

CReplacementFile::~CReplacementFile()
{
    Abandon();
}

bool CReplacementFile::Fail(int code)
{
    m_error = std::error_code(code, std::generic_category());
    return false;
}

bool CReplacementFile::Open(Folders folders)
{
    Abandon();
    m_error.clear();
    const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
    if (folders == Folders::createMissing) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            m_error = error;
            return false;
        }
    }
    // The same folder means the same file system, which rename requires. mkostemp replaces the X's
    // in place, so the string then holds the real name.
    std::string temporary = (folder / ("." + m_target.filename().string() + ".XXXXXX")).string();
    m_fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (m_fd < 0)
        return Fail(errno);
    // Set only once the file exists, so Abandon never unlinks a name that was not created here.
    m_temporary = std::move(temporary);
    m_position = 0;
    m_length = 0;
    return true;
}

std::size_t CReplacementFile::Read(void*, std::size_t)
{
    return 0;
}

void CReplacementFile::Write(const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (m_fd < 0)
        throw CArchiveException(CArchiveException::genericException, "the file could not be written");
    while (count > 0) {
        // The gate may pass fewer bytes than wanted; the loop then asks again for the rest. If it
        // passes none, pwrite returns 0 and the write fails as ENOSPC.
        const std::size_t piece = PassedByGate(count);
        const ssize_t written = ::pwrite(m_fd, bytes, piece, static_cast<off_t>(m_position));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Fail(written < 0 ? errno : ENOSPC);
            throw CArchiveException(CArchiveException::genericException, "the file could not be written");
        }
        const auto done = static_cast<std::size_t>(written);
        bytesWritten.fetch_add(done, std::memory_order_relaxed);
        bytes += done;
        count -= done;
        m_position += done;
        // Overwriting earlier bytes does not lengthen the file: 20 bytes at position 10 of 100
        // leave the length at 100.
        m_length = std::max(m_length, m_position);
    }
}

bool CReplacementFile::Complete()
{
    // An earlier error is kept; EBADF is reported only when none was recorded.
    if (m_fd < 0)
        return m_error ? false : Fail(EBADF);
    // A new file gets the usual permissions rather than the private ones of a temporary file.
    struct stat existing { };
    const mode_t mode = ::stat(m_target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : kNewFileMode;
    ::fchmod(m_fd, mode);
    // Must come before the rename, or a power failure could leave the target's name on incomplete
    // contents.
    if (::fsync(m_fd) != 0) {
        Fail(errno);
        Abandon();
        return false;
    }
    const int fd = m_fd;
    // Cleared before close, so that Abandon cannot close the same descriptor number a second time.
    m_fd = -1;
    if (::close(fd) != 0) {
        Fail(errno);
        Abandon();
        return false;
    }
    return true;
}

bool CReplacementFile::Commit()
{
    if (!IsComplete() && !Complete())
        return false;
    PassedByGate(0);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        Abandon();
        return false;
    }
    // The temporary name is gone after the rename; forgetting it leaves Abandon nothing to unlink.
    m_temporary.clear();
    SyncFolder(m_target.has_parent_path() ? m_target.parent_path() : ".");
    return true;
}

std::filesystem::path CReplacementFile::Release()
{
    if (!IsComplete())
        return {};
    return std::exchange(m_temporary, {});
}

void CReplacementFile::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace corvantia
