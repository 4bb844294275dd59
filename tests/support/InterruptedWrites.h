#pragma once

#include "platform/files/ReplacementFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace corvantia::testing {

/// How a write run in a child process ended, and how many bytes it had written through replacement files.
struct ChildWrite {
    bool killed = false;
    bool succeeded = false;
    std::uint64_t bytes = 0;
};

namespace interrupted {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

/// The child's own state: its process inherits the byte count of the parent, so it counts from the first piece
/// that it asks to write.
struct GateState {
    std::uint64_t killAt = kNever;
    int commitsToPass = 0;
    std::optional<std::uint64_t> base;
    std::uint64_t seen = 0;
};

inline GateState& Gate()
{
    static GateState state;
    return state;
}

inline std::size_t KillingGate(std::uint64_t writtenSoFar, std::size_t wanted)
{
    GateState& gate = Gate();
    if (!gate.base)
        gate.base = writtenSoFar;
    const std::uint64_t written = writtenSoFar - *gate.base;
    gate.seen = written;
    if (written >= gate.killAt) {
        if (wanted == 0 && gate.commitsToPass > 0) {
            --gate.commitsToPass;
            return 0;
        }
        ::raise(SIGKILL);
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, gate.killAt - written));
}

inline std::vector<std::uint8_t> FileBytesOrNone(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void PutBack(const std::filesystem::path& path, const std::optional<std::vector<std::uint8_t>>& bytes)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (bytes)
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

} // namespace interrupted

/// Runs `write` in a child process, which is stopped with SIGKILL once it has written `killAt` bytes through
/// replacement files or, with all of them written, when it is about to commit the next one after letting
/// `commitsToPass` commits through. The parent's objects stay as they are; only the disk shows what the child did.
inline ChildWrite RunWriteInChild(
    const std::function<bool()>& write, std::uint64_t killAt = interrupted::kNever, int commitsToPass = 0)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        interrupted::Gate() = {killAt, commitsToPass, std::nullopt, 0};
        SetFileWriteGate(&interrupted::KillingGate);
        const bool ok = write();
        const std::uint64_t seen = interrupted::Gate().seen;
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], &seen, sizeof seen);
        ::_exit(ok ? 0 : 1);
    }
    ::close(channel[1]);
    ChildWrite result;
    if (child < 0) {
        ::close(channel[0]);
        return result;
    }
    [[maybe_unused]] const ssize_t got = ::read(channel[0], &result.bytes, sizeof result.bytes);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

/// Kills `write`, which replaces the file `target`, at `points` byte counts spread evenly from its first byte to
/// the moment before the file takes its new name, and checks each time that the file is the old one whole or the
/// new one whole and that `opens` reads it. The write then runs to the end once; the file is left as it made it.
/// Every stop comes before the new file takes its name, so each finds the old file.
inline void ExpectKilledWritesLeaveAWholeFile(const std::filesystem::path& target, const std::function<bool()>& write,
    const std::function<bool(const std::filesystem::path&)>& opens, int points = 20)
{
    std::optional<std::vector<std::uint8_t>> before;
    if (std::filesystem::exists(target))
        before = interrupted::FileBytesOrNone(target);

    const ChildWrite whole = RunWriteInChild(write);
    ASSERT_TRUE(whole.succeeded) << "the write fails even when nothing stops it";
    ASSERT_GT(whole.bytes, 0u);
    const std::vector<std::uint8_t> after = interrupted::FileBytesOrNone(target);
    ASSERT_NE(std::optional(after), before) << "the write changes nothing, so a kill could show nothing";
    interrupted::PutBack(target, before);

    for (int point = 0; point < points; ++point) {
        const std::uint64_t killAt = whole.bytes * static_cast<std::uint64_t>(point) / (points - 1);
        SCOPED_TRACE(::testing::Message() << "killed after " << killAt << " of " << whole.bytes << " bytes");
        const ChildWrite killed = RunWriteInChild(write, killAt);
        EXPECT_TRUE(killed.killed);
        if (!std::filesystem::exists(target)) {
            EXPECT_FALSE(before) << "the old file is gone";
            continue;
        }
        const auto found = interrupted::FileBytesOrNone(target);
        EXPECT_TRUE(std::optional(found) == before || found == after) << "the file is neither old nor new";
        EXPECT_TRUE(opens(target));
    }
    // A writer may stamp the time, so the last write need not repeat the first byte for byte.
    ASSERT_TRUE(RunWriteInChild(write).succeeded);
    EXPECT_NE(std::optional(interrupted::FileBytesOrNone(target)), before);
    EXPECT_TRUE(opens(target));
}

} // namespace corvantia::testing
