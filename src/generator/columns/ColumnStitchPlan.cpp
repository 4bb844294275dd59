#include "generator/columns/ColumnGenerator.h"

#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Every column is sewn across at least twice: once towards the exit and once back over it.
constexpr double kCoverPasses = 2.0;

/// Twice the area enclosed by rail A and rail B walked backwards, as one closed outline.
double DoubledStripArea(const CStitchPath& railA, const CStitchPath& railB)
{
    double sum = 0.0;
    CPoint2D previous = railB.FirstPoint();
    const auto add = [&](const CPoint2D& p) {
        sum += CrossProduct(previous, p);
        previous = p;
    };
    for (int i = 0; i < railA.PointCount(); ++i)
        add(railA.Point(i));
    for (int i = railB.PointCount() - 1; i >= 0; --i)
        add(railB.Point(i));
    return std::fabs(sum);
}

/// How many steps of `step` cover `length`; none for a step that is switched off.
double StepsAlong(double length, double step)
{
    return step > 0.0 ? length / step : 0.0;
}

/// The shorter of two lengths, either of which may be switched off by 0.
double ShorterSetLength(double a, double b)
{
    if (!(a > 0.0))
        return b;
    return b > 0.0 ? std::min(a, b) : a;
}

} // namespace

double CColumnGenerator::PlannedStitches(const CStitchPath& railA, const CStitchPath& railB) const
{
    const double length = std::max(railA.GetTotalLength(), railB.GetTotalLength());
    const double rungs = length / m_stitchSpacing;
    // Rungs cut into pieces, by the column's own split or at the longest stitch the machine sews, add a piece
    // per piece length of every rung: together the strip's area over the rung spacing and the piece length.
    const double piece = ShorterSetLength(PieceLength(), Record().m_nValue7);
    const double pieces = StepsAlong(DoubledStripArea(railA, railB) / 2.0 / m_stitchSpacing, piece);
    double planned = kCoverPasses * (rungs + pieces);

    const int underlays = (m_primaryUnderlay != ColumnUnderlay::kNone) + (m_secondaryUnderlay != ColumnUnderlay::kNone);
    if (underlays > 0)
        planned += underlays * (StepsAlong(length, m_underlaySpacing) + StepsAlong(length, m_underlayStitchLength));
    return planned;
}

} // namespace corvantia
