#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnUnrolling.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

/// A rung shorter than this puts the entry or exit on the first rail.
constexpr double kShortestRung = 0.01;
constexpr int kRecalculate = 4;

/// The straightened column: as long as the mean of the rails, as wide as the mean of its two end rungs.
struct EdgeFillRectangle {
    double width = 0.0;
    double height = 0.0;
};

/// Where a column's entry or exit lies on the rectangle: on its left edge when the point is nearer the start
/// rung, on its right edge otherwise, as far across as the point's foot on that rung.
CPoint2D RectanglePosition(
    const CPoint2D& point, const DigitizePtArray& rail1, const DigitizePtArray& rail2, const EdgeFillRectangle& rect)
{
    const CPoint2D start1 = rail1.front().GetPoint();
    const CPoint2D start2 = rail2.front().GetPoint();
    const CPoint2D end1 = rail1.back().GetPoint();
    const CPoint2D end2 = rail2.back().GetPoint();
    CPoint2D nearStart;
    CPoint2D nearEnd;
    const double toStart = PointToSegmentDistance(start1, start2, point, nearStart);
    const double toEnd = PointToSegmentDistance(end1, end2, point, nearEnd);
    const bool atStart = toEnd >= toStart;
    const CPoint2D from = atStart ? start1 : end1;
    const double rung = PointDistance(atStart ? start2 : end2, from);
    const double t = rung < kShortestRung ? 0.0 : PointDistance(atStart ? nearStart : nearEnd, from) / rung;
    return {atStart ? 0.0 : rect.width, t * rect.height};
}

} // namespace

void CColumn::GenerateEdgeFill(bool layDecorations)
{
    m_stitches.clear();
    if (m_outlinePts1.empty() || m_outlinePts2.empty())
        return;
    const bool closed = IsClosed() != 0;
    // Two-rail columns pair their sections only through their direction lines.
    const bool matchSections = !(ObjectType() == ObjectTypeCode::kColumnFree && !m_bHasDirectionPoints);
    const ColumnUnrolling strip(m_outlinePts1, m_outlinePts2, matchSections);
    EdgeFillRectangle rect;
    rect.width = (strip.Rail1().GetTotalLength() + strip.Rail2().GetTotalLength()) / 2.0;
    rect.height = (PointDistance(m_outlinePts1.front().GetPoint(), m_outlinePts2.front().GetPoint())
                      + PointDistance(m_outlinePts1.back().GetPoint(), m_outlinePts2.back().GetPoint()))
        / 2.0;
    // A column without length or without width has nothing to fill.
    if (!(rect.width > 0.0) || !(rect.height > 0.0) || !(strip.Length() > 0.0))
        return;

    COutlineGroup group;
    group.Style() = Style();
    // The whole fill is wanted, never its underlays alone. The rows keep the style's row mode: rows that all run
    // one way would travel back across the rectangle after each row, and round a closed column that travel
    // would be sewn over the fill.
    group.Style().Params.MainFill.LineOptionC = 0;
    // The column follows its edges by the mapping below; inside the rectangle its pattern is laid along the rows.
    CStyleDefaults& rectangleStyle = group.Style();
    if (rectangleStyle.HasFillDecorativeParams())
        rectangleStyle.GetFillDecorativeParams()->m_nSubType = CDecorativeParams::kFillSubType;
    if (rectangleStyle.HasFillSequinParams())
        rectangleStyle.GetFillSequinParams()->m_nSubType = CDecorativeParams::kFillSubType;
    group.AddFillOutline({{0.0, 0.0}, {rect.width, 0.0}, {rect.width, rect.height}, {0.0, rect.height}});
    group.GetEntryPointPtr()->SetPoint(RectanglePosition(m_EntryPoint.GetPoint(), m_outlinePts1, m_outlinePts2, rect));
    group.GetExitPointPtr()->SetPoint(RectanglePosition(m_ExitPoint.GetPoint(), m_outlinePts1, m_outlinePts2, rect));
    // The rows run across the rectangle: along the column they step from one end to the other.
    group.AddDirectionLine({0.0, 0.0}, {1.0, 0.0});
    AddInlaidOutlines(group, rect.width, rect.height);
    group.GetParamsRecord(group.Style(), ObjectTypeCode::kOutlineGroup, 0, 0);
    group.CalcWireframeAt({}, kRecalculate);
    // The fill passes its sequin runs on as stitches; the column lays them out itself.
    group.m_SequinRunState = 1;
    group.GenerateStitches(1);

    const double halfSpacing = m_stitchParam.m_dDensity / 2.0;
    const auto intoColumn = [&](const CPoint2D& p) -> std::optional<CPoint2D> {
        double u = p.x / rect.width;
        if (u < 0.0)
            u = closed ? u + 1.0 : 0.0;
        else if (u > 1.0)
            u = closed ? u - 1.0 : 1.0;
        // Rows of a closed column climb by half a spacing over its length, so that its end meets its start.
        const double v = closed ? ((1.0 - u) * halfSpacing + p.y) / rect.height : p.y / rect.height;
        const ColumnRung rung = strip.RungAtShare(u);
        return rung.first + (rung.second - rung.first) * v;
    };
    m_stitches.reserve(group.Stitches().size());
    AppendMappedStitches(group.Stitches(), intoColumn, m_stitches);
    // Sequin runs of the fill become the column's sequins, unless the caller lays the decorations itself.
    const bool sequinMode = m_pDecorativeParams && m_pDecorativeParams->m_nKind == CDecorativeParams::kSequinKind;
    if (layDecorations && sequinMode && group.m_SequinRunState == COutlineGroup::kSequinRunsSeen)
        BuildDecorativeOutput(*this);
}

} // namespace corvantia
