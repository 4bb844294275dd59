#include "objects/columns/TransGuide.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// How much the guide of curved direction walks reaches beyond the fill on each side, as a part of its size.
constexpr double kGuideMargin = 0.05;
/// Kinds of the two points of a radial direction: its centre and a point on its circle.
constexpr short kRadialCentre = 43;
constexpr short kRadialEdge = 44;

CRect2D Normalised(const CRect2D& r)
{
    return CRect2D(
        std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom));
}

bool IsCurvedKind(int kind)
{
    return kind == CCmplxFill::kCurvedGuides || kind == CCmplxFill::kCurvedGuides2;
}

bool IsRadialKind(int kind)
{
    return kind == CCmplxFill::kReducedVector || kind == CCmplxFill::kReducedVector2;
}

/// A copy of the points of one rail as a direction walk.
std::unique_ptr<CDirectionPoints> WalkAlong(const DigitizePointList& rail, int pointMode)
{
    auto walk = std::make_unique<CDirectionPoints>();
    walk->m_nDigitizingState = pointMode;
    for (const DigitizePoint* point : rail)
        walk->MainPoints().Append(point->GetPoint(), point->GetType());
    walk->CalcWireframeAt({}, kRecalculate);
    return walk;
}

} // namespace

CRect2D CCmplxFill::BoundsTurnedBy(double angle, const CPoint2D& centre) const
{
    std::unique_ptr<COutlines> turned = Clone();
    CRect2D rect;
    if (!turned)
        return rect;
    turned->Rotate(angle, &centre);
    turned->GetBoundingRect(rect, 0);
    return Normalised(rect);
}

void CCmplxFill::UpdateDirectionPoints()
{
    if (!HasEditableOutline(false))
        return;
    const int kind = m_nDirectionKind;
    const bool exist = m_pSecondGuide && m_pSecondGuide->MainPoints().size() > 1;
    const bool radial = exist && m_pSecondGuide->IsRadial();
    if ((kind == kStraightDirection && !exist) || (IsCurvedKind(kind) && exist && !radial)
        || (IsRadialKind(kind) && exist && radial))
        return;
    CRect2D bounds;
    GetBoundingRect(bounds, 0);
    bounds = Normalised(bounds);
    const CPoint2D centre((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);

    if (IsCurvedKind(kind)) {
        if (!m_pFirstGuide || m_pFirstGuide->MainPoints().empty())
            throw std::invalid_argument("curved directions need a first direction walk");
        const DigitizePointList& walk = m_pFirstGuide->MainPoints();
        const CPoint2D d = walk.back()->GetPoint() - walk.front()->GetPoint();
        const double angle = d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
        // The guide lies along the direction, a little beyond the fill turned to it.
        CRect2D rect = BoundsTurnedBy(angle, centre);
        const double dx = rect.Width() * kGuideMargin;
        const double dy = std::abs(rect.Height()) * kGuideMargin;
        rect = CRect2D(rect.left - dx, rect.right + dx, rect.top - dy, rect.bottom + dy);
        CTransGuide guide;
        guide.InitFromRect(rect);
        guide.Rotate(angle, &centre);
        m_pFirstGuide = WalkAlong(guide.Rail1Points(), m_nDigitizingState);
        m_pSecondGuide = WalkAlong(guide.Rail2Points(), m_nDigitizingState);
        DesignateGuideEnds();
        CalcWireframeAt({}, kRecalculate);
        GenerateStitches(1);
        return;
    }
    m_pSecondGuide = std::make_unique<CDirectionPoints>(IsRadialKind(kind) ? 1 : 0);
    m_pSecondGuide->m_nDigitizingState = m_nDigitizingState;
    if (IsRadialKind(kind)) {
        // A centre and a point on the circle that reaches the fill's farther side.
        const double radius = std::max(bounds.Width(), std::abs(bounds.Height())) / 2.0;
        m_pSecondGuide->MainPoints().Append(centre, kRadialCentre);
        m_pSecondGuide->MainPoints().Append(CPoint2D(centre.x + radius, centre.y), kRadialEdge);
        m_pSecondGuide->m_bReduced = 1;
        return;
    }
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
}

} // namespace corvantia
