#include "fillengine/segments/Column2Segment.h"

#include "fillengine/edgefill/EdgeFillTransformation.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/segments/Segment.h"
#include "fillengine/transform/FillEffects.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace corvantia {

namespace {

/// Matched pieces shorter than this are taken from their start.
constexpr double kShortPiece = 0.05;
constexpr double kNoLength = 0.00001;
/// Where the column is measured when its centre line runs longer than both sides: this far from the short side.
constexpr double kLongSideShare = 0.85;
/// A column whose centre line moves across its rungs by less than this share of its length is a sliver lying
/// along its rungs rather than a band across them.
constexpr double kSliverAdvance = 0.25;

std::vector<double> RunningLengths(const std::vector<CPoint2D>& side)
{
    std::vector<double> sums = {0.0};
    for (std::size_t i = 1; i < side.size(); ++i)
        sums.push_back(sums.back() + side[i].Distance(side[i - 1]));
    return sums;
}

/// The point at a length along a side, and the index of the last side point at or before it.
CPoint2D PointAtLength(const std::vector<CPoint2D>& side, const std::vector<double>& sums, double target, int& index)
{
    for (std::size_t i = 1; i < side.size(); ++i) {
        if (sums[i] < target && i + 1 < side.size())
            continue;
        index = static_cast<int>(i) - 1;
        const double piece = sums[i] - sums[i - 1];
        const double f = piece > kNoLength ? (target - sums[i - 1]) / piece : 0.0;
        if (piece <= kNoLength || f <= 0.0)
            return side[i - 1];
        if (f >= 1.0) {
            index = static_cast<int>(i);
            return side[i];
        }
        return side[i - 1] + f * (side[i] - side[i - 1]);
    }
    index = 0;
    return side.front();
}

/// Interpolates between two running sums by the fraction along one piece.
double Interpolated(const std::vector<double>& sums, std::size_t piece, double f)
{
    return sums[piece] + f * (sums[piece + 1] - sums[piece]);
}

std::vector<CPoint2D> Positions(const std::vector<CRegionPoint*>& chain)
{
    std::vector<CPoint2D> points;
    points.reserve(chain.size());
    for (const CRegionPoint* p : chain)
        points.push_back(p->position);
    return points;
}

/// How far the middle of a rung moves across the rungs from one rung to the next: the part of its step that is
/// square to the two rungs' mean direction.
double MiddleAdvance(const CColumn2Segment::ScanStruct& from, const CColumn2Segment::ScanStruct& to)
{
    const CPoint2D step = (to.p1 + 0.5 * (to.p2 - to.p1)) - (from.p1 + 0.5 * (from.p2 - from.p1));
    const CPoint2D along = (from.p2 - from.p1) + (to.p2 - to.p1);
    const double length = std::hypot(along.x, along.y);
    if (length <= kNoLength)
        return std::hypot(step.x, step.y);
    return std::fabs(step.x * along.y - step.y * along.x) / length;
}

} // namespace

CColumn2Segment::~CColumn2Segment()
{
    for (Region* r : activeRegions)
        delete r;
    for (Region* r : doneRegions)
        delete r;
}

void CColumn2Segment::BuildRungs(const std::vector<CRegionPoint*>& second, const std::vector<CRegionPoint*>& first,
    const std::vector<int>* secondMatches, const std::vector<int>* firstMatches)
{
    BuildRungs(Positions(second), Positions(first), secondMatches, firstMatches);
}

void CColumn2Segment::BuildRungs(const std::vector<CPoint2D>& secondIn, const std::vector<CPoint2D>& firstIn,
    const std::vector<int>* secondMatches, const std::vector<int>* firstMatches)
{
    std::vector<CPoint2D> second = secondIn;
    std::vector<CPoint2D> first = firstIn;
    if (second.empty() || first.empty())
        throw std::invalid_argument("column side without points");
    if (second.size() == 1)
        second.push_back(second.front());
    if (first.size() == 1)
        first.push_back(first.front());
    const std::vector<double> sumsA = RunningLengths(second);
    const std::vector<double> sumsB = RunningLengths(first);
    const double la = sumsA.back();
    const double lb = sumsB.back();

    // Matched points pair up pieces of the two sides; the longer piece of each pair sets the rung count. The
    // sides' own running sums are kept as lengths from each side's start, where the first match lies, so that a
    // rung's target is a length along its whole side.
    const bool matched
        = secondMatches && firstMatches && secondMatches->size() >= 2 && secondMatches->size() == firstMatches->size();
    std::vector<double> larger = {0.0};
    std::vector<double> pieceA = {0.0};
    std::vector<double> pieceB = {0.0};
    if (matched) {
        for (std::size_t m = 1; m < secondMatches->size(); ++m) {
            const double a = sumsA.at((*secondMatches)[m]) - sumsA.at((*secondMatches)[m - 1]);
            const double b = sumsB.at((*firstMatches)[m]) - sumsB.at((*firstMatches)[m - 1]);
            larger.push_back(larger.back() + std::max(a, b));
            pieceA.push_back(sumsA.at((*secondMatches)[m]));
            pieceB.push_back(sumsB.at((*firstMatches)[m]));
        }
        pieceA[0] = sumsA.at(secondMatches->front());
        pieceB[0] = sumsB.at(firstMatches->front());
    }
    const double longest = matched ? larger.back() : std::max(la, lb);
    const int n = static_cast<int>(longest * CColumn2Segment::kRungsPerUnit + 2);

    rungs.assign(n, ScanStruct());
    std::vector<double> alongSecond(n);
    std::vector<double> alongFirst(n);
    for (int k = 0; k < n; ++k) {
        const double f = double(k) / (n - 1);
        double targetA = f * la;
        double targetB = f * lb;
        if (matched) {
            const double target = f * longest;
            std::size_t piece = 0;
            while (piece + 2 < larger.size() && larger[piece + 1] < target)
                ++piece;
            const double span = larger[piece + 1] - larger[piece];
            const double g = span < kShortPiece ? 0.0 : (target - larger[piece]) / span;
            targetA = Interpolated(pieceA, piece, g);
            targetB = Interpolated(pieceB, piece, g);
        }
        ScanStruct& rung = rungs[k];
        alongSecond[k] = targetA;
        alongFirst[k] = targetB;
        rung.p1 = PointAtLength(second, sumsA, targetA, rung.index1);
        rung.p2 = PointAtLength(first, sumsB, targetB, rung.index2);
    }
    PlaceRungX();
    MeasureColumn(la, lb);
    secondLengths = {sumsA, alongSecond};
    firstLengths = {sumsB, alongFirst};
    MapSidePoints(secondLengths, false);
    MapSidePoints(firstLengths, true);
}

void CColumn2Segment::PlaceRungX()
{
    rungs[0].xs = 0.0;
    rungs[0].xe = rungs[0].p2.Distance(rungs[0].p1);
    for (std::size_t k = 1; k < rungs.size(); ++k) {
        const ScanStruct& before = rungs[k - 1];
        ScanStruct& rung = rungs[k];
        const double width = rung.p2.Distance(rung.p1);
        CPoint2D footA;
        CPoint2D footB;
        const CPoint2D d = rung.p2 - rung.p1;
        const double dd = d.x * d.x + d.y * d.y;
        const auto foot = [&](CPoint2D p) {
            const double t = dd > 0.0 ? ((p.x - rung.p1.x) * d.x + (p.y - rung.p1.y) * d.y) / dd : 0.0;
            return rung.p1 + t * d;
        };
        footA = foot(before.p1);
        footB = foot(before.p2);
        if (before.p1.Distance(footA) < before.p2.Distance(footB)) {
            rung.xs = before.xs - footA.Distance(rung.p1);
            rung.xe = rung.xs + width;
        } else {
            rung.xe = before.xe + footB.Distance(rung.p2);
            rung.xs = rung.xe - width;
        }
    }
}

void CColumn2Segment::MeasureColumn(double secondLength, double firstLength)
{
    double centreLine = 0.0;
    double nearLong = 0.0;
    double across = 0.0;
    // The second side counts as the short one only when the first side is the shorter.
    const bool secondShort = firstLength < secondLength;
    CPoint2D previousMid;
    CPoint2D previousNear;
    for (std::size_t k = 0; k < rungs.size(); ++k) {
        const CPoint2D shortEnd = secondShort ? rungs[k].p1 : rungs[k].p2;
        const CPoint2D longEnd = secondShort ? rungs[k].p2 : rungs[k].p1;
        const CPoint2D mid = 0.5 * (rungs[k].p1 + rungs[k].p2);
        const CPoint2D near = shortEnd + kLongSideShare * (longEnd - shortEnd);
        if (k > 0) {
            centreLine += mid.Distance(previousMid);
            nearLong += near.Distance(previousNear);
            across += MiddleAdvance(rungs[k - 1], rungs[k]);
        }
        previousMid = mid;
        previousNear = near;
    }
    columnLength = centreLine >= secondLength && centreLine >= firstLength ? nearLong : centreLine;
    // Rows are laid one row spacing apart along the column's length. In a sliver between two rungs that nearly
    // lie along each other, the centre line runs along the rungs, and rows laid by its length would pile up
    // across the sliver's narrow width; there the length is how far the centre line moves across the rungs.
    const int n = RungCount();
    unevenRungs = across > 0.0 && across < kSliverAdvance * centreLine;
    reachSpacing = unevenRungs ? columnLength / (n - 1) : 0.0;
    if (unevenRungs) {
        LayRungsByAdvance();
    } else {
        for (int k = 0; k < n; ++k)
            rungs[k].y = double(k) / (n - 1) * columnLength;
    }
    rungSpacing = columnLength / (n - 1);
}

void CColumn2Segment::LayRungsByAdvance()
{
    // Each rung lies as far along the column from the one before as its middle moves across, so the rows fan out
    // where the sliver widens instead of bunching where its rungs slide along each other.
    rungs.front().y = 0.0;
    for (std::size_t k = 1; k < rungs.size(); ++k)
        rungs[k].y = rungs[k - 1].y + MiddleAdvance(rungs[k - 1], rungs[k]);
    columnLength = rungs.back().y;
}

void CColumn2Segment::MapSidePoints(const SideLengths& lengths, bool first)
{
    // A side point lies between the ends of two neighbouring rungs, and the column maps the stretch between them
    // linearly, so the point takes its place between the two rungs by how far along the side it lies from one end
    // to the other. The side outline in segment space then meets every rung at the rung's own end, and the side
    // maps back onto itself, but for a corner between two rungs, which the stretch between their ends cuts.
    const std::vector<double>& sums = lengths.points;
    const std::vector<double>& along = lengths.rungEnds;
    std::vector<CPoint2D>& out = first ? firstSidePoints : secondSidePoints;
    const auto rungPoint = [first](const ScanStruct& r) { return CPoint2D(first ? r.xe : r.xs, r.y); };
    const int count = static_cast<int>(std::max<std::size_t>(sums.size(), 2));
    out.assign(count, CPoint2D());
    out.front() = rungPoint(rungs.front());
    out.back() = rungPoint(rungs.back());
    std::size_t before = 0;
    for (int i = 1; i + 1 < static_cast<int>(sums.size()); ++i) {
        while (before + 2 < rungs.size() && along[before + 1] <= sums[i])
            ++before;
        const double span = along[before + 1] - along[before];
        const double e = span > kNoLength ? std::clamp((sums[i] - along[before]) / span, 0.0, 1.0) : 0.0;
        out[i] = rungPoint(rungs[before]) + e * (rungPoint(rungs[before + 1]) - rungPoint(rungs[before]));
    }
}

void CColumn2Segment::MoveTo(int atEnd, double x, double y)
{
    if (rungs.empty())
        throw std::invalid_argument("column without rungs");
    const ScanStruct& reference = atEnd ? rungs.back() : rungs.front();
    const double dx = x - reference.xs;
    const double dy = y - reference.y;
    for (ScanStruct& rung : rungs) {
        rung.xs += dx;
        rung.xe += dx;
        rung.y += dy;
    }
    for (CPoint2D& p : secondSidePoints)
        p = p + CPoint2D(dx, dy);
    for (CPoint2D& p : firstSidePoints)
        p = p + CPoint2D(dx, dy);
}

int CColumn2Segment::RungAt(double y, double& e) const
{
    const int a = unevenRungs ? UnevenRungAt(y, e) : EvenRungAt(y, e);
    if (reachSpacing > 0.0 && e > 1.0)
        e = 1.0 + (y - rungs[a + 1].y) / reachSpacing;
    else if (reachSpacing > 0.0 && e < 0.0)
        e = (y - rungs[a].y) / reachSpacing;
    return a;
}

int CColumn2Segment::EvenRungAt(double y, double& e) const
{
    const int last = RungCount() - 2;
    const double base = owner ? owner->y0 : rungs.front().y;
    int a = static_cast<int>(std::floor((y - base) / rungSpacing));
    a = std::clamp(a, 0, std::max(last, 0));
    e = (y - rungs[a].y) / rungSpacing;
    return a;
}

int CColumn2Segment::UnevenRungAt(double y, double& e) const
{
    // The last rung at or below y, searched among the rungs that begin a stretch; below the first and above the
    // last the end stretches reach on.
    const auto firstStart = rungs.begin() + 1;
    const auto lastStart = rungs.end() - 1;
    const auto above = std::upper_bound(
        firstStart, lastStart, y, [](double level, const ScanStruct& rung) { return level < rung.y; });
    const int a = static_cast<int>(above - rungs.begin()) - 1;
    const double span = rungs[a + 1].y - rungs[a].y;
    if (span > kNoLength)
        e = (y - rungs[a].y) / span;
    else if (y < rungs[a].y)
        e = -1.0;
    else
        e = y > rungs[a + 1].y ? 2.0 : 0.0;
    return a;
}

void CColumn2Segment::FromSegmentSpace(CPoint2D& point)
{
    if (rungs.size() < 2)
        throw std::invalid_argument("column without rungs");
    double e = 0.0;
    const int a = RungAt(point.y, e);
    const ScanStruct& r0 = rungs[a];
    const ScanStruct& r1 = rungs[a + 1];
    const CPoint2D p = r0.p1 + e * (r1.p1 - r0.p1);
    const CPoint2D q = r0.p2 + e * (r1.p2 - r0.p2);
    const double s = r0.xs + e * (r1.xs - r0.xs);
    const double t = r0.xe + e * (r1.xe - r0.xe);
    const double width = q.Distance(p);
    double dx = point.x - s;
    if (std::fabs(t - s) > kNoLength)
        dx = width / (t - s) * dx;
    point = width < kNoLength ? p : p + (dx / width) * (q - p);
}

bool CColumn2Segment::BandPoint(const CPoint2D& p, int a, CPoint2D& out) const
{
    if (a < 0 || a + 1 >= RungCount())
        return false;
    const ScanStruct& r0 = rungs[a];
    const ScanStruct& r1 = rungs[a + 1];
    // The rung through p between the two, at share e, runs from p1(e) to p2(e), both moving linearly with e:
    // p lies on it where cross(p2(e) - p1(e), p - p1(e)) vanishes, a quadratic in e.
    const auto cross = [](CPoint2D u, CPoint2D v) { return u.x * v.y - u.y * v.x; };
    const CPoint2D w0 = r0.p2 - r0.p1;
    const CPoint2D dw = (r1.p2 - r1.p1) - w0;
    const CPoint2D v0 = p - r0.p1;
    const CPoint2D dp = r1.p1 - r0.p1;
    const double c0 = cross(w0, v0);
    const double c1 = cross(dw, v0) - cross(w0, dp);
    const double c2 = -cross(dw, dp);
    std::vector<double> roots;
    if (std::fabs(c2) < kNoLength) {
        if (std::fabs(c1) > kNoLength)
            roots.push_back(-c0 / c1);
    } else {
        const double d = c1 * c1 - 4.0 * c2 * c0;
        if (d >= 0.0) {
            roots.push_back((-c1 - std::sqrt(d)) / (2.0 * c2));
            roots.push_back((-c1 + std::sqrt(d)) / (2.0 * c2));
        }
    }
    for (const double e : roots) {
        if (e < 0.0 || e > 1.0)
            continue;
        const CPoint2D w = w0 + e * dw;
        const double width = std::sqrt(w.x * w.x + w.y * w.y);
        if (width < kNoLength)
            continue;
        const CPoint2D v = v0 - e * dp;
        const double along = (w.x * v.x + w.y * v.y) / width;
        if (along < 0.0 || along > width)
            continue;
        const double xs = r0.xs + e * (r1.xs - r0.xs);
        const double xe = r0.xe + e * (r1.xe - r0.xe);
        out = CPoint2D(xs + along * (xe - xs) / width, r0.y + e * (r1.y - r0.y));
        return true;
    }
    return false;
}

void CColumn2Segment::GetRowDirection(CPoint2D& out, const CPoint2D& at)
{
    out = CPoint2D(1.0, 0.0);
    double best = 0.0;
    for (std::size_t k = 0; k < rungs.size(); ++k) {
        CPoint2D foot;
        const double d = NearestPointOnSegment(rungs[k].p1, rungs[k].p2, at, foot);
        if (k == 0 || d < best) {
            best = d;
            out = rungs[k].p2 - rungs[k].p1;
        }
    }
}

namespace {

bool ChainPoint(const std::vector<CPoint2D>& points, int index, CPoint2D& out, CBaseSegment& segment)
{
    if (index < 0 || index >= static_cast<int>(points.size()))
        throw std::invalid_argument("column side point out of range");
    out = points[index];
    if (segment.effect)
        segment.effect->CalcWireframe(out.x, out.y);
    if (segment.custDens)
        segment.custDens->CalcWireframe(out.x, out.y);
    return true;
}

} // namespace

bool CColumn2Segment::GetFirstSidePoint(CPoint2D& out, int index)
{
    return ChainPoint(firstSidePoints, index, out, *this);
}

bool CColumn2Segment::GetSecondSidePoint(CPoint2D& out, int index)
{
    return ChainPoint(secondSidePoints, index, out, *this);
}

void CColumn2Segment::SidePointsBetween(int side, int index, std::vector<CPoint2D>& out) const
{
    // The column maps the stretch between two neighbouring rungs linearly, so the image of a side edge runs
    // through the ends of the rungs that end on it. The straight line between the edge's two mapped points leaves
    // that image wherever the rungs fan, and a row ending on that line would be carried off the edge, or an
    // island cut out of the rungs would reach past the strip's outline and be filled there.
    out.clear();
    const std::vector<CPoint2D>& points = side == 0 ? firstSidePoints : secondSidePoints;
    const SideLengths& lengths = side == 0 ? firstLengths : secondLengths;
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= points.size())
        throw std::invalid_argument("column side point out of range");
    if (lengths.points.size() != points.size() || lengths.rungEnds.size() != rungs.size())
        return;
    const double from = lengths.points[static_cast<std::size_t>(index)] + kNoLength;
    const double to = lengths.points[static_cast<std::size_t>(index) + 1] - kNoLength;
    for (std::size_t k = 0; k < rungs.size(); ++k) {
        if (lengths.rungEnds[k] <= from || lengths.rungEnds[k] >= to)
            continue;
        CPoint2D p(side == 0 ? rungs[k].xe : rungs[k].xs, rungs[k].y);
        if (effect)
            effect->CalcWireframe(p.x, p.y);
        if (custDens)
            custDens->CalcWireframe(p.x, p.y);
        out.push_back(p);
    }
}

bool CColumn2Segment::AddIslandCrossings(const IslandRings& rings, int ringIndex, int, int)
{
    if (ringIndex < 0 || ringIndex >= static_cast<int>(rings.size()))
        throw std::invalid_argument("island ring out of range");
    const std::vector<CPoint2D>& ring = rings[ringIndex];
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const CPoint2D& a = ring[i];
        const CPoint2D& b = ring[(i + 1) % ring.size()];
        for (ScanStruct& rung : rungs) {
            double s;
            double t;
            CPoint2D x;
            if (!SegmentIntersection(s, t, x, a.x, a.y, b.x, b.y, rung.p1.x, rung.p1.y, rung.p2.x, rung.p2.y))
                continue;
            const double v = x.Distance(rung.p1);
            const double u = x.Distance(rung.p2);
            const double lr = rung.p1.Distance(rung.p2);
            rung.crossings.emplace_back(lr < u ? rung.xs - v : rung.xs + v, rung.y);
        }
    }
    return true;
}

namespace {

using Region = CColumn2Segment::Region;

void Link(Region* from, Region* to)
{
    to->predecessors.push_back(from);
    from->successors.push_back(to);
}

bool Overlaps(const Region& r, double x0, double x1)
{
    constexpr double kGap = CColumn2Segment::kJoinGap;
    return !(x0 >= r.sideB.back().x + kGap || x1 <= r.sideA.back().x - kGap);
}

} // namespace

bool CColumn2Segment::BuildColumnRegions(COutlineSink& output, CSGFillEffects* effects, int kind)
{
    const auto capAt = [this](std::size_t rung, double from, bool above) -> const std::vector<CPoint2D>* {
        for (const RungCap& cap : caps)
            if (cap.rung == static_cast<int>(rung) && cap.above == above && cap.from == from)
                return &cap.points;
        return nullptr;
    };
    for (std::size_t index = 0; index < rungs.size(); ++index) {
        ScanStruct& rung = rungs[index];
        std::stable_sort(rung.crossings.begin(), rung.crossings.end(),
            [](const CPoint2D& a, const CPoint2D& b) { return a.x < b.x; });
        const std::size_t count = rung.crossings.size() / 2;
        std::vector<Region*> active(activeRegions.begin(), activeRegions.end());
        for (Region* r : active) {
            r->matches.clear();
            for (std::size_t i = 0; i < count; ++i)
                if (Overlaps(*r, rung.crossings[2 * i].x, rung.crossings[2 * i + 1].x))
                    r->matches.push_back(static_cast<int>(i));
        }
        std::vector<Region*> carrier(count, nullptr);
        std::vector<Region*> fresh(count, nullptr);
        std::set<Region*> closed;
        const auto freshFor = [&](std::size_t i) {
            if (!fresh[i])
                fresh[i] = new Region;
            return fresh[i];
        };
        for (Region* r : active) {
            if (r->matches.size() == 1)
                continue;
            closed.insert(r);
            for (int i : r->matches)
                Link(r, freshFor(i));
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::vector<Region*> overlapping;
            for (Region* r : active)
                if (std::find(r->matches.begin(), r->matches.end(), int(i)) != r->matches.end())
                    overlapping.push_back(r);
            if (overlapping.empty()) {
                carrier[i] = freshFor(i);
            } else if (overlapping.size() > 1) {
                carrier[i] = freshFor(i);
                for (Region* r : overlapping) {
                    if (r->matches.size() == 1) {
                        Link(r, carrier[i]);
                        closed.insert(r);
                    }
                }
            } else {
                carrier[i] = closed.count(overlapping.front()) ? freshFor(i) : overlapping.front();
            }
        }
        // A continuing region that some interval took over from it has been closed after all.
        for (std::size_t i = 0; i < count; ++i)
            if (closed.count(carrier[i]))
                carrier[i] = freshFor(i);
        for (Region* r : active) {
            const bool carried = std::find(carrier.begin(), carrier.end(), r) != carrier.end();
            if (carried)
                continue;
            if (!r->sideA.empty() || !r->successors.empty() || !r->predecessors.empty())
                doneRegions.push_back(r);
            else
                delete r;
        }
        activeRegions.assign(carrier.begin(), carrier.end());
        for (std::size_t i = 0; i < count; ++i) {
            Region& r = *carrier[i];
            const double from = rung.crossings[2 * i].x;
            if (r.sideA.empty()) {
                const std::vector<CPoint2D>* below = capAt(index, from, false);
                r.startCap = below ? *below : std::vector<CPoint2D>{};
            }
            const std::vector<CPoint2D>* above = capAt(index, from, true);
            r.endCap = above ? *above : std::vector<CPoint2D>{};
            r.sideA.emplace_back(from, rung.y);
            r.sideB.emplace_back(rung.crossings[2 * i + 1].x, rung.y);
        }
    }
    doneRegions.splice(doneRegions.end(), activeRegions);
    if (!doneRegions.empty())
        EmitRegionOutlines(output, kind, effects, 0.0, 0.0);
    return true;
}

void CColumn2Segment::EmitPoint(COutlineSink& output, CPoint2D point, CPoint2D partner, int kind,
    CSGFillEffects* effects, double angle, double offset) const
{
    if (offset < 0.0) {
        const double gap = point.Distance(partner);
        const double t = std::max(offset, -(gap - 1.0) / 2.0);
        if (t < 0.0 && gap > 1.0)
            point = point + (-t / gap) * (point - partner);
    }
    int pointKind = kind + zone;
    if (target && owner && rungs.size() >= 2) {
        const double g = (point.y - owner->y0) / (owner->y1 - owner->y0);
        double e = 0.0;
        const int a = RungAt(point.y, e);
        const double s = rungs[a].xs + e * (rungs[a + 1].xs - rungs[a].xs);
        const double t = rungs[a].xe + e * (rungs[a + 1].xe - rungs[a].xe);
        const double x = std::fabs(target->stripLength - target->stripStartX) * g + target->stripStartX;
        const double y
            = (point.x - s) / (t - s) * std::fabs(target->stripWidth - target->stripStartY) + target->stripStartY;
        point = CPoint2D(x, y);
        pointKind = kind;
    }
    point = point.Rotate(angle);
    if (effects)
        effects->CalcWireframeAfterMultiDirection(point.x, point.y);
    output.AddPoint(point.x, point.y, pointKind);
}

void CColumn2Segment::EmitRegionOutlines(
    COutlineSink& output, int kind, CSGFillEffects* effects, double angle, double offset)
{
    for (Region* r : doneRegions)
        r->flags = 0;
    // A region's outline closes across its first stretch from its side B to its side A and across its last
    // stretch the other way; where the outline bulges past such a stretch, the closing runs through its points.
    const auto emitCap = [&](const std::vector<CPoint2D>& cap, bool reversed) {
        for (std::size_t j = 0; j < cap.size(); ++j) {
            const CPoint2D& p = cap[reversed ? cap.size() - 1 - j : j];
            EmitPoint(output, p, p, kind, effects, angle, offset);
        }
    };
    const auto emitSide = [&](const Region& r, bool sideA) {
        const auto& side = sideA ? r.sideA : r.sideB;
        const auto& other = sideA ? r.sideB : r.sideA;
        const int n = static_cast<int>(side.size());
        if (sideA && r.predecessors.empty())
            emitCap(r.startCap, true);
        for (int j = 0; j < n; ++j) {
            const int i = sideA ? j : n - 1 - j;
            EmitPoint(
                output, side[i], i < static_cast<int>(other.size()) ? other[i] : side[i], kind, effects, angle, offset);
        }
        if (sideA && r.successors.empty())
            emitCap(r.endCap, false);
    };
    // Walks forward along side A and back along side B through the linked regions, until it meets a side already
    // emitted.
    const auto trace = [&](Region* region, bool forward) {
        output.BeginOutline();
        while (region) {
            if (forward) {
                if (region->flags & Region::kSideAEmitted)
                    break;
                region->flags |= Region::kSideAEmitted;
                emitSide(*region, true);
                if (region->successors.empty()) {
                    forward = false; // back along its own side B
                    continue;
                }
                Region* next = region->successors.front();
                if (next->predecessors.front() == region) {
                    region = next;
                } else {
                    auto it = std::find(next->predecessors.begin(), next->predecessors.end(), region);
                    region = *std::prev(it);
                    forward = false;
                }
            } else {
                if (region->flags & Region::kSideBEmitted)
                    break;
                region->flags |= Region::kSideBEmitted;
                emitSide(*region, false);
                if (region->predecessors.empty()) {
                    forward = true;
                    continue;
                }
                Region* before = region->predecessors.back();
                if (before->successors.back() == region) {
                    region = before;
                } else {
                    auto it = std::find(before->successors.begin(), before->successors.end(), region);
                    region = *std::next(it);
                    forward = true;
                }
            }
        }
        output.EndOutline();
    };
    for (Region* region : doneRegions)
        if (!region->flags)
            trace(region, true);
    // Regions that split and join again leave an island between them; its boundary is the sides not yet emitted.
    for (Region* region : doneRegions) {
        if (!(region->flags & Region::kSideAEmitted))
            trace(region, true);
        else if (!(region->flags & Region::kSideBEmitted))
            trace(region, false);
    }
}

} // namespace corvantia
