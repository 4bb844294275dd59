#include "geometry/paths/MeasuredPath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnUnrolling.h"

#include <cmath>

namespace corvantia {

namespace {

/// The kind that marks a direction line's vertex in a rail path, and the kind of the handles of its ends.
constexpr int kDirectionVertex = -2;
constexpr short kDirectionHandleKind = 50;
/// Kinds of the refilled rail arrays: direction-line vertices and ends pair up, digitised key points are
/// negated so that they do not pair, other vertices are plain rail points.
constexpr int kPairedVertex = 2;
constexpr int kRailPoint = 5;

int RefilledKind(int kind, bool end)
{
    if (end || kind == kDirectionVertex)
        return kPairedVertex;
    if (kind == -PointKind::Curve)
        return PointKind::Curve;
    if (kind == PointKind::Curve)
        return -PointKind::Curve;
    if (IsPointKindGroupA(kind) == kind && kind > 0)
        return -kind;
    return kRailPoint;
}

void Refill(DigitizePtArray& rail, const CMeasuredPath& path)
{
    rail.clear();
    const int count = path.GetPointCount();
    rail.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        rail.emplace_back(path.GetPoint(i), RefilledKind(path.GetType(i), i == 0 || i == count - 1));
}

/// Converts a position still held as a share of the whole rail, and inserts the end's vertex; false when the
/// section no longer exists.
bool PlaceEnd(CMeasuredPath& path, DirectionPoints::Position& end, CPoint2D& placed)
{
    if (end.segment == -1)
        path.SectionOfPosition(end.fraction, end.segment, end.fraction);
    if (end.segment < 0 || end.segment >= path.GetKeyCount() - 1)
        return false;
    if (!std::isfinite(end.fraction))
        end.fraction = 0.0;
    const int vertex = path.InsertPoint(end.segment, end.fraction, false, kDirectionVertex);
    placed = path.GetPoint(vertex);
    return true;
}

} // namespace

void CColumn::ClearDirectionPoints(bool off)
{
    m_directionPoints.clear();
    m_directionHandles.clear();
    m_bHasDirectionPoints = off ? 0 : 1;
}

void CColumn::ApplyDirectionPoints()
{
    if (!m_bHasDirectionPoints || m_outlinePts1.empty() || m_outlinePts2.empty())
        return;
    CMeasuredPath first = MeasureRail(m_outlinePts1);
    CMeasuredPath second = MeasureRail(m_outlinePts2);
    const bool keepHandles = m_directionHandles.size() == 2 * m_directionPoints.size();
    if (!keepHandles)
        m_directionHandles.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_directionPoints.size(); ++i) {
        DirectionPoints record = m_directionPoints[i];
        if (record.first.segment == -1)
            first.SectionOfPosition(record.first.fraction, record.first.segment, record.first.fraction);
        if (record.second.segment == -1)
            second.SectionOfPosition(record.second.fraction, record.second.segment, record.second.fraction);
        if (record.first.segment >= first.GetKeyCount() - 1 || record.second.segment >= second.GetKeyCount() - 1)
            continue;
        CPoint2D p1;
        CPoint2D p2;
        if (!PlaceEnd(first, record.first, p1) || !PlaceEnd(second, record.second, p2))
            continue;
        if (keepHandles) {
            m_directionHandles[2 * kept]->SetPoint(p1);
            m_directionHandles[2 * kept + 1]->SetPoint(p2);
        } else {
            m_directionHandles.push_back(std::make_unique<DigitizePoint>(p1, kDirectionHandleKind));
            m_directionHandles.push_back(std::make_unique<DigitizePoint>(p2, kDirectionHandleKind));
        }
        m_directionPoints[kept++] = record;
    }
    m_directionPoints.resize(kept);
    m_directionHandles.resize(2 * kept);
    Refill(m_outlinePts1, first);
    Refill(m_outlinePts2, second);
    m_bRailsHoldLines = true;
}

} // namespace corvantia
