#include "objects/vectors/CurvePoints.h"

#include "geometry/points/VectorMath.h"
#include "objects/core/Outlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// Tangents that turn by less than this many degrees meet smoothly.
constexpr double kSmoothTurnDegrees = 7.0;

double TurnDegrees(const CPoint2D& a, const CPoint2D& b)
{
    const double la = VectorLength(a);
    const double lb = VectorLength(b);
    if (la == 0.0 || lb == 0.0)
        return 180.0;
    const double c = std::clamp(DotProduct(a, b) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

} // namespace

void ClassifyCurvePoints(DigitizePointList& points, COutlines* owner)
{
    if (!owner)
        return;
    for (DigitizePoint* point : points) {
        const int kind = point->GetType();
        if (kind == PointKind::Curve || kind == PointKind::OutlineStart)
            continue;
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        owner->FindAttachedAtPoint(point, &in, &out);
        if (!in && !out)
            continue;
        const bool smooth = in && out
            && TurnDegrees(point->GetPoint() - in->GetPoint(), out->GetPoint() - point->GetPoint())
                < kSmoothTurnDegrees;
        point->SetType(smooth ? PointKind::SmoothBezier : PointKind::CuspBezier);
    }
}

} // namespace corvantia
