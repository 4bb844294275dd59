/*
 * Adjusts a stitch by moving both ends equally in opposite directions, so its centre stays put.
 * Each step works on the result of the one before and measures the angle afresh, because unequal x
 * and y values turn the stitch. The maximum comes last and wins over a larger minimum. A stitch of
 * length 0 has no direction and is left alone.
 */
#include "generator/core/StitchEnds.h"

#include <cmath>

namespace corvantia {

std::uint16_t AdjustStitchEnds(CPoint2D& p, CPoint2D& q, double scaleX, double scaleY, double extendX, double extendY,
    double minLength, double maxLength)
{
    const auto angle = [&] { return p == q ? 0.0 : std::atan2(q.y - p.y, q.x - p.x); };
    if ((extendX != 0.0 || extendY != 0.0) && p != q) {
        const double theta = angle();
        const CPoint2D shift{extendX * std::cos(theta), extendY * std::sin(theta)};
        q = q + shift;
        p = p - shift;
    }
    if ((scaleX != 1.0 || scaleY != 1.0) && p != q) {
        const double theta = angle();
        const double length = p.Distance(q);
        const CPoint2D shift{
            length * std::cos(theta) * (scaleX - 1.0) / 2.0, length * std::sin(theta) * (scaleY - 1.0) / 2.0};
        q = q + shift;
        p = p - shift;
    }
    // Each end takes half the difference: length 6 with a minimum of 10 moves both ends out by 2.
    const auto moveEnds = [&](double outwards) {
        const double theta = angle();
        const CPoint2D shift{outwards * std::cos(theta), outwards * std::sin(theta)};
        q = q + shift;
        p = p - shift;
    };
    if (minLength != 0.0) {
        const double length = p.Distance(q);
        if (length > 0.0 && length < minLength)
            moveEnds((minLength - length) / 2.0);
    }
    if (maxLength != 0.0) {
        const double length = p.Distance(q);
        if (length > maxLength && length > 0.0)
            moveEnds(-(length - maxLength) / 2.0);
    }
    return 0;
}

} // namespace corvantia
