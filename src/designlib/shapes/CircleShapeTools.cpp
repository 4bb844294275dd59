#include "designlib/shapes/ShapeTools.h"

#include "objects/core/OutlineDrawParams.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <cmath>

namespace corvantia {

namespace {

/// How far beyond the first point, along the rim, the circle's outline ends.
constexpr double kClosingArc = 6.0;
/// How far outside the circle a new fill's entry and exit lie.
constexpr double kSpecialReach = 50.0;
constexpr double kTwoPi = 6.283185308;
/// Rim points of ellipses larger than each size, from the largest down.
constexpr struct {
    int size;
    int points;
} kRimSteps[] = {{1016, 64}, {762, 48}, {508, 32}, {254, 24}};
constexpr int kFewestRimPoints = 16;
constexpr double kLeastLength = 1e-6;

Surface* SurfaceOf(COutlineDrawParams* params)
{
    return params ? params->m_pSurface : nullptr;
}

} // namespace

void CCircleShapeTool::DrawPreview()
{
    Surface* surface = SurfaceOf(m_params);
    if (!surface)
        return;
    const int e = TruncateToInt(Distance());
    surface->Ellipse({m_anchor.x - e, m_anchor.y - e, m_anchor.x + e, m_anchor.y + e});
    surface->MoveTo({m_anchor.x, m_anchor.y});
    surface->LineTo({m_current.x, m_current.y});
}

bool CCircleShapeTool::CreateShape()
{
    using namespace ShapePointKind;
    const double r = Distance();
    if (r < kMinimumRadius)
        return false;
    const int ax = m_anchor.x;
    const int ay = m_anchor.y;
    const int dx = m_current.x - ax;
    const int dy = m_current.y - ay;
    AddPoint(m_current.x, m_current.y, kStraight);
    AddPoint(ax + dy, ay - dx, kCurve);
    AddPoint(ax - dx, ay - dy, kStraight);
    AddPoint(ax - dy, ay + dx, kCurve);
    const double phi = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) - kClosingArc / r;
    AddPoint(ax + TruncateToInt(r * std::cos(phi)), ay + TruncateToInt(r * std::sin(phi)), kStraight);
    return true;
}

int CCircleShapeTool::GetHeight()
{
    return TruncateToInt(2 * Distance());
}

int CCircleShapeTool::GetWidth()
{
    return TruncateToInt(2 * Distance());
}

void CCircleShapeTool::FinishComplexFill()
{
    using namespace ShapePointKind;
    m_target->RemoveLastPoint();
    m_target->SetPointKind(0, kOutlineStart);
    m_target->OnCloseOutline();
    AddPoint(0, 0, kFillOutlineEnd);
    const double ax = m_anchor.x;
    const double ay = m_anchor.y;
    const double dx = m_current.x - m_anchor.x;
    const double dy = m_current.y - m_anchor.y;
    const double r = std::hypot(dx, dy);
    const double ux = dx * kSpecialReach / r;
    const double uy = dy * kSpecialReach / r;
    m_target->SetSpecialPoint(CPoint2D(TruncateToInt(ax + dy + uy), TruncateToInt(ay - dx - ux)), kEntry);
    m_target->SetSpecialPoint(CPoint2D(TruncateToInt(ax - dy - uy), TruncateToInt(ay + dx + ux)), kExit);
    m_target->SetSpecialPoint(CPoint2D(ax, ay), kDirectionStart);
    m_target->SetSpecialPoint(
        CPoint2D(m_current.x + TruncateToInt(ux), m_current.y + TruncateToInt(uy)), kDirectionEnd);
    // Like the other shapes, the fill is left ready for its next outline.
    m_target->SetFillOutlineMode(kFillOutlineEnd);
}

void CEllipseShapeTool::DrawPreview()
{
    if (Surface* surface = SurfaceOf(m_params))
        surface->Ellipse({m_anchor.x, m_anchor.y, m_current.x, m_current.y});
}

int CEllipseShapeTool::RimPointCount(int width, int height)
{
    for (const auto& step : kRimSteps)
        if (width > step.size || height > step.size)
            return step.points;
    return kFewestRimPoints;
}

bool CEllipseShapeTool::CreateShape()
{
    using namespace ShapePointKind;
    const Box box = GetBox();
    const int height = box.Height();
    const int width = box.Width();
    if (height < kMinimumEllipseSide || width < kMinimumEllipseSide)
        return false;
    const int n = RimPointCount(width, height);
    const int rx = width / 2;
    const int ry = height / 2;
    std::vector<IntPoint> rim(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        rim[static_cast<std::size_t>(i)] = {TruncateToInt(std::cos(a) * rx), TruncateToInt(std::sin(a) * ry)};
    }
    const IntPoint centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    double ux = rim[1].x - rim[0].x;
    double uy = rim[1].y - rim[0].y;
    const double length = std::hypot(ux, uy);
    if (length > kLeastLength) {
        ux /= length;
        uy /= length;
    }
    const int qx = TruncateToInt(rim[0].x + kClosingArc * ux + 0.5);
    const int qy = TruncateToInt(rim[0].y + kClosingArc * uy + 0.5);
    AddPoint(centre.x + qx, centre.y + qy, kStraight);
    AddPoint(centre.x + rim[0].x, centre.y + rim[0].y, kCurve);
    for (int i = n - 1; i >= 0; --i)
        AddPoint(centre.x + rim[static_cast<std::size_t>(i)].x, centre.y + rim[static_cast<std::size_t>(i)].y, kCurve);
    return true;
}

void CEllipseShapeTool::FinishComplexFill()
{
    // The outline then starts on the rim's first point.
    m_target->RemoveLastPoint();
    m_target->RemoveFirstPoint();
    CloseNewComplexFill(m_anchor, m_current);
}

} // namespace corvantia
