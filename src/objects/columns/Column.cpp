#include "objects/columns/Column.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/columns/ColumnProperties.h"
#include "objects/columns/Singleline.h"
#include "objects/columns/TransGuide.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/core/OutlineRects.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/DecorativePattern.h"
#include "platform/text/StringTable.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Schemas written for the older program versions 0 to 6; 0xFFFF leaves the column out.
constexpr std::uint16_t kColumnDownLevel[] = {0xFFFF, 1, 2, 2, 3, 4, 4};
/// The same for the digitised column kinds; at index 0 they write a plain object base part.
constexpr std::uint16_t kDigitizedColumnDownLevel[] = {1, 2, 2, 2, 4, 4, 4};

/// Column values that differ from the neutral stitch parameter record.
constexpr double kDensity = 4.2;
constexpr double kStitchLength = 38.0;
constexpr double kMinStitchLength = 4.0;
constexpr double kLegacyPullComp = 100.0;
constexpr double kUnderlayWidthPercent = 80.0;
constexpr double kUnderlayStitchLength = 30.0;
constexpr double kUnderlaySpacing = 10.1;
constexpr double kUnderlayAngle = 90.0;

constexpr int kHighestStitchKind = 7;
constexpr int kCustomEStitch = 6;
constexpr int kCustomEdgeFill = 7;

/// The built-in texts that name new columns.
constexpr int kColumn1Name = 32800;
constexpr int kColumn2Name = 32801;

constexpr std::uint64_t kColumnCapability = 0x20010;
constexpr std::uint64_t kTwoRailCapability = 0x10;
constexpr std::uint64_t kLetterCapability = 0x20;

double Distance(const CPoint2D& a, const CPoint2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// The column values of the project's stitch parameters, copied member by member.
void CopyColumnValues(CStitchParam& to, const CStitchParam& from)
{
    to.m_bAutoDensity = from.m_bAutoDensity;
    to.m_autoDensityTable = from.m_autoDensityTable;
    to.m_dAutoDensityPercent = from.m_dAutoDensityPercent;
    to.m_dXPullComp = from.m_dXPullComp;
    to.m_dYPullComp = from.m_dYPullComp;
    to.m_dXPullOffset = from.m_dXPullOffset;
    to.m_dYPullOffset = from.m_dYPullOffset;
    to.m_nUnderlay1Type = from.m_nUnderlay1Type;
    to.m_nUnderlay2Type = from.m_nUnderlay2Type;
    to.m_nStitchKind = from.m_nStitchKind;
    to.m_bShortStitch = from.m_bShortStitch;
    to.m_nNumPartLines = from.m_nNumPartLines;
    to.m_partitionSequence = from.m_partitionSequence;
    to.m_nNumOverlapLines = from.m_nNumOverlapLines;
    to.m_bAllowInteriorEntryExit = from.m_bAllowInteriorEntryExit;
    to.m_bUseSatinValue2 = from.m_bUseSatinValue2;
    to.m_dSatinValue2 = from.m_dSatinValue2;
    to.m_dLegacyPullComp = from.m_dLegacyPullComp;
    to.m_nColumnEndMode = from.m_nColumnEndMode;
}

/// The project member that keeps the density of a column stitch kind; kinds without one of their own use the
/// density of the stitch parameters.
template <class Defaults> auto& ProjectDensityOf(Defaults& defaults, int kind)
{
    switch (kind) {
    case 2:
        return defaults.ColumnType2Density;
    case 3:
        return defaults.ColumnType3Density;
    case 5:
        return defaults.ColumnType5Density;
    case kCustomEStitch:
    case kCustomEdgeFill:
        return defaults.DecorativeFillDensity;
    default:
        return defaults.StitchParams.m_dDensity;
    }
}

/// The custom E-stitch sews at half the decorative density.
constexpr double DensityShareOf(int kind)
{
    return kind == kCustomEStitch ? 0.5 : 1.0;
}

} // namespace

const CRuntimeClass CColumn::classRecord{"CColumn", VersionableSchema | CColumn::CurrentSchema,
    &CreateInstance<CColumn>, &COutlines::classRecord, kColumnDownLevel};

const CRuntimeClass* CColumn::GetRuntimeClass() const
{
    return &classRecord;
}

CColumn::CColumn()
{
    ApplyColumnDefaults();
}

CColumn::CColumn(int objectType, const CPrjDefaults* defaults) : COutlines(objectType, defaults)
{
    ApplyColumnDefaults();
    InitFromPrjDefaults(defaults, true);
}

CColumn::~CColumn() = default;

void CColumn::ApplyColumnDefaults()
{
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_ExitPoint = DigitizePoint(unset, kExitPointType);
    m_EntryPoint = DigitizePoint(unset, kEntryPointType);
    m_rcBounds = CRect2D();
    m_bBoundsValid = 0;
    m_nCornerFlags = 0;
    m_bCutIntoPieces = 0;
    m_fCornerAngleA = 75.0f;
    m_nCornerCutLength = 20;
    m_fCornerAngleB = 45.0f;
    m_nCornerOffset = 3;
    m_nCornerMaxSpan = 127;
    m_bHasDirectionPoints = 0;

    CStitchParam& p = m_stitchParam;
    p.m_nStitchKind = ColumnKind::kSatin;
    p.m_dDensity = kDensity;
    p.m_dStitchLength = kStitchLength;
    p.m_filter.m_dMinStitchLength = kMinStitchLength;
    p.m_dLegacyPullComp = kLegacyPullComp;
    p.m_nUnderlay1Type = UnderlayType::kZigzag;
    p.m_underlay1[CStitchParam::kUnderlayWidthPercent] = kUnderlayWidthPercent;
    p.m_underlay1[CStitchParam::kUnderlayStitchLength] = kUnderlayStitchLength;
    p.m_underlay1[CStitchParam::kUnderlaySpacing] = kUnderlaySpacing;
    p.m_underlay1[CStitchParam::kUnderlayAngle] = kUnderlayAngle;
    p.m_nUnderlay2Type = UnderlayType::kNone;
    p.m_bShortStitch = 0;
    p.m_nNumPartLines = 0;
}

void CColumn::InitFromPrjDefaults(const CPrjDefaults* defaults, bool applyStyle)
{
    if (!defaults)
        return;
    if (applyStyle)
        TakeDefaultStyle(*defaults);
    TakeColumnValues(*defaults);
    if (applyStyle)
        GetParamsRecord(Style(), ObjectType(), 1, 0);
}

void CColumn::TakeDefaultStyle(const CPrjDefaults& defaults)
{
    // The style's stitch records are the ones new fills take. What the project keeps for every new object and the
    // project's column values go over them again, so the style gives a column only what the project has no value
    // for. The corner switches are the subclass's to take.
    constexpr int kTakeFromRecord = 1;
    const int cornerFlags = m_nCornerFlags;
    CStyleDefaults style = defaults.DefaultStyle;
    SetParamsFromStyle(&style, kTakeFromRecord);
    m_nCornerFlags = cornerFlags;
    RetakeBaseDefaults(defaults);
}

void CColumn::TakeColumnValues(const CPrjDefaults& defaults)
{
    const CStitchParam& source = defaults.StitchParams;
    CStitchParam& p = m_stitchParam;
    CopyColumnValues(p, source);
    p.m_underlay1 = source.m_underlay1;
    p.m_underlay2 = source.m_underlay2;
    p.m_nUnderlay1Width = source.m_nUnderlay1Width;
    p.m_nUnderlay2Width = source.m_nUnderlay2Width;

    p.m_dStitchLength = defaults.ColumnStitchLength;
    p.m_filter.m_dMinStitchLength = defaults.ColumnMinStitchLength;

    m_fCornerAngleA = defaults.MiterAngle;
    m_nCornerCutLength = defaults.MiterOverlap;
    m_fCornerAngleB = defaults.CapAngle;
    m_nCornerOffset = defaults.CapOverlap;
    m_nCornerMaxSpan = defaults.MaxCapStitchLength;

    // Compared unsigned, so that a negative kind falls back to satin as well.
    if (static_cast<unsigned>(p.m_nStitchKind) > static_cast<unsigned>(kHighestStitchKind))
        p.m_nStitchKind = ColumnKind::kSatin;
    p.m_dDensity = ProjectDensityOf(defaults, p.m_nStitchKind) * DensityShareOf(p.m_nStitchKind);
    // The custom pattern kinds start with the project's decorative parameters; other kinds have none.
    const bool patternKind = p.m_nStitchKind == kCustomEStitch || p.m_nStitchKind == kCustomEdgeFill;
    if (patternKind && defaults.DecorativeParams) {
        m_pDecorativeParams = std::make_unique<CDecorativeParams>(*defaults.DecorativeParams);
    } else {
        m_pDecorativeParams.reset();
        m_pDecorativePattern.reset();
    }
}

void CColumn::StoreColumnValues(CPrjDefaults& defaults) const
{
    const CStitchParam& p = m_stitchParam;
    CStitchParam& target = defaults.StitchParams;
    CopyColumnValues(target, p);
    target.m_underlay1 = p.m_underlay1;
    target.m_underlay2 = p.m_underlay2;
    target.m_nUnderlay1Width = p.m_nUnderlay1Width;
    target.m_nUnderlay2Width = p.m_nUnderlay2Width;

    defaults.ColumnStitchLength = p.m_dStitchLength;
    defaults.ColumnMinStitchLength = p.m_filter.m_dMinStitchLength;

    defaults.MiterAngle = m_fCornerAngleA;
    defaults.MiterOverlap = m_nCornerCutLength;
    defaults.CapAngle = m_fCornerAngleB;
    defaults.CapOverlap = m_nCornerOffset;
    defaults.MaxCapStitchLength = m_nCornerMaxSpan;
    if (ObjectType() == ObjectTypeCode::kColumnMatched)
        defaults.MiterFlags = m_nCornerFlags;
    else if (ObjectType() == ObjectTypeCode::kSingleLineColumn)
        defaults.CapFlags = m_nCornerFlags;

    ProjectDensityOf(defaults, p.m_nStitchKind) = p.m_dDensity / DensityShareOf(p.m_nStitchKind);
    if (m_pDecorativeParams)
        defaults.DecorativeParams = std::make_unique<CDecorativeParams>(*m_pDecorativeParams);
}

void CColumn::CopySettingsFrom(const COutlines& source)
{
    // Only another column's style speaks for a column; from other kinds a column takes the shared settings.
    if (const auto* other = dynamic_cast<const CColumn*>(&source)) {
        Style() = other->Style();
        const CStitchParam& from = other->m_stitchParam;
        CStitchParam& to = m_stitchParam;
        CopyColumnValues(to, from);
        // The underlays' border margin and angle come from the project defaults alone.
        for (auto [own, theirs] :
            {std::pair{&to.m_underlay1, &from.m_underlay1}, std::pair{&to.m_underlay2, &from.m_underlay2}})
            for (int value : {CStitchParam::kUnderlayWidthPercent, CStitchParam::kUnderlayStitchLength,
                     CStitchParam::kUnderlaySpacing})
                (*own)[value] = (*theirs)[value];
        to.m_dDensity = from.m_dDensity;
        to.m_dStitchLength = from.m_dStitchLength;
        to.m_filter.m_dMinStitchLength = from.m_filter.m_dMinStitchLength;
        m_nCornerFlags = other->m_nCornerFlags;
        m_fCornerAngleA = other->m_fCornerAngleA;
        m_nCornerCutLength = other->m_nCornerCutLength;
        m_fCornerAngleB = other->m_fCornerAngleB;
        m_nCornerOffset = other->m_nCornerOffset;
        m_nCornerMaxSpan = other->m_nCornerMaxSpan;
    }
    COutlines::CopySettingsFrom(source);
    m_bBoundsValid = 0;
}

bool CColumn::IsSet(const DigitizePoint& point)
{
    return !(point.GetX() == kUnsetCoordinate && point.GetY() == kUnsetCoordinate);
}

void CColumn::OffsetEntryPoint(int dx, int dy)
{
    if (IsSet(m_EntryPoint))
        m_EntryPoint.SetPoint(CPoint2D(m_EntryPoint.GetX() + dx, m_EntryPoint.GetY() + dy));
}

void CColumn::OffsetExitPoint(int dx, int dy)
{
    if (IsSet(m_ExitPoint))
        m_ExitPoint.SetPoint(CPoint2D(m_ExitPoint.GetX() + dx, m_ExitPoint.GetY() + dy));
}

int CColumn::GetEndPoint(int selector, CPoint2D& point) const
{
    if (m_rail1Points.empty() || m_rail2Points.empty() || selector == 0)
        return 0;
    const CPoint2D ends[4] = {m_rail1Points.front()->GetPoint(), m_rail2Points.back()->GetPoint(),
        m_rail2Points.front()->GetPoint(), m_rail1Points.back()->GetPoint()};
    if (selector < 0) {
        for (int i = 0; i < 4; ++i)
            if (ends[i] == point)
                return i + 1;
        return 0;
    }
    if (selector > 4)
        return 0;
    point = ends[selector - 1];
    return selector;
}

DigitizePoint* CColumn::GetFirstPoint()
{
    return m_rail1Points.front();
}

void CColumn::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    COutlines::GetAllPointLists(list);
    list.push_back(const_cast<DigitizePoint*>(&m_EntryPoint));
    list.push_back(const_cast<DigitizePoint*>(&m_ExitPoint));
}

void CColumn::GetPointIdList(std::vector<DigitizePoint*>& list) const
{
    COutlines::GetPointIdList(list);
    if (m_pRootFillOutline)
        m_pRootFillOutline->GetPointIdList(list);
}

int CColumn::UpdateNodeHandles(DigitizePoint* point, int oldKind, DigitizePointList* list)
{
    if (list)
        return COutlines::UpdateNodeHandles(point, oldKind, list);
    if (m_pRootFillOutline && m_pRootFillOutline->UpdateNodeHandles(point, oldKind, nullptr))
        return 1;
    if (ObjectType() == ObjectTypeCode::kSingleLineColumn)
        return COutlines::UpdateNodeHandles(point, oldKind, &m_mainPoints);
    if (COutlines::UpdateNodeHandles(point, oldKind, &m_rail1Points))
        return 1;
    return COutlines::UpdateNodeHandles(point, oldKind, &m_rail2Points);
}

void CColumn::ReduceOutlinePoints()
{
    DropTrailingHandle(m_rail1Points);
    DropTrailingHandle(m_rail2Points);
}

int CColumn::GetOutlineCount(int flags)
{
    return static_cast<int>(flags == 1 ? m_rail1Points.size() : m_rail2Points.size());
}

void CColumn::AddStitchCounts(const StitchCounters& counters)
{
    const auto count = static_cast<std::size_t>(std::max(GetStitchCount(), 0));
    StitchCounters::Add(counters.total, count);
    const bool asFill = m_stitchParam.m_nStitchKind == ColumnKind::kFill || !counters.column;
    StitchCounters::Add(asFill ? counters.columnFill : counters.column, count);
}

std::uint64_t CColumn::GetCapabilities() const
{
    const std::uint64_t base = GetCapabilities2();
    if (GetLetterCount() != 0)
        return base | kLetterCapability;
    return base | (ObjectType() == ObjectTypeCode::kColumnFree ? kTwoRailCapability : kColumnCapability);
}

double CColumn::GetMeanEndWidth() const
{
    if (m_outlinePts1.size() < 2 || m_outlinePts2.size() < 2)
        return 0.0;
    const double first = Distance(m_outlinePts1.front().GetPoint(), m_outlinePts2.front().GetPoint());
    const double last = Distance(m_outlinePts1.back().GetPoint(), m_outlinePts2.back().GetPoint());
    return (first + last) / 2.0;
}

void CColumn::CalcWireframeAt(const CPoint2D& /*offset*/, int /*mode*/)
{
    RecalculateRails();
}

namespace {

/// Grows the rectangle to whole design points that hold the point; the first point starts it.
void Hold(CRect2D& rect, bool& any, const CPoint2D& p)
{
    const CRect2D around(std::floor(p.x), std::ceil(p.x), std::ceil(p.y), std::floor(p.y));
    if (!any) {
        rect = around;
        any = true;
        return;
    }
    rect.left = std::min(rect.left, around.left);
    rect.right = std::max(rect.right, around.right);
    rect.top = std::max(rect.top, around.top);
    rect.bottom = std::min(rect.bottom, around.bottom);
}

} // namespace

void CColumn::CalcVectorBounds()
{
    bool any = false;
    CRect2D rect;
    // Sequins spread beyond the rails, so a sequin column is as large as its stitches.
    if (IsDecorativeMode1())
        for (const CExpandedPoint& stitch : m_stitches)
            Hold(rect, any, stitch.GetPoint2D());
    if (!any)
        for (const DigitizePtArray* rail : {&m_outlinePts1, &m_outlinePts2})
            for (const DigitizePt& pt : *rail)
                Hold(rect, any, pt.GetPoint());
    m_rcBounds = rect;
    m_bBoundsValid = any ? 1 : 0;
}

int CColumn::GetBoundingRect(CRect2D& rect, int flags)
{
    constexpr int kInflateFlag = 1;
    constexpr int kMargin = 10;
    if (!m_bBoundsValid)
        CalcVectorBounds();
    if (!m_bBoundsValid)
        return 0;
    rect = m_rcBounds;
    if (flags & kInflateFlag)
        InflateEmptyRect(rect, kMargin);
    return 1;
}

int CColumn::GetFullBoundingRect(CRect2D& rect)
{
    if (!GetBoundingRect(rect, 0))
        return 0;
    for (const DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        rect = ExtendRectByPoints(std::vector<DigitizePoint*>(rail->begin(), rail->end()), rect);
    // The direction lines and the decorative handles may reach beyond the rails and are redrawn with the column.
    std::vector<DigitizePoint*> lineEnds;
    for (const auto& handle : m_directionHandles)
        lineEnds.push_back(handle.get());
    if (!lineEnds.empty())
        rect = ExtendRectByPoints(lineEnds, rect);
    CRect2D handles;
    if (m_pRootFillOutline && m_pRootFillOutline->GetFullBoundingRect(handles)) {
        RectUnion reach;
        reach.Add(Normalized(rect));
        reach.Add(Normalized(handles));
        rect = reach.Get();
    }
    AddMarkAndEditingRoom(rect);
    return 1;
}

void CColumn::AddMarkAndEditingRoom(CRect2D& rect) const
{
    constexpr int kMargin = 10;
    constexpr int kEditingMargin = 20;
    constexpr int kMarkerScale = 3;
    const double m = kMarkerScale * m_nPointSize;
    for (const DigitizePoint* point : {&m_EntryPoint, &m_ExitPoint}) {
        if (!IsSet(*point))
            continue;
        const double x = point->GetX();
        const double y = point->GetY();
        if (rect.left > x - m)
            rect.left = std::trunc(x - 2 * m);
        if (rect.right < x + m)
            rect.right = std::trunc(x + 2 * m);
        if (rect.top < y + m)
            rect.top = std::trunc(y + 2 * m);
        if (rect.bottom > y - m)
            rect.bottom = std::trunc(y - 2 * m);
    }
    InflateEmptyRect(rect, kMargin);
    if (m_nEditingStitches != 0)
        rect = Grown(rect, kEditingMargin);
}

bool CColumn::Equals(const CXObject& other) const
{
    const auto* column = dynamic_cast<const CColumn*>(&other);
    if (!column || !COutlines::Equals(other))
        return false;
    auto samePoint = [](const DigitizePoint& a, const DigitizePoint& b) {
        return a.GetPoint() == b.GetPoint() && a.GetType() == b.GetType();
    };
    return samePoint(m_EntryPoint, column->m_EntryPoint) && samePoint(m_ExitPoint, column->m_ExitPoint)
        && m_nCornerFlags == column->m_nCornerFlags && m_fCornerAngleA == column->m_fCornerAngleA
        && m_nCornerCutLength == column->m_nCornerCutLength && m_fCornerAngleB == column->m_fCornerAngleB
        && m_nCornerOffset == column->m_nCornerOffset && m_nCornerMaxSpan == column->m_nCornerMaxSpan;
}

const CRuntimeClass CColumn1::classRecord{"CColumn1", VersionableSchema | CColumn1::CurrentSchema,
    &CreateInstance<CColumn1>, &CColumn::classRecord, kDigitizedColumnDownLevel};

const CRuntimeClass* CColumn1::GetRuntimeClass() const
{
    return &classRecord;
}

CColumn1::CColumn1() : CColumn(ObjectTypeCode::kColumnMatched, nullptr)
{
    SetNameFromResource(kColumn1Name);
}

CColumn1::CColumn1(const CPrjDefaults* defaults) : CColumn(ObjectTypeCode::kColumnMatched, defaults)
{
    SetNameFromResource(kColumn1Name);
    if (defaults)
        m_nCornerFlags = defaults->MiterFlags;
}

const CRuntimeClass CColumn2::classRecord{"CColumn2", VersionableSchema | CColumn2::CurrentSchema,
    &CreateInstance<CColumn2>, &CColumn::classRecord, kDigitizedColumnDownLevel};

const CRuntimeClass* CColumn2::GetRuntimeClass() const
{
    return &classRecord;
}

CColumn2::CColumn2() : CColumn(ObjectTypeCode::kColumnFree, nullptr)
{
    SetNameFromResource(kColumn2Name);
}

CColumn2::CColumn2(int objectType) : CColumn(objectType, nullptr)
{
    SetNameFromResource(kColumn2Name);
}

CColumn2::CColumn2(const CPrjDefaults* defaults) : CColumn(ObjectTypeCode::kColumnFree, defaults)
{
    SetNameFromResource(kColumn2Name);
}

void RegisterColumnClasses()
{
    static constexpr TextEntry kTexts[] = {
        {kColumn1Name, "Select Column 1 Input Method\nColumn 1"},
        {kColumn2Name, "Select Column 2 Input Method\nColumn 2"},
        {ColumnText::kSplitColumn2,
            "To split a column2, must select two straight points.\nOne on each side between "
            "the first and last digitized points on that side."},
        {CTransGuide::kAngleText, "Angle: %4d degrees"},
        {ColumnText::kSplitColumn1,
            "Only need to select one point to split a column1 since matching point on other "
            "side is known.  Both of the points must be straight points between the first "
            "and last digitzed points."},
    };
    AddTexts(kTexts);
    RegisterSinglelineTexts();
    RegisterColumnPropertyExchanges();
    for (const CRuntimeClass* record : {&CColumn::classRecord, &CColumn1::classRecord, &CColumn2::classRecord,
             &CCol1Piece::classRecord, &CSingleline::classRecord, &CTransGuide::classRecord, &CCmplxSatin::classRecord})
        RegisterRuntimeClass(*record);
}

namespace {
constexpr int kFirstRailEditList = 2;
constexpr int kSecondRailEditList = 4;
} // namespace

DigitizePointList* CColumn::GetEditList(int kind)
{
    if (kind == kFirstRailEditList)
        return &m_rail1Points;
    if (kind == kSecondRailEditList)
        return &m_rail2Points;
    return nullptr;
}

void CColumn::CopyParamsFrom(const COutlines& source)
{
    COutlines::CopyParamsFrom(source);
    if (const auto* column = dynamic_cast<const CColumn*>(&source)) {
        m_nCornerFlags = column->m_nCornerFlags;
        m_fCornerAngleA = column->m_fCornerAngleA;
        m_nCornerCutLength = column->m_nCornerCutLength;
        m_fCornerAngleB = column->m_fCornerAngleB;
        m_nCornerOffset = column->m_nCornerOffset;
        m_nCornerMaxSpan = column->m_nCornerMaxSpan;
        // The corner treatment shapes the outline the bounds were measured on.
        m_bBoundsValid = 0;
    }
    if (const CDecorativeParams* params = source.GetDecorativeParams())
        m_pDecorativeParams = std::make_unique<CDecorativeParams>(*params);
    else
        m_pDecorativeParams.reset();
}

} // namespace corvantia
