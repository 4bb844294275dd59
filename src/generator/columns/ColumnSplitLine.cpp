/*
 * Sews one line of a column where it crosses nested areas, so that each area cuts its own stretch.
 * The line is divided at the area borders and walked stretch by stretch, with a stack whose top is
 * the area in force. Satin stretches go down whole or split by the column's values, while other
 * stretches are cut on a grid phased from the line's middle. The row counter and the alternate
 * flag outlive the call and move on once per line, which shifts the cuts from row to row.
 */
#include "generator/columns/ColumnGenerator.h"

#include "generator/cmplxfill/AreaTree.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "geometry/points/VectorMath.h"

#include <cmath>
#include <iterator>

namespace corvantia {

namespace {

constexpr int kSatinAreaKind = 210;

/// An area that sews by values of its own: its stretches of a line are its own, and the areas around it resume
/// beyond them.
bool SewsOnItsOwn(const CAreaNode* area)
{
    return area && area->Stitcher();
}

} // namespace

void CColumnGenerator::StitchThroughAreas(const CPoint2D& from, const CPoint2D& to, bool startFlag)
{
    std::vector<CPoint2D> points;
    AreaPieces pieces;
    CrossLine(*m_areaTree, points, pieces, from, to);
    StitchPieceList(points, pieces, startFlag);
}

void CColumnGenerator::StitchPieceList(
    const std::vector<CPoint2D>& points, const std::list<AreaPiece>& pieces, bool startFlag)
{
    if (!m_areaTree)
        return;
    if (startFlag && !points.empty())
        AppendRun(points.front(), StitchCode::kPlainEnd);
    std::vector<const CAreaNode*> stack{m_areaTree.get()};
    const CPoint2D middle = points.empty() ? CPoint2D() : (points.front() + points.back()) * 0.5;
    auto entry = pieces.begin();
    for (std::size_t j = 0; j + 1 < points.size() && entry != pieces.end(); ++j, ++entry) {
        const auto next = std::next(entry);
        if (next == pieces.end())
            break;
        if (entry->boundary && entry->entering && SewsOnItsOwn(entry->area))
            stack.push_back(entry->area);
        const CPoint2D& p = points[j];
        const CPoint2D& q = points[j + 1];
        if (!(p == q))
            StitchAreaStretch(*stack.back(), p, q, middle);
        // The root stays at the bottom, so back() is valid even if the list closes more areas than
        // it opened. Coincident points sew nothing, yet the push and pop around them still run and
        // keep the stack in step with the borders.
        if (next->boundary && !next->entering && SewsOnItsOwn(next->area) && stack.size() > 1)
            stack.pop_back();
    }
    ++m_split.rowCounter;
    m_split.alternate = !m_split.alternate;
}

void CColumnGenerator::StitchAreaStretch(
    const CAreaNode& area, const CPoint2D& p, const CPoint2D& q, const CPoint2D& middle)
{
    const CFillOutlineParams* record = area.Record();
    const int kind = &area == m_areaTree.get() || !record ? m_rootAreaKind : record->m_nFillKind;
    if (kind == kSatinAreaKind) {
        // Satin stretches are sewn whole, or split like the column's own long stitches.
        CStitchSplitter& splitter = Splitter();
        splitter.SetJumpFlag(true);
        splitter.SetStitchLength(splitter.GetMaxLength());
        if (m_edgeFlag && p.Distance(q) > m_splitThreshold)
            StitchSplitLine(p, q, q, m_split.splitLength, m_split.rowOrder.data(), m_split.rowCounter,
                m_split.rowsInCycle, m_split.alternate != 0, nullptr);
        else
            AppendRun(q, StitchCode::kPlainEnd);
        return;
    }
    // Any other area cuts its stretch at its own stitch length, in phase with the middle of the whole line.
    CGeneratorContext& context = Context();
    const CFillOutlineParams* saved = context.Override();
    // GetPieceSpacing and StitchSplitLine read the context, so the override must be in place
    // before both and be put back after the last of them.
    context.SetOverride(record);
    const std::uint8_t* order = area.Stitcher() ? area.Stitcher()->RowOrder().data() : m_split.rowOrder.data();
    const int count = record ? record->m_nNumPartLines : m_split.rowsInCycle;
    StitchSplitLine(p, q, q, GetPieceSpacing(), order, m_split.rowCounter, count, m_split.alternate != 0, &middle);
    context.SetOverride(saved);
}

double CColumnGenerator::GetPieceSpacing() const
{
    return Context().StitchLength();
}

void CColumnGenerator::StitchSplitLine(CPoint2D a, CPoint2D b, CPoint2D c, double spacing, const std::uint8_t* table,
    int index, int count, bool forward, const CPoint2D* reference)
{
    const int position = count == 0 ? 0 : (index >= count ? index % count : index);
    const double length = a.Distance(b);
    if (length == 0.0 || !(spacing > 0.0) || !std::isfinite(length))
        return;

    double u = length / 2.0;
    if (reference) {
        // A reference behind a gives a negative distance, so stretches on both sides of it share
        // one grid. With the middle at 15, a stretch from 20 to 30 and spacing 4, u is -5 and,
        // with no shift, the cuts fall at 23 and 27.
        u = reference->Distance(a);
        if (DotProduct(*reference - a, b - a) < 0.0)
            u = -u;
    }
    // Moves the cuts by the row's share of the spacing: table value 1 of 4 rows at spacing 8 gives
    // 2, or 1 with the edge flag on. A count of 0 means no shift, and the table is then not read.
    double shift = count == 0 ? 0.0 : table[position] * spacing / count;
    if (m_edgeFlag)
        shift /= 2.0;
    if (forward) {
        u += shift;
    } else {
        u -= shift;
        if (u < 0.0)
            u += spacing;
    }
    const double first = u - std::floor(u / spacing) * spacing;
    const double cuts = std::floor((length - first) / spacing);

    Splitter().SetMode(0);
    const double minimum = Context().MinStitchLength();
    const CPoint2D start = CurrentPoint();
    const CPoint2D towards = c - start;
    const double reach = VectorLength(towards);
    bool placedOne = false;
    if (reach > 0.0 && cuts >= 0.0 && cuts < 1e6) {
        const int n = static_cast<int>(cuts);
        for (int i = 0; i <= n; ++i) {
            const CPoint2D x = start + ((first + i * spacing) / reach) * towards;
            // Cuts too near the start are passed over until one is placed, and the last is dropped
            // when it would leave less than the minimum before c.
            if (!placedOne && !(x.Distance(start) > minimum || !Started()))
                continue;
            if (i == n && !(c.Distance(x) >= minimum))
                continue;
            AppendRun(x, StitchCode::kPlainEnd);
            placedOne = true;
        }
    }
    AppendRun(c, StitchCode::kPlainEnd);
}

} // namespace corvantia
