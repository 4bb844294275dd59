// Random bytes read as a REF design file: its quick head read, the file load (which hands files without the REF
// signature to the object design loader) and the load from memory that font packs use.
#include "platform/host/Prompts.h"
#include "tools/blockconverter/design/RefDesign.h"
#include "tools/blockconverter/files/RefFile.h"

#include "tools/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::RecordingPrompts prompts;
    const corvantia::ThreadPromptsScope scope(prompts);
    const corvantia::fuzzing::FuzzFile file(data, size, ".ref");
    corvantia::kestrol::RefInfo info;
    corvantia::kestrol::ReadRefInfo(file.Path(), info);
    corvantia::kestrol::CRefDesign design;
    design.LoadRef(file.Path());
    design.LoadRefImage({data, size});
    return 0;
}
