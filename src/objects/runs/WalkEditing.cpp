/*
 * Carries out interactive edits on a run: moving, closing and deleting points, hit testing, the
 * rubber band and transformations. Edits change the main points or the decoration copies, and then
 * the outline or the stitches are computed again from them. Hit testing and the hit band work on
 * that computed outline, so they depend on it being up to date. The editing-stitches mode decides
 * whether decorations placed by hand are kept, moved along or given up.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/PatternLibrary.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// Distance within which a run's end snaps onto its start when the run is closed.
constexpr double kCloseSnap = 5.0;
/// Hit tolerance on either side of the path at 100 percent, and the zoom from which it doubles.
constexpr double kHitTolerance = 20.0;
constexpr int kFullZoom = 100;
constexpr int kCloseZoom = 200;
/// Hit distance of decorative and sequin runs from their stitches.
constexpr double kPatternHitDistance = 10.0;
/// How far the hit band of a decorative run reaches beyond its pattern on either side.
constexpr double kPatternBandMargin = 10.0;
/// Editing-stitches mode after decorations were deleted by hand.
constexpr int kDecorationsEdited = 2;

bool IsPureTranslation(const CGeneralTransformation& transformation)
{
    const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation);
    return affine && affine->IsPureTranslation();
}

} // namespace

// On a closed run with retrace, the entry and exit points share one place. They are recognised by
// address, so moving one copies its new position to the other.
int CWalk::AddPointAt(DigitizePoint* point, double dx, double dy)
{
    if (!point)
        return 0;
    COutlines::AddPointAt(point, dx, dy);
    m_bBoundsValid = 0;
    if (!IsClosed() || !m_stitchParam.m_nRetrace)
        return 1;
    if (point == &m_entryPoint)
        m_exitPoint.SetPoint(m_entryPoint.GetPoint());
    else if (point == &m_exitPoint)
        m_entryPoint.SetPoint(m_exitPoint.GetPoint());
    return 1;
}

void CWalk::OnCloseOutline()
{
    if (m_mainPoints.size() < 3 || IsClosed())
        return;
    DigitizePoint* first = m_mainPoints.front();
    DigitizePoint* last = m_mainPoints.back();
    // A last point 5.0 or more away leaves the run open. With the first point at (0, 0) and the
    // last at (3, 1), the distance is about 3.16, so the last one moves by (-3, -1) onto the
    // first.
    if (first->GetPoint().Distance(last->GetPoint()) >= kCloseSnap)
        return;
    AddPointAt(last, first->GetX() - last->GetX(), first->GetY() - last->GetY());
    CalcWireframeAt({}, kRecalculate);
    m_bClosed = 1;
}

void CWalk::DrawFillOutline()
{
    if (m_mainPoints.size() < 3)
        return;
    m_bClosed = 1;
    if (m_mainPoints.front()->GetPoint() != m_mainPoints.back()->GetPoint() && !CloseOutline(m_mainPoints, false))
        CalcWireframeAt({}, kRecalculate);
}

int CWalk::TakeBackLastPoint()
{
    if (m_mainPoints.empty())
        return 0;
    m_mainPoints.RemoveBack();
    if (m_mainPoints.empty())
        return 0;
    CalcWireframeAt({}, kRecalculate);
    m_lastCursor = m_mainPoints.back()->GetPoint();
    return 1;
}

int CWalk::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    if (document && document->GetEditingMode() == RunEditing::kStitchEditingMode) {
        const int result = RunEditing::DeleteSelectedStitches(*this, *document);
        m_bBoundsValid = 0;
        return result;
    }
    // Deleting decorations placed by hand keeps the hand edits; anything else asks before giving them up.
    const bool decorationFirst = m_nEditingStitches == kDecorationsEdited && !selection.empty()
        && selection.front()->GetType() == CDecorativeObj::kHandleType;
    if (!decorationFirst && !HasEditableOutline(true))
        return 0;
    if (DeleteSelectedDecorations(selection))
        return 1;
    const auto isSelected = [&](const DigitizePoint* point) {
        return std::find(selection.begin(), selection.end(), point) != selection.end();
    };
    std::size_t selectedOnPath = 0;
    for (const DigitizePoint* point : m_mainPoints)
        selectedOnPath += isSelected(point) ? 1 : 0;
    // This is checked before the path changes, because at least two points must remain: of five
    // points three may go, but selecting four just causes a beep.
    if (selectedOnPath == 0 || m_mainPoints.size() - selectedOnPath < 2) {
        CurrentPrompts().Beep();
        return 0;
    }
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    DigitizePoint* following = nullptr;
    bool lastSelectedSeen = false;
    // Running backwards keeps the lower indices valid while points are removed. The variable
    // following ends as the point right after the last selected one: with B and C selected in A B
    // C D E, it is D.
    for (std::size_t i = m_mainPoints.size(); i-- > 0;) {
        DigitizePoint* point = m_mainPoints[i];
        if (!isSelected(point)) {
            if (!lastSelectedSeen)
                following = point;
            continue;
        }
        lastSelectedSeen = true;
        if (i == 0 && m_entryPoint.GetPoint() == point->GetPoint())
            m_entryPoint.SetPoint(unset);
        if (i + 1 == m_mainPoints.size() && m_exitPoint.GetPoint() == point->GetPoint())
            m_exitPoint.SetPoint(unset);
        AttachHandles(point, nullptr, nullptr);
        m_mainPoints.Remove(point);
    }
    // The selection is replaced after the loop, since isSelected reads it until then. If the end
    // of the path was deleted, the new last point is selected.
    selection.clear();
    selection.push_back(following ? following : m_mainPoints.back());
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

bool CWalk::DeleteSelectedDecorations(std::vector<DigitizePoint*>& selection)
{
    const bool deleted = m_decorations.DeleteCopiesWithSelectedHandles(selection);
    if (!deleted)
        return false;
    m_nEditingStitches = kDecorationsEdited;
    GenerateStitches(1);
    return true;
}

// Gives 20 at 100 percent, about 13.3 at 150, 20 again at 200 after the doubling, and 10 at 400.
// Lower zooms count as 100, which also keeps a zero zoom out of the division.
double CWalk::HitTolerance(int zoomPercent)
{
    const int zoom = std::max(zoomPercent, kFullZoom);
    double tolerance = kHitTolerance * kFullZoom / zoom;
    if (zoom >= kCloseZoom)
        tolerance *= 2.0;
    return tolerance;
}

// Both results are distances from the path, so an extent from -30 to 40 gives 40 below and 50
// above. Without a usable pattern extent the plain tolerance applies on both sides.
CWalk::HitBand CWalk::GetHitBand() const
{
    int lowest = 0;
    int highest = 0;
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative && m_pPattern && PatternInstance()
        && m_pPattern->GetInstanceExtent(PatternInstance(), lowest, highest))
        return {kPatternBandMargin - lowest, kPatternBandMargin + highest};
    return {kHitTolerance, kHitTolerance};
}

int CWalk::HitTestPoint(const CPoint2D& position, int zoomPercent)
{
    const HitBand band = GetHitBand();
    // The wider side of the band counts for both sides. A band of 40 and 50 at 400 percent gives
    // 10 / 20 * 50 = 25.
    const double tolerance = HitTolerance(zoomPercent) / kHitTolerance * std::max(band.below, band.above);
    for (std::size_t i = 1; i < m_outlinePts0.size(); ++i) {
        CPoint2D nearest;
        if (PointToSegmentDistance(m_outlinePts0[i - 1].GetPoint(), m_outlinePts0[i].GetPoint(), position, nearest)
            < tolerance)
            return 1;
    }
    if (IsPatternKind() && zoomPercent > 0)
        return DistanceToPoint(position) * kFullZoom / zoomPercent < kPatternHitDistance ? 1 : 0;
    return 0;
}

// Returns one polygon: the left side along the path, then the right side backwards. An outline of
// fewer than two points gives an empty result.
std::vector<IntPoint> CWalk::CreateHitBand() const
{
    const DigitizePtArray& line = m_outlinePts0;
    if (line.size() < 2)
        return {};
    const auto [below, above] = GetHitBand();
    std::vector<IntPoint> left;
    std::vector<IntPoint> right;
    const auto offset = [](const CPoint2D& p, double nx, double ny, double d) {
        return IntPoint{RoundToInt(p.x + nx * d), RoundToInt(p.y + ny * d)};
    };
    for (std::size_t i = 1; i < line.size(); ++i) {
        const CPoint2D a(std::round(line[i - 1].GetPoint().x), std::round(line[i - 1].GetPoint().y));
        const CPoint2D b(std::round(line[i].GetPoint().x), std::round(line[i].GetPoint().y));
        const double length = a.Distance(b);
        if (length <= 0.0)
            continue;
        const double nx = -(b.y - a.y) / length;
        const double ny = (b.x - a.x) / length;
        left.push_back(offset(a, nx, ny, above));
        right.push_back(offset(a, nx, ny, -below));
        // A corner gets offsets from both adjoining segments, since their normals differ. At other
        // inner points the start offset of the next segment has to do.
        if (line[i].GetType() == PointKind::Corner || i + 1 == line.size()) {
            left.push_back(offset(b, nx, ny, above));
            right.push_back(offset(b, nx, ny, -below));
        }
    }
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

// The pointers refer to the run's own points, two of them plain members, so the caller must not
// delete them or use them after the run is gone.
std::vector<DigitizePoint*> CWalk::ConvertToOutline()
{
    std::vector<DigitizePoint*> points;
    for (DigitizePoint* point : m_mainPoints)
        points.push_back(point);
    if (IsClosed() && !points.empty())
        points.pop_back();
    if (IsSet(m_entryPoint) && IsSet(m_exitPoint)) {
        points.push_back(&m_entryPoint);
        points.push_back(&m_exitPoint);
    }
    return points;
}

// Inverting the same line twice restores the surface, so the former line is drawn again to remove
// it. For that, m_lastCursor keeps the cursor in device coordinates between calls.
void CWalk::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoomPercent)
{
    if (m_outlinePts0.empty())
        return;
    const CPoint2D last = RunEditing::ToDevice(m_outlinePts0.back().GetPoint(), zoomPercent);
    RunEditing::DrawInvertedLine(surface, last, m_lastCursor);
    const CPoint2D end = RunEditing::ToDevice(cursor, zoomPercent);
    RunEditing::DrawInvertedLine(surface, last, end);
    m_lastCursor = end;
}

void CWalk::EraseRubberBand(Surface& surface, int zoomPercent)
{
    if (m_outlinePts0.empty())
        return;
    RunEditing::DrawInvertedLine(
        surface, RunEditing::ToDevice(m_outlinePts0.back().GetPoint(), zoomPercent), m_lastCursor);
}

void CWalk::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    COutlines::Transform(transformation, pointsOnly);
    if (m_nEditingStitches == kDecorationsEdited) {
        // Copies placed by hand survive a pure move, which also makes the cast below valid. Other
        // transformations end the hand-edited mode.
        if (IsPureTranslation(transformation)) {
            const auto& affine = static_cast<const CAffineTransformation&>(transformation);
            CPoint2D offset(0.0, 0.0);
            // The image of the origin is the shift itself: a move by (5, -2) turns (0, 0) into (5,
            // -2).
            affine.TransformPoint(offset);
            for (DigitizePt& point : m_decorations.m_path) {
                CPoint2D p = point.GetPoint();
                transformation.TransformPoint(p);
                point.SetPoint(p);
            }
            for (auto& copy : m_decorations.m_copies)
                copy->MoveBy(offset.x, offset.y);
            GenerateStitches(1);
        } else {
            m_nEditingStitches = 0;
        }
    }
    if (m_pUnderlayDefs)
        m_pUnderlayDefs->Transform(transformation);
    // By now the underlay definitions and the hand-placed copies have been dealt with in either
    // case; a points-only call leaves out the entry and exit points and the recalculation.
    if (pointsOnly)
        return;
    for (DigitizePoint* end : {&m_entryPoint, &m_exitPoint})
        if (IsSet(*end))
            transformation.TransformDigitizePoint(*end);
    CalcWireframeAt({}, kRecalculate);
}

} // namespace corvantia
