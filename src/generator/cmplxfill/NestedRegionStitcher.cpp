/*
 * Sews fill rows that cross nested areas which can have stitchers of their own. The area tree is
 * kept in the row frame, so it is turned against the row angle whenever that changes. For each row
 * the tree marks where the line meets area boundaries; a stack of the areas entered so far gives
 * the innermost stitcher, which gets this stitcher's state and then sews or measures its piece.
 * After sewing, the position is taken back, so the next piece goes on from there.
 */
#include "generator/cmplxfill/AreaTree.h"
#include "generator/cmplxfill/FillOutlineSet.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Penetrations are looked for this far along the row, within the area that holds the position.
constexpr double kPenetrationReach = 60.0;
/// Of two stitches this close, one goes.
constexpr double kCloseStitches = 2.0;
/// The splitter keeps its stitch length this far below its longest stitch.
constexpr double kBelowLongest = 6.0;

} // namespace

CNestedRegionStitcher::CNestedRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set)
    : CRegionStitcher(context, set)
{
    SetSplitter(std::make_unique<CPlainSplitter>(context));
    m_mode = 0;
    m_rowsPerCycle = 4;
    if (const CFillOutlineParams* root = Record().m_pAreaParams) {
        m_tree = CAreaNode::Build(context, *root, true);
        // The areas are given in the design; the rows are sewn in the row frame.
        m_tree->RotateTree(-m_rowAngle);
    }
}

CNestedRegionStitcher::~CNestedRegionStitcher() = default;

// The stitch length stays kBelowLongest under the splitter's maximum: with a maximum of 121, a
// scaled length of 130 becomes 115. The spacing is multiplied in place, so a second call would
// apply the factor again.
int CNestedRegionStitcher::Prepare()
{
    CStitchSplitter& splitter = Splitter();
    double length = splitter.ScaledLength(splitter.StitchLength(), splitter.LengthFactorA());
    length = std::min(length, splitter.GetMaxLength() - kBelowLongest);
    splitter.SetScaledStitchLength(length);
    m_spacingValue = std::max(m_spacingValue * m_spacingFactor, 0.5);
    return 1;
}

// The tree already stands at minus the old angle, so it is turned by the change only: from 30 to
// 50 it turns by -20 and ends at -50. The old angle is needed for this and is replaced last.
void CNestedRegionStitcher::SetRowAngle(double angle)
{
    if (m_tree)
        m_tree->RotateTree(-(angle - m_rowAngle));
    m_rowAngle = angle;
}

// The area must have a stitcher, as the pointer is not tested. Both callers clear the context's
// override when they are done with the result.
CGridRegionStitcher& CNestedRegionStitcher::Ready(CAreaNode& area)
{
    CGridRegionStitcher& stitcher = *area.Stitcher();
    CopyStateTo(stitcher, area.Parent() ? area.Record() : nullptr);
    return stitcher;
}

double CNestedRegionStitcher::Penetration(double x, double y, bool next)
{
    if (!m_tree)
        return x;
    const double end = next ? x + kPenetrationReach : x - kPenetrationReach;
    AreaPieces pieces;
    MarkLine(*m_tree, pieces, x, end, y, nullptr);
    std::vector<CAreaNode*> stack{m_tree.get()};
    for (auto e = pieces.begin(); e != pieces.end(); ++e) {
        if (e->entering && e->boundary && e->area && e->area->Stitcher())
            stack.push_back(e->area);
        const auto f = std::next(e);
        if (f != pieces.end() && f->x != e->x) {
            CGridRegionStitcher& stitcher = Ready(*stack.back());
            double r = next ? stitcher.NextPenetration(x, y) : stitcher.PrevPenetration(x, y);
            // A penetration past the piece would lie in another area, so it is pulled back to the
            // boundary. From x = 100 with a boundary at 130, 142 becomes 130; if the piece runs to
            // the search limit of 160, an answer of 175 stands.
            if (f->x != end && (next ? r > f->x : r < f->x))
                r = f->x;
            Context().SetOverride(nullptr);
            return r;
        }
        if (!e->entering && e->boundary && e->area && e->area->Stitcher() && stack.size() > 1)
            stack.pop_back();
    }
    return x;
}

double CNestedRegionStitcher::NextPenetration(double x, double y)
{
    return Penetration(x, y, true);
}

double CNestedRegionStitcher::PrevPenetration(double x, double y)
{
    return Penetration(x, y, false);
}

// Jump flag and longest length hold for this one move; both are put back because the stitcher sews
// on with the same splitter.
void CNestedRegionStitcher::TravelTo(CGridRegionStitcher& stitcher, const CPoint2D& p)
{
    CStitchSplitter& splitter = stitcher.Splitter();
    splitter.SetJumpFlag(true);
    const double length = splitter.ScaledStitchLength();
    splitter.SetScaledStitchLength(splitter.GetMaxLength());
    stitcher.StitchPath({p});
    splitter.SetJumpFlag(false);
    splitter.SetScaledStitchLength(length);
}

// Points before index first are neither compared nor removed. Of a close pair the earlier goes,
// except at the end of the output, where the later does: 0, 1, 5 becomes 1, 5, but 0, 4, 5 becomes
// 0, 4.
void CNestedRegionStitcher::ThinFrom(std::size_t first)
{
    std::vector<CExpandedPoint>& output = *Record().m_pStitches;
    for (std::size_t i = first + 1; i < output.size();) {
        if (output[i].GetPoint2D().Distance(output[i - 1].GetPoint2D()) > kCloseStitches) {
            ++i;
            continue;
        }
        const std::size_t drop = i + 1 == output.size() ? i : i - 1;
        output.erase(output.begin() + static_cast<std::ptrdiff_t>(drop));
        if (drop < i)
            i = std::max(first + 1, i);
    }
}

GenStatus CNestedRegionStitcher::StitchSegment(double y, double x1, double x2, const std::vector<CPoint2D>* path, int,
    const CFillRegion* region, int rowIndex, int firstRow, int lastRow, int edgeMode)
{
    if (path && !path->empty()) {
        StitchPath(*path);
        m_lastRowPoint = path->back();
    }
    if (!m_tree)
        return kGenOk;
    const std::size_t before = Record().m_pStitches->size();
    AreaPieces pieces;
    MarkLine(*m_tree, pieces, x1, x2, y, nullptr);
    // The last piece is recognised by having no mark after its end, so repeated marks there must
    // go: 0, 50, 50 becomes 0, 50.
    while (pieces.size() > 1 && pieces.back().x == std::prev(pieces.end(), 2)->x)
        pieces.pop_back();
    std::vector<CAreaNode*> stack{m_tree.get()};
    for (auto e = pieces.begin(); e != pieces.end() && std::next(e) != pieces.end(); ++e) {
        const auto f = std::next(e);
        if (e->entering && e->boundary && e->area && e->area->Stitcher())
            stack.push_back(e->area);
        if (e->x != f->x) {
            CGridRegionStitcher& stitcher = Ready(*stack.back());
            if (m_pendingTravel)
                TravelTo(stitcher, {e->x, y});
            m_pendingTravel = false;
            const bool lastPiece = std::next(f) == pieces.end();
            // With one row per cycle, the last piece of an inner row is not sewn: the needle
            // travels to its start, and the pending flag makes the next piece begin with travel to
            // its own start. The first and last rows are sewn in full, and so is each row when
            // firstRow is -1.
            if (!lastPiece || stitcher.RowsPerCycleValue() != 1 || firstRow == -1 || rowIndex == firstRow
                || rowIndex == lastRow) {
                stitcher.StitchSegment(y, e->x, f->x, nullptr, 0, region, rowIndex, -1, -1, edgeMode);
            } else {
                m_pendingTravel = true;
                TravelTo(stitcher, {e->x, y});
            }
            ContinueFrom(stitcher.CurrentPoint());
            m_lastRowPoint = stitcher.LastRowPoint();
            Context().SetOverride(nullptr);
        }
        if (!f->entering && f->boundary && f->area && f->area->Stitcher() && stack.size() > 1)
            stack.pop_back();
    }
    ThinFrom(before);
    return kGenOk;
}

} // namespace corvantia
