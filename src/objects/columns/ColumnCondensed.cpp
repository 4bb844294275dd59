/*
 * Turns a column into the condensed records that describe it. The WriteCondensedOutline versions
 * gather the shape and pass it to DavOutputStruct; a result other than 0 means there is no outline
 * to use. GetColumnOutline collects that outline in a list of its own, then adds opening settings,
 * outline and closing settings to the caller's list in that order. A column with pieces, or with
 * its entry or exit away from the rail ends, leaves the writing to those parts instead.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/condensed/DavOutput.h"
#include "platform/numbers/Rounding.h"
#include "stitches/condensed/DavFunc.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Settings of the column-setting record (function 26).
constexpr int kShortStitchSetting = 2;
constexpr int kUnderlaySetting = 7;
constexpr int kUnderlayKindSetting = 16;
constexpr int kColumnFillSetting = 19;
/// Targets of the column-value record (function 32).
constexpr int kPullCompValue = 9;
constexpr int kUnderlayWidthValue = 12;
constexpr int kUnderlayStitchLengthValue = 13;
/// Targets of the density record (function 19).
constexpr int kColumnDensity = 0;
constexpr int kUnderlayDensity = 4;
constexpr int kColumnStitchLength = 1;

constexpr double kNeutralPullComp = 100.0;
constexpr double kMinUnderlayWidth = 40.0;
constexpr double kMaxUnderlayWidth = 95.0;
// This and the density below replace a stored 0; other values are written as they are.
constexpr double kDefaultUnderlayStitchLength = 30.0;
constexpr double kDefaultUnderlayDensity = 10.1;

// A null pointer, the value the callers start from, becomes an empty rail.
DigitizePtArray RailArray(const DigitizePtArray* rail)
{
    return rail ? *rail : DigitizePtArray{};
}

/// The record value of the underlay kind: 2 for a centre walk, 1 for an edge walk, 0 for any other.
int UnderlayKindValue(int type)
{
    if (type == UnderlayType::kCentreWalk)
        return 2;
    if (type == UnderlayType::kEdgeWalk)
        return 1;
    return 0;
}

} // namespace

int CColumn::WriteCondensedOutline(CondensedList& list)
{
    DigitizePtArray* rail1 = nullptr;
    DigitizePtArray* rail2 = nullptr;
    GetRailArrays(nullptr, &rail1, &rail2);
    DavOutputStruct writer;
    writer.SetObject(this);
    return writer.WriteColumn(
        PointsOf(m_rail1Points), PointsOf(m_rail2Points), RailArray(rail1), RailArray(rail2), list);
}

int CColumn2::WriteCondensedOutline(CondensedList& list)
{
    DigitizePtArray* rail1 = nullptr;
    DigitizePtArray* rail2 = nullptr;
    GetRailArrays(nullptr, &rail1, &rail2);
    DavOutputStruct writer;
    writer.SetObject(this);
    return writer.WriteColumn2(
        PointsOf(m_rail1Points), PointsOf(m_rail2Points), RailArray(rail1), RailArray(rail2), list);
}

int CSingleline::WriteCondensedOutline(CondensedList& list)
{
    // A single point makes no line, and the nonzero result tells GetColumnOutline to write
    // nothing.
    if (m_mainPoints.size() < 2)
        return 2;
    // Left and right pass their own value as the mode; every other position passes 0.
    const int mode = m_nPosition == SinglelinePosition::kLeft || m_nPosition == SinglelinePosition::kRight
        ? static_cast<int>(m_nPosition)
        : 0;
    DavOutputStruct writer;
    writer.SetObject(this);
    // A closed line is written ending at its start, as it is sewn: the records have no form for the closing.
    const bool closed = m_bClosed != 0;
    // The closing is applied to the object's own points, so it has to be undone after writing. A
    // return placed between the two calls would leave the line changed.
    if (closed)
        ClosePointList(true, nullptr, true);
    // The width is rounded to the nearest whole number, with 12.5 going to 13.
    writer.WriteSingleLine(TruncateToInt(std::floor(m_fWidth + 0.5)), mode, list, PointsOf(m_mainPoints), true);
    if (closed)
        ClosePointList(false, nullptr, true);
    return 0;
}

int CColumn::GetColumnOutline(CondensedList& list)
{
    // A column whose stitching starts or ends inside it is written as the objects that stitch it that way.
    const bool rails = !m_rail1Points.empty() && !m_rail2Points.empty();
    // An entry is inner when it is set and not exactly at the first point of rail 1; an exit is
    // compared with the last point of rail 2. The rails test comes first because front and back
    // need a point.
    const bool innerEntry
        = rails && IsSet(m_EntryPoint) && m_EntryPoint.GetPoint() != m_rail1Points.front()->GetPoint();
    const bool innerExit = rails && IsSet(m_ExitPoint) && m_ExitPoint.GetPoint() != m_rail2Points.back()->GetPoint();
    if (!m_pPieces.empty() || innerEntry || innerExit) {
        // The split's parts are written first, then the held pieces. The parts live only for this
        // block, while the pieces stay with the column. The result is 0 only if there are neither.
        std::vector<std::unique_ptr<COutlines>> parts;
        SplitAtEntryExit(parts, !m_pPieces.empty());
        for (auto& part : parts)
            part->AppendCondensedRecords(list);
        for (auto& piece : m_pPieces)
            piece->AppendCondensedRecords(list);
        return parts.empty() && m_pPieces.empty() ? 0 : 1;
    }
    // Gathered apart, so a failed or empty outline leaves the caller's list untouched.
    CondensedList outline;
    if (WriteCondensedOutline(outline) != 0 || outline.empty())
        return 0;
    CStitchParam& p = m_stitchParam;
    const bool shortStitch = p.m_bShortStitch == 1;
    const bool underlay = p.m_nUnderlay1Type != UnderlayType::kNone;
    const bool fill = p.m_nStitchKind == ColumnKind::kFill;
    // The connector's records go in before this column switches on any setting of its own.
    if (m_pConnector)
        m_pConnector->GetColumnOutline(list);
    if (m_nLockFlags & LockFlag::TieIn)
        AppendCondensedStitches(list, true);
    if (shortStitch)
        list.push_back(std::make_unique<CDavFunc26>(kShortStitchSetting, 1));
    list.push_back(std::make_unique<CDavFunc10>());
    if (underlay)
        list.push_back(std::make_unique<CDavFunc26>(kUnderlaySetting, 1));
    // The records take one value for both axes: 100 and 110 give a record of 105, while 90 and 110
    // average 100 and need none.
    const double pull = (p.m_dXPullComp + p.m_dYPullComp) / 2.0;
    if (pull != kNeutralPullComp)
        list.push_back(std::make_unique<CDavFunc32>(kPullCompValue, pull));
    list.push_back(std::make_unique<CDavFunc19>(kColumnDensity, p.m_dDensity));
    if (fill) {
        list.push_back(std::make_unique<CDavFunc20>(kColumnStitchLength, TruncateToInt(p.m_dStitchLength)));
        list.push_back(std::make_unique<CDavFunc26>(kColumnFillSetting, 1));
        if (p.m_nNumPartLines != 0) {
            const auto& s = p.m_partitionSequence;
            // The sequence goes out as four pairs, so record 3 holds entries 6 and 7.
            for (int i = 0; i < 4; ++i)
                list.push_back(std::make_unique<CDavFunc24>(i, s[2 * i], s[2 * i + 1]));
        }
    }
    if (underlay) {
        list.push_back(std::make_unique<CDavFunc26>(kUnderlayKindSetting, UnderlayKindValue(p.m_nUnderlay1Type)));
        // These are references into m_stitchParam, so writing also changes the column: a width of
        // 30 becomes 40 and one of 120 becomes 95, and a length or density of 0 becomes its
        // default.
        double& width = p.m_underlay1[CStitchParam::kUnderlayWidthPercent];
        width = std::clamp(width, kMinUnderlayWidth, kMaxUnderlayWidth);
        list.push_back(std::make_unique<CDavFunc32>(kUnderlayWidthValue, width));
        double& length = p.m_underlay1[CStitchParam::kUnderlayStitchLength];
        if (length == 0.0)
            length = kDefaultUnderlayStitchLength;
        list.push_back(std::make_unique<CDavFunc32>(kUnderlayStitchLengthValue, length));
        double& density = p.m_underlay1[CStitchParam::kUnderlaySpacing];
        if (density == 0.0)
            density = kDefaultUnderlayDensity;
        list.push_back(std::make_unique<CDavFunc19>(kUnderlayDensity, density));
    }
    for (auto& record : outline)
        list.push_back(std::move(record));
    // The last entry is still the outline's last record here, because the outline is not empty and
    // nothing follows it yet. This must stay ahead of the tie-off, which would change what back()
    // finds.
    if (p.m_nStitchKind == ColumnKind::kEStitch)
        static_cast<CCondensedPoint&>(*list.back()).Function(CondensedCode::kCurvePoint);
    if (m_nLockFlags & LockFlag::TieOff)
        AppendCondensedStitches(list, false);
    // Settings switched to 1 above return to 0 under the same conditions, and only after the
    // tie-off, so they do not carry over into later records.
    if (shortStitch)
        list.push_back(std::make_unique<CDavFunc26>(kShortStitchSetting, 0));
    if (p.m_dLegacyPullComp != kNeutralPullComp)
        list.push_back(std::make_unique<CDavFunc32>(kPullCompValue, kNeutralPullComp));
    if (fill)
        list.push_back(std::make_unique<CDavFunc26>(kColumnFillSetting, 0));
    if (underlay)
        list.push_back(std::make_unique<CDavFunc26>(kUnderlaySetting, 0));
    return 1;
}

} // namespace corvantia
