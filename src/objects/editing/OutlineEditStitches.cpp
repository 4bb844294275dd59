#include "objects/editing/OutlineEdit.h"

#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/Outlines.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// The marker kind of a stitch shown as a point.
constexpr int kStitchMarker = 1;
/// Stitches are looked for within this many design units at zoom 100, and never closer than the floor.
constexpr double kStitchRadiusAtFullZoom = 3000;
constexpr double kMinimumStitchRadius = 30;
/// Segments between stitches are hit within this many design units at zoom 100, and not this close to their ends.
constexpr double kSegmentToleranceAtFullZoom = 1000;
constexpr double kSegmentEndGap = 2;
/// The highlighted marker of the one current stitch reaches this many logical units to each side.
constexpr double kCurrentStitchReach = 52;
/// Function codes of stitches.
constexpr int kPlainStitch = 0;
constexpr int kJumpStitch = 4;

/// Stitches that carry a machine function rather than a needle position, never hit by the pointer.
bool IsUnhittable(int function)
{
    return function == 1 || function == 32;
}

/// Stitches that no segment of the stitch line leads to or from.
bool IsOffLine(int function)
{
    return function == 1 || function == 16 || function == 32;
}

bool Contains(const std::vector<CExpandedPoint*>& list, const CExpandedPoint* stitch)
{
    return std::find(list.begin(), list.end(), stitch) != list.end();
}

} // namespace

bool COutlineEdit::KeepsEditedStitches(int kind)
{
    switch (kind) {
    case ObjectTypeCode::kWalk:
    case ObjectTypeCode::kColumnMatched:
    case ObjectTypeCode::kColumnFree:
    case ObjectTypeCode::kSingleLineColumn:
    case ObjectTypeCode::kComplexFill:
    case ObjectTypeCode::kApplique:
    case ObjectTypeCode::kManual:
    case ObjectTypeCode::kLettering:
    case ObjectTypeCode::kLetter:
    case ObjectTypeCode::kDecorativeWalk:
    case ObjectTypeCode::kOutlineGroup:
        return true;
    default:
        return false;
    }
}

bool COutlineEdit::EditsStitches(const EditContext& context) const
{
    return context.editMode == EditMode::kStitches || m_owner.ObjectType() == ObjectTypeCode::kExpandedStitches;
}

bool COutlineEdit::StitchMarkerContains(
    const EditContext& context, const CExpandedPoint& stitch, bool highlighted, const CPoint2D& position) const
{
    const std::vector<CExpandedPoint*>* current = context.document ? &context.document->CurrentStitches() : nullptr;
    if (highlighted && current && current->size() == 1) {
        // The one current stitch is shown by a square about it, which the highlighted marker takes the place of.
        const double reach = kCurrentStitchReach * 100 / std::max(1, context.zoom);
        const CPoint2D at = current->front()->GetPoint2D();
        return std::abs(position.x - at.x) <= reach && std::abs(position.y - at.y) <= reach;
    }
    if (highlighted && current && current->size() > 1) {
        CRect2D extent;
        if (!m_owner.GetTransformedStitchRect(extent, nullptr))
            return false;
        const CRect2D area = Normalized(extent);
        return area.left <= position.x && position.x <= area.right && area.bottom <= position.y
            && position.y <= area.top;
    }
    return MarkerContains(kStitchMarker, stitch.GetPoint2D(), highlighted, context.markerSize, context.zoom, position);
}

int COutlineEdit::HitTestStitches(EditContext& context, const CPoint2D& position, int mode, CExpandedPoint** found)
{
    if (found)
        *found = nullptr;
    if (!context.document)
        return EditResult::kNothing;
    const double radius = std::max(kMinimumStitchRadius, kStitchRadiusAtFullZoom / std::max(1, context.zoom));
    const std::vector<CExpandedPoint*>& selected = context.document->SelectedStitches();
    // With a run of current stitches the first stitch under the pointer answers; otherwise the nearest one.
    const bool nearest = context.document->CurrentStitches().size() < 2 || (context.modifiers & kModifierCtrl) != 0;
    CExpandedPoint* best = nullptr;
    double bestDistance = 0;
    for (CExpandedPoint& stitch : m_owner.Stitches()) {
        if (IsUnhittable(stitch.GetFunctionCode()))
            continue;
        if (!StitchMarkerContains(context, stitch, Contains(selected, &stitch), position))
            continue;
        if (!nearest)
            return ClickStitch(context, mode, &stitch, found, position);
        const double distance = stitch.GetPoint2D().Distance(position);
        if (distance < radius && (!best || distance < bestDistance)) {
            best = &stitch;
            bestDistance = distance;
        }
    }
    if (!best) {
        m_bStitchHover = false;
        return EditResult::kNothing;
    }
    return ClickStitch(context, mode, best, found, position);
}

int COutlineEdit::ClickStitch(
    EditContext& context, int mode, CExpandedPoint* stitch, CExpandedPoint** found, const CPoint2D& position)
{
    if (!context.document || !stitch)
        return EditResult::kNothing;
    std::vector<CExpandedPoint*>& selected = context.document->SelectedStitches();
    std::vector<CExpandedPoint*>& current = context.document->CurrentStitches();
    const auto at = std::find(selected.begin(), selected.end(), stitch);
    switch (mode) {
    case SelectOnly: {
        // The owner's stitch nearest to the pointer becomes the only selected stitch; the second list goes.
        CExpandedPoint* chosen = stitch;
        double nearest = std::numeric_limits<double>::max();
        for (CExpandedPoint& candidate : m_owner.Stitches())
            if (const double d = candidate.GetPoint2D().Distance(position); d < nearest) {
                nearest = d;
                chosen = &candidate;
            }
        selected.assign(1, chosen);
        current.clear();
        if (found)
            *found = chosen;
        return EditResult::kSelected;
    }
    case Toggle:
        if (found)
            *found = stitch;
        if (at != selected.end()) {
            selected.erase(at);
            return EditResult::kDeselected;
        }
        selected.push_back(stitch);
        return EditResult::kSelected;
    case SelectedOnly:
        if (at == selected.end() || !StitchMarkerContains(context, *stitch, true, position))
            return EditResult::kNothing;
        if (found)
            *found = stitch;
        return EditResult::kOverStitch;
    default:
        m_bStitchHover = true;
        if (found)
            *found = stitch;
        return EditResult::kOverStitch;
    }
}

int COutlineEdit::InsertStitch(EditContext& context, const CPoint2D& position, int pointType, bool reportOnly)
{
    if (context.editMode != EditMode::kStitches || !context.document)
        return 0;
    if (!reportOnly && !context.document->SelectedStitches().empty())
        return 0;
    StitchArray& stitches = m_owner.Stitches();
    const double tolerance = kSegmentToleranceAtFullZoom / std::max(1, context.zoom);
    // The segments lead from each stitch on the stitch line to the next one.
    int previous = -1;
    int bestAfter = -1;
    double bestDistance = 0;
    for (int i = 0; i < static_cast<int>(stitches.size()); ++i) {
        if (IsOffLine(stitches[static_cast<std::size_t>(i)].GetFunctionCode()))
            continue;
        if (previous >= 0) {
            const CPoint2D a = stitches[static_cast<std::size_t>(previous)].GetPoint2D();
            const CPoint2D b = stitches[static_cast<std::size_t>(i)].GetPoint2D();
            CPoint2D foot;
            const double distance = PointToSegmentDistance(a, b, position, foot);
            if (distance <= tolerance && position.Distance(a) > kSegmentEndGap && position.Distance(b) > kSegmentEndGap
                && (bestAfter < 0 || distance < bestDistance)) {
                if (reportOnly)
                    return 1;
                bestAfter = previous;
                bestDistance = distance;
            }
        }
        previous = i;
    }
    if (bestAfter < 0)
        return 0;
    // The stitch array moves as it grows: nothing may keep pointing into it.
    context.document->CurrentStitches().clear();
    const int function = pointType == PointKind::Curve ? kJumpStitch : kPlainStitch;
    const auto inserted = stitches.insert(stitches.begin() + bestAfter + 1, CExpandedPoint(function, position, 0));
    context.document->SelectedStitches().assign(1, &*inserted);
    m_bStitchInserted = true;
    if (KeepsEditedStitches(m_owner.ObjectType()) && m_owner.HasArchiveContext() == 0)
        m_owner.SetArchiveContext(1);
    return 2;
}

void COutlineEdit::DragStitches(EditContext& context, const CPoint2D& position)
{
    if (!context.document || context.document->SelectedStitches().empty())
        return;
    const CPoint2D delta = position - m_lastStitchDrag;
    m_lastStitchDrag = position;
    if (delta.x == 0 && delta.y == 0)
        return;
    for (CExpandedPoint* stitch : context.document->SelectedStitches())
        stitch->SetPoint2D(stitch->GetPoint2D() + delta);
    m_bStitchesMoved = true;
}

} // namespace corvantia
