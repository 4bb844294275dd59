/*
 * Follows the pointer while a straight line is drawn and hands back its two ends on the grid.
 * TrackLine runs an event loop of its own between BeginTracking and EndTracking, while
 * TrackPressLine enters that loop only when the context carries no release position and otherwise
 * works the end out at once. Both move the caller's start point onto the grid in place. Both apply
 * the Alt angle first and the grid second, so the grid has the last word on the end.
 */
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "platform/input/InputSource.h"

namespace corvantia {

namespace {

constexpr int kRightButton = 3;
/// A release this close to the start, in device pixels, is taken as a click: the line goes on until the next
/// press.
constexpr double kClickPixels = 30.0;

} // namespace

bool TrackLine(CEditView& view, CPoint2D& from, int button, CPoint2D& to, bool releaseEnds)
{
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    const bool right = button == kRightButton;
    const InputEventKind press = right ? InputEventKind::RightDown : InputEventKind::LeftDown;
    const InputEventKind release = right ? InputEventKind::RightUp : InputEventKind::LeftUp;
    const EditGrid grid = view.GetGrid();
    const double stepDegrees = view.ConstraintStepDegrees();
    // The start is changed for the caller too, even when the line is cancelled later.
    grid.SnapPoint(from);
    to = from;
    bool completed = false;
    for (;;) {
        const InputEvent event = input->NextEvent();
        if (event.kind == InputEventKind::CaptureLost
            || (event.kind == InputEventKind::KeyDown && event.key == InputKey::kEscape))
            break;
        // Other keys and the other button do nothing while the line is drawn.
        if (event.kind != InputEventKind::MouseMove && event.kind != press && event.kind != release)
            continue;
        CPoint2D point = view.DesignFromDevice(event.x, event.y);
        if (event.modifiers & kModifierAlt)
            SnapToConstraintLine(from, stepDegrees, point);
        grid.SnapPoint(point);
        to = point;
        // With releaseEnds false, a line of 20 design units counts as 40 at zoom 200 and ends on
        // release; at zoom 100 it counts as 20 and the loop goes on.
        const double pixels = from.Distance(to) * view.GetZoomPercent() / 100.0;
        if (event.kind == press || (event.kind == release && (releaseEnds || pixels > kClickPixels))) {
            completed = true;
            break;
        }
        view.ShowLineFeedback(true, from, to);
        view.ShowCursorValues(to, &from);
        view.ShowFeedback();
    }
    // Every way out of the loop comes through here, so a cancelled line also drops its feedback
    // and ends tracking.
    view.ShowLineFeedback(false, from, to);
    view.EndTracking();
    view.ShowFeedback();
    return completed;
}

bool TrackPressLine(EditContext& context, CPoint2D& from, int button, CPoint2D& to)
{
    if (!context.releasedAt)
        return TrackLine(context.view, from, button, to, true);
    const EditGrid grid = context.view.GetGrid();
    grid.SnapPoint(from);
    to = *context.releasedAt;
    if (context.modifiers & kModifierAlt)
        SnapToConstraintLine(from, context.view.ConstraintStepDegrees(), to);
    grid.SnapPoint(to);
    return true;
}

} // namespace corvantia
