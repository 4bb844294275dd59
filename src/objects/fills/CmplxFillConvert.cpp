#include "fillengine/params/CustDensParams.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorLine.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"
#include "styles/TieParams.h"

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// Point mode in which points are kept as digitized, and the mode that conversion works in.
constexpr int kClassicPointMode = 0;
constexpr int kBezierPointMode = 1;
/// Style stitch types that keep their kind when the fill has a single partition.
constexpr int kDecorativeStyleType = 106;
constexpr int kSequinStyleType = 108;
constexpr char kOutlineName[] = "Outline";
/// Library kind of a decorative stitch, and the mark of the copies that designs carry into the library.
constexpr int kDecorativeStitchType = 2;
constexpr char kCarriedPatternMark = '*';
constexpr double kFullPercentage = 100.0;
/// The integer scale of a decorative record relates the repeat to this.
constexpr double kScaleBase = 10000.0;
/// Kinds of the two points of a reduced direction vector.
constexpr short kReducedVectorStart = 43;
constexpr short kReducedVectorEnd = 44;
/// Parameter flag that switches the custom density on.
constexpr int kCustomDensityFlag = 0x80;

/// Copies the points of one list into another, each with its kind and position and its curve handles.
void CopyListWithHandles(
    COutlines& source, const DigitizePointList& from, COutlines& target, DigitizePointList& into, bool plainCurves)
{
    for (DigitizePoint* point : from) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        const bool attached = source.FindAttachedAtPoint(point, &in, &out) != 0 && (in || out);
        short kind = point->GetType();
        if (plainCurves && kind == PointKind::SmoothBezier && !attached)
            kind = PointKind::Curve;
        DigitizePoint* copy = into.Append(point->GetPoint(), kind);
        if (attached)
            target.AttachHandles(copy, in ? std::make_unique<DigitizePoint>(in->GetPoint(), in->GetType()) : nullptr,
                out ? std::make_unique<DigitizePoint>(out->GetPoint(), out->GetType()) : nullptr);
    }
}

void CopyUnderlay(int type, const CStitchParam::UnderlayValues& values, CSGUnderlayParams& underlay)
{
    underlay.Type = type;
    underlay.WidthPct = values[CStitchParam::kUnderlayWidthPercent];
    underlay.BorderMargin = values[CStitchParam::kUnderlayBorderMargin];
    underlay.StLength = values[CStitchParam::kUnderlayStitchLength];
    underlay.Density = values[CStitchParam::kUnderlaySpacing];
    underlay.Angle = values[CStitchParam::kUnderlayAngle];
}

/// The fill's decorative values without the copies of its patterns: the group it becomes takes its patterns again
/// by name and lays them out afresh.
CDecorativeParams ValuesOf(const CDecorativeParams& record)
{
    CDecorativeParams values;
    values.m_strPattern1 = record.m_strPattern1;
    values.m_strPattern2 = record.m_strPattern2;
    values.CopyFrom(record);
    values.m_strPattern1.clear();
    values.m_strPattern2.clear();
    return values;
}

} // namespace

void CCmplxFill::CopyOutlineInto(CCmplxFillOutline& source, CCmplxFillOutline& target) const
{
    CopyListWithHandles(source, source.MainPoints(), target, target.MainPoints(), false);
    target.m_bClosed = 1;
}

std::unique_ptr<CVectorLine> CCmplxFill::GuideAsVectorLine() const
{
    auto line = std::make_unique<CVectorLine>();
    line->m_nDigitizingState = m_pFirstGuide->m_nDigitizingState;
    CopyListWithHandles(*m_pFirstGuide, m_pFirstGuide->MainPoints(), *line, line->MainPoints(),
        m_pFirstGuide->m_nDigitizingState == kClassicPointMode);
    line->CalcWireframeAt({}, kRecalculate);
    return line;
}

void CCmplxFill::WriteParamsInto(COutlineGroup& group) const
{
    const CStitchParam& p = m_stitchParam;
    CStyleDefaults& style = group.Style();
    CSGStitchParams& params = style.Params;
    CSGFillParams& fill = params.MainFill;
    fill.StLength = p.m_dStitchLength;
    fill.Density = p.m_dDensity;
    fill.NumPartLine = p.m_nNumPartLines;
    fill.PartitionSequence = p.m_partitionSequence;
    fill.PartLineAngle = p.m_dPartLineAngle;
    fill.MinLineStitchLength = p.m_dMinLineStitchLength;
    fill.AllowInteriorEntryExit = p.m_bFillInteriorEntryExit;
    fill.StitchAngle = GetFillAngle(false);
    params.StitchLine.StLength = p.m_dStitchLength;
    CopyUnderlay(p.m_nUnderlay1Type, p.m_underlay1, params.PrimaryUnderlay);
    CopyUnderlay(p.m_nUnderlay2Type, p.m_underlay2, params.SecondaryUnderlay);
    params.PullCompensation.XPullComp = p.m_dXPullComp;
    params.PullCompensation.YPullComp = p.m_dYPullComp;
    params.PullCompensation.XPullOffset = p.m_dXPullOffset;
    params.PullCompensation.YPullOffset = p.m_dYPullOffset;
    style.Color = m_colorInfo;
    group.StoreStitchAngle(fill.StitchAngle);
}

std::string CCmplxFill::DecorativePatternName() const
{
    if (m_pDecorativeParams) {
        if (m_pDecorativeParams->m_pPatternId3)
            return m_pDecorativeParams->m_pPatternId3->m_strName;
        return m_pDecorativeParams->m_strDecorativePattern;
    }
    return m_pPatternId ? m_pPatternId->m_strName : std::string();
}

void CCmplxFill::WriteDecorativeInto(COutlineGroup& group) const
{
    const CStitchParam& p = m_stitchParam;
    CStyleDefaults& style = group.Style();
    style.Params.MainFill.StitchType = CSGFillParams::kDecorative;
    CDecorativeParams record = m_pDecorativeParams ? ValuesOf(*m_pDecorativeParams) : CDecorativeParams();
    if (!m_pDecorativeParams) {
        record.m_dTargetY = m_stitchParam.m_dValue8;
        record.m_dTargetX = m_stitchParam.m_dLegacyEdgeWidth;
    }
    // The pattern the design carries is filed under the marked name; a library without it still has the user's own.
    const std::string name = DecorativePatternName();
    const std::string carried = kCarriedPatternMark + name;
    ILibraryPattern* pattern = FindLibraryPattern(carried, kDecorativeStitchType);
    record.m_strDecorativePattern = pattern ? carried : name;
    if (!pattern)
        pattern = FindLibraryPattern(name, kDecorativeStitchType);

    // Sizes relative to the pattern's own length and width, so that one repeat is as long as a stitch.
    CDecorativePattern measured;
    if (pattern) {
        std::vector<std::unique_ptr<COutlines>> objects;
        pattern->CopyPatternObjects(objects);
        CDecorativeParams copies;
        measured.CalcDecorativeSpacing(copies, objects);
    }
    const double patternLength = measured.layout.patternWidth;
    const double patternWidth = measured.patternHeight;
    const double length = p.m_dStitchLength;
    if (patternLength > 0.0 && patternWidth > 0.0) {
        const double ratio = length / patternLength;
        if (!m_pDecorativeParams) {
            record.m_dTargetY = ratio * kFullPercentage;
            record.m_dTargetX = m_stitchParam.m_dValue8 != 0.0
                ? m_stitchParam.m_dLegacyEdgeWidth * ratio / m_stitchParam.m_dValue8 * kFullPercentage
                : record.m_dTargetY;
        }
        if (record.m_dTargetY != 0.0)
            record.m_nScalePercent = static_cast<int>(ratio * kScaleBase / record.m_dTargetY);
        if (record.m_dTargetX != 0.0)
            record.m_dHeightPercent = p.m_dDensity * 0.5 / patternWidth * kScaleBase / record.m_dTargetX;
    }
    // The new group measures and scales the pattern afresh when it first sews it.
    style.SetFillDecorativeParams(&record);
}

void CCmplxFill::WriteSequinsInto(COutlineGroup& group) const
{
    CStyleDefaults& style = group.Style();
    style.Params.MainFill.StitchType = CSGFillParams::kSequin;
    CDecorativeParams record = ValuesOf(*m_pDecorativeParams);
    // The fill's row spacing, as a part of the sequin's size.
    const double halfSpacing = m_stitchParam.m_dDensity * 0.5;
    CSequinObject* sequin = GetSequinObject();
    if (sequin && sequin->m_dSequinHeight > 0.0)
        record.m_dHeightPercent = halfSpacing / sequin->m_dSequinHeight * kFullPercentage;
    else
        record.m_dTargetX = halfSpacing / CSequinObject::kPatternSequinHeight;
    if (record.m_strSequinPattern.empty() && record.m_pPatternId2)
        record.m_strSequinPattern = record.m_pPatternId2->m_strName;
    if (record.m_strSequinShape.empty() && record.m_pPatternId1)
        record.m_strSequinShape = record.m_pPatternId1->m_strName;
    style.SetFillSequinParams(&record);
    // The group sews the fill's own sequins, so that they stay where the library lacks them.
    if (sequin)
        group.CreateSequinObject(sequin->PatternObjects(), sequin->ShapeObjects(), 0);
    else if (!m_pDecorativeParams->m_pattern.empty())
        group.CreateSequinObject(
            CopiesOf(m_pDecorativeParams->m_pattern), CopiesOf(m_pDecorativeParams->m_sequinPattern), 0);
    if (CSequinObject* built = group.GetSequinObject()) {
        built->m_strPatternName = record.m_strSequinPattern;
        built->m_strShapeName = record.m_strSequinShape;
    }
}

void CCmplxFill::WriteCustomDensityInto(COutlineGroup& group) const
{
    if (!m_pEffects)
        return;
    CStyleEffectsParams& effects = *group.Style().GetEffectsParams();
    if (!effects.CustDens)
        effects.CustDens = std::make_unique<CSGCustDensParams>();
    CSGCustDensParams& density = *effects.CustDens;
    const auto& controls = m_pEffects->GetCurvePoints();
    if (!controls.empty()) {
        // The fill's curve holds spacings; the group's profile holds them as a part of its range.
        m_pEffects->WriteCurveInto(density);
        // A profile of the user's own keeps its points when the group reads it.
        density.CustomDensityType = CSGCustDensParams::kCustom;
    }
    if (m_stitchParam.m_nFlags & kCustomDensityFlag)
        density.CustomDensity = 1;
}

bool CCmplxFill::HasDirectionEffect() const
{
    const bool curvedFirst = m_pFirstGuide && m_pFirstGuide->MainPoints().size() > 2;
    const bool second = m_pSecondGuide && m_pSecondGuide->MainPoints().size() >= 2;
    // The curve counts by its samples, or by its control points where it has not been sampled yet.
    const bool curve = m_pEffects && (m_pEffects->GetCurve().size() >= 2 || m_pEffects->GetCurvePoints().size() >= 2);
    return curvedFirst || second || curve;
}

void CCmplxFill::WriteDirectionEffectInto(COutlineGroup& group) const
{
    const bool second = m_pSecondGuide && m_pSecondGuide->MainPoints().size() >= 2;
    if (m_nDirectionKind <= kStraightDirection)
        return;
    group.Style().GetEffectsParams()->DistortionEffect = m_nDirectionKind;
    std::vector<std::unique_ptr<CObject>>& list = group.DirectionList();
    const auto pathOf = [this](const CDirectionPoints& guide, bool radial) {
        auto line = std::make_unique<CDirectionPoints>(radial ? 1 : 0);
        line->m_nDigitizingState = m_nDigitizingState;
        for (const DigitizePoint* point : guide.MainPoints())
            line->MainPoints().Append(point->GetPoint(), point->GetType());
        return line;
    };
    if (m_nDirectionKind == kReducedVector || m_nDirectionKind == kReducedVector2) {
        if (!second)
            return;
        // The reduced second guide is the centre and the rim point of the effect.
        auto line = std::make_unique<CDirectionPoints>(1);
        line->m_nDigitizingState = m_nDigitizingState;
        line->MainPoints().Append(m_pSecondGuide->MainPoints().front()->GetPoint(), kReducedVectorStart);
        line->MainPoints().Append(m_pSecondGuide->MainPoints().back()->GetPoint(), kReducedVectorEnd);
        line->CalcWireframeAt({}, kRecalculate);
        list.push_back(std::move(line));
        return;
    }
    if (!m_pFirstGuide || m_pFirstGuide->MainPoints().empty())
        return;
    // The curved guides shape the effect; the straight line made of the first guide goes.
    if (!list.empty())
        list.erase(list.begin());
    auto first = pathOf(*m_pFirstGuide, false);
    first->CalcWireframeAt({}, kRecalculate);
    list.push_back(std::move(first));
    if (second) {
        auto other = pathOf(*m_pSecondGuide, false);
        other->CalcWireframeAt({}, kRecalculate);
        list.push_back(std::move(other));
    }
}

void CCmplxFill::TakeParamsFrom(const COutlineGroup& group)
{
    CStitchParam& p = m_stitchParam;
    const CStyleDefaults& style = group.Style();
    const CSGStitchParams& params = style.Params;
    const CSGFillParams& fill = params.MainFill;
    p.m_dStitchLength = fill.StLength;
    p.m_dDensity = fill.Density;
    p.m_nNumPartLines = fill.NumPartLine;
    p.m_partitionSequence = fill.PartitionSequence;
    p.m_dPartLineAngle = fill.PartLineAngle;
    p.m_dMinLineStitchLength = fill.MinLineStitchLength;
    p.m_bFillInteriorEntryExit = fill.AllowInteriorEntryExit;
    auto underlay = [](const CSGUnderlayParams& from, int& type, CStitchParam::UnderlayValues& values) {
        type = from.Type;
        values[CStitchParam::kUnderlayWidthPercent] = from.WidthPct;
        values[CStitchParam::kUnderlayBorderMargin] = from.BorderMargin;
        values[CStitchParam::kUnderlayStitchLength] = from.StLength;
        values[CStitchParam::kUnderlaySpacing] = from.Density;
        values[CStitchParam::kUnderlayAngle] = from.Angle;
    };
    underlay(params.PrimaryUnderlay, p.m_nUnderlay1Type, p.m_underlay1);
    underlay(params.SecondaryUnderlay, p.m_nUnderlay2Type, p.m_underlay2);
    p.m_dXPullComp = params.PullCompensation.XPullComp;
    p.m_dYPullComp = params.PullCompensation.YPullComp;
    p.m_dXPullOffset = params.PullCompensation.XPullOffset;
    p.m_dYPullOffset = params.PullCompensation.YPullOffset;
    m_colorInfo = group.m_colorInfo;
    m_extraColors = group.m_extraColors;
}

std::unique_ptr<COutlines> CCmplxFill::ConvertLegacy(const CPrjDefaults* defaults, int mode)
{
    auto group = std::make_unique<COutlineGroup>(defaults);
    group->SetColorInfo(&m_colorInfo, 0);
    for (const CColorInfo& color : m_extraColors)
        group->ExtraColors().push_back(color);
    const std::string title = LookupText(FillTextId::ComplexFill);
    group->SetName(title);
    group->SetNameIndex(m_nNumber);

    // A pattern fill digitized from the defaults lays its pattern over the finished outlines.
    if (m_stitchParam.m_nStitchKind == kPatternFill)
        LoadPatternFill();
    if (m_nDigitizingState == kClassicPointMode)
        SetDigitizingMode(kBezierPointMode, 0.0, 0);
    group->m_nDigitizingState = m_nDigitizingState;
    CCmplxFillOutline* last = nullptr;
    for (CCmplxFillOutline* source : GetOutlines()) {
        auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
        outline->m_nDigitizingState = m_nDigitizingState;
        outline->SetName(kOutlineName);
        CopyOutlineInto(*source, *outline);
        outline->CalcWireframeAt({}, kRecalculate);
        last = outline.get();
        group->AddChild(std::move(outline));
    }

    if (!m_pFirstGuide)
        CalcWireframeAt({}, kRecalculate);
    if (m_pFirstGuide && !m_pFirstGuide->MainPoints().empty())
        group->DirectionList().push_back(GuideAsVectorLine());

    WriteParamsInto(*group);
    if (IsDecorativeMode1())
        WriteSequinsInto(*group);
    else if (m_stitchParam.m_nStitchKind == kDecorativeFill && (m_pDecorativeParams || m_pPatternId))
        WriteDecorativeInto(*group);
    if (HasDirectionEffect()) {
        WriteDirectionEffectInto(*group);
        WriteCustomDensityInto(*group);
    }

    // Split pieces move over with their own settings and frames.
    if (m_pRootFillOutline) {
        std::vector<const CCmplxFillOutline*> splits;
        for (const auto& child : m_pRootFillOutline->ChildOutlines())
            if (child->GetOutlineKind() != OutlineType::kHole)
                splits.push_back(child.get());
        for (const CCmplxFillOutline* split : splits)
            group->AddChild(m_pRootFillOutline->RemoveChildOutline(split));
    }

    CStyleDefaults& style = group->Style();
    const int styleType = style.GetFillStitchType();
    if (m_stitchParam.m_nNumPartLines == 1 && styleType != kDecorativeStyleType && styleType != kSequinStyleType) {
        style.Params.MainFill.StitchType = CSGFillParams::kSatin;
        style.Params.MainFill.SatinValue = 0.0;
    }
    if (m_nEditingStitches != 0) {
        group->SetEditingStitches(m_nEditingStitches);
        for (int i = 0; i < GetStitchCount(); ++i)
            group->Stitches().push_back(*GetStitch(i));
    }
    if (m_stitchParam.m_nFlags & kUnderlayOffFlag) {
        style.Params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
        style.Params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
    }

    // The group stands in the fill's place, also in the shadow the fill casts or is.
    group->TakeShadowOf(*this);

    if (last)
        last->CalcWireframeAt({}, kRecalculate);
    if (m_pExitPoint)
        group->GetExitPointPtr()->SetPoint(m_pExitPoint->GetPoint());
    if (m_pEntryPoint)
        group->GetEntryPointPtr()->SetPoint(m_pEntryPoint->GetPoint());
    group->CalcWireframeAt({}, kRecalculate);
    if (!group->HasArchiveContext() && mode != 0)
        group->InitColorCount();
    group->ValidateStitchType();
    return group;
}

} // namespace corvantia
