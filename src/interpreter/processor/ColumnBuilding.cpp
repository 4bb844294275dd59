// Cutting the analysed shape into columns along its junction cuts, and the complex fills of fill groups.
#include "interpreter/interface/OIParams.h"
#include "interpreter/processor/GroupSequencer.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia::interpreter {

namespace {

// Cut ends carry a number above this in m_nState, while points taken by a column carry the
// column's number. FindCellCycle also reads its depth limit as the remainder of an id by this
// base, so kLongestCell has to stay below it.
constexpr int kCutIdBase = 1000000;
// Added to the column number in m_nSerial of a free point. On a cut end the same field counts the
// column sides that have used it.
constexpr int kColumnMark = CColumnInterpreter::kColumnMark;
/// A cell is searched with cycles of at first this many cut ends, one more each time the search reaches the limit.
constexpr int kFirstCellLength = 3;
/// Cells longer than this are not searched.
constexpr int kLongestCell = 64;
/// A walk of more steps than this many times the points of the set is taken as one that does not close.
constexpr long long kStepsPerPoint = 8;
/// The widest column of a traced picture, in design units, and what 0.1 mm is in points.
constexpr double kDesignToPointsFactor = 72.0 / 254.0;
/// Below this many rail pairs a traced group is never judged uneven.
constexpr int kEvenPairs = 200;
// Divided by m_dScale before it is compared with a group's mean width; a group no wider than this
// on average is not judged uneven.
constexpr double kNarrowMean = 5.0;

bool IsCutEnd(const CDPoint* p)
{
    return p->m_nState > kCutIdBase;
}

/// Counts one more column on a cut end; false when its sides are used up.
bool Use(CDPoint* p)
{
    // The count goes up even when the answer is false. With two partners, the first and second
    // calls succeed and the third fails.
    const int before = p->m_nSerial;
    ++p->m_nSerial;
    return before < static_cast<int>(p->m_Twins.size());
}

// Asks without counting, so a search may test a cut end repeatedly before a column takes it.
bool HasSidesLeft(const CDPoint* p)
{
    return p->m_nSerial < static_cast<int>(p->m_Twins.size());
}

/// The inside angle at a of the turn towards b, folded to [pi/2, pi].
double BridgeAngle(const CDPoint& at, const CDPoint& a, const CDPoint& b)
{
    // In degrees, a turn of 300 is folded to 60 and then raised to 90, while 240 becomes 120.
    // Sharp angles thus score no better than a right angle.
    double angle = TurnAngle(at, a, b);
    if (angle > std::numbers::pi)
        angle = 2.0 * std::numbers::pi - angle;
    return std::max(angle, std::numbers::pi / 2.0);
}

/// The turn search of a column side at a cut end, over the cut partners of `at`: the partner the side crosses to
/// and the point after it, which is a partner of that point in turn when the side crosses on at once.
bool TurnAcrossCut(const CDPoint* from, const CDPoint* at, CDPoint*& next, CDPoint*& afterNext, bool& crossOn)
{
    next = afterNext = nullptr;
    crossOn = false;
    // m is the outline neighbour the side did not come from, and the turn towards it is the mark
    // the partners are measured against.
    const CDPoint* m = at->m_pNext == from ? at->m_pPrev : at->m_pNext;
    if (!m)
        return false;
    const double a = TurnAngle(*at, *from, *m);
    for (CDPoint* partner : at->m_Twins) {
        if (partner == from)
            continue;
        if (!next) {
            next = partner;
            continue;
        }
        // A partner takes over when its turn lies beyond both the current choice and a, on the
        // same side of them. With a at 100 degrees and the choice at 60, a turn of 40 takes over
        // and one of 80 does not.
        const double b = TurnAngle(*at, *from, *next);
        const double c = TurnAngle(*at, *from, *partner);
        if ((c < b && c < a) || (c > b && c > a))
            next = partner;
    }
    if (!next || !next->m_pNext || !next->m_pPrev)
        return false;
    // Whether the crossing turns less than the outline does decides if the smaller or the larger
    // turn is wanted at the far end.
    const bool clockwise = TurnAngle(*at, *from, *next) < a;
    const double d = TurnAngle(*next, *at, *next->m_pPrev);
    const double e = TurnAngle(*next, *at, *next->m_pNext);
    afterNext = clockwise ? (e < d ? next->m_pNext : next->m_pPrev) : (e > d ? next->m_pNext : next->m_pPrev);
    const double g = TurnAngle(*next, *at, *afterNext);
    // A further cut that bends even more than the chosen neighbour goes before it. On the
    // clockwise side, with neighbours at 200 and 90 degrees, 90 is chosen; a partner at 60 then
    // replaces it and sets crossOn.
    for (CDPoint* partner : next->m_Twins) {
        if (partner == at)
            continue;
        const double turn = TurnAngle(*next, *at, *partner);
        if (clockwise ? turn < g : turn > g) {
            afterNext = partner;
            crossOn = true;
        }
    }
    return true;
}

} // namespace

// The first point stands for the whole column. An empty column gives -1, which IsUnbuilt turns
// down.
int COutlineProcessor::ColumnGroup(const CColumnInterpreter& column) const
{
    return column.m_aPoints.empty() ? -1 : column.m_aPoints.front()->m_nGroup;
}

bool COutlineProcessor::IsUnbuilt(int group) const
{
    return group >= 0 && group < GroupCount() && !m_GroupStates[static_cast<std::size_t>(group)].bBuilt;
}

// Narrower than IsUnbuilt: excluded groups and complex fills are not walked, though they may still
// be unbuilt.
bool COutlineProcessor::IsBuilding(int group) const
{
    if (!IsUnbuilt(group))
        return false;
    const OIGroupState& state = m_GroupStates[static_cast<std::size_t>(group)];
    return !state.bExcluded && state.nStitchType != OIGroupState::kComplexFill;
}

// A point inserted between two others takes over their link. If before and after are both linked
// to C, the link between them goes, and the new point is linked to before, after and C.
void COutlineProcessor::LinkInsertedPoints()
{
    // Both lists hold points in pairs, two entries in a row for one link.
    std::vector<CDPoint*>& removed = m_Outline.m_RemovedLinks;
    std::vector<CDPoint*>& added = m_Outline.m_AddedLinks;
    for (CDPoint* e : m_InsertedPoints) {
        CDPoint* before = e->m_pPrev;
        CDPoint* after = e->m_pNext;
        if (!before || !after || !IsUnbuilt(before->m_nGroup))
            continue;
        std::vector<CDPoint*> targets{before, after};
        for (CDPoint* shared : before->m_Links)
            if (std::find(after->m_Links.begin(), after->m_Links.end(), shared) != after->m_Links.end())
                targets.push_back(shared);
        const bool linked = before->RemoveLinksAt(after, false);
        after->RemoveLinksAt(before, false);
        if (linked)
            removed.insert(removed.end(), {before, after});
        for (CDPoint* t : targets) {
            const bool mine = e->AddLink(t, true);
            const bool theirs = t->AddLink(e, true);
            if (mine || theirs)
                added.insert(added.end(), {e, t});
        }
    }
}

void COutlineProcessor::PruneJunctions()
{
    // The index moves on only when a junction stays, because after a removal the next one is
    // looked for at the same place.
    for (std::size_t j = 0; j < m_Junctions.size();) {
        CCriticalPoint& junction = m_Junctions[j];
        if (junction.m_Points.empty() || !IsUnbuilt(junction.m_Points.front()->m_nGroup)) {
            ++j;
            continue;
        }
        CDPoint *a1, *a2, *b1, *b2;
        junction.GetCutEnds(a1, a2, b1, b2);
        int failed = 0;
        // After the first failure the remaining edges are not tried, and a missing end is passed
        // over.
        const auto force = [&](CDPoint* p, CDPoint* q) {
            if (!failed && p && q)
                m_Outline.ForceEdge(p, q, 1, &failed, 0, 0, 0);
        };
        force(a1, a2);
        force(b1, b2);
        // With arrangement 0 and two cuts, the four ends must also close into a ring a1, a2, b1,
        // b2, so the two joining edges are forced as well.
        if (junction.m_nArrangement == 0 && b1 && b2) {
            force(a2, b1);
            force(b2, a1);
        }
        if (failed)
            RemoveJunction(j);
        else
            ++j;
    }
}

// Adds a cut between outlines of one group that are not yet connected, so that the walks can cross
// from one to the other. An outline without a group gives false, which makes BuildColumns stop.
bool COutlineProcessor::BuildBridges()
{
    const int outlines = m_Outline.GetOutlineCount();
    for (int i = 0; i < outlines; ++i) {
        const int group = m_Outline.GetOutlineGroup(i);
        if (group < 0)
            return false;
        if (!IsBuilding(group))
            continue;
        for (int j = i + 1; j < outlines; ++j) {
            // Looked up anew for each pair, since the merge after a bridge changes which outlines
            // count as connected. After bridges 0-1 and 0-2, the pair 1-2 needs none.
            const std::vector<OutlineInfo>& info = m_Outline.m_OutlineInfo;
            if (m_Outline.GetOutlineGroup(j) != group
                || info[static_cast<std::size_t>(i)].group == info[static_cast<std::size_t>(j)].group)
                continue;
            CDPoint* bestA = nullptr;
            CDPoint* bestB = nullptr;
            double best = std::numeric_limits<double>::infinity();
            m_Outline.ForEachPoint(i, [&](CDPoint* a) {
                for (CDPoint* b : a->m_Links) {
                    if (b->m_nOutline != j)
                        continue;
                    // The four angles between bridge and outlines are summed, and the lowest sum
                    // wins. A bridge square to two straight outlines scores 360 degrees, one
                    // slanted by 30 degrees scores 420.
                    const double score = BridgeAngle(*a, *a->m_pPrev, *b) + BridgeAngle(*a, *a->m_pNext, *b)
                        + BridgeAngle(*b, *b->m_pPrev, *a) + BridgeAngle(*b, *b->m_pNext, *a);
                    if (score < best) {
                        best = score;
                        bestA = a;
                        bestB = b;
                    }
                }
            });
            if (!bestA)
                continue;
            m_Junctions.emplace_back();
            m_Junctions.back().Set(0.0, 0.0, -1.0, bestA, bestB, nullptr);
            // Junction numbers start at 1, as in BuildColumns, so the new size is the number of
            // the junction just added.
            m_Junctions.back().ApplyCuts(static_cast<int>(m_Junctions.size()), &m_Junctions);
            m_Outline.MergeOutlineGroups();
        }
    }
    return true;
}

// A point on a cut belongs to no outline and has the two cut ends as its neighbours, in either
// order.
CDPoint* COutlineProcessor::PointOnCut(const CDPoint* a, const CDPoint* b) const
{
    for (CDPoint* link : a->m_Links)
        if (link->m_nOutline == -1
            && ((link->m_pNext == a && link->m_pPrev == b) || (link->m_pNext == b && link->m_pPrev == a)))
            return link;
    return nullptr;
}

// Expects start to be in the last column already. Free points are followed along the outline, and
// at a cut end the walk crosses the cut instead of going on past it. False means that the walk did
// not close or met a point or side already used up.
bool COutlineProcessor::WalkFrom(CDPoint* start, int q)
{
    CColumnInterpreter& column = m_Columns.back();
    // For 100 points the limit is (100 + 16) * 8 = 928 steps.
    const long long mostSteps = (static_cast<long long>(m_Outline.m_nPointCount) + 16) * kStepsPerPoint;
    bool forward = true;
    CDPoint* from = start;
    CDPoint* c = start->m_pNext;
    for (long long steps = 0; c != start; ++steps) {
        if (steps > mostSteps || !c)
            return false;
        if (!IsCutEnd(c)) {
            // A state of 0 or more means that a column has this free point already.
            if (c->m_nState >= 0)
                return false;
            c->m_nState = q;
            c->m_nSerial = q + kColumnMark;
            column.AddPoint(c);
            from = c;
            c = forward ? c->m_pNext : c->m_pPrev;
            continue;
        }
        column.AddPoint(c);
        if (!Use(c))
            return false;
        // Across the cut, and across the next one at once while the turn search confirms the way.
        for (;; ++steps) {
            if (steps > mostSteps)
                return false;
            CDPoint* n = nullptr;
            CDPoint* after = nullptr;
            bool crossOn = false;
            if (!TurnAcrossCut(from, c, n, after, crossOn))
                return false;
            CDPoint* between = PointOnCut(c, n);
            if (between) {
                // The point on the cut takes over the state of the cut end, so that IsCutEnd holds
                // for it as well.
                between->m_nState = c->m_nState;
                column.AddPoint(between);
                Use(between);
            }
            // The caller has put start into the column, so it is not added a second time.
            if (n == start)
                return true;
            column.AddPoint(n);
            if (!Use(n))
                return false;
            // The point order beyond the cut may run against the walk, so the direction is worked
            // out anew.
            forward = m_Outline.ShorterDirection(n, after) > 0;
            if (!crossOn) {
                from = n;
                c = after;
                break;
            }
            // Set before c moves on, since it may need the old c. The next turn is then measured
            // from the last point crossed.
            from = between ? between : c;
            c = n;
        }
    }
    return true;
}

bool COutlineProcessor::WalkFreePoints()
{
    int q = static_cast<int>(m_Columns.size());
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        if (!IsBuilding(m_Outline.GetOutlineGroup(i)))
            continue;
        for (CDPoint* p = m_Outline.GetHead(i); p; p = m_Outline.GetNext(p, false)) {
            if (p->m_nState >= 0)
                continue;
            // q is also the index the new column gets in m_Columns, so a free point's state leads
            // back to its column. WalkFrom marks the free points it passes, and this loop then
            // skips them.
            p->m_nState = q;
            p->m_nSerial = q + kColumnMark;
            m_Columns.emplace_back();
            m_Columns.back().AddPoint(p);
            if (!WalkFrom(p, q))
                return false;
            ++q;
        }
    }
    return true;
}

// Searches depth first for a ring of cut ends that leads back to path.front(). The limit is part
// of the id: 3000005 allows rings of up to 5 points. On success path holds just the ring.
bool COutlineProcessor::FindCellCycle(std::vector<CDPoint*>& path, CDPoint* x, int id, int depth, int& deepest)
{
    deepest = std::max(deepest, depth);
    if (depth >= 1 && x == path.front()) {
        path.resize(static_cast<std::size_t>(depth));
        return true;
    }
    if (depth >= id % kCutIdBase)
        return false;
    if (path.size() <= static_cast<std::size_t>(depth))
        path.resize(static_cast<std::size_t>(depth) + 1);
    path[static_cast<std::size_t>(depth)] = x;
    x->m_nFlags = id;
    std::vector<CDPoint*> candidates{x->m_pPrev, x->m_pNext};
    candidates.insert(candidates.end(), x->m_Twins.begin(), x->m_Twins.end());
    for (CDPoint* candidate : candidates) {
        if (!candidate)
            continue;
        if (IsCutEnd(candidate) && HasSidesLeft(candidate) && candidate->m_nFlags != id) {
            const int old = candidate->m_nFlags;
            if (FindCellCycle(path, candidate, id, depth + 1, deepest))
                return true;
            // The old flag is put back after a dead end, so that the point can still be reached by
            // a different path.
            candidate->m_nFlags = old;
        } else if (candidate == path.front() && depth != 1) {
            // Depth 1 is left out because it would go straight back to the point just left. From p
            // over a to b, the ring closes at depth 2 with three points.
            deepest = std::max(deepest, depth + 1);
            path.resize(static_cast<std::size_t>(depth) + 1);
            return true;
        }
    }
    return false;
}

// Builds the columns bounded by cut ends, with no free point to start from. It has to run after
// WalkFreePoints, whose counts show which cut ends have sides to spare.
void COutlineProcessor::WalkCells()
{
    int q = static_cast<int>(m_Columns.size());
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
        if (!IsBuilding(m_Outline.GetOutlineGroup(i)))
            continue;
        for (CDPoint* p = m_Outline.GetHead(i); p; p = m_Outline.GetNext(p, false)) {
            if (p->m_nState < kCutIdBase + 1 || !HasSidesLeft(p))
                continue;
            std::vector<CDPoint*> path;
            bool found = false;
            // Raising the limit step by step finds a shortest ring first. A search that ends
            // without reaching the limit had no longer path to try, so a higher limit would not
            // help.
            for (int limit = kFirstCellLength; limit <= kLongestCell; ++limit) {
                path.assign(1, p);
                int deepest = 0;
                // The limit makes the id differ from round to round, so flags left by the last
                // round do not block this one.
                found = FindCellCycle(path, p, q * kCutIdBase + limit, 0, deepest);
                if (found || deepest < limit)
                    break;
            }
            if (!found || path.empty())
                continue;
            m_Columns.emplace_back();
            CColumnInterpreter& column = m_Columns.back();
            for (std::size_t k = 0; k < path.size(); ++k) {
                // The index wraps around: for the first of 4 points the one before is point 3,
                // which closes the ring.
                CDPoint* before = path[(k + path.size() - 1) % path.size()];
                if (CDPoint* between = PointOnCut(before, path[k])) {
                    between->m_nState = before->m_nState;
                    column.AddPoint(between);
                }
                column.AddPoint(path[k]);
                Use(path[k]);
            }
            ++q;
        }
    }
}

void COutlineProcessor::DecideTracedTypes(const OITraceParams* trace)
{
    const OITraceParams defaults;
    const OITraceParams& params = trace ? *trace : defaults;
    const IntRect& bounds = m_Outline.m_Bounds;
    CGroupSequencer sequencer;
    sequencer.Sequence(*this, 1, CDPoint(bounds.left, bounds.top), CDPoint(bounds.right, bounds.bottom));
    const std::vector<CGroupSequencer::Stop>& stops = sequencer.Stops();
    for (std::size_t k = 0; k < stops.size(); ++k) {
        const CGroupSequencer::Stop& stop = stops[k];
        if (!stop.entry || !IsGroupUsable(stop.entry->m_nGroup))
            continue;
        OIGroupEnds& ends = m_GroupEnds[static_cast<std::size_t>(stop.entry->m_nGroup)];
        // Skipped stops count in k as well, so the order numbers can have gaps.
        ends.nOrder = static_cast<int>(k);
        ends.ptEntry = CDPoint(*stop.entry);
        if (stop.exit)
            ends.ptExit = CDPoint(*stop.exit);
    }
    for (int g = 0; g < GroupCount(); ++g) {
        int pairs = 0;
        double sum = 0.0, squares = 0.0, widest = 0.0;
        for (const CColumnInterpreter& column : m_Columns) {
            int group = -1, count = 0;
            double s = 0.0, ss = 0.0, most = 0.0;
            column.GetWidthStatistics(group, count, s, ss, most);
            if (group != g)
                continue;
            pairs += count;
            sum += s;
            squares += ss;
            widest = std::max(widest, most);
        }
        // A mean of 1 for a group without pairs keeps the division by the mean below defined.
        const double mean = pairs == 0 ? 1.0 : sum / pairs;
        // The variance comes from the running sums. Widths 4 and 8 give sum 12, squares 80 and
        // mean 6, so (80 - 144) / 2 + 36 = 4 and the deviation is 2.
        const double deviation = pairs == 0 ? 0.0 : std::sqrt((squares - 2.0 * sum * mean) / pairs + mean * mean);
        // dWidthVariation is a percentage: a deviation of 2 on a mean of 6 is about 33 per cent,
        // too much for a setting of 30 but not for 40.
        const bool uneven
            = mean > kNarrowMean / m_dScale && deviation / mean > 0.01 * params.dWidthVariation && pairs > kEvenPairs;
        // A setting of 70 stands for 7 mm, which is about 19.8 points.
        const bool tooWide = widest / m_dScale > params.nMaxColumnWidth * kDesignToPointsFactor;
        if (uneven || tooWide) {
            m_GroupStates[static_cast<std::size_t>(g)].nStitchType = OIGroupState::kComplexFill;
            // With bBuilt cleared, the group is one that BuildComplexFills takes when called with
            // -1.
            m_GroupStates[static_cast<std::size_t>(g)].bBuilt = 0;
        }
    }
}

// Links and junctions are settled first, then the cuts are applied, the sides walked and the
// columns interpreted. Groups already built are passed over by way of IsUnbuilt. If bridging or
// walking fails, it returns before bBuilt is set.
void COutlineProcessor::BuildColumns(
    int rebuild, const OITraceParams* trace, int markMode, const OITrueTypeParams* params)
{
    if (GroupCount() == 0)
        return;
    LinkInsertedPoints();
    BuildComplexFills(-1, markMode);
    PruneJunctions();
    if (m_bJunctionsOnly)
        return;
    for (std::size_t j = 0; j < m_Junctions.size(); ++j)
        m_Junctions[j].ApplyCuts(static_cast<int>(j) + 1, &m_Junctions);
    m_Outline.MergeOutlineGroups();
    if (!BuildBridges() || !WalkFreePoints())
        return;
    WalkCells();
    // Both walks cross cuts by way of the partners, so these can be cleared only once the walks
    // are done.
    m_Outline.ForEachPoint([this](CDPoint* p) {
        if (IsUnbuilt(p->m_nGroup))
            p->m_Twins.clear();
    });
    std::vector<int> building;
    for (std::size_t c = 0; c < m_Columns.size(); ++c)
        if (IsUnbuilt(ColumnGroup(m_Columns[c])))
            building.push_back(static_cast<int>(c));
    for (const int c : building) {
        m_Columns[static_cast<std::size_t>(c)].PrepareJunctions(c);
        m_Columns[static_cast<std::size_t>(c)].ResolveJunctions(c);
    }
    SplitFourWayJunctions();
    // Goes over m_Columns afresh instead of using the list above, so that columns added since are
    // covered too.
    for (std::size_t c = 0; c < m_Columns.size(); ++c)
        if (IsUnbuilt(ColumnGroup(m_Columns[c])))
            m_Columns[c].FindSides(static_cast<int>(c), m_dScale, params, 0, -1, -1);
    JoinColumns(params, -1);
    for (CColumnInterpreter& column : m_Columns)
        if (IsUnbuilt(ColumnGroup(column)))
            column.Interpret(1);
    // Has to follow the loops above, which pick their columns by IsUnbuilt.
    for (OIGroupState& state : m_GroupStates)
        state.bBuilt = 1;
    // A rebuild keeps the stitch types. On a first build the traced types are decided before the
    // satin check, so groups turned into complex fills are not looked at there.
    if (!rebuild) {
        if (m_nSourceKind == kPictureSource)
            DecideTracedTypes(trace);
        for (int g = 0; g < GroupCount(); ++g) {
            OIGroupState& state = m_GroupStates[static_cast<std::size_t>(g)];
            if (state.nStitchType != OIGroupState::kSatin)
                continue;
            // A satin group with no column of output mode 0, or with no columns at all, becomes a
            // walk.
            const bool satinColumn = std::any_of(m_Columns.begin(), m_Columns.end(),
                [&](const CColumnInterpreter& c) { return ColumnGroup(c) == g && c.m_nOutputMode == 0; });
            if (!satinColumn)
                state.nStitchType = OIGroupState::kWalk;
        }
    }
    m_Outline.ComputeArcLengths(COutlinePoints::kAll);
}

// A group number takes that group whatever its type or state; -1 takes the complex fills not yet
// built.
void COutlineProcessor::BuildComplexFills(int group, int markMode)
{
    for (int g = 0; g < GroupCount(); ++g) {
        const OIGroupState& state = m_GroupStates[static_cast<std::size_t>(g)];
        const bool taken = group >= 0 ? g == group : state.nStitchType == OIGroupState::kComplexFill && !state.bBuilt;
        if (!taken)
            continue;
        bool appended = false;
        int ring = 0;
        bool outerSeen = false;
        for (int k = 0; k < m_Outline.GetOutlineCount(); ++k) {
            if (m_Outline.GetOutlineGroup(k) != g)
                continue;
            if (m_Outline.m_OutlineInfo[static_cast<std::size_t>(k)].marked) {
                m_MarkedOutlines.push_back(k);
                continue;
            }
            // The fill is created with the first unmarked outline, so a group whose outlines are
            // all marked adds none.
            if (!appended) {
                m_ComplexFills.emplace_back();
                appended = true;
            }
            // The first outline that is not enclosed gets -1, and the others count up from 0.
            // Enclosed, free, enclosed gives 0, -1, 1.
            int number = -1;
            if (!outerSeen && !m_Outline.IsEnclosedOutline(k))
                outerSeen = true;
            else
                number = ring++;
            const int orientation = m_Outline.IsPositive(k) ? 1 : 0;
            m_Outline.ForEachPoint(
                k, [&](CDPoint* p) { m_ComplexFills.back().AddContourPoint(p, number, orientation); });
        }
        // Waits until the group's contours have all been added.
        if (appended)
            m_ComplexFills.back().Prepare(markMode, &m_Outline);
    }
}

} // namespace corvantia::interpreter
