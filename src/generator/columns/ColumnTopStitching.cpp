/*
 * Lays the rungs of a column across its two rails, from their start to their end. The run is
 * divided at the plan's gaps into groups. Within a group the step comes from the even spacing, or
 * from a width table or profile, and each new rung is located on both rails, adjusted, offset, and
 * then sewn directly or collected in a rung list that is flushed at the group's last rung. The
 * previous rung is carried in the run, since short stitches and the travel between groups are
 * worked out from it.
 */
#include "generator/columns/ColumnGenerator.h"

#include "generator/columns/ColumnSections.h"
#include "generator/columns/DensityProfile.h"
#include "generator/columns/RandomStitchOffset.h"
#include "generator/columns/RungList.h"
#include "generator/columns/ShortStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kShortestPart = 0.01;
constexpr double kDone = 1e-6;
/// A step this close to the end of a group becomes the group's last rung, or its last two.
constexpr double kEndingReach = 1.9;
constexpr double kOneLastRung = 1.333;
/// No rung run places more rungs than this, whatever a damaged record asks.
constexpr int kMostRungs = 2000000;

} // namespace

// Returns 0 when neither the table nor the profile asks for a step, and the caller then keeps its
// even one. Where both are present the profile wins.
double CColumnGenerator::RequestedStep(const RungRun& run, double done, double weightTotal)
{
    double step = 0.0;
    if (Record().m_bAutoDensity)
        step = SpacingForWidth(Record(), run.previousA.Distance(run.previousB));
    if (m_spacingProfile) {
        const double t
            = run.profileFrom + (weightTotal > 0.0 ? done / weightTotal : 0.0) * (run.profileTo - run.profileFrom);
        if (run.twoColourStage) {
            const double s1 = m_spacingProfile->ValueAt(1.0 - t);
            // The two stages' densities add up to the combined one, so 1 / step = 1 / combined - 1
            // / s1. With s1 at 6 and a combined spacing of 2, the denominator is 2 and the step 3,
            // as 1/6 + 1/3 = 1/2.
            const double denominator = s1 / run.combinedSpacing - 1.0;
            step = denominator != 0.0 ? s1 / denominator : s1;
        } else {
            step = m_spacingProfile->ValueAt(t);
        }
    }
    // A spacing from a table or profile never falls below the generator's minimum, so a run always ends.
    if (step != 0.0 && !(step >= MinimumFactor()))
        step = MinimumFactor();
    return step;
}

void CColumnGenerator::FinishRungEnds(RungRun& run, CPoint2D& a, CPoint2D& b)
{
    if (m_randomOffset) {
        if (run.sideSwap && run.offsetFollowsSwap)
            m_randomOffset->Apply(b, a);
        else
            m_randomOffset->Apply(a, b);
    }
    if (run.rungRecord) {
        run.rungRecord->push_back(a);
        run.rungRecord->push_back(b);
    }
}

void CColumnGenerator::StitchFirstRung(RungRun& run, const CPoint2D& a, const CPoint2D& b)
{
    if (m_rungList) {
        m_rungList->Reset();
        m_rungList->AddRung(a, b, 0, {});
    } else {
        StitchRung(a, b);
    }
    run.previousA = a;
    run.previousB = b;
}

void CColumnGenerator::StitchFurtherRung(RungRun& run, const CPoint2D& a, const CPoint2D& b, bool lastOfGroup)
{
    // With a rung list nothing is sewn here until the group's last rung flushes it. The code
    // stored with each rung tells which end was handed to ShortenRung first: 1 for a, -1 for b,
    // and 0 when the rung was not shortened.
    if (m_rungList) {
        int shortCode = 0;
        CPoint2D shortPoint;
        if (m_shortStitchesOn && m_shortStitcher && m_shortStitcher->IsActive() && m_shortStitcher->Advance()) {
            if (m_shortStitcher->SecondSideLonger()) {
                shortPoint = m_shortStitcher->ShortenRung(b, a, run.previousB, run.previousA, true);
                shortCode = -1;
            } else {
                shortPoint = m_shortStitcher->ShortenRung(a, b, run.previousA, run.previousB, false);
                shortCode = 1;
            }
        }
        m_rungList->AddRung(a, b, shortCode, shortPoint);
        if (lastOfGroup)
            m_rungList->Flush(*this);
    } else {
        StitchRungWithCorner(a, b, run.previousA, run.previousB, 0);
    }
}

void CColumnGenerator::TopStitchingRun(RungRun& run)
{
    const CStitchPath& first = *run.first;
    const CStitchPath& second = *run.second;
    if (!HasPointLists() || first.Empty() || second.Empty())
        return;
    if (!(first.GetTotalLength() > kShortestPart || second.GetTotalLength() > kShortestPart))
        return;
    bool matched = run.matched;

    CPoint2D pa = first.GetPointAtDistance(0.0, 0);
    CPoint2D pb = second.GetPointAtDistance(0.0, 0);
    AdjustRung(pa, pb);
    if (run.firstRunToB)
        AppendRun(pb, StitchCode::kPlainEnd);
    if (run.rungRecord) {
        run.rungRecord->push_back(pa);
        run.rungRecord->push_back(pb);
    }
    StitchFirstRung(run, pa, pb);

    double dA = 0.0;
    double dB = 0.0;
    int n = 2;
    if (matched && first.KeyPointCount() > 0) {
        n = first.KeyPointCount();
        // Sections can be paired only when both rails have the same number of key points;
        // otherwise the run falls back to stepping each rail over its whole length.
        if (second.KeyPointCount() != n) {
            matched = false;
            const int smaller = std::min(n, second.KeyPointCount());
            n = smaller < 3 ? smaller : 2;
        }
    }
    const SectionPlan plan = BuildSectionPlan(first, second, matched, n);
    const double W = plan.total;
    if (!(W > 0.0))
        return;
    const auto weightAt = [&](int index) { return plan.WeightAt(index); };

    // Each gap index names a section between two groups: the group before it ends at that
    // section's weight, and the next group starts from the same weight with the section after it.
    const int groups = static_cast<int>(plan.gaps.size()) + 1;
    int preparedSection = -1;
    int builtCorner = -1;
    CStitchPath cornerLine;
    int placed = 0;
    for (int g = 0; g < groups && placed < kMostRungs; ++g) {
        const double groupStart = g == 0 ? 0.0 : weightAt(plan.gaps[static_cast<std::size_t>(g - 1)]);
        const double groupEnd = g == groups - 1 ? W : weightAt(plan.gaps[static_cast<std::size_t>(g)]);
        const int firstSection = g == 0 ? 0 : plan.gaps[static_cast<std::size_t>(g - 1)] + 1;
        const int closingGap = g == groups - 1 ? plan.sections : plan.gaps[static_cast<std::size_t>(g)];
        const double DA = matched ? groupEnd - groupStart : first.GetTotalLength();
        const double DB = matched ? groupEnd - groupStart : second.GetTotalLength();
        const double longer = std::max(std::fabs(DA), std::fabs(DB));
        // Rounds to the nearest whole number of steps, at least 1: a length of 10 at spacing 4
        // gives 3 rungs 3.33 apart. The clamp comes before the cast because converting a double
        // outside the int range is undefined.
        const double wanted = std::trunc(longer / m_stitchSpacing + 0.5);
        const int rungs
            = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMostRungs))) : 1;
        if (m_shortStitcher && m_shortStitchesOn && !matched)
            m_shortStitcher->Prepare(DA, DB);
        double sA = DA / rungs;
        double sB = DB / rungs;
        double gA = 0.0;
        double gB = 0.0;
        int index = 0;
        while ((DA - gA > kDone || DB - gB > kDone) && placed < kMostRungs) {
            const bool bLonger = std::fabs(DB) > std::fabs(DA);
            const double requested = RequestedStep(run, bLonger ? gB : gA, W);
            if (requested != 0.0) {
                // The requested step applies to the longer side and the other is scaled, so both
                // reach their ends together: with lengths of 20 and 10, a step of 4 goes with one
                // of 2.
                if (bLonger) {
                    sB = requested;
                    sA = DB != 0.0 ? requested * DA / DB : 0.0;
                } else {
                    sA = requested;
                    sB = DA != 0.0 ? requested * DB / DA : 0.0;
                }
            }
            // Keeps a sliver from being left at the end. At step 4, a rest of 5 is taken as one
            // step, while a rest of 7 becomes two of 3.5.
            if (sA * kEndingReach + gA > DA || sB * kEndingReach + gB > DB) {
                const double rA = DA - gA;
                const double rB = DB - gB;
                if (rA < sA * kOneLastRung || rB < sB * kOneLastRung) {
                    sA = rA;
                    sB = rB;
                } else {
                    sA = rA * 0.5;
                    sB = rB * 0.5;
                }
            }
            const double gABefore = gA;
            const double gBBefore = gB;
            dA += sA;
            dB += sB;
            gA += sA;
            gB += sB;

            int h = firstSection;
            if (matched && index == 0 && g > 0) {
                // The first rung of a group after a gap lies at the group's start.
                dA = dB = groupStart;
                // This rung uses up none of the group's length, so the next one still lies one
                // step from the group's start.
                gA = gABefore;
                gB = gBBefore;
            }
            // The exact opposite of the loop's length test, so it turns true on the pass that uses
            // up the group.
            const bool lastOfGroup = !(DA - gA > kDone) && !(DB - gB > kDone);
            if (matched) {
                double f = 0.0;
                LocateInSections(plan, dA, firstSection, closingGap, h, f);
                if (plan.IsCorner(h)) {
                    if (builtCorner != h) {
                        cornerLine.RemoveAll();
                        cornerLine.BuildLineBetweenRails(first, second, matched, nullptr, nullptr, h, false);
                        builtCorner = h;
                    }
                    // Called for what it leaves behind: CurrentValue is read for this position and
                    // replaces f unless it is 1. The line is kept until another corner section
                    // comes up.
                    cornerLine.GetPointAtDistance(cornerLine.GetTotalLength() * f);
                    if (cornerLine.CurrentValue() != 1.0)
                        f = cornerLine.CurrentValue();
                }
                pa = first.GetPointAtDistance(first.GetKeyDistance(h) + first.GetSectionLength(h) * f);
                pb = second.GetPointAtDistance(second.GetKeyDistance(h) + second.GetSectionLength(h) * f);
            } else {
                pa = first.GetPointAtDistance(dA);
                pb = second.GetPointAtDistance(dB);
            }

            // Travel into a new group. If the new rung crosses the previous one, the thread goes
            // by way of the second rail's key point at this group's first section; otherwise it
            // returns to the previous a end when the new a lies nearer to that than to the
            // previous b. It needs the previous rung, so it must run before that is overwritten
            // below.
            if (index == 0 && g > 0) {
                CPoint2D crossing;
                double t1 = 0.0;
                double t2 = 0.0;
                if (IntersectSegments(pa, pb, run.previousA, run.previousB, crossing, t1, t2))
                    AppendRun(PointAtKey(second, firstSection), StitchCode::kPlainEnd);
                else if (pa.Distance(run.previousA) < pa.Distance(run.previousB))
                    AppendRun(run.previousA, StitchCode::kPlainEnd);
            }
            if (matched && m_shortStitcher && m_shortStitchesOn) {
                double la = first.GetSectionLength(h);
                double lb = second.GetSectionLength(h);
                const double weighted = weightAt(h + 1) - weightAt(h);
                if (la > lb)
                    la = weighted;
                if (lb > la)
                    lb = weighted;
                if (h != preparedSection) {
                    m_shortStitcher->Prepare(la, lb);
                    preparedSection = h;
                }
            }
            AdjustRung(pa, pb);
            FinishRungEnds(run, pa, pb);
            StitchFurtherRung(run, pa, pb, lastOfGroup);
            // Comes after StitchFurtherRung, which has flushed any rung list by now, so the stitch
            // towards the exit follows the group's rungs.
            if (!run.narrowExit && run.finishAtExit && lastOfGroup)
                StitchToExitLine(pa, pb);
            run.previousA = pa;
            run.previousB = pb;
            ++index;
            ++placed;
        }
    }
}

} // namespace corvantia
