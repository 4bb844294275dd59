// The processor's pieces written as one run of control points, in stitching order.
#include "interpreter/interface/OIOutput.h"
#include "interpreter/processor/GroupSequencer.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <limits>

namespace corvantia::interpreter {

namespace {

constexpr double kNoValue = -1.0;
/// `FindColumnPath` targets.
constexpr int kMarkReachable = -1;
// Both values are negative, so neither can match a column index. With `kMarkReachable` the search
// runs until it has no columns left and returns false; what it leaves behind is `m_bVisited` set
// on each column it reached. With `kAnyEnd` it stops at the first column that has no unvisited
// neighbour.
constexpr int kAnyEnd = -2;

int OutputModeOf(int stitchType)
{
    switch (stitchType) {
    case OIGroupState::kWalk:
        return 1;
    case OIGroupState::kBeanWalk:
        return 2;
    default:
        return 0;
    }
}

/// The node that tells a run of walked columns from satin columns.
OIOutputStruct* MarkRun(OIOutputStruct* tail, int outputMode)
{
    // Mode 0 adds no node and hands the tail back unchanged.
    if (outputMode < 1)
        return tail;
    return AppendOutputNode(tail, kNoValue, 0.0, outputMode == 1 ? OIKind::kBeanRunStart : OIKind::kRunStart);
}

} // namespace

// Compares the target with each point of the columns that are not skipped; a negative group
// accepts columns of any group. `nearest` points at the column's own point, not at a copy. When
// nothing qualifies the result is -1 and `nearest` stays null, so callers test the index before
// they use it.
int COutlineProcessor::ColumnNearest(const CDPoint& target, int group, CDPoint*& nearest) const
{
    int found = -1;
    nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        const CColumnInterpreter& column = m_Columns[c];
        if ((group >= 0 && ColumnGroup(column) != group) || column.m_bSkip)
            continue;
        for (CDPoint* p : column.m_aPoints) {
            const double d = PointDistance(*p, target);
            // The strict comparison keeps the first point found when two are equally near.
            if (d < best) {
                best = d;
                found = static_cast<int>(c);
                nearest = p;
            }
        }
    }
    return found;
}

// Depth-first search from column `r` over the column links. It never enters a column whose
// `m_bVisited` is set and does not clear the flags itself, so the caller has to reset them before
// a new search. On success `path` holds the columns from `r` to the target, starting at index
// `depth`, and the columns on the way know where to enter, where to leave and which column
// follows.
bool COutlineProcessor::FindColumnPath(int r, int target, std::vector<int>& path, int depth)
{
    // The search keeps its own stack of frames: a chain of columns may be as long as the shape is branched.
    struct Frame {
        int column;
        std::size_t link = 0;
    };
    std::vector<Frame> stack{{r}};
    m_Columns[static_cast<std::size_t>(r)].m_bVisited = 1;
    // The target is recorded first, at the deepest level, so the slots before it are padded with
    // -1 until the unwinding fills them.
    const auto record = [&](std::size_t level, int column) {
        const std::size_t at = static_cast<std::size_t>(depth) + level;
        if (path.size() <= at)
            path.resize(at + 1, -1);
        path[at] = column;
    };
    while (!stack.empty()) {
        Frame& frame = stack.back();
        CColumnInterpreter& column = m_Columns[static_cast<std::size_t>(frame.column)];
        // `link` is still 0 only on arrival, so the target is tested once, before any of its links
        // are followed.
        if (frame.column == target && frame.link == 0) {
            record(stack.size() - 1, frame.column);
            break;
        }
        bool descended = false;
        while (frame.link < column.m_aLinks.size()) {
            const int n = column.m_aLinks[frame.link].neighbour;
            if (n >= 0 && n < static_cast<int>(m_Columns.size())
                && !m_Columns[static_cast<std::size_t>(n)].m_bVisited) {
                m_Columns[static_cast<std::size_t>(n)].m_bVisited = 1;
                // Growing the stack may move its frames, so `frame` must not be used after this
                // line. Its `link` stays on the link just taken, which the unwinding reads later.
                stack.push_back({n});
                descended = true;
                break;
            }
            ++frame.link;
        }
        if (descended)
            continue;
        if (target == kAnyEnd) {
            record(stack.size() - 1, frame.column);
            break;
        }
        // A dead end: drop the column and move its parent past the link that led here. The column
        // stays visited, so it is not tried again by another way.
        stack.pop_back();
        if (!stack.empty())
            ++stack.back().link;
    }
    if (stack.empty())
        return false;
    // Unwind the way found: each column on it is left through the link it took.
    for (std::size_t level = stack.size() - 1; level-- > 0;) {
        // Columns 0, 3 and 5 on the stack give `path` = {0, 3, 5}. Level 1 sets the entry of 5 and
        // the far end of 3 to the same link end and `m_nFrom` of 3 to 5; level 0 does the same for
        // 0 and 3. The entry of the first column and the far end of the last are not touched, so
        // callers set those two themselves.
        CColumnInterpreter& column = m_Columns[static_cast<std::size_t>(stack[level].column)];
        const std::size_t link = stack[level].link;
        const int n = column.m_aLinks[link].neighbour;
        CDPoint* end = column.GetLinkEnd(static_cast<int>(link));
        m_Columns[static_cast<std::size_t>(n)].m_pEntry = end;
        column.m_pEntryA = end;
        column.m_nFrom = n;
        record(level, stack[level].column);
    }
    return true;
}

// Marks the columns between the two ends with `m_bLinked`. The visited flags must be clear on
// entry when the ends differ. If `to` can't be reached, `path` stays empty and nothing is linked.
void COutlineProcessor::LinkPath(int from, int to)
{
    if (from == to) {
        m_Columns[static_cast<std::size_t>(from)].m_bLinked = 1;
        return;
    }
    std::vector<int> path;
    FindColumnPath(from, to, path, 0);
    for (const int c : path)
        if (c >= 0)
            m_Columns[static_cast<std::size_t>(c)].m_bLinked = 1;
    // The output walk marks the columns it has written as visited.
    for (CColumnInterpreter& column : m_Columns)
        column.m_bVisited = 0;
}

// Sets the skip flags and never clears them. Only marked outlines whose group is a complex fill
// count; `ColumnNearest` and `WriteTracedGroups` then pass over the flagged pieces.
void COutlineProcessor::SkipPiecesInMarkedOutlines()
{
    // A majority vote: each point inside adds 1 and each other point takes 1 away. Two of three
    // inside gives 1 and counts; three of six gives 0 and does not. A piece without points is
    // never inside.
    const auto mostlyInside = [this](const std::vector<CDPoint*>& points, int outline) {
        int inside = 0;
        for (const CDPoint* p : points)
            inside += m_Outline.PointInShape(p->x, p->y, outline) != 0 ? 1 : -1;
        return !points.empty() && inside > 0;
    };
    for (const int outline : m_MarkedOutlines) {
        const int group = m_Outline.GetOutlineGroup(outline);
        if (!IsGroupUsable(group)
            || m_GroupStates[static_cast<std::size_t>(group)].nStitchType != OIGroupState::kComplexFill)
            continue;
        for (CComplexFillInterpreter& fill : m_ComplexFills)
            if (mostlyInside(fill.m_OuterPoints, outline))
                fill.m_bNoOutput = 1;
        for (CColumnInterpreter& column : m_Columns)
            if (mostlyInside(column.m_aPoints, outline))
                column.m_bSkip = 1;
    }
}

OIOutputStruct* COutlineProcessor::WriteColumn(
    OIOutputStruct* tail, int c, int xOffset, int yOffset, const CDPoint& entry, double scale, int curveOption)
{
    CColumnInterpreter& column = m_Columns[static_cast<std::size_t>(c)];
    // The walk starts from a local copy, so the caller's entry point keeps its value.
    CDPoint start(entry);
    return column.OutputWalk(tail, xOffset, yOffset, scale, m_Columns, start, 0, curveOption, this);
}

// Writes the groups one after another by ascending `nOrder`, each from its own entry to its own
// exit in `m_GroupEnds`. Orders {2, 0, 1} write group 1, then 2, then 0. Groups with equal orders
// follow their index, and a group whose order lies outside 0 to `groups` - 1 is not written.
OIOutputStruct* COutlineProcessor::WriteTracedGroups(
    OIOutputStruct* tail, int xOffset, int yOffset, double scale, int curveOption)
{
    const int groups = GroupCount();
    for (int order = 0; order < groups; ++order)
        for (int g = 0; g < groups; ++g) {
            OIGroupEnds& ends = m_GroupEnds[static_cast<std::size_t>(g)];
            const OIGroupState& state = m_GroupStates[static_cast<std::size_t>(g)];
            if (state.bExcluded || ends.nOrder != order)
                continue;
            const bool fill = state.nStitchType == OIGroupState::kComplexFill;
            tail = AppendOutputNode(tail, 0.0, 0.0, fill ? OIKind::kMarkedSatinHead : OIKind::kSatinHead);
            if (fill) {
                // A fill belongs to the group of its first outer point; the size test also makes
                // sure that there is a first point.
                for (CComplexFillInterpreter& piece : m_ComplexFills)
                    if (piece.m_OuterPoints.size() > 2 && piece.m_OuterPoints.front()->m_nGroup == g
                        && !piece.m_bNoOutput) {
                        // The piece keeps addresses inside `m_GroupEnds`, so that array must not
                        // be resized while the piece still uses them.
                        piece.m_pEntry = &ends.ptEntry;
                        piece.m_pExit = &ends.ptExit;
                        tail = piece.WriteControlPoints(tail, xOffset, yOffset, scale);
                    }
                continue;
            }
            CDPoint* near = nullptr;
            const int start = ColumnNearest(ends.ptEntry, g, near);
            if (start < 0)
                continue;
            if (state.nStitchType != OIGroupState::kSatin)
                tail = AppendOutputNode(tail, kNoValue, 0.0,
                    state.nStitchType == OIGroupState::kWalk ? OIKind::kBeanRunStart : OIKind::kRunStart);
            // The count before and after the call tells whether a fill was added for this group;
            // if so, the last one is written ahead of the columns.
            const std::size_t before = m_ComplexFills.size();
            BuildComplexFills(g, 0);
            if (m_ComplexFills.size() > before) {
                CComplexFillInterpreter& piece = m_ComplexFills.back();
                piece.m_pEntry = &ends.ptEntry;
                piece.m_pExit = &ends.ptExit;
                tail = piece.WriteControlPoints(tail, xOffset, yOffset, scale);
            }
            CDPoint* far = nullptr;
            const int end = ColumnNearest(ends.ptExit, g, far);
            LinkPath(start, end);
            // `LinkPath` sets only the ends where one column passes to the next. The outer two,
            // where the group is entered and left, are filled in here; with a single column both
            // land on the same one.
            m_Columns[static_cast<std::size_t>(start)].m_pEntry = &ends.ptEntry;
            m_Columns[static_cast<std::size_t>(end)].m_pEntryA = &ends.ptExit;
            tail = WriteColumn(tail, start, xOffset, yOffset, ends.ptEntry, scale, curveOption);
        }
    return tail;
}

// Joins columns that the links do not connect, so that a path exists from `start` to each column
// that has points. Expects clear visited flags and leaves them set. During the loop, visited means
// reachable from `start`.
void COutlineProcessor::AddTravelLinks(int start)
{
    std::vector<int> path;
    FindColumnPath(start, kMarkReachable, path, 0);
    for (;;) {
        double best = std::numeric_limits<double>::infinity();
        int from = -1, to = -1;
        CDPoint* fromPoint = nullptr;
        CDPoint* toPoint = nullptr;
        for (std::size_t k = 0; k < m_Columns.size(); ++k) {
            if (m_Columns[k].m_bVisited)
                continue;
            for (std::size_t v = 0; v < m_Columns.size(); ++v) {
                if (!m_Columns[v].m_bVisited)
                    continue;
                // The closest pair of points between an unreached and a reached column decides
                // where the next link goes, which keeps each added travel short.
                for (CDPoint* a : m_Columns[k].m_aPoints)
                    for (CDPoint* b : m_Columns[v].m_aPoints) {
                        const double d = PointDistance(*a, *b);
                        if (d < best) {
                            best = d;
                            from = static_cast<int>(k);
                            to = static_cast<int>(v);
                            fromPoint = a;
                            toPoint = b;
                        }
                    }
            }
        }
        // Either all columns are reached or those left have no points to link to.
        if (from < 0)
            return;
        // The link is added in both directions, since the search follows only the links stored in
        // the column it stands on.
        m_Columns[static_cast<std::size_t>(from)].m_aLinks.push_back(
            {to, CDPoint(*fromPoint), CDPoint(*toPoint), 0, 1});
        m_Columns[static_cast<std::size_t>(to)].m_aLinks.push_back(
            {from, CDPoint(*toPoint), CDPoint(*fromPoint), 0, 1});
        // Search again from the start, because the newly joined column may bring its own
        // neighbours. With links 0-1 and 2-3 and start 0, one new link between 1 and 2 makes both
        // 2 and 3 reachable.
        for (CColumnInterpreter& column : m_Columns)
            column.m_bVisited = 0;
        path.clear();
        FindColumnPath(start, kMarkReachable, path, 0);
    }
}

// For shapes with columns and no fills: one walk from the column nearest the entry to the one
// nearest the exit. The walk begins at that column's nearest point, not at the requested position.
OIOutputStruct* COutlineProcessor::WriteLinkedColumns(OIOutputStruct* tail, int xOffset, int yOffset,
    const CDPoint& entry, const CDPoint& exit, double scale, int curveOption)
{
    if (m_nSourceKind == kComplexSatinSource && !m_GroupEnds.empty()) {
        m_GroupEnds.front().ptEntry = CDPoint(entry);
        m_GroupEnds.front().ptExit = CDPoint(exit);
    }
    CDPoint* startPoint = nullptr;
    CDPoint* endPoint = nullptr;
    const int start = ColumnNearest(entry, -1, startPoint);
    const int end = ColumnNearest(exit, -1, endPoint);
    if (start < 0 || end < 0)
        return tail;
    // Must come before `LinkPath`, which would find no way between two separate sets of columns.
    AddTravelLinks(start);
    // The search above left its columns visited, and `LinkPath` would refuse to enter them.
    for (CColumnInterpreter& column : m_Columns)
        column.m_bVisited = 0;
    LinkPath(start, end);
    m_Columns[static_cast<std::size_t>(start)].m_pEntry = startPoint;
    m_Columns[static_cast<std::size_t>(end)].m_pEntryA = endPoint;
    tail = MarkRun(tail, m_Columns[static_cast<std::size_t>(start)].m_nOutputMode);
    return WriteColumn(tail, start, xOffset, yOffset, *startPoint, scale, curveOption);
}

// For shapes with fills, with or without columns. The sequencer's stops number the pieces in one
// range, columns first and fills after them: with 4 columns, piece 5 is fill 1.
OIOutputStruct* COutlineProcessor::WriteSequencedPieces(OIOutputStruct* tail, int xOffset, int yOffset,
    const CDPoint& entry, const CDPoint& exit, double scale, int curveOption)
{
    CGroupSequencer sequencer;
    sequencer.Sequence(*this, 0, entry, exit);
    const int columns = static_cast<int>(m_Columns.size());
    int previousFrom = -1;
    const std::vector<CGroupSequencer::Stop>& stops = sequencer.Stops();
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const CGroupSequencer::Stop& stop = stops[k];
        const int from = stop.entryPiece;
        const int to = stop.exitPiece;
        if (!stop.entry)
            continue;
        if (from != to) {
            // A walk from one piece to another exists only between columns, since fills have no
            // links to follow.
            if (from >= columns || to >= columns)
                continue;
            for (CColumnInterpreter& column : m_Columns)
                column.m_bVisited = 0;
            LinkPath(from, to);
            m_Columns[static_cast<std::size_t>(from)].m_pEntry = stop.entry;
            m_Columns[static_cast<std::size_t>(to)].m_pEntryA = stop.exit;
            tail = MarkRun(tail, m_Columns[static_cast<std::size_t>(from)].m_nOutputMode);
            tail = WriteColumn(tail, from, xOffset, yOffset, *stop.entry, scale, curveOption);
        } else if (k == 0 || from != previousFrom) {
            // Reached when a stop enters and leaves the same piece, and that piece differs from
            // the one the last handled stop entered. Stops on pieces 2, 2, 3 therefore write 2
            // once and then 3.
            if (from >= columns) {
                CComplexFillInterpreter& fill = m_ComplexFills[static_cast<std::size_t>(from - columns)];
                fill.m_pEntry = stop.entry;
                fill.m_pExit = stop.exit;
                tail = fill.WriteControlPoints(tail, xOffset, yOffset, scale);
            } else if (!m_Columns[static_cast<std::size_t>(from)].m_aPoints.empty()) {
                CColumnInterpreter& column = m_Columns[static_cast<std::size_t>(from)];
                // Does what `LinkPath` would do for a path of one column.
                column.m_bLinked = 1;
                column.m_pEntry = stop.entry;
                column.m_pEntryA = stop.exit;
                tail = MarkRun(tail, column.m_nOutputMode);
                tail = WriteColumn(tail, from, xOffset, yOffset, *stop.entry, scale, curveOption);
            }
        }
        previousFrom = from;
    }
    return tail;
}

// Sets the output modes and skip flags, resets the path state, then picks one of three writers by
// the source kind and the pieces present. The modes have to be set first, because the writers read
// them when they mark a run. With no pieces the tail comes back unchanged.
OIOutputStruct* COutlineProcessor::BuildControlPoints(OIOutputStruct* tail, int xOffset, int yOffset,
    const CDPoint& entry, const CDPoint& exit, double scale, int curveOption)
{
    for (CColumnInterpreter& column : m_Columns) {
        const int group = ColumnGroup(column);
        column.m_nOutputMode
            = IsGroupUsable(group) ? OutputModeOf(m_GroupStates[static_cast<std::size_t>(group)].nStitchType) : 0;
    }
    SkipPiecesInMarkedOutlines();
    // Path marks from an earlier output would otherwise steer this one.
    for (CColumnInterpreter& column : m_Columns) {
        column.m_bLinked = 0;
        column.m_bVisited = 0;
        column.m_nFrom = -1;
    }
    if (m_Columns.empty() && m_ComplexFills.empty())
        return tail;
    // This writer takes its ends from each group, so `entry` and `exit` are not used here.
    if (m_nSourceKind == kPictureSource)
        return WriteTracedGroups(tail, xOffset, yOffset, scale, curveOption);
    if (!m_Columns.empty() && m_ComplexFills.empty())
        return WriteLinkedColumns(tail, xOffset, yOffset, entry, exit, scale, curveOption);
    return WriteSequencedPieces(tail, xOffset, yOffset, entry, exit, scale, curveOption);
}

} // namespace corvantia::interpreter
