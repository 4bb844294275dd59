#include "geometry/points/SegmentIntersection.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/VectorLine.h"

#include <algorithm>
#include <limits>

namespace corvantia {

namespace {

/// Record ends closer than this make no direction to fit.
constexpr double kLeastFitLength = 0.00001;
/// Crossings of a drawn line closer than this along an outline count once; crossings closer than this
/// along the line are merged at the ends of a refit.
constexpr double kCrossingSpacing = 1.0;
/// A direction along one outline must be longer than this.
constexpr double kLeastAlongLength = 1.0;
/// A walk along a path never finds more crossings than this; it stops a damaged outline from looping.
constexpr int kMostCrossingsPerPath = 100000;

constexpr int kModeRefused = 2;
constexpr int kModeAlongOutline = 22;
constexpr int kModeRefitOwnLine = 23;
constexpr int kFixed = 1;

/// A crossing of a line with an attachable wireframe. Its position and distance lie beside the fill outlines,
/// where the point-in-fill test works; `cached` is the same point on the wireframe's own side of a placement,
/// as the record's cached end keeps it.
struct LineCrossing {
    CPoint2D position;
    double distance = 0.0;
    DirectionPoints::Position reference;
    CPoint2D cached;
};

void SortByDistance(std::vector<LineCrossing>& crossings)
{
    std::stable_sort(crossings.begin(), crossings.end(),
        [](const LineCrossing& a, const LineCrossing& b) { return a.distance < b.distance; });
}

CPoint2D Midpoint(const CPoint2D& a, const CPoint2D& b)
{
    return (a + b).Scale(0.5);
}

/// Crossings of the unbounded line through a and b with every segment of the wireframes, signed by their
/// side of a along the line. A wireframe under a placement is crossed by the placed line.
std::vector<LineCrossing> CrossingsOfLine(
    const std::vector<AttachableWireframe>& wireframes, const CPoint2D& a, const CPoint2D& b)
{
    std::vector<LineCrossing> crossings;
    for (const AttachableWireframe& wireframe : wireframes) {
        const CMeasuredPath& path = wireframe.path;
        const CPoint2D from = wireframe.ToWireframe(a);
        const CPoint2D to = wireframe.ToWireframe(b);
        for (int i = 0; i + 1 < path.GetPointCount(); ++i) {
            CPoint2D crossing;
            double alongLine = 0.0;
            double alongSegment = 0.0;
            const bool meet = IntersectSegments(
                from, to, path.GetPoint(i), path.GetPoint(i + 1), crossing, alongLine, alongSegment);
            if (!meet && !(alongSegment >= 0.0 && alongSegment <= 1.0))
                continue;
            LineCrossing found;
            found.position = wireframe.FromWireframe(crossing);
            found.cached = crossing;
            found.distance = alongLine < 0.0 ? -found.position.Distance(a) : found.position.Distance(a);
            found.reference.outline = wireframe.object;
            SectionParameterOnSegment(path, i, crossing, found.reference.segment, found.reference.fraction);
            found.reference.segment += wireframe.sectionStart;
            crossings.push_back(found);
        }
    }
    SortByDistance(crossings);
    return crossings;
}

/// Crossings of the segment from p to q with each wireframe, found by walking along the wireframe so that
/// crossings within the spacing of the one before count once. The spacing is measured along the wireframe
/// itself, which a placement may carry elsewhere.
std::vector<LineCrossing> CrossingsAlongPaths(
    const std::vector<AttachableWireframe>& wireframes, const CPoint2D& p, const CPoint2D& q)
{
    std::vector<LineCrossing> crossings;
    for (const AttachableWireframe& wireframe : wireframes) {
        const CPoint2D from = wireframe.ToWireframe(p);
        const CPoint2D to = wireframe.ToWireframe(q);
        int section = -1;
        double parameter = 0.0;
        for (int n = 0; n < kMostCrossingsPerPath; ++n) {
            const CPoint2D crossing
                = wireframe.path.IntersectLine(from, to, kCrossingSpacing, section, parameter, true);
            if (section < 0)
                break;
            const CPoint2D position = wireframe.FromWireframe(crossing);
            crossings.push_back({position, position.Distance(p),
                {wireframe.object, section + wireframe.sectionStart, parameter}, crossing});
        }
    }
    SortByDistance(crossings);
    return crossings;
}

} // namespace

bool COutlineGroup::HasDirectionLines() const
{
    return std::any_of(
        m_auxList.begin(), m_auxList.end(), [](const auto& object) { return DirectionLineOf(object.get()); });
}

void COutlineGroup::AppendDirectionRecord(const DirectionPoints& record, const CPoint2D& end1, const CPoint2D& end2)
{
    m_DirectionEnds.resize(m_directionPoints.size());
    m_directionPoints.push_back(record);
    // A group that holds records keeps them in its design file.
    m_bHasDirectionPoints = 1;
    m_DirectionEnds.push_back({end1, end2, record.type});
}

void COutlineGroup::RemoveDirectionRecord(std::size_t index)
{
    m_DirectionEnds.resize(m_directionPoints.size());
    if (index >= m_directionPoints.size())
        return;
    m_directionPoints.erase(m_directionPoints.begin() + static_cast<std::ptrdiff_t>(index));
    m_DirectionEnds.erase(m_DirectionEnds.begin() + static_cast<std::ptrdiff_t>(index));
}

void COutlineGroup::ClearDirectionRecords()
{
    m_directionPoints.clear();
    m_DirectionEnds.clear();
}

bool COutlineGroup::IsFillInterval(const CPoint2D& a, const CPoint2D& b)
{
    return IsInsideFill(Midpoint(a, b), m_nFillRule, nullptr) != 0;
}

int COutlineGroup::FitDirectionPoints(int record, int mode, int)
{
    m_DirectionEnds.resize(m_directionPoints.size());
    if (record < 0 || record >= static_cast<int>(m_directionPoints.size()) || mode == kModeRefused)
        return 0;
    DirectionEnds& ends = m_DirectionEnds[static_cast<std::size_t>(record)];
    if (ends.end1 == ends.end2 || ends.end1.Distance(ends.end2) <= kLeastFitLength)
        return 0;
    const DirectionPoints& old = m_directionPoints[static_cast<std::size_t>(record)];
    const CPoint2D end1 = BesideFillOutlines(old.first, ends.end1);
    const CPoint2D end2 = BesideFillOutlines(old.second, ends.end2);
    const std::vector<LineCrossing> crossings
        = CrossingsOfLine(AttachableWireframes(*this, SpliceLists::Main), end1, end2);
    if (crossings.size() < 2)
        return 0;

    // The run of the fill nearest to the record's middle, stretched over its inside neighbours.
    const CPoint2D middle = Midpoint(end1, end2);
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t k = 1; k < crossings.size(); ++k) {
        const CPoint2D& a = crossings[k - 1].position;
        const CPoint2D& b = crossings[k].position;
        if (!IsFillInterval(a, b))
            continue;
        const double distance = Midpoint(a, b).Distance(middle);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    if (best == 0)
        return 0;
    std::size_t s = best - 1;
    std::size_t e = best;
    while (s > 0 && IsFillInterval(crossings[s - 1].position, crossings[s].position))
        --s;
    while (e + 1 < crossings.size() && IsFillInterval(crossings[e].position, crossings[e + 1].position))
        ++e;
    DirectionPoints& fitted = m_directionPoints[static_cast<std::size_t>(record)];
    fitted.first = crossings[s].reference;
    fitted.second = crossings[e].reference;
    ends.end1 = crossings[s].cached;
    ends.end2 = crossings[e].cached;
    return 1;
}

int COutlineGroup::DirectionAlongOutline(const CPoint2D& first, const CPoint2D& second)
{
    // Splice lines are offered before the outlines; the first of equally near candidates wins.
    std::vector<AttachableWireframe> candidates = AttachableWireframes(*this, SpliceLists::All);
    std::stable_partition(candidates.begin(), candidates.end(),
        [](const AttachableWireframe& w) { return (w.object & kSpliceLineIndexBit) != 0; });
    double best = std::numeric_limits<double>::max();
    DirectionPoints record;
    CPoint2D end1;
    CPoint2D end2;
    bool found = false;
    for (const AttachableWireframe& candidate : candidates) {
        int section1 = -1;
        int section2 = -1;
        double parameter1 = 0.0;
        double parameter2 = 0.0;
        double d1 = 0.0;
        double d2 = 0.0;
        const CPoint2D p = candidate.path.PointAt(first, section1, parameter1, true, &d1, 0.0);
        const CPoint2D q = candidate.path.PointAt(second, section2, parameter2, true, &d2, 0.0);
        if (d1 + d2 >= best)
            continue;
        best = d1 + d2;
        record.first = {candidate.object, section1 + candidate.sectionStart, parameter1};
        record.second = {candidate.object, section2 + candidate.sectionStart, parameter2};
        record.type = kFixed;
        end1 = p;
        end2 = q;
        found = true;
    }
    if (!found || end1.Distance(end2) <= kLeastAlongLength)
        return 0;
    AppendDirectionRecord(record, end1, end2);
    return 1;
}

int COutlineGroup::DirectionPointsFromLine(const CPoint2D& first, const CPoint2D& second, int mode)
{
    m_DirectionEnds.resize(m_directionPoints.size());
    if (mode == kModeAlongOutline)
        return DirectionAlongOutline(first, second);

    std::vector<LineCrossing> crossings
        = CrossingsAlongPaths(AttachableWireframes(*this, SpliceLists::All), first, second);
    if (mode == kModeRefitOwnLine) {
        if (m_directionPoints.empty())
            return 0;
        const DirectionPoints& own = m_directionPoints.front();
        crossings.insert(crossings.begin(), LineCrossing{first, 0.0, own.first});
        crossings.push_back({second, second.Distance(first), own.second});
        if (crossings.size() < 3)
            return 0;
        if (crossings[0].position.Distance(crossings[1].position) < kCrossingSpacing)
            crossings.erase(crossings.begin() + 1);
        const std::size_t n = crossings.size();
        if (crossings[n - 2].position.Distance(crossings[n - 1].position) < kCrossingSpacing)
            crossings.pop_back();
        if (crossings.size() <= 2)
            return 0;
    }

    const bool fresh = m_directionPoints.empty() && !HasDirectionLines();
    int result = 0;
    std::size_t i = 1;
    while (i < crossings.size()) {
        if (!IsFillInterval(crossings[i - 1].position, crossings[i].position)) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e + 1 < crossings.size() && IsFillInterval(crossings[e].position, crossings[e + 1].position))
            ++e;
        if (fresh && !m_directionPoints.empty()) {
            // A fresh group keeps one record that spans from its first run to its last.
            m_directionPoints.front().second = crossings[e].reference;
            ++i;
            continue;
        }
        if (m_directionPoints.size() == 1 && mode != kModeRefitOwnLine) {
            const DirectionEnds own = m_DirectionEnds.front();
            const DirectionPoints& ownRecord = m_directionPoints.front();
            if (DirectionPointsFromLine(BesideFillOutlines(ownRecord.first, own.end1),
                    BesideFillOutlines(ownRecord.second, own.end2), kModeRefitOwnLine))
                RemoveDirectionRecord(0);
        }
        DirectionPoints record;
        record.first = crossings[i - 1].reference;
        record.second = crossings[e].reference;
        AppendDirectionRecord(record, {}, {});
        result = 1;
        i = e + 1;
    }
    if (result)
        return result;
    if (!m_directionPoints.empty() || HasDirectionLines() || mode % 2 != 0)
        return 0;
    AppendDirectionRecord(DirectionPoints{}, first, second);
    const int fitted = FitDirectionPoints(0, 1, 0);
    if (!fitted)
        ClearDirectionRecords();
    return fitted;
}

void COutlineGroup::ConvertDirectionPoints()
{
    m_DirectionInputPending = 0;
    m_DirectionEnds.resize(m_directionPoints.size());
    if (!m_directionPoints.empty() && m_DirectionMarkers.size() == 2) {
        DirectionEnds& ends = m_DirectionEnds.front();
        ends.end1 = m_DirectionMarkers[0]->GetPoint();
        ends.end2 = m_DirectionMarkers[1]->GetPoint();
        if (!FitDirectionPoints(0, 1, 0)) {
            // A line that fits no run of the fill stays as the user drew it, as a free direction line.
            auto line = std::make_unique<CVectorLine>();
            line->MainPoints().Append(ends.end1, PointKind::Corner);
            line->MainPoints().Append(ends.end2, PointKind::Corner);
            line->CalcWireframeAt({}, 4);
            m_auxList.push_back(std::move(line));
            ClearDirectionRecords();
        }
    }
    RecalcColumnPieces();
}

} // namespace corvantia
