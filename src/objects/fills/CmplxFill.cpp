#include "objects/fills/CmplxFill.h"
#include "objects/columns/CmplxSatin.h"

#include "objects/core/NewObjectColor.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kDefaultStitchLength = 60.0;
constexpr double kDefaultDensity = 3.0;
constexpr int kDefaultPartitions = 4;
constexpr double kDefaultLineAngle = 90.0;
constexpr double kFullPercentage = 100.0;
/// Secondary underlay of a new fill: off, with these values when switched on.
constexpr double kSecondaryStitchLength = 10.0;
constexpr double kSecondaryBorderMargin = 24.0;
constexpr double kSecondarySpacing = 20.0;
constexpr double kSecondaryAngle = 45.0;
/// The smallest change of the fill angle, in degrees, that turns the direction line.
constexpr double kAngleTolerance = 0.5;
/// Capability bit of an object stitched as a fill, and those of one stitched as complex columns or a walk.
constexpr std::uint64_t kFillCapability = 0x20;
constexpr std::uint64_t kComplexColumnCapabilities = 0x20010;
constexpr std::uint64_t kComplexWalkCapability = 2;
/// `UseComplexSatin` keeps the companion's kind.
constexpr int kKeepSatinKind = -1;
/// The stitch subtype of a companion sewn as a walk.
constexpr int kWalkSubtype = 1;
constexpr int kRecalculate = 4;
/// Parameter flag that switches the decorative effects of a pattern fill on.
constexpr int kDecorativeEffectsFlag = 0x20;
/// The effects flag of the defaults that switches a new fill's underlays off.
constexpr std::uint32_t kEffectsUnderlayOffBit = 0x8;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

const CRuntimeClass CCmplxFill::classRecord{"CCmplxFill", VersionableSchema | CCmplxFill::CurrentSchema,
    &CreateInstance<CCmplxFill>, &COutlines::classRecord, CCmplxFill::DownLevelSchemas};

const CRuntimeClass* CCmplxFill::GetRuntimeClass() const
{
    return &classRecord;
}

CCmplxFill::CCmplxFill() : COutlines(ObjectTypeCode::kComplexFill)
{
    InitFill();
    CStitchParam& p = m_stitchParam;
    p.m_dStitchLength = kDefaultStitchLength;
    p.m_dDensity = kDefaultDensity;
    p.m_nNumPartLines = kDefaultPartitions;
    p.m_partitionSequence = {0, 1, 2, 3, 9, 9, 9, 9};
    p.m_dPartLineAngle = kDefaultLineAngle;
    p.m_nStitchKind = kStandardFill;
    p.m_nUnderlay1Type = -1;
    p.m_nUnderlay2Type = -1;
    p.m_underlay2[CStitchParam::kUnderlayStitchLength] = kSecondaryStitchLength;
    p.m_underlay2[CStitchParam::kUnderlayBorderMargin] = kSecondaryBorderMargin;
    p.m_underlay2[CStitchParam::kUnderlaySpacing] = kSecondarySpacing;
    p.m_underlay2[CStitchParam::kUnderlayAngle] = kSecondaryAngle;
    ValidateStitchType();
}

CCmplxFill::CCmplxFill(const CPrjDefaults* defaults) : CCmplxFill()
{
    if (!defaults)
        return;
    InitFromDefaults(*defaults);
    TakeCurrentColor(*this, *defaults);
}

CCmplxFill::~CCmplxFill()
{
    ReleasePattern();
    // The direction ends designate guide points once the first guide has them; only own ends are freed here.
    m_pDirectionStart = nullptr;
    m_pDirectionEnd = nullptr;
}

void CCmplxFill::InitFill()
{
    m_stitchParam.m_dLegacyPullComp = kFullPercentage;
    m_nStage = kStageOutline;
    m_bOutlineChanged = 1;
    m_nDirectionKind = kStraightDirection;
    m_nDefaultsIndex = -1;
    m_nDigitizedCount = 0;
    m_bBoundsValid = 0;
    m_stitchParam.m_nUnderlay2Type = -1;
}

void CCmplxFill::InitFromDefaults(const CPrjDefaults& d)
{
    CStitchParam& p = m_stitchParam;
    p.m_bUseSatinValue2 = d.AutoSplit;
    p.m_dSatinValue2 = d.AutoSplitLength;
    p.m_dStitchLength = d.FillStitchLength;
    p.m_dDensity = d.FillDensity;
    p.m_dLegacyPullComp = d.FillStitchLengthPercent;
    p.m_nNumPartLines = d.FillNumPartitions;
    p.m_dPartLineAngle = d.FillAngle;
    std::copy(d.FillPartitionSequence.begin(), d.FillPartitionSequence.end(), p.m_partitionSequence.begin());
    p.m_nUnderlay1Type = d.Underlay1Type;
    p.m_underlay1[CStitchParam::kUnderlayStitchLength] = d.Underlay1StitchLength;
    p.m_underlay1[CStitchParam::kUnderlayBorderMargin] = d.Underlay1BorderMargin;
    p.m_underlay1[CStitchParam::kUnderlaySpacing] = d.Underlay1Density;
    p.m_underlay1[CStitchParam::kUnderlayAngle] = d.Underlay1Angle;
    p.m_nUnderlay2Type = d.Underlay2Type;
    p.m_underlay2[CStitchParam::kUnderlayStitchLength] = d.Underlay2StitchLength;
    p.m_underlay2[CStitchParam::kUnderlayBorderMargin] = d.Underlay2BorderMargin;
    p.m_underlay2[CStitchParam::kUnderlaySpacing] = d.Underlay2Density;
    p.m_underlay2[CStitchParam::kUnderlayAngle] = d.Underlay2Angle;
    std::unique_ptr<CCustomID> patternId;
    p.m_nStitchKind = d.GetFillPatternType(&patternId);
    m_pPatternId = std::move(patternId);
    p.m_dLegacyEdgeWidth = d.CustomPatternValue1;
    p.m_dValue8 = d.CustomPatternValue2;
    p.m_nFlags = d.FillFlag1;
    // The defaults' fill effects come along while the parameter flags ask for any.
    m_pEffects.reset();
    if (p.m_nFlags != 0) {
        m_pEffects = std::make_unique<CSpecialEffects>(d.FillEffects);
        m_pEffects->m_nFlags = d.FillEffects.m_nFlags;
    }
    p.m_pEffectCurve = m_pEffects ? &m_pEffects->GetCurve() : nullptr;
    p.m_dEdgeWidth = m_pEffects ? m_pEffects->GetEdgeWidth() : 0.0;
    if (p.m_nStitchKind == kPatternFill)
        p.m_dDensity = d.CustomPatternDensity;
    if (p.m_nStitchKind == kDecorativeFill || p.m_nStitchKind == kSequinFill) {
        PatternWidth() = d.DecorativeFillValue1;
        PatternHeight() = d.DecorativeFillValue2;
        p.m_dDensity = d.DecorativeFillDensity;
        p.m_dStitchLength = d.DecorativeFillStitchLength;
        p.m_nFlags = d.DecorativeFillFlag ? p.m_nFlags | kDecorativeEffectsFlag : p.m_nFlags & ~kDecorativeEffectsFlag;
    }
    if (d.FillEffects.m_nFlags & kEffectsUnderlayOffBit)
        p.m_nFlags |= kUnderlayOffFlag;
    ApplyPatternDefaults(&d, p.m_nStitchKind);
    if (d.FillSelection >= 0)
        m_nDefaultsIndex = d.FillSelection;
}

void CCmplxFill::ReloadLibraryPattern()
{
    if (m_stitchParam.m_nStitchKind == kPatternFill)
        LoadPatternFill();
    else if (m_stitchParam.m_nStitchKind == kDecorativeFill)
        LoadDecorativePattern(false);
}

int CCmplxFill::ObjectType() const
{
    return ObjectTypeCode::kComplexFill;
}

void CCmplxFill::AddStitchCounts(const StitchCounters& counters)
{
    const auto count = static_cast<std::size_t>(std::max(GetStitchCount(), 0));
    StitchCounters::Add(counters.total, count);
    if (!HasActiveComplexSatin())
        StitchCounters::Add(counters.fill, count);
    else if (m_pComplexSatin->StitchParam().m_nStitchKind == kWalkSubtype)
        StitchCounters::Add(counters.walk, count);
    else
        StitchCounters::Add(counters.column, count);
}

int CCmplxFill::IsColumnOrFill() const
{
    return HasActiveComplexSatin() ? 1 : 0;
}

bool CCmplxFill::HasActiveComplexSatin() const
{
    return m_pComplexSatin && m_pComplexSatin->IsActive();
}

bool CCmplxFill::UseComplexSatin(bool create, const CPrjDefaults* defaults, int satinKind)
{
    if (!m_pComplexSatin) {
        if (!create)
            return false;
        m_pComplexSatin = std::make_unique<CCmplxSatin>(this, defaults);
        m_pComplexSatin->m_nDigitizingState = m_nDigitizingState;
    }
    if (satinKind != kKeepSatinKind && satinKind != m_pComplexSatin->GetKind()) {
        m_pComplexSatin->SetKind(satinKind);
        InvalidateComplexSatin();
    }
    ValidateStitchType();
    return true;
}

void CCmplxFill::InvalidateComplexSatin()
{
    if (!m_pComplexSatin)
        return;
    m_pComplexSatin->DeletePieces();
    m_pComplexSatin->SetBuilt(false);
    m_pComplexSatin->FreeInterpreter();
}

void CCmplxFill::DropComplexSatin()
{
    m_pComplexSatin.reset();
    ValidateStitchType();
}

std::vector<std::unique_ptr<COutlines>> CCmplxFill::TakeComplexSatinObjects()
{
    if (!HasActiveComplexSatin())
        return {};
    if (!m_pComplexSatin->IsBuilt())
        GenerateStitches(1);
    if (!HasActiveComplexSatin())
        return {};
    std::vector<std::unique_ptr<COutlines>> objects = m_pComplexSatin->TakePieces();
    const CColorInfo colour = GetColorInfoCopy();
    for (const std::unique_ptr<COutlines>& object : objects) {
        object->SetColorInfo(&colour, 0);
        object->SetTransformation(nullptr);
        object->CalcWireframeAt({}, kRecalculate);
        object->GenerateStitches(1);
    }
    return objects;
}

std::uint64_t CCmplxFill::GetCapabilities() const
{
    if (!HasActiveComplexSatin())
        return GetCapabilities2() | kFillCapability;
    return GetCapabilities2()
        | (m_pComplexSatin->GetKind() == SatinKind::kColumns ? kComplexColumnCapabilities : kComplexWalkCapability);
}

void CCmplxFill::ValidateStitchType()
{
    const int kind = HasActiveComplexSatin() ? m_pComplexSatin->GetKind() : SatinKind::kComplexFill;
    const bool column = kind == SatinKind::kColumns || kind == SatinKind::kLetter;
    const std::string text = LookupText(kind == SatinKind::kComplexFill ? FillTextId::ComplexFill
            : column                                                    ? FillTextId::ComplexColumn
                                                                        : FillTextId::ComplexWalk);
    m_strName = m_nNumber >= 0 ? "#" + std::to_string(m_nNumber) + " " + text : text;
}

std::vector<CCmplxFillOutline*> CCmplxFill::GetOutlines() const
{
    std::vector<CCmplxFillOutline*> outlines;
    if (!m_pRootFillOutline)
        return outlines;
    outlines.push_back(m_pRootFillOutline.get());
    for (const auto& child : m_pRootFillOutline->ChildOutlines())
        if (child->GetOutlineKind() == OutlineType::kHole)
            outlines.push_back(child.get());
    return outlines;
}

int CCmplxFill::GetFillOutlineCount() const
{
    return m_pRootFillOutline ? 1 + static_cast<int>(m_pRootFillOutline->ChildOutlines().size()) : 1;
}

DigitizePoint* CCmplxFill::GetFirstPoint()
{
    return m_pRootFillOutline ? m_pRootFillOutline->MainPoints().front() : nullptr;
}

void CCmplxFill::SetEntryPoint(const CPoint2D& position)
{
    if (m_pEntryPoint)
        m_pEntryPoint->SetPoint(position);
    else
        SetSpecialPoint(position, kStageEntry);
}

void CCmplxFill::SetExitPoint(const CPoint2D& position)
{
    if (m_pExitPoint)
        m_pExitPoint->SetPoint(position);
    else
        SetSpecialPoint(position, kStageExit);
}

void CCmplxFill::SetSpecialPoint(const CPoint2D& position, int kind)
{
    if (kind < kStageExit || kind > kStageDirectionEnd)
        return;
    auto point = std::make_unique<DigitizePoint>(position, static_cast<short>(kind));
    if (kind == kStageDirectionStart)
        m_pDirectionStart = point.get();
    else if (kind == kStageDirectionEnd)
        m_pDirectionEnd = point.get();
    OwnedSpecialPoint(kind) = std::move(point);
}

double CCmplxFill::GetFillAngle(bool radians) const
{
    if (!m_pDirectionStart || !m_pDirectionEnd)
        return 0.0;
    const CPoint2D d = m_pDirectionEnd->GetPoint() - m_pDirectionStart->GetPoint();
    const double angle = d.x == 0.0 && d.y == 0.0 ? 0.0 : std::atan2(d.y, d.x);
    if (radians)
        return angle;
    double degrees = 90.0 - Degrees(angle);
    if (degrees < 0.0)
        degrees += 360.0;
    if (degrees > 180.0)
        degrees -= 180.0;
    return degrees;
}

void CCmplxFill::SetFillAngle(double degrees)
{
    if (!m_pDirectionStart || !m_pDirectionEnd || std::abs(GetFillAngle(false) - degrees) < kAngleTolerance)
        return;
    const CPoint2D start = m_pDirectionStart->GetPoint();
    const CPoint2D d = m_pDirectionEnd->GetPoint() - start;
    const double length = std::hypot(d.x, d.y);
    const double theta = std::numbers::pi / 2.0 - degrees * std::numbers::pi / 180.0;
    m_pDirectionEnd->SetPoint(start + CPoint2D(std::cos(theta), std::sin(theta)) * length);
}

} // namespace corvantia
