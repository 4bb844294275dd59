/*
 * Converts between design units and client pixels and keeps the scroll position within its limits.
 * Changing the design or client size clamps the scroll again, but a new zoom or resolution does
 * not, so ScrollTo or PlaceDesignPoint has to follow those.
 */
#include "app/view/ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

int CViewMapping::ClampZoom(int zoom) const
{
    if (zoom > m_maxZoom)
        return m_maxZoom;
    return std::max(zoom, kMinZoom);
}

void CViewMapping::SetDesignSize(int width, int height)
{
    // A size of at least 1 keeps an empty design from giving a negative or zero extent here.
    m_designWidth = std::max(1, width);
    m_designHeight = std::max(1, height);
    ScrollTo(m_scrollX, m_scrollY);
}

void CViewMapping::SetDpi(double dpiX, double dpiY)
{
    // The resolution ends up as a divisor in DesignFromDevice, so a value of zero or less leaves
    // the old one.
    if (dpiX > 0)
        m_dpiX = dpiX;
    if (dpiY > 0)
        m_dpiY = dpiY;
}

void CViewMapping::SetClientSize(int width, int height)
{
    m_clientWidth = std::max(0, width);
    m_clientHeight = std::max(0, height);
    ScrollTo(m_scrollX, m_scrollY);
}

double CViewMapping::TotalWidth() const
{
    // Multiplied as long long to avoid overflow, then cut to whole logical units: 205 at zoom 50
    // gives 102.
    return static_cast<double>(m_designWidth * static_cast<long long>(m_zoom) / 100) * ScaleX();
}

double CViewMapping::TotalHeight() const
{
    return static_cast<double>(m_designHeight * static_cast<long long>(m_zoom) / 100) * ScaleY();
}

int CViewMapping::ScrollLimitX() const
{
    // Rounded up so that the last partial pixel can be reached: 75.6 pixels in a client of 50
    // allow scrolling to 26.
    return std::max(0, static_cast<int>(std::ceil(TotalWidth())) - m_clientWidth);
}

int CViewMapping::ScrollLimitY() const
{
    return std::max(0, static_cast<int>(std::ceil(TotalHeight())) - m_clientHeight);
}

void CViewMapping::ScrollTo(int x, int y)
{
    m_scrollX = std::clamp(x, 0, ScrollLimitX());
    m_scrollY = std::clamp(y, 0, ScrollLimitY());
}

double CViewMapping::MarginX() const
{
    return std::max(0.0, (m_clientWidth - TotalWidth()) / 2);
}

double CViewMapping::MarginY() const
{
    return std::max(0.0, (m_clientHeight - TotalHeight()) / 2);
}

DevicePoint CViewMapping::DeviceOrigin() const
{
    return {MarginX() + TotalWidth() / 2 - m_scrollX, MarginY() + TotalHeight() / 2 - m_scrollY};
}

DevicePoint CViewMapping::DeviceFromDesign(const CPoint2D& design) const
{
    const DevicePoint origin = DeviceOrigin();
    const double zoom = m_zoom / 100.0;
    return {origin.x + design.x * zoom * ScaleX(), origin.y - design.y * zoom * ScaleY()};
}

CPoint2D CViewMapping::DesignFromDevice(DevicePoint device) const
{
    const DevicePoint origin = DeviceOrigin();
    const double zoom = m_zoom / 100.0;
    return CPoint2D((device.x - origin.x) / (zoom * ScaleX()), (origin.y - device.y) / (zoom * ScaleY()));
}

void CViewMapping::PlaceDesignPoint(const CPoint2D& design, DevicePoint device)
{
    // Where the point lies with the scroll position at zero tells how far to scroll.
    m_scrollX = 0;
    m_scrollY = 0;
    const DevicePoint unscrolled = DeviceFromDesign(design);
    // A point at 500 unscrolled that should show at 200 needs a scroll of 300.
    ScrollTo(
        static_cast<int>(std::lround(unscrolled.x - device.x)), static_cast<int>(std::lround(unscrolled.y - device.y)));
}

} // namespace corvantia
