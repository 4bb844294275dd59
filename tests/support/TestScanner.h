#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvantia::testing {

/// While it lives, the only scanners are SANE's two test scanners, set as the given lines of their configuration
/// say (such as "mode Color"); they scan a colour pattern at 50 dots per inch, 80 mm by 100 mm, unless a line says
/// otherwise. Scanners are looked up afresh by every scanner session, so each test sets up its own.
class TestScanner {
public:
    explicit TestScanner(const std::vector<std::string>& settings = {})
    {
        std::ofstream(Folder() / "dll.conf") << "test\n";
        std::ofstream conf(Folder() / "test.conf");
        conf << "test-picture \"Color pattern\"\nresolution 50\n";
        for (const std::string& line : settings)
            conf << line << "\n";
    }
    ~TestScanner() { NoScanners(); }
    TestScanner(const TestScanner&) = delete;
    TestScanner& operator=(const TestScanner&) = delete;

    /// Whether scans may be ended early on SANE's test scanners. Its reader thread is stopped by asynchronous
    /// cancellation, which now and then lands inside the allocator and leaves the next scan waiting for ever, so
    /// tests that jam or cancel a running scan run only where CORVANTIA_SANE_FAULT_TESTS is set.
    static bool MayEndScansEarly() { return std::getenv("CORVANTIA_SANE_FAULT_TESTS") != nullptr; }

    /// Leaves the machine without scanners.
    static void NoScanners() { std::ofstream(Folder() / "dll.conf").flush(); }

private:
    static std::filesystem::path Folder()
    {
        const char* folder = std::getenv("SANE_CONFIG_DIR");
        return folder ? folder : "";
    }
};

} // namespace corvantia::testing
