// Any bytes as a ".fdr", ".fmc", ".zsk" or ".dst" file at a path, read the way the program imports them: every
// reader answers, gives expanded bytes that read without fault, and no more of them than the file can stand for.
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/disks/zsk/ZskDisk.h"
#include "formats/exp/ExpFile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace corvantia;

// No record of these formats stands for more than two expanded records of four bytes each.
constexpr std::size_t kMostExpandedPerFileByte = 8;
constexpr std::size_t kSlack = 16;

void ReadThrough(CFDisk& disk, const std::filesystem::path& path, std::size_t fileSize)
{
    std::vector<std::uint8_t> expanded, condensed;
    const CIXDirEntry file(path.string(), 0, 0, 0);
    disk.ReadDesign(0, expanded, condensed, file, true);
    if (expanded.size() > kMostExpandedPerFileByte * fileSize + kSlack || !condensed.empty())
        std::abort();
    std::vector<CExpandedPoint> points;
    if (ReadExpStitches(expanded, points) == ExpReadFault::Truncated)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("fuzz-machine-file-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CBarFDR fdr;
    ReadThrough(fdr, path, size);
    CBarFMC fmc;
    ReadThrough(fmc, path, size);
    CZSK zsk;
    ReadThrough(zsk, path, size);
    CTajimaFD tajima;
    ReadThrough(tajima, path, size);
    return 0;
}
