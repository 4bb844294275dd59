/*
 * Answers geometry questions about records by their index and grows the output at its end, in call
 * order.
 */
#include "tools/density/StitchList.h"

#include "tools/density/DensityGeometry.h"

namespace corvantia::tools::density {

double StitchList::AngleAt(std::int32_t j) const
{
    // Reads the records on both sides, so j must lie between 1 and Count() - 2.
    return AngleBetweenSegments(PosF(j - 1), PosF(j), PosF(j), PosF(j + 1));
}

double StitchList::Distance(std::int32_t a, std::int32_t b) const
{
    return density::Distance(Pos(a), Pos(b));
}

int StitchOutput::AppendRecords(const FlatStitch* records, std::int32_t n)
{
    if (n <= 0)
        return 0;
    m_records.insert(m_records.end(), records, records + n);
    return n;
}

void StitchOutput::CopyRange(const StitchList& list, std::int32_t first, std::int32_t last)
{
    for (std::int32_t k = first; k < last; ++k)
        AppendRecord(list[k]);
}

void StitchOutput::AppendRoundedStitch(PlanePoint at)
{
    // Halves go towards positive infinity: 2.5 becomes 3 and -2.5 becomes -2.
    AppendRecord(FlatStitch{0, float(std::floor(at.x + 0.5)), float(std::floor(at.y + 0.5))});
}

} // namespace corvantia::tools::density
