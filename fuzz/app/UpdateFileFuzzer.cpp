// Any bytes as an update data file of every kind: the version is "0" or two numbers with a point.
#include "app/shell/UpdateFileVersion.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("corvantia-update-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Rsa");
    for (const char* name : {"OruApp01.csa", "OruAppC0.rsa"})
        std::ofstream(folder / "Rsa" / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (int kind : {1, 192}) {
        const std::string version = corvantia::GetUpdateFileVersion(kind, folder);
        if (version != "0" && version.find('.') == std::string::npos)
            std::abort();
    }
    return 0;
}
