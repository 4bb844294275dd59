/*
 * Grows, shrinks, clips and tests hoop outlines with free functions that share no state.
 * InsetOutline closes an open outline of whole points, lets OffsetPolygon move it in doubles, then
 * opens and truncates it again. OffsetPolygon takes the winding from PolygonSignedArea, so both
 * orientations work, and reads each vertex's surroundings through CornerAt. ClipOutlineToLimitSide
 * handles one limit per call, so a full clip takes one call per side, each fed the previous
 * result. It relies on IsOutsideLimit and GetLimitEdge numbering the sides alike.
 */
#include "hoops/model/HoopOutline.h"

#include "geometry/points/SegmentIntersection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {
namespace {

double Length(const CPoint2D& v)
{
    return std::hypot(v.x, v.y);
}

CPoint2D Unit(const CPoint2D& v)
{
    const double length = Length(v);
    // A zero vector stays zero instead of being divided by its length, so a repeated point gives a
    // zero normal and not NaN.
    return length > 0.0 ? CPoint2D{v.x / length, v.y / length} : CPoint2D{0.0, 0.0};
}

/// The right-hand unit normal of an edge vector.
CPoint2D RightNormal(const CPoint2D& v)
{
    return Unit(CPoint2D{v.y, -v.x});
}

double AngleBetween(const CPoint2D& a, const CPoint2D& b)
{
    const double lengths = Length(a) * Length(b);
    const double cosine = lengths > 0.0 ? (a.x * b.x + a.y * b.y) / lengths : 1.0;
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos returns NaN,
    // hence the clamp. A zero vector counts as parallel and gives angle 0.
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

/// The neighbourhood of vertex j of a closed working polygon whose closing index is n.
struct Corner {
    CPoint2D point, previous, next, beforePrevious;
};

// Vertices 0 and n are the same point, so stepping back from 0 leads to n - 1 and stepping on from
// n leads to 1. With n = 4, vertex 1 has previous 0 and beforePrevious 3. Corners 0 and n come out
// equal, which keeps the moved polygon closed. n must be at least 2.
Corner CornerAt(const std::vector<CPoint2D>& a, size_t j, size_t n)
{
    Corner corner;
    corner.point = a[j];
    corner.previous = j == 0 ? a[n - 1] : a[j - 1];
    corner.next = j == n ? a[1] : a[j + 1];
    corner.beforePrevious = j == 0 ? a[n - 2] : j == 1 ? a[n - 1] : a[j - 2];
    return corner;
}

/// One iteration's state of an inward offset.
struct OffsetStep {
    double collapse = -1.0; ///< the smallest distance at which an edge shrinks to nothing; negative: none
    double applied = 0.0; ///< the distance already applied
};

} // namespace

double PolygonSignedArea(const std::vector<CPoint2D>& polygon)
{
    const size_t count = polygon.size();
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[(i + 1) % count];
        // Each edge adds twice the area between itself and the y axis. The square (0,0), (1,0),
        // (1,1), (0,1) adds 0, 2, 0 and 0, so the result is 1. A repeated last point adds nothing.
        sum += (b.y - a.y) * (b.x + a.x);
    }
    return 0.5 * sum;
}

void OffsetPolygon(std::vector<CPoint2D>& polygon, double distance)
{
    // A closed triangle already holds four points, so anything shorter encloses no area and is
    // left as it is.
    if (distance == 0.0 || polygon.size() < 4)
        return;
    const bool outward = distance > 0.0;
    const double wanted = std::fabs(distance);
    // RightNormal points out of a counter-clockwise polygon; the factor -1 turns it outward for a
    // clockwise one too.
    const double orientation = PolygonSignedArea(polygon) < 0.0 ? -1.0 : 1.0;
    std::vector<CPoint2D> a = polygon;
    size_t n = a.size() - 1;
    OffsetStep step;
    bool lastIteration = false;
    // Every iteration but the last removes at least one vertex; the bound guards against degenerate input.
    size_t iterationsLeft = a.size() + 1;

    while (!lastIteration && iterationsLeft-- > 0) {
        step.collapse = -1.0;
        bool firstDropped = false;
        std::vector<CPoint2D> b(n + 1);
        size_t k = 0;
        // Inward offsets make two passes over the same vertices: pass 0 finds the nearest
        // collapse, pass 1 moves the vertices by that much or by what is left. Outward offsets
        // skip pass 0, so collapse stays negative and a single pass applies the whole distance.
        for (int pass = outward ? 1 : 0; pass <= 1; ++pass) {
            k = 0;
            const double h = step.collapse;
            for (size_t j = 0; j <= n; ++j) {
                if (pass == 1 && j == n && firstDropped)
                    continue;
                const Corner c = CornerAt(a, j, n);
                const CPoint2D e = c.point - c.previous;
                const CPoint2D hEdge = c.next - c.point;
                const CPoint2D g = c.previous - c.beforePrevious;
                // Averaging the normals of the two edges at a vertex gives a direction along its
                // outward bisector; bP belongs to this point, bQ to the previous one.
                const CPoint2D bP = orientation * (0.5 * (RightNormal(e) + RightNormal(hEdge)));
                const CPoint2D bQ = orientation * (0.5 * (RightNormal(g) + RightNormal(e)));
                if (outward) {
                    const double alpha = AngleBetween(hEdge, bP);
                    // The division by the sine makes the edges, not the vertex, travel the
                    // distance. At a square corner alpha is 135 degrees, so a distance of 10 moves
                    // the vertex about 14.1.
                    b[k++] = c.point + Unit(bP) * ((wanted - step.applied) / std::sin(alpha));
                    continue;
                }
                CPoint2D meet = c.point;
                double t = 0.0;
                double u = 0.0;
                IntersectSegments(c.point, c.point - bP, c.previous, c.previous - bQ, meet, t, u);
                // Parallel bisectors never meet, so the edge between them never collapses.
                const bool meets = t != DBL_MAX && t > 0.0 && u > 0.0;
                const double alpha = AngleBetween(hEdge, -bP);
                const double beta = AngleBetween(e, -bQ);
                // Both products measure how far the bisectors' meeting point lies from an edge,
                // which is how far the edge from previous to point can move before its length is
                // zero. In a 10 by 4 rectangle that is 2 for the short edges and 5 for the long
                // ones.
                const double d1 = std::sin(beta) * Length(meet - c.previous);
                const double d2 = std::sin(alpha) * Length(meet - c.point);
                if (pass == 0) {
                    if (meets)
                        step.collapse = step.collapse < 0.0 ? std::min(d1, d2) : std::min({step.collapse, d1, d2});
                    continue;
                }
                const CPoint2D inward = Unit(-bP);
                // Exact equality is usable because both passes compute d1 and d2 from the same
                // vertices and h is one of those values. The end point of a collapsing edge is not
                // written, so the two ends become one vertex.
                if (std::min(d1, d2) == h && wanted > h + step.applied && h >= 0.0 && meets) {
                    if (k == 0) {
                        // Slot 0 is reserved here and filled after the loop with the last vertex
                        // kept, which closes the polygon again. Vertex n is the same corner and is
                        // skipped for that reason.
                        k = 1;
                        firstDropped = true;
                    }
                } else if (wanted > h + step.applied && h >= 0.0) {
                    b[k++] = c.point + inward * (h / std::sin(alpha));
                } else {
                    b[k++] = c.point + inward * ((wanted - step.applied) / std::sin(alpha));
                }
            }
            if (pass == 0) {
                if (wanted < step.collapse + step.applied)
                    lastIteration = true;
            } else {
                if (firstDropped && k > 0) {
                    --n;
                    b[0] = b[k - 1];
                }
                step.applied = step.collapse >= 0.0 ? step.applied + step.collapse : wanted;
                a.clear();
                // Neighbours that landed on the same spot are merged, since a zero-length edge
                // would have no normal in the next iteration.
                for (size_t i = 0; i < k; ++i)
                    if (a.empty() || b[i] != a.back() || k <= 2)
                        a.push_back(b[i]);
                n = a.empty() ? 0 : a.size() - 1;
            }
            // With no collapse ahead, this round covers all the remaining distance. With fewer
            // than three edges there is no area left, so the loop ends even if part of the
            // distance has not been applied.
            if (step.collapse < 0.0 || n < 3)
                lastIteration = true;
        }
        if (outward)
            lastIteration = true;
    }
    polygon.assign(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(n + 1, a.size())));
}

// A point exactly on the limit counts as inside. Every side value other than 0, 1 and 2 is taken
// as the bottom, as in GetLimitEdge.
bool IsOutsideLimit(int side, double x, double y)
{
    switch (side) {
    case 0:
        return x > MachineLimits::kRight;
    case 1:
        return y > MachineLimits::kTop;
    case 2:
        return x < MachineLimits::kLeft;
    default:
        return y < MachineLimits::kBottom;
    }
}

// The sides run counter-clockwise, each ending at the corner where the next begins.
void GetLimitEdge(int side, CPoint2D& from, CPoint2D& to)
{
    const CPoint2D bottomRight{MachineLimits::kRight, MachineLimits::kBottom};
    const CPoint2D topRight{MachineLimits::kRight, MachineLimits::kTop};
    const CPoint2D topLeft{MachineLimits::kLeft, MachineLimits::kTop};
    const CPoint2D bottomLeft{MachineLimits::kLeft, MachineLimits::kBottom};
    switch (side) {
    case 0:
        from = bottomRight, to = topRight;
        break;
    case 1:
        from = topRight, to = topLeft;
        break;
    case 2:
        from = topLeft, to = bottomLeft;
        break;
    default:
        from = bottomLeft, to = bottomRight;
        break;
    }
}

std::vector<IntPoint> InsetOutline(const std::vector<IntPoint>& outline, double distance)
{
    if (outline.empty())
        return {};
    std::vector<CPoint2D> working;
    working.reserve(outline.size() + 1);
    for (const IntPoint& p : outline)
        working.push_back(CPoint2D{static_cast<double>(p.x), static_cast<double>(p.y)});
    // OffsetPolygon needs the first point repeated at the end; an outline that is already closed
    // is not closed twice.
    if (working.back() != working.front())
        working.push_back(working.front());
    OffsetPolygon(working, -distance);
    std::vector<IntPoint> result;
    // The closing point is left out, so a polygon that shrank to one point yields an empty
    // outline. The casts cut towards zero: 12.9 becomes 12 and -12.9 becomes -12.
    for (size_t i = 0; i + 1 < working.size(); ++i)
        result.push_back(IntPoint{static_cast<int>(working[i].x), static_cast<int>(working[i].y)});
    return result;
}

// Walks the vertices, keeps those inside and adds a crossing wherever the walk changes sides. For
// side 0 with its limit at 2050, the outline (2000,0), (2100,0), (2100,100), (2000,100) becomes
// (2000,0), (2050,0), (2050,100), (2000,100). An outline wholly outside gives an empty result.
std::vector<IntPoint> ClipOutlineToLimitSide(const std::vector<IntPoint>& outline, int side)
{
    CPoint2D from;
    CPoint2D to;
    GetLimitEdge(side, from, to);
    const auto crossing = [&](const IntPoint& a, const IntPoint& b) {
        CPoint2D meet{static_cast<double>(a.x), static_cast<double>(a.y)};
        double t = 0.0;
        double u = 0.0;
        IntersectSegments(meet, CPoint2D{static_cast<double>(b.x), static_cast<double>(b.y)}, from, to, meet, t, u);
        return IntPoint{static_cast<int>(meet.x), static_cast<int>(meet.y)};
    };
    const auto inside = [side](const IntPoint& p) { return !IsOutsideLimit(side, p.x, p.y); };

    std::vector<IntPoint> result;
    bool previousInside = false;
    for (size_t i = 0; i < outline.size(); ++i) {
        if (!inside(outline[i])) {
            if (previousInside)
                result.push_back(crossing(outline[i], outline[i - 1]));
            previousInside = false;
        } else {
            if (!previousInside && i > 0)
                result.push_back(crossing(outline[i], outline[i - 1]));
            result.push_back(outline[i]);
            previousInside = true;
        }
    }
    // The loop does not look at the edge from the last vertex back to the first, so its crossing
    // is added here. At this point previousInside describes the last vertex.
    if (!outline.empty() && inside(outline.front()) != previousInside)
        result.push_back(crossing(outline.front(), outline.back()));
    return result;
}

bool PolygonContains(const std::vector<IntPoint>& outline, double x, double y)
{
    int winding = 0;
    const size_t count = outline.size();
    for (size_t i = 0; i < count; ++i) {
        const IntPoint& a = outline[i];
        const IntPoint& b = outline[(i + 1) % count];
        const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        // An edge counts only if it starts at or below y and ends above it, or the reverse, so a
        // vertex shared by two edges is not counted twice. The sign of cross tells on which side
        // of the edge the point lies. For a square from 0 to 10, (0,5) is contained and (10,5) is
        // not.
        if (a.y <= y) {
            if (b.y > y && cross > 0)
                ++winding;
        } else if (b.y <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

} // namespace corvantia
