#pragma once

#include <csignal>
#include <sys/resource.h>

namespace corvantia::testing {

/// While it lives no file can grow beyond the given size, as on a disk that is full; writing past it fails
/// rather than stopping the program.
class FullDiskScope {
public:
    explicit FullDiskScope(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDiskScope()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDiskScope(const FullDiskScope&) = delete;
    FullDiskScope& operator=(const FullDiskScope&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

} // namespace corvantia::testing
