/*
 * Maps points between design space and a segment space whose y runs across the rows and whose x
 * runs along them, for rows that fan out between two rungs. Setup has to come first: it builds the
 * local frame, its inverse, the centre and the length, then walks both sides. In a fan,
 * ToSegmentSpace passes each point to Track, whose winding picks the formula there and whose zone
 * picks the matching inverse in FromSegmentSpace. Results therefore depend on the order of points,
 * and ResetTracking starts a new chain.
 */
#include "fillengine/segments/ArcFillSegment.h"

#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/segments/Segment.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kUnset = std::numeric_limits<double>::max();
/// A side point whose forward-and-back mapping lands farther than this is mapped once more.
constexpr double kTrackingSlack = 0.01;
/// A point this close to the end line, relative to its distance from the centre, lies on it.
constexpr double kOnEndLine = 1e-9;

// A zero vector comes back unchanged instead of being divided by zero.
CPoint2D Unit(CPoint2D v)
{
    const double l = std::hypot(v.x, v.y);
    return l > 0.0 ? CPoint2D(v.x / l, v.y / l) : v;
}

CPoint2D Mapped(const CAffineTransformation& t, CPoint2D p)
{
    t.TransformPoint(p);
    return p;
}

/// pi/2 minus the direction's angle, brought into (-pi, pi].
double FromVertical(CPoint2D v)
{
    // The difference lies between -pi/2 and 3pi/2, so one subtraction is enough. Straight up gives
    // 0, and (-1, -1) gives 5pi/4, which becomes -3pi/4.
    double a = kPi / 2.0 - std::atan2(v.y, v.x);
    if (a > kPi)
        a -= 2.0 * kPi;
    return a;
}

// With y pointing up, a negative sign turns clockwise: (0, 1) becomes (1, 0).
CPoint2D RotatedQuarter(CPoint2D v, int sign)
{
    return sign < 0 ? CPoint2D(v.y, -v.x) : CPoint2D(-v.y, v.x);
}

} // namespace

// Derives directions and crossing points from toLocal as it stands, then centres the frame so that
// the start corner and the end line's crossing have opposite x. Setup runs it twice, with a
// possible flip of y in between; only the final pass turns both directions upwards and keeps j and
// k right after a mirror.
void CArcFillSegment::FramePass(bool final, double& j, double& k)
{
    const CPoint2D c1f = Mapped(toLocal, s1First);
    const CPoint2D c1l = Mapped(toLocal, s1Last);
    const CPoint2D c2f = Mapped(toLocal, s2First);
    const CPoint2D c2l = Mapped(toLocal, s2Last);
    startDir = Unit(c2f - c1f);
    endDir = Unit(c2l - c1l);
    if (final) {
        if (startDir.y < 0.0) {
            flipped = 1;
            startDir = -startDir;
        }
        if (endDir.y < 0.0)
            endDir = -endDir;
    }
    startCorner = c1f;
    // Slides along the end line to y = 0. A level end line gives no such point, so its corner is
    // used.
    endCross = endDir.y != 0.0 ? c1l - (c1l.y / endDir.y) * endDir : c1l;
    j = startCorner.x;
    k = endCross.x;
    const double shift = (j + k) / 2.0;
    toLocal.Translate(-shift, 0.0);
    startCorner.x -= shift;
    endCross.x -= shift;
    j -= shift;
    k -= shift;
    const bool mirror = final ? (j > k && startDir.x < 0.0) : j > k;
    if (mirror) {
        toLocal.MirrorX(0.0);
        startDir.x = -startDir.x;
        endDir.x = -endDir.x;
        startCorner.x = -startCorner.x;
        endCross.x = -endCross.x;
        if (final) {
            // Centring made j and k opposite, so mirroring swaps them: 4 and -4 become -4 and 4.
            j = k;
            k = -k;
        }
    }
}

// Needs owner, the four corners and at least one point on the first side. The frame must be final
// before it is inverted, and the signs and length must be known before the sides are walked,
// because the mapping uses them all.
void CArcFillSegment::Setup(double& fanLength)
{
    const CPoint2D a = s2First - s1First;
    const CPoint2D b = s2Last - s1Last;
    toLocal = CAffineTransformation();
    toLocal.Translate(-s1First.x, -s1First.y);
    const double la = std::hypot(a.x, a.y);
    const double lb = std::hypot(b.x, b.y);
    const double cosine = la > 0.0 && lb > 0.0 ? (a.x * b.x + a.y * b.y) / (la * lb) : 1.0;
    // Rounding can push the cosine just past 1, where acos has no result.
    angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    degenerate = angle < kParallel || kPi - angle < kParallel;
    CPoint2D bisector = Unit(a) + Unit(b);
    // The rungs count as lines without a direction: 120 degrees between them becomes 60, and the
    // bisector comes from the difference instead of the sum.
    if (angle > kPi / 2.0) {
        angle = kPi - angle;
        bisector = Unit(a) - Unit(b);
    }
    const bool noDirection = bisector.x == 0.0 && bisector.y == 0.0;
    toLocal.Rotate(noDirection ? 0.0 : kPi / 2.0 - std::atan2(bisector.y, bisector.x));

    double j = 0.0;
    double k = 0.0;
    FramePass(false, j, k);
    // After this the start line, taken upwards, leans towards negative x. With the start on the
    // left, the lines spread upwards and meet below y = 0.
    if ((startDir.x > 0.0 && startDir.y > 0.0) || (startDir.x < 0.0 && startDir.y < 0.0)) {
        toLocal.Scale(1.0, -1.0);
        startDir.y = -startDir.y;
        endDir.y = -endDir.y;
    }
    FramePass(true, j, k);

    CPoint2D meeting;
    if (!degenerate) {
        const double det = endDir.x * startDir.y - startDir.x * endDir.y;
        if (std::fabs(det) < 1e-12) {
            degenerate = 1;
        } else {
            const CPoint2D w = endCross - startCorner;
            const double along = (endDir.x * w.y - endDir.y * w.x) / det;
            meeting = startCorner + along * startDir;
            // The two lines mirror each other about x = 0, so their meeting point belongs on that
            // axis.
            centre = CPoint2D(0.0, meeting.y);
            startRadius = meeting.Distance(startCorner);
        }
    }
    toDesign = toLocal;
    toDesign.Invert();

    const auto& first = owner->firstSide;
    // The side of the start line on which the next side point falls decides whether segment y
    // grows or shrinks from y0.
    const CPoint2D q = Mapped(toLocal, first[first.size() > 1 ? 1 : 0]->position);
    startSideSign = CrossProduct(q - startCorner, startDir) < 0.0 ? -1 : 1;
    const CPoint2D qe = Mapped(toLocal, first[first.size() > 1 ? first.size() - 2 : 0]->position);
    endSideSign = CrossProduct(qe - endCross, endDir) < 0.0 ? -1 : 1;

    if (degenerate) {
        length = k - j;
    } else {
        const CPoint2D c = Mapped(toDesign, meeting);
        const double ls = s2First.Distance(s1First);
        const double le = s2Last.Distance(s1Last);
        double rs;
        double re;
        // The length is an arc at a mean radius. Rungs of 10 and 12 whose near ends lie 20 and 22
        // from the centre give rs = 30 and re = 32, so an angle of 0.5 makes it 15.5. Rungs of
        // very different lengths use their midpoints instead.
        if (std::min(ls, le) > 0.5 * std::max(ls, le)) {
            rs = std::min(c.Distance(s1First), c.Distance(s2First)) + std::min(ls, le);
            re = std::min(c.Distance(s1Last), c.Distance(s2Last)) + std::min(ls, le);
        } else {
            rs = c.Distance(0.5 * (s1First + s2First));
            re = c.Distance(0.5 * (s1Last + s2Last));
        }
        length = std::fabs(angle * (rs + re) / 2.0);
    }

    ResetTracking(0, 1);
    WalkSide(true, false);
    fanLength = mappedCorners[1].y - owner->y0;
    ResetTracking(1, 1);
    WalkSide(false, false);
    // Starts from windSecondEnd, which the forward walk just before has stored.
    ResetTracking(1, -1);
    WalkSide(false, true);
    winding = 0;
}

// Points go through in order because Track judges each against the one before. Winding and corners
// are stored from the first mapping of an end point, before any repeat.
void CArcFillSegment::WalkSide(bool first, bool backwards)
{
    const auto& side = first ? owner->firstSide : owner->secondSide;
    const int count = static_cast<int>(side.size());
    // A point whose round trip strays is mapped again, once on the first side and twice on the second.
    const int retries = first ? 1 : 2;
    for (int n = 0; n < count; ++n) {
        const int i = backwards ? count - 1 - n : n;
        const CPoint2D point = side[i]->position;
        CPoint2D mapped = point;
        ToSegmentSpace(mapped);
        if (!backwards && (i == 0 || i == count - 1)) {
            const bool atStart = i == 0;
            (first ? (atStart ? windFirstStart : windFirstEnd) : (atStart ? windSecondStart : windSecondEnd)) = winding;
            mappedCorners[(first ? 0 : 2) + (atStart ? 0 : 1)] = mapped;
        }
        CPoint2D back = mapped;
        FromSegmentSpace(back);
        for (int r = 0; r < retries && back.Distance(point) > kTrackingSlack; ++r) {
            back = point;
            ToSegmentSpace(back);
            FromSegmentSpace(back);
        }
    }
}

// Forgets the last point, so the next one is mapped without a crossing test. Direction -1 resumes
// from the winding stored at that side's end and so needs an earlier forward walk; otherwise the
// chain starts inside.
void CArcFillSegment::ResetTracking(int side, int direction)
{
    winding = 0;
    lastPoint = CPoint2D(kUnset, kUnset);
    zone = kInside;
    if (direction == -1 && (side == 0 || side == 1)) {
        winding = side == 0 ? windFirstEnd : windSecondEnd;
        zone = winding > 0 ? kAfterEnd : (winding < 0 ? kBeforeStart : kInside);
    }
}

// Keeps winding at 0 where the fan formula applies, positive past the end rung and negative past
// the far end of the start side. Each later crossing of the end line moves it one step, away from
// zero when the chain goes on round the centre and back when it returns.
void CArcFillSegment::Track(const CPoint2D& p)
{
    const CPoint2D v = p - centre;
    // The rails end on the end rung, so their last points lie on the end line; a rounding error's distance from
    // it does not take a point across.
    const auto endSide = [this](CPoint2D w) {
        // Positive means clockwise of the end direction. Points between the rungs are negative
        // here and positive in startSide.
        const double side = w.x * endDir.y - w.y * endDir.x;
        return std::fabs(side) <= kOnEndLine * (1.0 + std::hypot(w.x, w.y)) ? 0.0 : side;
    };
    const auto startSide = [this](CPoint2D w) { return w.x * startDir.y - w.y * startDir.x; };
    if (lastPoint.x != kUnset && lastPoint.y != kUnset) {
        const CPoint2D u = lastPoint - centre;
        const auto crossesEnd = [&] {
            // The direction of a crossing alternates with each half turn. A last point on the line
            // counts as not yet across, so the next one beyond it still registers.
            const bool odd = (winding % 2) != 0;
            return odd ? (endSide(v) < 0.0 && 0.0 <= endSide(u)) : (endSide(v) > 0.0 && 0.0 >= endSide(u));
        };
        if (winding > 0 && crossesEnd()) {
            winding += startSide(v) < 0.0 ? 1 : -1;
            if (winding == 0)
                zone = kInside;
        }
        if (winding < 0 && crossesEnd()) {
            if (startSide(v) < 0.0) {
                ++winding;
                if (winding == 0)
                    zone = kInside;
            } else {
                --winding;
            }
        }
        constexpr std::size_t kFewPoints = 2;
        if (winding == 0 && endSide(v) > 0.0 && firstPoints.size() <= kFewPoints && secondPoints.size() <= kFewPoints) {
            zoneState = 2;
            // A point past the end line but also behind the start line lies in the wedge opposite
            // the fan, which continues the start side; otherwise it has passed the end rung.
            if (startSide(v) < 0.0) {
                winding = -1;
                zone = kBeforeStart;
            } else {
                winding = 1;
                zone = kAfterEnd;
            }
        }
    }
    lastPoint = p;
}

// The distance has no sign; ToSegmentSpace adds one from the side of the end line.
double CArcFillSegment::EndLineOffset(const CPoint2D& p, CPoint2D& foot) const
{
    const CPoint2D w = p - endCross;
    foot = endCross + (w.x * endDir.x + w.y * endDir.y) * endDir;
    return p.Distance(foot);
}

void CArcFillSegment::ToSegmentSpace(CPoint2D& point)
{
    CPoint2D p = Mapped(toLocal, point);
    const double y0 = owner->y0;
    const double xb = owner->startXb;
    if (degenerate) {
        const double b = length;
        // Here c is the travel along the rung and d the start line's x at this height. With length
        // 10 and d = -5, x = 0 gives along = 5, x = 8 gives 13 and x = -7 gives -2.
        const double c = p.y / startDir.y;
        const double d = c * startDir.x + startCorner.x;
        double fraction;
        if (b < kParallel)
            fraction = p.y >= y0 ? p.x - d + 1.0 : d + p.x;
        else if (p.x >= std::fabs(d))
            fraction = (p.x - std::fabs(d)) / b + 1.0;
        else if (p.x <= -std::fabs(d))
            fraction = -(std::fabs(p.x) - std::fabs(d)) / b;
        else
            fraction = (p.x - d) / std::fabs(2.0 * d);
        const double along = b < kParallel ? fraction : fraction * b;
        point.x = flipped ? xb + c : xb - c;
        point.y = startSideSign == -1 ? y0 - along : y0 + along;
        return;
    }
    Track(p);
    const CPoint2D v = p - centre;
    const double sign = startSideSign == -1 ? -1.0 : 1.0;
    if (winding == 0) {
        const double r = std::hypot(v.x, v.y);
        point.x = flipped ? xb + (r - startRadius) : xb - (r - startRadius);
        // The start ray gives y0, and a ray halfway through the angle lies length / 2 from it.
        const double a = length * (FromVertical(v) - FromVertical(startDir)) / angle;
        point.y = y0 + sign * a;
        return;
    }
    CPoint2D foot;
    double t = EndLineOffset(p, foot);
    const double endSide = v.x * endDir.y - v.y * endDir.x;
    double along = foot.Distance(endCross);
    if (foot.y < 0.0)
        along = -along;
    if (winding > 0) {
        if (endSide < 0.0)
            t = -t;
        // Past the end rung the rows run parallel to the end line, so t is simply added to the
        // length.
        point.y = startSideSign == -1 ? y0 - length - t : t + y0 + length;
        point.x = flipped ? xb + along : xb - along;
    } else {
        if (endSide > 0.0)
            t = -t;
        // This is what the fan formula reaches at the backward half of the end line, which keeps y
        // continuous there: an angle of 60 degrees and a length of 12 give 24.
        const double w = (kPi - angle) / angle * length;
        point.y = startSideSign == -1 ? w + y0 - t : t + y0 - w;
        // Matches the fan's radius minus startRadius behind the centre: with startRadius 20, a
        // foot 5 behind it has along = -25 and o = -15.
        const double o = -2.0 * startRadius - along;
        point.x = flipped ? xb + o : xb - o;
    }
}

// A segment-space point does not tell which formula produced it, so zone must already hold its
// zone, from Track or set by the caller. Here b is the distance outwards along the row and c the
// fraction of the length.
void CArcFillSegment::FromSegmentSpace(CPoint2D& point)
{
    const double y0 = owner->y0;
    double b = point.x - owner->startXb;
    if (!flipped)
        b = -b;
    double c = length != 0.0 ? (point.y - y0) / length : 0.0;
    if (startSideSign == -1)
        c = -c;
    CPoint2D local;
    if (degenerate) {
        local.y = b * startDir.y;
        const double g = b * startDir.x + startCorner.x;
        if (length < kParallel) {
            const double h = startSideSign == -1 ? -(point.y - y0) : point.y - y0;
            local.x = local.y >= y0 ? g + (h - 1.0) : h - g;
        } else if (c >= 1.0) {
            local.x = std::fabs(g) + (c - 1.0) * length;
        } else if (c <= 0.0) {
            local.x = c * length - std::fabs(g);
        } else {
            local.x = g + c * std::fabs(2.0 * g);
        }
    } else if (zone == kAfterEnd) {
        local = endCross + b * endDir + (length * (c - 1.0)) * RotatedQuarter(endDir, -1);
    } else if (zone == kBeforeStart) {
        local = endCross + (-2.0 * startRadius - b) * endDir
            + (((kPi - angle) / angle + c) * length) * RotatedQuarter(endDir, 1);
    } else {
        local = centre + (startRadius + b) * startDir.Rotate(-c * angle);
    }
    point = Mapped(toDesign, local);
}

// Steps one unit along the row in segment space and maps back. In a fan the point also passes
// through Track, so the call advances the tracking state.
void CArcFillSegment::GetRowDirection(CPoint2D& out, const CPoint2D& at)
{
    CPoint2D p = at;
    ToSegmentSpace(p);
    p.x += 1.0;
    FromSegmentSpace(p);
    out = p - at;
}

} // namespace corvantia
