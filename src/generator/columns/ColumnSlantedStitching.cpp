/*
 * Lays the rungs of a slanted column, with each end on the second part starting half a step
 * further along than the end on the first. The run is cut into groups at gap sections, and each
 * group gets its own rung count and steps. Every rung is placed on the rails, adjusted in width
 * and handed on for stitching, while the run keeps the previous rung for the next one. Near the
 * end of a group the steps are reshaped so that the last rung meets the end of the part.
 */
#include "generator/columns/ColumnGenerator.h"

#include "generator/columns/ColumnSections.h"
#include "generator/columns/ShortStitcher.h"
#include "generator/path/StitchPath.h"
#include "geometry/points/SegmentIntersection.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kShortestPart = 0.01;
// Remainders up to this size count as used up, so rounding errors do not produce an extra rung.
constexpr double kDone = 1e-6;
constexpr double kEndingReach = 1.9;
constexpr double kOneLastRung = 1.333;
constexpr int kMostRungs = 2000000;

/// The slanted way of sharing out the last rungs of a group, the second part first.
void ApplySlantedEndingRule(double& sA, double& sB, double gA, double gB, double DA, double DB)
{
    const double rA = DA - gA;
    const double rB = DB - gB;
    if (sB * kEndingReach + gB > DB) {
        // One rung is left. The first part normally has one and a half steps to go, so two thirds
        // of that is a full step, and its end stays half a step short while the second part
        // finishes.
        if (sA * kOneLastRung > rA || rB < sB * kOneLastRung) {
            sA = rA * 2.0 / 3.0;
            sB = rB;
        } else {
            // Two rungs are left. The second part takes two halves; the first takes 0.4 of its
            // rest now and, if the steps stay unchanged, two thirds of the remaining 0.6 next
            // time, which is 0.4 again and leaves half a step.
            sA = rA * 0.4;
            sB = rB * 0.5;
        }
    } else if (sA * kEndingReach + gA > DA) {
        if (rA < sA * kOneLastRung || sB * kOneLastRung > rB) {
            sA = rA;
            sB = rB * 2.0;
        } else {
            sA = rA * 0.5;
            sB = rB * 2.0 / 3.0;
        }
    }
}

} // namespace

void CColumnGenerator::SlantedStitchingRun(RungRun& run)
{
    const CStitchPath& first = *run.first;
    const CStitchPath& second = *run.second;
    if (!HasPointLists() || first.Empty() || second.Empty())
        return;
    if (!(first.GetTotalLength() > kShortestPart || second.GetTotalLength() > kShortestPart))
        return;
    // Without enough key points on the second part, the rails are treated as unmatched: one
    // section, measured by each rail's whole length.
    bool matched = run.matched && first.KeyPointCount() > 0;
    // The first part's sections lead; the second part follows them section by section.
    if (matched && second.KeyPointCount() < first.KeyPointCount())
        matched = false;
    const int n = matched ? first.KeyPointCount() : 2;
    const SectionPlan plan = BuildSectionPlan(first, second, matched, n);
    const double W = plan.total;
    if (!(W > 0.0))
        return;

    // Each entry closes a group, and the section count closes the last one. Five sections with a
    // gap at section 2 give closings 2 and 5, hence groups of sections 0 to 1 and 3 to 4.
    std::vector<int> closing = plan.gaps;
    closing.push_back(plan.sections);
    const int groups = static_cast<int>(closing.size());
    double dA = 0.0;
    double dB = 0.0;
    int placed = 0;
    int preparedSection = -1;
    for (int g = 0; g < groups && placed < kMostRungs; ++g) {
        const int firstSection = g == 0 ? 0 : closing[static_cast<std::size_t>(g - 1)] + 1;
        const int closingSection = closing[static_cast<std::size_t>(g)];
        // A gap in the last section makes firstSection equal to the section count; the group then
        // has no length and is skipped below, as are groups between adjoining gaps.
        const double groupStart = plan.WeightAt(std::min(firstSection, plan.sections));
        const double groupEnd = plan.WeightAt(closingSection);
        const double DA = matched ? groupEnd - groupStart : first.GetTotalLength();
        const double DB = matched ? groupEnd - groupStart : second.GetTotalLength();
        if (!(DA > kDone))
            continue;
        const double longer = std::max(std::fabs(DA), std::fabs(DB));
        const double wanted = std::trunc(longer / m_stitchSpacing + 0.5);
        // The clamp and the finite test keep the conversion to int within range.
        const int rungs
            = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMostRungs))) : 1;
        if (m_shortStitcher && m_shortStitchesOn && !matched)
            m_shortStitcher->Prepare(DA, DB);
        // The extra half step makes room for the lead of the second part. A length of 10 at
        // spacing 4 gives 3 rungs and steps of 2.86; with unchanged steps the second part's ends
        // fall at 1.43, 4.29, 7.14 and 10, the first part's at 0, 2.86, 5.71 and 8.57.
        double sA = DA / (rungs + 0.5);
        double sB = DB / (rungs + 0.5);
        double gA = 0.0;
        double gB = 0.5 * sB;
        if (matched) {
            // Both distances restart at the group's own weight, which discards what the previous
            // group left over. dA and dB run along the whole plan, gA and gB only within the
            // group.
            dA = groupStart;
            dB = groupStart;
        }
        dB += 0.5 * sB;

        const auto place = [&](CPoint2D& pa, CPoint2D& pb) {
            if (!matched) {
                pa = first.GetPointAtDistance(dA);
                pb = second.GetPointAtDistance(dB);
                return;
            }
            int hA = 0;
            int hB = 0;
            double fA = 0.0;
            double fB = 0.0;
            // The two ends are located separately, because the leading second end can already be
            // in the next section.
            LocateInSections(plan, dA, firstSection, closingSection, hA, fA);
            LocateInSections(plan, dB, firstSection, closingSection, hB, fB);
            pa = first.GetPointAtDistance(first.GetKeyDistance(hA) + first.GetSectionLength(hA) * fA);
            pb = second.GetPointAtDistance(second.GetKeyDistance(hB) + second.GetSectionLength(hB) * fB);
            if (m_shortStitcher && m_shortStitchesOn && hA != preparedSection) {
                m_shortStitcher->Prepare(first.GetSectionLength(hA), second.GetSectionLength(hA));
                preparedSection = hA;
            }
        };

        CPoint2D pa;
        CPoint2D pb;
        place(pa, pb);
        AdjustRung(pa, pb);
        if (g > 0) {
            CPoint2D crossing;
            double t1 = 0.0;
            double t2 = 0.0;
            const int gap = closing[static_cast<std::size_t>(g - 1)];
            // After a gap the needle would travel straight from the previous rung to the new one.
            // If those rungs cross, it goes by way of the second part's key point behind the gap;
            // otherwise it may pass the first part's key point before the gap.
            if (IntersectSegments(pa, pb, run.previousA, run.previousB, crossing, t1, t2))
                AppendRun(PointAtKey(second, std::min(gap + 1, second.KeyPointCount() - 1)), StitchCode::kPlainEnd);
            else if (pa.Distance(PointAtKey(first, gap)) < run.previousB.Distance(PointAtKey(first, gap)))
                AppendRun(PointAtKey(first, gap), StitchCode::kPlainEnd);
        }
        // The first rung does not pass through FinishRungEnds, so its ends are recorded here.
        if (run.rungRecord) {
            run.rungRecord->push_back(pa);
            run.rungRecord->push_back(pb);
        }
        StitchFirstRung(run, pa, pb);
        ++placed;

        const bool lastGroup = g == groups - 1;
        while (DA - gA > kDone && DB - gB > kDone && placed < kMostRungs) {
            const bool bLonger = std::fabs(DB) > std::fabs(DA);
            const double requested = RequestedStep(run, bLonger ? gB : gA, W);
            if (requested != 0.0) {
                if (bLonger) {
                    sB = requested;
                    // The shorter side follows in proportion, so both reach their ends together:
                    // with lengths of 30 and 60 and a requested step of 4 on the second part, the
                    // first advances 2.
                    sA = DB != 0.0 ? requested * DA / DB : 0.0;
                } else {
                    sA = requested;
                    sB = DA != 0.0 ? requested * DB / DA : 0.0;
                }
            }
            // Applied after the requested step, so that the ending rule has the last word on the
            // closing rungs.
            ApplySlantedEndingRule(sA, sB, gA, gB, DA, DB);
            dA += sA;
            dB += sB;
            gA += sA;
            gB += sB;
            const bool lastOfGroup = !(DA - gA > kDone && DB - gB > kDone);
            place(pa, pb);
            AdjustRung(pa, pb);
            FinishRungEnds(run, pa, pb);
            StitchFurtherRung(run, pa, pb, lastOfGroup);
            // Updated only after the rung has been handed on, so the run still holds the preceding
            // rung during that call. The next group compares its first rung with these points.
            run.previousA = pa;
            run.previousB = pb;
            ++placed;
            if (lastOfGroup && lastGroup) {
                if (!run.narrowExit && run.finishAtExit) {
                    StitchToExitLine(pa, pb);
                } else if (run.runToFirstEnd) {
                    // Storing the rail's end as previousA keeps the run in step with where the
                    // needle now stands.
                    run.previousA = first.GetPointAtDistance(first.GetTotalLength());
                    AppendRun(run.previousA, StitchCode::kPlainEnd);
                }
            }
        }
    }
}

} // namespace corvantia
