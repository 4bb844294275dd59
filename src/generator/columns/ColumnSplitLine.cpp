#include "generator/columns/ColumnGenerator.h"

#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "geometry/points/VectorMath.h"

#include <cmath>

namespace corvantia {

double CColumnGenerator::GetPieceSpacing() const
{
    return Context().StitchLength();
}

void CColumnGenerator::StitchSplitLine(CPoint2D a, CPoint2D b, CPoint2D c, double spacing, const std::uint8_t* table,
    int index, int count, bool forward, const CPoint2D* reference)
{
    const int position = count == 0 ? 0 : (index >= count ? index % count : index);
    const double length = a.Distance(b);
    if (length == 0.0 || !(spacing > 0.0) || !std::isfinite(length))
        return;

    double u = length / 2.0;
    if (reference) {
        u = reference->Distance(a);
        if (DotProduct(*reference - a, b - a) < 0.0)
            u = -u;
    }
    double shift = count == 0 ? 0.0 : table[position] * spacing / count;
    if (m_edgeFlag)
        shift /= 2.0;
    if (forward) {
        u += shift;
    } else {
        u -= shift;
        if (u < 0.0)
            u += spacing;
    }
    const double first = u - std::floor(u / spacing) * spacing;
    const double cuts = std::floor((length - first) / spacing);

    Splitter().SetMode(0);
    const double minimum = Context().MinStitchLength();
    const CPoint2D start = CurrentPoint();
    const CPoint2D towards = c - start;
    const double reach = VectorLength(towards);
    bool placedOne = false;
    if (reach > 0.0 && cuts >= 0.0 && cuts < 1e6) {
        const int n = static_cast<int>(cuts);
        for (int i = 0; i <= n; ++i) {
            const CPoint2D x = start + ((first + i * spacing) / reach) * towards;
            if (!placedOne && !(x.Distance(start) > minimum || !Started()))
                continue;
            if (i == n && !(c.Distance(x) >= minimum))
                continue;
            AppendRun(x, StitchCode::kPlainEnd);
            placedOne = true;
        }
    }
    AppendRun(c, StitchCode::kPlainEnd);
}

} // namespace corvantia
