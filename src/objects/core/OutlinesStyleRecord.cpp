#include "archive/XArchive.h"
#include "fillengine/params/CustDensParams.h"
#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/StoredPatternLayout.h"
#include "objects/core/StyleReference.h"
#include "platform/numbers/Rounding.h"
#include "properties/store/PropManagerBase.h"
#include "styles/DecorativeParams.h"
#include "styles/LockKeys.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <type_traits>

namespace corvantia {

namespace {

/// Fill kinds of the objects that have a style stitch type of their own; the style numbers satin and
/// zigzag the other way round.
constexpr int kObjectSatin = 0;
constexpr int kObjectZigzag = 2;
constexpr int kObjectEStitch = 3;
constexpr int kObjectEdgeFill = 4;
constexpr int kObjectTackle = 5;
constexpr int kObjectPlainFill = 1;
/// Pattern kinds: laid along the rows, or along the edges, of a fill; and the complex fill's two.
constexpr int kObjectPatternFill = 6;
constexpr int kObjectPatternEdgeFill = 7;
constexpr int kComplexDecorativeKind = 209;
constexpr int kComplexSequinKind = 213;
/// Complex fills: the satin-like and the plain kind that a style type gives them.
constexpr int kComplexSatinKind = 210;
constexpr int kComplexFillKind = 207;

constexpr int kStyleSatin = 0;
constexpr int kStyleFill = 1;
constexpr int kStyleZigzag = 2;
constexpr int kStyleEStitch = 3;
constexpr int kStyleEdgeFill = 4;
constexpr int kStyleTackle = 5;
constexpr int kStyleDecorative = 106;
constexpr int kStyleSequin = 108;

/// The style group of columns and outline groups, and where the single line's style keeps its corners.
constexpr const char* kColumnStyleGroup = "Fill";
constexpr const char* kCornerPage = "Top Stitching::Corners";
constexpr const char* kCornerSection = "corners.";

/// Complex fills write an underlay type of 0 as the fill underlay and read it back through this table.
constexpr int kComplexUnderlayNone = -1;
constexpr int kComplexUnderlayEdge = 2;

/// Regeneration of a style applied in mode 0.
constexpr int kRecalculate = 4;
/// The archive option under which objects name the style they were made from.
constexpr int kStyleKeysOption = 0x01;

/// One value converted to the other's type: a value that becomes a whole number is truncated, clamped to the
/// range of an int, so that a damaged file cannot make the conversion undefined.
template <class To, class From> To Converted(From value)
{
    if constexpr (std::is_integral_v<To> && std::is_floating_point_v<From>)
        return static_cast<To>(TruncateToInt(value));
    else
        return static_cast<To>(value);
}

/// Copies a value one way or the other.
template <class Own, class Styled> void Pair(bool toStyle, Own& own, Styled& styled)
{
    if (toStyle)
        styled = Converted<Styled>(own);
    else
        own = Converted<Own>(styled);
}

/// A flag bit of the object's word paired with a switch of the style.
void PairBit(bool toStyle, int& flags, int bit, std::int32_t& styled)
{
    if (toStyle)
        styled = (flags & bit) ? 1 : 0;
    else
        flags = styled ? (flags | bit) : (flags & ~bit);
}

int FillKindToStyle(int kind)
{
    switch (kind) {
    case kObjectSatin:
    case kComplexSatinKind:
        return kStyleSatin;
    case kObjectZigzag:
        return kStyleEStitch;
    case kObjectEStitch:
        return kStyleZigzag;
    case kObjectEdgeFill:
        return kStyleEdgeFill;
    case kObjectTackle:
        return kStyleTackle;
    default:
        // A pattern kind names its decorative or sequin type through its record (`PatternKindToStyle`).
        return kStyleFill;
    }
}

/// A pattern kind of an object with decorative parameters is a decorative or sequin fill by their mode, laid
/// along the rows or the edges.
void PatternKindToStyle(int kind, const CDecorativeParams* record, CSGFillParams& fill)
{
    const bool pattern = kind == kObjectPatternFill || kind == kObjectPatternEdgeFill || kind == kComplexDecorativeKind
        || kind == kComplexSequinKind;
    if (!record || !pattern)
        return;
    fill.StitchType = record->m_nKind == CDecorativeParams::kSequinKind ? kStyleSequin : kStyleDecorative;
    if (kind == kObjectPatternFill)
        fill.DecorativeStitchMode = CSGFillParams::kDecorativeFill;
    else if (kind == kObjectPatternEdgeFill)
        fill.DecorativeStitchMode = CSGFillParams::kDecorativeEdgeFill;
}

int FillKindFromStyle(int styleType, bool complexFill)
{
    if (complexFill)
        return styleType == kStyleSatin || styleType == kStyleZigzag ? kComplexSatinKind : kComplexFillKind;
    switch (styleType) {
    case kStyleSatin:
        return kObjectSatin;
    case kStyleZigzag:
        return kObjectEStitch;
    case kStyleEStitch:
        return kObjectZigzag;
    case kStyleEdgeFill:
        return kObjectEdgeFill;
    case kStyleTackle:
        return kObjectTackle;
    default:
        // A decorative or sequin style gives a pattern kind only with a pattern record
        // (`TakePatternKindFromStyle`); without one the object is a plain fill.
        return kObjectPlainFill;
    }
}

bool IsPatternKind(int kind)
{
    return kind == kObjectPatternFill || kind == kObjectPatternEdgeFill;
}

/// The style's record that a pattern layout travels in: the sequin record of a sequin style, the decorative record
/// otherwise.
CDecorativeParams& PatternRecordOf(CStyleDefaults& style)
{
    return style.Params.MainFill.StitchType == kStyleSequin ? *style.GetFillSequinParams()
                                                            : *style.GetFillDecorativeParams();
}

/// The style's record of its pattern type, when the style has one.
const CDecorativeParams* HeldPatternRecordOf(CStyleDefaults& style)
{
    switch (style.Params.MainFill.StitchType) {
    case kStyleDecorative:
        return style.HasFillDecorativeParams() ? style.GetFillDecorativeParams() : nullptr;
    case kStyleSequin:
        return style.HasFillSequinParams() ? style.GetFillSequinParams() : nullptr;
    default:
        return nullptr;
    }
}

/// An object of a pattern kind and its style hold the same pattern record: the style's takes the object's, whose
/// "StitchMode" says how the kind lays the pattern, along the rows or along the edges.
void PatternRecordToStyle(int kind, CDecorativeParams* record, CStyleDefaults& style)
{
    if (!record || !IsPatternKind(kind))
        return;
    record->m_nSubType
        = kind == kObjectPatternEdgeFill ? CDecorativeParams::kEdgeFillSubType : CDecorativeParams::kFillSubType;
    PatternRecordOf(style).CopyFrom(*record);
}

/// A style of the decorative or sequin type gives an object its pattern record and the pattern kind that the
/// record's "StitchMode" names; any other type drops the object's decorative parameters.
void TakePatternKindFromStyle(CStyleDefaults& style, std::unique_ptr<CDecorativeParams>& record, int& kind)
{
    CSGFillParams& fill = style.Params.MainFill;
    const bool sequin = fill.StitchType == kStyleSequin;
    if (const CDecorativeParams* styled = HeldPatternRecordOf(style)) {
        if (record)
            record->CopyFrom(*styled);
        else
            record = std::make_unique<CDecorativeParams>(*styled);
    }
    if (record && (sequin || fill.StitchType == kStyleDecorative)) {
        record->m_nKind = sequin ? CDecorativeParams::kSequinKind : 0;
        const bool edges = record->m_nSubType == CDecorativeParams::kEdgeFillSubType;
        kind = edges ? kObjectPatternEdgeFill : kObjectPatternFill;
        fill.DecorativeStitchMode = edges ? CSGFillParams::kDecorativeEdgeFill : CSGFillParams::kDecorativeFill;
    }
    // Decorative parameters belong to the pattern kinds alone.
    if (!IsPatternKind(kind))
        record.reset();
}

/// Library kinds of the patterns a column's record names.
constexpr int kDecorativePatternType = 2;
constexpr int kSequinShapeType = 3;
constexpr int kSequinPatternType = 4;

/// A named pattern is there when the record carries its objects or the library holds it by that name.
bool PatternAvailable(const std::string& name, bool carried, int type)
{
    return carried || FindLibraryPattern(name, type) != nullptr;
}

/// Whether every pattern the record names can be sewn: the decorative pattern of a decorative record, the sequin
/// shape and the sequin pattern of a sequin record.
bool RecordPatternsAvailable(const CDecorativeParams& record)
{
    if (!record.IsSequin())
        return PatternAvailable(record.m_strDecorativePattern, !record.m_pattern.empty(), kDecorativePatternType);
    return PatternAvailable(record.m_strSequinShape, !record.m_sequinPattern.empty(), kSequinShapeType)
        && PatternAvailable(record.m_strSequinPattern, !record.m_pattern.empty(), kSequinPatternType);
}

/// A style whose pattern can be found neither in the record nor in the library gives a plain fill; the object and
/// its own style say so alike. Only applying a style comes here: reading a design keeps the patterns it stores.
void DropUnavailablePattern(COutlines& object)
{
    if (!IsPatternKind(object.m_stitchParam.m_nStitchKind) || !object.m_pDecorativeParams
        || RecordPatternsAvailable(*object.m_pDecorativeParams))
        return;
    object.m_stitchParam.m_nStitchKind = kObjectPlainFill;
    object.m_pDecorativeParams.reset();
    object.GetParamsRecord(object.Style(), object.ObjectType(), 1, 0);
}

bool IsColumnLike(const COutlines& object, int type)
{
    return object.IsColumnObject() || type == ObjectTypeCode::kLettering || type == ObjectTypeCode::kLetter;
}

void ExchangeWalkValues(bool toStyle, CStitchParam& p, CSGStitchLineParams& walk)
{
    Pair(toStyle, p.m_nStitchKind, walk.Type);
    Pair(toStyle, p.m_dStitchLength, walk.StLength);
    Pair(toStyle, p.m_dDensity, walk.BeanThickness);
    Pair(toStyle, p.m_nRetrace, walk.Retrace);
    Pair(toStyle, p.m_dRetraceOffset, walk.RetraceOffset);
    PairBit(toStyle, p.m_nFlags, StitchFlag::kCurveCompensation, walk.CurveCompensation);
}

void ExchangeFillValues(bool toStyle, const COutlines& object, int type, CStitchParam& p, CSGFillParams& fill)
{
    const bool complexFill = type == ObjectTypeCode::kComplexFill;
    Pair(toStyle, p.m_dDensity, fill.Density);
    Pair(toStyle, p.m_nNumOverlapLines, fill.NumOverlapLines);
    if (complexFill && toStyle) {
        fill.AllowInteriorEntryExit = p.m_bFillInteriorEntryExit;
    } else {
        Pair(toStyle, p.m_bAllowInteriorEntryExit, fill.AllowInteriorEntryExit);
        if (complexFill)
            p.m_bFillInteriorEntryExit = fill.AllowInteriorEntryExit;
    }
    if (complexFill || object.IsColumnObject()) {
        PairBit(toStyle, p.m_nFlags, StitchFlag::kTrapunto, fill.Trapunto);
        PairBit(toStyle, p.m_nFlags, StitchFlag::kTraceTrapuntoBorder, fill.TraceTrapuntoBorder);
    }
    if (toStyle) {
        fill.SatinValue = p.m_bUseSatinValue2 ? p.m_dSatinValue2 : p.m_dSatinValue;
        if (p.m_bUseSatinValue2 && fill.StitchType == kStyleSatin)
            fill.StitchType = kStyleFill;
    } else {
        p.m_dSatinValue = p.m_dSatinValue2 = fill.SatinValue;
    }
    if (!IsColumnLike(object, type))
        return;
    Pair(toStyle, p.m_bShortStitch, fill.ShortStitch);
    Pair(toStyle, p.m_bAutoDensity, fill.AutoDensity);
    for (std::size_t i = 0; i < p.m_autoDensityTable.size(); ++i)
        Pair(toStyle, p.m_autoDensityTable[i], fill.AutoDensityTable[i]);
    Pair(toStyle, p.m_dAutoDensityPercent, fill.AutoDensityTable[CSGFillParams::kAutoDensityPercentEntry]);
}

/// Complex fills know no "none" underlay of type 0: they write it as the fill underlay.
int ComplexUnderlayFromStyle(int styleType)
{
    if (styleType == CSGUnderlayParams::kCenterWalk || styleType == kComplexUnderlayNone)
        return kComplexUnderlayNone;
    return styleType == kComplexUnderlayEdge ? kComplexUnderlayEdge : 0;
}

void ExchangeUnderlay(bool toStyle, bool complexFill, int& type, int& widthKind, CStitchParam::UnderlayValues& values,
    CSGUnderlayParams& underlay)
{
    if (toStyle)
        underlay.Type = complexFill && type == 0 ? CSGUnderlayParams::kFillUnderlay : type;
    else
        type = complexFill ? ComplexUnderlayFromStyle(underlay.Type) : underlay.Type;
    Pair(toStyle, widthKind, type == CSGUnderlayParams::kEdgeWalk ? underlay.WidthTypeEdgeWalk : underlay.WidthType);
    if (!complexFill)
        Pair(toStyle, values[CStitchParam::kUnderlayWidthPercent], underlay.WidthPct);
    Pair(toStyle, values[CStitchParam::kUnderlayBorderMargin], underlay.BorderMargin);
    Pair(toStyle, values[CStitchParam::kUnderlayStitchLength], underlay.StLength);
    Pair(toStyle, values[CStitchParam::kUnderlaySpacing], underlay.Density);
    Pair(toStyle, values[CStitchParam::kUnderlayAngle], underlay.Angle);
}

void ExchangeStitchLineValues(bool toStyle, CStitchParam& p, CSGStitchParams& params)
{
    CSGFillParams& fill = params.MainFill;
    if (toStyle)
        fill.PartitionSequence = p.m_partitionSequence;
    else
        p.m_partitionSequence = fill.PartitionSequence;
    Pair(toStyle, p.m_nNumPartLines, fill.NumPartLine);
    Pair(toStyle, p.m_dPartLineAngle, fill.PartLineAngle);
    Pair(toStyle, p.m_dMinLineStitchLength, fill.MinLineStitchLength);
    Pair(toStyle, p.m_dStitchLength, fill.StLength);
    Pair(toStyle, p.m_shortStitch.m_nShortStitchScale, fill.ShortStitchScale);
    Pair(toStyle, p.m_shortStitch.m_nShortStitchThreshold, fill.ShortStitchThreshold);
    Pair(toStyle, p.m_shortStitch.m_dShortStitchWidthThreshold, fill.ShortStitchWidthThreshold);
    CSGPullCompParams& pull = params.PullCompensation;
    Pair(toStyle, p.m_dXPullComp, pull.XPullComp);
    Pair(toStyle, p.m_dYPullComp, pull.YPullComp);
    Pair(toStyle, p.m_dXPullOffset, pull.XPullOffset);
    Pair(toStyle, p.m_dYPullOffset, pull.YPullOffset);
    Pair(toStyle, p.m_dMaxPullComp, pull.MaxPullComp);
    Pair(toStyle, p.m_dMinColWidth, pull.MinColWidth);
    Pair(toStyle, p.m_dMaxColWidth, pull.MaxColWidth);
    Pair(toStyle, p.m_bSmallColumnPullComp, pull.SmallColumnPullComp);
    Pair(toStyle, p.m_dSmallColumnWidth, pull.SmallColumnWidth);
    Pair(toStyle, p.m_dSmallColumnPullScale, pull.SmallColumnPullScale);
    Pair(toStyle, p.m_filter.m_dMinStitchLength, params.StitchFilter.MinStitchLength);
    Pair(toStyle, p.m_filter.m_dMaxStitchLength, params.StitchFilter.MaxStitchLength);
    Pair(toStyle, p.m_bRandomFill, fill.RandomFill);
    Pair(toStyle, p.m_nRandomFillType, fill.RandomFillType);
    Pair(toStyle, p.m_dRandomFillFactor, fill.RandomFillFactor);
}

} // namespace

CStyleDefaults& COutlines::Style()
{
    if (!m_style)
        m_style = std::make_unique<CStyleDefaults>();
    return *m_style;
}

const CStyleDefaults& COutlines::Style() const
{
    if (!m_style)
        m_style = std::make_unique<CStyleDefaults>();
    return *m_style;
}

void COutlines::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    const bool out = toStyle != 0;
    if (!skipColors)
        ExchangeStyleColor(style, objectType, out);
    CStitchParam& p = m_stitchParam;
    const bool walk = objectType == ObjectTypeCode::kWalk || objectType == ObjectTypeCode::kDecorativeWalk;
    if (walk) {
        ExchangeWalkValues(out, p, style.Params.StitchLine);
    } else if (objectType != ObjectTypeCode::kOutlineGroup) {
        CSGFillParams& fill = style.Params.MainFill;
        const bool complexFill = objectType == ObjectTypeCode::kComplexFill;
        if (out) {
            fill.StitchType = FillKindToStyle(p.m_nStitchKind);
            PatternKindToStyle(p.m_nStitchKind, m_pDecorativeParams.get(), fill);
            if (!complexFill)
                PatternRecordToStyle(p.m_nStitchKind, m_pDecorativeParams.get(), style);
        } else {
            p.m_nStitchKind = FillKindFromStyle(fill.StitchType, complexFill);
            if (!complexFill)
                TakePatternKindFromStyle(style, m_pDecorativeParams, p.m_nStitchKind);
        }
        ExchangeFillValues(out, *this, objectType, p, fill);
        if (complexFill || IsColumnLike(*this, objectType)) {
            ExchangeUnderlay(
                out, complexFill, p.m_nUnderlay1Type, p.m_nUnderlay1Width, p.m_underlay1, style.Params.PrimaryUnderlay);
            ExchangeUnderlay(out, complexFill, p.m_nUnderlay2Type, p.m_nUnderlay2Width, p.m_underlay2,
                style.Params.SecondaryUnderlay);
        }
        ExchangeStitchLineValues(out, p, style.Params);
        ExchangeEffects(style, out);
    }
    ExchangeTieAndView(style, out);
}

void COutlines::ExchangeEffects(CStyleDefaults& style, bool toStyle)
{
    CSGCustDensParams& density = *style.GetEffectsParams()->CustDens;
    CSGFillParams& fill = style.Params.MainFill;
    if (toStyle) {
        // An object without effects of its own leaves the style's record as it stands: objects made from a
        // style keep their effects there until the record comes back to them.
        if (m_pEffects)
            m_pEffects->ExchangeWithStyle(density, fill, true);
        return;
    }
    const bool anyOn = density.CustomDensity != 0 || fill.RandomEdge != 0;
    if (!m_pEffects && !anyOn)
        return;
    if (!m_pEffects)
        m_pEffects = std::make_unique<CSpecialEffects>();
    m_pEffects->ExchangeWithStyle(density, fill, false);
    // The generator reads the random edge from the stitch record.
    constexpr auto kSides = static_cast<int>(CSpecialEffects::kRandomEdgeSides);
    m_stitchParam.m_nFlags = (m_stitchParam.m_nFlags & ~kSides) | (static_cast<int>(m_pEffects->m_nFlags) & kSides);
    BindEffects();
}

void COutlines::ExchangeStyleColor(CStyleDefaults& style, int objectType, bool toStyle)
{
    CColorInfo& styled = style.Color;
    const bool perColour = IsColumnObject() || (objectType == ObjectTypeCode::kOutlineGroup && !IsVectorObject());
    if (!perColour) {
        if (toStyle && m_colorInfo.m_nColorIndex != -1)
            styled.Copy(m_colorInfo);
        else if (!toStyle && styled.m_nColorIndex != -1) {
            SetColorInfo(&styled, 0);
            if (styled.GetNeedlePattern())
                SetNeedlePattern(styled.GetNeedlePattern(), 0);
        }
        return;
    }
    // The colours that count are the used ones, or all of them when none is marked.
    const bool anyUsed = CountUsedColors() > 0;
    bool first = true;
    for (int number = 0; number < GetColorCount(); ++number) {
        if (anyUsed && !IsColorUsed(number))
            continue;
        CColorInfo* colour = GetColorInfo(number);
        if (!colour)
            continue;
        if (!toStyle) {
            if (styled.m_nColorIndex != -1)
                SetColorInfo(&styled, number);
            continue;
        }
        if (first) {
            styled.Copy(*colour);
            first = false;
        } else if (!colour->IsEqual(styled)) {
            styled.m_nColorIndex = -1;
            styled.m_nCode = 0;
            styled.m_strType.clear();
            styled.m_strName.clear();
        }
    }
}

void COutlines::ExchangeTieAndView(CStyleDefaults& style, bool toStyle)
{
    CStyleLockParams& lock = *style.GetTieParams();
    if (toStyle) {
        lock.TieInParams = m_tieIn;
        lock.TieOffParams = m_tieOff;
        // "TieIn" and "TieOff" stand for any of the lock bits that ask for the tie.
        lock.TieIn = (m_nLockFlags & LockFlag::AnyTieIn) ? 1 : 0;
        lock.TieOff = (m_nLockFlags & LockFlag::AnyTieOff) ? 1 : 0;
    } else {
        m_tieIn = lock.TieInParams;
        m_tieOff = lock.TieOffParams;
        const auto setBit
            = [this](int bit, bool on) { m_nLockFlags = on ? (m_nLockFlags | bit) : (m_nLockFlags & ~bit); };
        setBit(LockFlag::TieIn, lock.TieIn != 0);
        setBit(LockFlag::TieOff, lock.TieOff != 0);
    }
    PairBit(toStyle, m_nLockFlags, LockFlag::AutoTie, lock.AutoTie);
    PairBit(toStyle, m_nLockFlags, LockFlag::AutoTrim, lock.AutoTrim);
    Pair(toStyle, m_nWhenToTie, lock.WhenToLock);
    Pair(toStyle, m_nLockLength, lock.AutoTieLength);
    Pair(toStyle, m_nTrimLength, lock.AutoTrimLength);

    CStyleViewParams& view = *style.GetViewParams();
    Pair(toStyle, m_bShowWireframePoints, view.ShowWireframePoints);
    Pair(toStyle, m_bShowWireframeLines, view.ShowWireframeLines);
    Pair(toStyle, m_bShowExpandedPoints, view.ShowExpandedPoints);
    Pair(toStyle, m_bShowConnectors, view.ShowConnectors);
    Pair(toStyle, m_bShowStitches, view.ShowStitches);
    Pair(toStyle, m_stitchParam.m_dTravelLength, style.Params.MainFill.TravelLength);
}

std::string COutlines::StyleGroupName() const
{
    const int type = ObjectType();
    if (type == ObjectTypeCode::kWalk)
        return "Walk";
    if (IsColumnObject() || type == ObjectTypeCode::kOutlineGroup)
        return kColumnStyleGroup;
    if (type == ObjectTypeCode::kLettering)
        return "Lettering";
    return GetKindName();
}

void COutlines::SetParamsFromStyle(CStyleDefaults* style, int mode)
{
    constexpr int kApplyAndRegenerate = 0;
    constexpr int kApplyOnly = 10;
    if (!style)
        return;
    const int type = ObjectType();
    const bool applyGroup = mode == kApplyAndRegenerate || mode == kApplyOnly;
    if (!applyGroup)
        GetParamsRecord(*style, type, 0, 0);
    CStyleDefaults& own = Style();
    GetParamsRecord(own, type, 1, 0);
    if (applyGroup && type == ObjectTypeCode::kLettering)
        for (COutlines* letter : m_letters)
            letter->SetParamsFromStyle(style, kApplyAndRegenerate);
    const std::string group = StyleGroupName();
    if ((applyGroup || style->ApplyAll) && !group.empty()) {
        const std::string previousName = own.FabricStyleName;
        own.ApplyGroup(*style, group, false, true);
        if (own.FabricStyleName != previousName)
            SetNameParam(own.FabricStyleName);
        if (mode == kApplyAndRegenerate) {
            GetParamsRecord(own, type, 0, 0);
            DropUnavailablePattern(*this);
            CalcWireframeAt({}, kRecalculate);
            GenerateStitches(1);
        }
    }
    GetParamsRecord(own, type, 0, 0);
    DropUnavailablePattern(*this);
}

void COutlines::AdoptDefaultStyle(const CStyleDefaults& style)
{
    CStyleDefaults& own = Style();
    own = style;
    GetParamsRecord(own, ObjectType(), 1, 0);
}

void COutlines::SerializeStyleElement(CXArchive& ar, const std::string& group)
{
    if (!ar.ObjectBegin("Style"))
        return;
    CStyleDefaults& style = Style();
    const int type = ObjectType();
    if (ar.IsStoring())
        GetParamsRecord(style, type, 1, 0);
    if (ar.HasOption(kStyleKeysOption))
        ExchangeInitialStyle(ar, style);
    {
        CPropManager manager;
        manager.SetArchive(&ar);
        style.ExchangeProperties(
            manager, ar.IsStoring() ? CStyleDefaults::kDefine : CStyleDefaults::kApply, group, 0, nullptr);
        // The fill group leaves out the corner settings unless every key is taken; a column keeps its corners
        // there, so they go beside the group under the keys the single line uses.
        if (IsColumnObject() && group == kColumnStyleGroup && manager.KeyFilterMode() != kKeyFilterAll) {
            const bool defining = manager.IsDefining();
            manager.SetDefining(ar.IsStoring());
            manager.BeginGroup(kCornerPage, true);
            ExchangeCornerParams(manager, style.GetCapMiterParams()->CapMiter, kCornerSection);
            manager.SetDefining(defining);
        }
        manager.SetSection("");
    }
    ExchangeStyleExtras(ar);
    ar.ObjectEnd();
    if (ar.IsLoading())
        GetParamsRecord(style, type, 0, 0);
}

void TakeStoredPatternLayout(CStyleDefaults& style, int objectType)
{
    const bool patternKinds = objectType != ObjectTypeCode::kWalk && objectType != ObjectTypeCode::kOutlineGroup
        && objectType != ObjectTypeCode::kComplexFill && objectType != ObjectTypeCode::kDecorativeWalk;
    const CSGFillParams& fill = style.Params.MainFill;
    if (!patternKinds || (fill.StitchType != kStyleDecorative && fill.StitchType != kStyleSequin))
        return;
    PatternRecordOf(style).m_nSubType = fill.DecorativeStitchMode == CSGFillParams::kDecorativeEdgeFill
        ? CDecorativeParams::kEdgeFillSubType
        : CDecorativeParams::kFillSubType;
}

void ExchangeStyleReference(CXArchive& ar, const std::string& key, CStyleDefaults& style)
{
    std::string stored = key;
    if (ar.IsStoring()) {
        if (!stored.empty())
            ar.Attribute("InitFrom", stored);
        return;
    }
    ar.Attribute("InitFrom", stored);
    if (const CPrjDefaults* defaults = ar.GetProjectDefaults(); defaults && !stored.empty())
        style.ApplyGroup(defaults->DefaultStyle, stored, false, true);
}

void COutlines::ExchangeInitialStyle(CXArchive& ar, CStyleDefaults& style)
{
    ExchangeStyleReference(ar, GetStyleKey(), style);
}

void COutlines::ExchangeStyleExtras(CXArchive&)
{
}

} // namespace corvantia
