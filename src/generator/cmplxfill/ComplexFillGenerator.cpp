#include "generator/cmplxfill/ComplexFillGenerator.h"

#include "generator/cmplxfill/CmplxFillGraph.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <cmath>
#include <memory>

namespace corvantia {

namespace {

/// Room reserved in the output array: a complex fill makes many stitches.
constexpr std::size_t kOutputReserve = 30000;
/// Travel rows lie at most this far apart: the row spacing is divided by ceil(spacing / 3).
constexpr double kTravelDivision = 0.3333333333333333;
constexpr int kSequinSubtype = 213;
constexpr int kDecorativeSubtype = 209;
constexpr int kProfileSubtype = 208;
constexpr int kPatternSubtype = 106;
constexpr int kNoUnderlay = -1;

bool IsDecorative(const CStitchParam& record)
{
    return record.m_nStitchKind == kSequinSubtype || record.m_nStitchKind == kDecorativeSubtype
        || (record.m_nFlags & StitchFlag::kTrapunto) != 0;
}

/// The number of travel rows per row, 0 when the spacing cannot make rows.
int TravelDivisor(double spacing)
{
    const double u = std::ceil(spacing * kTravelDivision);
    return std::isfinite(u) && u > 0.0 && u < 1e6 ? static_cast<int>(u) : 0;
}

/// A copy of the record with its own context, for the outline sets of the travel rows.
struct RecordCopy {
    explicit RecordCopy(const CStitchParam& source)
    {
        record.CopyParams(source);
        record.m_pStitches = source.m_pStitches;
        record.m_pAreaParams = source.m_pAreaParams;
        record.m_pEntryPoint = source.m_pEntryPoint;
        record.m_pExitPoint = source.m_pExitPoint;
        record.m_pDirectionStart = source.m_pDirectionStart;
        record.m_pDirectionEnd = source.m_pDirectionEnd;
        record.m_pGridOrigin = source.m_pGridOrigin;
    }
    CStitchParam record;
    CGeneratorContext context{record};
};

std::unique_ptr<CFillOutlineSet> BuiltSet(const CStitchParam& record, int kind, int code)
{
    auto set = std::make_unique<CFillOutlineSet>(record, kind, code);
    set->BuildRows();
    set->SortCrossings();
    return set;
}

CPoint2D LastStitch(const CStitchParam& record)
{
    return record.m_pStitches->empty() ? CPoint2D() : record.m_pStitches->back().GetPoint2D();
}

/// A point of one layer's row frame in another's.
CPoint2D Between(const CFillOutlineSet& from, const CFillOutlineSet& to, const CPoint2D& p)
{
    return to.ToRowFrame(from.ToDesign(p));
}

} // namespace

std::uint16_t GenerateComplexFill(CStitchParam& record)
{
    std::vector<CExpandedPoint>& output = *record.m_pStitches;
    output.clear();
    output.shrink_to_fit();
    output.reserve(kOutputReserve);
    CGeneratorContext context(record);
    const bool decorative = IsDecorative(record);
    // Decorative fills and the single pass plan their own way through the fill and need no travel rows.
    const bool ownRoute = decorative || IsSinglePass(record);

    const std::unique_ptr<CFillOutlineSet> mainSet = BuiltSet(record, FillLayer::kMain, 0);
    CCmplxFillGraph main(*mainSet, context);
    main.BuildRegions();
    main.AdjustRowEnds();

    std::unique_ptr<RecordCopy> travelCopy;
    std::unique_ptr<CFillOutlineSet> travelSet;
    if (!ownRoute) {
        const int divisor = TravelDivisor(record.m_dDensity);
        if (divisor == 0)
            return 0;
        travelCopy = std::make_unique<RecordCopy>(record);
        travelCopy->record.m_dDensity = record.m_dDensity / divisor;
        travelSet = BuiltSet(travelCopy->record, FillLayer::kMain, 0);
        travelSet->SetExitPoint(mainSet->ExitPoint());
        auto travel = std::make_unique<CCmplxFillGraph>(*travelSet, travelCopy->context);
        travel->BuildRegions();
        main.SetTravelGraph(std::move(travel), divisor);
    }
    if (!main.HasRegions())
        return 0;

    const bool underlays
        = !decorative && (record.m_nUnderlay1Type != kNoUnderlay || record.m_nUnderlay2Type != kNoUnderlay);
    main.SetLeadInSwitch(!underlays || ownRoute ? 1 : 0);
    main.SetFirstRegionSwitch(1);
    main.PlanSequence();
    if (ownRoute)
        main.SetStartPoint(main.StartPoint());
    // A graph planned over its corners sews as it builds its jobs; over underlays it waits until they are sewn.
    const bool mainSewsLast = underlays && main.IsLinkedEnds();
    if (!mainSewsLast)
        main.BuildStitchJobs();
    if (!underlays) {
        if (!ownRoute)
            main.SetStartPoint(main.StartPoint());
        main.JoinFirstJob();
        main.EmitStitchJobs();
        return 0;
    }
    main.SetLeadInSwitch(0);
    main.FindMainStart();

    const bool primary = record.m_nUnderlay1Type != kNoUnderlay;
    const int firstKind = primary ? FillLayer::kPrimaryUnderlay : FillLayer::kSecondaryUnderlay;
    const int firstType = primary ? record.m_nUnderlay1Type : record.m_nUnderlay2Type;
    const std::unique_ptr<CFillOutlineSet> firstSet = BuiltSet(record, firstKind, UnderlayMode(firstType));
    CCmplxFillGraph first(*firstSet, context);
    first.GiveStitcher(main.TakeStitcher());
    std::unique_ptr<CFillOutlineSet> secondSet;
    std::unique_ptr<CCmplxFillGraph> second;
    if (primary && record.m_nUnderlay2Type != kNoUnderlay) {
        secondSet = BuiltSet(record, FillLayer::kSecondaryUnderlay, UnderlayMode(record.m_nUnderlay2Type));
        second = std::make_unique<CCmplxFillGraph>(*secondSet, context);
    }

    std::unique_ptr<RecordCopy> underlayCopy;
    std::unique_ptr<CFillOutlineSet> underlayTravelSet;
    if (!ownRoute) {
        const double underlaySpacing = record.m_underlay1[CStitchParam::kUnderlaySpacing];
        const int underlayDivisor = TravelDivisor(underlaySpacing);
        if (underlayDivisor == 0)
            return 0;
        underlayCopy = std::make_unique<RecordCopy>(record);
        underlayCopy->record.m_underlay1[CStitchParam::kUnderlaySpacing] = underlaySpacing / underlayDivisor;
        underlayTravelSet = BuiltSet(underlayCopy->record, FillLayer::kPrimaryUnderlay, 0);
        const auto travelGraph = [&] {
            auto graph = std::make_unique<CCmplxFillGraph>(*underlayTravelSet, underlayCopy->context);
            graph->BuildRegions();
            return graph;
        };
        first.SetTravelGraph(travelGraph(), underlayDivisor);
        if (second)
            second->SetTravelGraph(travelGraph(), underlayDivisor);
    }
    // The underlays sew plain rows at their own stitch length in their own row frame. A stitcher of the main
    // fill's kind (profile tile, pattern copies, nested areas) knows the main fill's frame, and one in single-row
    // mode would lay every underlay row as one long stitch: either gives way to a grid stitcher.
    const bool singleRows = first.Stitcher() && first.Stitcher()->Mode() != 0;
    if (record.m_nStitchKind == kProfileSubtype || record.m_nStitchKind == kPatternSubtype || main.HasSplitChildren()
        || singleRows)
        first.UseGridStitcher();

    firstSet->SetExitPoint(Between(*mainSet, *firstSet, main.MainStart()));
    if (second) {
        const CPoint2D aim = Between(*mainSet, *secondSet, main.MainStart());
        secondSet->SetEntryPoint(aim);
        secondSet->SetExitPoint(aim);
        second->BuildRegions();
        second->AdjustRowEnds();
        second->PlanSequence();
        if (second->IsLinkedEnds()) {
            firstSet->SetExitPoint(Between(*secondSet, *firstSet, secondSet->EntryPoint()));
        } else {
            second->BuildStitchJobs();
            second->FindMainStart();
            firstSet->SetExitPoint(Between(*secondSet, *firstSet, second->MainStart()));
        }
    }

    first.SetLeadInSwitch(1);
    first.BuildRegions();
    first.AdjustRowEnds();
    first.PlanSequence();
    if (!first.IsLinkedEnds())
        first.BuildStitchJobs();
    first.SetStartPoint(first.StartPoint());
    if (first.IsLinkedEnds())
        first.BuildStitchJobs();
    else
        first.JoinFirstJob();
    first.EmitStitchJobs();

    if (second) {
        second->GiveStitcher(first.TakeStitcher());
        second->SetStartPoint(secondSet->ToRowFrame(LastStitch(record)));
        if (second->IsLinkedEnds())
            second->BuildStitchJobs();
        second->EmitStitchJobs();
        main.GiveStitcher(second->TakeStitcher());
    } else {
        main.GiveStitcher(first.TakeStitcher());
    }
    main.SetStartPoint(mainSet->ToRowFrame(LastStitch(record)));
    if (mainSewsLast)
        main.BuildStitchJobs();
    main.EmitStitchJobs();
    return 0;
}

} // namespace corvantia
