/*
 * Draws the markers of digitized points and stitches, either as pixels on a 2D surface or as
 * shapes through a 3D renderer. DrawStitchMarkers and COutlines::DrawPointMarker both end in
 * DrawDigitizePoint, which transforms a copy of the point, scales it by the zoom and builds one
 * canvas for it. DrawShape then picks shapes by point kind and sends them to that canvas without
 * knowing most of its details. A canvas changes the pen, brush, scale or raster mode of its target
 * when built and resets them when destroyed, so it must live just as long as one marker is drawn.
 */
#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
/// Marker sizes in pixels: large and small.
constexpr int kLargeMarker = 12;
constexpr int kSmallMarker = 6;
// The point size at which marker sizes apply unscaled; a setting of 18 doubles them.
constexpr double kPointSizeUnit = 9.0;
constexpr double kAttachedScale = 1.2;
/// Needle points show as circles only close up, as dots far away.
constexpr int kNeedleCloseZoom = 850;
// At this zoom or below, a surface shows a needle point as a single pixel; the renderer also
// changes its cross size here.
constexpr int kNeedleFarZoom = 200;
constexpr int kShowNeedlePointsLevel = 2;
// Pen width for entry, exit, target, cross and bar markers, which consist mainly of thin lines.
constexpr int kBoldPen = 3;

/// What a renderer paints markers in: the node colour, the green of attached points and the greys of squares.
constexpr std::int32_t kRendererNode = 0xFFB66C;
constexpr std::int32_t kRendererAttached = 0x00C800;
constexpr std::int32_t kRendererSquareFilled = 0xC8C8C8;
constexpr std::int32_t kRendererSquareInner = 0x4B4B4B;
constexpr std::int32_t kRendererRedSquare = 0x0000FF;
/// A renderer fill colour that leaves the marker a rim alone.
constexpr std::int32_t kNoFill = -1;
/// Markers through a renderer are a little smaller than their pixel size.
constexpr double kRendererMarkerScale = 0.6;
/// The renderer's entry and exit symbols, in pixels.
constexpr int kRendererSymbolSize = 32;
/// The needle point a renderer shows: a cross of this half-length in design units at zoom 100, at least 2.5 below
/// zoom 200.
constexpr double kRendererNeedleSpan = 500.0;
constexpr double kRendererNeedleArm = 2.5;

/// Marker sizes of one point, in pixels.
struct MarkerSize {
    // Radius of circles and half the width of triangles and squares.
    int h;
    // A third of a triangle's height; diamonds reach three times this far from their centre.
    int t;
    // Reach of the entry circle and exit cross on a surface. They are drawn only with
    // m_bMarkerFlag1 set, so the large marker size always applies to them.
    int f;
};

// Either flag selects the large marker. The halves and thirds are whole numbers before scaling,
// and the products are cut to whole pixels: at point size 9 a large marker gives h 6, t 4, f 12
// and a small one 3, 2, 6, while at point size 6 the small one gives 2, 1, 4.
MarkerSize SizesFor(const CBasicDrawParams& params)
{
    const double u = params.m_nPointSize / kPointSizeUnit;
    const int s = params.m_bMarkerFlag1 || params.m_bMarkerFlag2 ? kLargeMarker : kSmallMarker;
    return {static_cast<int>(u * (s / 2)), static_cast<int>(u * (s / 3)), static_cast<int>(u * s)};
}

/// Where the shapes of one marker go: sizes are pixels, offsets from the marker's point with y growing downward
/// as on the screen.
class MarkerCanvas {
public:
    virtual ~MarkerCanvas() = default;

    // A surface takes its colours from SetPen and SetFill, a renderer from SetRendererColors, and
    // each ignores the other's colours. Code that draws on either kind must therefore set both.
    // The pen width counts for both.
    virtual void SetPen(ColorRef color, int width) = 0;
    virtual void SetFill(ColorRef color) = 0;
    /// The colours a renderer paints the next shapes in, those of an open marker: fill, then rim.
    virtual void SetRendererColors(std::int32_t fill, std::int32_t rim) = 0;
    virtual void Circle(double r) = 0;
    virtual void Square(double r) = 0;
    virtual void Polygon(const CPoint2D* offsets, int count) = 0;
    virtual void Line(double x0, double y0, double x1, double y1) = 0;
    /// A needle point far away: a pixel on a surface, a small cross through a renderer.
    virtual void Dot() = 0;
    /// Whether the shapes go to a renderer, which sizes some markers its own way.
    virtual bool IsRenderer() const = 0;
    /// One of the renderer's symbols; only a renderer has them.
    virtual void Symbol(int) { }

    // The corners average to the marker's point, so the triangle is balanced on it. With h 6 and t
    // 4 the tip lies 8 above the point and the base 4 below it, 12 wide.
    void Triangle(double h, double t)
    {
        const CPoint2D corners[] = {{0, -2 * t}, {h, t}, {-h, t}};
        Polygon(corners, 3);
    }
    void Diamond(double r)
    {
        const CPoint2D corners[] = {{0, -r}, {r, 0}, {0, r}, {-r, 0}};
        Polygon(corners, 4);
    }
    void Cross(double r)
    {
        Line(-r, -r, r, r);
        Line(r, -r, -r, r);
    }
};

/// Draws in pixels around one point whatever the surface's transform is, and puts the surface back after.
class SurfaceMarkerCanvas final : public MarkerCanvas {
public:
    // The initializers read the transform, pen and brush before the body replaces them; the
    // destructor depends on these saved values. An unfilled marker gets a hollow brush, so what
    // lies beneath its interior stays untouched.
    SurfaceMarkerCanvas(Surface& surface, SurfacePoint logical, bool filled)
        : m_surface(surface), m_matrix(surface.CurrentTransform()), m_pen(surface.CurrentPen()),
          m_brush(surface.CurrentBrush()), m_mode(surface.SetRasterMode(RasterMode::Invert))
    {
        // Adding 0.5 and taking the floor rounds to the nearest pixel on both sides of zero: -2.6
        // becomes -3, where a plain cast would give -2. The position has to be computed here,
        // since later drawing no longer goes through the old transform.
        m_at = {static_cast<int>(std::floor(m_matrix.m11 * logical.x + m_matrix.m21 * logical.y + m_matrix.dx + 0.5)),
            static_cast<int>(std::floor(m_matrix.m12 * logical.x + m_matrix.m22 * logical.y + m_matrix.dy + 0.5))};
        surface.SetTransform(SurfaceMatrix{});
        surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
        surface.SetBrush(filled ? Brush{kBlack, BrushStyle::Solid} : Brush{kWhite, BrushStyle::Hollow});
    }
    ~SurfaceMarkerCanvas() override
    {
        m_surface.SetTransform(m_matrix);
        m_surface.SetPen(m_pen);
        m_surface.SetBrush(m_brush);
        m_surface.SetRasterMode(m_mode);
    }
    SurfaceMarkerCanvas(const SurfaceMarkerCanvas&) = delete;
    SurfaceMarkerCanvas& operator=(const SurfaceMarkerCanvas&) = delete;

    void SetPen(ColorRef color, int width) override { m_surface.SetPen(Pen{color, width, PenStyle::Solid}); }
    void SetFill(ColorRef color) override { m_surface.SetBrush(Brush{color, BrushStyle::Solid}); }
    void SetRendererColors(std::int32_t, std::int32_t) override { }
    void Circle(double r) override
    {
        // The radius is cut to whole pixels, and the box is 2n + 1 wide so that the centre pixel
        // has the same extent on either side when the right and bottom edges are exclusive.
        const int n = static_cast<int>(r);
        m_surface.Ellipse({m_at.x - n, m_at.y - n, m_at.x + n + 1, m_at.y + n + 1});
    }
    void Square(double r) override
    {
        const int n = static_cast<int>(r);
        m_surface.Rectangle({m_at.x - n, m_at.y - n, m_at.x + n + 1, m_at.y + n + 1});
    }
    void Polygon(const CPoint2D* offsets, int count) override
    {
        std::vector<SurfacePoint> corners;
        for (int i = 0; i < count; ++i)
            corners.push_back(At(offsets[i].x, offsets[i].y));
        m_surface.Polygon(corners);
    }
    void Line(double x0, double y0, double x1, double y1) override
    {
        m_surface.MoveTo(At(x0, y0));
        m_surface.LineTo(At(x1, y1));
    }
    void Dot() override { m_surface.SetPixel(m_at, kBlack); }
    bool IsRenderer() const override { return false; }

private:
    SurfacePoint At(double dx, double dy) const
    {
        // The cast cuts offsets towards zero, so offsets of equal size and opposite sign stay
        // symmetric about the centre pixel.
        return {m_at.x + static_cast<int>(dx), m_at.y + static_cast<int>(dy)};
    }

    Surface& m_surface;
    SurfaceMatrix m_matrix;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode;
    SurfacePoint m_at;
};

/// Draws a marker through the renderer in logical units, with the model scaled back to design units and the
/// renderer inverting what it draws; pixel sizes become logical units by the renderer's pixel size.
class RendererMarkerCanvas final : public MarkerCanvas {
public:
    // The point arrives already multiplied by the zoom, and the scale set here undoes that: at
    // zoom 200 a design coordinate of 30 arrives as 60 and is scaled by 0.5. At zoom 100 no scale
    // is needed.
    RendererMarkerCanvas(CRenderer3d& renderer, const COutlineDrawParams& params, CPoint2D logical, bool filled)
        : m_renderer(renderer), m_params(params), m_at(logical), m_filled(filled),
          m_pixel(renderer.LogicalUnitsPerPixel(params.m_nZoom) * kRendererMarkerScale),
          m_mode(renderer.SetRasterCode(CRenderer3d::RasterNot))
    {
        if (params.m_nZoom != 100)
            m_renderer.SetScale(100.0 / params.m_nZoom);
    }
    // Puts fixed values in place, not the ones found on entry: line width 1, scale 1 and the
    // NotXor raster code. Code that draws with other settings must set them again after a marker.
    ~RendererMarkerCanvas() override
    {
        m_renderer.SetLineWidth(1);
        m_renderer.SetScale(1.0);
        m_renderer.SetRasterCode(CRenderer3d::RasterNotXor);
        (void)m_mode;
    }
    RendererMarkerCanvas(const RendererMarkerCanvas&) = delete;
    RendererMarkerCanvas& operator=(const RendererMarkerCanvas&) = delete;

    void SetPen(ColorRef, int width) override { m_renderer.SetLineWidth(width); }
    void SetFill(ColorRef) override { }
    void SetRendererColors(std::int32_t fill, std::int32_t rim) override
    {
        // A marker drawn as a rim alone keeps its rim colour; a filled marker turns black with a rim of the fill.
        const bool swap = m_filled && fill != kNoFill;
        // For a filled node this gives a black inside and a rim in the node colour. Lines use the
        // rim colour too, so a filled cross marker is drawn in the node colour and an open one in
        // black.
        m_fill = swap ? static_cast<std::int32_t>(kBlack) : fill;
        m_rim = swap ? fill : rim;
    }
    void Circle(double r) override
    {
        const double d = r * m_pixel;
        const CRect2D bounds(m_at.x - d, m_at.x + d, m_at.y + d, m_at.y - d);
        // The inside is painted first and the rim second, the last argument telling them apart.
        // Without a fill colour only the rim is drawn.
        if (m_fill != kNoFill)
            m_renderer.DrawEllipse(bounds, m_params, m_fill, CRenderer3d::StippleNone, true);
        m_renderer.DrawEllipse(bounds, m_params, m_rim, CRenderer3d::StippleNone, false);
    }
    void Square(double r) override
    {
        const double d = r * m_pixel;
        if (m_fill != kNoFill)
            m_renderer.DrawRect(
                m_at.x - d, m_at.x + d, m_at.y - d, m_at.y + d, m_params, m_fill, CRenderer3d::StippleNone, true);
        m_renderer.DrawRect(
            m_at.x - d, m_at.x + d, m_at.y - d, m_at.y + d, m_params, m_rim, CRenderer3d::StippleNone, false);
    }
    void Polygon(const CPoint2D* offsets, int count) override
    {
        std::vector<CPoint2D> corners;
        for (int i = 0; i < count; ++i)
            corners.push_back(At(offsets[i].x, offsets[i].y));
        if (m_fill != kNoFill)
            m_renderer.DrawPolygon(corners.data(), count, m_params, m_fill, CRenderer3d::StippleNone, true);
        m_renderer.DrawPolygon(corners.data(), count, m_params, m_rim, CRenderer3d::StippleNone, false);
    }
    void Line(double x0, double y0, double x1, double y1) override
    {
        m_renderer.DrawLine(m_params, At(x0, y0), At(x1, y1), m_rim, CRenderer3d::StippleNone, false);
    }
    void Dot() override
    {
        const int zoom = m_params.m_nZoom;
        // The arm is worked out in design units and then multiplied by the zoom, because the
        // canvas scale divides by it again. At zoom 100 it is 2.5 units; at zoom 400 it is 500 /
        // 400 = 1.25 design units, passed on as 5. From zoom 200 upwards the passed length stays
        // 5, so the cross no longer grows with the zoom.
        const double arm = (zoom < kNeedleFarZoom ? kRendererNeedleArm : kRendererNeedleSpan / zoom) * zoom / 100.0;
        m_renderer.DrawLine(m_params, {m_at.x - arm, m_at.y}, {m_at.x + arm, m_at.y}, kBlack, 0, false);
        m_renderer.DrawLine(m_params, {m_at.x, m_at.y - arm}, {m_at.x, m_at.y + arm}, kBlack, 0, false);
    }
    bool IsRenderer() const override { return true; }
    void Symbol(int symbol) override { m_renderer.DrawSymbol(m_params, m_at, symbol, kRendererSymbolSize); }

private:
    /// The renderer's y axis points up, so screen offsets turn over.
    CPoint2D At(double dx, double dy) const { return {m_at.x + dx * m_pixel, m_at.y - dy * m_pixel}; }

    CRenderer3d& m_renderer;
    const COutlineDrawParams& m_params;
    CPoint2D m_at;
    bool m_filled;
    double m_pixel;
    int m_mode;
    std::int32_t m_fill = kRendererNode;
    std::int32_t m_rim = static_cast<std::int32_t>(kBlack);
};

/// A point with attached data refers to a linked point; a linked smooth node draws as one.
int AttachedKind(const COutlines* owner, const DigitizePoint& point)
{
    // Without an owner there is no table to look the point's data up in, so its own type decides.
    if (!owner)
        return point.GetType();
    // The point's data is the id of the linked point. An unknown id, a null entry or a link to any
    // other kind falls through to the point's own type, so only a smooth Bezier link changes the
    // shape, for example from a triangle to a circle.
    const auto linked = owner->m_pointById.find(static_cast<int>(point.GetData()));
    if (linked != owner->m_pointById.end() && linked->second && linked->second->GetType() == PointKind::SmoothBezier)
        return PointKind::SmoothBezier;
    return point.GetType();
}

// Open needle points always show. Filled ones need a document, taken from the parameters or else
// from the view, whose display level is at least 2; with no document they are left out.
bool ShowsNeedlePoints(const CBasicDrawParams& params, bool filled)
{
    if (!filled)
        return true;
    const COru4DocInterface* document = params.m_pDocument;
    if (!document && params.m_pView)
        document = params.m_pView->GetDocument();
    return document && document->GetPointDisplayLevel() >= kShowNeedlePointsLevel;
}

void DrawAttached(
    MarkerCanvas& canvas, const COutlines* owner, const DigitizePoint& point, bool filled, const MarkerSize& size)
{
    canvas.SetPen(kGreen, 1);
    if (filled)
        canvas.SetFill(kGreen);
    // Fill and rim are both green, so an open marker is solid green; the renderer canvas turns the
    // inside black when the marker is filled.
    canvas.SetRendererColors(kRendererAttached, kRendererAttached);
    const int kind = AttachedKind(owner, point);
    // A surface draws in whole pixels.
    const double h = canvas.IsRenderer() ? size.h * kAttachedScale : static_cast<int>(size.h * kAttachedScale);
    // With h 6 and t 4 a renderer gets 7.2 and 4.8, a surface 7 and 4. The circle on a surface
    // uses twice the unenlarged t instead, here a radius of 8.
    const double t = canvas.IsRenderer() ? size.t * kAttachedScale : static_cast<int>(size.t * kAttachedScale);
    if (kind == PointKind::Corner || kind == PointKind::CuspBezier)
        canvas.Triangle(h, t);
    else
        canvas.Circle(canvas.IsRenderer() ? h : 2 * size.t);
}

// Only the red kind changes the surface's pen and brush; the others keep the black pen and the
// brush that the canvas chose when it was built.
void DrawSquare(MarkerCanvas& canvas, int kind, bool filled, int h)
{
    const bool red = kind == PointKind::RedSquareMarker;
    if (red) {
        canvas.SetPen(kRed, 1);
        if (filled)
            canvas.SetFill(kRed);
    }
    const bool small = kind == PointKind::SmallSquareMarker;
    // Whole-number division: h 6 gives 4 for the small square, and h 4 gives 2.
    const double r = small ? 2 * h / 3 : h;
    if (!canvas.IsRenderer()) {
        canvas.Square(r);
        return;
    }
    // Through a renderer a square is a rim square with a darker (or, small, a white) square inside.
    canvas.SetRendererColors(filled ? kRendererSquareFilled : (red ? kRendererRedSquare : 0), kBlack);
    canvas.Square(r);
    canvas.SetRendererColors(small ? static_cast<std::int32_t>(kWhite) : kRendererSquareInner, kBlack);
    canvas.Square(r / 2);
}

void DrawShape(MarkerCanvas& canvas, const COutlines* owner, const COutlineDrawParams& params,
    const DigitizePoint& point, bool filled)
{
    const MarkerSize size = SizesFor(params);
    const int h = size.h;
    const int t = size.t;
    int kind = point.GetType();
    // Attached data takes precedence over the kind, so even an entry point or a needle point with
    // data is drawn as a green attached marker.
    if (kind == PointKind::LegacyNode57 || point.GetData() != 0) {
        DrawAttached(canvas, owner, point, filled, size);
        return;
    }
    // Sets the renderer's colours for all cases below; those that need others replace them before
    // drawing.
    canvas.SetRendererColors(kRendererNode, kBlack);
    switch (kind) {
    case PointKind::Curve:
    case PointKind::SmoothBezier:
    case PointKind::ArcPoint:
        canvas.Circle(h);
        break;
    case PointKind::Corner:
    case PointKind::OutlineStart:
    case PointKind::OutlineStartB:
    case PointKind::CuspBezier:
        canvas.Triangle(h, t);
        break;
    case PointKind::DiamondMarker:
    case PointKind::DiamondMarkerB:
        canvas.Diamond(3 * t);
        break;
    case PointKind::DirectionStart:
    case PointKind::DirectionEnd:
    case PointKind::RadialCentre:
    case PointKind::RadialRadius:
    case PointKind::RepeatColumn:
    case PointKind::RepeatRow:
    case PointKind::RepeatOrigin:
        // Without this flag these kinds draw nothing at all.
        if (params.m_bMarkerFlag1)
            canvas.Diamond(3 * t);
        break;
    case PointKind::SquareMarker:
    case PointKind::SmallSquareMarker:
    case PointKind::RedSquareMarker:
    case PointKind::LegacyNode9:
        DrawSquare(canvas, kind, filled, h);
        break;
    case PointKind::EntryPoint:
    case PointKind::ExitPoint:
        // An owner can hide its entry and exit points; a point without an owner depends on the
        // flag alone.
        if ((!owner || owner->m_bShowSpecialPoints) && params.m_bMarkerFlag1) {
            const bool entry = kind == PointKind::EntryPoint;
            if (canvas.IsRenderer()) {
                // The renderer's symbol has a fixed pixel size, so the point size setting does not
                // affect it.
                canvas.Symbol(entry ? CRenderer3d::SymbolEntry : CRenderer3d::SymbolExit);
                break;
            }
            canvas.SetPen(kBlack, kBoldPen);
            if (entry)
                canvas.Circle(size.f);
            else
                canvas.Cross(size.f);
        }
        break;
    case PointKind::NeedlePoint:
        if (!ShowsNeedlePoints(params, filled))
            break;
        // Close up, both targets draw a circle of the normal size. Between the two limits a
        // surface draws a circle that grows in steps: radius 1 up to zoom 399, 2 from 400, 3 from
        // 600 and 4 from 800. A renderer uses its cross for all zooms up to the close limit.
        if (params.m_nZoom > kNeedleCloseZoom)
            canvas.Circle(h);
        else if (params.m_nZoom <= kNeedleFarZoom || canvas.IsRenderer())
            canvas.Dot();
        else
            canvas.Circle((params.m_nZoom / 2) / 100);
        break;
    case PointKind::TargetMarker:
        canvas.SetPen(kBlack, kBoldPen);
        // Stops a renderer from covering the middle of the target. A surface ignores this, and
        // there the brush chosen for a filled or open marker still applies.
        canvas.SetRendererColors(kNoFill, kBlack);
        canvas.Circle(3 * h / 2);
        canvas.Cross(2 * h);
        break;
    case PointKind::CrossMarker:
        canvas.SetPen(kBlack, kBoldPen);
        canvas.Cross(h);
        break;
    case PointKind::BarMarker:
        canvas.SetPen(kBlack, kBoldPen);
        canvas.Line(-2 * h, 0, 2 * h, 0);
        canvas.Line(0, -t, 0, t);
        break;
    default:
        break;
    }
}

} // namespace

// Nothing is drawn when `reserved` is set or there is neither a surface nor a renderer. Marker
// mode 0 hides only points that have an owner; points without one are still drawn.
void DrawDigitizePoint(const COutlines* owner, COutlineDrawParams& params, const DigitizePoint& point, int filled,
    const void* reserved, const CGeneralTransformation* transformation)
{
    CRenderer3d* renderer = params.GetViewFlags();
    if (reserved || (!params.m_pSurface && !renderer) || (owner && g_nPointMarkerMode == 0))
        return;
    if (params.m_pDrawnMarks)
        params.m_pDrawnMarks->points.insert(&point);
    // The transformation changes the point in place, so it works on a copy and the caller's point
    // keeps its position. Needle points and square markers stay where they are even when a
    // transformation is given.
    DigitizePoint copy = point;
    if (transformation && copy.GetType() != PointKind::NeedlePoint && copy.GetType() != PointKind::SquareMarker)
        transformation->TransformDigitizePoint2(copy);
    const int zoom = params.m_nZoom;
    // Both targets get whole logical units, cut towards zero: at zoom 150 an x of -3.5 becomes
    // -5.25 and then -5.
    const SurfacePoint logical{static_cast<int>(std::trunc(zoom * copy.GetX() / 100.0)),
        static_cast<int>(std::trunc(zoom * copy.GetY() / 100.0))};
    // A Bezier handle has no case of its own in DrawShape, so this matters for handles with
    // attached data, which stay open even when a filled marker is asked for.
    const bool neverFilled
        = copy.GetType() == PointKind::SmallSquareMarker || copy.GetType() == PointKind::BezierHandle;
    const bool fill = filled && !neverFilled;
    // The renderer is preferred when both targets are present. The canvas is destroyed on return,
    // which resets the renderer's state.
    if (renderer) {
        RendererMarkerCanvas canvas(*renderer, params, CPoint2D(logical.x, logical.y), fill);
        DrawShape(canvas, owner, params, copy, fill);
        return;
    }
    SurfaceMarkerCanvas canvas(*params.m_pSurface, logical, fill);
    DrawShape(canvas, owner, params, copy, fill);
}

void COutlines::DrawEditHandles(
    COutlineDrawParams& /*params*/, const void* /*caller*/, const CGeneralTransformation* /*transformation*/)
{
}

// Goes through the object's own stitches, not copies, because a stitch counts as selected when its
// address is in the document's list. That list is searched from the start for each stitch, so the
// cost grows with the number of stitches times the number selected.
void DrawStitchMarkers(COutlines& object, COutlineDrawParams& params, const CGeneralTransformation* transformation)
{
    COru4DocInterface* document = params.m_pDocument;
    // A named empty list gives the reference below something to refer to when there is no
    // document.
    const std::vector<CExpandedPoint*> none;
    const std::vector<CExpandedPoint*>& selected = document ? document->SelectedStitches() : none;
    std::vector<StitchArray*> arrays{&object.Stitches()};
    // Tie-in and tie-off stitches are kept in arrays of their own and are added only when the
    // object or the document shows them separately, in sewing order around the main stitches.
    if (object.m_bShowTieInOff || (document && document->HasSeparateTies()))
        arrays = {&object.m_tieInStitches, &object.Stitches(), &object.m_tieOffStitches};
    for (StitchArray* stitches : arrays)
        for (CExpandedPoint& stitch : *stitches) {
            // As a needle point the marker is exempt from the transformation, so it appears at the
            // stitch's own position.
            DigitizePoint symbol(stitch.GetPoint2D(), PointKind::NeedlePoint);
            const bool picked = std::find(selected.begin(), selected.end(), &stitch) != selected.end();
            // A selected stitch is passed as filled and so appears only at the display level that
            // ShowsNeedlePoints asks for.
            object.DrawPointMarker(params, symbol, picked ? 1 : 0, nullptr, transformation);
        }
}

// Passing the object as owner makes the marker mode, its table of linked points and its setting
// for special points take effect.
void COutlines::DrawPointMarker(COutlineDrawParams& params, DigitizePoint& point, int filled, void* reserved,
    const CGeneralTransformation* transformation)
{
    DrawDigitizePoint(this, params, point, filled, reserved, transformation);
}

} // namespace corvantia
