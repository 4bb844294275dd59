#include "artwork/vector/VectorConversion.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// Reads any bytes as an SVG drawing: the XML, styles, definitions, transformations, path data and colours, the
/// placement and the building of vector objects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    static const CPrjDefaults defaults;
    CVectorDesign design;
    CVectorConversion conversion;
    conversion.ImportSVG(std::vector<std::uint8_t>(data, data + size), design, defaults);
    return 0;
}
