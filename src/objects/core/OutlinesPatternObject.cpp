/*
 * Lets an outline object serve as a pattern element by wrapping its own regeneration, bounds,
 * transform and clone methods.
 */
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/Outlines.h"
#include "objects/runs/Connector.h"

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kNotify = 1;

} // namespace

void COutlines::RegenerateAsPattern()
{
    // The wireframe comes first, so that GenerateStitches works on the present shape.
    CalcWireframeAt(CPoint2D(), kRecalculate);
    GenerateStitches(kNotify);
}

std::vector<CPoint2D> COutlines::PatternStitchPoints() const
{
    std::vector<CPoint2D> points;
    points.reserve(m_stitches.size());
    for (const CExpandedPoint& stitch : m_stitches)
        points.push_back(stitch.GetPoint2D());
    return points;
}

// The end is looked up in order of preference: a connector's own end, then the last stitch, then
// the exit point; an object with none of these gives no value.
std::optional<CPoint2D> COutlines::PatternEndPoint() const
{
    if (const auto* connector = dynamic_cast<const CConnector*>(this))
        return CPoint2D(connector->m_end.x, connector->m_end.y);
    if (!m_stitches.empty())
        return m_stitches.back().GetPoint2D();
    if (const DigitizePoint* exit = const_cast<COutlines*>(this)->GetExitPointPtr())
        return exit->GetPoint();
    return std::nullopt;
}

// Returns false, without ordering rect, when there are no bounds.
bool COutlines::PatternBounds(CRect2D& rect)
{
    if (!GetBoundingRect(rect, 0))
        return false;
    OrderRectVertically(rect);
    return true;
}

void COutlines::TransformAsPattern(const CAffineTransformation& transformation)
{
    Transform(transformation, 0);
}

std::unique_ptr<CObject> COutlines::ClonePatternObject() const
{
    return Clone();
}

} // namespace corvantia
