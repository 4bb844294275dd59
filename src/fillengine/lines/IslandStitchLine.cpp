/*
 * Cuts a fill row where split outlines cross it and sews each piece with the line of the split
 * that owns it. StitchRow samples the mapped row, crosses it with the split tree and turns the
 * crossing records into piece owners; rows without an inner crossing go whole to the base class.
 * StitchPieces then shifts the inner ends and hands each longer piece to LineFor's line or to the
 * base class. m_crossingRows, raised for counted rows, drives the alternation between rows.
 */
#include "fillengine/lines/IslandStitchLine.h"

#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/islands/IslandCrossings.h"
#include "fillengine/regions/islands/IslandOutline.h"
#include "fillengine/request/FillInformation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

constexpr double kNoBound = std::numeric_limits<double>::max();
/// Rows are sampled every this many units to find where they cross the splits.
constexpr double kSampleStep = 2.0;
constexpr int kFewestSamples = 2;
/// A slanted row keeps its ends when its range is wider than this and it lies this far inside it.
constexpr double kSlantRange = 10.0;
constexpr double kSlantInside = 2.0;
/// Split lines share this line's range only when it is wider than this.
constexpr double kSharedRange = 4.0;

} // namespace

CIslandStitchLine::CIslandStitchLine(const CSGFillInformation& request, CStitchFill* out)
    : CPartitionLine(request, out), splitTree(request.GetSplitRoot()), m_request(request)
{
    if (splitTree)
        splitTree->PrepareIslands();
}

CIslandStitchLine::~CIslandStitchLine() = default;

// Creates the split's line on first use. Row state is copied only then; afterwards that line
// advances its own rowIndex with each piece it sews.
CPartitionLine& CIslandStitchLine::LineFor(CIslandOutline* split)
{
    std::unique_ptr<CPartitionLine>& line = m_splitLines[split];
    if (!line) {
        line = std::make_unique<CPartitionLine>(m_request, output, split->params);
        line->reverse = reverse;
        line->rowIndex = rowIndex;
        line->reservedRow = reservedRow;
        line->rowStep = rowStep;
        line->rowParam = rowParam;
        line->continueRow = 0;
        if (rowMode == 1 && std::fabs(rangeHi - rangeLo) > kSharedRange) {
            line->rowMode = 1;
            line->rangeLo = rangeLo;
            line->rangeHi = rangeHi;
        }
    }
    return *line;
}

int CIslandStitchLine::StitchRow(CFillGraph* graph, CGraphRegion* region, double x0, double x1, double y, int edgeA,
    int edgeB, int counted, int rowCode, const double* yOverride)
{
    // The base class applies the random edge itself, so it must get the unmoved ends, or they
    // would shift twice.
    const double givenX0 = x0;
    const double givenX1 = x1;
    if (counted)
        rowLengths.push_back(std::fabs(x1 - x0));
    ApplyRandomEdge(x0, x1);
    if (counted)
        ++m_crossingRows;
    const auto asPartitionRow = [&] {
        return CPartitionLine::StitchRow(graph, region, givenX0, givenX1, y, edgeA, edgeB, counted, rowCode, yOverride);
    };
    const double lo = std::min(x0, x1);
    const double hi = std::max(x0, x1);
    const CPoint2D a = graph->MapPoint({x0, y}, edgeA, edgeB, lo, hi, nullptr);
    const CPoint2D b = graph->MapPoint({x1, y}, edgeA, edgeB, lo, hi, nullptr);
    if (a == b || !splitTree)
        return asPartitionRow();

    // A row 30 units long gives 15 steps and 16 points; one of 1 unit still gets 2 steps, hence a
    // middle point.
    const int n = static_cast<int>(std::max<double>(kFewestSamples, std::fabs(x1 - x0) / kSampleStep));
    std::vector<CPoint2D> polyline;
    polyline.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        polyline.push_back(graph->MapPoint({x0 + (x1 - x0) * i / n, y}, edgeA, edgeB, lo, hi, nullptr));
    IslandLineList list;
    std::vector<CPoint2D> points;
    CrossLine(splitTree, list, polyline, {x0, y}, {x1, y}, points);
    if (points.size() < 3)
        return asPartitionRow();

    // Each crossing names the split whose boundary it is; each piece the split that owns it, innermost first.
    std::vector<CIslandOutline*> borders;
    std::vector<CIslandOutline*> owners;
    std::vector<CIslandOutline*> open;
    for (const IslandLineOut& record : list) {
        CIslandOutline* split = record.island == splitTree ? nullptr : record.island;
        borders.push_back(split);
        if (record.matched) {
            if (record.enter) {
                open.push_back(split);
            } else if (const auto at = std::find(open.rbegin(), open.rend(), split); at != open.rend()) {
                // Leaving a split removes its innermost entry, wherever it lies in the stack:
                // enter A, enter B, leave A keeps B as owner. Unmatched records leave the stack
                // alone but still add a border and an owner, so the lists stay parallel.
                open.erase(std::next(at).base());
            }
        }
        owners.push_back(open.empty() ? nullptr : open.back());
    }
    // The last record closes the last piece and starts none, so there is one owner fewer than
    // borders.
    owners.pop_back();
    StitchPieces(graph, region, points, owners, borders, y, edgeA, edgeB, counted);
    rowIndex += 1;
    continueRow = 2;
    return 1;
}

void CIslandStitchLine::StitchPieces(CFillGraph* graph, CGraphRegion* region, std::vector<CPoint2D>& points,
    std::vector<CIslandOutline*>& owners, std::vector<CIslandOutline*>& borders, double y, int edgeA, int edgeB,
    int counted)
{
    if (counted && rowCount != -1) {
        rowLengths.push_back(std::fabs(points.back().x - points.front().x));
        ++rowCount;
    }
    const int savedTrapunto = trapuntoOrDecorative;
    // With this flag set, the base class sews the end of every full row, here of every piece; it
    // is restored below.
    trapuntoOrDecorative = 0;
    bool slanted = false;
    if (rowMode != 0 && counted) {
        const double low = std::min(points.front().x, points.back().x);
        const double high = std::max(points.front().x, points.back().x);
        // The distances of both ends are added. With a range of 0 to 100, a row from 5 to 95 gives
        // 10 and keeps its ends; one from 0 to 99 gives 1 and is sewn left to right.
        const bool keepsEnds = rowMode == 1 && std::fabs(rangeHi - rangeLo) > kSlantRange
            && std::fabs(high - rangeHi) + std::fabs(low - rangeLo) > kSlantInside;
        if (!keepsEnds) {
            slanted = rowCount >= 2;
            if (points.front().x > points.back().x) {
                // All three lists turn together, so that owners[k] still belongs to the piece
                // between points k and k + 1.
                std::reverse(points.begin(), points.end());
                std::reverse(owners.begin(), owners.end());
                std::reverse(borders.begin(), borders.end());
            }
        }
    }
    const auto emitEnd = [&](double x, int kind) {
        graph->EmitPoint({x, y}, edgeA, edgeB, kNoBound, kNoBound, nullptr, 0, kind, 0.0);
    };
    if (!slanted)
        emitEnd(points.front().x, 1);

    const double firstX = points.front().x;
    const double lastX = points.back().x;
    const auto overlap = [&](const CIslandOutline* split) {
        if (!split)
            return 0.0;
        double amount = split->params.LineValueA;
        // The sign flips every two rows: an overlap of 3 counts as -3 in row 1, 3 in rows 2 and 3,
        // and -3 in rows 4 and 5.
        if (split->params.LineOptionA && m_crossingRows % 4 <= 1)
            amount = -amount;
        return amount;
    };
    const bool satinFill = m_request.GetFillParams()->StitchType == CSGFillParams::kSatin;
    const auto shortest = [&](const CIslandOutline* split) {
        const double value = split ? split->params.SatinValue : SatinValue;
        // A satin value of 0 makes every satin piece too short, so just its end is emitted.
        return satinFill && value == 0.0 ? kNoBound : value;
    };
    const int pieces = static_cast<int>(points.size()) - 1;
    // Of 4 borders, number 1 from one end is number 2 from the other. The added 1 keeps
    // neighbouring rows that run in opposite directions from choosing the same border.
    const int parityBase = m_crossingRows + ((m_crossingRows % 2 == 0 && points.size() % 2 == 0) ? 1 : 0);
    double previousEnd = firstX;
    for (int k = 0; k < pieces; ++k) {
        const CIslandOutline* startSplit = borders[static_cast<std::size_t>(k)];
        const CIslandOutline* endSplit = borders[static_cast<std::size_t>(k) + 1];
        double start = k == 0 ? firstX : previousEnd;
        double end = points[static_cast<std::size_t>(k) + 1].x;
        double p = overlap(startSplit);
        double o = overlap(endSplit);
        p = p > 0.0 ? std::min(p, std::fabs(start - firstX)) : std::max(p, -std::fabs(start - lastX));
        // Keeps the moved end within the row. A piece from 0 to 10 with an overlap of 2 ends at
        // 12, but at 11 if the row ends there.
        o = o < 0.0 ? std::max(o, -std::fabs(end - firstX)) : std::min(o, std::fabs(end - lastX));
        const double length = std::fabs(end - start);
        if (length > 0.0) {
            const double movedStart = k == 0 ? start : end + (start - end) * (length - p) / length;
            const double movedEnd = k + 1 < pieces ? start + (end - start) * (length + o) / length : end;
            start = movedStart;
            end = movedEnd;
        }
        previousEnd = end;
        CIslandOutline* owner = owners[static_cast<std::size_t>(k)];
        if (std::fabs(end - start) > shortest(owner)) {
            const bool alternate = startSplit && startSplit->params.LineOptionA && k >= 1 && k % 2 == parityBase % 2;
            const int code = kFullRowCode + ((k == 0 && slanted) || alternate ? 1 : 0);
            if (owner) {
                LineFor(owner).StitchRow(graph, region, start, end, y, edgeA, edgeB, 0, code, nullptr);
            } else {
                const int savedContinue = continueRow;
                const int savedCount = rowCount;
                // At 1 the base class would emit the piece's points as those of a block's first
                // row. It also clears continueRow, hence both are restored.
                rowCount = -1;
                graph->directStitch = 1;
                CPartitionLine::StitchRow(graph, region, start, end, y, edgeA, edgeB, 0, code, nullptr);
                continueRow = savedContinue;
                rowCount = savedCount;
            }
        } else {
            graph->directStitch = 1;
            emitEnd(end, 0);
        }
    }
    // Pieces sewn by split lines do not update this line's level, from which the base class slants
    // the next row.
    prevRowY = y;
    graph->directStitch = 0;
    trapuntoOrDecorative = savedTrapunto;
}

} // namespace corvantia
