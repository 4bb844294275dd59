// Every test program gets user folders of its own, made before anything else runs and removed when it ends.
// Test programs run side by side, and settings, styles or patterns written by one must never be read by another
// or by the user's own copy of the program.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Plain characters, not a string object: this runs before the program's own objects are made and after they are
// gone.
char g_root[] = "/tmp/corvantia-test-user-XXXXXX";

void RemoveFolders()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

__attribute__((constructor(101))) void MakePrivateUserFolders()
{
    if (!::mkdtemp(g_root))
        return;
    const std::filesystem::path root = g_root;
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
             std::pair{"XDG_CACHE_HOME", "cache"}}) {
        std::error_code ignored;
        std::filesystem::create_directories(root / folder, ignored);
        ::setenv(variable, (root / folder).c_str(), 1);
    }
    // Scanners are looked for only in a configuration of the program's own, which names none until a test sets up
    // the test scanner: no test reaches a scanner of the machine it runs on.
    std::error_code ignored;
    std::filesystem::create_directories(root / "sane", ignored);
    if (std::FILE* noScanners = std::fopen((root / "sane" / "dll.conf").c_str(), "w"))
        std::fclose(noScanners);
    ::setenv("SANE_CONFIG_DIR", (root / "sane").c_str(), 1);
    std::atexit(RemoveFolders);
}

} // namespace
