/*
 * Draws the grid and the origin axes as lines or dots through a GridCanvas, which the surface
 * overloads supply by wrapping the surface. GridPainter turns design positions into logical units,
 * applies the clip and holds the main and subdivision colours. The line and dot helpers produce
 * positions on one side of the origin, with a short run across it, and the other side comes from
 * mirroring. The index that accompanies each position tells main elements from subdivisions:
 * multiples of the subdivision count are main.
 */
#include "styles/Grid.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace corvantia {

namespace {

constexpr double kDotRadius = 4.0;
/// Dots without subdivisions are this large on the screen.
constexpr double kPlainDotRadius = 6.0;
constexpr int kPenWidth = 2;
/// The share of the element's colour in the subdivision colour, for dots and for lines.
constexpr double kDotBlend = 0.5;
constexpr double kLineBlend = 0.3;

// Mixes channel by channel and drops the fraction. With a share of 0.3, grey 128 on white 255
// gives 0.7 * 255 + 0.3 * 128 = 216.9, stored as 216.
ColorRef Blend(ColorRef background, ColorRef color, double share)
{
    const auto mix
        = [share](std::uint8_t b, std::uint8_t c) { return static_cast<std::uint8_t>((1 - share) * b + share * c); };
    return MakeColorRef(mix(RedOf(background), RedOf(color)), mix(GreenOf(background), GreenOf(color)),
        mix(BlueOf(background), BlueOf(color)));
}

/// Grid lines as two-pixel pens and dots as filled circles on a surface, whose pen and brush come back after.
class SurfaceGridCanvas final : public GridCanvas {
public:
    explicit SurfaceGridCanvas(Surface& surface)
        : m_surface(surface), m_oldPen(surface.CurrentPen()), m_oldBrush(surface.CurrentBrush())
    {
    }
    // Restoring happens in the destructor, so it also takes place when drawing ends early. Copying
    // is disabled because a second object would restore the pen and brush again.
    ~SurfaceGridCanvas() override
    {
        m_surface.SetPen(m_oldPen);
        m_surface.SetBrush(m_oldBrush);
    }
    SurfaceGridCanvas(const SurfaceGridCanvas&) = delete;
    SurfaceGridCanvas& operator=(const SurfaceGridCanvas&) = delete;

    // The flag for main elements is not needed here, since the colour already carries the
    // difference. The brush is set along with the pen so that dots are filled in the same colour.
    void UsePen(ColorRef color, bool) override
    {
        m_surface.SetPen(Pen{color, kPenWidth, PenStyle::Solid});
        m_surface.SetBrush(Brush{color, BrushStyle::Solid});
    }
    void Line(SurfacePoint from, SurfacePoint to) override
    {
        m_surface.MoveTo(from);
        m_surface.LineTo(to);
    }
    void Dot(SurfacePoint centre, int radius) override
    {
        m_surface.Ellipse({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
    }

private:
    Surface& m_surface;
    Pen m_oldPen;
    Brush m_oldBrush;
};

/// The drawing state shared by the grid and the origin: subdivisions, dot radius, colours and the area.
class GridPainter {
public:
    // The context is kept by reference and must outlive the painter.
    GridPainter(GridCanvas& canvas, const GridDrawContext& context, int subdivisions, int lineType, ColorRef color)
        : m_canvas(canvas), m_context(context)
    {
        // At least 1, because the helpers divide by this number and take remainders with it.
        m_n = std::max(subdivisions, 1);
        if (context.drawZoom > 0) {
            if (context.drawZoom < 50) {
                // Far out, fewer subdivisions: halved while even, until they suit the drawing zoom.
                double d = 100;
                // With 8 subdivisions and a drawing zoom of 20, the first round gives 4 and d =
                // 50; 20 is below 25, so a second round gives 2 and d = 25, and 20 is not below
                // 12.5. With 10 subdivisions the second round stops at the odd 5.
                do {
                    if (m_n % 2 != 0)
                        break;
                    m_n /= 2;
                    d /= 2;
                } while (context.drawZoom < d / 2);
            }
            // Scaled against the drawing zoom, so dots grow in logical units as that zoom shrinks:
            // at zoom 100 and drawing zoom 50 the radius is 8. Without a drawing zoom it stays 4.
            m_radius = context.zoom * kDotRadius / context.drawZoom;
        }
        m_main = color;
        m_sub = Blend(context.background, color, lineType == COru4Grid::kDot ? kDotBlend : kLineBlend);
        m_halfWidth = context.width / 2 * context.zoom / 100;
        m_halfHeight = context.height / 2 * context.zoom / 100;
        // Selects the main pen once the colours are known. Callers with a single kind of line,
        // such as DrawOrigin or LineFamily without subdivisions, draw with it and set no pen
        // themselves.
        UseMain();
    }
    GridPainter(const GridPainter&) = delete;
    GridPainter& operator=(const GridPainter&) = delete;

    int Subdivisions() const { return m_n; }
    double Radius() const { return m_radius; }
    void UseMain() { m_canvas.UsePen(m_main, true); }
    void UseSub() { m_canvas.UsePen(m_sub, false); }

    /// A horizontal line at the design position y across the area.
    void HorizontalLine(double y)
    {
        const int at = Scaled(y);
        const auto& clip = m_context.clip;
        // The top edge is inside the clip and the bottom edge outside, so of two clips that share
        // an edge only one draws the line.
        if (clip && (at < clip->top || at >= clip->bottom))
            return;
        // A clip replaces the project area as the extent of the line, so the line spans the clip
        // even where that reaches beyond the project.
        const int left = clip ? clip->left : -m_halfWidth;
        const int right = clip ? clip->right : m_halfWidth;
        m_canvas.Line({left, at}, {right, at});
    }
    void VerticalLine(double x)
    {
        const int at = Scaled(x);
        const auto& clip = m_context.clip;
        if (clip && (at < clip->left || at >= clip->right))
            return;
        // Logical y grows upward, so the clip's top, its smaller value, is the lower end of the
        // line.
        const int bottom = clip ? clip->top : -m_halfHeight;
        const int top = clip ? clip->bottom : m_halfHeight;
        m_canvas.Line({at, bottom}, {at, top});
    }
    /// A dot of the radius (logical units) around a design position.
    void Dot(double x, double y, double radius)
    {
        const int cx = Scaled(x);
        const int cy = Scaled(y);
        // Only the centre is tested: a dot centred just outside the clip is left out whole, even
        // if its rim would reach in.
        if (const auto& clip = m_context.clip;
            clip && (cx < clip->left || cx >= clip->right || cy < clip->top || cy >= clip->bottom))
            return;
        m_canvas.Dot({cx, cy}, static_cast<int>(radius));
    }

private:
    // Truncates toward zero, so positions on both sides of 0 are treated alike: 62.5 and -62.5 at
    // zoom 150 become 93 and -93.
    int Scaled(double position) const { return static_cast<int>(position * m_context.zoom / 100); }

    GridCanvas& m_canvas;
    const GridDrawContext& m_context;
    ColorRef m_main = kBlack;
    ColorRef m_sub = kBlack;
    int m_n = 1;
    double m_radius = kDotRadius;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
};

/// The origin reduced into one spacing: the grid repeats with the spacing, so any origin draws the same.
double Reduced(double origin, double spacing)
{
    // Rounding down makes the result lie from 0 up to the spacing for negative origins too: with
    // spacing 50, both 120 and -30 become 20. A spacing that is not positive would make the
    // division meaningless, so the origin is returned as it is.
    return spacing > 0 ? origin - std::floor(origin / spacing) * spacing : origin;
}

/// One family of parallel grid lines from the reduced origin, with their mirrors; every n-th line is a main line.
template <class DrawLine>
void LineFamily(GridPainter& painter, double spacing, double origin, double halfExtent, const DrawLine& draw)
{
    const int n = painter.Subdivisions();
    const double step = spacing / n;
    // Without a positive step the loop below would never reach its end; the negated form also
    // catches NaN.
    if (!(step > 0))
        return;
    int k = 1;
    // Starts one step past the previous main line, so that k = n falls on the origin. With spacing
    // 50, n = 10 and origin 20, k = 1 is at -25, k = 10 at 20 and k = 20 at 70. The two extra
    // spacings at the end let the mirrored lines reach the opposite edge even when the reduced
    // origin is almost a whole spacing.
    for (double p = origin - spacing + step; p < halfExtent + 2 * spacing; p += step, ++k) {
        // The pen changes only at a main line and at the first subdivision after it, not for every
        // line.
        if (n >= 2) {
            if (k % n == 0)
                painter.UseMain();
            else if (k % n == 1)
                painter.UseSub();
        }
        draw(p);
        // The mirrored line lies equally far from the origin and so is of the same kind: with
        // origin 20, the main line at 70 gives one at -30.
        if (p > 0)
            draw(2 * origin - p);
    }
}

template <class DrawLine>
void MainLines(GridPainter& painter, double spacing, double origin, double halfExtent, const DrawLine& draw)
{
    if (!(spacing > 0))
        return;
    // LineFamily may have ended with the subdivision pen.
    painter.UseMain();
    for (double p = origin; p < halfExtent + 2 * spacing; p += spacing) {
        draw(p);
        if (p > 0)
            draw(2 * origin - p);
    }
}

/// The offsets of one run of dots from the origin: every position of the subdivision step, with its index.
std::vector<std::pair<int, double>> DotRun(double spacing, int n, double limit)
{
    std::vector<std::pair<int, double>> run;
    const double step = spacing / n;
    if (!(step > 0))
        return run;
    int index = 1;
    // The index n belongs to offset 0, the origin itself: with spacing 50 and n = 10, index 1 is
    // at -45, index 10 at 0 and index 20 at 50.
    for (double position = step - spacing; position < limit; position += step, ++index)
        run.emplace_back(index, position);
    return run;
}

} // namespace

void COru4Grid::DrawGrid(Surface& surface, const GridDrawContext& context) const
{
    SurfaceGridCanvas canvas(surface);
    DrawGrid(canvas, context);
}

void COru4Grid::DrawGrid(GridCanvas& canvas, const GridDrawContext& context) const
{
    if (!m_bShowGrid)
        return;
    GridPainter painter(canvas, context, m_nSubdivisions, m_nGridLineType, m_crGridColor);
    double ox = context.originX;
    double oy = context.originY;
    // One coordinate other than 0 is enough to make the grid's own point count: (0, 30) replaces
    // both design coordinates.
    if (m_ptGridOriginX != 0 || m_ptGridOriginY != 0) {
        ox = m_ptGridOriginX;
        oy = m_ptGridOriginY;
    }
    const int n = painter.Subdivisions();
    if (m_nGridLineType == kLine) {
        const double ox1 = Reduced(ox, m_dSpaceX);
        const double oy1 = Reduced(oy, m_dSpaceY);
        const auto horizontal = [&painter](double y) { painter.HorizontalLine(y); };
        const auto vertical = [&painter](double x) { painter.VerticalLine(x); };
        if (m_nDrawDirection != kVerticalOnly)
            LineFamily(painter, m_dSpaceY, oy1, context.height / 2.0, horizontal);
        if (m_nDrawDirection != kHorizontalOnly)
            LineFamily(painter, m_dSpaceX, ox1, context.width / 2.0, vertical);
        // The main horizontal lines once more, above the vertical subdivisions.
        if (m_nDrawDirection == kBoth && n >= 2)
            MainLines(painter, m_dSpaceY, oy1, context.height / 2.0, horizontal);
        return;
    }
    // Dots start from the unreduced origin, so the runs are longer by its distance from 0;
    // otherwise the mirrored dots would stop short of the far edge. The draw direction has no
    // effect on dots.
    const auto rows = DotRun(m_dSpaceY, n, std::abs(oy) + context.height / 2.0);
    const auto columns = DotRun(m_dSpaceX, n, std::abs(ox) + context.width / 2.0);
    // Main dots come first and subdivision dots second, so each pass needs a single pen.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            painter.UseMain();
        else
            painter.UseSub();
        for (const auto& [j, y] : rows)
            for (const auto& [i, x] : columns) {
                double radius = 0;
                if (n < 2) {
                    if (pass != 0)
                        continue;
                    radius = kPlainDotRadius;
                } else {
                    // A dot is main only where both axes have a main position: with n = 10,
                    // indexes 10 and 20 give a main dot, 10 and 15 a subdivision dot of half the
                    // radius.
                    const bool main = i % n == 0 && j % n == 0;
                    if (main != (pass == 0))
                        continue;
                    radius = main ? painter.Radius() : painter.Radius() / 2;
                }
                painter.Dot(ox + x, oy + y, radius);
                painter.Dot(ox - x, oy + y, radius);
                painter.Dot(ox + x, oy - y, radius);
                painter.Dot(ox - x, oy - y, radius);
            }
    }
}

void COru4Grid::DrawOrigin(Surface& surface, const GridDrawContext& context) const
{
    SurfaceGridCanvas canvas(surface);
    DrawOrigin(canvas, context);
}

void COru4Grid::DrawOrigin(GridCanvas& canvas, const GridDrawContext& context) const
{
    if (!m_bShowOrigin)
        return;
    GridPainter painter(canvas, context, m_nSubdivisions, m_nOriginLineType, m_crOriginColor);
    // The axes stay at the design origin even when the grid has a point of its own.
    const double ox = context.originX;
    const double oy = context.originY;
    if (m_nOriginLineType == kLine) {
        painter.HorizontalLine(oy);
        painter.VerticalLine(ox);
        return;
    }
    const int n = painter.Subdivisions();
    const auto vertical = DotRun(m_dSpaceY, n, std::abs(oy) + context.height / 2.0);
    const auto horizontal = DotRun(m_dSpaceX, n, std::abs(ox) + context.width / 2.0);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            painter.UseMain();
        else
            painter.UseSub();
        // Gives 0 for a dot that does not belong to the current pass, which the loops below take
        // as the sign to skip it. Without subdivisions the first pass draws every dot at the plain
        // radius and the second draws none.
        const auto radiusOf = [&](int index) {
            if (n < 2)
                return pass == 0 ? kPlainDotRadius : 0.0;
            const bool main = index % n == 0;
            if (main != (pass == 0))
                return 0.0;
            return main ? painter.Radius() : painter.Radius() / 2;
        };
        for (const auto& [index, y] : vertical)
            if (const double radius = radiusOf(index); radius > 0) {
                painter.Dot(ox, oy - y, radius);
                painter.Dot(ox, oy + y, radius);
            }
        for (const auto& [index, x] : horizontal)
            if (const double radius = radiusOf(index); radius > 0) {
                painter.Dot(ox - x, oy, radius);
                painter.Dot(ox + x, oy, radius);
            }
    }
}

} // namespace corvantia
