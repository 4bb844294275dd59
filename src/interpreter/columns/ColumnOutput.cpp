/*
 * Walks a set of linked columns and appends what each one yields to a list of output nodes.
 * `OutputWalk` goes through the links depth first: on the way to a branch it has `OutputCentreRun`
 * write the middle of the column as far as the branch, and once the branches are done
 * `OutputColumn` writes the column itself. Both take their points from `CollectSides` and pass
 * them through one `OutputWriter`. `m_ptLast` carries the position reached from step to step and
 * from a finished column back to the one that called it, so the order of the calls decides where
 * each run begins.
 */
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// A centre run of two points closer than this is left out between branches.
constexpr double kShortestCentreRun = 3.0;
// Stands in the first value of a marker node, where a point node has its x; it goes to
// `AppendOutputNode` directly and is therefore not scaled.
constexpr double kNoValue = -1.0;

CDPoint Midpoint(const CDPoint& a, const CDPoint& b)
{
    CDPoint m(a);
    m.x = (a.x + b.x) * 0.5;
    m.y = (a.y + b.y) * 0.5;
    return m;
}

int KindOf(const CDPoint& p, bool inner)
{
    if (p.m_nCorner == CDPoint::kCurveHandle)
        return OIKind::kCurveHandle;
    // A smooth point at either end of a run is written as a plain point; a curve handle keeps its
    // kind wherever it stands.
    if (p.m_nCorner == CDPoint::kSmooth && inner)
        return OIKind::kSmoothPoint;
    return OIKind::kPoint;
}

} // namespace

/// Writes the runs of one walk: every point converted to design units under the walk's offsets and scale.
class CColumnInterpreter::OutputWriter {
public:
    // `scale` is a divisor here and must not be zero.
    OutputWriter(int xOffset, int yOffset, double scale)
        : m_xOffset(xOffset), m_yOffset(yOffset), m_factor(kPointsToDesign / scale)
    {
    }

    OIOutputStruct* Point(OIOutputStruct* tail, const CDPoint& p, int kind) const
    {
        // The offsets are added before scaling, so they are in the units of the points: offset 10,
        // x 5 and factor 2 give 30.
        return AppendOutputNode(tail, (m_xOffset + p.x) * m_factor, (m_yOffset + p.y) * m_factor, kind);
    }

    int m_xOffset;
    int m_yOffset;
    double m_factor;
};

namespace {

// The line ends lie in pairs, so the answer is the even index of a line's first end, not a line
// count: with six ends and the middle line nearest it is 2. Distance is taken to the line's
// midpoint, the first of equals wins, and a list without a line gives 0.
int NearestLine(const std::vector<CDPoint>& lines, const CDPoint& to)
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        const double d = PointDistance(Midpoint(lines[k], lines[k + 1]), to);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

} // namespace

// `entry` comes in as the starting position and goes out as the one reached. A frame passes
// through four stages: 0 finds entry, exit and branches, 1 descends into one branch at a time, 2
// writes the column and goes on to `m_nFrom`, 3 travels back if needed and pops. The columns must
// stay where they are during the walk, since frames and entry pointers refer into them.
OIOutputStruct* CColumnInterpreter::OutputWalk(OIOutputStruct* tail, int xOffset, int yOffset, double scale,
    std::vector<CColumnInterpreter>& columns, CDPoint& entry, int travel, int curveOption,
    const ColumnProcessor* processor)
{
    // The walk over the branched pieces runs as a loop with frames of its own: a long chain of pieces nests as
    // deep as it is long.
    struct Branch {
        std::size_t link;
        int line;
    };
    struct Frame {
        Frame(CColumnInterpreter* p, int t, const CDPoint& e) : piece(p), travel(t), entryPoint(e) { }
        CColumnInterpreter* piece;
        int travel;
        CDPoint entryPoint;
        int stage = 0;
        int s = 0;
        CDPoint exit;
        CDPoint travelTarget;
        std::vector<Branch> branches;
        std::size_t next = 0;
        // The line at which the next centre run begins: the entry line at first, then the line of
        // the branch last taken.
        int current = 0;
    };
    const OutputWriter out(xOffset, yOffset, scale);
    const auto emitTravel = [&](CColumnInterpreter& c, const CDPoint& p, const CDPoint& q) {
        // In these modes nothing is written and `m_ptLast` keeps its value too.
        if (c.m_nOutputMode >= 1)
            return;
        tail = AppendOutputNode(tail, kNoValue, 0.0, 1010);
        tail = out.Point(tail, p, OIKind::kPoint);
        tail = AppendOutputNode(tail, kNoValue, 0.0, 1010);
        tail = out.Point(tail, q, OIKind::kPoint);
        c.m_ptLast = q;
    };

    std::vector<Frame> stack;
    stack.emplace_back(this, travel, entry);
    CDPoint returned = entry;
    while (!stack.empty()) {
        Frame& f = stack.back();
        CColumnInterpreter& c = *f.piece;
        if (f.stage == 0) {
            if (c.m_bSkip) {
                // The caller's `m_ptLast` needs no update on the early ways out, because the entry
                // point was copied from it.
                returned = f.entryPoint;
                stack.pop_back();
                continue;
            }
            if (!c.m_bInterpreted)
                c.EnsureInterpreted();
            if (c.m_aDirectionLines.size() < 2 || c.m_bVisited) {
                returned = f.entryPoint;
                stack.pop_back();
                continue;
            }
            // Set before any descent, so that a ring of linked columns cannot lead back into this
            // one.
            c.m_bVisited = 1;
            if (!c.m_pEntry || !c.m_pEntryA) {
                returned = f.entryPoint;
                stack.pop_back();
                continue;
            }
            const std::vector<CDPoint>& lines = c.m_aDirectionLines;
            c.m_ptLast = f.entryPoint;
            f.s = NearestLine(lines, *c.m_pEntry);
            CDPoint reference = *c.m_pEntryA;
            if (c.m_pEntryB && c.m_nOutputMode > 0)
                reference = Midpoint(*c.m_pEntryA, *c.m_pEntryB);
            std::size_t exitIndex = 0;
            double bestExit = std::numeric_limits<double>::max();
            // The exit is a line end, not a midpoint: the one nearest to the reference, the first
            // of equals.
            for (std::size_t k = 0; k < lines.size(); ++k)
                if (PointDistance(lines[k], reference) < bestExit) {
                    bestExit = PointDistance(lines[k], reference);
                    exitIndex = k;
                }
            f.exit = lines[exitIndex];
            if (f.travel) {
                const std::size_t line = exitIndex - exitIndex % 2;
                const bool endLine = line == 0 || line + 2 >= lines.size();
                f.travelTarget = endLine ? Midpoint(lines[line], lines[line + 1]) : f.exit;
                emitTravel(c, f.entryPoint, f.travelTarget);
            }
            for (std::size_t r = 0; r < c.m_aLinks.size(); ++r) {
                const ColumnLink& link = c.m_aLinks[r];
                // The column at `m_nFrom` is no branch: its turn comes in stage 2, after this
                // column has been written.
                if (link.neighbour == c.m_nFrom || link.neighbour < 0
                    || link.neighbour >= static_cast<int>(columns.size()))
                    continue;
                const CColumnInterpreter& n = columns[static_cast<std::size_t>(link.neighbour)];
                if (n.m_bLinked || n.m_bVisited)
                    continue;
                f.branches.push_back({r, NearestLine(lines, link.first)});
            }
            const int s = f.s;
            // With ten ends and `s` = 2 the entry is in the first half, and branches at 0, 2, 4,
            // 6, 8 are taken as 2, 0, 4, 6, 8. With `s` = 6 they are taken as 8, 6, 4, 2, 0.
            const bool firstHalf = s < static_cast<int>(lines.size()) / 2;
            // Branches on the entry's near side come first, walking away from the entry, then the far side.
            const auto before = [&](const Branch& x, const Branch& y) {
                const bool xNear = firstHalf ? x.line <= s : x.line > s;
                const bool yNear = firstHalf ? y.line <= s : y.line > s;
                if (xNear != yNear)
                    return xNear;
                // Both branches lie on the same side of `s` by now, so testing one is enough.
                const bool xBack = x.line <= s;
                return xBack ? x.line > y.line : x.line < y.line;
            };
            // Branches at the same line may change their order here, as the exchange is not
            // stable.
            for (std::size_t slot = 0; slot < f.branches.size(); ++slot)
                for (std::size_t later = slot + 1; later < f.branches.size(); ++later)
                    if (before(f.branches[later], f.branches[slot]))
                        std::swap(f.branches[later], f.branches[slot]);
            f.current = s;
            f.stage = 1;
        }
        if (f.stage == 1) {
            bool descended = false;
            while (f.next < f.branches.size()) {
                const Branch branch = f.branches[f.next++];
                const ColumnLink& link = c.m_aLinks[branch.link];
                CColumnInterpreter& n = columns[static_cast<std::size_t>(link.neighbour)];
                // An earlier branch may have reached this neighbour by another way since the list
                // was made.
                if (n.m_bVisited)
                    continue;
                const int g = link.flag;
                tail = c.OutputCentreRun(tail, out, f.current, branch.line, g, processor);
                // Two columns may share several links. `j` tells which of them this is, so that
                // the same one is found from the other side: for links to 3, 5, 3 and the last of
                // them, `j` is 2 and the neighbour's second link back is used. Both columns must
                // list their shared links in the same order.
                int j = 1;
                for (std::size_t r = 0; r < branch.link; ++r)
                    if (c.m_aLinks[r].neighbour == link.neighbour)
                        ++j;
                const bool inArray = &c >= columns.data() && &c < columns.data() + columns.size();
                // The walk may start from a piece outside `columns`; it then goes by -1 in the
                // search for the link back.
                const int self = inArray ? static_cast<int>(&c - columns.data()) : -1;
                // Cleared first, so that a neighbour without a matching link back is left again in
                // stage 0 instead of using an old entry.
                n.m_pEntry = n.m_pEntryA = n.m_pEntryB = nullptr;
                for (ColumnLink& back : n.m_aLinks)
                    if (back.neighbour == self && --j == 0) {
                        n.m_pEntry = n.m_pEntryA = &back.first;
                        n.m_pEntryB = &back.second;
                        break;
                    }
                if (g)
                    c.m_ptLast = Midpoint(c.m_aDirectionLines[static_cast<std::size_t>(branch.line)],
                        c.m_aDirectionLines[static_cast<std::size_t>(branch.line) + 1]);
                // Frame state has to be stored before `emplace_back`, which may move the frames
                // and leave `f` dangling; the loop fetches it anew.
                f.current = branch.line;
                stack.emplace_back(&n, g, c.m_ptLast);
                descended = true;
                break;
            }
            if (descended)
                continue;
            f.stage = 2;
        }
        if (f.stage == 2) {
            const int lastLine = static_cast<int>(c.m_aDirectionLines.size()) - 2;
            tail = c.OutputColumn(tail, out, curveOption, 0, lastLine, c.m_ptLast, f.exit, processor);
            c.m_ptLast = f.exit;
            f.stage = 3;
            if (c.m_nFrom >= 0 && c.m_nFrom < static_cast<int>(columns.size())) {
                // Unlike a branch, this column gets no entry from here: it uses the pointers it
                // already holds, and is left at once if it was visited before.
                stack.emplace_back(&columns[static_cast<std::size_t>(c.m_nFrom)], 0, c.m_ptLast);
                continue;
            }
        }
        if (f.stage == 3) {
            // The way back ends at the entry point, so the caller goes on from where it left off;
            // without a travel it goes on from the exit.
            if (f.travel)
                emitTravel(c, f.travelTarget, f.entryPoint);
            returned = c.m_ptLast;
            stack.pop_back();
            // The walk that called this one goes on from where it ended.
            if (!stack.empty())
                stack.back().piece->m_ptLast = returned;
            continue;
        }
    }
    entry = returned;
    return tail;
}

// Writes the centre between two lines, in either direction, and leaves `m_ptLast` at its last
// point. `CollectSides` wants the lower line first, so a backward run is read from the end of the
// list. `flag` asks for the position to be brought to the target even where the run is short or
// has no length.
OIOutputStruct* CColumnInterpreter::OutputCentreRun(
    OIOutputStruct* tail, const OutputWriter& out, int from, int to, int flag, const ColumnProcessor* processor)
{
    const int direction = to < from ? -1 : 1;
    from -= from % 2;
    to -= to % 2;
    std::vector<CDPoint> centre, other;
    double width = 0.0;
    CollectSides(std::min(from, to), std::max(from, to), centre, other, width, 1, 0, processor);
    const std::size_t n = centre.size();
    if (n >= 2) {
        if (n == 2 && PointDistance(centre[0], centre[1]) < kShortestCentreRun && !flag)
            return tail;
        if (m_nOutputMode <= 0)
            tail = AppendOutputNode(tail, width, 0.0, OIKind::kRunStart);
        for (std::size_t i = 0; i < n; ++i) {
            const CDPoint& p = direction > 0 ? centre[i] : centre[n - 1 - i];
            tail = out.Point(tail, p, KindOf(p, i > 0 && i + 1 < n));
            m_ptLast = p;
        }
    } else if (flag && static_cast<std::size_t>(from) + 1 < m_aDirectionLines.size()) {
        const CDPoint target = Midpoint(
            m_aDirectionLines[static_cast<std::size_t>(from)], m_aDirectionLines[static_cast<std::size_t>(from) + 1]);
        if (m_nOutputMode < 1) {
            tail = AppendOutputNode(tail, kNoValue, 0.0, 1010);
            tail = out.Point(tail, m_ptLast, OIKind::kPoint);
            tail = AppendOutputNode(tail, kNoValue, 0.0, 1010);
            tail = out.Point(tail, target, OIKind::kPoint);
            m_ptLast = target;
        }
    }
    return tail;
}

// Modes up to 0 write both sides with entry and exit, higher ones a single run along the centre.
// `start` is taken by value because the caller passes `m_ptLast`, which changes while the sides
// are walked, before the entry node is written.
OIOutputStruct* CColumnInterpreter::OutputColumn(OIOutputStruct* tail, const OutputWriter& out, int curveOption,
    int from, int to, CDPoint start, CDPoint end, const ColumnProcessor* processor)
{
    const int direction = to < from ? -1 : 1;
    // Has to be read before `to` is rounded down; it decides which side is written first.
    const bool evenEnd = to % 2 == 0;
    from -= from % 2;
    to -= to % 2;
    const int low = std::min(from, to), high = std::max(from, to);
    std::vector<CDPoint> sideA, sideB;
    double width = 0.0;
    CollectSides(low, high, sideA, sideB, width, 0, curveOption, processor);
    if (sideA.size() < 2)
        return tail;
    const auto walk = [&](const std::vector<CDPoint>& side, bool emit) {
        const std::size_t n = side.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CDPoint& p = direction > 0 ? side[i] : side[n - 1 - i];
            if (emit)
                tail = out.Point(tail, p, KindOf(p, i > 0 && i + 1 < n));
            m_ptLast = p;
        }
    };
    if (m_nOutputMode <= 0) {
        const double outline = m_bGivenRails && !m_aRailA.empty() ? m_aRailA.front().m_nOutline : 0.0;
        tail = AppendOutputNode(tail, outline, 0.0, 1014);
        // Given rails are represented by the outline number in the node above; their sides are
        // still walked, without output, to move `m_ptLast`.
        const bool emit = !m_bGivenRails;
        walk(evenEnd ? sideB : sideA, emit);
        tail = AppendOutputNode(tail, kNoValue, kNoValue, OIKind::kHoleStart);
        walk(evenEnd ? sideA : sideB, emit);
        tail = out.Point(tail, start, OIKind::kEntry);
        tail = out.Point(tail, end, OIKind::kExit);
        return tail;
    }

    // A walk along the centre: from next to the start over the whole piece to next to the end.
    const int a = NearestLine(m_aDirectionLines, start);
    const int b = NearestLine(m_aDirectionLines, end);
    const int lastLine = static_cast<int>(m_aDirectionLines.size()) - 2;
    struct Piece {
        int from;
        int to;
        bool forward;
    };
    // With ten ends, `a` = 6 and `b` = 2, the pieces run 6 to 8, 8 to 0 and 0 to 2; with `a` = 2
    // and `b` = 6 they run 2 to 0, 0 to 8 and 8 to 6. Either way the whole length is covered and
    // the run ends at `b`.
    std::vector<Piece> order;
    if (b < a)
        order = {{a, lastLine, true}, {0, lastLine, false}, {0, b, true}};
    else
        order = {{0, a, false}, {0, lastLine, true}, {b, lastLine, false}};
    std::vector<CDPoint> run;
    for (const Piece& piece : order) {
        std::vector<CDPoint> centre, other;
        double w = 0.0;
        CollectSides(piece.from, piece.to, centre, other, w, 1, 0, processor);
        // A piece that starts and ends on the same line has one point and adds nothing.
        if (centre.size() < 2)
            continue;
        if (!piece.forward)
            std::reverse(centre.begin(), centre.end());
        run.insert(run.end(), centre.begin(), centre.end());
    }
    for (const CDPoint& p : run) {
        tail = out.Point(tail, p, KindOf(p, true));
        m_ptLast = p;
    }
    return tail;
}

} // namespace corvantia::interpreter
