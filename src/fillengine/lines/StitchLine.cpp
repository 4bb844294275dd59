/*
 * Gives a stitch line its defaults: a row that lays nothing, row ends read from the region's
 * boundary, and pull compensation. Compensation gathers one signed change of length from
 * percentages, then offsets, then passes it through the cap, the floor and the column width limits
 * before splitting it evenly over both ends. The percentages and offsets follow the design's axes
 * while rows lie in fill space, so unequal x and y values need the row mapped through the graph.
 */
#include "fillengine/lines/StitchLine.h"

#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include <cmath>
#include <limits>

namespace corvantia {

CStitchLine::~CStitchLine() = default;

int CStitchLine::StitchRow(CFillGraph*, CGraphRegion*, double, double, double, int, int, int, int, const double*)
{
    return 1;
}

int CStitchLine::IsPullCompensated() const
{
    // MaxPullComp is left out because it only caps a change that the other settings produce.
    return XPullComp != 100.0 || YPullComp != 100.0 || XPullOffset != 0.0 || YPullOffset != 0.0 || MinColWidth != 0.0
        || MaxColWidth != 0.0 || (SmallColumnPullComp && SmallColumnPullScale != 100.0);
}

void CStitchLine::GetRowEnd(CPoint2D& out, CFillGraph*, CGraphRegion* region, int side, double y)
{
    out = side == kLeftSide ? region->LeftPointAt(y) : region->RightPointAt(y);
}

double CStitchLine::RowAngle(CFillGraph* graph, double x0, double x1, double y, int edgeA, int edgeB) const
{
    const double low = std::min(x0, x1);
    const double high = std::max(x0, x1);
    const CPoint2D a = graph->MapPoint(CPoint2D(x0, y), edgeA, edgeB, low, high, nullptr);
    const CPoint2D b = graph->MapPoint(CPoint2D(x1, y), edgeA, edgeB, low, high, nullptr);
    const CPoint2D d = b - a;
    // Ends that map to one point have no direction, so the angle falls back to 0.
    return d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
}

void CStitchLine::ApplyPullCompensation(CFillGraph* graph, double& x0, double& x1, double y, int edgeA, int edgeB)
{
    const double width = std::fabs(x1 - x0);
    double hx = XPullComp;
    double hy = YPullComp;
    // Narrow rows get their percentages scaled; the others have a floor that the compensation never falls below.
    constexpr double kNoFloor = -std::numeric_limits<double>::max();
    double floor = kNoFloor;
    if (SmallColumnPullComp && width < SmallColumnWidth) {
        hx *= SmallColumnPullScale / 100.0;
        hy *= SmallColumnPullScale / 100.0;
    } else {
        // With small columns on at scale 110 and width 20, a 110 percent setting gives rows just
        // under 20 about 4.2. A row of 30 alone would get 3, so the floor, (121 - 100) * 20 / 100
        // = 4.2, lifts it to match.
        floor = 0.0;
    }
    const auto growFloor = [&](double amount) {
        if (floor != kNoFloor)
            floor += amount;
    };
    double t = 0.0;
    if (hx == hy) {
        // Rows at 100 percent stay as they are: the floor only follows a percentage that changes something.
        if (hx != 100.0) {
            t = width * (hx - 100.0) / 100.0;
            growFloor((hx * SmallColumnPullScale / 100.0 - 100.0) * SmallColumnWidth / 100.0);
        }
    } else {
        const double theta = RowAngle(graph, x0, x1, y, edgeA, edgeB);
        const double e = std::fabs(std::cos(theta)) * hx + std::fabs(std::sin(theta)) * hy;
        t = width * (e - 100.0) / 100.0;
        growFloor((e * SmallColumnPullScale / 100.0 - 100.0) * SmallColumnWidth / 100.0);
    }
    if (YPullOffset != XPullOffset) {
        const double theta = RowAngle(graph, x0, x1, y, edgeA, edgeB);
        const double a = 2.0 * (std::fabs(std::cos(theta)) * XPullOffset + std::fabs(std::sin(theta)) * YPullOffset);
        t += a;
        growFloor(a);
    } else if (XPullOffset != 0.0) {
        t += 2.0 * XPullOffset;
        growFloor(2.0 * XPullOffset);
    }
    if (MaxPullComp != 0.0 && t > 2.0 * MaxPullComp)
        t = 2.0 * MaxPullComp;
    // Applied after the cap, so the floor can lift the change above twice MaxPullComp.
    if (floor > 0.0 && floor > t)
        t = floor;
    const double d = t + width;
    if (MinColWidth != 0.0 && d < MinColWidth)
        t += MinColWidth - d;
    else if (MaxColWidth != 0.0 && d > MaxColWidth)
        t -= d - MaxColWidth;
    if (t == 0.0)
        return;
    // A shrink larger than the row would make its ends cross, so the row collapses to its
    // midpoint.
    if (width + t < 0.0) {
        x0 = x1 = 0.5 * (x0 + x1);
        return;
    }
    const double half = t / 2.0;
    if (x1 > x0) {
        x0 -= half;
        x1 += half;
    } else {
        x0 += half;
        x1 -= half;
    }
}

} // namespace corvantia
