#include "generator/path/RailGeometry.h"

#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchEnds.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Positions this close to an end of a rail snap onto that end.
constexpr double kEndSnap = 5.0;
constexpr double kLinearQuadratic = 0.001;
/// The chord search stops once its bracket is narrower than this (0.5 mm).
constexpr double kChordBracket = 5.0;

/// Distance from p to the infinite line through a and b; to a itself when they coincide.
double DistanceToLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D d = b - a;
    const double length = VectorLength(d);
    if (length == 0.0)
        return p.Distance(a);
    return std::fabs(CrossProduct(d, p - a)) / length;
}

} // namespace

CPoint2D NearestPointOnSegment(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    CPoint2D nearest;
    PointToSegmentDistance(a, b, p, nearest);
    return nearest;
}

double CStitchPath::StartLengthOfSection(int section, bool bySection) const
{
    if (KeyPointCount() == 0)
        return 0.0;
    return bySection ? GetKeyDistance(section) : GetKeyDistance(0);
}

double CStitchPath::LengthOfSection(int section, bool bySection) const
{
    return bySection ? GetSectionLength(section) : GetTotalLength();
}

CPoint2D CStitchPath::FacingPoint(int section, double fraction, bool bySection) const
{
    return GetPointAtDistance(
        StartLengthOfSection(section, bySection) + fraction * LengthOfSection(section, bySection));
}

double CStitchPath::BuildLineBetweenRails(const CStitchPath& railA, const CStitchPath& railB, bool bySection,
    const double* fraction, const CGeneratorContext* context, int sectionFilter, bool measureOnly)
{
    double smallestRung = DBL_MAX;
    double measured = 0.0;
    bool haveLinePoint = false;
    CPoint2D previousLinePoint;
    const bool adjustWidth = fraction && *fraction != 0.5 && context;

    const int passes = bySection ? railA.KeyPointCount() - 1 : 1;
    if (railA.KeyPointCount() < 1 || railB.KeyPointCount() < 1)
        return measureOnly ? 0.0 : smallestRung;
    for (int b = 0; b < passes; ++b) {
        if (sectionFilter != -1 && b != sectionFilter && b != sectionFilter + 1)
            continue;
        if (bySection && b + 1 >= railB.KeyPointCount())
            break;
        const bool lastSection = !bySection || b == passes - 1;
        const int firstA = bySection ? railA.KeyIndex(b) : railA.KeyIndex(0);
        const int firstB = bySection ? railB.KeyIndex(b) : railB.KeyIndex(0);
        int endA = bySection ? railA.KeyIndex(b + 1) : railA.KeyIndex(railA.KeyPointCount() - 1);
        int endB = bySection ? railB.KeyIndex(b + 1) : railB.KeyIndex(railB.KeyPointCount() - 1);
        if (!lastSection) {
            --endA;
            --endB;
        }
        const double startA = railA.StartLengthOfSection(b, bySection);
        const double startB = railB.StartLengthOfSection(b, bySection);
        const double lengthA = railA.LengthOfSection(b, bySection);
        const double lengthB = railB.LengthOfSection(b, bySection);
        const auto fractionOf = [](const CStitchPath& rail, int index, double start, double length) {
            return length == 0.0 ? 1.0 : (rail.CumulativeLength(index) - start) / length;
        };

        int cursorA = firstA;
        int cursorB = firstB;
        double fA = fractionOf(railA, cursorA, startA, lengthA);
        double fB = fractionOf(railB, cursorB, startB, lengthB);
        const bool firstOfNext = sectionFilter != -1 && b == sectionFilter + 1;
        while (cursorA <= endA || cursorB <= endB) {
            const bool aLeft = cursorA <= endA;
            const bool bLeft = cursorB <= endB;
            const double f = std::min(fA, fB);
            if (!measureOnly)
                m_fractions.push_back(firstOfNext ? 1.0 : f);
            CPoint2D pa = railA.GetPointAtDistance(startA + f * lengthA);
            CPoint2D pb = railB.GetPointAtDistance(startB + f * lengthB);
            if (adjustWidth) {
                const CStitchParam& r = context->Record();
                AdjustStitchEnds(pa, pb, r.m_dXPullComp * 0.01, r.m_dYPullComp * 0.01, r.m_dXPullOffset,
                    r.m_dYPullOffset, r.m_dMinColWidth, 0.0);
            }
            const CPoint2D g = fraction ? pa + *fraction * (pb - pa) : (pa + pb) * 0.5;
            if (!measureOnly) {
                m_points.push_back(g);
            } else {
                if (haveLinePoint)
                    measured += previousLinePoint.Distance(g);
                previousLinePoint = g;
                haveLinePoint = true;
            }
            smallestRung = std::min(smallestRung, pa.Distance(pb));
            if (!measureOnly && aLeft && !(fA > fB)) {
                for (int k = 0; k < railA.KeyPointCount(); ++k)
                    if (railA.KeyIndex(k) == cursorA) {
                        AppendKey(PointCount() - 1, railA.KeyType(k));
                        break;
                    }
            }
            if (firstOfNext)
                break;
            const bool moveA = (fB > fA && aLeft) || !bLeft;
            const bool moveB = !moveA && ((fA > fB && bLeft) || !aLeft);
            if (fA == fB) {
                ++cursorA;
                ++cursorB;
            } else if (moveA) {
                ++cursorA;
            } else if (moveB) {
                ++cursorB;
            } else {
                ++cursorA;
                ++cursorB;
            }
            if (cursorA <= endA)
                fA = fractionOf(railA, cursorA, startA, lengthA);
            if (cursorB <= endB)
                fB = fractionOf(railB, cursorB, startB, lengthB);
        }
    }
    if (measureOnly)
        return measured;
    RebuildLengths();
    return smallestRung;
}

double CStitchPath::FindNearestRung(const CPoint2D& p, int& section, double& fraction, bool bySection,
    double& totalFraction, const CStitchPath* otherRail, int* nearOtherRail, double* width) const
{
    section = 0;
    fraction = 0.0;
    totalFraction = 0.0;
    if (PointCount() < 2)
        return -1.0;

    const double total = GetTotalLength();
    double best = -1.0;
    double bestPosition = 0.0;
    int bestSection = 0;
    double bestFraction = 0.0;
    int bestNearOther = 0;
    double bestWidth = 0.0;
    int current = 0;
    const int lastSection = std::max(0, KeyPointCount() - 2);

    for (int i = 0; i + 1 < PointCount(); ++i) {
        const double running = CumulativeLength(i);
        if (bySection) {
            while (current < lastSection && current + 1 < KeyPointCount() && i >= KeyIndex(current + 1))
                ++current;
        }
        const CPoint2D a0 = Point(i);
        const CPoint2D a1 = Point(i + 1);
        const double start = StartLengthOfSection(current, bySection);
        const double length = LengthOfSection(current, bySection);
        const auto fractionAt = [&](double position) { return length == 0.0 ? 0.0 : (position - start) / length; };
        const auto totalFractionAt = [&](double position) { return total == 0.0 ? 0.0 : position / total; };

        CPoint2D q;
        double position = 0.0;
        bool found = false;
        int nearOther = 0;
        if (otherRail) {
            const double f0 = bySection ? fractionAt(running) : totalFractionAt(running);
            const double f1
                = bySection ? fractionAt(CumulativeLength(i + 1)) : totalFractionAt(CumulativeLength(i + 1));
            const int otherSection = std::min(current, std::max(0, otherRail->KeyPointCount() - 2));
            const CPoint2D b0 = otherRail->FacingPoint(otherSection, f0, bySection);
            const CPoint2D b1 = otherRail->FacingPoint(otherSection, f1, bySection);
            // (B(s) - A(s)) x (P - A(s)) = 0 with A(s) = a0 + s da and B(s) = b0 + s db.
            const CPoint2D da = a1 - a0;
            const CPoint2D e0 = b0 - a0;
            const CPoint2D de = (b1 - b0) - da;
            const CPoint2D r0 = p - a0;
            const double u = -CrossProduct(de, da);
            const double w = CrossProduct(e0, -da) + CrossProduct(de, r0);
            const double v = CrossProduct(e0, r0);
            double s = -1.0;
            if (std::fabs(u) < kLinearQuadratic) {
                if (w != 0.0)
                    s = std::clamp(-v / w, 0.0, 1.0);
            } else {
                const double disc = w * w - 4.0 * u * v;
                if (disc >= 0.0) {
                    const double root = std::sqrt(disc);
                    s = (root - w) / (2.0 * u);
                    if (s < 0.0 || s > 1.0)
                        s = (-w - root) / (2.0 * u);
                }
            }
            if (s >= 0.0 && s <= 1.0) {
                const CPoint2D as = a0 + s * da;
                const CPoint2D bs = b0 + s * (b1 - b0);
                q = NearestPointOnSegment(as, bs, p);
                nearOther = q.Distance(bs) < q.Distance(as) ? 1 : 0;
                position = running + as.Distance(a0);
                found = true;
            }
        }
        if (!found) {
            q = NearestPointOnSegment(a0, a1, p);
            position = running + q.Distance(a0);
        }
        const double distance = q.Distance(p);
        if (best < 0.0 || distance < best) {
            best = distance;
            bestPosition = position;
            bestSection = current;
            bestFraction = bySection ? fractionAt(position) : totalFractionAt(position);
            bestNearOther = nearOther;
            if (width && otherRail) {
                const int otherSection = std::min(current, std::max(0, otherRail->KeyPointCount() - 2));
                bestWidth = q.Distance(otherRail->FacingPoint(otherSection, bestFraction, bySection));
            }
        }
    }

    if (nearOtherRail)
        *nearOtherRail = bestNearOther;
    if (width)
        *width = bestWidth;
    if (bestPosition < kEndSnap && bestPosition < total / 2.0) {
        section = 0;
        fraction = 0.0;
    } else if (bestPosition > total - kEndSnap && bestPosition > total / 2.0) {
        if (bySection) {
            section = KeyPointCount() - 1;
            fraction = 0.0;
        } else {
            section = 0;
            fraction = 1.0;
        }
    } else if (bySection) {
        section = bestSection;
        fraction = std::min(bestFraction, 1.0);
    } else {
        section = 0;
        fraction = total == 0.0 ? 0.0 : bestPosition / total;
    }
    totalFraction = total == 0.0 ? 0.0 : bestPosition / total;
    return best;
}

CPoint2D CStitchPath::FindNextPoint(
    const CPoint2D& p, double s0, double minStep, double step, double tolerance, double end, double& nextDistance) const
{
    if (s0 + step > end) {
        step = std::max(end - s0, 0.0);
        if (minStep >= step)
            minStep = step;
    }
    const int startSegment = std::max(0, m_lastSegment);
    const auto deviation = [&](const CPoint2D& q, int qSegment) {
        double worst = 0.0;
        for (int v = startSegment; v <= qSegment && v < PointCount(); ++v)
            worst = std::max(worst, DistanceToLine(Point(v), p, q));
        return worst;
    };
    const auto trial = [&](double h, CPoint2D& q) {
        const int segment = FindSegment(startSegment, s0 + h);
        q = InterpolateInSegment(segment, s0 + h);
        return deviation(q, segment) <= tolerance;
    };

    double lo = minStep;
    double hi = step;
    double h = step;
    CPoint2D q;
    if (!trial(h, q)) {
        h = lo;
        if (trial(h, q)) {
            // Bisect while the bracket is wide; the last tested step is taken when it closes.
            while (hi - lo >= kChordBracket) {
                h = (lo + hi) / 2.0;
                if (trial(h, q))
                    lo = h;
                else
                    hi = h;
            }
        }
    }

    const double rest = end - (s0 + h);
    double result = s0 + h;
    if (rest < 1.0) {
        result = end;
    } else if (rest < h) {
        const double half = (end - s0) / 2.0;
        result = half >= minStep / 2.0 ? s0 + half : end;
    }
    if (result != s0 + h)
        q = GetPointAtDistance(result, startSegment);
    nextDistance = result;
    return q;
}

} // namespace corvantia
