/*
 * Supplies the fallbacks of a mapping and builds the copying and whole-unit variants on the
 * virtual pair TransformPoint and InverseTransform. A derived kind that overrides those two
 * therefore gets the variants to match, while one that overrides nothing acts as the identity. The
 * whole-unit variants map in doubles and round once at the end, each direction by its own rule.
 */
#include "geometry/transform/GeneralTransformation.h"

#include "platform/numbers/Rounding.h"

#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Truncates v + 0.5 toward zero, clamped like the guarded rounding so that huge values never trap.
int TruncateHalfUp(double value)
{
    const double shifted = std::trunc(value + 0.5);
    // NaN fails both comparisons below, so without this test it would reach the cast, whose result
    // is then undefined.
    if (std::isnan(shifted))
        return 0;
    if (shifted >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (shifted <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(shifted);
}

} // namespace

void CGeneralTransformation::Serialize(CArchive&)
{
}

void CGeneralTransformation::TransformPoint(CPoint2D&) const
{
}

void CGeneralTransformation::InverseTransform(CPoint2D&) const
{
}

void CGeneralTransformation::TransformPointEx(CPoint2D& point, Vector3* position, Vector3*) const
{
    // The virtual call comes first because the position is read from the mapped point. The normal
    // is not written, so a caller that reads it must preset it.
    TransformPoint(point);
    if (position)
        *position = {point.x, point.y, 0.0};
}

bool CGeneralTransformation::CheckSegment(CPoint2D&, CPoint2D&, int*) const
{
    return true;
}

void CGeneralTransformation::SetMatrix(const CAffineTransformation&)
{
}

CPoint2D CGeneralTransformation::TransformCopy(const CPoint2D& point) const
{
    CPoint2D copy = point;
    TransformPoint(copy);
    return copy;
}

CPoint2D CGeneralTransformation::InverseTransformCopy(const CPoint2D& point) const
{
    CPoint2D copy = point;
    InverseTransform(copy);
    return copy;
}

CPoint2D PlacedPoint(const CGeneralTransformation* placement, const CPoint2D& point)
{
    return placement ? placement->TransformCopy(point) : point;
}

CPoint2D UnplacedPoint(const CGeneralTransformation* placement, const CPoint2D& point)
{
    return placement ? placement->InverseTransformCopy(point) : point;
}

void CGeneralTransformation::TransformIntPoint(IntPoint& point) const
{
    CPoint2D mapped(point.x, point.y);
    TransformPoint(mapped);
    // The two directions agree for positive values but can differ below zero: -1.6 becomes
    // floor(-1.1) = -2 here and trunc(-1.1) = -1 on the way back.
    point = {RoundToInt(mapped.x), RoundToInt(mapped.y)};
}

IntPoint CGeneralTransformation::TransformIntPointCopy(const IntPoint& point) const
{
    IntPoint copy = point;
    TransformIntPoint(copy);
    return copy;
}

void CGeneralTransformation::InverseTransformIntPoint(IntPoint& point) const
{
    CPoint2D mapped(point.x, point.y);
    InverseTransform(mapped);
    point = {TruncateHalfUp(mapped.x), TruncateHalfUp(mapped.y)};
}

} // namespace corvantia
