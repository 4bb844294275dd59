/*
 * Splits an outline into its parts, moves the boundary of each by a signed distance and joins the
 * results in the caller's array. OffsetOutline takes each part through one order: merge
 * duplicates, read the running direction, drop bad corners, offset, append. Later parts are tested
 * against those already written to the array, so the outer boundary has to come first.
 */
#include "objects/vectors/OutlineOffset.h"

#include "objects/core/OutlineGeometry.h"
#include "objects/vectors/OutlineTests.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Neighbours nearer than this are one point.
constexpr double kDuplicateDistance = 1e-5;
/// A corner whose two sides are both shorter than this is dropped.
constexpr double kShortSide = 2.0;
/// A corner folded tighter than this many degrees is dropped.
constexpr double kFoldedCornerDegrees = 1.0;
constexpr double kPi = 3.141592654;

using Part = DigitizePtArray;

/// Kinds that a merged duplicate keeps from the earlier point.
bool SurvivesDuplicate(int kind)
{
    switch (kind) {
    case 2:
    case 52:
    case 53:
    case 30:
    case 48:
    case 33:
    case 34:
    case 9:
    case 10:
    case 60:
    case 11:
    case 57:
    case 43:
    case 44:
        return true;
    default:
        return false;
    }
}

/// Kinds that a dropped corner hands to the point before it.
bool PassesToPrevious(int kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 46:
    case 52:
    case 53:
    case 30:
    case 48:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

std::vector<Part> CutIntoParts(const DigitizePtArray& points)
{
    std::vector<Part> parts;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || points[i].GetType() == PointKind::OutlineStart)
            parts.emplace_back();
        parts.back().push_back(points[i]);
    }
    return parts;
}

void MergeDuplicates(Part& part)
{
    // The later of two coinciding points stays, and the index stands still after a merge so that
    // the survivor is compared with the next point too. The last and first points are not
    // compared.
    for (std::size_t i = 0; i + 1 < part.size();) {
        if (part[i].GetPoint().Distance(part[i + 1].GetPoint()) >= kDuplicateDistance) {
            ++i;
            continue;
        }
        const int kind = part[i].GetKind() & 0xFFFF;
        if (kind != 0 && SurvivesDuplicate(kind))
            part[i + 1].SetType(kind);
        part.erase(part.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

/// -1 for a part whose shoelace sum is positive, else 1.
double OrientationFactor(const Part& part)
{
    // This is twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 0 + 2 + 0 + 0 =
    // 2, hence the factor -1.
    double sum = 0.0;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const CPoint2D& a = part[i].GetPoint();
        const CPoint2D& b = part[(i + 1) % part.size()].GetPoint();
        sum += (b.x + a.x) * (b.y - a.y);
    }
    return sum > 0.0 ? -1.0 : 1.0;
}

bool IsTinyOrFoldedCorner(const CPoint2D& previous, const CPoint2D& point, const CPoint2D& next)
{
    const CPoint2D toPrevious = previous - point;
    const CPoint2D toNext = next - point;
    const double a = std::hypot(toPrevious.x, toPrevious.y);
    const double b = std::hypot(toNext.x, toNext.y);
    if (a == 0.0 || b == 0.0)
        return true;
    if (a < kShortSide && b < kShortSide)
        return true;
    // Rounding can push the quotient just past 1, where acos gives NaN and a fully folded corner
    // would be kept. 180 degrees is a straight run, 0 a fold back onto itself.
    const double cosine = std::clamp((toPrevious.x * toNext.x + toPrevious.y * toNext.y) / (a * b), -1.0, 1.0);
    return std::acos(cosine) * 180.0 / kPi < kFoldedCornerDegrees;
}

void RemoveBadCorners(Part& part)
{
    for (std::size_t i = 1; i + 1 < part.size();) {
        if (!IsTinyOrFoldedCorner(part[i - 1].GetPoint(), part[i].GetPoint(), part[i + 1].GetPoint())) {
            ++i;
            continue;
        }
        if (PassesToPrevious(part[i].GetKind()))
            part[i - 1].SetType(part[i].GetKind());
        part.erase(part.begin() + static_cast<std::ptrdiff_t>(i));
        // The previous point has a new neighbour now and must be tested again; the end points are
        // not candidates, so the index stops at 1.
        if (i > 1)
            --i;
    }
}

} // namespace

void OffsetOutline(double distance, DigitizePtArray& points, bool limitMiter)
{
    std::vector<Part> parts = CutIntoParts(points);
    const bool several = parts.size() > 1;
    points.clear();
    for (std::size_t index = 0; index < parts.size(); ++index) {
        Part& part = parts[index];
        MergeDuplicates(part);
        if (part.empty())
            continue;
        double factor = OrientationFactor(part);
        part.front().SetType(PointKind::Corner);
        // A later part outside the area covered so far, such as an island in a hole, flips back to
        // the outer boundary's direction.
        if (several && index > 0 && PointInContours(points, part.front().GetPoint(), FillRule::kNonZero) == 0)
            factor = -factor;
        RemoveBadCorners(part);
        OffsetContour(part, distance * factor, limitMiter);
        if (part.empty())
            continue;
        part.front().SetType(PointKind::OutlineStart);
        points.insert(points.end(), part.begin(), part.end());
        // From here on the distance is the one for holes: given 2, the outer boundary uses 2 times
        // its factor, a hole -2 times its own.
        if (index == 0)
            distance = -distance;
    }
}

} // namespace corvantia
