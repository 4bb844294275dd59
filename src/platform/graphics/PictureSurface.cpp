/*
 * Draws lines, shapes and pictures into a pixel buffer through an affine transform. Pen and brush
 * figures are mapped to device points and rasterised into a list of touched pixels, and only then
 * does Apply combine the colour with the picture. A pixel crossed several times in one pass
 * therefore changes once, which the inverting raster modes depend on. SetPixel and DrawPicture
 * write directly, without the list or the raster mode. Figures drawn with the pen restart the dash
 * phase, which then runs on through their segments.
 */
#include "platform/graphics/PictureSurface.h"

#include "platform/numbers/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

// Cosmetic pen patterns, in pixels on and off.
constexpr int kDashOn = 18;
constexpr int kDashOff = 6;
constexpr int kDotOn = 3;
constexpr int kDotOff = 3;

// TouchLine's clipping margin is derived from this limit, so both change together.
constexpr int kWidestPen = 256; // pixels; wider pens are drawn this wide
constexpr int kFewestEllipseVertices = 8;
constexpr int kMostEllipseVertices = 4096;
constexpr double kBezierPixelsPerStep = 2.0;
constexpr int kMostBezierSteps = 1024;

// The phase counts walked pixels. A dash repeats every 24: phases 0 to 17 are on, 18 to 23 off,
// and 24 is on again.
bool PenIsOn(PenStyle style, int phase)
{
    switch (style) {
    case PenStyle::Solid:
        return true;
    case PenStyle::None:
        return false;
    case PenStyle::Dash:
        return phase % (kDashOn + kDashOff) < kDashOn;
    case PenStyle::Dot:
        return phase % (kDotOn + kDotOff) < kDotOn;
    }
    return true;
}

// The transform's signed area factor: zero means it has no inverse, and the root of its magnitude
// serves as an average length scale.
double Determinant(const SurfaceMatrix& m)
{
    return m.m11 * m.m22 - m.m12 * m.m21;
}

// Every mode handled here leaves the pixel opaque. NotXor with the same colour twice restores the
// original red, green and blue, while Invert ignores the colour.
std::uint32_t Combine(RasterMode mode, std::uint32_t pixel, ColorRef color)
{
    const std::uint32_t rgb = ArgbOf(color) & 0x00ffffffu;
    switch (mode) {
    case RasterMode::Copy:
        return 0xff000000u | rgb;
    case RasterMode::Invert:
        return 0xff000000u | (~pixel & 0x00ffffffu);
    case RasterMode::NotXor:
        return 0xff000000u | (~(pixel ^ rgb) & 0x00ffffffu);
    }
    return pixel;
}

// Lays the source over the destination as if that were opaque. Adding 127 rounds to nearest: alpha
// 128 with source 255 over 0 gives (32640 + 127) / 255 = 128, and alpha 0 returns the
// destination's channel.
std::uint32_t Blend(std::uint32_t destination, std::uint32_t source)
{
    const std::uint32_t alpha = source >> 24;
    if (alpha == 0xff)
        return source;
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t s = (source >> shift) & 0xff;
        const std::uint32_t d = (destination >> shift) & 0xff;
        out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

} // namespace

PictureSurface::PictureSurface(int width, int height, ColorRef background)
    : m_picture(width, height, ArgbOf(background)), m_touched(m_picture.Pixels().size(), 0)
{
}

// The flags are sized from m_picture, not from the parameter, which has been moved from by then;
// m_picture must stay declared before m_touched.
PictureSurface::PictureSurface(Picture picture) : m_picture(std::move(picture)), m_touched(m_picture.Pixels().size(), 0)
{
}

// Returns the previous mode so that a caller can put it back afterwards.
RasterMode PictureSurface::SetRasterMode(RasterMode mode)
{
    const RasterMode old = m_mode;
    m_mode = mode;
    return old;
}

bool PictureSurface::SetTransform(const SurfaceMatrix& matrix)
{
    // A refused matrix leaves the current one in force. DrawPicture divides by this determinant,
    // so zero must not get through; a non-finite coefficient makes the determinant non-finite too.
    const double det = Determinant(matrix);
    if (!std::isfinite(det) || det == 0 || !std::isfinite(matrix.dx) || !std::isfinite(matrix.dy))
        return false;
    m_matrix = matrix;
    return true;
}

PictureSurface::DevicePoint PictureSurface::ToDevice(double x, double y) const
{
    // Points are row vectors, so m21 carries y into x and m12 carries x into y.
    return {m_matrix.m11 * x + m_matrix.m21 * y + m_matrix.dx, m_matrix.m12 * x + m_matrix.m22 * y + m_matrix.dy};
}

// Marks a pixel for the next Apply. The flag keeps duplicates out of the list, and points outside
// the picture are dropped here, so rasterisers may pass any coordinates.
void PictureSurface::Touch(int x, int y)
{
    if (!m_picture.Contains(x, y))
        return;
    const std::size_t index = static_cast<std::size_t>(y) * m_picture.Width() + x;
    if (!m_touched[index]) {
        m_touched[index] = 1;
        m_touchedList.push_back(index);
    }
}

void PictureSurface::TouchPenAt(int x, int y)
{
    // Pens of width 1 or less stay one pixel at any zoom. Others grow with the average scale:
    // factors of 2 across and 8 down give a root of 16, or 4, so a pen of 3 becomes 12 pixels.
    const double scale = std::sqrt(std::abs(Determinant(m_matrix)));
    const int width = m_pen.width <= 1 ? 1 : std::clamp(RoundToInt(m_pen.width * scale), 1, kWidestPen);
    if (width == 1) {
        Touch(x, y);
        return;
    }
    // A wide pen is a round nib centred on the line.
    const double radius = width / 2.0;
    const int reach = CeilToInt(radius);
    // Limits the nib's box to the picture. For a centre far outside, the first offset exceeds the
    // last and the loops do not run.
    const int firstRow = std::max(-reach, -y);
    const int lastRow = std::min(reach, m_picture.Height() - 1 - y);
    const int firstColumn = std::max(-reach, -x);
    const int lastColumn = std::min(reach, m_picture.Width() - 1 - x);
    for (int dy = firstRow; dy <= lastRow; ++dy)
        for (int dx = firstColumn; dx <= lastColumn; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                Touch(x + dx, y + dy);
}

namespace {

/// Cuts a line to the rectangle [low, high] on both axes (Liang and Barsky); false when nothing of it is inside.
/// Keeps lines with far-away ends from walking millions of pixels outside the picture.
bool ClipLine(PictureSurface::DevicePoint& from, PictureSurface::DevicePoint& to, double lowX, double lowY,
    double highX, double highY, bool& endCut)
{
    // Each side is crossed at a fraction t of the line; entering sides raise the start and leaving
    // sides lower the end. From x = -10 to 30 against 0 to 20, t is 0.25 and 0.75, which keeps
    // exactly 0 to 20.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double enter = 0;
    double leave = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {from.x - lowX, highX - from.x, from.y - lowY, highY - from.y};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to this side never crosses it: it is rejected when outside, and
        // otherwise the side sets no limit.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return false;
    endCut = leave < 1;
    // Both new ends are measured from the original start, so it is saved before from is
    // overwritten.
    const PictureSurface::DevicePoint start = from;
    to = {start.x + leave * dx, start.y + leave * dy};
    from = {start.x + enter * dx, start.y + enter * dy};
    return true;
}

} // namespace

// Walks the line pixel by pixel and touches the pen's nib at each step that the dash pattern
// leaves on. Without withEnd the last pixel is left to the following segment, and a line of zero
// length draws nothing. The pixels wait for the caller's Apply.
void PictureSurface::TouchLine(DevicePoint from, DevicePoint to, bool withEnd)
{
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    // The widest nib reaches 128 pixels from its centre, so a line cut this far out loses nothing
    // that would show in the picture.
    const double margin = 2.0 + kWidestPen;
    bool endCut = false;
    if (!ClipLine(from, to, -margin, -margin, m_picture.Width() + margin, m_picture.Height() + margin, endCut))
        return;
    // A cut end lies outside the picture, so drawing it changes nothing.
    withEnd = withEnd || endCut;
    int x = RoundToInt(from.x);
    int y = RoundToInt(from.y);
    const int x1 = RoundToInt(to.x);
    const int y1 = RoundToInt(to.y);
    const int dx = std::abs(x1 - x);
    const int dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1;
    const int sy = y < y1 ? 1 : -1;
    // Bresenham's error term, with dy kept negative so that one loop serves every slope. From (0,
    // 0) to (3, 1) it starts at 2 and visits (0, 0), (1, 0), (2, 1) and (3, 1).
    int error = dx + dy;
    for (;;) {
        const bool atEnd = x == x1 && y == y1;
        if (atEnd && !withEnd)
            break;
        // The phase advances on pixels that are off as well; otherwise a gap would never end.
        if (PenIsOn(m_pen.style, m_dashPhase++))
            TouchPenAt(x, y);
        if (atEnd)
            break;
        // Taken once before both tests, so a diagonal step judges x and y by the same error.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// Fills by the even-odd rule: each row is sampled at its pixel centres, and the spans between
// successive pairs of sorted crossings are touched. The outline closes itself from the last point
// to the first.
void PictureSurface::TouchFill(const std::vector<DevicePoint>& outline)
{
    if (outline.size() < 3)
        return;
    double top = outline.front().y;
    double bottom = top;
    for (const DevicePoint& p : outline) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int firstRow = std::max(0, FloorToInt(top));
    const int lastRow = std::min(m_picture.Height() - 1, CeilToInt(bottom));
    std::vector<double> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const DevicePoint& a = outline[i];
            const DevicePoint& b = outline[(i + 1) % outline.size()];
            // Counting a point on the sample line as above it makes a shared vertex consistent for
            // both its edges. Horizontal edges never pass this test, so the division cannot be by
            // zero.
            if ((a.y <= y) != (b.y <= y))
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Takes the pixels whose centres lie from the left crossing up to, but not on, the
            // right one. Crossings at 2.0 and 5.0 give columns 2 to 4, so shapes sharing an edge
            // neither overlap nor leave a gap.
            const int from = std::max(0, CeilToInt(crossings[i] - 0.5));
            const int to = std::min(m_picture.Width() - 1, CeilToInt(crossings[i + 1] - 0.5) - 1);
            for (int x = from; x <= to; ++x)
                Touch(x, row);
        }
    }
}

// Each side includes its end, so corners are walked twice, but the touched flags let them be
// painted once. A single point still gives one pen mark.
void PictureSurface::TouchOutline(const std::vector<DevicePoint>& outline)
{
    m_dashPhase = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        TouchLine(outline[i], outline[(i + 1) % outline.size()], true);
}

// Paints the touched pixels and empties the list for the next pass. Only the flags in use are
// reset, so the cost follows the figure's size rather than the picture's. Fetching the writable
// pixels also drops the picture's revision.
void PictureSurface::Apply(ColorRef color)
{
    std::vector<std::uint32_t>& pixels = m_picture.Pixels();
    for (std::size_t index : m_touchedList) {
        pixels[index] = Combine(m_mode, pixels[index], color);
        m_touched[index] = 0;
    }
    m_touchedList.clear();
}

// Fill and outline share the list, so the fill is applied before the outline is collected. Pixels
// under both are combined twice, first with the brush and then with the pen.
void PictureSurface::Shape(const std::vector<DevicePoint>& outline)
{
    if (m_brush.style == BrushStyle::Solid) {
        TouchFill(outline);
        Apply(m_brush.color);
    }
    if (m_pen.style != PenStyle::None) {
        TouchOutline(outline);
        Apply(m_pen.color);
    }
}

void PictureSurface::LineTo(SurfacePoint point)
{
    // Every call starts the pattern afresh, unlike Polyline, which carries it through its points.
    m_dashPhase = 0;
    TouchLine(ToDevice(m_position.x, m_position.y), ToDevice(point.x, point.y), false);
    Apply(m_pen.color);
    // The position moves even when the pen draws nothing or the line lies outside the picture.
    m_position = point;
}

void PictureSurface::SetPixel(SurfacePoint point, ColorRef color)
{
    const DevicePoint p = ToDevice(point.x, point.y);
    const int x = RoundToInt(p.x);
    const int y = RoundToInt(p.y);
    if (m_picture.Contains(x, y))
        m_picture.SetPixel(x, y, ArgbOf(color));
}

// Uses the same mapping and rounding as SetPixel, so a pixel set at a point is read back from that
// point; outside the picture there is no colour.
std::optional<ColorRef> PictureSurface::GetPixel(SurfacePoint point) const
{
    const DevicePoint p = ToDevice(point.x, point.y);
    const int x = RoundToInt(p.x);
    const int y = RoundToInt(p.y);
    if (!m_picture.Contains(x, y))
        return std::nullopt;
    return ColorOfArgb(m_picture.Pixel(x, y));
}

// All segments are collected before one Apply, so joints and self-crossings are combined once.
// Each segment omits its end, which the next one draws as its start; the final point's own pixel
// stays out.
void PictureSurface::Polyline(std::span<const SurfacePoint> points)
{
    m_dashPhase = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        TouchLine(ToDevice(points[i - 1].x, points[i - 1].y), ToDevice(points[i].x, points[i].y), false);
    Apply(m_pen.color);
}

// With fewer than three points nothing is filled, though the pen still draws the outline.
void PictureSurface::Polygon(std::span<const SurfacePoint> points)
{
    std::vector<DevicePoint> outline;
    outline.reserve(points.size());
    for (const SurfacePoint& p : points)
        outline.push_back(ToDevice(p.x, p.y));
    Shape(outline);
}

void PictureSurface::Rectangle(const SurfaceRect& rect)
{
    // The right and bottom sides are exclusive. Without scaling, a rectangle from (0, 0) to (10,
    // 5) has its outline on columns 0 to 9 and rows 0 to 4; the fill alone reaches column 8 and
    // row 3, and the pen covers the rest.
    const double right = rect.right - 1.0;
    const double bottom = rect.bottom - 1.0;
    Shape({ToDevice(rect.left, rect.top), ToDevice(right, rect.top), ToDevice(right, bottom),
        ToDevice(rect.left, bottom)});
}

void PictureSurface::Ellipse(const SurfaceRect& bounds)
{
    // In doubles: the sides of a far-reaching rectangle lie further apart than an int holds.
    const double left = bounds.left;
    const double top = bounds.top;
    const double right = bounds.right - 1.0;
    const double bottom = bounds.bottom - 1.0;
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    const double rx = std::abs(right - left) / 2;
    const double ry = std::abs(bottom - top) / 2;
    const double scale = std::sqrt(std::abs(Determinant(m_matrix)));
    const double perimeter = 2 * std::numbers::pi * std::max(rx, ry) * scale;
    // Places about one vertex for every two device pixels of a circle with the larger radius. A
    // radius of 50 at scale 1 has a perimeter of 314.16 and gets 158 vertices.
    const int vertices = std::clamp(CeilToInt(perimeter / 2), kFewestEllipseVertices, kMostEllipseVertices);
    std::vector<DevicePoint> outline;
    outline.reserve(vertices);
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / vertices;
        outline.push_back(ToDevice(cx + rx * std::cos(angle), cy + ry * std::sin(angle)));
    }
    Shape(outline);
}

void PictureSurface::PolyBezier(std::span<const SurfacePoint> points)
{
    m_dashPhase = 0;
    // Each curve starts at the end point of the one before, so 7 points make two curves; points
    // left over after the last full group are ignored.
    for (std::size_t i = 0; i + 3 < points.size(); i += 3) {
        const DevicePoint p0 = ToDevice(points[i].x, points[i].y);
        const DevicePoint p1 = ToDevice(points[i + 1].x, points[i + 1].y);
        const DevicePoint p2 = ToDevice(points[i + 2].x, points[i + 2].y);
        const DevicePoint p3 = ToDevice(points[i + 3].x, points[i + 3].y);
        // The control polygon is never shorter than its curve, so its length gives enough steps:
        // 100 pixels make 50. The points are already in device space, so the count follows the
        // zoom.
        const double hull = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y)
            + std::hypot(p3.x - p2.x, p3.y - p2.y);
        const int steps = std::clamp(CeilToInt(hull / kBezierPixelsPerStep), 1, kMostBezierSteps);
        DevicePoint previous = p0;
        for (int step = 1; step <= steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            const double u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            const DevicePoint next{
                a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
            TouchLine(previous, next, false);
            previous = next;
        }
    }
    Apply(m_pen.color);
}

void PictureSurface::DrawPicture(const Picture& picture, const SurfaceRect& target)
{
    // Widened before subtracting, since the difference of two far-apart sides may not fit an int.
    // An empty or reversed target draws nothing.
    const double targetWidth = static_cast<double>(target.right) - target.left;
    const double targetHeight = static_cast<double>(target.bottom) - target.top;
    if (picture.IsEmpty() || targetWidth <= 0 || targetHeight <= 0)
        return;
    const DevicePoint corners[] = {ToDevice(target.left, target.top), ToDevice(target.right, target.top),
        ToDevice(target.right, target.bottom), ToDevice(target.left, target.bottom)};
    // A rotated or mirrored target can have any corner outermost, so the box to scan is taken from
    // all four.
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const DevicePoint& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    // Each device pixel takes the picture pixel under its centre, found through the inverse transform.
    const double det = Determinant(m_matrix);
    for (int y = std::max(0, FloorToInt(top)); y < std::min(m_picture.Height(), CeilToInt(bottom)); ++y) {
        for (int x = std::max(0, FloorToInt(left)); x < std::min(m_picture.Width(), CeilToInt(right)); ++x) {
            // Starts from the pixel's centre. With an identity matrix and a picture 2 wide drawn
            // over 0 to 4, x = 1 gives u = 0.375 and column 0, while x = 2 gives 0.625 and column
            // 1.
            const double px = x + 0.5 - m_matrix.dx;
            const double py = y + 0.5 - m_matrix.dy;
            const double lx = (m_matrix.m22 * px - m_matrix.m21 * py) / det;
            const double ly = (-m_matrix.m12 * px + m_matrix.m11 * py) / det;
            const double u = (lx - target.left) / targetWidth;
            const double v = (ly - target.top) / targetHeight;
            // Skips the parts of the box that a rotated target does not cover. Excluding 1 keeps
            // targets that share an edge from both drawing it.
            if (u < 0 || v < 0 || u >= 1 || v >= 1)
                continue;
            // Guards against a product that rounds up to the full width or height although u and v
            // are below 1.
            const int sx = std::min(picture.Width() - 1, FloorToInt(u * picture.Width()));
            const int sy = std::min(picture.Height() - 1, FloorToInt(v * picture.Height()));
            m_picture.SetPixel(x, y, Blend(m_picture.Pixel(x, y), picture.Pixel(sx, sy)));
        }
    }
}

} // namespace corvantia
