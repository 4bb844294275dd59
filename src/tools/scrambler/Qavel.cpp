#include "tools/scrambler/Qavel.h"

#include "tools/scrambler/ScrambleKey.h"

#include "platform/files/ReplacementFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace corvantia::tools {

namespace {

constexpr std::size_t kPlainHeadBytes = 74;
constexpr std::size_t kCopyBufferBytes = 64 * 1024;
constexpr const char* kLogName = "qavel.log";

enum class Direction { scramble, unscramble };

/// The source, open for reading and writing as the copy has always asked of it, closed when it goes.
class SourceFile {
public:
    explicit SourceFile(const char* path) : m_fd(::open(path, O_RDWR | O_CLOEXEC)) { }
    ~SourceFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    /// Reads up to `count` bytes; 0 at the end, -1 on a read error.
    ssize_t Read(std::uint8_t* buffer, std::size_t count)
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, count);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    int m_fd;
};

/// An existing destination that may not be written refuses the copy as opening it for writing would, even though
/// its folder would let a complete copy be renamed over it.
bool MayCreate(const std::filesystem::path& destination)
{
    std::error_code error;
    if (!std::filesystem::exists(destination, error))
        return true;
    return ::access(destination.c_str(), W_OK) == 0;
}

void AppendLogLine(char letter, const char* source, const char* destination)
{
    std::FILE* log = std::fopen(kLogName, "a");
    if (!log)
        return;
    std::fprintf(log, "%c %s %s\n", letter, source, destination);
    std::fclose(log);
}

int Copy(const char* source, const char* destination, std::int32_t packedKey, Direction direction)
{
    if (!source || !destination)
        return QAVEL_SOURCE_NOT_OPENED;
    SourceFile input(source);
    if (!input.IsOpen())
        return QAVEL_SOURCE_NOT_OPENED;
    CReplacementFile output{std::filesystem::path(destination)};
    if (!MayCreate(output.Target()) || !output.Open())
        return QAVEL_DESTINATION_NOT_CREATED;
    AppendLogLine(direction == Direction::scramble ? 'S' : 'U', source, destination);

    const ScrambleKey key = ScrambleKey::Unpack(packedKey);
    const ByteTable table = direction == Direction::scramble ? key.ScrambleTable() : key.UnscrambleTable();
    std::array<std::uint8_t, kCopyBufferBytes> buffer;
    std::uint64_t copied = 0;
    for (;;) {
        const ssize_t got = input.Read(buffer.data(), buffer.size());
        if (got < 0)
            return QAVEL_SOURCE_NOT_OPENED;
        if (got == 0)
            break;
        const auto count = static_cast<std::size_t>(got);
        const std::size_t plain = copied < kPlainHeadBytes ? std::min<std::size_t>(kPlainHeadBytes - copied, count) : 0;
        for (std::size_t i = plain; i < count; ++i)
            buffer[i] = table[buffer[i]];
        try {
            output.Write(buffer.data(), count);
        } catch (...) {
            return QAVEL_DESTINATION_NOT_CREATED;
        }
        copied += count;
    }
    return output.Commit() ? QAVEL_DONE : QAVEL_DESTINATION_NOT_CREATED;
}

/// Keeps every exception, such as a path that cannot be had in memory, inside the library.
int GuardedCopy(const char* source, const char* destination, std::int32_t packedKey, Direction direction) noexcept
{
    try {
        return Copy(source, destination, packedKey, direction);
    } catch (...) {
        return QAVEL_DESTINATION_NOT_CREATED;
    }
}

} // namespace

} // namespace corvantia::tools

extern "C" int qavel(const char* source, const char* destination, int32_t key)
{
    return corvantia::tools::GuardedCopy(source, destination, key, corvantia::tools::Direction::scramble);
}

extern "C" int alu(const char* source, const char* destination, int32_t key)
{
    return corvantia::tools::GuardedCopy(source, destination, key, corvantia::tools::Direction::unscramble);
}
