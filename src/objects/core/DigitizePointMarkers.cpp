#include "geometry/transform/GeneralTransformation.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "platform/host/Surface.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr ColorRef kGreen = MakeColorRef(0, 255, 0);
constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
/// Marker sizes in pixels: large and small.
constexpr int kLargeMarker = 12;
constexpr int kSmallMarker = 6;
constexpr double kPointSizeUnit = 9.0;
constexpr double kAttachedScale = 1.2;
/// Needle points show as circles only close up, as dots far away.
constexpr int kNeedleCloseZoom = 850;
constexpr int kNeedleFarZoom = 200;
constexpr int kShowNeedlePointsLevel = 2;
constexpr int kBoldPen = 3;

/// Marker sizes of one point, in pixels.
struct MarkerSize {
    int h;
    int t;
    int f;
};

MarkerSize SizesFor(const CBasicDrawParams& params)
{
    const double u = params.m_nPointSize / kPointSizeUnit;
    const int s = params.m_bMarkerFlag1 || params.m_bMarkerFlag2 ? kLargeMarker : kSmallMarker;
    return {static_cast<int>(u * (s / 2)), static_cast<int>(u * (s / 3)), static_cast<int>(u * s)};
}

/// Draws in pixels around one point whatever the surface's transform is, and puts the surface back after.
class MarkerCanvas {
public:
    MarkerCanvas(Surface& surface, SurfacePoint logical, bool filled)
        : m_surface(surface), m_matrix(surface.CurrentTransform()), m_pen(surface.CurrentPen()),
          m_brush(surface.CurrentBrush()), m_mode(surface.SetRasterMode(RasterMode::Invert))
    {
        m_at = {static_cast<int>(std::floor(m_matrix.m11 * logical.x + m_matrix.m21 * logical.y + m_matrix.dx + 0.5)),
            static_cast<int>(std::floor(m_matrix.m12 * logical.x + m_matrix.m22 * logical.y + m_matrix.dy + 0.5))};
        surface.SetTransform(SurfaceMatrix{});
        surface.SetPen(Pen{kBlack, 1, PenStyle::Solid});
        surface.SetBrush(filled ? Brush{kBlack, BrushStyle::Solid} : Brush{kWhite, BrushStyle::Hollow});
    }
    ~MarkerCanvas()
    {
        m_surface.SetTransform(m_matrix);
        m_surface.SetPen(m_pen);
        m_surface.SetBrush(m_brush);
        m_surface.SetRasterMode(m_mode);
    }
    MarkerCanvas(const MarkerCanvas&) = delete;
    MarkerCanvas& operator=(const MarkerCanvas&) = delete;

    void SetPen(ColorRef color, int width) { m_surface.SetPen(Pen{color, width, PenStyle::Solid}); }
    void SetFill(ColorRef color) { m_surface.SetBrush(Brush{color, BrushStyle::Solid}); }
    void Circle(int r) { m_surface.Ellipse({m_at.x - r, m_at.y - r, m_at.x + r + 1, m_at.y + r + 1}); }
    void Square(int r) { m_surface.Rectangle({m_at.x - r, m_at.y - r, m_at.x + r + 1, m_at.y + r + 1}); }
    void Triangle(int h, int t)
    {
        const SurfacePoint corners[] = {{m_at.x, m_at.y - 2 * t}, {m_at.x + h, m_at.y + t}, {m_at.x - h, m_at.y + t}};
        m_surface.Polygon(corners);
    }
    void Diamond(int r)
    {
        const SurfacePoint corners[]
            = {{m_at.x, m_at.y - r}, {m_at.x + r, m_at.y}, {m_at.x, m_at.y + r}, {m_at.x - r, m_at.y}};
        m_surface.Polygon(corners);
    }
    void Cross(int r)
    {
        Line(-r, -r, r, r);
        Line(r, -r, -r, r);
    }
    void Line(int x0, int y0, int x1, int y1)
    {
        m_surface.MoveTo({m_at.x + x0, m_at.y + y0});
        m_surface.LineTo({m_at.x + x1, m_at.y + y1});
    }
    void Dot() { m_surface.SetPixel(m_at, kBlack); }

private:
    Surface& m_surface;
    SurfaceMatrix m_matrix;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode;
    SurfacePoint m_at;
};

/// A point with attached data refers to a linked point; a linked smooth node draws as one.
int AttachedKind(const COutlines* owner, const DigitizePoint& point)
{
    if (!owner)
        return point.GetType();
    const auto linked = owner->m_pointById.find(static_cast<int>(point.GetData()));
    if (linked != owner->m_pointById.end() && linked->second && linked->second->GetType() == PointKind::SmoothBezier)
        return PointKind::SmoothBezier;
    return point.GetType();
}

bool ShowsNeedlePoints(const CBasicDrawParams& params, bool filled)
{
    if (!filled)
        return true;
    const COru4DocInterface* document = params.m_pDocument;
    if (!document && params.m_pView)
        document = params.m_pView->GetDocument();
    return document && document->GetPointDisplayLevel() >= kShowNeedlePointsLevel;
}

void DrawShape(MarkerCanvas& canvas, const COutlines* owner, const COutlineDrawParams& params,
    const DigitizePoint& point, bool filled)
{
    const MarkerSize size = SizesFor(params);
    const int h = size.h;
    const int t = size.t;
    int kind = point.GetType();
    if (kind == PointKind::LegacyNode57 || point.GetData() != 0) {
        canvas.SetPen(kGreen, 1);
        if (filled)
            canvas.SetFill(kGreen);
        kind = AttachedKind(owner, point);
        const int hs = static_cast<int>(h * kAttachedScale);
        const int ts = static_cast<int>(t * kAttachedScale);
        if (kind == PointKind::Corner || kind == PointKind::CuspBezier)
            canvas.Triangle(hs, ts);
        else
            canvas.Circle(2 * t);
        return;
    }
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
        if (params.m_bMarkerFlag1)
            canvas.Diamond(3 * t);
        break;
    case PointKind::SquareMarker:
    case PointKind::SmallSquareMarker:
    case PointKind::RedSquareMarker:
    case PointKind::LegacyNode9:
        if (kind == PointKind::RedSquareMarker) {
            canvas.SetPen(kRed, 1);
            if (filled)
                canvas.SetFill(kRed);
        }
        canvas.Square(kind == PointKind::SmallSquareMarker ? 2 * h / 3 : h);
        break;
    case PointKind::EntryPoint:
    case PointKind::ExitPoint:
        if ((!owner || owner->m_bShowSpecialPoints) && params.m_bMarkerFlag1) {
            canvas.SetPen(kBlack, kBoldPen);
            if (kind == PointKind::EntryPoint)
                canvas.Circle(size.f);
            else
                canvas.Cross(size.f);
        }
        break;
    case PointKind::NeedlePoint:
        if (!ShowsNeedlePoints(params, filled))
            break;
        if (params.m_nZoom > kNeedleCloseZoom)
            canvas.Circle(h);
        else if (params.m_nZoom <= kNeedleFarZoom)
            canvas.Dot();
        else
            canvas.Circle((params.m_nZoom / 2) / 100);
        break;
    case PointKind::TargetMarker:
        canvas.SetPen(kBlack, kBoldPen);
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

void DrawDigitizePoint(const COutlines* owner, COutlineDrawParams& params, const DigitizePoint& point, int filled,
    const void* reserved, const CGeneralTransformation* transformation)
{
    if (reserved || !params.m_pSurface || (owner && g_nPointMarkerMode == 0))
        return;
    DigitizePoint copy = point;
    if (transformation && copy.GetType() != PointKind::NeedlePoint && copy.GetType() != PointKind::SquareMarker)
        transformation->TransformDigitizePoint2(copy);
    const int zoom = params.m_nZoom;
    const SurfacePoint logical{static_cast<int>(std::trunc(zoom * copy.GetX() / 100.0)),
        static_cast<int>(std::trunc(zoom * copy.GetY() / 100.0))};
    const bool neverFilled
        = copy.GetType() == PointKind::SmallSquareMarker || copy.GetType() == PointKind::BezierHandle;
    const bool fill = filled && !neverFilled;
    MarkerCanvas canvas(*params.m_pSurface, logical, fill);
    DrawShape(canvas, owner, params, copy, fill);
}

void COutlines::DrawEditHandles(COutlineDrawParams& /*params*/)
{
}

void COutlines::DrawPointMarker(COutlineDrawParams& params, DigitizePoint& point, int filled, void* reserved,
    const CGeneralTransformation* transformation)
{
    DrawDigitizePoint(this, params, point, filled, reserved, transformation);
}

} // namespace corvantia
