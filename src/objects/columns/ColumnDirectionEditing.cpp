#include "generator/params/ObjectTypeCodes.h"
#include "geometry/paths/MeasuredPath.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kRegenerate = 1;
/// A click adds a line when it lies this many screen pixels from a rail, or at least this many design units.
constexpr double kClickPixels = 10.0;
constexpr double kLeastClickTolerance = 2.0;
/// A new line keeps this far along the rail from a digitised point.
constexpr double kLeastGap = 1.0;
/// Crossings of a drawn line lie at least this far along each rail after the previous ones.
constexpr double kCrossingMargin = 5.0;
constexpr int kLeftButton = 2;

using Position = DirectionPoints::Position;

CMeasuredPath PathOf(const DigitizePtArray& rail, bool digitisedKeysOnly)
{
    std::vector<TypedPoint> points;
    points.reserve(rail.size());
    for (const DigitizePt& p : rail)
        points.push_back({p.GetPoint(), p.GetKind()});
    CMeasuredPath path;
    path.Build(points, digitisedKeysOnly);
    return path;
}

bool Before(const Position& a, const Position& b)
{
    return a.segment < b.segment || (a.segment == b.segment && a.fraction < b.fraction);
}

/// Arc length of a position divided by the path's length.
double RelativeOf(const CMeasuredPath& path, const Position& position)
{
    const double total = path.GetTotalLength();
    if (total <= 0.0)
        return 0.0;
    return (path.GetLength(path.GetKeyIndex(position.segment))
               + position.fraction * path.GetSectionLength(position.segment))
        / total;
}

double ArcOf(const CMeasuredPath& path, int section, double fraction)
{
    return path.GetLength(path.GetKeyIndex(section)) + fraction * path.GetSectionLength(section);
}

/// Inserts the record after the last one whose first end lies before it.
void InsertInOrder(std::vector<DirectionPoints>& records, const DirectionPoints& record)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (Before(records[i].first, record.first))
            at = i + 1;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), record);
}

Position& EndOf(DirectionPoints& record, bool first)
{
    return first ? record.first : record.second;
}

} // namespace

void CColumn::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    const auto handle = std::find_if(m_directionHandles.begin(), m_directionHandles.end(),
        [point](const std::unique_ptr<DigitizePoint>& h) { return h.get() == point; });
    if (point && handle != m_directionHandles.end()) {
        MoveDirectionHandle(*point, CPoint2D(dx, dy));
        return;
    }
    COutlines::OffsetPoint(point, dx, dy);
}

void CColumn::MoveDirectionHandle(DigitizePoint& handle, const CPoint2D& offset)
{
    const auto found = std::find_if(m_directionHandles.begin(), m_directionHandles.end(),
        [&handle](const std::unique_ptr<DigitizePoint>& h) { return h.get() == &handle; });
    if (found == m_directionHandles.end())
        return;
    const auto h = static_cast<std::size_t>(found - m_directionHandles.begin());
    const std::size_t index = h / 2;
    const bool first = h % 2 == 0;
    if (index >= m_directionPoints.size())
        return;
    // The sections are counted on the rails' digitised points, which the rails mark only while they hold the
    // lines; a drag's step recomputes the rails without them, so they are laid in again (the handles stay, and
    // follow their lines as far as the last step).
    const CPoint2D target = handle.GetPoint() + offset;
    if (!m_bRailsHoldLines && m_directionHandles.size() == 2 * m_directionPoints.size())
        ApplyDirectionPoints();
    const CMeasuredPath path = PathOf(first ? m_outlinePts1 : m_outlinePts2, true);
    const int lastSection = path.GetSectionCount() - 1;
    if (lastSection < 0 || path.GetTotalLength() <= 0.0)
        return;
    Position lower{0, 0, 0.0};
    Position upper{0, lastSection, 1.0};
    if (index > 0)
        lower = EndOf(m_directionPoints[index - 1], first);
    if (index + 1 < m_directionPoints.size())
        upper = EndOf(m_directionPoints[index + 1], first);
    for (Position* bound : {&lower, &upper})
        if (bound->segment < 0 || bound->segment > lastSection)
            *bound = {bound->outline, lastSection, 0.0};
    const double low = RelativeOf(path, lower);
    const double high = RelativeOf(path, upper);

    const int firstSegment = path.GetKeyIndex(lower.segment);
    const int lastSegment = path.GetKeyIndex(upper.segment + 1) - 1;
    double best = -1.0;
    CPoint2D nearest;
    double relative = low;
    for (int s = firstSegment; s <= lastSegment && s + 1 < path.GetPointCount(); ++s) {
        CPoint2D foot;
        const double d = PointToSegmentDistance(path.GetPoint(s), path.GetPoint(s + 1), target, foot);
        if (best >= 0.0 && d >= best)
            continue;
        best = d;
        nearest = foot;
        relative = (path.GetLength(s) + PointDistance(path.GetPoint(s), foot)) / path.GetTotalLength();
    }
    EndOf(m_directionPoints[index], first) = {first ? 0 : 1, -1, std::min(std::max(relative, low), high)};
    if (best >= 0.0 && ObjectType() == ObjectTypeCode::kSingleLineColumn)
        handle.SetPoint(nearest);
}

bool CColumn::AddDirectionPointAt(int zoom, const CPoint2D& position)
{
    if (!m_bHasDirectionPoints || m_outlinePts1.size() < 2 || m_outlinePts2.size() < 2)
        return false;
    const CMeasuredPath all1 = PathOf(m_outlinePts1, false);
    const CMeasuredPath all2 = PathOf(m_outlinePts2, false);
    int section1 = -1;
    int section2 = -1;
    double fraction1 = 0.0;
    double fraction2 = 0.0;
    double distance1 = 0.0;
    double distance2 = 0.0;
    all1.PointAt(position, section1, fraction1, true, &distance1);
    all2.PointAt(position, section2, fraction2, true, &distance2);
    const double tolerance = std::max(kClickPixels / std::max(1, zoom) * 100.0, kLeastClickTolerance);
    if (std::min(distance1, distance2) > tolerance)
        return false;
    const bool onFirst = distance1 < distance2;
    const int section = onFirst ? section1 : section2;
    const double f = onFirst ? fraction1 : fraction2;
    if (section >= all1.GetSectionCount() || section >= all2.GetSectionCount())
        return false;
    for (const CMeasuredPath* path : {&all1, &all2}) {
        const double length = path->GetSectionLength(section);
        if (length * f < kLeastGap || length * (1.0 - f) < kLeastGap)
            return false;
    }
    const double arc1 = ArcOf(all1, section, f);
    const double arc2 = ArcOf(all2, section, f);
    const CMeasuredPath keys1 = PathOf(m_outlinePts1, true);
    const CMeasuredPath keys2 = PathOf(m_outlinePts2, true);
    DirectionPoints record;
    record.first.outline = 0;
    record.second.outline = 1;
    keys1.SectionOfPosition(arc1 / keys1.GetTotalLength(), record.first.segment, record.first.fraction);
    keys2.SectionOfPosition(arc2 / keys2.GetTotalLength(), record.second.segment, record.second.fraction);
    InsertInOrder(m_directionPoints, record);
    return true;
}

bool CColumn::InsertDirectionLineAt(const CPoint2D& start, const CPoint2D& end)
{
    if (m_outlinePts1.size() < 2 || m_outlinePts2.size() < 2)
        return false;
    const bool keysOnly = m_bHasDirectionPoints != 0;
    const CMeasuredPath path1 = PathOf(m_outlinePts1, keysOnly);
    const CMeasuredPath path2 = PathOf(m_outlinePts2, keysOnly);
    Position search1{0, -1, 0.0};
    Position search2{1, -1, 0.0};
    bool inserted = false;
    for (;;) {
        Position cross1 = search1;
        Position cross2 = search2;
        path1.IntersectLine(start, end, kCrossingMargin, cross1.segment, cross1.fraction, true);
        path2.IntersectLine(start, end, kCrossingMargin, cross2.segment, cross2.fraction, true);
        if (cross1.segment < 0 || cross2.segment < 0)
            break;
        const DirectionPoints record{{0, cross1.segment, cross1.fraction}, {1, cross2.segment, cross2.fraction}, 0};
        InsertInOrder(m_directionPoints, record);
        // Lines that would cross the new one go: those after it must end after it on the second rail, those
        // before it before it.
        const auto at = std::find(m_directionPoints.begin(), m_directionPoints.end(), record);
        const auto index = static_cast<std::size_t>(at - m_directionPoints.begin());
        std::vector<DirectionPoints> kept;
        for (std::size_t i = 0; i < m_directionPoints.size(); ++i) {
            const DirectionPoints& other = m_directionPoints[i];
            const bool crosses = (i > index && !Before(record.second, other.second))
                || (i < index && !Before(other.second, record.second));
            if (i == index || !crosses)
                kept.push_back(other);
        }
        m_directionPoints = std::move(kept);
        inserted = true;
        m_bHasDirectionPoints = 1;
        search1 = cross1;
        search2 = cross2;
    }
    return inserted;
}

int CColumn::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    const int base = COutlines::HitTestHandles(context, position, mode, a, b);
    const bool untaken = base == EditResult::kNothing || base == EditResult::kDeselected;
    if (!untaken || mode != kLeftButton || context.editMode != EditMode::kStitchDirection
        || (context.flags & EditFlag::kClassifyOnly) != 0)
        return base;
    CPoint2D start = position;
    CPoint2D end;
    if (!TrackPressLine(context, start, mode, end))
        return EditResult::kSubSelectionChanged;
    // The column's own lines (a point-pair column's pairs) become records before the drawn one goes in, so
    // that the lines it crosses give way to it and it counts its sections on the same points as they do.
    const bool hadLines = HasDirectionPoints() != 0;
    if (!hadLines) {
        InitDirectionPoints();
        ApplyDirectionPoints();
    }
    if (!InsertDirectionLineAt(start, end)) {
        // A line that adds nothing leaves the column as it was.
        if (!hadLines) {
            ClearDirectionPoints(true);
            CalcWireframeAt({}, kRecalculate);
        }
        return EditResult::kSubSelectionChanged;
    }
    // The lines go into rails computed afresh. The rails as they stand hold the lines already, and read so their
    // sections end at those lines instead of at the digitised points: a new line beyond them would be dropped.
    CalcWireframeAt(CPoint2D(), kRecalculate);
    GenerateStitches(kRegenerate);
    return EditResult::kWireframeChange;
}

void CColumn::CopyDirectionPoints(CColumn& source)
{
    if (source.m_bHasDirectionPoints) {
        m_directionPoints = source.m_directionPoints;
    } else if (source.ObjectType() == ObjectTypeCode::kColumnMatched) {
        source.InitDirectionPoints();
        m_directionPoints = source.m_directionPoints;
    }
    m_bHasDirectionPoints = 1;
    CalcWireframeAt({}, kRecalculate);
}

void CColumn::AdjustDirectionPoints(int key, bool inserted, int side)
{
    if (!m_bHasDirectionPoints)
        return;
    CalcWireframeAt({}, kRecalculate);
    const CMeasuredPath paths[] = {PathOf(m_outlinePts1, true), PathOf(m_outlinePts2, true)};
    const bool affects[] = {side == 0 || side == 1, side == 0 || side == 2};
    if (inserted && key > 0) {
        for (DirectionPoints& record : m_directionPoints)
            for (int rail = 0; rail < 2; ++rail) {
                if (!affects[rail] || key >= paths[rail].GetSectionCount())
                    continue;
                Position& end = EndOf(record, rail == 0);
                const double n = paths[rail].GetSectionLength(key - 1);
                const double w = paths[rail].GetSectionLength(key);
                if (end.segment == key - 1 && n + w > 0.0) {
                    if (n / (n + w) > end.fraction) {
                        end.fraction = (n + w) * end.fraction / n;
                    } else {
                        end.segment = key;
                        end.fraction = w > 0.0 ? ((n + w) * end.fraction - n) / w : 0.0;
                    }
                } else if (end.segment >= key) {
                    ++end.segment;
                }
            }
        if (side == 0)
            InsertInOrder(m_directionPoints, {{0, key, 0.0}, {1, key, 0.0}, 0});
    } else if (!inserted) {
        const auto onKey = [key](const DirectionPoints& r) {
            return r.first.segment == key && r.first.fraction == 0.0 && r.second.segment == key
                && r.second.fraction == 0.0;
        };
        if (side == 0 && key > 0)
            std::erase_if(m_directionPoints, onKey);
        std::vector<DirectionPoints> kept;
        for (DirectionPoints record : m_directionPoints) {
            bool keep = true;
            for (int rail = 0; rail < 2 && keep; ++rail) {
                if (!affects[rail])
                    continue;
                Position& end = EndOf(record, rail == 0);
                const int lastKey = paths[rail].GetKeyCount() - 1;
                if (key == 0) {
                    if (end.segment == 0)
                        keep = false;
                    else
                        --end.segment;
                } else if (key >= lastKey) {
                    if (end.segment >= lastKey - 1)
                        keep = false;
                } else {
                    // The sections either side of the deleted point merge; the ends keep their places along the rail.
                    const double f = paths[rail].GetSectionLength(key - 1);
                    const double g = key < paths[rail].GetSectionCount() ? paths[rail].GetSectionLength(key) : 0.0;
                    if (f + g <= 0.0)
                        continue;
                    if (end.segment == key - 1) {
                        end.fraction = f * end.fraction / (f + g);
                    } else if (end.segment == key) {
                        end.fraction = (f + g * end.fraction) / (f + g);
                        end.segment = key - 1;
                    } else if (end.segment > key) {
                        --end.segment;
                    }
                }
            }
            if (keep)
                kept.push_back(record);
        }
        m_directionPoints = std::move(kept);
    }
    CalcWireframeAt({}, kRecalculate);
}

void CColumn::GetRailLists(std::vector<DigitizePoint*>& list) const
{
    for (const std::unique_ptr<DigitizePoint>& handle : m_directionHandles)
        list.push_back(handle.get());
}

int CColumn::DeleteSelectedInAttached(std::vector<DigitizePoint*>& selection)
{
    const auto selected = [&selection](const std::unique_ptr<DigitizePoint>& handle) {
        return std::find(selection.begin(), selection.end(), handle.get()) != selection.end();
    };
    // The handles are kept in pairs beside their records: a line goes with both of its ends.
    bool removed = false;
    for (std::size_t pair = m_directionHandles.size() / 2; pair-- > 0;) {
        if (!selected(m_directionHandles[2 * pair]) && !selected(m_directionHandles[2 * pair + 1]))
            continue;
        const auto first = m_directionHandles.begin() + static_cast<std::ptrdiff_t>(2 * pair);
        m_directionHandles.erase(first, first + 2);
        if (pair < m_directionPoints.size())
            m_directionPoints.erase(m_directionPoints.begin() + static_cast<std::ptrdiff_t>(pair));
        removed = true;
    }
    if (!removed)
        return COutlines::DeleteSelectedInAttached(selection);
    selection.clear();
    // The rails lose the vertices of the lines that went, and the stitches follow the lines that stay.
    CalcWireframeAt(CPoint2D(), kRecalculate);
    GenerateStitches(kRegenerate);
    return 1;
}

} // namespace corvantia
