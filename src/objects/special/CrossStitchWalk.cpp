/*
 * Keeps the grid's colours and cell range and converts between design positions and cells. Two
 * colour numberings meet here: a cell's leg counts from 1, while the colour methods use 0 for the
 * object's own colour and n for entry n - 1 of m_extraColors. UpdateColorUsage translates between
 * them and has to run after the cells change for m_usedColours and m_nColors to match. The
 * conversions rest on the grid dimensions in m_params and the first column and row of m_range.
 */
#include "objects/special/CrossStitchWalk.h"

#include "generator/params/ObjectTypeCodes.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// The five oldest program versions had no cross stitch; the two newest store schema 4.
constexpr std::uint16_t kDownLevelSchemas[] = {NoSchema, NoSchema, NoSchema, NoSchema, NoSchema, 4, 4};
/// Capability bit of the upper half: the object paints cells.
constexpr std::uint64_t kCellCapability = std::uint64_t{0x10} << 32;
constexpr int kNameText = 46024;

ICrossStitchTool* g_tool = nullptr;

} // namespace

const CRuntimeClass CCrossStitchWalk::classRecord{"CCrossStitchWalk", VersionableSchema | CurrentSchema,
    &CreateInstance<CCrossStitchWalk>, &CVectorObject::classRecord, kDownLevelSchemas};

void CCrossStitchWalk::SetTool(ICrossStitchTool* tool)
{
    g_tool = tool;
}

ICrossStitchTool* CCrossStitchWalk::Tool()
{
    return g_tool;
}

CCrossStitchWalk::CCrossStitchWalk() : CVectorObject(ObjectTypeCode::kCrossStitchWalk)
{
    InitCommon();
}

CCrossStitchWalk::CCrossStitchWalk(const CPrjDefaults* defaults)
    : CVectorObject(ObjectTypeCode::kCrossStitchWalk, defaults)
{
    // The base takes the palette's current colour as the object's own.
    if (defaults) {
        m_params = defaults->CrossStitchParams;
        m_params.StitchingMode = defaults->CrossStitchParams.StitchingMode;
    }
    InitCommon();
}

CCrossStitchWalk::~CCrossStitchWalk() = default;

void CCrossStitchWalk::InitCommon()
{
    // The second line of the input method's text names the object.
    const std::string text = LookupText(kNameText);
    const std::size_t line = text.find('\n');
    // With a break at index 5 the name starts at index 6; a text without a break is used whole.
    SetName(line == std::string::npos ? text : text.substr(line + 1));
    m_stitchParam.m_nObjectType = ObjectTypeCode::kCrossStitchWalk;
    m_entryPoint = DigitizePoint(CPoint2D(kUnsetPosition, kUnsetPosition), PointKind::EntryPoint);
    m_exitPoint = DigitizePoint(CPoint2D(kUnsetPosition, kUnsetPosition), PointKind::ExitPoint);
}

int CCrossStitchWalk::IsClosed() const
{
    return !m_mainPoints.empty() && m_mainPoints.front()->GetType() == PointKind::OutlineStart ? 1 : 0;
}

std::uint64_t CCrossStitchWalk::GetCapabilities() const
{
    return GetCapabilities2() | kCellCapability;
}

int CCrossStitchWalk::GetColorCount() const
{
    return std::max(1, m_nColors);
}

// A negative number asks for the first used colour that resolves, or else the object's own; used
// numbers are not negative, so the recursion goes one level deep. Past the list the answer is
// null. A pointer to a listed colour points into m_extraColors and may dangle once that list
// grows.
CColorInfo* CCrossStitchWalk::GetColorInfo(int number)
{
    if (number < 0) {
        for (int used : m_usedColours)
            if (CColorInfo* info = GetColorInfo(used))
                return info;
        return &m_colorInfo;
    }
    if (number == 0)
        return &m_colorInfo;
    if (number - 1 < static_cast<int>(m_extraColors.size()))
        return &m_extraColors[number - 1];
    return nullptr;
}

int CCrossStitchWalk::SetColorInfo(const CColorInfo* info, int number)
{
    if (!info)
        return 0;
    if (number == 0)
        return COutlines::SetColorInfo(info, 0);
    const int listed = static_cast<int>(m_extraColors.size());
    if (number >= 1 && number <= listed) {
        m_extraColors[number - 1] = *info;
        return 1;
    }
    // Only the next free number extends the list, which so has no gaps: with two listed colours, 3
    // is appended and raises the count to at least 4, while 5 is ignored.
    if (number == listed + 1) {
        m_extraColors.push_back(*info);
        m_nColors = std::max(m_nColors, number + 1);
    }
    return 0;
}

// Unlike GetColorInfo, this refuses negative numbers. An answer of 0 leaves the target as it was,
// and SplitIntoStitchObjects then takes the object's own colour.
int CCrossStitchWalk::ApplyColorInfo(CColorInfo* out, int number)
{
    if (!out)
        return 0;
    if (number == 0) {
        *out = m_colorInfo;
        return 1;
    }
    if (number >= 1 && number - 1 < static_cast<int>(m_extraColors.size())) {
        *out = m_extraColors[number - 1];
        return 1;
    }
    return 0;
}

int CCrossStitchWalk::MergeColorInfo(CColorInfo&)
{
    return std::max(0, GetColorCount() - 1);
}

void CCrossStitchWalk::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    COutlines::GetParamsRecord(style, objectType, toStyle, skipColors);
    if (toStyle) {
        style.SetCrossStitchParams(&m_params);
        bool mixed = false;
        const CColorInfo* first = nullptr;
        for (int used : m_usedColours) {
            const CColorInfo* info = GetColorInfo(used);
            if (!info)
                continue;
            if (!first)
                first = info;
            else if (!first->IsEqual(*info))
                mixed = true;
        }
        // Used colours that differ give the style a default colour with index -1; equal ones under
        // different numbers count as one. With none used, the colour stays as the base call left
        // it.
        if (mixed) {
            style.Color = CColorInfo();
            style.Color.m_nColorIndex = -1;
        } else if (first) {
            style.Color = *first;
        }
        return;
    }
    m_params = *style.GetCrossStitchParams();
}

bool CCrossStitchWalk::HasSelection() const
{
    return m_selection.lastColumn > m_selection.firstColumn && m_selection.lastRow > m_selection.firstRow;
}

void CCrossStitchWalk::SetRange(const CellRange& range)
{
    m_range = range;
    // Both ends belong to the range: 3 to 7 gives 5 columns, and a reversed 7 to 3 gives -3, held
    // at 0.
    const int columns = std::max(0, range.lastColumn - range.firstColumn + 1);
    const int rows = std::max(0, range.lastRow - range.firstRow + 1);
    m_cells.assign(columns, std::vector<Cell>(rows));
    SetOrigin();
}

void CCrossStitchWalk::SetOrigin()
{
    m_params.OriginColumn = m_range.firstColumn;
    m_params.OriginRow = m_range.firstRow;
}

bool CCrossStitchWalk::InGrid(int column, int row) const
{
    // The column is tested first because the row test indexes m_cells with it.
    return column >= 0 && column < ColumnCount() && row >= 0 && row < static_cast<int>(m_cells[column].size());
}

void CCrossStitchWalk::CellOf(const CPoint2D& position, int& column, int& row) const
{
    const double w = m_params.XGridDimensions;
    const double h = m_params.YGridDimensions;
    // With a width of 10, a first column of 2 and x = 37, 3.2 + 0.5 floors to 3, and less 2 gives
    // column 1. The floor matters below zero: x = -1 gives -0.1, which the cast alone would put in
    // cell 0 instead of -1.
    column = static_cast<int>(std::floor((position.x - w / 2) / w + 0.5)) - m_range.firstColumn;
    row = static_cast<int>(std::floor((position.y - h / 2) / h + 0.5)) - m_range.firstRow;
}

CPoint2D CCrossStitchWalk::CellCodePosition(int column, int row, int code) const
{
    static constexpr double kOffsets[17][2]
        = {{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0.5, 1}, {0.5, 0}, {0.5, 0.5}, {0.25, 0.75},
            {0.75, 0.75}, {0.25, 0.25}, {0.75, 0.25}, {0.25, 0.5}, {0.75, 0.5}, {0.5, 0.75}, {0.5, 0.25}};
    const bool known = code >= 0 && code < 17;
    // For first column 2, column 1, code 8 and a width of 10, x is (2 + 1 + 0.5) * 10 = 35 before
    // the grid transformation. An unknown code gives the cell's low corner.
    CPoint2D p((m_range.firstColumn + column + (known ? kOffsets[code][0] : 0)) * m_params.XGridDimensions,
        (m_range.firstRow + row + (known ? kOffsets[code][1] : 0)) * m_params.YGridDimensions);
    m_gridTransformation.TransformPoint(p);
    return p;
}

CPoint2D CCrossStitchWalk::SnapPoint(const CPoint2D& point) const
{
    const double w = m_params.XGridDimensions;
    const double h = m_params.YGridDimensions;
    // With a width of 10, x = 12 snaps to 10 for a closed shape (2.4 + 0.5 floors to 2, times 5),
    // and otherwise to the cell centre 15.
    if (m_bClosedShape)
        return {std::floor(point.x / (w / 2) + 0.5) * (w / 2), std::floor(point.y / (h / 2) + 0.5) * (h / 2)};
    return {std::floor((point.x - w / 2) / w + 0.5) * w + w / 2, std::floor((point.y - h / 2) / h + 0.5) * h + h / 2};
}

void CCrossStitchWalk::SnapPoints()
{
    for (DigitizePoint* point : m_mainPoints)
        if (point->GetType() != PointKind::Curve)
            point->SetPoint(SnapPoint(point->GetPoint()));
}

void CCrossStitchWalk::SetEntryExitToFirstCell()
{
    const CPoint2D corner(m_range.firstColumn * m_params.XGridDimensions, m_range.firstRow * m_params.YGridDimensions);
    m_entryPoint.SetPoint(corner);
    m_exitPoint.SetPoint(corner);
}

int CCrossStitchWalk::UpdateColorUsage()
{
    int highest = 0;
    std::vector<int> counts;
    for (const auto& column : m_cells)
        for (const Cell& cell : column)
            for (const Leg& leg : cell) {
                if (leg.Color < 1)
                    continue;
                if (leg.Color >= static_cast<int>(counts.size()))
                    counts.resize(leg.Color + 1, 0);
                ++counts[leg.Color];
                highest = std::max(highest, leg.Color);
            }
    m_usedColours.clear();
    // Legs in colours 1 and 3 give the used numbers 0 and 2 and a colour count of 3.
    for (int number = 1; number < static_cast<int>(counts.size()); ++number)
        if (counts[number] > 0)
            m_usedColours.push_back(number - 1);
    m_nColors = std::max(1, highest);
    // Unused numbers in between need entries too, so that each leg's number resolves: a count of 3
    // fills the list up to 2 entries. A longer list is not cut.
    while (m_nColors > 1 && static_cast<int>(m_extraColors.size()) < m_nColors - 1)
        m_extraColors.push_back(GetLastColorInfo());
    return m_nColors;
}

} // namespace corvantia
