/*
 * Works out which numbered rows of a region lie between two of its vertices, and at what height
 * each row runs. Normally row n lies at height n times the row spacing. Where the directions along
 * the sides turn the rows enough, the region is cut into blocks that map heights to row positions,
 * and n times the spacing is then a position to be converted back. GetRowRange has to come first
 * for a region: it sets the spacing and builds, reuses or clears the blocks that RowPosition and
 * MappedWidth then read. Both block lookups share one cursor that remembers the block found last.
 */
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include "fillengine/lines/StitchLine.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/rows/ShortStitchEvaluator.h"
#include "fillengine/transform/SGTransformation.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

/// Rows that turn by more than this inside a region get row blocks.
constexpr double kTurningRows = 0.2617993877991494;
/// Vertices closer in height than this get no row blocks.
constexpr double kMinBlockedHeight = 6.0;
// The number of blocks is the height divided by this, plus one, cut to a whole number, so each
// block comes out lower than this: a height of 250 gives 3 blocks of about 83.3.
constexpr double kBlockHeight = 100.0;
constexpr double kStrictMargin = CGraphRegion::kStrictRowMargin;
// Counted in rows, not in height: it is applied after dividing by the spacing, so an upper limit
// of 4.999995 rows still takes in row 5.
constexpr double kTolerance = 0.00001;
constexpr double kMinTurn = 0.00001;

// The point at the given distance from one point on the way to the other. Coinciding points have
// no direction, so the first is returned instead of dividing by zero.
CPoint2D Toward(const CPoint2D& from, const CPoint2D& to, double distance)
{
    const double length = to.Distance(from);
    return length == 0.0 ? from : from + (to - from) * (distance / length);
}

/// The direction a point of a region's side lies in, where it has one of its own.
CSGTransformation* DirectionOf(const CFillGraph& graph, const CGraphPoint& p)
{
    const auto found = graph.directions.find(p.objectKey);
    return found == graph.directions.end() ? nullptr : found->second;
}

/// Whether the directions along the region's sides can turn its rows: one of them at least does not keep level
/// lines level, and none curves or sets a density of its own, which rows are not measured for. Each side is read
/// from its bottom, a run of points of one direction counting once.
bool DirectionsTurnRows(const CFillGraph& graph, const CGraphRegion& region)
{
    // One curved direction, or one with its own density, on either side rules out turning
    // altogether, so both chains are read to the end even after a turning direction is found.
    bool turns = false;
    for (const auto* chain : {&region.leftChain, &region.rightChain}) {
        bool haveKey = false;
        int lastKey = 0;
        for (const CGraphPoint& p : *chain) {
            if (haveKey && p.objectKey == lastKey)
                continue;
            if (CSGTransformation* t = DirectionOf(graph, p)) {
                if (t->IsCurved() || t->IsCustDens())
                    return false;
                if (!t->HorizontalLinesPreserved())
                    turns = true;
                lastKey = p.objectKey;
                haveKey = true;
            }
        }
    }
    return turns;
}

} // namespace

void CGraphRegion::GetRowRange(CFillGraph& graph, const CVertex* start, const CVertex* end, bool upward, int& first,
    int& last, bool strict, bool tolerant, bool continuation)
{
    const double T = tolerant ? kTolerance : 0.0;
    rowSpacing = graph.Density / 2.0;
    const double S = rowSpacing;
    const double bottomY = BottomY();
    const double topY = TopY();

    // The extensions belong to the region's own bottom and top, so a vertex at a height between
    // them keeps its height. The comparison is exact.
    double hs = start->position.y;
    if (hs == bottomY)
        hs += bottomExtension;
    else if (hs == topY)
        hs += topExtension;
    double he = end->position.y;
    if (he == topY)
        he += topExtension;
    else if (he == bottomY)
        he += bottomExtension;

    // With spacing 2 and a strict range from 10 to 20, upward gives rows 5 to 9 and downward 9 to
    // 5. Row 10, exactly on the upper height, is left to a region that starts there, so two
    // stacked regions do not both take it.
    auto plainRange = [&](double from, double to, int& f, int& l) {
        if (upward) {
            f = static_cast<int>(std::ceil(from / S - T - (strict ? kStrictMargin : 0.0)));
            l = static_cast<int>(std::floor(to / S + T - (strict ? kStrictMargin : 0.0)));
        } else {
            // Downward the range starts at the start vertex above and ends at the end vertex below, so that
            // both directions give a region the same rows.
            f = static_cast<int>(std::floor(from / S + T - (strict ? kStrictMargin : 0.0)));
            l = static_cast<int>(std::ceil(to / S - T - (strict ? kStrictMargin : 0.0)));
        }
    };
    plainRange(hs, he, first, last);

    // A decorative pattern reaches up from its row, so the row below a region's lowest one may still lay pattern
    // inside it; the decorative stitch line tells whether it does, once for the region.
    if (rowMapping == -1 && graph.decorative) {
        rowMapping = 0;
        const int lowest = upward ? first : last;
        CStitchLine* line = graph.StitchLine();
        if (line && line->StitchWholeRow(&graph, this, (lowest - 1) * S) != 0)
            rowMapping = 1;
    }
    // The extra row is added only at an end that is one of the region's bottom corners. That is
    // the first row when going up and the last when going down, and in both cases the number drops
    // by one.
    if (rowMapping == 1) {
        if (start == bottomLeft || start == bottomRight)
            --first;
        if (end == bottomLeft || end == bottomRight)
            --last;
    }

    // Row positions of the lower and the upper vertex. Downward, as in the plain range, the range starts at the
    // start vertex above: its first row is the upper one.
    auto rangeFromPositions = [&](double ps, double pe) {
        // The positions come in ordered by height, while the extensions are chosen by start and
        // end vertex. These references pair them up, so that each extension moves the position of
        // its own vertex.
        const bool startBelow = start->position.y <= end->position.y;
        double& startPosition = startBelow ? ps : pe;
        double& endPosition = startBelow ? pe : ps;
        if (start->position.y == bottomY)
            startPosition += bottomExtension;
        else if (end->position.y == topY)
            endPosition += topExtension;
        else if (end->position.y == bottomY)
            endPosition += bottomExtension;
        else if (start->position.y == topY)
            startPosition += topExtension;
        if (upward) {
            first = static_cast<int>(std::ceil(ps / S - T));
            last = static_cast<int>(std::floor(pe / S + T - (strict ? kStrictMargin : 0.0)));
        } else {
            first = static_cast<int>(std::floor(pe / S + T - (strict ? kStrictMargin : 0.0)));
            last = static_cast<int>(std::ceil(ps / S - T));
        }
    };

    double largestTurn = 0.0;
    // Without blocks RowPosition is simply row times spacing, so a decorative fill keeps the plain
    // range with its possible extra row.
    if (graph.decorative) {
        rowBlocks.clear();
    } else if (!rowBlocks.empty() && rowBlocks.front().startHeight == bottomY && rowBlocks.back().endHeight == topY) {
        // Blocks that span the region exactly from bottom to top are reused for any pair of its
        // vertices, without measuring the turn again.
        const bool downward = start->position.y > end->position.y;
        const CVertex* lower = downward ? end : start;
        const CVertex* upper = downward ? start : end;
        double ps = rowBlocks.front().startPosition;
        double pe = rowBlocks.back().endPosition;
        for (const BlockVals& b : rowBlocks) {
            // Interpolates within the block that holds the height: with heights 0 to 100 mapped to
            // positions 0 to 120, height 50 becomes 60. A height in no block leaves the preset end
            // of the whole mapping in place.
            auto convert = [&b](double h, double& out) {
                if (h >= b.startHeight && h <= b.endHeight && b.endHeight != b.startHeight)
                    out = b.startPosition
                        + (h - b.startHeight) / (b.endHeight - b.startHeight) * (b.endPosition - b.startPosition);
            };
            convert(lower->position.y, ps);
            convert(upper->position.y, pe);
        }
        rangeFromPositions(ps, pe);
        // The call that builds the blocks leaves their evaluators null; a later call that reuses
        // them makes them here, for turning blocks only. RowPosition hands out bare pointers to
        // these evaluators, so one obtained earlier must not be used after this reset.
        if (graph.StitchLine()) {
            for (BlockVals& b : rowBlocks)
                b.evaluator.reset();
            if (graph.ShortStitch)
                for (BlockVals& b : rowBlocks)
                    if (b.tag != BlockVals::kStraight)
                        CShortStitchEvaluator::Create(graph, *this, b, S);
        }
    } else if (!graph.rowBlockSwitch && MeasureRowTurn(graph, largestTurn)) {
        rowBlocks.clear();
        mappingCursor = -1;
        // The blocks cover only the stretch between these two vertices, so a later call can reuse
        // them only if the two were at the region's bottom and top.
        const double lo = std::min(start->position.y, end->position.y);
        const double hi = std::max(start->position.y, end->position.y);
        if (largestTurn > kTurningRows && hi - lo > kMinBlockedHeight) {
            const int plainIndex = upward ? last : first;
            double total = 0.0;
            BuildRowBlocks(graph, lo, hi, total);
            // The blocks' positions run from the lower vertex's height over their total length.
            const double ps = lo;
            const double pe = lo + total;
            rangeFromPositions(ps, pe);
            int& index = upward ? last : first;
            // Keeps the uppermost row odd or even as it was in the plain range. With spacing 2, an
            // upper position of 120.5 and a plain row 49, the mapped row is 60; stretching the
            // positions to 122.5 makes it 61. A negative odd difference leaves -1, hence the test
            // against zero.
            if (((index - plainIndex) % 2 != 0) && pe != 0.0) {
                const double factor = (pe + S) / pe;
                for (std::size_t i = 0; i < rowBlocks.size(); ++i) {
                    rowBlocks[i].endPosition *= factor;
                    // The first block goes on starting at the lower vertex. The later starts are
                    // scaled like the ends before them, so the blocks still meet.
                    if (i > 0)
                        rowBlocks[i].startPosition *= factor;
                }
                ++index;
            }
        }
    }

    // Continuation rows lie beyond the vertices, below the lowest row and above the highest.
    // RowPosition finds their heights by extending the first or last block in a straight line.
    if (continuation) {
        if (upward) {
            first -= downwardContinuation;
            last += upwardContinuation;
        } else {
            last -= downwardContinuation;
            first += upwardContinuation;
        }
    }
}

// Gives each block a length in positions: its plain height if straight, or the distance its rows
// advance, measured across them, if turning. Positions start at the lower height, and each block
// begins where the one before ended. The summed length goes to `total`. It reads `rowSpacing`,
// which must be set by then.
void CGraphRegion::BuildRowBlocks(CFillGraph& graph, double lo, double hi, double& total)
{
    const double D = hi - lo;
    const int n = std::max(1, static_cast<int>(D / kBlockHeight + 1.0));
    rowBlocks.assign(static_cast<std::size_t>(n), BlockVals{});
    double p = lo;
    total = 0.0;
    const double S = rowSpacing;
    for (int w = 0; w < n; ++w) {
        // The outermost heights are taken over unchanged rather than computed, because GetRowRange
        // compares them exactly with the region's bottom and top when it decides on reuse.
        const double y0 = w == 0 ? lo : lo + (static_cast<double>(w) / n) * D;
        const double y1 = w == n - 1 ? hi : lo + (static_cast<double>(w + 1) / n) * D;
        CPoint2D L0, R0, L1, R1;
        RowEnds(graph, y0, L0, R0, false);
        RowEnds(graph, y1, L1, R1, false);
        // Samples the block in steps of at most 2 units: a height of 83.3 gives 42 steps.
        const int k = static_cast<int>(std::abs(y1 - y0) * 0.5 + 1.0);
        const double h = std::abs(y1 - y0) / k;
        BlockVals& block = rowBlocks[static_cast<std::size_t>(w)];
        block.startHeight = y0;
        block.endHeight = y1;
        block.startPosition = p;

        // An end row shorter than 1 gives no dependable direction, so such a block counts as
        // straight.
        const bool turns
            = R0.Distance(L0) >= 1.0 && R1.Distance(L1) >= 1.0 && AngleBetween(R0 - L0, R1 - L1) >= kMinTurn;
        if (turns) {
            std::vector<CPoint2D> lefts;
            std::vector<CPoint2D> rights;
            for (int i = 0; i <= k; ++i) {
                CPoint2D l, r;
                RowEnds(graph, y0 + i * h, l, r, false);
                lefts.push_back(l);
                rights.push_back(r);
            }
            double m = std::min(R0.Distance(L0), R1.Distance(L1));
            // How far each side moves in total, adding up the distance of each row end from the
            // line through the row before.
            double advanceLeft = 0.0;
            double advanceRight = 0.0;
            CPoint2D foot;
            for (int i = 0; i <= k; ++i) {
                m = std::min(m, rights[i].Distance(lefts[i]));
                if (i >= 1) {
                    advanceLeft += PointLineDistance(lefts[i], lefts[i - 1], rights[i - 1], foot);
                    advanceRight += PointLineDistance(rights[i], lefts[i - 1], rights[i - 1], foot);
                }
            }
            double length = 0.0;
            for (int i = 0; i <= k; ++i) {
                const double rowLength = rights[i].Distance(lefts[i]);
                // The advance is measured towards the side that moves farther, at least three
                // quarters of the row away from the slower end. For a row of 40 and a shortest row
                // of 20 that is 30 from the slower end. The shortest row is never longer than this
                // one, so the point stays on the row.
                const double q = std::max(m, 0.75 * rowLength);
                CPoint2D pivot;
                if (rowLength < 1.0)
                    pivot = (lefts[i] + rights[i]) * 0.5;
                else if (advanceLeft <= advanceRight)
                    pivot = Toward(lefts[i], rights[i], q);
                else
                    pivot = Toward(rights[i], lefts[i], q);
                if (i >= 1)
                    length += PointLineDistance(pivot, lefts[i - 1], rights[i - 1], foot);
            }
            block.endPosition = p + length;
            block.tag = advanceRight > advanceLeft ? BlockVals::kRightAdvances : BlockVals::kLeftAdvances;
        } else {
            block.endPosition = p + (y1 - y0);
            block.tag = BlockVals::kStraight;
        }
        if (w == n - 1) {
            // Puts the upper end as far above a row position as the upper height lies above its
            // plain row. With spacing 2 and a height of 101 the remainder is 1, so an end at 130.7
            // becomes 131. A turning block takes the new end only if it lies beyond its start,
            // which keeps its length positive.
            const double r = hi - std::floor(hi / S - kStrictMargin) * S;
            const double end = std::floor(block.endPosition / S - kStrictMargin) * S + r;
            if (block.tag == BlockVals::kStraight || end > block.startPosition)
                block.endPosition = end;
        }
        const double blockLength = block.endPosition - block.startPosition;
        p += blockLength;
        total += blockLength;
    }
}

// Needs at least one block. A position below the first block gets the first, and one beyond the
// last gets the last, so the caller can extend the mapping past both ends.
const BlockVals* CGraphRegion::BlockForPosition(double position)
{
    if (mappingCursor >= 0 && mappingCursor < static_cast<int>(rowBlocks.size())) {
        const BlockVals& cached = rowBlocks[static_cast<std::size_t>(mappingCursor)];
        if (position >= cached.startPosition && position <= cached.endPosition)
            return &cached;
    }
    mappingCursor = static_cast<int>(rowBlocks.size()) - 1;
    for (std::size_t i = 0; i < rowBlocks.size(); ++i)
        if (rowBlocks[i].endPosition > position) {
            mappingCursor = static_cast<int>(i);
            break;
        }
    return &rowBlocks[static_cast<std::size_t>(mappingCursor)];
}

// Shares the cursor with the lookup by position. A height on the border of two blocks stays with
// the remembered block if that is one of them, and otherwise goes to the upper one.
const BlockVals* CGraphRegion::BlockForHeight(double height)
{
    if (mappingCursor >= 0 && mappingCursor < static_cast<int>(rowBlocks.size())) {
        const BlockVals& cached = rowBlocks[static_cast<std::size_t>(mappingCursor)];
        if (height >= cached.startHeight && height <= cached.endHeight)
            return &cached;
    }
    mappingCursor = static_cast<int>(rowBlocks.size()) - 1;
    for (std::size_t i = 0; i < rowBlocks.size(); ++i)
        if (rowBlocks[i].endHeight > height) {
            mappingCursor = static_cast<int>(i);
            break;
        }
    return &rowBlocks[static_cast<std::size_t>(mappingCursor)];
}

double CGraphRegion::RowPosition(int row, CShortStitchEvaluator** evaluator)
{
    if (evaluator)
        *evaluator = nullptr;
    const double b = row * rowSpacing;
    if (rowBlocks.empty())
        return b;
    // With positions 0 to 120 mapped to heights 0 to 100 and spacing 2, row 30 is position 60 and
    // so height 50.
    const BlockVals& block = *BlockForPosition(b);
    if (evaluator)
        *evaluator = block.evaluator.get();
    // A block without length would divide by zero below.
    if (block.endPosition == block.startPosition)
        return block.startHeight;
    return block.startHeight
        + (b - block.startPosition) / (block.endPosition - block.startPosition) * (block.endHeight - block.startHeight);
}

double CGraphRegion::RowPosition(double t, double u, double v, CShortStitchEvaluator** evaluator)
{
    if (evaluator)
        *evaluator = nullptr;
    // The parameter runs over heights, not positions, so the blocks serve only to find the
    // evaluator.
    const double height = u + (v - u) * t;
    if (!rowBlocks.empty() && evaluator)
        *evaluator = BlockForHeight(height)->evaluator.get();
    return height;
}

double CGraphRegion::MappedWidth(const CPoint2D& a, const CPoint2D& b) const
{
    const double dy = std::abs(b.y - a.y);
    if (rowBlocks.empty())
        return dy;
    // Uses the average stretch of all the blocks, not that of the block in which the points lie:
    // 100 units of height mapped to 120 positions turn a difference of 10 into 12.
    const double heights = rowBlocks.back().endHeight - rowBlocks.front().startHeight;
    if (heights <= 0.001)
        return 0.0;
    return dy * (rowBlocks.back().endPosition - rowBlocks.front().startPosition) / heights;
}

bool CGraphRegion::MeasureRowTurn(CFillGraph& graph, double& largestTurn)
{
    largestTurn = 0.0;
    if (!bottomLeft || !bottomRight || !DirectionsTurnRows(graph, *this))
        return false;
    // The row is measured where each run of points of one direction begins, against the row before it.
    const CPoint2D baseLeft = graph.GraphPointToDesign(
        CGraphPoint(bottomLeft->position.x, bottomLeft->position.y, 0, bottomLeft->objectKey), nullptr);
    const CPoint2D baseRight = graph.GraphPointToDesign(
        CGraphPoint(bottomRight->position.x, bottomRight->position.y, 0, bottomRight->objectKey), nullptr);
    const CPoint2D baseRow = baseRight - baseLeft;
    for (const bool leftSide : {true, false}) {
        const auto& chain = leftSide ? leftChain : rightChain;
        CPoint2D compared = baseRow;
        bool haveKey = false;
        int lastKey = 0;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const CGraphPoint& p = chain[i];
            if (haveKey && p.objectKey == lastKey)
                continue;
            if (DirectionOf(graph, p)) {
                lastKey = p.objectKey;
                haveKey = true;
            }
            // The first point lies at the region's bottom, whose row is already the base for the
            // comparison.
            if (i == 0)
                continue;
            int otherKey = kNoObjectKey;
            const CPoint2D other = leftSide ? RightPointAt(p.y, &otherKey) : LeftPointAt(p.y, &otherKey);
            const CPoint2D a = graph.GraphPointToDesign(p, nullptr);
            const CPoint2D b = graph.GraphPointToDesign(CGraphPoint(other.x, other.y, 0, otherKey), nullptr);
            // Taken from left to right whichever side is being walked, so that rows can be
            // compared with the base row.
            const CPoint2D row = leftSide ? b - a : a - b;
            if (VectorLength(row) > 0.0 && VectorLength(compared) > 0.0)
                largestTurn = std::max(largestTurn, std::abs(AngleBetween(compared, row)));
            compared = row;
        }
    }
    return true;
}

} // namespace corvantia
