/*
 * Turns each drawing call into one line of text and appends it to a list in call order. The
 * setters also store their value, so that the Current... getters answer as a drawing surface
 * would. Coordinates are recorded as the caller gave them; the transform is noted but never
 * applied. The small text helpers fix the format of the lines, so a change to them changes the
 * text of every call that uses them.
 */
#include "platform/graphics/RecordingSurface.h"

#include "platform/graphics/Picture.h"
#include "platform/numbers/NumberText.h"

#include <cstdio>

namespace corvantia {

namespace {

std::string ColorText(ColorRef color)
{
    // Six hex digits and the terminating null fit; red comes first, so pure red reads ff0000.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

std::string PointText(SurfacePoint point)
{
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

std::string PointsText(const char* name, std::span<const SurfacePoint> points)
{
    // Each point adds its own leading space, so an empty span leaves just the name.
    std::string text = name;
    for (const SurfacePoint& p : points)
        text += " " + PointText(p);
    return text;
}

std::string RectText(const char* name, const SurfaceRect& r)
{
    return std::string(name) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " "
        + std::to_string(r.right) + " " + std::to_string(r.bottom);
}

const char* StyleText(PenStyle style)
{
    switch (style) {
    case PenStyle::Solid:
        return "solid";
    case PenStyle::Dash:
        return "dash";
    case PenStyle::Dot:
        return "dot";
    case PenStyle::None:
        return "none";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "";
}

const char* ModeText(RasterMode mode)
{
    switch (mode) {
    case RasterMode::Copy:
        return "copy";
    case RasterMode::Invert:
        return "invert";
    case RasterMode::NotXor:
        return "notxor";
    }
    return "";
}

} // namespace

void RecordingSurface::SetPen(const Pen& pen)
{
    m_pen = pen;
    Record("Pen " + ColorText(pen.color) + " " + std::to_string(pen.width) + " " + StyleText(pen.style));
}

void RecordingSurface::SetBrush(const Brush& brush)
{
    m_brush = brush;
    // A hollow brush is recorded without its colour, though m_brush still keeps it.
    Record(brush.style == BrushStyle::Hollow ? std::string("Brush hollow") : "Brush " + ColorText(brush.color));
}

RasterMode RecordingSurface::SetRasterMode(RasterMode mode)
{
    // Saved before the overwrite, so that the caller can put the earlier mode back.
    const RasterMode old = m_mode;
    m_mode = mode;
    Record(std::string("Mode ") + ModeText(mode));
    return old;
}

bool RecordingSurface::SetTransform(const SurfaceMatrix& m)
{
    m_matrix = m;
    Record("Transform " + FormatGeneral(m.m11) + " " + FormatGeneral(m.m12) + " " + FormatGeneral(m.m21) + " "
        + FormatGeneral(m.m22) + " " + FormatGeneral(m.dx) + " " + FormatGeneral(m.dy));
    // Every matrix is accepted.
    return true;
}

void RecordingSurface::MoveTo(SurfacePoint point)
{
    m_position = point;
    Record("MoveTo " + PointText(point));
}

void RecordingSurface::LineTo(SurfacePoint point)
{
    // The line's end becomes the current position, so a following LineTo continues from there.
    m_position = point;
    Record("LineTo " + PointText(point));
}

void RecordingSurface::SetPixel(SurfacePoint point, ColorRef color)
{
    Record("Pixel " + PointText(point) + " " + ColorText(color));
}

void RecordingSurface::Polyline(std::span<const SurfacePoint> points)
{
    // Leaves m_position alone, unlike LineTo; the same holds for the other shapes below.
    Record(PointsText("Polyline", points));
}

void RecordingSurface::Polygon(std::span<const SurfacePoint> points)
{
    Record(PointsText("Polygon", points));
}

void RecordingSurface::Rectangle(const SurfaceRect& rect)
{
    Record(RectText("Rectangle", rect));
}

void RecordingSurface::Ellipse(const SurfaceRect& bounds)
{
    Record(RectText("Ellipse", bounds));
}

void RecordingSurface::PolyBezier(std::span<const SurfacePoint> points)
{
    Record(PointsText("PolyBezier", points));
}

void RecordingSurface::DrawPicture(const Picture& picture, const SurfaceRect& target)
{
    // Holds the target and the picture's size but none of its pixels: two different 16x16 pictures
    // drawn to the same place give equal lines.
    Record(
        RectText("Picture", target) + " " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()));
}

} // namespace corvantia
