#include "fillengine/segments/Segment.h"

#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/segments/ArcFillSegment.h"
#include "fillengine/segments/Column2Segment.h"
#include "fillengine/segments/FillSegment.h"
#include "fillengine/transform/SGCurve.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Relative margin by which an edge must lie left of a point before IsInside may pass it over.
constexpr double kLeftOfPoint = 1e-9;

double RightEnd(const CSegment::EdgeBins& edge)
{
    return std::max(edge.start.x, edge.end.x);
}

constexpr double kOpenRange = std::numeric_limits<double>::max();
/// Side points closer than this to the chord's start do not tell on which side the side runs.
constexpr double kSideProbe = 2.0;
/// Samples taken per unit of the longer side when a band's width is measured.
constexpr double kWidthSamplesPerUnit = 0.25;

void Apply(const CAffineTransformation& t, double& x, double& y)
{
    CPoint2D p(x, y);
    t.TransformPoint(p);
    x = p.x;
    y = p.y;
}

} // namespace

CSegment::CSegment() = default;
CSegment::~CSegment() = default;

void CSegment::CalcWireframe(double& x, double& y)
{
    mapping->CalcWireframe(x, y);
    Apply(rowTransform, x, y);
}

void CSegment::CalcStitch(double& x, double& y)
{
    Apply(rowInverse, x, y);
    mapping->CalcStitch(x, y);
}

bool CSegment::IsCurved() const
{
    return mapping && mapping->effect && mapping->effect->IsCurved();
}

bool CSegment::IsCustDens() const
{
    return mapping && mapping->custDens;
}

CPoint2D CSegment::GetRowDirectionAt(const CPoint2D& at)
{
    double x = at.x;
    double y = at.y;
    mapping->CalcWireframe(x, y);
    Apply(rowTransform, x, y);
    x += 1.0;
    Apply(rowInverse, x, y);
    mapping->CalcStitch(x, y);
    return CPoint2D(x, y) - at;
}

std::vector<CPoint2D> CSegment::Positions(const std::vector<CRegionPoint*>& side) const
{
    std::vector<CPoint2D> points;
    points.reserve(side.size());
    for (const CRegionPoint* p : side)
        points.push_back(p->position);
    return points;
}

void CSegment::BuildMapping(CSegment* prev, int backward, int forceFan)
{
    if (prev) {
        if (backward)
            y1 = prev->y0;
        else
            y0 = prev->y1;
    } else if (backward) {
        y1 = 0.0;
    } else {
        y0 = 0.0;
    }
    if (secondSide.empty()) {
        if (!prev) {
            y0 = -kOpenRange;
            y1 = 0.0;
        } else if (backward) {
            y0 = -kOpenRange;
        } else {
            y1 = kOpenRange;
        }
        BuildStraight(prev, backward);
        return;
    }

    // The band's width and whether its cross lines tangle, sampled at matching fractions of both sides.
    CSGCurve first;
    CSGCurve second;
    first.SetPoints(Positions(firstSide));
    second.SetPoints(Positions(secondSide));
    const double longer = std::max(first.TotalLength(), second.TotalLength());
    const int n = static_cast<int>(std::floor(kWidthSamplesPerUnit * longer));
    double width = 0.0;
    int crossings = 0;
    CPoint2D lastA;
    CPoint2D lastB;
    for (int i = 0; n > 0 && i <= n; ++i) {
        CPoint2D a;
        CPoint2D b;
        first.PointAtLength(a, first.TotalLength() * i / n);
        second.PointAtLength(b, second.TotalLength() * i / n);
        width = std::max(width, a.Distance(b));
        if (i > 0 && SegmentsCross(&a, &b, &lastA, &lastB))
            ++crossings;
        lastA = a;
        lastB = b;
    }
    if (!forceFan && ChoosesColumn(width, crossings))
        BuildColumn(backward);
    else
        BuildFan(backward);
}

bool CSegment::ChoosesColumn(double width, int crossings)
{
    const CPoint2D s1 = firstSide.front()->position;
    const CPoint2D s2 = secondSide.front()->position;
    const CPoint2D e1 = firstSide.back()->position;
    const CPoint2D e2 = secondSide.back()->position;
    // A band closed on itself ends at the rung it starts from: its rows can only follow it as a column.
    if (s1 == e1 && s2 == e2 && firstSide.size() > 2 && secondSide.size() > 2)
        return true;
    double t;
    double s;
    CPoint2D meeting;
    SegmentIntersection(t, s, meeting, s1.x, s1.y, s2.x, s2.y, e1.x, e1.y, e2.x, e2.y);
    const auto near = [](double f) { return f >= kRungMeetLow && f <= kRungMeetHigh; };
    if (near(t) || near(s))
        return true;
    const CPoint2D startRung = s2 - s1;
    const CPoint2D endRung = e2 - e1;
    if (CrossProduct(startRung, endRung) > kParallelDeterminant && t != kOpenRange && IsInside(meeting))
        return true;
    const double dirs[2] = {startRung.x, startRung.y};
    return crossings == 0 && width < kColumnWidth && VectorAngle(dirs, endRung.x, endRung.y) > kColumnTurn;
}

void CSegment::BuildStraight(CSegment* prev, int backward)
{
    auto straight = std::make_unique<CFillSegment>();
    CFillSegment& m = *straight;
    const CPoint2D first = firstSide.front()->position;
    const CPoint2D last = firstSide.back()->position;
    const bool reversed = prev && !backward;
    m.chordStart = reversed ? last : first;
    m.chordEnd = reversed ? first : last;
    m.owner = this;
    m.xOffset = !prev ? 0.0 : (backward ? prev->startXa : startXa);
    m.rowSign = !prev || backward ? -1.0 : 1.0;
    m.endSign = prev && prev->endXb < prev->endXa ? -1.0 : 1.0;
    for (std::size_t i = 1; i < firstSide.size(); ++i) {
        const CPoint2D p = firstSide[i]->position;
        if (p == first || p == last || p.Distance(first) <= kSideProbe)
            continue;
        m.sideSign = CrossProduct(p - first, last - first) < 0.0 ? 1.0 : -1.0;
        break;
    }
    mapping = std::move(straight);
    if (backward) {
        startXa = endXb;
        startXb = endXa;
        return;
    }
    CPoint2D a = first;
    CPoint2D b = last;
    mapping->ToSegmentSpace(a);
    mapping->ToSegmentSpace(b);
    if (prev) {
        startXa = b.x;
        startXb = a.x;
    } else {
        endXa = a.x;
        endXb = b.x;
    }
}

void CSegment::BuildFan(int backward)
{
    auto fan = std::make_unique<CArcFillSegment>();
    CArcFillSegment& m = *fan;
    m.s1First = firstSide.front()->position;
    m.s1Last = firstSide.back()->position;
    m.s2First = secondSide.front()->position;
    m.s2Last = secondSide.back()->position;
    m.owner = this;
    CArcFillSegment* raw = fan.get();
    mapping = std::move(fan);
    double length = 0.0;
    raw->Setup(length);
    CPoint2D* corners = raw->mappedCorners; // first side first, last; second side first, last
    if (backward) {
        const double delta = endXb - corners[1].x;
        startXa = delta + corners[2].x;
        startXb = delta + corners[0].x;
        endXa = delta + corners[3].x;
        endXb = delta + corners[1].x;
        y0 = y1 - length;
        for (int i = 0; i < 4; ++i)
            corners[i] = corners[i] + CPoint2D(delta, y0);
    } else {
        y1 = y0 + length;
        endXb = corners[1].x;
        endXa = corners[3].x;
    }
    if (raw->startSideSign == raw->endSideSign)
        sidesAgree = 1;
}

void CSegment::BuildColumn(int backward)
{
    auto column = std::make_unique<CColumn2Segment>();
    CColumn2Segment& m = *column;
    m.owner = this;
    m.BuildRungs(secondSide, firstSide);
    // Rungs spread evenly along both sides cut across the outline where a side bends in towards the other, and
    // rows laid between them would leave the shape there. Such a column is laid again between matched side points,
    // chosen so that the rungs spread evenly between them keep inside. Where no such matching keeps every rung
    // inside, the relaid column maps no better and often worse, so the column is laid evenly after all.
    bool inside = RungsStayInside(m);
    if (!inside) {
        std::vector<int> secondMatches;
        std::vector<int> firstMatches;
        MatchSidesInside(secondMatches, firstMatches);
        m.BuildRungs(secondSide, firstSide, &secondMatches, &firstMatches);
        inside = RungsStayInside(m);
        if (!inside)
            m.BuildRungs(secondSide, firstSide);
    }
    if (backward) {
        m.MoveTo(1, endXa, y1);
        y0 = y1 - m.columnLength;
        startXa = m.rungs.front().xs;
        startXb = m.rungs.front().xe;
    } else {
        m.MoveTo(0, startXa, y0);
        y1 = y0 + m.columnLength;
        endXa = m.rungs.back().xs;
        endXb = m.rungs.back().xe;
    }
    // Where the rungs still leave the outline, the stretches outside are kept out of the rows.
    if (!inside)
        CutRungsAtOutline(m);
    mapping = std::move(column);
}

void CSegment::BuildBins()
{
    std::vector<CPoint2D> all = Positions(firstSide);
    const std::vector<CPoint2D> secondPoints = Positions(secondSide);
    all.insert(all.end(), secondPoints.begin(), secondPoints.end());
    if (all.empty())
        return;
    double minX = all.front().x, minY = all.front().y, maxX = minX, maxY = minY;
    for (const CPoint2D& p : all) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    binBox[0] = static_cast<int>(minX - 1.0);
    binBox[1] = static_cast<int>(minY - 1.0);
    binBox[2] = static_cast<int>(maxX + 1.0);
    binBox[3] = static_cast<int>(maxY + 1.0);
    const auto bandsOf = [this](double height) {
        const int count = static_cast<int>(1.0 + (binBox[3] - binBox[1]) / height);
        return std::vector<std::vector<EdgeBins>>(static_cast<std::size_t>(std::max(count, 1)));
    };
    bins = bandsOf(binHeight);
    insideBands = bandsOf(kInsideBandHeight);
    const auto addTo = [this](std::vector<std::vector<EdgeBins>>& bands, double height, const EdgeBins& edge) {
        int from = static_cast<int>(std::floor((edge.start.y - binBox[1]) / height));
        int to = static_cast<int>(std::floor((edge.end.y - binBox[1]) / height));
        if (from > to)
            std::swap(from, to);
        for (int i = std::max(from, 0); i <= std::min(to, static_cast<int>(bands.size()) - 1); ++i)
            bands[static_cast<std::size_t>(i)].push_back(edge);
    };
    const auto add = [&](CPoint2D a, CPoint2D b, int side) {
        addTo(bins, binHeight, {a, b, side});
        addTo(insideBands, kInsideBandHeight, {a, b, side});
    };
    // The closed outline: along the first side, back along the second side, and home to the first side's start.
    const std::vector<CPoint2D> firstPoints = Positions(firstSide);
    for (std::size_t i = 1; i < firstPoints.size(); ++i)
        add(firstPoints[i - 1], firstPoints[i], 0);
    CPoint2D at = firstPoints.back();
    for (auto it = secondPoints.rbegin(); it != secondPoints.rend(); ++it) {
        add(at, *it, 1);
        at = *it;
    }
    add(at, firstPoints.front(), 1);
    // Rightmost edges first: IsInside stops at the first edge that lies wholly left of the point.
    for (std::vector<EdgeBins>& band : insideBands)
        std::stable_sort(
            band.begin(), band.end(), [](const EdgeBins& a, const EdgeBins& b) { return RightEnd(a) > RightEnd(b); });
}

int CSegment::IsInside(const CPoint2D& p)
{
    if (bins.empty())
        BuildBins();
    if (insideBands.empty())
        return 0;
    // Every edge that spans p's height lies in p's band, whatever the bands' height.
    const int band = static_cast<int>(std::floor((p.y - binBox[1]) / kInsideBandHeight));
    if (band < 0 || band >= static_cast<int>(insideBands.size()))
        return 0;
    int sum = 0;
    for (const EdgeBins& edge : insideBands[static_cast<std::size_t>(band)]) {
        // An edge whose right end lies left of p, beyond any rounding of the crossing below, cannot count.
        if (RightEnd(edge) < p.x - kLeftOfPoint * (1.0 + std::abs(p.x)))
            break;
        if (edge.start.y == edge.end.y)
            continue;
        const double low = std::min(edge.start.y, edge.end.y);
        const double high = std::max(edge.start.y, edge.end.y);
        if (p.y < low || p.y > high)
            continue;
        const double x
            = edge.start.x + (p.y - edge.start.y) / (edge.end.y - edge.start.y) * (edge.end.x - edge.start.x);
        if (p.x > x)
            continue;
        if (edge.start.y < p.y)
            ++sum;
        else if (edge.end.y < p.y)
            --sum;
    }
    return sum % 2 != 0 ? sum : 0;
}

} // namespace corvantia
