/*
 * Sets up a temporary folder, a host and recorded prompts, makes the host and prompts current and
 * then starts Brakka; the destructor takes them down again. Code that uses the design database
 * belongs inside the lifetime of such an object.
 */
#pragma once

#include "designdb/DDatabase.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace corvantia::bench {

/// A home folder of its own for one benchmark, with the design database made fresh in its data folder.
class BenchHome {
public:
    BenchHome()
    {
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvantia-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
        m_host = std::make_unique<WindowlessHost>(
            m_folder / "config", std::filesystem::path(CORVANTIA_TEST_DATA) / ".." / ".." / "data", m_folder / "data");
        SetCurrentHost(m_host.get());
        SetCurrentPrompts(&m_prompts);
        StartBrakka();
    }
    ~BenchHome()
    {
        ShutDownBrakka();
        StartBrakka();
        // Both were handed over as plain pointers to members, so they are withdrawn before the
        // members are destroyed.
        SetCurrentPrompts(nullptr);
        SetCurrentHost(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<WindowlessHost> m_host;
    RecordingPrompts m_prompts;
};

} // namespace corvantia::bench
