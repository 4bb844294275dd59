#include "archive/xml/XmlReadArchive.h"
#include "styles/StyleDefaults.h"

#include <cstddef>
#include <cstdint>

/// Reads a design's parameter groups from an XML document whose root holds them, as a design file or a group
/// file keeps them, and applies the base groups to the style.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvantia::CXmlReadArchive xml(data, size, corvantia::XmlEncodingHint::Utf8);
    corvantia::CStyleDefaults style;
    style.SerializeSubStyles("Style", xml);
    return 0;
}
