// Random bytes read as a font pack: numbered designs looked up in its narrow or wide size table and loaded from
// memory.
#include "platform/host/Prompts.h"
#include "tools/blockconverter/design/RefDesign.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

/// A folder of this process holding the pack, made once.
const std::filesystem::path& PackFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = "/tmp/corvantia-fuzz-pack-" + std::to_string(::getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::RecordingPrompts prompts;
    const corvantia::ThreadPromptsScope scope(prompts);
    const std::filesystem::path pack = PackFolder() / "hfont.pak";
    if (std::FILE* file = std::fopen(pack.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    for (const char* name : {"0.ref", "65.ref", "300.ref", "70000.ref"}) {
        std::string path = (PackFolder() / name).string();
        corvantia::kestrol::CRefDesign design;
        design.LoadRefFromPack(path);
    }
    std::filesystem::remove(pack);
    return 0;
}
