#include "generator/columns/ColumnGenerator.h"

#include "generator/columns/DensityProfile.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchLimit.h"
#include "generator/params/ObjectTypeCodes.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// Exits narrower than this get no closing stitch onto the exit line.
constexpr double kNarrowExitWidth = 5.0;
/// Entry projections this close to both rails are decided by the column end mode's direction.
constexpr double kEntryTieDistance = 1.0;
constexpr double kDefaultCombinedSpacing = 3.0;
constexpr int kEdgedGridKind = 213;

bool IsDoubledKind(int kind)
{
    return kind == ColumnKind::kEStitch || kind == kEdgedGridKind;
}

/// The projection of a point onto a column: the nearer rail wins.
struct Projection {
    double distance = -1.0;
    int section = 0;
    double fraction = 0.0;
    double totalFraction = 0.0;
    int nearOther = 0;
    double width = 0.0;
};

Projection Project(const CStitchPath& rail, const CStitchPath& other, const CPoint2D& point, bool matched,
    bool withOther, bool withWidth)
{
    Projection p;
    p.distance = rail.FindNearestRung(point, p.section, p.fraction, matched, p.totalFraction,
        withOther ? &other : nullptr, withOther ? &p.nearOther : nullptr, withOther && withWidth ? &p.width : nullptr);
    return p;
}

bool SameOrBefore(int sectionA, double fractionA, int sectionB, double fractionB)
{
    return sectionA < sectionB || (sectionA == sectionB && fractionA < fractionB);
}

} // namespace

bool CColumnGenerator::HasPointLists() const
{
    const CStitchParam& r = Record();
    return r.m_pOutlinePts1 && r.m_pOutlinePts2 && !r.m_pOutlinePts1->empty() && !r.m_pOutlinePts2->empty();
}

GenStatus CColumnGenerator::Generate(int matchedSides)
{
    return RunPasses(matchedSides, false);
}

GenStatus CColumnGenerator::RunPasses(int matchedSides, bool slanted)
{
    const CStitchParam& r = Record();
    const bool matched = matchedSides != 0;
    const int kind = r.m_nStitchKind;
    const bool doubledKind = IsDoubledKind(kind);

    CStitchPath railA;
    CStitchPath railB;
    if (r.m_pOutlinePts1)
        railA.BuildFromDigitizePts(*r.m_pOutlinePts1, false);
    if (r.m_pOutlinePts2)
        railB.BuildFromDigitizePts(*r.m_pOutlinePts2, false);
    if (railA.Empty() || railB.Empty() || !WithinStitchLimit(PlannedStitches(railA, railB)))
        return kGenOk;

    ColumnEndFlags modes;
    Context().GetColumnEndFlags(modes);
    const int preference = r.m_nColumnEndMode == 1 || r.m_nColumnEndMode == 3 ? 1 : 0;
    const bool centreOnly = modes.centreRunOnly;
    const bool returnOnly = modes.returnRunOnly;
    const bool entryExitSwitch = r.m_bAllowInteriorEntryExit != 0;

    // A column without its entry or exit point starts at the beginning of side A and ends at its end.
    const CPoint2D exitPoint = Context().HasExitPoint() ? m_exitPoint : railA.LastPoint();
    const CPoint2D entryPoint = Context().HasEntryPoint() ? m_entryPoint : railA.FirstPoint();

    ColumnPosition exit;
    {
        const Projection onA = Project(railA, railB, exitPoint, matched, entryExitSwitch, true);
        const Projection onB = Project(railB, railA, exitPoint, matched, entryExitSwitch, true);
        const bool takeB = onB.distance < onA.distance;
        const Projection& p = takeB ? onB : onA;
        exit = {p.section, p.fraction, p.totalFraction, takeB ? !onB.nearOther : onA.nearOther, p.width};
    }

    const bool closed = !centreOnly && !returnOnly && railA.FirstPoint() == railA.LastPoint()
        && railB.FirstPoint() == railB.LastPoint();
    if (closed) {
        railA.CutAtDistance(exit.section, exit.fraction, matched);
        railB.CutAtDistance(exit.section, exit.fraction, matched);
    }

    ColumnPosition entry;
    {
        const Projection onA = Project(railA, railB, entryPoint, matched, entryExitSwitch, false);
        const Projection onB = Project(railB, railA, entryPoint, matched, entryExitSwitch, false);
        double dA = onA.distance;
        double dB = onB.distance;
        if (!slanted && centreOnly && matched && dA < kEntryTieDistance && dB < kEntryTieDistance) {
            const bool takeA = preference == 1 ? SameOrBefore(onA.section, onA.fraction, onB.section, onB.fraction)
                                               : !SameOrBefore(onA.section, onA.fraction, onB.section, onB.fraction);
            (takeA ? dB : dA) += 1.0;
        }
        const bool takeB = dB < dA;
        const Projection& p = takeB ? onB : onA;
        entry = {p.section, p.fraction, p.totalFraction, takeB ? !onB.nearOther : onA.nearOther, 0.0};
    }

    const bool twoColour
        = (r.m_nFlags & StitchFlag::kTwoColourBlend) && (r.m_nFlags & StitchFlag::kSpacingProfile) && !centreOnly;
    const int zigzagUnderlays
        = (m_primaryUnderlay == ColumnUnderlay::kZigzag) + (m_secondaryUnderlay == ColumnUnderlay::kZigzag);
    const int keyCount = railA.KeyPointCount();

    if (closed) {
        double p = keyCount > 0 ? railA.GetKeyDistance(std::min(entry.section, keyCount - 1)) : 0.0;
        if (entry.fraction != 0.0 && entry.section + 1 < keyCount)
            p += railA.GetSectionLength(entry.section) * entry.fraction;
        if (!slanted && !centreOnly && zigzagUnderlays % 2 == 1)
            p = railA.GetTotalLength() - p;
        if (p <= railA.GetTotalLength() / 2.0)
            exit = {matched ? keyCount - 1 : 0, matched ? 0.0 : 1.0, 1.0, exit.nearB, exit.width};
        else
            exit = {0, 0.0, 0.0, exit.nearB, exit.width};
    }

    const bool narrowExit = exit.width < kNarrowExitWidth;
    const auto atStart = [](const ColumnPosition& p) { return p.section == 0 && p.fraction == 0.0; };
    const auto atEnd = [&](const ColumnPosition& p) { return p.section == keyCount - 1 && p.fraction == 0.0; };
    const bool oppositeEnds = matched ? (atStart(entry) && atEnd(exit)) || (atEnd(entry) && atStart(exit))
                                      : std::fabs(entry.fraction - exit.fraction) == 1.0;
    const bool exitAtEnd = matched ? atStart(exit) || atEnd(exit) : exit.fraction == 0.0 || exit.fraction == 1.0;

    bool forward = !(exit.section < entry.section || (exit.section == entry.section && entry.fraction > exit.fraction));

    double combined = kDefaultCombinedSpacing;
    if (twoColour && m_spacingProfile) {
        double m = 0.0;
        double big = 0.0;
        m_spacingProfile->GetRange(m, big);
        combined = m - 1.0;
        double c = big != 0.0 ? m / (m / big + 1.0) : m;
        if (c < 3.0 && c < m - 1.0)
            c = 3.0;
        if (m > c) {
            combined = c;
            if (c > m - 0.1)
                combined = c - 0.1;
        }
    }
    if (!centreOnly && (zigzagUnderlays > 0 || twoColour))
        forward = exit.totalFraction > 0.5;
    if (r.m_nColumnEndMode >= 1 && r.m_nColumnEndMode <= 4)
        forward = modes.forward != 0;
    const int layers = r.m_nNumOverlapLines;

    RungRun run;
    run.narrowExit = narrowExit;
    run.combinedSpacing = combined;
    std::vector<CPoint2D> recorded;
    bool pass1Swap = false;
    const auto sideSwapFor = [&] {
        if (slanted)
            return entry.nearB != 0;
        if (doubledKind)
            return false;
        return (oppositeEnds || exitAtEnd) ? !exit.nearB : entry.nearB != 0;
    };
    const auto runPass = [&](CStitchPath& first, CStitchPath& second) {
        run.first = &first;
        run.second = &second;
        run.matched = matched;
        if (slanted)
            SlantedStitchingRun(run);
        else
            TopStitchingRun(run);
    };

    for (int pass = 0; pass <= 4; ++pass) {
        if (centreOnly && pass != 0)
            break;
        if (returnOnly && pass != 2)
            continue;
        LoadPrimaryUnderlayValues();
        CStitchPath first;
        CStitchPath second;
        run.twoColourStage = false;
        run.rungRecord = nullptr;
        run.firstRunToB = false;
        run.runToFirstEnd = false;
        run.sideSwap = false;
        run.finishAtExit = false;
        run.offsetFollowsSwap = true;

        switch (pass) {
        case 0: {
            bool dir = forward;
            if (!centreOnly && zigzagUnderlays % 2 == 1)
                dir = !dir;
            if (twoColour && (slanted || !closed))
                dir = !dir;
            first.ExtractPart(railA, dir, entry.section, entry.fraction, matched, true);
            second.ExtractPart(railB, dir, entry.section, entry.fraction, matched, true);
            const int side = (!slanted && doubledKind) ? 0 : (entry.nearB ? 1 : -1);
            StitchCentreRun(first, second, matched, false, side);
            if (!centreOnly) {
                CStitchPath ua;
                CStitchPath ub;
                ua.ExtractPart(railA, false, 0, 0.0, matched, dir);
                ub.ExtractPart(railB, false, 0, 0.0, matched, dir);
                StitchUnderlay(ua, ub, matched);
            }
            if (twoColour) {
                first.RemoveAll();
                second.RemoveAll();
                first.ExtractPart(railA, false, 0, 0.0, matched, false);
                second.ExtractPart(railB, false, 0, 0.0, matched, false);
                run.twoColourStage = true;
                run.profileFrom = 0.0;
                run.profileTo = 1.0;
                runPass(first, second);
                r.m_pStitches->emplace_back(StitchCode::kColourChange, CPoint2D{}, 0);
            }
            if (modes.stopAfterFirstPass)
                return kGenOk;
            break;
        }
        case 1: {
            run.profileFrom = forward ? 0.0 : 1.0;
            run.profileTo = exit.totalFraction;
            run.sideSwap = sideSwapFor();
            pass1Swap = run.sideSwap;
            first.ExtractPart(run.sideSwap ? railB : railA, forward, exit.section, exit.fraction, matched, false);
            second.ExtractPart(run.sideSwap ? railA : railB, forward, exit.section, exit.fraction, matched, false);
            run.finishAtExit = exitAtEnd;
            if (slanted)
                run.runToFirstEnd = oppositeEnds && run.sideSwap == (exit.nearB != 0);
            else
                run.firstRunToB = oppositeEnds && entry.nearB == exit.nearB && !doubledKind;
            if ((!exitAtEnd || closed) && layers >= 2 && !doubledKind)
                run.rungRecord = &recorded;
            runPass(first, second);
            break;
        }
        case 2:
            first.ExtractPart(railA, !forward, exit.section, exit.fraction, matched, true);
            second.ExtractPart(railB, !forward, exit.section, exit.fraction, matched, true);
            StitchCentreRun(first, second, matched, false, 0);
            break;
        case 3: {
            run.profileFrom = forward ? 1.0 : 0.0;
            run.profileTo = exit.totalFraction;
            bool swap = sideSwapFor();
            if (!slanted && ((layers < 2 && exit.nearB) || (layers >= 2 && pass1Swap) || doubledKind))
                swap = false;
            run.sideSwap = swap;
            run.offsetFollowsSwap = !slanted;
            first.ExtractPart(swap ? railB : railA, !forward, exit.section, exit.fraction, matched, false);
            second.ExtractPart(swap ? railA : railB, !forward, exit.section, exit.fraction, matched, false);
            run.finishAtExit = layers < 2 || exitAtEnd;
            if (slanted)
                run.runToFirstEnd = pass1Swap == (exit.nearB != 0) && layers <= 1;
            runPass(first, second);
            break;
        }
        case 4: {
            if (!(layers >= 2 && (!exitAtEnd || closed) && !doubledKind))
                break;
            const int n = layers - layers % 2;
            const std::size_t pairs = recorded.size() / 2;
            const bool flagsDiffer = pass1Swap != (exit.nearB != 0);
            int k = n;
            for (std::size_t i = 0; i < pairs && k >= 0; ++i) {
                const std::size_t at = closed ? 2 * i : recorded.size() - 1 - 2 * i;
                const CPoint2D p = recorded[at];
                const CPoint2D q = closed ? recorded[at + 1] : recorded[at - 1];
                if (!slanted) {
                    if (k != n) {
                        if (flagsDiffer && k == 0)
                            AppendRun(p, StitchCode::kPlainEnd);
                        else
                            StitchRungWithCorner(p, q, run.previousA, run.previousB, 0);
                    }
                    k -= 2;
                } else if (k != 0 || !flagsDiffer) {
                    if (i == 0 && !closed)
                        AppendRun(q, StitchCode::kPlainEnd);
                    else
                        StitchRungWithCorner(p, q, run.previousA, run.previousB, 0);
                    k -= 2;
                } else {
                    AppendRun(p, StitchCode::kPlainEnd);
                    k -= 1;
                }
                run.previousA = p;
                run.previousB = q;
            }
            if (slanted && narrowExit) {
                if ((flagsDiffer && k % 2 == 0) || (!flagsDiffer && k % 2 != 0))
                    AppendRun(run.previousB, StitchCode::kPlainEnd);
            } else if (!narrowExit) {
                if (!flagsDiffer)
                    StitchToExitLine(run.previousA, run.previousB);
                else
                    StitchToExitLine(run.previousB, run.previousA);
            }
            break;
        }
        default:
            break;
        }
    }
    return kGenOk;
}

} // namespace corvantia
