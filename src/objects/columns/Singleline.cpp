/*
 * Keeps the state of a satin column drawn as one line: the position kind, the width and, for an
 * uneven split, the percentage on the right. The width is held twice, as a number and as the
 * distance between two optional width points; SetWidthPoint carries a change from the points to
 * the number, SetWidth from the number to the points. GetParamsRecord exchanges the three values
 * with the style record, and LeftShare and RightShare turn them into a distance for each side. The
 * object's name follows the position kind, so code that changes the kind calls UpdateName
 * afterwards.
 */
#include "objects/columns/Singleline.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Schemas written for the older program versions 0 to 6.
constexpr std::uint16_t kSinglelineDownLevel[] = {2, 3, 4, 4, 6, 6, 6};

/// The built-in texts that name single lines by their position kind.
constexpr int kCentreName = 32828;
constexpr int kLeftName = 32829;
constexpr int kRightName = 32831;
constexpr int kCustomName = 37020;
constexpr int kPlainName = 32802;

/// The custom split that a centred single line takes from the defaults.
constexpr double kCentreRatio = 0.5;
/// A requested width this close to the width points' distance leaves them where they are.
constexpr double kWidthTolerance = 0.5;
constexpr double kFullPercent = 100.0;

constexpr std::uint64_t kEditableOutlineCapability = 0x40;

int NameOfPosition(std::uint32_t position)
{
    switch (position) {
    case SinglelinePosition::kCentre:
        return kCentreName;
    case SinglelinePosition::kLeft:
        return kLeftName;
    case SinglelinePosition::kRight:
        return kRightName;
    case SinglelinePosition::kCustom:
        return kCustomName;
    // A kind outside the four gets the plain name; LeftShare and RightShare answer 0 for it.
    default:
        return kPlainName;
    }
}

} // namespace

const CRuntimeClass CSingleline::classRecord{"CSingleline", VersionableSchema | CSingleline::CurrentSchema,
    &CreateInstance<CSingleline>, &CColumn::classRecord, kSinglelineDownLevel};

const CRuntimeClass* CSingleline::GetRuntimeClass() const
{
    return &classRecord;
}

CSingleline::CSingleline() : CColumn(ObjectTypeCode::kSingleLineColumn, nullptr)
{
    InitCommon();
}

CSingleline::CSingleline(std::uint32_t position, const CPrjDefaults* defaults)
    : CColumn(ObjectTypeCode::kSingleLineColumn, defaults), m_nPosition(position)
{
    InitCommon();
    if (!defaults)
        return;
    InitFromPrjDefaults(defaults, true);
    // The position asked for, the project's width and corner switches: the style's record holds none of them
    // for the line being made.
    m_nPosition = position;
    // The detour through an unsigned integer makes the starting width a whole number.
    m_fWidth = static_cast<double>(static_cast<std::uint32_t>(defaults->SinglelineWidth));
    m_nCornerFlags = defaults->CapFlags;
    m_nCustomPercent = kDefaultCustomPercent;
    // A toStyle of 1 copies from the object into its style record, so this must follow the
    // assignments above; earlier it would store what InitFromPrjDefaults left behind.
    GetParamsRecord(Style(), ObjectType(), 1, 0);
    UpdateName();
}

CSingleline::~CSingleline() = default;

// Runs in the constructor body because UpdateName reads m_nPosition, and before any defaults are
// applied, so that an object made without defaults is set up as well.
void CSingleline::InitCommon()
{
    UpdateName();
    m_nDigitizeMode = SinglelineStage::kComplete;
    m_pWidthPoint1.reset();
    m_pWidthPoint2.reset();
}

std::unique_ptr<CSingleline> CSingleline::CreateForInput(std::uint32_t position, const CPrjDefaults& defaults)
{
    auto line = std::make_unique<CSingleline>(position, &defaults);
    // Only a centred request looks at the ratio; a custom one keeps the default 50 percent.
    if (position == SinglelinePosition::kCentre && defaults.SinglelineRatio != kCentreRatio) {
        line->m_nPosition = SinglelinePosition::kCustom;
        // Rounds to a whole percent: a ratio of 0.333 gives 33.3 + 0.5 = 33.8, cut to 33, which
        // leaves 67 percent for the left side.
        line->m_nCustomPercent = static_cast<int>(std::trunc(defaults.SinglelineRatio * kFullPercent + 0.5));
        line->UpdateName();
    }
    return line;
}

void CSingleline::UpdateName()
{
    SetNameFromResource(NameOfPosition(m_nPosition));
    MarkNameAsShadow();
}

// Placing a point destroys the one it replaces, so pointers obtained earlier from WidthPoint1,
// WidthPoint2 or GetAllPointLists must not be used afterwards.
void CSingleline::SetWidthPoint(const CPoint2D* position, int code)
{
    if (position && code == WidthPointKind::kFirst)
        m_pWidthPoint1 = std::make_unique<DigitizePoint>(*position, WidthPointKind::kFirst);
    else if (position && code == WidthPointKind::kSecond)
        m_pWidthPoint2 = std::make_unique<DigitizePoint>(*position, WidthPointKind::kSecond);
    // A new first point alone leaves m_fWidth as it was, even if a second point exists; the width
    // is measured when the second is placed or on a call without a position.
    if (position && code != WidthPointKind::kSecond)
        return;
    if (m_pWidthPoint1 && m_pWidthPoint2)
        m_fWidth = PointDistance(m_pWidthPoint1->GetPoint(), m_pWidthPoint2->GetPoint());
}

void CSingleline::SetWidth(double width)
{
    if (!m_pWidthPoint1 || !m_pWidthPoint2)
        return;
    const CPoint2D first = m_pWidthPoint1->GetPoint();
    const CPoint2D second = m_pWidthPoint2->GetPoint();
    const double distance = PointDistance(first, second);
    // Coinciding width points give no direction to scale along; they stay as they are.
    if (std::abs(width - distance) <= kWidthTolerance || distance == 0.0)
        return;
    ClearDirectionPoints(true);
    // The number is rounded while the points take the exact width: 20.3 stores 20 but sets the
    // points 20.3 apart.
    m_fWidth = std::floor(width + 0.5);
    // A placed line is as wide as its width points are apart where it is shown.
    const double shown = m_pTransformation
        ? PointDistance(m_pTransformation->TransformCopy(first), m_pTransformation->TransformCopy(second))
        : distance;
    if (shown == 0.0)
        return;
    // Scales along the existing direction with the first point fixed. If the points are 10 apart
    // and a placement shows them 20 apart, a width of 30 gives the factor 1.5: they end up 15
    // apart and are shown 30 apart.
    m_pWidthPoint2->SetPoint(first + (second - first) * (width / shown));
}

// For the four position kinds this and RightShare add up to the width: a custom 30 percent of
// width 20 gives 14 on the left and 6 on the right.
double CSingleline::LeftShare() const
{
    switch (m_nPosition) {
    case SinglelinePosition::kCentre:
        return m_fWidth * 0.5;
    case SinglelinePosition::kLeft:
        return m_fWidth;
    case SinglelinePosition::kRight:
        return 0.0;
    case SinglelinePosition::kCustom:
        return (1.0 - m_nCustomPercent / kFullPercent) * m_fWidth;
    default:
        return 0.0;
    }
}

double CSingleline::RightShare() const
{
    switch (m_nPosition) {
    case SinglelinePosition::kCentre:
        return m_fWidth * 0.5;
    case SinglelinePosition::kLeft:
        return 0.0;
    case SinglelinePosition::kRight:
        return m_fWidth;
    case SinglelinePosition::kCustom:
        return m_nCustomPercent / kFullPercent * m_fWidth;
    default:
        return 0.0;
    }
}

// A nonzero toStyle writes the object's values into the record, zero reads them back; the base
// class handles its own values first in both directions.
void CSingleline::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    CColumn::GetParamsRecord(style, objectType, toStyle, skipColors);
    CStyleCapMiterParams& rule = *style.GetCapMiterParams();
    if (toStyle) {
        rule.Type = static_cast<std::int32_t>(m_nPosition);
        rule.Width = m_fWidth;
        rule.CustomWidth = m_nCustomPercent;
        return;
    }
    m_nPosition = static_cast<std::uint32_t>(rule.Type);
    // The finite check comes first because converting NaN to int is undefined; the old percentage
    // then stays. Clamping keeps both shares from going negative: 130 becomes 100, which puts the
    // whole width on the right.
    if (std::isfinite(rule.CustomWidth))
        m_nCustomPercent = static_cast<int>(std::clamp(std::round(rule.CustomWidth), 0.0, kFullPercent));
    // The width points carry the width: they move when there are any. A damaged record's width is not taken.
    const bool usable = std::isfinite(rule.Width) && rule.Width >= 0.0;
    // SetWidth ignores differences of up to half a unit, so with points 20 apart a record width of
    // 20.4 changes neither the points nor m_fWidth.
    if (usable && m_pWidthPoint1 && m_pWidthPoint2)
        SetWidth(rule.Width);
    else if (usable)
        m_fWidth = rule.Width;
    UpdateName();
}

// A reflection swaps the left and right of the direction of travel, so the side has to change
// along with the geometry; a centred line is symmetric and needs nothing.
void CSingleline::MirrorAt(double x)
{
    if (m_nPosition == SinglelinePosition::kLeft || m_nPosition == SinglelinePosition::kRight) {
        m_nPosition = m_nPosition == SinglelinePosition::kLeft ? SinglelinePosition::kRight : SinglelinePosition::kLeft;
        UpdateName();
    } else if (m_nPosition == SinglelinePosition::kCustom) {
        // A 30 percent right share becomes 70. The kind stays custom, so the name needs no update.
        m_nCustomPercent = static_cast<int>(kFullPercent) - m_nCustomPercent;
    }
    CColumn::MirrorAt(x);
}

int CSingleline::GetOutlineCount(int /*flags*/)
{
    return static_cast<int>(m_mainPoints.size());
}

DigitizePoint* CSingleline::GetFirstPoint()
{
    return m_mainPoints.front();
}

std::uint64_t CSingleline::GetCapabilities() const
{
    const std::uint64_t capabilities = CColumn::GetCapabilities();
    // The bit is added only while the object has no letters.
    return GetLetterCount() == 0 ? capabilities | kEditableOutlineCapability : capabilities;
}

// Appends to the list without clearing it. The pointers refer to the object's own points, so
// changes made through them change the object, although the method is const.
void CSingleline::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    for (const auto& point : {m_pWidthPoint1.get(), m_pWidthPoint2.get()})
        if (point)
            list.push_back(point);
    list.push_back(const_cast<DigitizePoint*>(&m_EntryPoint));
    list.push_back(const_cast<DigitizePoint*>(&m_ExitPoint));
    for (DigitizePoint* point : m_mainPoints)
        list.push_back(point);
}

DigitizePointList* CSingleline::GetEditList(int kind)
{
    return kind == 0 ? &m_mainPoints : nullptr;
}

bool CSingleline::Equals(const CXObject& other) const
{
    const auto* line = dynamic_cast<const CSingleline*>(&other);
    if (!line || !CColumn::Equals(other))
        return false;
    // Two absent points count as equal, an absent and a present one do not; coordinates and the
    // width below are compared without tolerance.
    const auto samePoint = [](const DigitizePoint* a, const DigitizePoint* b) {
        return (!a && !b) || (a && b && a->GetPoint() == b->GetPoint() && a->GetType() == b->GetType());
    };
    return samePoint(m_pWidthPoint1.get(), line->m_pWidthPoint1.get())
        && samePoint(m_pWidthPoint2.get(), line->m_pWidthPoint2.get()) && m_nPosition == line->m_nPosition
        && m_fWidth == line->m_fWidth && m_nCustomPercent == line->m_nCustomPercent;
}

// The entries must cover each id that NameOfPosition can return, so a new position kind needs a
// text here too.
void RegisterSinglelineTexts()
{
    static constexpr TextEntry kTexts[] = {
        {kCentreName, "Digitize a satin column centred on one line\nSingle Line Center"},
        {kLeftName, "Digitize a satin column to the left of one line\nSingle Line Left"},
        {kRightName, "Digitize a satin column to the right of one line\nSingle Line Right"},
        {kCustomName, "Digitize a satin column split unevenly about one line\nSingle Line Custom"},
        {kPlainName, "Digitize a satin column along one line\nSingle Line"},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
