#pragma once

#include "objects/editing/EditView.h"
#include "platform/input/InputSource.h"

#include <string>

namespace corvantia::testing {

/// An editing view whose mouse comes from a script: device pixels are design units scaled by the zoom,
/// with y upward in the design. Tests set the zoom, the grid or a refusal to track, and read the last
/// status text.
class ScriptedEditView : public CEditView {
public:
    int GetZoomPercent() const override { return zoom; }
    CPoint2D DesignFromDevice(double x, double y) const override { return {x * 100 / zoom, -y * 100 / zoom}; }
    void DeviceFromDesign(const CPoint2D& p, double& x, double& y) const override
    {
        x = p.x * zoom / 100;
        y = -p.y * zoom / 100;
    }
    InputSource* BeginTracking() override { return refuse ? nullptr : &script; }
    void EndTracking() override { }
    void ShowFeedback() override { }
    void ShowStatusText(const std::string& text) override { status = text; }
    EditGrid GetGrid() const override { return grid; }
    double ConstraintStepDegrees() const override { return 15; }
    bool GetClientSize(int& width, int& height) const override
    {
        width = clientWidth;
        height = clientHeight;
        return true;
    }
    bool InClientArea(double x, double y) const override { return !clipToClient || CEditView::InClientArea(x, y); }
    void ShowCursorValues(const CPoint2D& at, const CPoint2D* from) override
    {
        cursor = at;
        measuredFrom = from != nullptr;
        if (from)
            reference = *from;
    }

    int zoom = 100;
    int clientWidth = 400;
    int clientHeight = 300;
    bool refuse = false;
    /// Whether pointer positions outside the client size count as outside the window; off by default, since most
    /// scripts move through negative device y.
    bool clipToClient = false;
    EditGrid grid;
    std::string status;
    /// The last position shown while a drag ran, and the point its length was measured from, if any.
    CPoint2D cursor;
    bool measuredFrom = false;
    CPoint2D reference;
    ScriptedInputSource script;
};

} // namespace corvantia::testing
