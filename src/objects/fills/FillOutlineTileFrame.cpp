/*
 * Lays the tile frame of an outline, kept as a centre point and two handle points, and turns it
 * when the outline's direction changes. SetSplitType takes the frame from the given vectors or
 * from the bounding rectangle, so it recalculates the wireframe first. SetRelativeDirection
 * rotates the outline, centres the frame again and passes the direction on to the children.
 * Removing the frame from a group of splits dissolves the group.
 */
#include "objects/fills/FillOutline.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// Directions closer than this count as the same.
constexpr double kSameDirection = 0.001;

double AngleOf(const CPoint2D& d)
{
    // The guard gives a zero vector the angle 0 whatever the signs of its zeros; atan2(0.0, -0.0)
    // would give pi.
    return d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
}

CPoint2D Turned(const CPoint2D& v, double a)
{
    return {std::cos(a) * v.x - std::sin(a) * v.y, std::sin(a) * v.x + std::cos(a) * v.y};
}

bool IsPatternFrame(int kind)
{
    return kind == SplitKind::kPatternFrame || kind == SplitKind::kPatternFrameB;
}

/// The rectangle's centre in whole units, truncated toward zero.
CPoint2D WholeCentre(const CRect2D& r)
{
    return {std::trunc((r.left + r.right) / 2.0), std::trunc((r.top + r.bottom) / 2.0)};
}

/// A group of splits that loses its frame hands its splits to its own parent and goes; the base outline stays.
void DissolveSplitGroup(CCmplxFillOutline& group)
{
    CCmplxFillOutline* parent = group.GetParentOutline();
    if (!parent)
        return;
    // The group is owned here from now on and is destroyed on return, after its splits have moved
    // to the parent.
    std::unique_ptr<CCmplxFillOutline> taken = parent->RemoveChildOutline(&group);
    while (!taken->ChildOutlines().empty())
        parent->AddChildOutline(taken->RemoveChildOutline(taken->ChildOutlines().front().get()));
}

} // namespace

bool CCmplxFillOutline::IsTileFrameShown() const
{
    const int kind = GetSplitKind();
    if (IsPatternFrame(kind))
        return true;
    if (kind == SplitKind::kNone)
        return false;
    // A split inside a group that has a frame shows none of its own, unless it is a pattern frame.
    return !m_pParentOutline || m_pParentOutline->GetOutlineKind() != OutlineType::kParent
        || m_pParentOutline->GetSplitKind() == SplitKind::kNone;
}

void CCmplxFillOutline::SetSplitType(int kind, CPoint2D xVector, CPoint2D yVector, const CPoint2D* centre)
{
    m_Params.m_bTiled = kind;
    if (kind == SplitKind::kNone) {
        // Without a frame a group of splits has nothing to hold its splits together. This outline may be gone
        // afterwards.
        if (GetOutlineKind() == OutlineType::kParent)
            DissolveSplitGroup(*this);
        else if (m_pParentOutline && m_pParentOutline->GetOutlineKind() == OutlineType::kParent)
            DissolveSplitGroup(*m_pParentOutline);
        return;
    }
    CalcWireframeAt({}, 4);
    CRect2D rect;
    GetBoundingRect(rect, 0);
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    // One zero vector is enough to discard both and size the frame from the rectangle.
    const bool givenVectors = (xVector.x != 0.0 || xVector.y != 0.0) && (yVector.x != 0.0 || yVector.y != 0.0);
    if (!givenVectors) {
        if (m_RelativeDirection.x == 0.0 && m_RelativeDirection.y == 0.0) {
            m_RelativeDirection = CPoint2D(1.0, 0.0);
            xVector = CPoint2D(width, 0.0);
            yVector = CPoint2D(0.0, height);
        } else {
            // For width 40, height 20 and direction (0, 1), a is pi/2 and the vectors come to (0,
            // 40) and (-20, 0).
            const double a = AngleOf(m_RelativeDirection);
            xVector = CPoint2D(std::cos(a) * width, std::sin(a) * width);
            yVector = CPoint2D(-std::sin(a) * height, std::cos(a) * height);
        }
    } else {
        const double a = AngleOf(m_RelativeDirection);
        xVector = Turned(xVector, a);
        yVector = Turned(yVector, a);
    }
    const CPoint2D c = centre ? *centre : WholeCentre(rect);
    m_CenterTilePoint.SetPoint(c);
    if (IsPatternFrame(kind))
        m_CenterTilePoint.SetType(kTileCentreHandle);
    m_XTilePoint.SetPoint(c + xVector);
    m_YTilePoint.SetPoint(c + yVector);
    m_Params.m_fillDoubles = {xVector.x, xVector.y, yVector.x, yVector.y};
}

void CCmplxFillOutline::SetRelativeDirection(const CPoint2D& direction)
{
    if (GetSplitKind() != SplitKind::kNone && !g_bGroupTransformActive) {
        const Vector2 stored(m_RelativeDirection);
        const Vector2 wanted(direction);
        double a = stored.AngleTo(wanted);
        const bool lengths = (stored.x != 0.0 || stored.y != 0.0) && (wanted.x != 0.0 || wanted.y != 0.0);
        if (std::abs(a) > kSameDirection && lengths) {
            // If a is pi/2 from (1, 0) to (0, 1), the test value is -1 and a becomes 3pi/2;
            // Rotate(-3pi/2) ends where a turn by pi/2 would.
            if (stored.y * wanted.x - stored.x * wanted.y < 0.0)
                a = 2.0 * std::numbers::pi - a;
            Rotate(-a, nullptr);
            // Squared up to the new direction, the frame is centred on the outline again.
            const double b = AngleOf(direction);
            // The same origin serves both turns, so that the second undoes the first and only the
            // shift of the frame points remains.
            const CPoint2D origin;
            Rotate(-b, &origin);
            CalcWireframeAt({}, 4);
            CRect2D rect;
            if (GetBoundingRect(rect, 1)) {
                const CPoint2D shift = WholeCentre(rect) - m_CenterTilePoint.GetPoint();
                for (DigitizePoint* point : {&m_CenterTilePoint, &m_XTilePoint, &m_YTilePoint})
                    point->SetPoint(point->GetPoint() + shift);
            }
            Rotate(b, &origin);
            CalcWireframeAt({}, 4);
            // With the direction already stored, the recursive call below finds no angle between
            // old and new and does not rotate these children itself.
            for (auto& child : m_ChildOutlines)
                child->m_RelativeDirection = direction;
        }
    }
    m_RelativeDirection = direction;
    for (auto& child : m_ChildOutlines)
        child->SetRelativeDirection(direction);
}

} // namespace corvantia
