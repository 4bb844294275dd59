/*
 * Shares the length of a column out over its sections, so that rungs can be placed by one running
 * distance along both rails. BuildSectionPlan adds up a weight for each section, and
 * LocateInSections turns a distance on that scale back into a section and a fraction of it. Gap
 * sections and flat sections add no weight, so the distance does not advance across them.
 */
#include "generator/columns/ColumnSections.h"

#include "generator/path/StitchPath.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/SegmentIntersection.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Sections whose end rungs turn less than this (degrees) add no weight when one side has no length.
constexpr double kFlatSectionAngle = 1.5;

double AngleDegreesBetween(const CPoint2D& u, const CPoint2D& v)
{
    return Vector2(u).AngleDegrees(Vector2(v));
}

} // namespace

CPoint2D PointAtKey(const CStitchPath& part, int key)
{
    // The two rails of a column may have different numbers of key points: beyond its last one a rail answers
    // its last key point, and a rail without key points its first point.
    if (part.KeyPointCount() == 0)
        return part.Empty() ? CPoint2D{} : part.FirstPoint();
    return part.Point(part.KeyIndex(std::clamp(key, 0, part.KeyPointCount() - 1)));
}

// Weights ends up one entry longer than the section count, and gaps are listed in rising order.
// For unmatched rails keyCount should be 2: each section then weighs the longer whole rail, so
// more sections would count it repeatedly.
SectionPlan BuildSectionPlan(const CStitchPath& first, const CStitchPath& second, bool matched, int keyCount)
{
    SectionPlan plan;
    plan.sections = std::max(keyCount - 1, 1);
    for (int s = 0; s < plan.sections; ++s) {
        double la = first.GetTotalLength();
        double lb = second.GetTotalLength();
        bool flat = false;
        bool corner = false;
        if (matched) {
            la = first.GetSectionLength(s);
            lb = second.GetSectionLength(s);
            if (la != 0.0 && lb != 0.0) {
                const CStitchPath& shorter = la <= lb ? first : second;
                const bool singleSegment = shorter.KeyIndex(s + 1) == shorter.KeyIndex(s) + 1;
                if (singleSegment && IsCornerKeyType(shorter.KeyType(s)) && IsCornerKeyType(shorter.KeyType(s + 1))) {
                    CStitchPath centre;
                    const double lc = centre.BuildLineBetweenRails(first, second, matched, nullptr, nullptr, s, true);
                    CPoint2D crossing;
                    double t1 = 0.0;
                    double t2 = 0.0;
                    const bool crossingRungs = IntersectSegments(PointAtKey(first, s), PointAtKey(second, s),
                        PointAtKey(first, s + 1), PointAtKey(second, s + 1), crossing, t1, t2);
                    // The centre line replaces both sides only when it is shorter than each and
                    // the end rungs do not cross. Sides of 20 and 30 with a centre line of 12
                    // weigh 12 instead of 30, which gives the corner fewer rungs.
                    if (lc < la && lc < lb && !crossingRungs) {
                        la = lb = lc;
                        corner = true;
                    }
                }
            } else {
                const CPoint2D startRung = PointAtKey(second, s) - PointAtKey(first, s);
                const CPoint2D endRung = PointAtKey(second, s + 1) - PointAtKey(first, s + 1);
                // With one side of no length, a section whose end rungs are nearly parallel has no
                // turn to fill; a wider fan still weighs its longer side.
                flat = AngleDegreesBetween(startRung, endRung) < kFlatSectionAngle;
            }
        }
        plan.corners.push_back(corner ? 1 : 0);
        const auto isGap
            = [s](const CStitchPath& part) { return s < part.KeyPointCount() && part.KeyType(s) == kPathGapType; };
        if (matched && (isGap(first) || isGap(second)))
            plan.gaps.push_back(s);
        else if (!flat)
            plan.total += std::max(std::fabs(la), std::fabs(lb));
        // Pushed even when nothing was added, to keep the indexes aligned. Lengths of 10, a gap
        // and 20 give weights 0, 10, 10, 30.
        plan.weights.push_back(plan.total);
    }
    return plan;
}

void LocateInSections(
    const SectionPlan& plan, double distance, int firstSection, int closingSection, int& section, double& fraction)
{
    section = firstSection;
    fraction = 0.0;
    bool found = false;
    // The strict comparison leaves a distance that falls on a border at the end of the earlier
    // section. With weights 0, 10, 10, 30, a distance of 10 in the group before the gap gives
    // section 0 and fraction 1; 15 in the group after it gives section 2 and fraction 0.25.
    for (int s = firstSection; s < closingSection && s < plan.sections; ++s)
        if (plan.WeightAt(s) < distance) {
            section = s;
            found = true;
        }
    const double span = plan.WeightAt(section + 1) - plan.WeightAt(section);
    // A section without weight keeps fraction 0, which avoids a division by zero.
    if (found && span > 0.0)
        fraction = std::min((distance - plan.WeightAt(section)) / span, 1.0);
}

} // namespace corvantia
