/*
 * Follows a chain of points to a given height y and reads off the x and the attributes in force
 * there. LocateSegment finds the segment and its slope, AdvanceTo reads the values from it, and
 * SplitAt uses both to insert a point. The segment index is kept between calls, so a small step in
 * y is cheap; the points must not fall in y along the chain.
 */
#include "fillengine/regions/scan/ScanTypes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

void CScanEdge::ThrowPointIndex()
{
    throw std::out_of_range("scan edge point index");
}

void CScanEdge::Reverse()
{
    std::reverse(Points.begin(), Points.end());
    std::swap(Start, End);
    Reversed = !Reversed;
}

void CScanEdge::LocateSegment(double y)
{
    const int previous = Current;
    int i = std::max(Current, 0);
    const int last = LastIndex();
    while (i > 0 && y < PointAt(i).y)
        --i;
    // Equal heights are passed over, so a level run ends at its last point: with heights 0, 5, 5,
    // 8 a y of 5 gives index 2.
    while (i < last && PointAt(i + 1).y <= y)
        ++i;
    Current = i;
    if (i >= last) {
        InvSlope = 0.0;
    } else if (i != previous) {
        const CScanPoint& a = PointAt(i);
        const CScanPoint& b = PointAt(i + 1);
        InvSlope = a.y == b.y ? 0.0 : (b.x - a.x) / (b.y - a.y);
    }
}

void CScanEdge::AdvanceTo(double y)
{
    LocateSegment(y);
    const CScanPoint& a = PointAt(Current);
    if (Current >= LastIndex() || y == a.y) {
        CurrentX = a.x;
        Piece = a.piece;
        Link = a.userValue;
        Tag = a.value;
        Source = a.segment;
        return;
    }
    const CScanPoint& b = PointAt(Current + 1);
    Link = kNoLink;
    Piece = a.piece;
    CurrentX = a.x + (y - a.y) * InvSlope;
    Source = (a.segment == -1 || b.segment == -1) ? -1 : std::min(a.segment, b.segment);
    const bool aLinked = a.userValue != kNoLink;
    const bool bLinked = b.userValue != kNoLink;
    // With one end linked, the tag comes from the other end; with neither, the larger wins; with
    // both, the lower point's.
    if (aLinked != bLinked)
        Tag = aLinked ? b.value : a.value;
    else if (!aLinked)
        Tag = std::max(a.value, b.value);
    else
        Tag = a.value;
}

bool CScanEdge::SplitAt(CScanPoint* p)
{
    LocateSegment(p->y);
    if (Current >= LastIndex() || p->y <= PointAt(Current).y)
        return false;
    // The tag in force where the point lands is the one the split point carries on.
    AdvanceTo(p->y);
    const int tag = Tag;
    Points.insert(Points.begin() + Current + 1, p);
    // This second call makes p the current point and reads its old value into Tag, so the saved
    // tag is put back afterwards.
    AdvanceTo(p->y);
    p->value = tag;
    Tag = tag;
    return true;
}

namespace {

/// Angle of the edge's segment at the index against the negative x axis, in [0, pi].
double AngleToNegativeX(const CScanEdge& edge, int index)
{
    CPoint2D direction(edge.Reversed ? -1.0 : 1.0, 0.0);
    const int count = static_cast<int>(edge.Points.size());
    if (count >= 2) {
        int k = std::clamp(index, 0, count - 1);
        if (k == count - 1)
            k = count - 2;
        const CPoint2D d = *edge.Points[static_cast<std::size_t>(k + 1)] - *edge.Points[static_cast<std::size_t>(k)];
        // A zero-length segment keeps the horizontal default, so the length below is never zero.
        if (d.x != 0.0 || d.y != 0.0)
            direction = d;
    }
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    return std::acos(std::clamp(-direction.x / length, -1.0, 1.0));
}

} // namespace

// Negative where a points closer to negative x: (-1, 1) against (0, 1) gives pi/4 - pi/2.
double CompareDirections(const CScanEdge& a, int indexA, const CScanEdge& b, int indexB)
{
    return AngleToNegativeX(a, indexA) - AngleToNegativeX(b, indexB);
}

} // namespace corvantia
