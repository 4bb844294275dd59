#pragma once

#include "geometry/points/Point2D.h"

#include <string>
#include <vector>

namespace corvantia {

class InputSource;

/// A grid to snap to: spacing and origin on each axis, in design units. An axis of spacing 0 or less keeps its
/// coordinate.
struct GridSnap {
    double spacingX = 0;
    double spacingY = 0;
    double originX = 0;
    double originY = 0;
};

/// Rounds the point to the nearest grid position on each axis that has a spacing.
void SnapToGrid(const GridSnap& grid, CPoint2D& point);

/// Turns the segment from `previous` to `point` to the nearest multiple of `stepDegrees`, keeping its length.
/// A point equal to the previous one is left as it is.
void SnapToConstraintLine(const CPoint2D& previous, double stepDegrees, CPoint2D& point);

/// Whether digitizing presses make their sounds (the "Digitizing"/"Sound" setting, on unless turned off).
bool DigitizingSoundsOn();

/// The document's grid and whether points snap to it.
struct EditGrid {
    bool snap = false;
    GridSnap grid;

    void SnapPoint(CPoint2D& point) const
    {
        if (snap)
            SnapToGrid(grid, point);
    }
};

/// What the editing loops (the selection tracker and the point drags) need of the view they run in: the mapping
/// between its pixels and design units, the events of the drag, and a way to show their feedback at once.
class CEditView {
public:
    virtual ~CEditView() = default;

    /// Zoom in per cent: one design unit is zoom / 100 logical units.
    virtual int GetZoomPercent() const = 0;
    virtual CPoint2D DesignFromDevice(double x, double y) const = 0;
    virtual void DeviceFromDesign(const CPoint2D& point, double& x, double& y) const = 0;
    /// The events of a drag that starts now, with the mouse captured; null when another window holds the capture.
    virtual InputSource* BeginTracking() = 0;
    /// Releases the capture that `BeginTracking` took.
    virtual void EndTracking() = 0;
    /// Draws the feedback of the running drag now.
    virtual void ShowFeedback() = 0;
    /// Shows a status text in the first pane of the status bar.
    virtual void ShowStatusText(const std::string& text) = 0;
    /// The document's grid and whether points snap to it.
    virtual EditGrid GetGrid() const = 0;
    /// The step of the angle constraint while Alt is held, in degrees.
    virtual double ConstraintStepDegrees() const = 0;
    /// Shows the pointer's position while a drag or an outline input runs, with the length and the angle
    /// (clockwise from straight up) of the segment from `from` when one is given.
    virtual void ShowCursorValues(const CPoint2D& at, const CPoint2D* from) { (void)at, (void)from; }
    /// Lays the status bar out for the cursor readouts, with room for a length and an angle when asked. A view
    /// without a status bar has nothing to lay out.
    virtual void SetMessageBarText(bool withLength) { (void)withLength; }
    /// The size of the window's client area in device pixels; false when the view has no window.
    virtual bool GetClientSize(int& width, int& height) const
    {
        (void)width, (void)height;
        return false;
    }
    /// Whether a pointer position in device pixels lies inside the window's client area. A view without a window
    /// takes every position.
    virtual bool InClientArea(double x, double y) const
    {
        int width = 0;
        int height = 0;
        if (!GetClientSize(width, height))
            return true;
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    /// Scrolls while the pointer, at (`x`, `y`) in device pixels, lies near or beyond the window's edge, until it
    /// comes back inside, and then gives the pointer's position in `x` and `y`. False, with nothing changed, when
    /// the point lies inside or the view cannot scroll; with `testOnly` only tells whether it would scroll.
    virtual bool AutoScroll(double& x, double& y, bool testOnly)
    {
        (void)x, (void)y, (void)testOnly;
        return false;
    }
    /// Zooms the view one step in or out while a loop runs; the zoom in per cent afterwards.
    virtual int ZoomIn() { return GetZoomPercent(); }
    virtual int ZoomOut() { return GetZoomPercent(); }
    /// Hands a pointer position in device pixels to the rulers: kind 3 moves their markers to it.
    virtual void ShowPositionStatus(int kind, int markerX, int markerY) { (void)kind, (void)markerX, (void)markerY; }
    /// Shows the straight line that a line drag has drawn so far (design units), or hides it.
    virtual void ShowLineFeedback(bool shown, const CPoint2D& from, const CPoint2D& to)
    {
        (void)shown, (void)from, (void)to;
    }
    /// Shows the outline of a shape being placed, as a closed line through the points (design units); an empty
    /// list hides it.
    virtual void ShowOutlineFeedback(const std::vector<CPoint2D>& outline) { (void)outline; }
    /// Moves the crosshair of a view that shows its stitches in 3-D to a design point while a loop runs, or takes
    /// it away with none. False when the view shows no such crosshair.
    virtual bool ShowCrosshair3d(const CPoint2D* at)
    {
        (void)at;
        return false;
    }
};

/// Follows a straight line from `from` after the button that pressed it (2 left, 3 right): `from` is first put on
/// the view's grid, and each end on the grid too, or with Alt on the nearest line of the constraint step. True,
/// with the end in `to`, when the button is pressed again or comes up, in a press-drag-release input only more
/// than 30 pixels away (a shorter release goes on to a second click); false when the input was cancelled by
/// Escape or a lost capture. `releaseEnds` makes every release end the line.
bool TrackLine(CEditView& view, CPoint2D& from, int button, CPoint2D& to, bool releaseEnds = false);

} // namespace corvantia
