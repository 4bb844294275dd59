#include "fillengine/regions/partition/PartitionGraph.h"

#include "fillengine/lines/PartitionLine.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/rows/AutoDensityRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_set>

namespace corvantia {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
/// A free region end whose row is wider than this gets its chain's end row exactly at the border.
constexpr double kMarkedEndWidth = 3.0;
/// A chain shorter than this from a free end's border to its row has no extent of its own.
constexpr double kLeastBorderExtent = 0.01;
constexpr std::array<double, 8> kShortRowTable{0.7, 0.9, 0.75, 0.85, 0.65, 0.8, 0.65, 0.85};
constexpr double kMinShortening = 0.5;
constexpr double kShortRowStretch = 1.4;
constexpr int kDoubleZigzag = 3;

/// One sewn element of a chain and where it lies along the chain.
struct ChainElement {
    StitchEdgeStruct* step = nullptr;
    CGraphRegion* region = nullptr;
    CVertex* entry = nullptr;
    CVertex* exit = nullptr;
    int first = 0;
    int last = 0;
    double from = 0.0; ///< chain position at the entry
    double to = 0.0; ///< chain position at the exit
};

/// The element whose stretch of the chain holds the position. A position beyond the chain's ends (its first row
/// may lie a rounding residue below the region's bottom, or an overlap reach past it) belongs to the element at
/// that end, whose rows lie there; the far end's element would put the row on the other side of the chain.
const ChainElement& ElementHolding(const std::vector<ChainElement>& chain, double at)
{
    for (const ChainElement& e : chain)
        if ((at - e.from) * (at - e.to) <= 0.0)
            return e;
    const ChainElement& head = chain.front();
    const bool ascending = chain.back().to >= head.from;
    return (at < head.from) == ascending ? head : chain.back();
}

double ShortRowFactor(int index)
{
    return kShortRowTable[static_cast<std::size_t>(std::abs(index % 8))];
}

/// Leaves each connected graph attached to the last row that holds a connection to it: a connection is taken off
/// every earlier row. One walk from the last row back, remembering the graphs met, so that a chain of many rows
/// costs no more than its rows and connections.
void KeepConnectionsOnLastRow(std::vector<StitchingLine>& rows)
{
    std::unordered_set<const CFillGraph*> attachedLater;
    const auto attachedToLaterRow
        = [&attachedLater](const ConnectGraphRegion& c) { return attachedLater.contains(c.graph); };
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::erase_if(row->startConnections, attachedToLaterRow);
        std::erase_if(row->endConnections, attachedToLaterRow);
        for (const auto* list : {&row->startConnections, &row->endConnections})
            for (const ConnectGraphRegion& c : *list)
                attachedLater.insert(c.graph);
    }
}

} // namespace

int CPartitionGraph::StitchFillChain(Route::iterator firstStep, Route::iterator& position, Route::iterator end,
    std::vector<StitchingLine>& rows, double currentX)
{
    std::vector<ChainElement> chain;
    Route::iterator it = firstStep;
    chain.push_back({&*it});
    position = std::next(it);
    while (chain.back().step->chainsToNext) {
        Route::iterator next = position;
        while (next != end && !(next->edge && next->sew))
            ++next;
        if (next == end)
            break;
        chain.push_back({&*next});
        position = std::next(next);
    }

    if (underlay && underlayType == kDoubleZigzag)
        for (ChainElement& e : chain) {
            CEdge* edge = e.step->edge;
            if (edge->rowDirection == 0)
                edge->rowDirection = edge->twin && edge->twin->rowDirection == -1 ? 1 : -1;
        }

    double chainPosition = 0.0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        ChainElement& e = chain[i];
        CEdge* edge = e.step->edge;
        e.region = edge->ownerRegion;
        e.entry = e.step->forward ? edge->first : edge->second;
        e.exit = e.step->forward ? edge->second : edge->first;
        const bool upward = e.exit->position.y >= e.entry->position.y;
        e.region->GetRowRange(*this, e.entry, e.exit, upward, e.first, e.last, true, false, false);
        if (i == 0)
            chainPosition = e.entry->position.y;
        e.from = chainPosition;
        const double width = e.region->MappedWidth(e.entry->position, e.exit->position);
        chainPosition += upward ? width : -width;
        e.to = chainPosition;
    }

    // Free region ends get a row exactly at the border.
    auto markedEnd = [this](CGraphRegion* r, const CVertex* v) {
        const double y = v->position.y;
        const double width = std::abs(r->RightPointAt(y).x - r->LeftPointAt(y).x);
        const bool atBottom = y == r->BottomY();
        // A region of no height is the shape's side, not more of the shape, across the end of one that holds some;
        // it ends free itself only where nothing at all lies across it.
        const bool free = r->HasNoHeight() ? (atBottom ? r->regionsBelow.empty() : r->regionsAbove.empty())
                                           : EndsFree(*r, !atBottom);
        return (m_stitchLine && m_stitchLine->IsShortRow(width)) || (free && width > kMarkedEndWidth);
    };
    ChainElement& head = chain.front();
    ChainElement& tail = chain.back();
    const bool startMarked = !underlay && markedEnd(head.region, head.entry);
    const bool endMarked = !underlay && markedEnd(tail.region, tail.exit);
    int firstIndex = head.first;
    int lastIndex = tail.last;
    const bool forward = head.exit->position.y >= head.entry->position.y;
    if (startMarked && firstIndex % 2 != 0)
        firstIndex += forward ? -1 : 1;
    if (endMarked && lastIndex % 2 != 0)
        lastIndex += forward ? 1 : -1;

    // Overlap lines: the chain reaches the given number of rows into a single neighbour across each end.
    int lowerOffset = 0;
    int upperOffset = 0;
    if (!underlay && NumOverlapLines != 0) {
        auto endOffset = [this](CEdge* edge, bool lowerEnd) {
            CGraphRegion* r = edge->ownerRegion;
            CVertex* lowVertex = edge->first->position.y <= edge->second->position.y ? edge->first : edge->second;
            CVertex* highVertex = lowVertex == edge->first ? edge->second : edge->first;
            CVertex* endVertex = lowerEnd ? lowVertex : highVertex;
            const bool atRegionEnd = endVertex->position.y == (lowerEnd ? r->BottomY() : r->TopY());
            CEdge* neighbour = nullptr;
            std::size_t count = 0;
            if (atRegionEnd) {
                const auto& across = lowerEnd ? r->regionsBelow : r->regionsAbove;
                count = across.size();
                if (!across.empty() && !across.front()->rowEdges.empty())
                    neighbour = lowerEnd ? across.front()->rowEdges.back() : across.front()->rowEdges.front();
            } else {
                const auto it = std::find(r->rowEdges.begin(), r->rowEdges.end(), edge);
                count = 1;
                if (lowerEnd && it != r->rowEdges.begin() && it != r->rowEdges.end())
                    neighbour = *std::prev(it);
                else if (!lowerEnd && it != r->rowEdges.end() && std::next(it) != r->rowEdges.end())
                    neighbour = *std::next(it);
            }
            CEdge*& link = endVertex == edge->first ? edge->chainLinkFirst : edge->chainLinkSecond;
            if (count != 1 || !neighbour || link)
                return 0;
            link = neighbour;
            CVertex* shared = lowerEnd
                ? (neighbour->first->position.y >= neighbour->second->position.y ? neighbour->first : neighbour->second)
                : (neighbour->first->position.y <= neighbour->second->position.y ? neighbour->first
                                                                                 : neighbour->second);
            (shared == neighbour->first ? neighbour->chainLinkFirst : neighbour->chainLinkSecond) = edge;
            int offset = lowerEnd ? -NumOverlapLines : NumOverlapLines;
            if (atRegionEnd)
                (lowerEnd ? r->downwardContinuation : r->upwardContinuation) = offset;
            if (offset % 2 != 0)
                offset += offset > 0 ? 1 : -1;
            return offset;
        };
        lowerOffset = endOffset((forward ? head : tail).step->edge, true);
        upperOffset = endOffset((forward ? tail : head).step->edge, false);
        firstIndex += forward ? lowerOffset : upperOffset;
        lastIndex += forward ? upperOffset : lowerOffset;
    }

    const bool plain = underlay
        || (!AutoDensity && !startMarked && !endMarked && lowerOffset == 0 && upperOffset == 0
            && !(ShortStitch && bentRowsFlag));
    rows.clear();
    if (plain) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            ChainElement& e = chain[i];
            const int from = i == 0 ? firstIndex : e.first;
            const int to = i + 1 == chain.size() ? lastIndex : e.last;
            const bool up = e.exit->position.y >= e.entry->position.y;
            if (up ? to < from : from < to)
                continue;
            const int step = up ? 1 : -1;
            int direction = e.first % 2 == 0 ? 1 : 0;
            for (int k = from;; k += step) {
                StitchingLine row;
                row.edge = e.step->edge;
                row.region = e.region;
                row.level = e.region->RowPosition(k, &row.evaluator);
                row.level2 = row.level;
                row.direction = direction;
                direction = 1 - direction;
                rows.push_back(std::move(row));
                if (k == to)
                    break;
            }
        }
    } else {
        double start = startMarked ? head.entry->position.y : head.region->RowPosition(firstIndex);
        double finish = endMarked ? tail.exit->position.y : tail.region->RowPosition(lastIndex);
        // An end at a region's bottom or top reaches over into a graph joined there across a splice; the answer is
        // how far the rows may lie past the region's end there.
        const auto widen = [](const ChainElement& e, const CVertex* v, double& level) {
            if (v->position.y == e.region->BottomY()) {
                level -= e.region->bottomSpliceOverlap - e.region->bottomExtension;
                return e.region->bottomSpliceOverlap;
            }
            if (v->position.y == e.region->TopY()) {
                level += e.region->topSpliceOverlap + e.region->topExtension;
                return e.region->topSpliceOverlap;
            }
            return 0.0;
        };
        const double startReach = widen(head, head.entry, start);
        const double finishReach = widen(tail, tail.exit, finish);
        // Chain positions of the two ends.
        const double startPos = head.from + (start - head.entry->position.y);
        const double finishPos = tail.to + (finish - tail.exit->position.y);
        const double length = std::abs(finishPos - startPos);
        int n = static_cast<int>(std::floor(length / (Density * 0.5) + 0.5));
        std::vector<double> levels;
        if (AutoDensity) {
            for (double p = 0.0; p <= length; p += Density / 8.0) {
                const double at = startPos + (finishPos > startPos ? p : -p);
                for (const ChainElement& e : chain) {
                    if ((at - e.from) * (at - e.to) <= 0.0) {
                        const double f = e.to == e.from ? 0.0 : (at - e.from) / (e.to - e.from);
                        const double y = e.region->RowPosition(f, e.entry->position.y, e.exit->position.y);
                        densityTable->AddWidthSample(
                            std::abs(e.region->RightPointAt(y).x - e.region->LeftPointAt(y).x));
                        break;
                    }
                }
            }
            n = densityTable->BuildRows(startPos, finishPos) - 1;
        }
        if (n >= 1) {
            const bool zigzag = m_stitchLine && m_stitchLine->IsZigZag();
            if (startMarked && firstIndex % 2 != 0 && !zigzag) {
                firstIndex += forward ? -1 : 1;
                ++n;
            }
            if (endMarked && (firstIndex + (forward ? n : -n)) % 2 != 0 && !zigzag)
                ++n;
            // A zigzag row's one stitch lies at the end its parity gives: the chain starts on the side nearer the
            // needle and ends on the side nearer where the route goes on.
            if (zigzag && !(underlay && underlayType == kDoubleZigzag)) {
                const auto nearerLeft = [](CGraphRegion* r, double level, double x) {
                    return std::abs(x - r->LeftPointAt(level).x) <= std::abs(x - r->RightPointAt(level).x);
                };
                if ((firstIndex % 2 == 0) != nearerLeft(head.region, head.step->edge->first->position.y, currentX)) {
                    firstIndex += forward ? -1 : 1;
                    ++n;
                }
                Route::iterator next = position;
                while (next != end && !next->edge)
                    ++next;
                if (next != end) {
                    const double goesOn = (next->forward ? next->edge->second : next->edge->first)->position.x;
                    const int last = firstIndex + (forward ? n : -n);
                    if ((last % 2 == 0) != nearerLeft(tail.region, tail.step->edge->first->position.y, goesOn))
                        ++n;
                }
            }
        }
        // A chain from a free end's border to a row less than half a row spacing away holds one row, at that border.
        // A region of no height, along an edge that lies on a row, holds none.
        if (n >= 1 || (n == 0 && length > kLeastBorderExtent && (startMarked || endMarked))) {
            const double spacing = n > 0 ? length / n : 0.0;
            int direction = firstIndex % 2 == 0 ? 1 : 0;
            for (int k = 0; k <= n; ++k) {
                const double at = AutoDensity ? densityTable->RowPosition(k)
                                              : startPos + (finishPos > startPos ? 1.0 : -1.0) * k * spacing;
                const ChainElement* holder = &ElementHolding(chain, at);
                const double f = std::abs(holder->to - holder->from) < 0.001
                    ? 0.0
                    : (at - holder->from) / (holder->to - holder->from);
                StitchingLine row;
                row.edge = holder->step->edge;
                row.region = holder->region;
                row.level = holder->region->RowPosition(
                    std::clamp(f, 0.0, 1.0), holder->entry->position.y, holder->exit->position.y, &row.evaluator);
                // Past the chain's ends positions and levels run alike. A row there lies past the region's end as
                // far as it reaches over a splice; beyond that, as by a rounding residue, it stays at the end.
                if (f < 0.0 && holder == &head && startReach > 0.0)
                    row.level += std::clamp(at - head.from, -startReach, startReach);
                else if (f > 1.0 && holder == &tail && finishReach > 0.0)
                    row.level += std::clamp(at - tail.to, -finishReach, finishReach);
                row.level2 = row.level;
                row.direction = direction;
                direction = 1 - direction;
                rows.push_back(std::move(row));
            }
        }
        if (ShortStitch) {
            for (std::size_t i = 1; i < rows.size(); ++i) {
                CPoint2D l, r, pl, pr;
                rows[i].region->RowEnds(*this, rows[i].level, l, r, true);
                rows[i - 1].region->RowEnds(*this, rows[i - 1].level, pl, pr, true);
                const double dL = l.Distance(pl);
                const double dR = r.Distance(pr);
                const double threshold = ShortStitchThreshold / 100.0;
                int candidate = 0;
                if (dR > dL && dL / dR < threshold)
                    candidate = -1;
                else if (dL >= dR && dL > 0.0 && dR / dL < threshold)
                    candidate = 1;
                if (l.Distance(r) < ShortStitchWidthThreshold)
                    candidate = 0;
                rows[i].candidate = candidate;
            }
            if (bentRowsFlag)
                BuildShortRowBlocks(rows);
        }
    }

    // Connections to other graphs go to the row nearest their level, at the nearer end.
    for (const ChainElement& e : chain) {
        const double lo = std::min(e.entry->position.y, e.exit->position.y);
        const double hi = std::max(e.entry->position.y, e.exit->position.y);
        for (const ConnectGraphRegion& c : e.region->connections) {
            if (c.here.y < lo || c.here.y > hi)
                continue;
            if (rows.empty()) {
                StitchingLine placeholder;
                placeholder.placeholder = 1;
                placeholder.edge = e.step->edge;
                placeholder.region = e.region;
                placeholder.level = placeholder.level2 = e.entry->position.y;
                rows.push_back(std::move(placeholder));
            }
            StitchingLine* nearest = &rows.front();
            for (StitchingLine& r : rows)
                if (std::abs(r.level - c.here.y) < std::abs(nearest->level - c.here.y))
                    nearest = &r;
            // The joined graph is sewn where the row passes the end nearer to it. A row sewn from right to left
            // begins at its right end, so there the nearer end's list is the other one.
            const double lx = nearest->region->LeftPointAt(nearest->level).x;
            const double rx = nearest->region->RightPointAt(nearest->level).x;
            const bool nearerLeft = std::abs(c.here.x - lx) <= std::abs(c.here.x - rx);
            const bool atStart = nearerLeft == (nearest->direction == 1);
            (atStart ? nearest->startConnections : nearest->endConnections).push_back(c);
        }
    }
    KeepConnectionsOnLastRow(rows);
    return firstIndex;
}

int CPartitionGraph::StitchShortRow(int rowIndex, StitchingLine& row)
{
    const double t = ShortRowFactor(rowIndex);
    const double f = t + (ShortStitchScale / 100.0 - 1.0) * (1.0 - t);
    // Rows running the way the line's direction state points are sewn only where they are long rows, each of
    // which turns the state; the short ones between are left out, and the needle passes the gap.
    if (m_stitchLine && (row.direction != 0) == (m_stitchLine->reverse != 0)) {
        if (std::abs(row.kind) != 2) {
            m_stitchLine->SetLongGapMark(true);
            m_stitchLine->SkipRow();
            return 0;
        }
        m_stitchLine->reverse = m_stitchLine->reverse ? 0 : 1;
    }
    const bool negative = row.kind < 0;
    double leftLevel = negative ? row.level2 : row.level;
    double rightLevel = negative ? row.level : row.level2;
    int kl = kNoObjectKey;
    int kr = kNoObjectKey;
    CPoint2D left = row.region->LeftPointAt(leftLevel, &kl);
    CPoint2D right = row.region->RightPointAt(rightLevel, &kr);
    AdjustRowEnds(left.x, right.x, row.level, kl, kr, kHalfPi, kHalfPi);
    CPoint2D p1 = MapPoint(left, kl, kl, kUnset, kUnset, nullptr);
    CPoint2D p2 = MapPoint(right, kr, kr, kUnset, kUnset, nullptr);
    const double length = p1.Distance(p2);
    const double v = length * (1.0 - f);
    if (std::abs(v) > kMinShortening && length > 0.0) {
        if (row.kind == -1)
            p1 = p1 + (p2 - p1) * (v / length);
        else if (row.kind == 1)
            p2 = p2 + (p1 - p2) * (v / length);
    }
    const double reach = LongestStep() * kShortRowStretch;
    const LongestStitchWithin longest(*output, reach, LongestStitchWithin::Unbounded::Stays);
    directStitch = 1;
    lastPoint = row.direction == 1 ? right : left;
    if (row.direction == 1) {
        output->WriteStitch(p1.x, p1.y, 0, 0);
        output->WriteStitch(p2.x, p2.y, 0, 0);
    } else {
        output->WriteStitch(p2.x, p2.y, 0, 0);
        output->WriteStitch(p1.x, p1.y, 0, 0);
    }
    directStitch = 0;
    if (m_stitchLine) {
        m_stitchLine->SetLongGapMark(false);
        m_stitchLine->SkipRow();
    }
    return 1;
}

int CPartitionGraph::StitchBlockRow(std::size_t index, std::vector<StitchingLine>& rows, double& startX, double& endX,
    int leftKey, int rightKey, int endMode)
{
    StitchingLine& row = rows[index];
    const bool againstRow = (row.candidate < 0 && row.direction == 1) || (row.candidate > 0 && row.direction == 0);
    // A row of a block runs from its outer end at its level to its inner end at the second level; the inner end
    // lies on the boundary at that level, where a boundary leaning across the rows may stand far from where it
    // stands at the row's own level.
    if (row.kind != 0 && row.level2 != row.level && row.level2 >= row.region->BottomY()
        && row.level2 <= row.region->TopY()) {
        double left = row.region->LeftPointAt(row.level2).x;
        double right = row.region->RightPointAt(row.level2).x;
        AdjustRowEnds(left, right, row.level2, leftKey, rightKey, kHalfPi, kHalfPi);
        const bool innerIsStart = againstRow;
        const bool innerIsLeft = (row.direction == 1) == innerIsStart;
        (innerIsStart ? startX : endX) = innerIsLeft ? left : right;
    }
    const double t = ShortRowFactor(static_cast<int>(index));
    const double f = t + (ShortStitchScale / 100.0 - 1.0) * (1.0 - t);
    const double v = std::abs(endX - startX) * (1.0 - f);
    const double toward = endX > startX ? 1.0 : -1.0;
    const bool shortBefore = index > 0 && std::abs(rows[index - 1].kind) == 1;
    const bool longAfter = index + 1 < rows.size() && std::abs(rows[index + 1].kind) == 2;
    double level = row.level;
    const double* second = nullptr;
    if (againstRow) {
        // The row starts on the inner side: after a short row it starts short of it.
        if (shortBefore)
            startX += toward * v;
        if (row.kind != 0) {
            level = row.level2;
            second = &row.level;
        }
    } else {
        // The row ends on the inner side: short of it, unless a long row follows, which it joins as one.
        if (std::abs(row.kind) == 1 && longAfter)
            row.kind *= 2;
        else if (std::abs(row.kind) == 1)
            endX -= toward * v;
        if (row.kind != 0)
            second = &row.level2;
    }
    return m_stitchLine->StitchRow(this, row.region, startX, endX, level, leftKey, rightKey, 1, endMode, second);
}

} // namespace corvantia
