// Any bytes as a condensed file read into design objects: the conversion ends, and every object it makes has
// finite points within a kilometre of the origin (symbols may be placed scaled up, but no further).
#include "formats/dav/CondensedFile.h"
#include "objects/columns/Column.h"
#include "objects/condensed/DavToWf.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/fills/FillClasses.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/RunClasses.h"

#include <cmath>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace corvantia;
    constexpr double kFarthest = 10'000'000.0 * 1.5;
    // Stored symbols copy their objects through the class archive.
    static const bool registered = (RegisterDesignCoreClasses(), RegisterRunClasses(), RegisterColumnClasses(),
        RegisterFillClasses(), RegisterMachineFunctionClasses(), true);
    (void)registered;
    const CondensedList records = ReadDavBytes(std::span(data, size));
    CDesign design;
    CDavToWf converter;
    // Stitch generation is exercised by the object tests; here the outlines alone are built.
    converter.SetGenerateStitches(false);
    converter.ConvertList(records, design, CDavToWf::kWholeNoLink);
    for (const auto& child : design.Children()) {
        std::vector<DigitizePoint*> points;
        child->GetAllPointLists(points);
        for (const DigitizePoint* point : points)
            if (!(std::abs(point->GetX()) <= kFarthest) || !(std::abs(point->GetY()) <= kFarthest))
                std::abort();
    }
    return 0;
}
