#pragma once

#include "geometry/points/Point2D.h"
#include "platform/graphics/ColorRef.h"

#include <vector>

namespace corvantia {

struct HoopRect;

/// How one line of a hoop is drawn. A flat view takes the pen (colour, width in pixels, line style); the 3D view
/// takes the colour, a stipple for dotted lines and a wider line for highlighted ones.
struct HoopStroke {
    enum class Line { Solid, Dot, DashDot };

    ColorRef colour = kBlack;
    int penWidth = 1;
    Line line = Line::Solid;
    bool stippled = false;
    bool wide = false;
};

/// What a hoop draws on: the surface of a flat view or the renderer of the 3D view. Shapes are outlines, never
/// filled, in the canvas's units (hoop units times Scale()), y upward.
class HoopCanvas {
public:
    virtual ~HoopCanvas() = default;

    /// Hoop units to canvas units: the zoom of a flat view over 100, 1 for a renderer that scales itself.
    virtual float Scale() const = 0;
    /// Called around one hoop: a flat view draws it inverting (not-xor), so that drawing it twice removes it.
    virtual void BeginHoop() { }
    virtual void EndHoop() { }

    virtual void Rectangle(const HoopRect& rect, const HoopStroke& stroke) = 0;
    virtual void Ellipse(const HoopRect& bounds, const HoopStroke& stroke) = 0;
    /// A rectangle whose corners are quarters of an ellipse `corner` wide and high.
    virtual void RoundRectangle(const HoopRect& rect, int corner, const HoopStroke& stroke) = 0;
    /// A closed outline.
    virtual void Polygon(const std::vector<IntPoint>& points, const HoopStroke& stroke) = 0;
};

/// The corners of a rounded rectangle as a closed outline, each corner a quarter ellipse; canvases without a
/// rounded rectangle of their own draw this.
std::vector<IntPoint> RoundRectangleOutline(const HoopRect& rect, int corner);

} // namespace corvantia
