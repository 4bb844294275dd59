// Checks of a back-and-forth row piece: its ends, its corners, its first row and its last stitch.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "tools/blockconverter/records/Rounding.h"

#include <cmath>

namespace corvantia::kestrol {

namespace {

/// The end turn may differ from the mean of the next two by 20 degrees.
constexpr double kEndTurnTolerance = 0.34906585044444444;
/// The end row may be up to 1.8 times as long or short as the mean of the next two.
constexpr double kEndRowFactor = 1.8;
constexpr double kFirstRowSpread = 8.0;
constexpr double kFirstRowSpreadShort = 5.0;
/// The last stitch bends away when the angle at its start is below 160 degrees.
constexpr double kLastStitchAngle = 2.7925268035555555;
/// The end checks look at five turning points, the first-row checks at seven and five.
constexpr std::size_t kEndPoints = 5;
constexpr std::size_t kFirstRowPoints = 7;
constexpr std::size_t kFirstRowPointsShort = 5;

tools::PlanePoint PlaneOf(const RunPoint& p)
{
    return {double(p.x), double(p.y)};
}

tools::IntPoint IntOf(const RunPoint& p)
{
    return {p.x, p.y};
}

int Sign(double v)
{
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

double Distance(tools::PlanePoint a, tools::PlanePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double SpreadFromFirstRow(const RunPointList& points, std::size_t last)
{
    double sum = 0.0;
    for (std::size_t i = 2; i <= last; ++i)
        sum += tools::PointLineDistance(IntOf(points[i]), IntOf(points[0]), IntOf(points[1]));
    return sum;
}

} // namespace

int StitchAnalyser::RowEndBad(const RunPointList& points, int at)
{
    // Too few turning points to compare the end with: the end cannot be told from the middle, and stays.
    if (points.size() < kEndPoints || at < 0 || std::size_t(at) >= points.size())
        return 0;
    const int step = at == 0 ? 1 : -1;
    tools::PlanePoint p[kEndPoints];
    for (std::size_t k = 0; k < kEndPoints; ++k) {
        const int index = at + step * int(k);
        if (index < 0 || std::size_t(index) >= points.size())
            return 0;
        p[k] = PlaneOf(points[std::size_t(index)]);
    }
    const double a1 = tools::VertexAngle(p[0], p[1], p[2]);
    const double a2 = tools::VertexAngle(p[1], p[2], p[3]);
    const double a3 = tools::VertexAngle(p[2], p[3], p[4]);
    if (!tools::AnglesClose(std::fabs(a1), (std::fabs(a2) + std::fabs(a3)) / 2.0, kEndTurnTolerance))
        return 1;
    if (Sign(a1) == Sign(a2))
        return 1;
    const double d1 = Distance(p[0], p[1]), d2 = Distance(p[1], p[2]), d3 = Distance(p[2], p[3]);
    if (!tools::LengthsAlike(d1, (d2 + d3) / 2.0, kEndRowFactor))
        return 1;
    return 0;
}

void StitchAnalyser::TrimAtCorner(RunPointList& points, int& end)
{
    const int n = int(points.size());
    auto midpoint = [&](int i, int j) {
        return tools::IntPoint{(points[i].x + points[j].x) / 2, (points[i].y + points[j].y) / 2};
    };
    for (int i = 3; i < n - 4; ++i) {
        const tools::IntPoint m1 = midpoint(i - 3, i - 2), m2 = midpoint(i + 3, i + 4);
        const tools::IntPoint a = IntOf(points[i]), b = IntOf(points[i + 1]);
        if (tools::TriangleOrientation(m1, a, b) == tools::TriangleOrientation(m2, a, b)) {
            end = points[i].stitchIndex;
            points.resize(std::size_t(i + 1));
            return;
        }
    }
}

int StitchAnalyser::PointsOnFirstRow(const RunPointList& points)
{
    if (points.size() < kFirstRowPoints)
        return 0;
    return SpreadFromFirstRow(points, kFirstRowPoints - 1) < kFirstRowSpread ? 1 : 0;
}

int StitchAnalyser::PointsOnFirstRowShort(const RunPointList& points)
{
    if (points.size() < kFirstRowPointsShort)
        return 0;
    return SpreadFromFirstRow(points, kFirstRowPointsShort - 1) < kFirstRowSpreadShort ? 1 : 0;
}

int StitchAnalyser::LastStitchBends(int e) const
{
    if (e < 2 || std::size_t(e) >= stitches.size())
        return 0;
    auto rounded = [this](int i) {
        return tools::PlanePoint{double(RoundToShort(stitches[i].x)), double(RoundToShort(stitches[i].y))};
    };
    return std::fabs(tools::VertexAngle(rounded(e), rounded(e - 1), rounded(e - 2))) < kLastStitchAngle ? 1 : 0;
}

} // namespace corvantia::kestrol
