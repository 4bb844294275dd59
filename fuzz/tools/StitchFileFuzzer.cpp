// Random bytes read as a ".xxx" stitch file, its head and its stitches turned into blocks.
#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/StitchFile.h"

#include "tools/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const corvantia::fuzzing::FuzzFile file(data, size, ".xxx");
    corvantia::kestrol::RefInfo info;
    corvantia::kestrol::ReadStitchFileInfo(file.Path(), info);
    corvantia::kestrol::CRefDesign design;
    corvantia::kestrol::LoadStitchFile(design, file.Path());
    return 0;
}
