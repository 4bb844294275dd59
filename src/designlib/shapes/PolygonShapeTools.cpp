#include "designlib/shapes/ShapeTools.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace corvantia {

namespace {

/// Half the gap at the middle of a rectangle's top where its outline starts and ends.
constexpr int kStartGap = 2;
/// How far before the middle of the first star edge a single line made from the star starts.
constexpr double kLineLeadIn = 5.0;
constexpr double kLeastLength = 1e-6;
/// The angles of the star's points from the horizontal: 18 and 54 degrees, in radians.
constexpr double kAngle18 = 0.3141592654;
constexpr double kAngle54 = 0.9424777962;

} // namespace

void CRectangleShapeTool::DrawPreview()
{
    if (m_params && m_params->m_pSurface)
        m_params->m_pSurface->Rectangle({m_anchor.x, m_anchor.y, m_current.x, m_current.y});
}

bool CRectangleShapeTool::CreateShape()
{
    const Box box = GetBox();
    if (box.Height() < kMinimumSide || box.Width() < kMinimumSide)
        return false;
    const int middle = (box.left + box.right) / 2;
    const int top = box.bottom;
    const IntPoint corners[] = {{middle - kStartGap, top}, {box.right, top}, {box.right, box.top}, {box.left, box.top},
        {box.left, top}, {middle + kStartGap, top}};
    for (const IntPoint& corner : corners)
        AddPoint(corner.x, corner.y, ShapePointKind::kStraight);
    return true;
}

void CSquareShapeTool::DrawPreview()
{
    MakeSquare();
    CRectangleShapeTool::DrawPreview();
}

void CSquareShapeTool::MakeSquare()
{
    const int side = std::min(std::abs(m_current.x - m_anchor.x), std::abs(m_current.y - m_anchor.y));
    m_current.x = m_current.x < m_anchor.x ? m_anchor.x - side : m_anchor.x + side;
    m_current.y = m_current.y < m_anchor.y ? m_anchor.y - side : m_anchor.y + side;
}

void CStarShapeTool::CalcStarPoints()
{
    const int ax = m_anchor.x;
    const int ay = m_anchor.y;
    const double outer = Distance();
    const double inner = kInnerRadius * outer;
    const double c18 = std::cos(kAngle18);
    const double s18 = std::sin(kAngle18);
    const double c54 = std::cos(kAngle54);
    const double s54 = std::sin(kAngle54);
    const auto t = [](double v) { return TruncateToInt(v); };
    m_star = {{
        {ax, ay + t(outer)},
        {ax + t(inner * c54), ay + t(inner * s54)},
        {ax + t(outer * c18), ay + t(outer * s18)},
        {ax + t(inner * c18), ay - t(inner * s18)},
        {ax + t(outer * c54), ay - t(outer * s54)},
        {ax, ay - t(inner)},
        {ax - t(outer * c54), ay - t(outer * s54)},
        {ax - t(inner * c18), ay - t(inner * s18)},
        {ax - t(outer * c18), ay + t(outer * s18)},
        {ax - t(inner * c54), ay + t(inner * s54)},
        {ax, ay},
    }};
}

void CStarShapeTool::DrawPreview()
{
    CalcStarPoints();
    if (!m_params || !m_params->m_pSurface)
        return;
    SurfacePoint outline[10];
    for (std::size_t i = 0; i < 10; ++i)
        outline[i] = {m_star[i].x, m_star[i].y};
    m_params->m_pSurface->Polygon(outline);
}

bool CStarShapeTool::CreateShape()
{
    using ShapePointKind::kStraight;
    if (Distance() < kMinimumRadius)
        return false;
    CalcStarPoints();
    if (m_target->ObjectType() == ObjectTypeCode::kSingleLineColumn) {
        // A line cannot close on itself: it runs round from just before the middle of the first edge to it.
        const IntPoint middle{(m_star[0].x + m_star[1].x) / 2, (m_star[0].y + m_star[1].y) / 2};
        double ux = middle.x - m_star[0].x;
        double uy = middle.y - m_star[0].y;
        const double length = std::hypot(ux, uy);
        if (length > kLeastLength) {
            ux /= length;
            uy /= length;
        }
        AddPoint(middle.x - kLineLeadIn * ux, middle.y - kLineLeadIn * uy, kStraight);
        for (std::size_t i = 1; i < 10; ++i)
            AddPoint(m_star[i].x, m_star[i].y, kStraight);
        AddPoint(m_star[0].x, m_star[0].y, kStraight);
        AddPoint(middle.x, middle.y, kStraight);
        return true;
    }
    for (std::size_t i = 0; i < 10; ++i)
        AddPoint(m_star[i].x, m_star[i].y, kStraight);
    AddPoint(m_star[0].x, m_star[0].y, kStraight);
    return true;
}

int CStarShapeTool::GetHeight()
{
    return TruncateToInt(2 * Distance());
}

int CStarShapeTool::GetWidth()
{
    return TruncateToInt(2 * Distance());
}

void CStarShapeTool::FinishComplexFill()
{
    m_target->RemoveLastPoint();
    CloseNewComplexFill(m_star[0], m_star[4]);
}

} // namespace corvantia
