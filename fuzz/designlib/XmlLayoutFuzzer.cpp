#include "designlib/layout/XmlLayoutFile.h"

#include <cstddef>
#include <cstdint>

/// Reads any bytes as a layout and decodes every lettering's text, as the layout builder does before it builds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::CXmlLayoutFile layout;
    layout.SetBuffer(data, size);
    layout.Parse();
    for (int i = 0; i < layout.GetDesignCount(); ++i) {
        const corvantia::CLayoutDesign& design = *layout.GetDesign(i);
        for (int j = 0; j < design.GetLetteringCount(); ++j)
            (void)corvantia::CXmlLayoutFile::DecodedText(*design.GetLettering(j));
    }
    return 0;
}
