/*
 * Finds the corners of a column's two rails, chooses a treatment for each and edits the rails'
 * points in place. PrepareRails measures both rails, pairs their key points, describes a corner as
 * a CornerFrame and passes it to the cap, miter or smooth treatment. Those search the measured
 * path with FindCrossing and NearestOnSegments and change the points through RailEdit, which
 * translates measured vertex numbers into places in the changing array. The cuts they collect go
 * to CutIntoPieces at the end.
 */
#include "objects/columns/ColumnCorners.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace corvantia {

namespace {

/// Neighbours closer than this to a corner stand for it; the next point out gives the direction.
constexpr double kSamePoint = 0.00001;
// Applied to an unscaled cross product, so short segments or directions count as parallel sooner
// than long ones.
constexpr double kParallel = 0.000001;

double Radians(float degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Describes the corner at one key point with the sections before and after it. At the closing
// corner the section after begins at vertex 0, while elsewhere it begins at the corner itself.
RailFrame FrameOf(const CMeasuredPath& path, int key, bool closing)
{
    RailFrame f;
    f.previous = path.GetKeyIndex(key - 1);
    f.corner = path.GetKeyIndex(key);
    f.start = closing ? 0 : f.corner;
    f.next = path.GetKeyIndex(closing ? 1 : key + 1);
    f.at = path.GetPoint(f.corner);
    int before = f.corner - 1;
    // At most one coincident neighbour is skipped, and only if the next one is still inside the
    // section, so the direction is not taken from beyond the previous key point.
    if (f.previous < f.corner - 1 && PointDistance(path.GetPoint(before), f.at) < kSamePoint)
        --before;
    f.before = path.GetPoint(before);
    int after = f.start + 1;
    if (f.start + 1 < f.next && PointDistance(path.GetPoint(after), path.GetPoint(f.start)) < kSamePoint)
        ++after;
    f.after = path.GetPoint(after);
    return f;
}

// Without a segment on each side, the neighbour FrameOf picked would belong to another section.
bool HasEmptySection(const RailFrame& f)
{
    return f.corner - f.previous < 1 || f.next - f.start < 1;
}

// Zero counts as neither sign, so a leg parallel to the line across the column fails the test.
bool OppositeSigns(double a, double b)
{
    return a * b < 0.0;
}

} // namespace

// Later edits to the points do not reach the path, so vertex numbers keep the meaning of this
// measurement until the next call.
void CornerRail::Measure()
{
    std::vector<TypedPoint> typed;
    typed.reserve(points->size());
    for (const DigitizePt& p : *points)
        typed.push_back({p.GetPoint(), p.GetKind()});
    path.Build(typed, false);
}

// Counts this edit's insertions and removals ahead of the vertex, on top of the rail's offset.
// With offset 0 and two insertions after vertex 3, vertex 5 stands at 7 and vertex 3 still at 3.
int RailEdit::IndexOf(int vertex) const
{
    int index = vertex + m_rail.offset;
    for (int anchor : m_anchors)
        index += anchor < vertex ? 1 : 0;
    for (int removed : m_removed)
        index -= removed < vertex ? 1 : 0;
    return index;
}

// Earlier insertions at the same vertex count too, so points keep the order of the calls: with
// offset 0 the first one after vertex 3 goes to 4 and the second to 5. Vertex -1 means ahead of
// vertex 0. The returned place holds only until an edit at or before it.
int RailEdit::InsertAfter(int vertex, const CPoint2D& position, int kind)
{
    int index = vertex + 1 + m_rail.offset;
    for (int anchor : m_anchors)
        index += anchor <= vertex ? 1 : 0;
    for (int removed : m_removed)
        index -= removed <= vertex ? 1 : 0;
    DigitizePtArray& points = *m_rail.points;
    index = std::clamp(index, 0, static_cast<int>(points.size()));
    points.insert(points.begin() + index, DigitizePt(position, kind));
    m_anchors.push_back(vertex);
    return index;
}

void RailEdit::Remove(int vertex)
{
    DigitizePtArray& points = *m_rail.points;
    points.erase(points.begin() + IndexOf(vertex));
    m_removed.push_back(vertex);
}

void RailEdit::SetKind(int vertex, int kind)
{
    m_rail.points->at(static_cast<std::size_t>(IndexOf(vertex))).SetType(kind);
}

// Takes a place in the array, as InsertAfter returns it, not a vertex number.
void RailEdit::TruncateAfter(int index)
{
    DigitizePtArray& points = *m_rail.points;
    if (index + 1 < static_cast<int>(points.size()))
        points.erase(points.begin() + index + 1, points.end());
}

// Intersects the endless line through origin with the path and returns the first hit in search
// order. For origin (0, 0), direction (1, 0) and a segment from (5, -1) to (5, 3), t is 4 * 5 / 4
// = 5 and the hit is (5, 0). Without a hit, segment is not changed.
std::optional<CPoint2D> FindCrossing(const CMeasuredPath& path, const CPoint2D& origin, const CPoint2D& direction,
    int from, int to, int step, int& segment)
{
    // Since j names the segment from j to j + 1, the forward search leaves out to and the backward
    // search includes it.
    for (int j = from; step > 0 ? j < to : j >= to; j += step) {
        if (j < 0 || j + 1 >= path.GetPointCount())
            continue;
        const CPoint2D q = path.GetPoint(j);
        const CPoint2D r = path.GetPoint(j + 1);
        const CPoint2D e = r - q;
        const double denominator = direction.x * e.y - direction.y * e.x;
        if (std::abs(denominator) < kParallel)
            continue;
        const double t = (e.y * (q.x - origin.x) - e.x * (q.y - origin.y)) / denominator;
        const CPoint2D crossing = origin + direction * t;
        const double length = PointDistance(q, r);
        // The crossing is on the segment's line, so being no farther from either end than the
        // segment is long puts it between them, ends included.
        if (length >= PointDistance(crossing, q) && length >= PointDistance(crossing, r)) {
            segment = j;
            return crossing;
        }
    }
    return std::nullopt;
}

// With no segment between first and last, the result is the point at first, or at 0 if first is
// negative. At equal distances the earlier segment wins.
CPoint2D NearestOnSegments(const CMeasuredPath& path, const CPoint2D& query, int first, int last, int& segment)
{
    double best = -1.0;
    CPoint2D nearest = path.GetPoint(std::max(first, 0));
    segment = first;
    for (int j = first; j < last; ++j) {
        CPoint2D foot;
        const double d = PointToSegmentDistance(path.GetPoint(j), path.GetPoint(j + 1), query, foot);
        if (best < 0.0 || d < best) {
            best = d;
            nearest = foot;
            segment = j;
        }
    }
    return nearest;
}

void CColumn::PrepareRails(DigitizePtArray& rail1, DigitizePtArray& rail2)
{
    CornerRail first{&rail1};
    CornerRail second{&rail2};
    first.Measure();
    second.Measure();
    CornerCuts cuts;

    // With its flag off a limit is -1, which no angle from 0 up falls below, so that treatment is
    // not chosen.
    const double capLimit = (m_nCornerFlags & CornerFlag::kCap) ? Radians(m_fCornerAngleB) : -1.0;
    const double miterLimit
        = (m_nCornerFlags & (CornerFlag::kMiterType1 | CornerFlag::kMiterType2)) ? Radians(m_fCornerAngleA) : -1.0;
    const double top = capLimit < miterLimit ? miterLimit : capLimit;

    const int keys = first.path.GetKeyCount();
    if (keys == second.path.GetKeyCount() && keys > 0) {
        const bool closed = IsClosed() != 0;
        // With 5 keys an open column looks at corners 1 to 3; a closed one adds 4, where the ring
        // closes.
        const int last = keys - 1 + (closed ? 1 : 0);
        bool closingDone = false;
        for (int k = 1; k < last && !closingDone; ++k) {
            const bool closing = k >= keys - 1;
            if (closing) {
                // The corner at the start point comes last, measured on the rails as the other corners left them.
                closingDone = true;
                // Measuring again renumbers the vertices, so offsets left by earlier corners must
                // go back to 0. The key count may have changed too, hence the new k and the
                // repeated match test.
                first.Measure();
                second.Measure();
                first.offset = 0;
                second.offset = 0;
                k = first.path.GetKeyCount() - 1;
                if (k < 1 || second.path.GetKeyCount() != first.path.GetKeyCount())
                    break;
            }
            const RailFrame f = FrameOf(first.path, k, closing);
            const RailFrame s = FrameOf(second.path, k, closing);
            if (HasEmptySection(f) || HasEmptySection(s))
                continue;
            const CPoint2D fb = f.before - f.at;
            const CPoint2D fa = f.after - f.at;
            const CPoint2D sb = s.before - s.at;
            const CPoint2D sa = s.after - s.at;
            // A leg without length has no direction for the sign and angle tests.
            if (VectorLength(fb) == 0.0 || VectorLength(fa) == 0.0 || VectorLength(sb) == 0.0
                || VectorLength(sa) == 0.0)
                continue;
            const CPoint2D across = f.at - s.at;
            // Both rails must really turn the corner, and run the same way on both sides of it.
            if (!OppositeSigns(CrossProduct(across, fb), CrossProduct(across, fa))
                || !OppositeSigns(CrossProduct(across, sa), CrossProduct(across, sb)) || DotProduct(fb, sb) <= 0.0
                || DotProduct(fa, sa) <= 0.0)
                continue;

            CornerFrame corner;
            corner.closing = closing;
            const double turn = CrossProduct(fb, fa);
            const bool firstSideCheck = CrossProduct(across, fb) < 0.0;
            // The side of the other rail and the sense of the turn together tell which rail is
            // inside. With f.at (1, 1), s.at (0, 0), fb (10, 0) and fa (0, 10), turn is 100 and
            // the side product is -10, so the first rail is the inner one.
            const bool firstInner = (turn < 0.0 && !firstSideCheck) || (turn > 0.0 && firstSideCheck);
            corner.inner = firstInner ? &first : &second;
            corner.outer = firstInner ? &second : &first;
            corner.in = firstInner ? f : s;
            corner.out = firstInner ? s : f;
            corner.angleFirst = Vector2(fb).AngleTo(Vector2(fa));
            corner.angleSecond = Vector2(sb).AngleTo(Vector2(sa));
            const double angF = corner.angleFirst;
            const double angS = corner.angleSecond;

            if (angF < top && angS < top) {
                // Both angles must be below the cap limit. With a cap limit of 60 degrees and a
                // miter limit of 30, a 45 degree corner gets the cap and a 20 degree one the
                // miter; with the limits exchanged, 20 gets the cap and 45 the miter.
                const bool capChosen = angF < capLimit && angS < capLimit
                    && (capLimit < miterLimit || angF >= miterLimit || angS >= miterLimit);
                if (capChosen && ApplyCap(corner, m_nCornerMaxSpan, cuts))
                    continue;
                // Also reached when ApplyCap refuses the corner, so a miter can take its place.
                if (angF < miterLimit || angS < miterLimit) {
                    if (m_nCornerFlags & CornerFlag::kMiterType2)
                        ApplyMiterType2(corner, miterLimit, cuts);
                    else
                        ApplyMiterType1(corner, m_nCornerCutLength);
                    // Smoothing is not tried even if the miter was refused.
                    continue;
                }
            }
            if ((m_nCornerFlags & CornerFlag::kSmooth) && ObjectType() != ObjectTypeCode::kSingleLineColumn)
                ApplySmooth(corner);
        }
    }
    // Runs whether or not a corner was treated, including for rails whose key counts differ.
    CutIntoPieces(rail1, rail2, cuts);
}

} // namespace corvantia
