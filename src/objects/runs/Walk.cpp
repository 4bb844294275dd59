/*
 * Sets up a running-stitch object from built-in values or project defaults, names it after its
 * stitch kind, and answers basic questions about its points and its equality with another run.
 * Construction first resets the run's fields, then a defaults set may overwrite them, and kind and
 * name are settled after that. The stitch values live in the parameter record under general names,
 * so its density holds the bean passes and its value 7 the longest stitch. Entry and exit points
 * hold a marker coordinate until they are placed, and the integer setters leave such points alone.
 */
#include "objects/runs/Walk.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/runs/RunTexts.h"
#include "platform/text/StringTable.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/TieParams.h"

#include <tuple>

namespace corvantia {

namespace {

/// Schemas written for the older program versions 0 to 6.
constexpr std::uint16_t kWalkDownLevel[] = {4, 5, 8, 8, 10, 10, 10};

constexpr std::uint64_t kRunCapability = 2;
constexpr int kFullSpacing = 100;

/// The text of each run kind: a prompt, a line feed and the object name.
int KindTextId(int kind)
{
    // Decorative and sequin runs share one text, and a kind outside the known ones reads as a
    // normal run.
    switch (kind) {
    case WalkKind::kBean:
        return TextId::WalkBean;
    case WalkKind::kDecorative:
    case WalkKind::kSequin:
        return TextId::WalkDecorative;
    case WalkKind::kJump:
        return TextId::WalkJump;
    default:
        return TextId::WalkNormal;
    }
}

std::string AfterLastLineFeed(const std::string& text)
{
    // A text of "Pick points", a line feed and "Run" gives "Run". A text without a line feed comes
    // back whole, and one that ends in a line feed gives an empty name.
    const std::size_t lineFeed = text.rfind('\n');
    return lineFeed == std::string::npos ? text : text.substr(lineFeed + 1);
}

/// How many pattern objects the run's walk decorative record holds.
std::size_t PatternCount(const CWalk& walk)
{
    // Checks before asking for the record, so a run without a style or record counts 0, the same
    // as one whose record is empty.
    const std::unique_ptr<CStyleDefaults>& style = walk.m_style;
    return style && style->HasWalkDecorativeParams() ? style->GetWalkDecorativeParams()->m_pattern.size() : 0;
}

} // namespace

const CRuntimeClass CWalk::classRecord{
    "CWalk", VersionableSchema | CWalk::CurrentSchema, &CreateInstance<CWalk>, &COutlines::classRecord, kWalkDownLevel};

const CRuntimeClass* CWalk::GetRuntimeClass() const
{
    return &classRecord;
}

CWalk::CWalk() : COutlines(ObjectTypeCode::kWalk)
{
    SetRunDefaults();
    ValidateStitchType();
}

CWalk::CWalk(const CPrjDefaults* defaults) : COutlines(ObjectTypeCode::kWalk, defaults)
{
    // The reset must come first, because InitFromDefaults returns at once on null defaults and
    // does not set every field.
    SetRunDefaults();
    InitFromDefaults(defaults, true);
}

CWalk::~CWalk()
{
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative)
        ReleasePatternInstance();
}

void CWalk::SetRunDefaults()
{
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_runFlag1 = 0;
    m_runFlag2 = 0;
    m_exitPoint = DigitizePoint(unset, kExitPointType);
    m_entryPoint = DigitizePoint(unset, kEntryPointType);
    m_bounds = CRect2D();
    m_bBoundsValid = 0;
    m_alwaysRecalcBounds = 0;
    m_pPatternId.reset();
    m_pUnderlayDefs.reset();
    m_ownedObjects.clear();
    m_generatedTravel = 0;
    m_patternWidthPercent = kFullPercent;
    m_patternHeightPercent = kFullPercent;

    CStitchParam& p = m_stitchParam;
    p.m_nRetrace = 0;
    p.m_dStitchLength = kDefaultStitchLength;
    p.m_dDensity = kDefaultBeanPasses;
    p.m_nValue7 = kDefaultMaxStitchLength;
    p.m_nStitchKind = WalkKind::kNormal;
}

void CWalk::InitFromDefaults(const CPrjDefaults* defaults, bool fromConstructor)
{
    if (!defaults)
        return;
    // An existing run first brings its style record's values in, so that what the defaults leave alone
    // keeps the record's value.
    if (!fromConstructor)
        GetParamsRecord(Style(), ObjectType(), 0, 0);
    const CSGStitchLineParams& walk = defaults->DefaultStyle.Params.StitchLine;
    CStitchParam& p = m_stitchParam;
    p.m_nValue7 = defaults->StitchParams.m_nValue7;
    p.m_nRetrace = walk.Retrace;
    p.m_dRetraceOffset = walk.RetraceOffset;
    m_patternWidthPercent = defaults->DecorativeWalkWidth;
    m_patternHeightPercent = defaults->DecorativeWalkHeight;
    p.m_dDensity = static_cast<double>(static_cast<unsigned>(walk.BeanThickness));
    // The kind must be in place before the pattern steps below, since IsPatternKind reads it from
    // the parameter record. The pattern identity is copied for a decorative run only.
    p.m_nStitchKind = defaults->GetWalkType();
    if (p.m_nStitchKind == WalkKind::kDecorative && defaults->WalkPatternId)
        m_pPatternId = std::make_unique<CCustomID>(*defaults->WalkPatternId);
    if (defaults->DecorativeParams && IsPatternKind()) {
        // A spacing of 0 in the defaults stands for the full pattern length.
        const CDecorativeParams& decorative = *defaults->DecorativeParams;
        CDecorativeParams& record = *Style().GetWalkDecorativeParams();
        record.m_nAutoAdjust = decorative.m_nAutoAdjust;
        record.m_nScalePercent = decorative.m_nScalePercent;
        m_decorative.layout.autoAdjust = decorative.m_nAutoAdjust;
        // The record above keeps the percentage as given, while the layout gets one it can use: 0
        // is stored as 0 but laid out at 100, and 60 stays 60 in both.
        m_decorative.layout.spacingPercent = decorative.m_nScalePercent > 0 ? decorative.m_nScalePercent : kFullSpacing;
    }
    // A jump run drops the retrace copied above, before ValidateStitchType would put the retrace
    // prefix in its name.
    if (p.m_nStitchKind == WalkKind::kJump)
        p.m_nRetrace = 0;
    p.m_dStitchLength = walk.StLength;
    // A new run takes on the default style; an existing one has the new values written into its
    // own style record, the opposite direction of the call at the top.
    if (fromConstructor)
        AdoptDefaultStyle(defaults->DefaultStyle);
    else
        GetParamsRecord(Style(), ObjectType(), 1, 0);
    ValidateStitchType();
}

void CWalk::ValidateStitchType()
{
    // Being a reference, it puts the correction into the parameter record itself: a kind of 109
    // becomes 104. SetWalkType and SetRetrace only store their value, so the name follows such a
    // change once this method runs again.
    int& kind = m_stitchParam.m_nStitchKind;
    if (kind < WalkKind::kNormal || kind > WalkKind::kSequin)
        kind = WalkKind::kNormal;
    std::string name = AfterLastLineFeed(LookupText(KindTextId(kind)));
    if (m_stitchParam.m_nRetrace)
        name = LookupText(TextId::RetracePrefix) + name;
    SetName(name);
}

int CWalk::IsClosed() const
{
    // The closed flag alone is not enough: a run with one point or none reports open even when
    // flagged.
    return m_bClosed && m_mainPoints.size() > 1 ? 1 : 0;
}

int CWalk::IsEditable() const
{
    return m_stitchParam.m_nStitchKind == WalkKind::kJump ? 0 : 1;
}

std::uint64_t CWalk::GetCapabilities() const
{
    return GetCapabilities2() | kRunCapability;
}

int CWalk::GetOutlineCount(int /*flags*/)
{
    return static_cast<int>(m_mainPoints.size());
}

void CWalk::AddStitchCounts(const StitchCounters& counters)
{
    StitchCounters::Add(counters.total, m_stitches.size());
    StitchCounters::Add(counters.walk, m_stitches.size());
}

void CWalk::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    COutlines::GetAllPointLists(list);
    // The base's points come first, then the entry and the exit point, even while unset, so a
    // caller that needs real positions must test them with IsSet. The pointers lead to members of
    // this run and are valid only while it lives.
    list.push_back(const_cast<DigitizePoint*>(&m_entryPoint));
    list.push_back(const_cast<DigitizePoint*>(&m_exitPoint));
}

bool CWalk::IsSet(const DigitizePoint& point)
{
    // One differing axis is enough: (32000, 5) counts as set, (32000, 32000) does not.
    return point.GetX() != kUnsetCoordinate || point.GetY() != kUnsetCoordinate;
}

void CWalk::SetEntryPointInt(int x, int y)
{
    // An unset point stays unset, which leaves its first placement to generation. Unlike
    // SetEntryPoint, which stores into the exit point, this moves the point of its own name.
    if (IsSet(m_entryPoint))
        m_entryPoint.SetPoint(CPoint2D(x, y));
}

void CWalk::SetExitPointInt(int x, int y)
{
    if (IsSet(m_exitPoint))
        m_exitPoint.SetPoint(CPoint2D(x, y));
}

bool CWalk::IsPatternKind() const
{
    const int kind = m_stitchParam.m_nStitchKind;
    return kind == WalkKind::kDecorative || kind == WalkKind::kSequin;
}

bool CWalk::Equals(const CXObject& other) const
{
    if (!COutlines::Equals(other))
        return false;
    const auto* walk = dynamic_cast<const CWalk*>(&other);
    if (!walk)
        return false;
    const auto samePoint = [](const DigitizePoint& a, const DigitizePoint& b) {
        return a.GetPoint() == b.GetPoint() && a.GetType() == b.GetType();
    };
    // The values are compared exactly, without a tolerance, so stitch lengths of 38.0 and 38.1
    // make two runs differ. A new run value takes part in the comparison only once it is listed
    // here.
    const auto values = [](const CWalk& w) {
        const CStitchParam& p = w.m_stitchParam;
        return std::tuple(p.m_nStitchKind, p.m_dStitchLength, p.m_nValue7, p.m_dDensity, p.m_nRetrace,
            p.m_dRetraceOffset, p.m_nFlags, w.m_patternWidthPercent, w.m_patternHeightPercent, w.m_generatedTravel);
    };
    // Two missing identities match, as do two with the same value; an identity on one side only
    // makes the runs differ.
    const bool sameId = (!m_pPatternId && !walk->m_pPatternId)
        || (m_pPatternId && walk->m_pPatternId && *m_pPatternId == *walk->m_pPatternId);
    const bool sameUnderlay = (!m_pUnderlayDefs && !walk->m_pUnderlayDefs)
        || (m_pUnderlayDefs && walk->m_pUnderlayDefs && *m_pUnderlayDefs == *walk->m_pUnderlayDefs);
    // Decorations and pattern objects are compared by their number, not by their contents.
    return samePoint(m_entryPoint, walk->m_entryPoint) && samePoint(m_exitPoint, walk->m_exitPoint) && sameId
        && sameUnderlay && values(*this) == values(*walk)
        && m_decorations.m_copies.size() == walk->m_decorations.m_copies.size()
        && PatternCount(*this) == PatternCount(*walk);
}

} // namespace corvantia
