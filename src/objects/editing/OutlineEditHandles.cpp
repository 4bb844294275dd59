/*
 * Pulls Bezier handles out of outline points with the mouse, and swaps the function of a single
 * selected stitch. TrackPoint hit-tests the position and branches on the selection: a hit without
 * exactly one selected point goes to ToggleSelectedStitch, while one selected point of a fitting
 * kind goes to PullHandle with the part that contains it. PullHandle runs its own event loop
 * between BeginTracking and EndTracking and edits the handles as the pointer moves. Its result
 * says whether a handle was pulled, and TrackPoint recomputes the wireframe only if one was.
 */
#include "objects/editing/OutlineEdit.h"

#include "geometry/points/PointKinds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/Outlines.h"
#include "objects/editing/EditView.h"
#include "objects/vectors/CurvePoints.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// A handle comes out of a point once the pull is longer than this, in logical units of the view.
constexpr double kPullStartLogical = 15;
constexpr int kWireframeFinished = 4;
/// The stitch functions that the stitch toggle swaps.
constexpr int kStitchFunction = 0;
constexpr int kTrimFunction = 2;
constexpr int kJumpFunction = 4;
/// Break points of an outline; they take handles, but the user hears that they are special.
constexpr int kBreakPoint = 30;
constexpr int kBreakPointAlt = 48;
constexpr int kStraightPoint = 2;

/// The neighbours of a node in its list, the Bezier handles that lie in the list skipped; null at an end.
DigitizePoint* Neighbour(const DigitizePointList& list, const DigitizePoint& point, bool next)
{
    const DigitizePoint* at = &point;
    for (;;) {
        DigitizePoint* neighbour = next ? list.Next(at) : list.Previous(at);
        if (!neighbour || neighbour->GetType() != PointKind::BezierHandle)
            return neighbour;
        at = neighbour;
    }
}

// A side for which this holds gives a handle no direction to go, so PullHandle uses the other
// side, and pulls nothing when it holds for both.
bool IsMissingOrCurve(const DigitizePoint* point)
{
    return !point || point->GetType() == PointKind::Curve;
}

// The unsigned angle in radians, from 0 to pi. Rounding can push the quotient just past 1, where
// acos gives NaN, hence the clamp. A zero-length vector gives 0 and so counts as the closest
// direction.
double AngleBetween(const CPoint2D& a, const CPoint2D& b)
{
    const double la = std::hypot(a.x, a.y);
    const double lb = std::hypot(b.x, b.y);
    if (la == 0 || lb == 0)
        return 0;
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
}

} // namespace

int COutlineEdit::TrackPoint(EditContext& context, const CPoint2D& position)
{
    DigitizePoint* found = nullptr;
    HitTest(context, position, SelectOnly, &found, true);
    if (found && context.selection.size() != 1)
        return ToggleSelectedStitch(context);
    if (context.selection.size() != 1)
        return 0;
    DigitizePoint* point = context.selection.front();
    if (!IsPointKindGroupA(point->GetType()))
        return 0;
    for (const EditablePart& part : EditableParts()) {
        if (!part.points || !part.points->Contains(point))
            continue;
        // A part without an object of its own belongs to the owner.
        COutlines& holder = part.object ? *part.object : m_owner;
        if (!PullHandle(context, *part.points, holder, *point))
            return 0;
        // Set only after the pull, because PullHandle reads the type during it to decide whether
        // the opposite handle turns along.
        if (m_owner.ObjectType() == ObjectTypeCode::kManual)
            point->SetType(kStraightPoint);
        m_owner.CalcWireframeAt(CPoint2D(), kWireframeFinished);
        const int type = point->GetType();
        if (type == kBreakPoint || type == kBreakPointAlt)
            CurrentPrompts().Beep();
        return 1;
    }
    return 0;
}

// Returns true once the pull has passed the threshold, even if the pointer then comes back to the
// node or the capture is lost; handle changes made by then stay. When neither side can take a
// handle, the loop still follows the pointer with the line until the release.
bool COutlineEdit::PullHandle(EditContext& context, DigitizePointList& list, COutlines& holder, DigitizePoint& point)
{
    CEditView& view = context.view;
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    const DigitizePoint* previous = Neighbour(list, point, false);
    const DigitizePoint* next = Neighbour(list, point, true);
    const bool convertible = !(IsMissingOrCurve(previous) && IsMissingOrCurve(next));
    // At zoom 200 a pull of 8 design units counts as 16 and passes the threshold of 15; at zoom
    // 100 it counts as 8 and does not.
    const double logicalPerUnit = std::max(1, context.zoom) / 100.0;
    const CPoint2D node = point.GetPoint();
    const CPoint2D shownNode = ShownAt(point);
    bool converted = false;
    bool outgoing = true;
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost)
            break;
        // The release runs through the same steps as a move before the loop ends, so the handle
        // stops where the button came up.
        const bool release = event.kind == InputEventKind::LeftUp;
        if (event.kind != InputEventKind::MouseMove && !release)
            continue;
        // The pull is followed where the point is shown; the handle is kept in the point's own space.
        const CPoint2D shown = view.DesignFromDevice(event.x, event.y);
        const CPoint2D at = OwnSpaceOf(point, shown);
        view.ShowLineFeedback(true, shownNode, shown);
        if (!converted && convertible && shown.Distance(shownNode) * logicalPerUnit > kPullStartLogical) {
            // The handle on the side the pull goes: the free side, or the side of the nearer direction.
            if (IsMissingOrCurve(previous))
                outgoing = true;
            else if (IsMissingOrCurve(next))
                outgoing = false;
            else
                outgoing = AngleBetween(at - node, next->GetPoint() - node)
                    <= AngleBetween(at - node, previous->GetPoint() - node);
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            holder.FindAttachedAtPoint(&point, &in, &out);
            // A handle already on that side is reused. A new one starts on the node and is moved
            // to the pointer further down in the same pass. The other side's handle is handed over
            // too, as the call sets both sides.
            if (!(outgoing ? out : in)) {
                const DigitizePoint created(node, PointKind::BezierHandle);
                holder.AttachAtPoint(&point, outgoing ? in : &created, outgoing ? &created : out);
            }
            converted = true;
        }
        if (converted) {
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            holder.FindAttachedAtPoint(&point, &in, &out);
            DigitizePoint* pulled = outgoing ? out : in;
            DigitizePoint* opposite = outgoing ? in : out;
            if (pulled)
                pulled->SetPoint(at);
            // A smooth node keeps its other handle on the line through the node, at that handle's length.
            if (opposite && point.GetType() == PointKind::SmoothBezier) {
                // With a pull of (30, 40) and an opposite handle 10 long, the direction is (0.6,
                // 0.8) and the opposite handle lands at the node minus (6, 8).
                const CPoint2D pull = at - node;
                const double length = opposite->GetPoint().Distance(node);
                const double pullLength = std::hypot(pull.x, pull.y);
                if (pullLength > 0)
                    opposite->SetPoint(node - CPoint2D(pull.x / pullLength * length, pull.y / pullLength * length));
            }
            ClassifyCurvePoints(list, &holder);
        }
        view.ShowFeedback();
        if (release)
            break;
    }
    view.ShowLineFeedback(false, shownNode, shownNode);
    view.EndTracking();
    return converted;
}

int COutlineEdit::ToggleSelectedStitch(EditContext& context)
{
    if (m_owner.ObjectType() != ObjectTypeCode::kExpandedStitches || !context.document)
        return 0;
    std::vector<CExpandedPoint*>& stitches = context.document->SelectedStitches();
    if (stitches.size() != 1)
        return 0;
    CExpandedPoint& stitch = *stitches.front();
    // Trim and jump both become a plain stitch, but a plain stitch becomes a jump, so toggling a
    // trim twice does not bring it back. Other codes stay unchanged, and the click still counts as
    // handled.
    switch (stitch.GetFunctionCode()) {
    case kStitchFunction:
        stitch.SetFunction(kJumpFunction);
        break;
    case kTrimFunction:
    case kJumpFunction:
        stitch.SetFunction(kStitchFunction);
        break;
    default:
        CurrentPrompts().Beep();
        break;
    }
    return 1;
}

} // namespace corvantia
