// Columns that share a cut are made to meet at it, and the four-way junctions between two columns are closed by
// merging them into one.
#include "interpreter/interface/OIParams.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <array>
#include <set>

namespace corvantia::interpreter {

namespace {

// Joins finished columns along the cuts they share, in two independent ways. JoinColumns looks for
// the two columns that hold copies of both ends of a cut, moves their ends with ExtendEnd and
// records each as a link of the other. SplitFourWayJunctions takes the four-point junctions that
// JoinColumns leaves alone, has FindJunctionSide pick a column on either side, and has
// MergeColumnsAtJunction walk both rings into one new column. Both ways rely on indices into
// m_Columns, kept in links and packed into m_nSerial, so the order of that vector matters
// throughout.
constexpr int kColumnMark = CColumnInterpreter::kColumnMark;
// A point's m_nState or m_nFlags counts as a cut id only when it is above this value, so new ids
// must stay above it too.
constexpr int kCutIdBase = 1000000;
/// How far a column end moves towards a shared cut, at most, without the caller's limit.
constexpr double kJoinLimit = 3.0;
/// The ids of the corners of merged four-way junctions start here.
constexpr int kFirstCornerId = 4000001;
/// The copy kind of a junction point that lies on no outline, stepped over when neighbours are taken.
constexpr int kFreeCopy = -3;

/// The copy among the column's junction copies at the point's position.
CDPoint* CopyAt(const CColumnInterpreter& column, const CDPoint& point)
{
    // Copies are matched by position, not by pointer, and the first match wins. The result is null
    // when the column has no copy there.
    for (CDPoint* copy : column.m_aJunctionCopies)
        if (copy->IsSamePosition(point))
            return copy;
    return nullptr;
}

// RailEnds indexes m_aPoints without a check, so this has to be true before it is called.
bool HasRails(const CColumnInterpreter& column)
{
    return column.m_nRailAStart >= 0 && column.m_nRailBStart >= 0 && column.m_nRailAEnd >= 0 && column.m_nRailBEnd >= 0
        && !column.m_aPoints.empty();
}

/// Rail A start, rail B start, rail A end, rail B end; the start pair is 0 and 1, the end pair 2 and 3.
std::array<CDPoint*, 4> RailEnds(const CColumnInterpreter& column)
{
    const auto at = [&](int i) { return column.m_aPoints[static_cast<std::size_t>(i)]; };
    return {at(column.m_nRailAStart), at(column.m_nRailBStart), at(column.m_nRailAEnd), at(column.m_nRailBEnd)};
}

// Takes the neighbour of p in the ring and moves on once more if that is a free point. Only one
// free point is stepped over, so two in a row would yield the second.
CDPoint* StepOver(const CColumnInterpreter& column, CDPoint* p, bool forward)
{
    CDPoint* q = forward ? column.NextPoint(p) : column.PrevPoint(p);
    if (q->m_nOutline == kFreeCopy)
        q = forward ? column.NextPoint(q) : column.PrevPoint(q);
    return q;
}

} // namespace

// A negative column means a full run: outlines whose group is not unbuilt are skipped, both
// columns at a cut may move, and links are recorded. Otherwise every outline is visited, but only
// the given column is moved and no link is added.
void COutlineProcessor::JoinColumns(const OITrueTypeParams* params, int column)
{
    const double limit = params ? params->dJoinLimit : kJoinLimit;
    // The serial packs the column and the point index. Point 3 of column 2 gets 3 * kColumnMark +
    // 3, and dividing by kColumnMark and subtracting 1 gives back 2. The extra 1 keeps a serial
    // below kColumnMark from reading as column 0.
    for (std::size_t i = 0; i < m_Columns.size(); ++i)
        for (std::size_t j = 0; j < m_Columns[i].m_aPoints.size(); ++j)
            m_Columns[i].m_aPoints[j]->m_nSerial = static_cast<int>((i + 1) * kColumnMark + j);

    std::set<std::pair<const CDPoint*, const CDPoint*>> handled;
    for (int o = 0; o < m_Outline.GetOutlineCount(); ++o) {
        if (column < 0 && !IsUnbuilt(m_Outline.GetOutlineGroup(o)))
            continue;
        for (CDPoint* p = m_Outline.GetHead(o); p; p = m_Outline.GetNext(p, false)) {
            if (p->m_nState <= kCutIdBase)
                continue;
            for (const CCriticalPoint& junction : m_Junctions) {
                // These junctions are the ones SplitFourWayJunctions closes by merging.
                if (junction.m_Points.size() == 4 && junction.m_nArrangement == 0)
                    continue;
                CDPoint* r = nullptr;
                junction.GetCutPartner(p, r);
                if (!r)
                    continue;
                const auto key = std::minmax<const CDPoint*>(p, r);
                if (!handled.insert(key).second)
                    continue;
                std::vector<int> holders;
                std::vector<std::pair<CDPoint*, CDPoint*>> copies;
                for (std::size_t c = 0; c < m_Columns.size(); ++c) {
                    const CColumnInterpreter& piece = m_Columns[c];
                    CDPoint* v = CopyAt(piece, *p);
                    CDPoint* w = CopyAt(piece, *r);
                    if (!v || !w || v == w)
                        continue;
                    // Both cut ends must be neighbours in the ring. Otherwise the column merely
                    // touches the two positions and does not have the cut as an edge.
                    if (piece.NextPoint(v) != w && piece.PrevPoint(v) != w)
                        continue;
                    holders.push_back(static_cast<int>(c));
                    copies.emplace_back(v, w);
                }
                // A cut is joined only when exactly two columns hold it. With one there is nothing
                // to meet, and with three or more the partner would be ambiguous.
                if (holders.size() != 2)
                    continue;
                CColumnInterpreter& a = m_Columns[static_cast<std::size_t>(holders[0])];
                CColumnInterpreter& b = m_Columns[static_cast<std::size_t>(holders[1])];
                if (!HasRails(a) || !HasRails(b))
                    continue;
                // v and y are the two columns' copies of p, and w and z are their copies of r. The
                // passes below depend on this pairing.
                const auto [v, w] = copies[0];
                const auto [y, z] = copies[1];
                const bool runsA = column < 0 || column == holders[0];
                const bool runsB = column < 0 || column == holders[1];
                const std::array<CDPoint*, 4> endsA = RailEnds(a);
                const std::array<CDPoint*, 4> endsB = RailEnds(b);
                // Flipping the lowest bit gives the other rail at the same column end: 0 and 1
                // swap, and so do 2 and 3.
                const auto other = [](int e) { return e ^ 1; };
                // Half the cut's length, capped by the limit: with a limit of 3, a cut of length 4
                // gives 2 and one of length 10 gives 3.
                double h = std::min(PointDistance(*v, *w) / 2.0, limit);
                const CDPoint none;
                bool matched = false;
                // If both columns already end exactly on this cut, they meet there and neither is
                // moved. Setting matched also switches off the two passes below.
                for (int s = 0; s < 4 && !matched; ++s)
                    for (int u = 0; u < 4 && !matched; ++u)
                        matched = endsA[s] == v && endsA[other(s)] == w && endsB[u] == y && endsB[other(u)] == z;
                // Here just one column ends on the whole cut, and that one is extended towards the
                // other. matched is set even when runsA or runsB forbids the move, so a run for a
                // single column does not fall through to the last pass.
                for (int s = 0; s < 4 && !matched; ++s)
                    for (int u = 0; u < 4 && !matched; ++u) {
                        if (endsA[s] == v && endsA[other(s)] == w) {
                            if (runsA)
                                a.ExtendEnd(v, w, b, h, 0, none);
                            matched = true;
                        } else if (endsB[u] == y && endsB[other(u)] == z) {
                            if (runsB)
                                b.ExtendEnd(y, z, a, h, 0, none);
                            matched = true;
                        }
                    }
                // The last case: the columns have only one corner of the cut in common as a rail
                // end, either at p (v and y) or at r (w and z). Both are extended, and each is
                // given the far point of the other's end.
                for (int s = 0; s < 4 && !matched; ++s)
                    for (int u = 0; u < 4 && !matched; ++u) {
                        h = std::min(2.0 * h, kJoinLimit);
                        // An end whose two rails share one point has no width and gives no second
                        // point to aim with, so it is passed over.
                        const bool whole = endsA[s] != endsA[other(s)] && endsB[u] != endsB[other(u)];
                        if (!whole)
                            continue;
                        if (endsA[s] == v && endsB[u] == y) {
                            if (runsA)
                                a.ExtendEnd(v, w, b, h, 1, *endsB[other(u)]);
                            if (runsB)
                                b.ExtendEnd(y, z, a, h, 1, *endsA[other(s)]);
                            matched = true;
                        } else if (endsA[s] == w && endsB[u] == z) {
                            if (runsA)
                                a.ExtendEnd(w, v, b, h, 1, *endsB[other(u)]);
                            if (runsB)
                                b.ExtendEnd(z, y, a, h, 1, *endsA[other(s)]);
                            matched = true;
                        }
                    }
                // Links are recorded even if none of the passes matched, since the two columns
                // share the cut either way.
                if (column < 0) {
                    a.m_aLinks.push_back({holders[1], CDPoint(*v), CDPoint(*w), 0, 0});
                    b.m_aLinks.push_back({holders[0], CDPoint(*y), CDPoint(*z), 0, 0});
                }
            }
        }
    }
}

// Among the corner's twins, finds the column copy that has a ring neighbour at far, and returns
// the copy, that neighbour and the column. otherColumn is the last candidate that lost; with a
// single candidate it equals column, and with none all results stay null or -1.
void COutlineProcessor::FindJunctionSide(CDPoint* corner, const CDPoint* opposite, const CDPoint* far, CDPoint*& copy,
    CDPoint*& nextCopy, int& column, int& otherColumn)
{
    copy = nextCopy = nullptr;
    column = otherColumn = -1;
    double winnerF = 0.0;
    for (CDPoint* k : corner->m_Twins) {
        const int c = k->m_nSerial / kColumnMark - 1;
        // Twins whose serial does not decode to an existing column are ignored.
        if (c < 0 || c >= static_cast<int>(m_Columns.size()))
            continue;
        const CColumnInterpreter& piece = m_Columns[static_cast<std::size_t>(c)];
        CDPoint* next = StepOver(piece, k, true);
        CDPoint* prev = StepOver(piece, k, false);
        CDPoint* atFar = next->IsSamePosition(*far) ? next : (prev->IsSamePosition(*far) ? prev : nullptr);
        if (!atFar)
            continue;
        const CDPoint* away = atFar == next ? prev : next;
        const double e = TurnAngle(*k, *opposite, *far);
        const double f = TurnAngle(*k, *opposite, *away);
        // The candidate whose outgoing edge turns closest to the cut's own angle e wins, on
        // whichever side of e it lies. With e = 90, an f of 60 replaces 30; with e = 40, an f of
        // 80 replaces 120.
        const bool replaces = copy && ((e >= f && f > winnerF) || (e < f && f < winnerF));
        if (!copy || replaces) {
            if (copy)
                otherColumn = column;
            else
                otherColumn = c;
            copy = k;
            nextCopy = atFar;
            column = c;
            winnerF = f;
        } else {
            otherColumn = c;
        }
    }
}

// Columns are only flagged as deleted while junctions are processed, because indices decoded from
// serials must stay valid. They are erased together at the end, and the links are written after
// that with the final indices.
void COutlineProcessor::SplitFourWayJunctions()
{
    // Two columns to be linked, with the corners copied by value. The indices are rewritten
    // whenever a merge or an erase changes what they refer to.
    struct Pair {
        int a;
        int b;
        std::array<CDPoint, 4> ends;
    };
    std::vector<bool> deleted(m_Columns.size(), false);
    std::vector<Pair> pairs;
    int id = kFirstCornerId;
    for (CCriticalPoint& junction : m_Junctions) {
        const int group = junction.GetRegionIndex();
        if (!IsBuilding(group) || junction.m_Points.size() != 4 || junction.m_nArrangement != 0)
            continue;
        const int cornerId = id++;
        CDPoint *a1, *a2, *b1, *b2;
        junction.GetCutEnds(a1, a2, b1, b2);
        if (!a1 || !a2 || !b1 || !b2)
            continue;
        CDPoint *p1, *q1, *p2, *q2;
        int c1, d1, c2, d2;
        FindJunctionSide(a1, b2, a2, p1, q1, c1, d1);
        FindJunctionSide(b2, a1, b1, p2, q2, c2, d2);
        // Both sides need a column, the two must differ, and neither may have been used up by an
        // earlier merge.
        if (!p1 || !p2 || !q1 || !q2 || c1 < 0 || c2 < 0 || c1 == c2 || deleted[static_cast<std::size_t>(c1)]
            || deleted[static_cast<std::size_t>(c2)])
            continue;
        // MergeColumnsAtJunction reads the id from p1 and recognises the cut by it, so all four
        // corners must carry it before the call.
        for (CDPoint* p : {p1, q1, p2, q2})
            p->m_nState = cornerId;
        MergeColumnsAtJunction(c1, c2, p1, p2, q1, q2);
        const int merged = static_cast<int>(m_Columns.size()) - 1;
        deleted.push_back(false);
        // Pairs from earlier junctions that name either old column now mean the merged one.
        for (Pair& pair : pairs)
            for (int* end : {&pair.a, &pair.b})
                if (*end == c1 || *end == c2)
                    *end = merged;
        const std::array<CDPoint, 4> ends{CDPoint(*p1), CDPoint(*p2), CDPoint(*q1), CDPoint(*q2)};
        if (d1 >= 0)
            pairs.push_back({merged, d1, ends});
        if (d2 >= 0)
            pairs.push_back({merged, d2, ends});
        deleted[static_cast<std::size_t>(c1)] = deleted[static_cast<std::size_t>(c2)] = true;
        m_Columns[static_cast<std::size_t>(c1)].RemoveJunctionCopies();
        m_Columns[static_cast<std::size_t>(c2)].RemoveJunctionCopies();
    }
    // Going from the highest index down keeps the lower flags lined up with m_Columns. If columns
    // 1 and 3 are deleted, a pair naming 4 drops to 3 and then to 2.
    for (std::size_t c = deleted.size(); c-- > 0;) {
        if (!deleted[c])
            continue;
        m_Columns.erase(m_Columns.begin() + static_cast<std::ptrdiff_t>(c));
        for (Pair& pair : pairs)
            for (int* end : {&pair.a, &pair.b})
                if (*end > static_cast<int>(c))
                    --*end;
    }
    for (const Pair& pair : pairs) {
        if (pair.a < 0 || pair.b < 0 || pair.a >= static_cast<int>(m_Columns.size())
            || pair.b >= static_cast<int>(m_Columns.size()))
            continue;
        m_Columns[static_cast<std::size_t>(pair.a)].m_aLinks.push_back({pair.b, pair.ends[0], pair.ends[1], 0, 0});
        m_Columns[static_cast<std::size_t>(pair.b)].m_aLinks.push_back({pair.a, pair.ends[0], pair.ends[2], 0, 0});
    }
}

// Appends the merged column as the last element of m_Columns. p1 and q1 are the cut ends in column
// a, p2 and q2 those in column b; the walk crosses between p1 and p2 and between q1 and q2.
void COutlineProcessor::MergeColumnsAtJunction(int a, int b, CDPoint* p1, CDPoint* p2, CDPoint* q1, CDPoint* q2)
{
    // The new element must exist before the references are taken, because growing the vector can
    // move every column and leave them dangling.
    m_Columns.emplace_back();
    CColumnInterpreter& merged = m_Columns.back();
    CColumnInterpreter& first = m_Columns[static_cast<std::size_t>(a)];
    CColumnInterpreter& second = m_Columns[static_cast<std::size_t>(b)];
    const int cutId = p1->m_nState;
    std::vector<std::pair<std::size_t, int>> marks;
    std::vector<std::size_t> switches;
    // A cut id held in m_nFlags is remembered by slot so that it can be put back after
    // PrepareJunctions.
    const auto add = [&](CDPoint* p) {
        if (p->m_nFlags > kCutIdBase)
            marks.emplace_back(merged.m_aPoints.size(), p->m_nFlags);
        merged.AddPoint(p);
    };
    // Bounds the walks, so a ring that never comes back to its starting point cannot loop forever.
    const std::size_t most = first.m_aPoints.size() + second.m_aPoints.size() + 8;

    CDPoint* start = first.m_aPoints.front();
    if ((start->m_nOutline == -1 || start->m_nOutline == kFreeCopy) && first.m_aPoints.size() > 1)
        start = first.m_aPoints[1];
    CColumnInterpreter* current = &first;
    bool forward = true;
    CDPoint* came = nullptr;
    CDPoint* p = start;
    int switchCount = 0;
    for (std::size_t steps = 0; steps < 2 * most; ++steps) {
        add(p);
        CDPoint* to = nullptr;
        CColumnInterpreter* into = nullptr;
        // Reaching a cut end jumps to its partner in the other column. The test on came stops the
        // walk from jumping straight back after it has just arrived from there.
        if (p == p1 && came != p2) {
            to = p2;
            into = &second;
        } else if (p == p2 && came != p1) {
            to = p1;
            into = &first;
        } else if (p == q1 && came != q2) {
            to = q2;
            into = &second;
        } else if (p == q2 && came != q1) {
            to = q1;
            into = &first;
        }
        came = p;
        if (to) {
            switches.push_back(merged.m_aPoints.size() - 1);
            ++switchCount;
            current = into;
            // A point that lies on the cut between the two ends goes into the ring between them.
            if (to->m_nState == cutId && came->m_nState == cutId) {
                CDPoint* between = PointOnCut(came, to);
                for (std::size_t t = 0; !between && t < came->m_Twins.size(); ++t)
                    between = PointOnCut(came->m_Twins[t], to);
                if (between) {
                    between->m_nState = cutId;
                    add(between);
                }
            }
            p = to;
            // Walk away from the cut, not along it. If the ring is p2, q2, x, y, the point after
            // p2 is on the cut, so the walk goes backwards through y and x to q2 and crosses there
            // to q1.
            forward = !(current->NextPoint(p)->m_nState == cutId);
        } else {
            p = forward ? current->NextPoint(p) : current->PrevPoint(p);
        }
        if (p == start)
            break;
    }
    // With a single crossing the walk did not return through the other pair of ends. The ring is
    // rebuilt from the first column: round from p1 to p1, across to q1, then round from q1 to q1.
    if (switchCount == 1) {
        merged.RemoveJunctionCopies();
        merged.m_aPoints.clear();
        // Both lists hold slots of the ring just dropped and would point at the wrong points in
        // the new one.
        marks.clear();
        switches.clear();
        current = &first;
        forward = true;
        p = p1;
        for (std::size_t steps = 0; steps < most; ++steps) {
            add(p);
            p = forward ? current->NextPoint(p) : current->PrevPoint(p);
            if (p == p1)
                break;
        }
        add(p1);
        add(q1);
        // Leaves q1 on the side that is not part of the same junction.
        forward = !IsSameJunction(first.NextPoint(q1), q1);
        p = forward ? first.NextPoint(q1) : first.PrevPoint(q1);
        for (std::size_t steps = 0; steps < most && p != q1; ++steps) {
            add(p);
            p = forward ? first.NextPoint(p) : first.PrevPoint(p);
        }
        add(q1);
    }
    first.RedirectJunctionLinks();
    second.RedirectJunctionLinks();
    const int index = static_cast<int>(m_Columns.size()) - 1;
    merged.PrepareJunctions(index);
    for (const auto& [at, mark] : marks)
        if (at < merged.m_aPoints.size())
            merged.m_aPoints[at]->m_nFlags = mark;
    // Marks both ends of each crossing, and the free point between them if there is one: two slots
    // normally, three with a free point at at + 1. For id 4000001 the mark is 6000001. This comes
    // after the saved flags are restored, so the crossing's mark wins, and before
    // ResolveJunctions.
    for (const std::size_t at : switches) {
        for (std::size_t k = at; k < merged.m_aPoints.size() && k <= at + 2; ++k) {
            merged.m_aPoints[k]->m_nFlags = cutId + 2 * kCutIdBase;
            if (k == at + 1 && (k + 1 >= merged.m_aPoints.size() || merged.m_aPoints[k]->m_nOutline != kFreeCopy))
                break;
        }
    }
    merged.ResolveJunctions(index);
}

} // namespace corvantia::interpreter
