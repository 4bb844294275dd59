#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/DirectionLines.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/FillRefusal.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/DecorativeOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/EffectTransformations.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Random.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace corvantia {

namespace {

/// Every fill pass starts the random numbers here, so that an unchanged fill gives the same stitches again.
constexpr std::uint32_t kFillPassSeed = 500;
/// Where a default entry and exit lie across the bounding rectangle, measured from its left and top.
constexpr double kDefaultEntryFraction = 0.1;
constexpr double kDefaultExitFraction = 0.9;
constexpr int kColorChangeFunction = 1;
constexpr int kCurvePointForm = 1;
/// Function codes with which the engine marks a sequin run.
constexpr int kSequinRunBegin = 50;
constexpr int kSequinRunStep = 51;
constexpr int kPlainStitch = 0;
constexpr int kSequinRunStateSeen = COutlineGroup::kSequinRunsSeen;
constexpr int kRecalculateSequin = 4;
/// Direction kinds of the fill engine's direction lines.
constexpr int kOrdinaryDirection = 0;
constexpr int kFixedDirection = 1;
/// Fewer stitches than this from the engine sew no area.
constexpr int kLeastFillStitches = 2;
/// Coordinates beyond a kilometre lie on no garment: such outlines come only from damaged data. The engine
/// refuses them too.
constexpr double kLargestCoordinate = kLargestFillCoordinate;

/// The widest and tallest that a fill's outlines may reach: the largest workspace a design has, ten metres, far
/// beyond any hoop. A fill is sewn row by row over its whole extent, so a larger one, which only damaged data
/// gives, would keep the engine busy for minutes on a shape that no machine can sew.
constexpr double kLargestExtent = 1.0e5;

/// How near an outline a widest row may lie and still run along it: rounding of where the fill lies stays far
/// below this, and no fill is this thin.
constexpr double kAlongEdge = 1e-6;

/// The least row spacing and stitch length that a fill is stitched with. Smaller values, which only a damaged file
/// holds, would ask the engine for more rows than positions can count.
constexpr double kLeastSpacing = 0.1;

bool IsUsableLength(double value)
{
    return std::isfinite(value) && value >= kLeastSpacing;
}

/// Whether the stitch settings are values that the fill engine can work with.
bool HasStitchableSettings(const CSGStitchParams& params)
{
    const CSGFillParams& fill = params.MainFill;
    if (!IsUsableLength(fill.Density) || !IsUsableLength(fill.StLength) || !std::isfinite(fill.PartLineAngle)
        || !std::isfinite(fill.StitchAngle))
        return false;
    for (const CSGUnderlayParams* underlay : {&params.PrimaryUnderlay, &params.SecondaryUnderlay})
        if (underlay->IsActive()
            && (!IsUsableLength(underlay->Density) || !IsUsableLength(underlay->StLength)
                || !std::isfinite(underlay->Angle)))
            return false;
    return true;
}

bool IsStitchable(const DigitizePtArray& points)
{
    return std::all_of(points.begin(), points.end(), [](const DigitizePt& pt) {
        const CPoint2D& p = pt.GetPoint();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= kLargestCoordinate
            && std::abs(p.y) <= kLargestCoordinate;
    });
}

/// The smallest upright rectangle around the points seen so far.
struct Extent {
    CPoint2D low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    CPoint2D high{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};

    void Take(const DigitizePtArray& points)
    {
        for (const DigitizePt& pt : points) {
            const CPoint2D& p = pt.GetPoint();
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    bool FitsAnyWorkspace() const { return high.x - low.x <= kLargestExtent && high.y - low.y <= kLargestExtent; }
};

/// The settings that the engine chooses by width and that a fill keeps from its last generation.
struct EngineChoices {
    CSGFillParams fill;
    CSGUnderlayParams primary;
    CSGUnderlayParams secondary;
    bool operator==(const EngineChoices&) const = default;
};

EngineChoices ChoicesByWidthOf(const CSGStitchParams& params)
{
    EngineChoices choices{params.MainFill, params.PrimaryUnderlay, params.SecondaryUnderlay};
    // The measured width is only reported back; no fill is sewn by it.
    choices.fill.MedianWidth = 0.0;
    return choices;
}

bool IsPatterned(const CSGFillParams& fill)
{
    return fill.StitchType == CSGFillParams::kDecorative || fill.StitchType == CSGFillParams::kSequin;
}

bool IsTurnedFillUnderlay(const CSGUnderlayParams& underlay)
{
    return underlay.Type == CSGUnderlayParams::kFillUnderlay && underlay.Angle != 0.0;
}

/// Whether a fill sewn from the one set of choices by width sews as from the other. Sewing chooses every object's
/// underlays afresh once its top layer is measured, before it builds them: of the underlays it starts from it
/// reads only whether one may be a fill underlay at an angle, which shapes the outlines laid ready for the strips
/// of a fill along several directions. The main fill it starts from lays the rows that are measured, so it must
/// be the same.
bool SewsAlikeFrom(const EngineChoices& a, const EngineChoices& b, bool severalDirections)
{
    const auto turned
        = [](const EngineChoices& c) { return IsTurnedFillUnderlay(c.primary) || IsTurnedFillUnderlay(c.secondary); };
    return a.fill == b.fill && (!severalDirections || turned(a) == turned(b));
}

double RadiansOf(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

void COutlineGroup::GenerateStitches(int mode)
{
    try {
        GenerateAllPasses(mode);
    } catch (const std::exception& fault) {
        // A shape the fill engine cannot take fails for this fill alone: it has no stitches, the design goes on.
        m_stitches.clear();
        CurrentPrompts().Tell(LookupText(FillTextId::FillFailed) + " " + fault.what(), PromptIcon::Warning);
    }
}

bool COutlineGroup::GeneratesAlone() const
{
    // Decorative and sequin fills take their patterns from the shared library, and a fill along direction lines
    // assigned from other objects reads those objects.
    if (MayBePatterned())
        return false;
    return m_AuxDirectionLines.empty() && m_DecorativeObjects.empty() && !m_pSequin && !GetLinkedObject();
}

void COutlineGroup::GenerateAllPasses(int)
{
    m_nStitchState = 0;
    if (!IsStitchGenerationEnabled() || !IsStitchGenerationAllowed())
        return;
    // Outlines that did not come from a design file are brought into curve form first.
    if (m_nDigitizingState == 0)
        SetDigitizingMode(kCurvePointForm, 0.0, 0);
    if (m_DirectionInputPending)
        ConvertDirectionPoints();
    ValidateStitchType();
    m_stitches.clear();
    const bool noDirection = m_auxList.empty() && m_AuxDirectionLines.empty() && m_directionPoints.empty();
    if (m_InVectorList || (noDirection && m_CurrInputting) || m_children.empty())
        return;
    m_CurrInputting = 0;
    if (!HasStitchableGeometry())
        throw std::domain_error("an outline lies outside any embroidery area");
    if (!HasStitchableSettings(Style().Params) || !std::isfinite(m_dStitchAngle))
        throw std::domain_error("its spacing, stitch length or angle is not usable");
    EnsureDefaultEntryExit();
    // A lone straight direction becomes records along the fill's widest row before anything is sewn, so that the
    // first generation sews from the records, as every later one does: their angle agrees with the line's only to
    // rounding, and rows laid at either may route apart. The rows are laid out for that, in sewing order with the
    // engine's choices by width, without being routed; the fill is then sewn.
    RunFillPasses(FillPassKind::kDirectionOnly);
    const EngineChoices startedFrom = ChoicesByWidthOf(Style().Params);
    m_stitches.clear();
    RunFillPasses(FillPassKind::kSew);
    // Sewing starts from the choices by width that the last generation wrote back: from the style's own on a new
    // fill that no line of its own was laid out for, or after the automatic settings changed, and from what the
    // lay-out chose where one was. Objects of one fill that its routing enters from another are chosen for as
    // they are entered, which only the routing shows. Where the last choice is not the one sewing started from,
    // and a later generation starting from it could sew otherwise, the fill is sewn once more from what sewing
    // chose, as every later generation sews it. A patterned fill keeps state of its own from one pass to the next.
    const EngineChoices sewn = ChoicesByWidthOf(Style().Params);
    const bool keepsPatternState
        = MayBePatterned() || m_pSequin || !m_DecorativeObjects.empty() || m_SequinRunState != 0;
    const bool sewsAlike
        = sewn == startedFrom || (!keepsPatternState && SewsAlikeFrom(startedFrom, sewn, MayFollowSeveralDirections()));
    if (ChoosesByWidth() && !sewsAlike) {
        m_stitches.clear();
        RunFillPasses(FillPassKind::kSew);
    }
}

bool COutlineGroup::RunFillPasses(FillPassKind kind)
{
    CStyleEffectsParams& effects = *Style().GetEffectsParams();
    if (!effects.CustDens)
        effects.CustDens = std::make_unique<CSGCustDensParams>();
    CSGCustDensParams& density = *effects.CustDens;
    if (!(density.CustomBlend && density.CustomDensity)) {
        m_extraColors.clear();
        return GenerateFillPass(m_entryPoint.GetPoint(), m_exitPoint.GetPoint(), kind);
    }
    // A blend: the first colour with the density curve reversed, from the entry back to the entry, then a colour
    // change and the second colour without underlay, from the entry to the exit.
    if (m_extraColors.empty())
        m_extraColors.push_back(m_colorInfo);
    const CSGCustDensParams kept = density;
    density.ReverseForBlend();
    bool replaced = GenerateFillPass(m_entryPoint.GetPoint(), m_entryPoint.GetPoint(), kind);
    if (kind == FillPassKind::kSew)
        m_stitches.emplace_back(kColorChangeFunction, CPoint2D(), 0);
    // The second colour starts from what the first chose by width, and it sews along the records the first left;
    // what it chooses in turn is where the first colour's sewing starts from.
    FillPassKind second = kind;
    if (kind == FillPassKind::kDirectionOnly)
        second = replaced && ChoosesByWidth() ? FillPassKind::kChoicesOnly : FillPassKind::kDirectionOnly;
    density = kept;
    CSGStitchParams& params = Style().Params;
    const int primary = params.PrimaryUnderlay.Type;
    const int secondary = params.SecondaryUnderlay.Type;
    const int automatic = params.AutoUnderlay;
    params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
    params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
    params.AutoUnderlay = 0;
    replaced = GenerateFillPass(m_entryPoint.GetPoint(), m_exitPoint.GetPoint(), second) || replaced;
    params.PrimaryUnderlay.Type = primary;
    params.SecondaryUnderlay.Type = secondary;
    params.AutoUnderlay = automatic;
    return replaced;
}

bool COutlineGroup::HasStitchableGeometry() const
{
    Extent extent;
    for (const auto& child : m_children)
        if (const auto* outline = dynamic_cast<const CVectorObject*>(child.get())) {
            if (!IsStitchable(outline->CurvePoints()))
                return false;
            extent.Take(outline->CurvePoints());
        }
    if (!extent.FitsAnyWorkspace())
        return false;
    for (const auto& splice : m_SpliceLines)
        if (!IsStitchable(splice->CurvePoints()))
            return false;
    for (const auto& object : m_auxList)
        if (const COutlines* line = DirectionLineOf(object.get()); line && !IsStitchable(DirectionWireframe(*line)))
            return false;
    for (const COutlines* line : m_AuxDirectionLines)
        if (!IsStitchable(DirectionWireframe(*line)))
            return false;
    return true;
}

void COutlineGroup::EnsureDefaultEntryExit()
{
    CRect2D rect;
    if ((IsSet(m_entryPoint) && IsSet(m_exitPoint)) || !GetBoundingRect(rect, 1))
        return;
    // The fractions are taken of the whole-unit rectangle.
    const double left = std::trunc(rect.left);
    const double right = std::trunc(rect.right);
    const double top = std::trunc(rect.top);
    const double bottom = std::trunc(rect.bottom);
    auto at = [&](double f) { return CPoint2D(left + f * (right - left), top + f * (bottom - top)); };
    if (!IsSet(m_entryPoint))
        m_entryPoint.SetPoint(at(kDefaultEntryFraction));
    if (!IsSet(m_exitPoint))
        m_exitPoint.SetPoint(at(kDefaultExitFraction));
}

bool COutlineGroup::IsOnDigitisedWireframe(int object) const
{
    // A fill outline lies on its digitised wireframe; a splice line or another vector object lies on a wireframe
    // that is placed already.
    return object >= 0 && object < kSpliceLineIndexBit && static_cast<std::size_t>(object) < m_children.size()
        && dynamic_cast<const CCmplxFillOutline*>(m_children[static_cast<std::size_t>(object)].get());
}

CPoint2D COutlineGroup::PlacedEnd(const DirectionPoints::Position& end, CPoint2D cached) const
{
    const CAffineTransformation* placement = GetTransformation();
    if (placement && IsOnDigitisedWireframe(end.outline))
        placement->TransformPoint(cached);
    return cached;
}

CPoint2D COutlineGroup::BesideFillOutlines(const DirectionPoints::Position& end, CPoint2D cached) const
{
    const CAffineTransformation* placement = GetTransformation();
    if (placement && !IsOnDigitisedWireframe(end.outline))
        placement->InverseTransform(cached);
    return cached;
}

int COutlineGroup::AddDirectionInput(CDirectionLines& lines, int& straight)
{
    int added = 0;
    std::vector<const COutlines*> directions;
    for (const auto& object : m_auxList)
        if (const COutlines* line = DirectionLineOf(object.get()))
            directions.push_back(line);
    directions.insert(directions.end(), m_AuxDirectionLines.begin(), m_AuxDirectionLines.end());
    for (const COutlines* line : directions) {
        const DigitizePtArray& points = DirectionWireframe(*line);
        lines.BeginDirectionLine(kOrdinaryDirection);
        for (const DigitizePt& pt : points)
            lines.AddPoint(pt.GetPoint().x, pt.GetPoint().y);
        lines.EndDirectionLine();
        ++added;
        if (points.size() == 2)
            ++straight;
    }
    m_DirectionEnds.resize(m_directionPoints.size());
    for (std::size_t r = 0; r < m_DirectionEnds.size(); ++r) {
        const DirectionEnds& ends = m_DirectionEnds[r];
        const CPoint2D end1 = PlacedEnd(m_directionPoints[r].first, ends.end1);
        const CPoint2D end2 = PlacedEnd(m_directionPoints[r].second, ends.end2);
        lines.BeginDirectionLine(ends.fixed == 1 ? kFixedDirection : kOrdinaryDirection);
        lines.AddPoint(end1.x, end1.y);
        lines.AddPoint(end2.x, end2.y);
        lines.EndDirectionLine();
        ++added;
    }
    if (added == 0) {
        // No direction given: the stitch angle makes one straight line.
        const double a = RadiansOf(m_dStitchAngle);
        lines.BeginDirectionLine(kOrdinaryDirection);
        lines.AddPoint(0.0, 0.0);
        lines.AddPoint(std::sin(a), std::cos(a));
        lines.EndDirectionLine();
        straight = 1;
    } else if (!m_DirectionEnds.empty()) {
        // The first record, as it is handed over, gives the angle that the group keeps for when it goes.
        const CPoint2D end1 = PlacedEnd(m_directionPoints.front().first, m_DirectionEnds.front().end1);
        const CPoint2D end2 = PlacedEnd(m_directionPoints.front().second, m_DirectionEnds.front().end2);
        m_dStitchAngle = StitchAngleAlong(end2 - end1);
    }
    return added;
}

bool COutlineGroup::MayBePatterned() const
{
    const CSGStitchParams& params = Style().Params;
    return IsPatterned(params.MainFill)
        || (params.AutoStitchType && (IsPatterned(params.AutoFill1) || IsPatterned(params.AutoFill2)));
}

bool COutlineGroup::MayFollowSeveralDirections() const
{
    // The engine takes the stitch angle as one line where no direction is given.
    std::size_t lines = m_AuxDirectionLines.size() + m_directionPoints.size();
    for (const auto& object : m_auxList)
        lines += DirectionLineOf(object.get()) ? 1 : 0;
    return lines > 1 || Style().Params.MainFill.IsEdgeFill();
}

bool COutlineGroup::ChoosesByWidth() const
{
    const CSGStitchParams& params = Style().Params;
    return params.AutoStitchType != 0 || params.AutoUnderlay != 0;
}

bool COutlineGroup::HasStraightDirectionToReplace() const
{
    const auto isStraight = [](const COutlines* line) { return DirectionWireframe(*line).size() == 2; };
    if (std::any_of(m_AuxDirectionLines.begin(), m_AuxDirectionLines.end(), isStraight))
        return false;
    int lines = static_cast<int>(m_AuxDirectionLines.size());
    int straight = 0;
    for (const auto& object : m_auxList)
        if (const COutlines* line = DirectionLineOf(object.get())) {
            ++lines;
            straight += isStraight(line) ? 1 : 0;
        }
    return (lines == 0 && m_directionPoints.empty()) || straight == 1;
}

bool COutlineGroup::GenerateFillPass(CPoint2D entry, CPoint2D exit, FillPassKind kind)
{
    const std::size_t base = m_stitches.size();
    const bool keptInPlace = m_nEditingStitches == kKeepStitchesInPlace && !m_DecorativeObjects.empty();
    const bool nothingToReplace = kind == FillPassKind::kDirectionOnly && !HasStraightDirectionToReplace();
    if (kind != FillPassKind::kSew && (keptInPlace || nothingToReplace))
        return false;
    if (keptInPlace) {
        // The sequins and runs stay where the user placed them: they are sewn again as they stand.
        for (const auto& decorations : m_DecorativeObjects) {
            decorations->m_pSequin = m_pSequin.get();
            decorations->Generate(
                m_stitches, decorations->ListsInUse(HeldPatternLists(*this)), nullptr, nullptr, m_pSequin.get());
        }
        UpdateSequinOutput();
        return false;
    }
    m_nEditingStitches = 0;
    SeedRandom15(kFillPassSeed);
    CDirectionLines lines;
    CSGStitchParams& params = Style().Params;
    params.ApplyAdvancedParams(nullptr);
    int straight = 0;
    AddDirectionInput(lines, straight);

    CSGFillInformation request;
    CSGFillEffects effects;
    PrepareDecorativeLevel();
    AddDecorativeInput(request, effects);
    request.InitializeFillParams(&params);
    request.GetFillParams()->MedianWidth = 0.0;
    // Entry and exit are kept where they were digitised; the fill is sewn where the placement puts them.
    if (const CAffineTransformation* placement = GetTransformation()) {
        placement->TransformPoint(entry);
        placement->TransformPoint(exit);
    }
    request.SetEntryPoint(entry.x, entry.y);
    request.SetExitPoint(exit.x, exit.y);

    bool anySplit = false;
    for (const auto& child : m_children)
        if (IsSplitLine(child.get())) {
            AddSplitInformation(static_cast<CCmplxFillOutline&>(*child), request);
            anySplit = true;
        }
    if (!anySplit && !Style().FabricStyleName.empty() && Style().FabricStyleName.front() != '*')
        Style().FabricStyleName.clear();

    const std::unique_ptr<CSGTransformation> effect
        = CreateEffectTransformation(Style().GetEffectsParams()->DistortionEffect);
    if (effect)
        effects.PushTransformation(effect.get());
    effects.PushTransformation(&lines);
    effects.SetCustDensityParams(Style().GetEffectsParams()->CustDens.get());

    std::unique_ptr<CPolygonIterator> regions = EvaluateFillOutlines();
    int counter = 1;
    std::unique_ptr<CStitchFill> fill(
        regions ? CPolygonProcessor::EvaluateFill(regions.get(), &effects, &request, &counter) : nullptr);
    // An outline the engine refuses, as one that the placement moves off any embroidery area, fails this fill.
    if (fill && !fill->GetRefusals().empty())
        throw std::domain_error(fill->GetRefusals().front().reason);
    bool replaced = false;
    if (fill && kind != FillPassKind::kSew) {
        fill->LayOutRows(&request, &effects);
        replaced = kind == FillPassKind::kDirectionOnly && ReplaceStraightDirection(*fill);
        // The records are sewn with what the engine chose for the line, as when the line itself was sewn.
        if (replaced || kind == FillPassKind::kChoicesOnly)
            WriteBackEngineChoices(request);
        fill.reset();
    }
    if (fill) {
        fill->GenerateStitches(&request, &effects);
        // An area too thin to hold a row gives the engine's lone start point, which is no fill.
        if (fill->NumberOfStitches() < kLeastFillStitches)
            fill.reset();
    }
    if (fill) {
        WriteBackEngineChoices(request);
        AppendEngineStitches(*fill, base);
    }
    effects.PopTransformation();
    if (effect)
        effects.PopTransformation();
    return replaced;
}

std::unique_ptr<CSGTransformation> COutlineGroup::CreateEffectTransformation(int type)
{
    // The first two effect lines of the direction list shape the effect, over the fill's rectangle.
    CRect2D bounds;
    if (type == 0 || !NormalisedBounds(bounds))
        return nullptr;
    return CreateObjectEffect(m_auxList, type, bounds);
}

bool COutlineGroup::ReplaceStraightDirection(const CStitchFill& fill)
{
    // A lone straight direction becomes records attached to the outlines, so that it follows their edits.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    if (!fill.GetLongestDirection(x1, y1, x2, y2))
        return false;
    // The engine's line lies where the fill is sewn; the records are found beside the fill outlines, which keep
    // their points where they were digitised, and are placed again as they are handed over.
    const CPoint2D from = UnplacedPoint(GetTransformation(), CPoint2D(x1, y1));
    const CPoint2D to = UnplacedPoint(GetTransformation(), CPoint2D(x2, y2));
    // A fill without a line of its own whose widest row runs along its edge keeps no records: that row crosses no
    // part of the fill, though rounding may lift it a hair inside.
    if (!HasDirectionLines() && m_directionPoints.empty() && RunsAlongFillEdge(from, to))
        return false;
    bool replaced = DirectionPointsFromLine(from, to, 0) != 0;
    if (!replaced && m_directionPoints.empty() && m_auxList.size() == 1) {
        AppendDirectionRecord(DirectionPoints{}, from, to);
        replaced = FitDirectionPoints(0, 1, 0) != 0;
        if (!replaced)
            ClearDirectionRecords();
    }
    if (!replaced)
        return false;
    std::erase_if(m_auxList, [](const auto& object) {
        const COutlines* line = DirectionLineOf(object.get());
        return line && DirectionWireframe(*line).size() == 2;
    });
    RecalcColumnPieces();
    return true;
}

bool COutlineGroup::RunsAlongFillEdge(const CPoint2D& from, const CPoint2D& to)
{
    const double length = from.Distance(to);
    if (length == 0.0)
        return false;
    const CPoint2D middle((from.x + to.x) / 2.0, (from.y + to.y) / 2.0);
    const CPoint2D across((from.y - to.y) / length * kAlongEdge, (to.x - from.x) / length * kAlongEdge);
    return IsInsideFill(middle + across, m_nFillRule, nullptr) == 0
        || IsInsideFill(middle - across, m_nFillRule, nullptr) == 0;
}

void COutlineGroup::WriteBackEngineChoices(const CSGFillInformation& request)
{
    CSGStitchParams& params = Style().Params;
    params.MainFill.MedianWidth = request.GetFillParams()->MedianWidth;
    if (params.AutoUnderlay) {
        const int used = request.HasUnderlay();
        if (const CSGUnderlayParams* first = request.GetUnderlay(0); first && used >= 1)
            params.PrimaryUnderlay = *first;
        else
            params.PrimaryUnderlay.Type = CSGUnderlayParams::kNone;
        if (const CSGUnderlayParams* second = request.GetUnderlay(1); second && used >= 2)
            params.SecondaryUnderlay = *second;
        else
            params.SecondaryUnderlay.Type = CSGUnderlayParams::kNone;
    }
    if (params.AutoStitchType) {
        const int before = params.MainFill.StitchType;
        params.MainFill = *request.GetFillParams();
        if (params.MainFill.StitchType != before)
            ValidateStitchType();
    }
}

void COutlineGroup::AppendEngineStitches(const CStitchFill& fill, std::size_t base)
{
    m_DecorativeObjects.clear();
    m_stitches.resize(base);
    const int n = fill.NumberOfStitches();
    bool sequinMode = Style().Params.MainFill.StitchType == CSGFillParams::kSequin;
    // Without the sequin the record names, neither in the library nor with the fill, no sequin can be laid: the
    // runs are sewn as the rows they follow, as a decorative fill without its motif sews its rows.
    const bool rowsOnly = sequinMode && !HoldsSequinPattern(*Style().GetFillSequinParams());
    CDecorativeObjects* collection = nullptr;
    for (int i = 0; i < n; ++i) {
        double x = 0.0;
        double y = 0.0;
        int code = 0;
        fill.GetStitch(i, x, y, code);
        if (rowsOnly) {
            m_stitches.emplace_back(
                code == kSequinRunBegin || code == kSequinRunStep ? kPlainStitch : code, CPoint2D(x, y), 0);
            continue;
        }
        if (!sequinMode && IsSequinRunStart(code)) {
            // Sequin runs in a fill that is not a sequin fill: the pass starts again as one.
            m_stitches.clear();
            sequinMode = true;
            i = 0;
            continue;
        }
        if (!sequinMode || m_SequinRunState != 0) {
            // The run state records that a sequin run was met; its stitches pass on as they are.
            if (code == kSequinRunBegin)
                m_SequinRunState = kSequinRunStateSeen;
            m_stitches.emplace_back(code, CPoint2D(x, y), 0);
            continue;
        }
        if (code == kSequinRunBegin) {
            const bool opensFill = m_stitches.size() == base;
            const auto runFirst = static_cast<std::size_t>(i);
            i = static_cast<int>(TakeSequinRun(fill, runFirst, n));
            if (opensFill)
                LeadIntoSequinRun(fill, runFirst, static_cast<std::size_t>(i), base);
            collection = nullptr;
            if (i < n)
                fill.GetStitch(i, x, y, code);
            if (i < n && !m_stitches.empty() && m_stitches.back().GetPoint2D() != CPoint2D(x, y)) {
                // The needle stands on the run's last sequin, short of the run's end, and the fill's travel goes
                // on from that end: it is sewn on there first, along the row, and not straight from the sequin
                // across whatever lies between.
                collection = CreateDecorativeObjects(*this);
                if (collection)
                    collection->m_path.emplace_back(CPoint2D(x, y), PointKind::Corner);
                m_stitches.emplace_back(kPlainStitch, CPoint2D(x, y), 0);
            }
            continue;
        }
        if (!collection)
            collection = CreateDecorativeObjects(*this);
        collection->m_path.emplace_back(CPoint2D(x, y), PointKind::Corner);
        m_stitches.emplace_back(code, CPoint2D(x, y), 0);
    }
    if (sequinMode && m_pSequin) {
        m_pSequin->SetLinkedObject(nullptr);
        m_pSequin->CalcWireframeAt(CPoint2D(), kRecalculateSequin);
        m_pSequin->GenerateStitches(1);
        UpdateSequinOutput();
    }
}

} // namespace corvantia
