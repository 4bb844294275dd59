/*
 * Sorts curve nodes into smooth and cusp by comparing the direction in which the curve arrives
 * with the one in which it leaves, changing the points' types in place.
 */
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
    // A handle lying on its node has no direction; 180 degrees makes that node a cusp.
    if (la == 0.0 || lb == 0.0)
        return 180.0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would give NaN.
    const double c = std::clamp(DotProduct(a, b) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / std::numbers::pi;
}

} // namespace

void ClassifyCurvePoints(DigitizePointList& points, COutlines* owner)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        DigitizePoint* point = points[i];
        const int kind = point->GetType();
        if (kind == PointKind::Curve || kind == PointKind::OutlineStart || kind == PointKind::BezierHandle)
            continue;
        // A handle stands in the list beside its node, or the owner keeps it for the node.
        DigitizePoint* in = i > 0 && points[i - 1]->GetType() == PointKind::BezierHandle ? points[i - 1] : nullptr;
        DigitizePoint* out
            = i + 1 < points.size() && points[i + 1]->GetType() == PointKind::BezierHandle ? points[i + 1] : nullptr;
        // The owner only fills a side that the list leaves open; a neighbouring handle takes
        // precedence.
        if ((!in || !out) && owner) {
            DigitizePoint* attachedIn = nullptr;
            DigitizePoint* attachedOut = nullptr;
            owner->FindAttachedAtPoint(point, &attachedIn, &attachedOut);
            in = in ? in : attachedIn;
            out = out ? out : attachedOut;
        }
        if (!in || !out || in->GetType() != PointKind::BezierHandle || out->GetType() != PointKind::BezierHandle)
            continue;
        // For a node at (0,0) with its incoming handle at (-10,0), an outgoing handle at (10,1)
        // turns 5.7 degrees and is smooth; one at (10,2) turns 11.3 and makes a cusp.
        const bool smooth
            = TurnDegrees(out->GetPoint() - point->GetPoint(), point->GetPoint() - in->GetPoint()) < kSmoothTurnDegrees;
        point->SetType(smooth ? PointKind::SmoothBezier : PointKind::CuspBezier);
    }
}

} // namespace corvantia
