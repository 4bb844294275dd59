#pragma once

#include "geometry/points/Point2D.h"

namespace corvantia {

/// A point in device units: pixels of the view's client area, y downward.
struct DevicePoint {
    double x = 0;
    double y = 0;
};

/// How the design view maps design units (0.1 mm, y upward, origin at the design centre) to the pixels of its
/// client area, and the zoom and scroll state that the mapping depends on.
///
/// Logical units are design units times zoom / 100; one logical unit is dpi / 254 pixels, so that at the actual-size
/// zoom a design unit shows as 0.1 mm at the screen's logical resolution. The scroll space spans the zoomed design
/// area; when it is smaller than the client area it sits in the middle of it.
class CViewMapping {
public:
    static constexpr int kMinZoom = 8;
    static constexpr int kMaxZoom = 5000;
    static constexpr double kUnitsPerInch = 254.0;

    /// The zoom that one Zoom In or Zoom Out step reaches from `zoom`, before clamping.
    static int ZoomInStep(int zoom) { return zoom + zoom * 50 / 100; }
    static int ZoomOutStep(int zoom) { return zoom - zoom * 33 / 100; }
    /// The zoom limited to the view's range.
    int ClampZoom(int zoom) const;

    void SetDesignSize(int width, int height);
    int DesignWidth() const { return m_designWidth; }
    int DesignHeight() const { return m_designHeight; }
    void SetDpi(double dpiX, double dpiY);
    void SetClientSize(int width, int height);
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

    int Zoom() const { return m_zoom; }
    /// Sets the zoom as it stands; callers clamp.
    void SetZoom(int zoom) { m_zoom = zoom; }
    int MaxZoom() const { return m_maxZoom; }
    void SetMaxZoom(int zoom) { m_maxZoom = zoom; }

    /// The zoomed design area in pixels.
    double TotalWidth() const;
    double TotalHeight() const;
    /// The largest scroll positions; 0 when the design fits.
    int ScrollLimitX() const;
    int ScrollLimitY() const;
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    /// Scrolls to a position, clamped to the limits.
    void ScrollTo(int x, int y);
    /// Scrolls so that a design point lies at a device point, as near as the limits allow.
    void PlaceDesignPoint(const CPoint2D& design, DevicePoint device);

    DevicePoint DeviceFromDesign(const CPoint2D& design) const;
    CPoint2D DesignFromDevice(DevicePoint device) const;
    /// Device pixels per logical unit on each axis.
    double ScaleX() const { return m_dpiX / kUnitsPerInch; }
    double ScaleY() const { return m_dpiY / kUnitsPerInch; }
    /// Device position of logical (0, 0), the design centre.
    DevicePoint DeviceOrigin() const;

private:
    double MarginX() const;
    double MarginY() const;

    int m_designWidth = 200;
    int m_designHeight = 200;
    double m_dpiX = 96;
    double m_dpiY = 96;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_zoom = 100;
    int m_maxZoom = kMaxZoom;
    int m_scrollX = 0;
    int m_scrollY = 0;
};

} // namespace corvantia
