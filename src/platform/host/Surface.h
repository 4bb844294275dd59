#pragma once

#include "platform/graphics/ColorRef.h"

#include <optional>
#include <span>

namespace corvantia {

class Picture;

/// A point of the surface in logical units (before the surface's transform).
struct SurfacePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const SurfacePoint&, const SurfacePoint&) = default;
};

/// A rectangle in logical units; right and bottom lie just outside it.
struct SurfaceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const SurfaceRect&, const SurfaceRect&) = default;
};

enum class PenStyle { Solid, Dash, Dot, None };

/// A pen of width 0 or 1 draws one pixel wide whatever the transform.
struct Pen {
    ColorRef color = kBlack;
    int width = 0;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid, Hollow };

struct Brush {
    ColorRef color = kWhite;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

/// How drawn pixels combine with those already there.
enum class RasterMode {
    Copy, ///< the pen or brush colour replaces the pixel
    Invert, ///< the pixel is inverted, whatever the colour
    NotXor, ///< the pixel becomes the inverse of (colour xor pixel); drawing twice restores it
};

/// Maps logical to device units: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct SurfaceMatrix {
    double m11 = 1;
    double m12 = 0;
    double m21 = 0;
    double m22 = 1;
    double dx = 0;
    double dy = 0;
    friend bool operator==(const SurfaceMatrix&, const SurfaceMatrix&) = default;
};

/// The two-dimensional canvas on which the engine draws: pens, brushes, lines, shapes, Bezier paths and
/// pictures, with a raster mode that can be read back. Views implement it on the screen; PictureSurface draws into
/// a picture and RecordingSurface keeps the calls, for programs and tests without a window.
class Surface {
public:
    virtual ~Surface() = default;

    virtual void SetPen(const Pen& pen) = 0;
    virtual Pen CurrentPen() const = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual Brush CurrentBrush() const = 0;

    /// Sets the raster mode and returns the one it replaces.
    virtual RasterMode SetRasterMode(RasterMode mode) = 0;
    virtual RasterMode CurrentRasterMode() const = 0;

    /// The transform applied to everything drawn later; false when the surface cannot take it.
    virtual bool SetTransform(const SurfaceMatrix& matrix) = 0;
    virtual SurfaceMatrix CurrentTransform() const = 0;

    virtual void MoveTo(SurfacePoint point) = 0;
    /// A line with the pen from the current position to point, which becomes the current position; the end
    /// point itself is not drawn.
    virtual void LineTo(SurfacePoint point) = 0;
    virtual SurfacePoint CurrentPosition() const = 0;

    virtual void SetPixel(SurfacePoint point, ColorRef color) = 0;

    /// The pixel's colour at a logical point, or nothing outside the surface or where it cannot be read.
    virtual std::optional<ColorRef> GetPixel(SurfacePoint point) const = 0;

    /// Connected lines with the pen; the current position does not move.
    virtual void Polyline(std::span<const SurfacePoint> points) = 0;

    /// A closed shape filled with the brush and outlined with the pen.
    virtual void Polygon(std::span<const SurfacePoint> points) = 0;
    virtual void Rectangle(const SurfaceRect& rect) = 0;
    virtual void Ellipse(const SurfaceRect& bounds) = 0;

    /// Cubic Bezier segments with the pen: a start point followed by three points per segment.
    virtual void PolyBezier(std::span<const SurfacePoint> points) = 0;

    /// A picture stretched into a rectangle.
    virtual void DrawPicture(const Picture& picture, const SurfaceRect& target) = 0;
};

} // namespace corvantia
