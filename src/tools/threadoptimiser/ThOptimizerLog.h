#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace corvantia::thopti {

/// The progress texts of a run. They reach a file only while one is open, appended as Latin-1 text with
/// "\r\n" line ends; otherwise they are dropped.
class ThOptimizerLog {
public:
    /// Opens the file for appending, made when missing; a file that cannot be opened leaves the texts unwritten.
    void Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return m_file.is_open(); }

    ThOptimizerLog& operator<<(std::string_view text);
    ThOptimizerLog& operator<<(std::int64_t number);
    ThOptimizerLog& operator<<(int number) { return *this << static_cast<std::int64_t>(number); }

private:
    std::ofstream m_file;
};

} // namespace corvantia::thopti
