// The fuzzed bytes as a file of their own, for readers that take a path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace corvantia::fuzzing {

class FuzzFile {
public:
    FuzzFile(const std::uint8_t* data, std::size_t size, const char* extension)
    {
        m_path = "/tmp/corvantia-fuzz-" + std::to_string(::getpid()) + extension;
        if (std::FILE* file = std::fopen(m_path.c_str(), "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
    }
    ~FuzzFile() { std::remove(m_path.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace corvantia::fuzzing
