/*
 * Builds design objects from the point records that a run collected. BuildObject picks a builder
 * by kind; the builder creates the object from the converter's defaults, applies the values
 * decoded so far, appends the points, and drops the object if too few points remain. Walks,
 * columns and single lines then pass through Finish, which computes the wireframe, generates
 * stitches if wanted and gives the object to the design. Complex fills are added without stitches.
 * Builders may recode or remove records in the caller's list and change the converter's values, so
 * the order in which runs are built matters.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/condensed/DavGeometry.h"
#include "objects/condensed/DavOutput.h"
#include "objects/condensed/DavToWf.h"
#include "objects/fills/CmplxFill.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "platform/numbers/Rounding.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <cmath>
#include <vector>

namespace corvantia {

namespace {

using namespace CondensedCode;
using namespace davgeometry;

/// Finishing a built object recomputes its wireframe without adding a point.
constexpr int kRecalculate = 4;
/// Closing a fill outline recomputes it without adding a point.
constexpr int kCloseOutline = 35;
constexpr double kTenth = 0.1;

namespace FillMark {
inline constexpr int kOutlineStart = 30;
// The values from entry to direction start must stay consecutive, because BuildComplexFill
// computes them from the mark number.
inline constexpr int kEntry = 31;
inline constexpr int kExit = 32;
inline constexpr int kDirectionStart = 33;
inline constexpr int kDirectionEnd = 34;
} // namespace FillMark

CPoint2D PositionOf(const CCondensedPoint& record)
{
    return CPoint2D(record.GetX(), record.GetY());
}

/// The digitised point kind of a point record: corners for run and pair points, curves for the others.
short TypeOf(const CCondensedPoint& record, short fallback = 0)
{
    switch (record.GetFunction()) {
    case kRunPoint:
    case kColumnPoint:
        return PointKind::Corner;
    case kCurvePoint:
    case kRailPoint:
        return PointKind::Curve;
    default:
        return fallback;
    }
}

bool IsPointRecord(const CCondensedPoint& record)
{
    // Relies on the run code being the lowest and the rail code the highest of the point codes.
    return record.GetFunction() >= kRunPoint && record.GetFunction() <= kRailPoint;
}

/// The point of a point-pair rail between the previous point p and the current point q on the arc through p, q
/// and the next point n: half way round from p to q. Without such an arc, the midpoint of p and q.
IntPoint ArcPoint(const IntPoint& p, const IntPoint& q, const IntPoint& n)
{
    const auto at = [](const IntPoint& i) { return CPoint2D(i.x, i.y); };
    Arc arc;
    // Integer division truncates here: between (0, 0) and (5, 0) the midpoint is (2, 0).
    if (!ArcThroughPoints(at(p), at(q), at(n), arc))
        return {(p.x + q.x) / 2, (p.y + q.y) / 2};
    // Centre and offset are truncated separately, which can differ from truncating their sum: 10.6
    // and 20.6 give 30, not 31. For p (100, 0), q (0, 100) and n (-100, 0) the centre is (0, 0),
    // the half angle 45 degrees and the result (70, 70).
    const IntPoint origin{TruncateToInt(arc.centre.x), TruncateToInt(arc.centre.y)};
    const double angleQ = AngleOf(arc.centre, at(q));
    const double half = NormalizeAngle(arc.start + NormalizeAngle(angleQ - arc.start) / 2.0);
    return {
        origin.x + TruncateToInt(arc.radius * std::cos(half)), origin.y + TruncateToInt(arc.radius * std::sin(half))};
}

void AddRailPoint(CColumn& column, const IntPoint& p, short type, int rail)
{
    // The column's current rail is set together with the list, so both refer to the same rail.
    column.m_nDigitizeRail = rail;
    DigitizePointList& list = rail == ColumnRail::kSecond ? column.Rail2Points() : column.Rail1Points();
    list.Append(CPoint2D(p.x, p.y), type);
}

} // namespace

void CDavToWf::Finish(std::unique_ptr<COutlines> object, CDesign& design) const
{
    // Points and parameters must be complete before this call, as the wireframe and the stitches
    // are made from them. The design owns the object afterwards.
    object->CalcWireframeAt(CPoint2D(), kRecalculate);
    if (m_bGenerateStitches)
        object->GenerateStitches(1);
    design.AddChild(std::move(object));
}

// The codes in the list can differ on return, and BuildColumn1 may also shorten it. Kinds without
// a case, such as kNone, build nothing.
void CDavToWf::BuildObject(PendingRecords& records, int kind, CDesign& design)
{
    switch (kind) {
    case kWalk:
    case kManual:
        BuildWalk(records, design);
        break;
    case kColumn:
    case kColumn2:
        BuildColumn(records, design);
        break;
    case kSingleline:
        BuildSingleline(records, design);
        break;
    case kComplexFill:
        BuildComplexFill(records, design);
        break;
    case kLegacyFill:
        BuildLegacyFill(records, design);
        break;
    default:
        break;
    }
}

void CDavToWf::BuildWalk(PendingRecords& records, CDesign& design)
{
    // Successive records at the same position are reduced to the first of them; a later return to
    // that position is kept. The copy leaves the caller's list whole, so that its last point can
    // still start the next run.
    PendingRecords work;
    for (CCondensedPoint* record : records)
        if (work.empty() || work.back()->GetPoint() != record->GetPoint())
            work.push_back(record);
    if (work.empty())
        return;
    std::unique_ptr<COutlines> object;
    if (m_bNeedleUp) {
        // Needle-up travel leaves no object unless connectors are preserved, and a jump needs two
        // different points.
        if (!m_bPreserveConnector || work.size() < 2)
            return;
        auto walk = std::make_unique<CWalk>(m_pDefaults.get());
        walk->StitchParam().m_nStitchKind = WalkTypeCode::kJump;
        object = std::move(walk);
    } else if (work.size() == 1 || m_bJump) {
        if (!design.Children().empty()) {
            const COutlines& last = *design.Children().back();
            // If the previous object already ends with a stitch on the first point, that point
            // would be sewn twice, so it is left out. A run of that single point then builds
            // nothing.
            if (last.GetEditFlags() != 0 && last.GetStitchCount() > 0
                && last.GetLastStitchPoint() == work.front()->GetPoint())
                work.erase(work.begin());
        }
        if (work.empty())
            return;
        object = std::make_unique<CManual>(m_pDefaults.get());
    } else {
        // A decorative type alone does not make the walk decorative; that takes one of the
        // stream's own patterns, found through the slot below.
        if (m_values.walkType == WalkTypeCode::kDecorative)
            SetWalkType(WalkTypeCode::kNormal);
        auto walk = std::make_unique<CWalk>(m_pDefaults.get());
        walk->StitchParam().m_nStitchKind = m_values.walkType;
        // Selection 1 means slot 0 and selection 2 means slot 1; any other selection gives -1, a
        // walk without a pattern. A pattern filed in the library takes precedence over one kept in
        // the converter.
        const int slot = m_nPatternSelection == 1 ? 0 : m_nPatternSelection == 2 ? 1 : -1;
        if (slot >= 0 && m_libraryPatterns[slot]) {
            // The walk takes the library's copy of the stream's own pattern.
            walk->SetWalkType(WalkKind::kDecorative);
            walk->SetPattern(m_libraryPatterns[slot], false);
        } else if (slot >= 0 && m_customPatterns[slot]) {
            // The walk lays copies of the stream's own pattern along its path.
            PatternObjectList pattern;
            // A clone is handed over so that the converter keeps its pattern for later walks.
            pattern.push_back(m_customPatterns[slot]->Clone());
            walk->SetWalkType(WalkKind::kDecorative);
            walk->m_decorative.CalcDecorativeSpacing(walk->PatternRecord(), pattern);
        }
        walk->ValidateStitchType();
        object = std::move(walk);
    }
    // The same run stitch length applies to jump walks, manual runs and ordinary walks.
    object->StitchParam().m_dStitchLength = m_values.runStitchLength;
    for (const CCondensedPoint* record : work) {
        // The first point of a run is always a corner.
        const short type = object->GetOutlineCount(1) == 0 ? PointKind::Corner : TypeOf(*record, PointKind::Corner);
        object->MainPoints().Append(PositionOf(*record), type);
    }
    Finish(std::move(object), design);
}

void CDavToWf::SetColumnMode()
{
    if (m_values.columnMode != ColumnKind::kFill && m_values.columnMode != ColumnKind::kEStitch)
        m_values.columnMode = m_nColumnModeFlag;
}

void CDavToWf::PrepareColumnMode()
{
    // Without a density from the stream the default one is used. The result goes into the shared
    // defaults, so this has to run before a column is constructed from them.
    const double density = m_values.columnDensity[0].value_or(m_pDefaults->StitchParams.m_dDensity);
    if (m_values.columnMode == 2)
        m_pDefaults->ColumnType2Density = density;
    else if (m_values.columnMode == 3)
        m_pDefaults->ColumnType3Density = density;
}

void CDavToWf::ApplyColumnValues(COutlines& column) const
{
    CStitchParam& p = column.StitchParam();
    const CondensedValues& v = m_values;
    p.m_nStitchKind = v.columnMode;
    // Optional values override the object's defaults only where the stream has set them; the
    // stitch kind above is always replaced.
    if (v.columnDensity[CondensedValues::kColumnDensity])
        p.m_dDensity = *v.columnDensity[CondensedValues::kColumnDensity];
    if (v.columnStitchLength)
        p.m_dStitchLength = *v.columnStitchLength;
    if (v.shortStitch)
        p.m_bShortStitch = *v.shortStitch ? 1 : 0;
    if (v.columnStitchType)
        p.m_nUnderlay1Type = *v.columnStitchType;
    if (v.columnValues[CondensedValues::kUnderlayWidthValue])
        p.m_underlay1[CStitchParam::kUnderlayWidthPercent] = *v.columnValues[CondensedValues::kUnderlayWidthValue];
    if (v.columnValues[CondensedValues::kUnderlayStitchLengthValue])
        p.m_underlay1[CStitchParam::kUnderlayStitchLength]
            = *v.columnValues[CondensedValues::kUnderlayStitchLengthValue];
    if (v.columnDensity[CondensedValues::kUnderlayDensity])
        p.m_underlay1[CStitchParam::kUnderlaySpacing] = *v.columnDensity[CondensedValues::kUnderlayDensity];
    if (v.columnValues[CondensedValues::kPullCompValue]) {
        const double pull = *v.columnValues[CondensedValues::kPullCompValue];
        // One pull compensation value serves both directions and the legacy field.
        p.m_dXPullComp = p.m_dYPullComp = p.m_dLegacyPullComp = pull;
    }
    if (v.columnOrderSet) {
        p.m_partitionSequence = v.columnOrder;
        p.m_nNumPartLines = v.columnOrderCount;
    }
}

void CDavToWf::BuildColumn(PendingRecords& records, CDesign& design)
{
    // Two pairs are the minimum, and the look at the third and fourth records below depends on it.
    if (records.size() < 4)
        return;
    // A curve record at the very end is a signal, not a shape: it asks for an E-stitch end and is
    // then treated as an ordinary pair point.
    if (records.back()->GetFunction() == kCurvePoint) {
        m_values.columnMode = ColumnKind::kEStitch;
        records.back()->Function(kColumnPoint);
    }
    // The records decide between the two column forms, not the kind passed to BuildObject. A rail
    // record in third place opens a curved first rail, as in A0 B0 r; in fourth place after a
    // column point it follows a straight first rail, as in A0 B0 A1 r.
    const int third = records[2]->GetFunction();
    const bool twoRail = third == kRailPoint || (third == kColumnPoint && records[3]->GetFunction() == kRailPoint);
    PrepareColumnMode();
    std::unique_ptr<CColumn> column;
    if (twoRail)
        column = std::make_unique<CColumn2>(m_pDefaults.get());
    else
        column = std::make_unique<CColumn1>(m_pDefaults.get());
    ApplyColumnValues(*column);
    column->StitchParam().m_nObjectType = twoRail ? kColumn2 : kColumn;
    if (twoRail)
        BuildColumn2(records, *column);
    else
        BuildColumn1(records, *column);
    // A rail needs two points to have a length; otherwise the object is discarded here.
    if (column->Rail1Points().size() < 2 || column->Rail2Points().size() < 2)
        return;
    column->ResetEntryExitPoints();
    // The E-stitch end applies to this column. Without the reset SetColumnMode would keep it for
    // the following ones.
    if (m_values.columnMode == ColumnKind::kEStitch)
        m_values.columnMode = ColumnKind::kSatin;
    Finish(std::move(column), design);
}

void CDavToWf::BuildColumn1(PendingRecords& records, CColumn& column)
{
    // In an odd list the last record has no partner and is dropped, from the caller's list too.
    // Before that, pairs with two different codes become corners. With five records the pair at 2
    // and 3 is checked, record 4 goes and two pairs remain.
    if (records.size() % 2 == 1) {
        for (std::size_t i = 2; i + 1 < records.size(); i += 2) {
            if (records[i]->GetFunction() != records[i + 1]->GetFunction()) {
                records[i]->Function(kColumnPoint);
                records[i + 1]->Function(kColumnPoint);
            }
        }
        records.pop_back();
    }
    const std::size_t pairs = records.size() / 2;
    // Pair i lies at indexes 2i and 2i + 1, first rail first.
    auto a = [&](std::size_t i) { return records[2 * i]; };
    auto b = [&](std::size_t i) { return records[2 * i + 1]; };
    auto addCorners = [&](std::size_t i) {
        AddRailPoint(column, a(i)->GetPoint(), PointKind::Corner, ColumnRail::kFirst);
        AddRailPoint(column, b(i)->GetPoint(), PointKind::Corner, ColumnRail::kSecond);
    };
    addCorners(0);
    for (std::size_t i = 1; i < pairs; ++i) {
        // The code on the first rail decides for both rails. The last pair is always a corner,
        // which also ensures that pair i + 1 exists in the code below.
        if (a(i)->GetFunction() == kColumnPoint || i + 1 == pairs) {
            addCorners(i);
            continue;
        }
        const int prev = a(i - 1)->GetFunction();
        const int next = a(i + 1)->GetFunction();
        // Two or more curve pairs in a row lie on an arc. The first pair of a run carries the run
        // code, hence the test for it; a single curve pair between corners is not an arc and is
        // handled at the end of the loop.
        const bool arc = a(i)->GetFunction() == kCurvePoint
            && ((prev == kRunPoint && next == kCurvePoint) || (prev == kCurvePoint && next == kCurvePoint)
                || (prev == kCurvePoint && next == kColumnPoint));
        if (arc) {
            // The arc is given by an extra curve point half way to this pair, then the pair itself
            // as corners. Pairs coded run, curve, curve, column give each rail corner, curve,
            // corner, curve, corner, corner.
            AddRailPoint(column, ArcPoint(a(i - 1)->GetPoint(), a(i)->GetPoint(), a(i + 1)->GetPoint()),
                PointKind::Curve, ColumnRail::kFirst);
            AddRailPoint(column, ArcPoint(b(i - 1)->GetPoint(), b(i)->GetPoint(), b(i + 1)->GetPoint()),
                PointKind::Curve, ColumnRail::kSecond);
            addCorners(i);
            if (i + 2 == pairs) {
                addCorners(i + 1);
                ++i;
            }
            continue;
        }
        // A single curve pair keeps its own position as the curve point, and the next pair closes
        // it as corners whatever its code. That pair is used up here, so the index skips it.
        AddRailPoint(column, a(i)->GetPoint(), PointKind::Curve, ColumnRail::kFirst);
        AddRailPoint(column, b(i)->GetPoint(), PointKind::Curve, ColumnRail::kSecond);
        addCorners(i + 1);
        ++i;
    }
    // The cast holds because BuildColumn creates a CColumn1 whenever it calls this method.
    static_cast<CColumn1&>(column).m_bRailsGiven = 1;
}

void CDavToWf::BuildColumn2(PendingRecords& records, CColumn& column)
{
    int rail = ColumnRail::kFirst;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CCondensedPoint& record = *records[i];
        // The first two records start the two rails and the third returns to the first rail. From
        // then on a column point ends a rail and the next record changes sides: in A0 B0 r r A1 r
        // B1 the first rail gets A0 r r A1 and the second B0 r B1.
        if (i == 1)
            rail = ColumnRail::kSecond;
        else if (i == 2)
            rail = ColumnRail::kFirst;
        else if (i > 2 && records[i - 1]->GetFunction() == kColumnPoint)
            rail = rail == ColumnRail::kFirst ? ColumnRail::kSecond : ColumnRail::kFirst;
        const short type = i == 0 ? PointKind::Corner : TypeOf(record, PointKind::Corner);
        AddRailPoint(column, record.GetPoint(), type, rail);
    }
    static_cast<CColumn2&>(column).m_bRailsGiven = 1;
}

void CDavToWf::BuildSingleline(PendingRecords& records, CDesign& design)
{
    constexpr int kColumnValueFunction = 32;
    constexpr int kColumnSettingFunction = 26;
    constexpr int kLengthIndex = 18;
    constexpr int kSideSetting = 22;
    PrepareColumnMode();
    // A mode outside 0 to 2 falls back to side 0.
    const auto side
        = static_cast<std::uint32_t>(m_nSinglelineMode >= 0 && m_nSinglelineMode <= 2 ? m_nSinglelineMode : 0);
    auto line = std::make_unique<CSingleline>(side, m_pDefaults.get());
    ApplyColumnValues(*line);
    for (const CCondensedPoint* record : records) {
        if (IsPointRecord(*record)) {
            line->MainPoints().Append(PositionOf(*record), TypeOf(*record));
            continue;
        }
        if (record->GetFunction() != kFunction)
            continue;
        if (record->Byte(1) == kColumnValueFunction && (record->Byte(2) & 0x1F) == kLengthIndex) {
            // The length is split into two 7-bit halves, high half first: 2 and 5 give 2 * 128 + 5
            // = 261. The width points then lie at (0, 0) and (261, 0).
            m_nSinglelineLength = (record->Byte(3) & 0x7F) * 128 + (record->Byte(4) & 0x7F);
            const CPoint2D start(0, 0);
            const CPoint2D end(m_nSinglelineLength, 0);
            line->SetWidthPoint(&start, WidthPointKind::kFirst);
            line->SetWidthPoint(&end, WidthPointKind::kSecond);
            line->m_fWidth = m_nSinglelineLength;
        } else if (record->Byte(1) == kColumnSettingFunction && record->Byte(2) == 0 && record->Byte(3) == kSideSetting
            && record->Byte(4) <= 2) {
            // The side is kept in the converter as well, so a later single line starts with it.
            m_nSinglelineMode = record->Byte(4);
            line->m_nPosition = static_cast<std::uint32_t>(m_nSinglelineMode);
            line->UpdateName();
        }
    }
    // The line is dropped when it has fewer than two points, but a length or side read from its
    // records stays in force.
    if (line->MainPoints().size() < 2)
        return;
    line->StitchParam().m_nObjectType = kSingleline;
    line->ResetEntryExitPoints();
    Finish(std::move(line), design);
}

void CDavToWf::ApplyFillValues(COutlines& fill) const
{
    CStitchParam& p = fill.StitchParam();
    const CondensedValues& v = m_values;
    // Unlike the column values, these are plain numbers rather than optional ones, so each of them
    // replaces the object's default.
    p.m_nNumPartLines = v.fillType;
    p.m_dDensity = v.fillDensity;
    p.m_dStitchLength = v.fillStitchLength;
    p.m_dPartLineAngle = v.fillValue21;
    p.m_partitionSequence = v.partitionOrder;
    p.m_nUnderlay1Type = v.underlay ? UnderlayType::kZigzag : UnderlayType::kNone;
    p.m_underlay1[CStitchParam::kUnderlaySpacing] = v.underlayDensity;
    p.m_underlay1[CStitchParam::kUnderlayStitchLength] = v.underlayStitchLength;
    p.m_underlay1[CStitchParam::kUnderlayAngle] = v.underlayValue21;
    p.m_nStitchKind = FillPatternCode::kStandard;
}

void CDavToWf::BuildComplexFill(PendingRecords& records, CDesign& design)
{
    constexpr int kFillValues = 7;
    constexpr int kPartitions = 24;
    constexpr int kFillStart = 0x80;
    constexpr int kUnderlay = 0x81;
    constexpr int kMark = 0x83;
    constexpr int kFirstMark = 121;
    constexpr int kLastMark = 123;
    constexpr int kStitchLength = 20;
    constexpr int kValue21 = 21;
    auto fill = std::make_unique<CCmplxFill>(m_pDefaults.get());
    // Starts with each bit set; a bit is cleared when the record or point that supplies its value
    // has been read.
    m_nMissingMask = 0xFFFF;
    // Tells what the next point record means; 0 stands for an ordinary outline point. Function and
    // data records may come between a mark and its point.
    int marker = 0;
    bool underlaySection = false;
    bool started = false;
    for (const CCondensedPoint* record : records) {
        const int code = record->GetFunction();
        if (IsPointRecord(*record)) {
            const CPoint2D at = PositionOf(*record);
            switch (marker) {
            case FillMark::kOutlineStart:
                fill->AddManualPoint(std::make_unique<DigitizePoint>(at, PointKind::OutlineStart));
                marker = 0;
                break;
            case FillMark::kEntry:
                fill->SetEntryPoint(at);
                m_nMissingMask &= ~0x100;
                marker = 0;
                break;
            case FillMark::kExit:
                fill->SetExitPoint(at);
                m_nMissingMask &= ~0x200;
                marker = 0;
                break;
            case FillMark::kDirectionStart:
                fill->SetSpecialPoint(at, FillMark::kDirectionStart);
                m_nMissingMask &= ~0x400;
                // The direction is a line of two points but has a single mark, so the second point
                // is expected without one.
                marker = FillMark::kDirectionEnd;
                break;
            case FillMark::kDirectionEnd:
                fill->SetSpecialPoint(at, FillMark::kDirectionEnd);
                m_nMissingMask &= ~0x800;
                marker = 0;
                break;
            default:
                fill->AddManualPoint(std::make_unique<DigitizePoint>(at, TypeOf(*record)));
                break;
            }
            continue;
        }
        const int function = record->Byte(1);
        if (code == kFillData && function == kFillValues) {
            const int subcode = record->Byte(2);
            const int decoded = Decode14(*record);
            // Decoded values count tenths: 45 means 4.5.
            const double x = decoded * kTenth;
            // The same subcodes serve the fill and its underlay; the section flag decides which of
            // the two receives the value.
            if (!underlaySection) {
                if (subcode == kStitchLength) {
                    m_values.fillStitchLength = x;
                    m_nMissingMask &= ~0x10;
                } else if (subcode == kValue21) {
                    m_values.fillValue21 = x;
                    m_nMissingMask &= ~0x40;
                } else {
                    m_values.fillType = subcode & 0x1F;
                    // A value below 1 leaves the density that is already set, though the item
                    // still counts as supplied.
                    if (decoded >= 1)
                        m_values.fillDensity = x;
                    m_nMissingMask &= ~0xA0;
                }
            } else if (subcode == kStitchLength) {
                if (decoded >= 1)
                    m_values.underlayStitchLength = x;
                m_nMissingMask &= ~0x2000;
            } else if (subcode == kValue21) {
                m_values.underlayValue21 = x;
                m_nMissingMask &= ~0x4000;
                // This value ends the underlay section, so the records after it describe the fill
                // again.
                underlaySection = false;
            } else {
                if (decoded >= 1)
                    m_values.underlayDensity = x;
                m_nMissingMask &= ~0x8000;
            }
        } else if (code == kFillData && function == kPartitions) {
            SetPartitionOrder(*record);
        } else if (code == kFunction && function == kFillStart && record->Byte(2) != 0) {
            // A further start record closes the outline before it, so one fill can hold several
            // outlines. The last one is closed after the loop.
            if (started)
                fill->CalcWireframeAt(CPoint2D(), kCloseOutline);
            started = true;
            marker = FillMark::kOutlineStart;
        } else if (code == kFunction && function == kUnderlay) {
            m_nMissingMask &= ~0x1000;
            underlaySection = true;
            m_values.underlay = record->Byte(4) != 0;
            // With the underlay switched off its values are not expected, so their bits are
            // cleared too.
            if (!m_values.underlay)
                m_nMissingMask &= ~0xF000;
        } else if (code == kFunction && function == kMark && record->Byte(4) >= kFirstMark
            && record->Byte(4) <= kLastMark) {
            // Mark 121 gives the entry, 122 the exit and 123 the start of the direction line: 31 +
            // 122 - 121 = 32.
            marker = FillMark::kEntry + record->Byte(4) - kFirstMark;
        }
    }
    constexpr std::size_t kMinOutlinePoints = 3;
    std::vector<DigitizePoint*> outline;
    fill->GetOutlinePoints(outline);
    // Fewer than three points enclose no area. A fill rejected here leaves its decoded values in
    // the converter for the next one.
    if (outline.size() < kMinOutlinePoints || !ValidatePartitions())
        return;
    ApplyFillValues(*fill);
    fill->CalcWireframeAt(CPoint2D(), kCloseOutline);
    fill->StitchParam().m_nObjectType = kComplexFill;
    fill->UpdateOutlineParams();
    // Finish is bypassed, so no stitches are generated here; PostProcess converts the fill at the
    // end of ConvertList and generates them on the replacement.
    design.AddChild(std::move(fill));
}

} // namespace corvantia
