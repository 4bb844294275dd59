#include "fillengine/params/CustDensParams.h"
#include "fillengine/transform/SGTransformation.h"
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/PointKinds.h"
#include "objects/columns/Column.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/EffectTransformations.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/SequinObject.h"
#include "styles/DecorativeParams.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace corvantia {

namespace {

constexpr int kCustomEStitchKind = 6;
constexpr int kCustomEdgeFillKind = 7;
/// The stitch kind under which the generator marks the rungs that a custom E stitch lays its pattern along.
constexpr int kMarkedRungsKind = 213;
/// A generation that must neither clean up nor lay decorations again.
constexpr int kKeepDecorativeOutput = 10;
/// Rails carried into a stitch effect's plain space get a point at least this often.
constexpr double kEffectRailStep = 5.0;
/// No stretch of a rail gets more points than this, however long a damaged file makes it.
constexpr double kMostEffectRailSteps = 2000.0;
/// The custom density never asks for a spacing below this.
constexpr double kLeastCustomSpacing = 1.0;
/// The wireframe mode that computes the rails afresh from the points.
constexpr int kRecalculate = 4;

/// The underlay pair of the width band that `width` falls in (a width on a threshold takes the higher band);
/// below the first threshold the column has no underlay.
void ChooseUnderlaysByWidth(CSGStitchParams& params, double width)
{
    int band = -1;
    for (int i = 0; i < CSGStitchParams::kWidthBands; ++i)
        if (width >= params.WidthVal[static_cast<std::size_t>(i)])
            band = i;
    if (band < 0) {
        params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
        params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
        return;
    }
    params.PrimaryUnderlay = params.AutoPrimaryUnderlays[static_cast<std::size_t>(band)];
    params.SecondaryUnderlay = params.AutoSecondaryUnderlays[static_cast<std::size_t>(band)];
}

/// A design position carried into the plain space of a stitch effect.
CPoint2D IntoEffectSpace(const CPoint2D& point, CSGTransformation& effect)
{
    double x = point.x;
    double y = point.y;
    effect.CalcWireframe(x, y);
    return {x, y};
}

/// The column's rails carried into the plain space of a stitch effect, where the generator lays its rungs. A
/// straight stretch of a rail is curved there, so it is carried as points a short step apart.
DigitizePtArray IntoEffectSpace(const DigitizePtArray& rail, CSGTransformation& effect)
{
    DigitizePtArray plain;
    for (std::size_t i = 0; i < rail.size(); ++i) {
        if (i > 0) {
            const CPoint2D from = rail[i - 1].GetPoint();
            const CPoint2D to = rail[i].GetPoint();
            const double steps = std::min(std::floor(from.Distance(to) / kEffectRailStep), kMostEffectRailSteps);
            for (double k = 1.0; k < steps; ++k)
                plain.emplace_back(IntoEffectSpace(from + (to - from) * (k / steps), effect), PointKind::CurveSample);
        }
        DigitizePt point = rail[i];
        point.SetPoint(IntoEffectSpace(point.GetPoint(), effect));
        plain.push_back(point);
    }
    return plain;
}

/// What a column lends its stitch record for one generation, given back however the generation ends.
class LentValues {
public:
    explicit LentValues(CStitchParam& record)
        : m_record(record), m_underlay1(record.m_nUnderlay1Type), m_underlay2(record.m_nUnderlay2Type),
          m_flags(record.m_nFlags), m_curve(record.m_pEffectCurve), m_leastStitch(record.m_filter.m_dMinStitchLength)
    {
    }
    ~LentValues()
    {
        m_record.m_nUnderlay1Type = m_underlay1;
        m_record.m_nUnderlay2Type = m_underlay2;
        m_record.m_nFlags = m_flags;
        m_record.m_pEffectCurve = m_curve;
        m_record.m_filter.m_dMinStitchLength = m_leastStitch;
    }
    LentValues(const LentValues&) = delete;
    LentValues& operator=(const LentValues&) = delete;

private:
    CStitchParam& m_record;
    int m_underlay1;
    int m_underlay2;
    int m_flags;
    const std::vector<DigitizePt>* m_curve;
    double m_leastStitch;
};

} // namespace

void CColumn::FillDefaultEnds()
{
    // Objects that build their rail arrays from other points take the array ends.
    if (!IsSet(m_EntryPoint))
        m_EntryPoint.SetPoint(
            m_rail1Points.empty() ? m_outlinePts1.front().GetPoint() : m_rail1Points.front()->GetPoint());
    if (!IsSet(m_ExitPoint) && !m_rail2Points.empty())
        m_ExitPoint.SetPoint(m_rail2Points.back()->GetPoint());
    else if (!IsSet(m_ExitPoint) && !m_outlinePts2.empty())
        m_ExitPoint.SetPoint(m_outlinePts2.back().GetPoint());
}

void CColumn::PrepareStyleForGeneration()
{
    CStyleDefaults& style = Style();
    CSGStitchParams& params = style.Params;
    // The by-width fill records take the main fill's advanced settings as the column has them: copied before
    // the main fill took the column's values, they would hold what the style had before and change again at the
    // next generation, so that a column read back from a file would no longer be the column that was saved.
    GetParamsRecord(style, ObjectType(), 1, 0);
    params.ApplyAdvancedParams(nullptr);
    const double width = GetAverageWidth(nullptr);
    params.MainFill.MedianWidth = width;
    if (params.AutoUnderlay) {
        GetParamsRecord(style, ObjectType(), 1, 0);
        ChooseUnderlaysByWidth(params, width);
        TakeStyleBack();
    }
    if (params.AutoStitchType) {
        GetParamsRecord(style, ObjectType(), 1, 0);
        params.MainFill = params.AutoStitchTypeThreshold > width ? params.AutoFill1 : params.AutoFill2;
        TakeStyleBack();
    }
    // The style speaks for the object from here on: the edge fill and the fill underlay read it.
    GetParamsRecord(style, ObjectType(), 1, 0);
}

void CColumn::TakeStyleBack()
{
    // The custom pattern kinds have no stitch type of their own in the style; a style whose stitch type is still
    // the one the column gave it leaves the column its kind.
    CStitchParam& p = m_stitchParam;
    const int kind = p.m_nStitchKind;
    CStyleDefaults own;
    GetParamsRecord(own, ObjectType(), 1, 1);
    const bool sameType = own.Params.MainFill.StitchType == Style().Params.MainFill.StitchType;
    GetParamsRecord(Style(), ObjectType(), 0, 0);
    if (sameType)
        p.m_nStitchKind = kind;
}

bool CColumn::MakesFillUnderlay() const
{
    const CSGStitchParams& params = Style().Params;
    return params.PrimaryUnderlay.Type == CSGUnderlayParams::kFillUnderlay
        || params.SecondaryUnderlay.Type == CSGUnderlayParams::kFillUnderlay;
}

void CColumn::LendCustomDensity()
{
    CStyleDefaults& style = Style();
    CSGCustDensParams* density = style.HasEffectsParams() ? style.GetEffectsParams()->CustDens.get() : nullptr;
    if (!density || !density->CustomDensity) {
        m_customDensityPoints.clear();
        return;
    }
    density->VerifyInitialized();
    const double low = std::max(density->CustomDensityMin, kLeastCustomSpacing);
    const double high = std::max(density->CustomDensityMax, kLeastCustomSpacing);
    m_customDensityPoints.clear();
    for (const CPoint2D& sample : density->Curve->Data().splinePoints)
        m_customDensityPoints.emplace_back(
            CPoint2D(sample.x, low + sample.y / 100.0 * (high - low)), PointKind::Corner);
    m_stitchParam.m_pEffectCurve = &m_customDensityPoints;
    m_stitchParam.m_nFlags |= StitchFlag::kSpacingProfile;
}

std::unique_ptr<CSGTransformation> CColumn::CreateStitchEffect()
{
    CStyleDefaults& style = Style();
    if (!style.HasEffectsParams())
        return nullptr;
    CRect2D bounds;
    if (!GetBoundingRect(bounds, 0))
        return nullptr;
    return CreateObjectEffect(m_auxList, style.GetEffectsParams()->DistortionEffect, bounds);
}

void CColumn::GenerateStitches(int reason)
{
    m_bBoundsValid = 0;
    // Decorations the user placed by hand are laid again as they stand; otherwise generation makes them anew.
    if (m_nEditingStitches == kDecorationsPlacedByHand && !m_DecorativeObjects.empty()) {
        ReLayDecorations();
        return;
    }
    m_DecorativeObjects.clear();
    KeepEffectColours();
    // An empty first rail keeps the stitches the column had, and its settings as they were.
    if (!HasRails())
        return;
    PrepareStyleForGeneration();
    // Only the custom pattern kinds lay patterns; any other kind gives its decorative parameters up.
    const int kind = m_stitchParam.m_nStitchKind;
    if (m_pDecorativeParams && kind != kCustomEStitchKind && kind != kCustomEdgeFillKind) {
        m_pDecorativeParams.reset();
        m_pDecorativePattern.reset();
    }
    RenewSequinObject();
    if (reason != kKeepDecorativeOutput)
        DropHandlesLettering();
    UpdateDecorativeHandles();
    // The underlay kinds and the custom density are lent to the generator for this call only.
    CStitchParam& p = m_stitchParam;
    const LentValues lent(p);
    const bool fillUnderlay = MakesFillUnderlay();
    if (fillUnderlay)
        for (int* kind : {&p.m_nUnderlay1Type, &p.m_nUnderlay2Type})
            if (*kind == UnderlayType::kFill)
                *kind = UnderlayType::kNone;
    LendCustomDensity();
    // Decorations keep every stitch of their pattern, however short.
    if (m_pDecorativeParams)
        p.m_filter.m_dMinStitchLength = 0.0;
    FillDefaultEnds();
    if (!IsStitchGenerationEnabled() || !IsStitchGenerationAllowed())
        return;
    // The edge fill kinds are filled through the polygon fill engine, never by the column generator.
    if (p.m_nStitchKind == ColumnKind::kEdgeFill || p.m_nStitchKind == kCustomEdgeFillKind) {
        GenerateEdgeFill(reason != kKeepDecorativeOutput);
        return;
    }
    // The fill underlay goes first, from the entry back to the entry, where the satin begins; the generator
    // starts its array afresh, so the underlay is set aside meanwhile.
    StitchArray underlay;
    const bool patterned = m_pDecorativeParams
        && (m_pDecorativeParams->m_nKind == 0 || m_pDecorativeParams->m_nKind == CDecorativeParams::kSequinKind);
    if (patterned) {
        // The generator marks the rungs, along which the pattern is laid once they are sewn.
        p.m_nStitchKind = kMarkedRungsKind;
    } else if (fillUnderlay) {
        GenerateFillUnderlay(nullptr);
        underlay = std::move(m_stitches);
        m_stitches.clear();
    }
    m_pPieces.clear();
    GenerateSatin(reason != kKeepDecorativeOutput);
    m_stitches.insert(
        m_stitches.begin(), std::make_move_iterator(underlay.begin()), std::make_move_iterator(underlay.end()));
    // The direction lines speak for the stitch directions: the records worked out from them go with this
    // generation, and the wireframe is drawn from the rails again.
    if (!m_auxList.empty()) {
        m_directionPoints.clear();
        m_bHasDirectionPoints = 0;
        CalcWireframeAt({}, kRecalculate);
    }
}

void CColumn::RenewSequinObject()
{
    constexpr int kSequinShapeType = 3;
    constexpr int kSequinPatternType = 4;
    if (!m_pDecorativeParams || m_pDecorativeParams->m_nKind != CDecorativeParams::kSequinKind)
        return;
    const CDecorativeParams& names = *Style().GetFillSequinParams();
    const bool current = m_pSequin && m_pSequin->m_strPatternName == names.m_strSequinPattern
        && m_pSequin->m_strShapeName == names.m_strSequinShape;
    if (!current) {
        ILibraryPattern* pattern = FindLibraryPattern(names.m_strSequinPattern, kSequinPatternType);
        ILibraryPattern* shape = FindLibraryPattern(names.m_strSequinShape, kSequinShapeType);
        if (pattern && shape) {
            std::vector<std::unique_ptr<COutlines>> patternObjects;
            std::vector<std::unique_ptr<COutlines>> shapeObjects;
            pattern->CopyPatternObjects(patternObjects);
            shape->CopyPatternObjects(shapeObjects);
            CreateSequinObject(patternObjects, shapeObjects, 0);
        }
        if (m_pSequin) {
            m_pSequin->m_strPatternName = names.m_strSequinPattern;
            m_pSequin->m_strShapeName = names.m_strSequinShape;
            m_pSequin->GenerateStitches(1);
        }
    }
    if (m_pSequin)
        m_pSequin->SetDecorativeParams(*m_pDecorativeParams);
}

void CColumn::KeepEffectColours()
{
    if (!m_pEffects) {
        m_extraColors.clear();
        return;
    }
    // A list that already holds colours is the user's; only an empty one is started.
    const bool multiColour = (m_stitchParam.m_nFlags & StitchFlag::kTwoColourBlend) != 0;
    if (multiColour && !m_pEffects->GetCurve().empty() && m_extraColors.empty()) {
        CColorInfo own;
        own.Copy(m_colorInfo);
        m_extraColors.push_back(std::move(own));
    }
}

void CColumn::DropHandlesLettering()
{
    if (!m_pRootFillOutline || m_pRootFillOutline->m_EmbeddedObjects.empty())
        return;
    ResetPoints();
    m_pRootFillOutline->m_EmbeddedObjects.clear();
}

void CColumn::ReLayDecorations()
{
    m_stitches.clear();
    const bool patterns = !m_pDecorativeParams || m_pDecorativeParams->m_nKind != CDecorativeParams::kSequinKind;
    PatternLists lists;
    // The pattern is the one the column's record holds, read with the column or laid out since.
    if (patterns && m_pDecorativeParams && (m_pDecorativePattern || !m_pDecorativeParams->m_pattern.empty()))
        lists.push_back(OutlinesOf(m_pDecorativeParams->m_pattern));
    for (const auto& decorations : m_DecorativeObjects) {
        // The copies are laid again from the column's own pattern, not from lists read with them.
        decorations->TakeLoadedLists();
        decorations->m_pSequin = patterns ? nullptr : m_pSequin.get();
        decorations->Generate(m_stitches, lists, nullptr, nullptr, decorations->m_pSequin);
    }
}

void CColumn::GenerateSatin(bool layPattern)
{
    const std::unique_ptr<CSGTransformation> effect = CreateStitchEffect();
    // The rail arrays already lie under the object's placement; the stored ends are carried there.
    const CPoint2D entry = Placed(m_EntryPoint);
    const CPoint2D exit = Placed(m_ExitPoint);
    if (!effect) {
        GenerateAlongRails(m_outlinePts1, m_outlinePts2, entry, exit);
        LayPatternOnMarkedRungs(layPattern);
        return;
    }
    // The generator lays its rungs in the effect's plain space, where they run straight; carried back, they
    // bend with the effect while their ends stay on the rails. A pattern goes on in plain space and bends with
    // them; sequins are dropped where the stitches finally lie.
    GenerateAlongRails(IntoEffectSpace(m_outlinePts1, *effect), IntoEffectSpace(m_outlinePts2, *effect),
        IntoEffectSpace(entry, *effect), IntoEffectSpace(exit, *effect));
    const bool sequins = m_pDecorativeParams && m_pDecorativeParams->m_nKind == CDecorativeParams::kSequinKind;
    if (!sequins)
        LayPatternOnMarkedRungs(layPattern);
    for (CExpandedPoint& stitch : m_stitches) {
        double x = stitch.GetX2D();
        double y = stitch.GetY2D();
        effect->CalcStitch(x, y);
        stitch.SetPoint2D({x, y});
    }
    LayPatternOnMarkedRungs(layPattern);
}

void CColumn::LayPatternOnMarkedRungs(bool layPattern)
{
    if (m_stitchParam.m_nStitchKind != kMarkedRungsKind)
        return;
    m_stitchParam.m_nStitchKind = kCustomEStitchKind;
    if (layPattern)
        BuildDecorativeOutput(*this);
}

void CColumn::GenerateAlongRails(
    const DigitizePtArray& rail1, const DigitizePtArray& rail2, const CPoint2D& entry, const CPoint2D& exit)
{
    CStitchParam& p = m_stitchParam;
    const StitchGeneratorEntry generate = GetStitchGenerator();
    if (!generate)
        return;
    const int objectType = p.m_nObjectType;
    if (m_bHasDirectionPoints && objectType == ObjectTypeCode::kColumnFree)
        p.m_nObjectType = ObjectTypeCode::kColumnMatched;
    p.m_pStitches = &m_stitches;
    p.m_pOutlinePts1 = &rail1;
    p.m_pOutlinePts2 = &rail2;
    p.m_pEntryPoint = &entry;
    p.m_pExitPoint = &exit;
    if (m_nCornerFlags & CornerFlag::kAnyTreatment) {
        // Corners are treated on copies; the digitised rails never change for them.
        DigitizePtArray treated1 = rail1;
        DigitizePtArray treated2 = rail2;
        PrepareRails(treated1, treated2);
        p.m_pOutlinePts1 = &treated1;
        p.m_pOutlinePts2 = &treated2;
        if (!m_pPieces.empty()) {
            m_stitches.clear();
            GeneratePieces(entry, exit);
        } else {
            generate(&p);
        }
    } else {
        generate(&p);
    }
    p.m_pOutlinePts1 = &m_outlinePts1;
    p.m_pOutlinePts2 = &m_outlinePts2;
    p.m_pEntryPoint = nullptr;
    p.m_pExitPoint = nullptr;
    p.m_nObjectType = objectType;
}

} // namespace corvantia
