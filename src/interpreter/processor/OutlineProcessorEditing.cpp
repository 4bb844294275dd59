// What the processor shows of its analysis, the edits a press makes on it, and the direction lines a user draws.
#include "geometry/points/Point2D.h"
#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/processor/OutlineProcessor.h"

#include <algorithm>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// `OIDrawCallback` codes: a polyline starts, and goes on.
constexpr int kMoveTo = 0;
constexpr int kLineTo = 4;

// Hit-test commands.
constexpr int kCommandInsertJunction = 3;
constexpr int kCommandDelete = 4;
constexpr int kCommandRecut = 5;
constexpr int kCommandDragLines = 6;
constexpr int kCommandAddLine = 12;
constexpr int kCommandClear = 13;

// Hit-test answers.
constexpr int kAnswerChanged = 3;
constexpr int kAnswerCleared = 5;
constexpr int kAnswerLineHere = 10;

// Draw modes: 2 shows junctions alone, 3 direction lines alone.
constexpr int kJunctionsOnly = 2;
constexpr int kLinesOnly = 3;

/// A column this near the press (device units) takes a new direction line there.
constexpr double kLineReach = 10.0;
/// Points along the outline that lie this little farther round than straight across are neighbours, not a link
/// across the shape.
constexpr double kAcrossOutline = 1.5;
/// A third point of a new junction must lie at least this much farther round than across from both others.
constexpr double kThirdPointRatio = 1.3;
// Also stands in for the ratio of two points on different outlines, which have no way round
// between them, so it is the highest value a ratio can take.
constexpr double kRatioLimit = 2.0;
/// A convex four-way junction steps through its arrangements in this order.
int NextConvexArrangement(int a)
{
    // The cycle is 0, 4, 5, 2, 3 and back to 0. A value outside it, such as 1, comes back
    // unchanged, which RecutJunction sees as being at its start again and stops.
    switch (a) {
    case 0:
        return 4;
    case 4:
        return 5;
    case 5:
        return 2;
    case 2:
        return 3;
    case 3:
        return 0;
    default:
        return a;
    }
}

bool ShowsJunctions(int mode)
{
    // Mode 0 shows junctions and direction lines together, so it passes here as well as in the
    // tests for lines.
    return mode == 0 || mode == kJunctionsOnly;
}

/// A link that lies on no outline stands for the outline point it copies.
CDPoint* OnOutline(CDPoint* p)
{
    // A point off the outlines that has no twin stands for itself, so the result is never null for
    // a valid p.
    return p->m_nOutline < 0 && !p->m_Twins.empty() ? p->m_Twins.front() : p;
}

// Both ends of a segment go through MapForDrawing before measuring, so the result is in the same
// units as `at` and can be compared with kLineReach. An empty rail gives infinity and so never
// wins a search for the nearest.
double DistanceToPolyline(const std::vector<CDPoint>& rail, const CDPoint& at, const OIDrawParams& params)
{
    double best = std::numeric_limits<double>::infinity();
    CDPoint foot;
    for (std::size_t k = 1; k < rail.size(); ++k)
        best = std::min(
            best, ClosestPointOnSegment(MapForDrawing(rail[k - 1], params), MapForDrawing(rail[k], params), at, foot));
    // A single point forms no segment, so the loop above did not run and the distance to the point
    // itself counts.
    if (rail.size() == 1)
        best = PointDistance(MapForDrawing(rail.front(), params), at);
    return best;
}

} // namespace

void COutlineProcessor::GenerateColumnStitches()
{
    for (CColumnInterpreter& column : m_Columns)
        column.Generate();
}

void COutlineProcessor::ClearColumnStitches()
{
    for (CColumnInterpreter& column : m_Columns)
        column.ClearGenerated();
}

// Steps one junction through its arrangements until the polyline crosses none of its cuts. It owns
// the caller's index: it moves it on, except when the junction is removed, because the next
// junction then sits at the same index. Answers whether anything changed.
bool COutlineProcessor::RecutJunction(std::size_t& index, const std::vector<CDPoint>& polyline)
{
    CCriticalPoint& junction = m_Junctions[index];
    const int start = junction.m_nArrangement;
    bool changed = false;
    // The cuts are fetched again each round because the last step changed them. The loop ends when
    // nothing is crossed, when the arrangement is back at its start, or after 16 rounds.
    for (int round = 0; round < 16; ++round) {
        CDPoint *a1, *a2, *b1, *b2;
        m_Junctions[index].GetCutEnds(a1, a2, b1, b2);
        // Without one complete cut there is nothing left for the polyline to cross.
        if ((!a1 || !a2) && (!b1 || !b2))
            break;
        std::vector<std::pair<CDPoint*, CDPoint*>> cuts{{a1, a2}, {b1, b2}};
        // In arrangement 0 with both cuts present, the two lines that join the ends of one cut to
        // the ends of the other count too, so a stroke that passes between the cuts also counts as
        // a crossing.
        if (m_Junctions[index].m_nArrangement == 0 && b1 && b2)
            cuts.insert(cuts.end(), {{a1, b2}, {b1, a2}});
        bool crossed = false;
        for (std::size_t k = 1; k < polyline.size() && !crossed; ++k)
            for (const auto& [p, q] : cuts) {
                double x = 0.0, y = 0.0;
                if (p && q && IntersectOutlineSegments(polyline[k - 1], polyline[k], *p, *q, x, y, 0.0)) {
                    crossed = true;
                    break;
                }
            }
        if (!crossed)
            break;
        // What was built rests on the old cuts, so every group is reset before the first change.
        // Later rounds need no second reset, and a junction the stroke misses leaves the built
        // columns alone.
        if (!changed)
            ResetGroup(-1);
        changed = true;
        CCriticalPoint& j = m_Junctions[index];
        const std::size_t points = j.m_Points.size();
        // A two-point junction has a single cut and no other arrangement to step to, so crossing
        // it removes it. The index stays where it is for the junction that moves up.
        if (points == 2) {
            RemoveJunction(index);
            return true;
        }
        if (points == 4 && j.m_nArrangement >= 0) {
            CDPoint *c1, *c2, *d1, *d2;
            j.GetQuadCuts(c1, c2, d1, d2);
            if (j.m_QuadOrder[4] == 1)
                j.m_nArrangement = NextConvexArrangement(j.m_nArrangement);
            else
                j.NextArrangement();
        } else if (points == 3) {
            j.NextArrangement();
        }
        // Also ends the loop when no step was taken, as for a four-way junction whose arrangement
        // is negative.
        if (j.m_nArrangement == start)
            break;
    }
    // The rounds above looked only at the stroke. The arrangement they ended at still has to be
    // settled against the other junctions, which is why the whole list is passed.
    if (changed)
        m_Junctions[index].FindValidArrangement(m_Junctions, 1, nullptr, -1, nullptr);
    ++index;
    return changed;
}

int COutlineProcessor::ApplyDirectionLine(
    const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>* polyline)
{
    // Without a polyline the stroke is straight, and every column is offered it. The answers are
    // combined with a bitwise or, so one column taking the line does not keep the others from
    // getting it.
    if (!polyline || polyline->empty()) {
        const CPoint2D a(from.x * kDesignToPoints, from.y * kDesignToPoints);
        const CPoint2D b(to.x * kDesignToPoints, to.y * kDesignToPoints);
        int result = 0;
        for (std::size_t i = 0; i < m_Columns.size(); ++i)
            result |= m_Columns[i].AddDirectionLine(a, b, static_cast<int>(i), 1, this);
        return result;
    }
    std::vector<CDPoint> line;
    for (const CPoint2D& p : *polyline)
        line.emplace_back(p.x * kDesignToPoints, p.y * kDesignToPoints);
    // A single point has no segment that could cross a cut.
    if (line.size() < 2)
        return 0;
    int result = 0;
    // Each junction moves the index on itself, unless it went and the next one took its place.
    for (std::size_t j = 0; j < m_Junctions.size();)
        if (RecutJunction(j, line))
            result = 1;
    return result;
}

void COutlineProcessor::Draw(Surface* surface, const OIDrawParams& params)
{
    // Each outline is sent as one closed polyline: the first point with kMoveTo, the rest with
    // kLineTo, then the head again to close the ring. A ring of three points gives the codes 0, 4,
    // 4, 4.
    if (params.draw)
        for (int i = 0; i < m_Outline.GetOutlineCount(); ++i) {
            const CDPoint* head = m_Outline.GetHead(i);
            if (!head)
                continue;
            int code = kMoveTo;
            const auto send = [&](const CDPoint* p) {
                const CDPoint mapped = MapForDrawing(*p, params);
                CPoint2D point(mapped.x, mapped.y);
                params.draw(code, &point, params.userData);
                code = kLineTo;
            };
            m_Outline.ForEachPoint(i, send);
            send(head);
        }
    if (ShowsJunctions(params.nDrawMode))
        for (CCriticalPoint& junction : m_Junctions)
            junction.DrawCuts(surface, params);
    if (params.nDrawMode != kJunctionsOnly)
        for (CColumnInterpreter& column : m_Columns)
            column.DrawDirectionLines(surface, params);
}

// Makes a junction from the link across the shape that lies nearest the press. A point linked to
// both ends of that link is added as a third point if it is far enough round the outline from
// both; otherwise the junction has two points.
int COutlineProcessor::InsertJunctionAt(const OIDrawParams& params, const CDPoint& at)
{
    CDPoint* s = nullptr;
    CDPoint* l = nullptr;
    double best = std::numeric_limits<double>::infinity();
    CDPoint foot;
    for (int i = 0; i < m_Outline.GetOutlineCount(); ++i)
        m_Outline.ForEachPoint(i, [&](CDPoint* p) {
            for (CDPoint* link : p->m_Links) {
                CDPoint* q = OnOutline(link);
                // For example, two points 10 apart with 14 of outline between them give 1.4 and
                // are passed over, while 16 of outline gives 1.6 and the link is a candidate.
                // Links between different outlines skip this test.
                if (q->m_nOutline == p->m_nOutline
                    && m_Outline.ArcDistance(p, q) / PointDistance(*p, *q) <= kAcrossOutline)
                    continue;
                const double d = ClosestPointOnSegment(MapForDrawing(*p, params), MapForDrawing(*q, params), at, foot);
                if (d < best) {
                    best = d;
                    s = p;
                    l = q;
                }
            }
        });
    if (!s)
        return kAnswerChanged;
    const auto ratio = [this](const CDPoint* a, const CDPoint* b) {
        if (a->m_nOutline != b->m_nOutline)
            return kRatioLimit;
        return std::min(kRatioLimit, m_Outline.ArcDistance(a, b) / PointDistance(*a, *b));
    };
    CDPoint* t = nullptr;
    double score = -1.0;
    for (CDPoint* link : s->m_Links) {
        CDPoint* x = OnOutline(link);
        const bool sharedWithL
            = std::any_of(l->m_Links.begin(), l->m_Links.end(), [&](CDPoint* other) { return OnOutline(other) == x; });
        if (!sharedWithL || x == s || x == l)
            continue;
        // The weaker of the two ratios decides, so a point close along the outline to either end
        // scores low: ratios of 1.8 and 1.4 score 1.4. On equal scores the first point found
        // stays.
        const double f = std::min(ratio(s, x), ratio(l, x));
        if (f > score) {
            score = f;
            t = x;
        }
    }
    // A direct ring neighbour of either end is dropped whatever its score, since it would only
    // mark a stretch of edge and no third branch.
    if (t && (score < kThirdPointRatio || t == s->m_pPrev || t == s->m_pNext || t == l->m_pPrev || t == l->m_pNext))
        t = nullptr;
    m_Junctions.emplace_back();
    CCriticalPoint& junction = m_Junctions.back();
    junction.Set((s->x + l->x) / 2.0, (s->y + l->y) / 2.0, 0.0, s, l, t);
    junction.m_bCorner = t ? 0 : 1;
    // The junction has to be in the list while it is tested, and is taken out again if no
    // arrangement is valid. The groups are reset only after this test, so a refused press leaves
    // the built columns as they were.
    if (!junction.FindValidArrangement(m_Junctions, 1, nullptr, -1, nullptr)) {
        m_Junctions.pop_back();
        return 0;
    }
    ResetGroup(-1);
    return kAnswerChanged;
}

int COutlineProcessor::DeleteSelectedJunctions()
{
    bool removed = false;
    std::vector<CCriticalPoint> halves;
    // Runs from the back, so removing junction j does not shift those still to be visited.
    for (std::size_t j = m_Junctions.size(); j-- > 0;) {
        CCriticalPoint& junction = m_Junctions[j];
        if (junction.m_Selected.empty())
            continue;
        const int group = junction.GetRegionIndex();
        if (group >= 0 && group < GroupCount())
            m_GroupStates[static_cast<std::size_t>(group)].bBuilt = 0;
        // A four-way junction in arrangement 0 is not simply dropped: each of its two cuts lives
        // on as a two-point junction centred on the cut. Ends at (0, 0) and (4, 2) put the centre
        // at (2, 1).
        if (junction.m_Points.size() == 4 && junction.m_nArrangement == 0) {
            CDPoint *a1, *a2, *b1, *b2;
            junction.GetQuadCuts(a1, a2, b1, b2);
            for (const auto& [p, q] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
                if (!p || !q)
                    continue;
                CCriticalPoint& half = halves.emplace_back();
                half.Set((p->x + q->x) / 2.0, (p->y + q->y) / 2.0, 0.0, p, q, nullptr);
                half.m_bCorner = 1;
            }
        }
        RemoveJunction(j);
        removed = true;
    }
    // Added only after the loop, because growing m_Junctions inside it could move the element that
    // `junction` refers to.
    for (CCriticalPoint& half : halves)
        m_Junctions.push_back(std::move(half));
    if (!removed)
        return 0;
    ResetGroup(-1);
    return kAnswerChanged;
}

// Last resort of a press: finds the column whose rail is nearest and adds a direction line there,
// or with testOnly only answers that one could be added.
int COutlineProcessor::NearestColumnAnswer(
    Surface* surface, const OIDrawParams& params, const CDPoint& at, int x, int y, int testOnly, double tolerance)
{
    int nearest = -1;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < m_Columns.size(); ++c) {
        const double d = std::min(DistanceToPolyline(m_Columns[c].m_aRailA, at, params),
            DistanceToPolyline(m_Columns[c].m_aRailB, at, params));
        if (d < best) {
            best = d;
            nearest = static_cast<int>(c);
        }
    }
    // The limit itself is out of reach: 9.9 is accepted, 10.0 is not. `nearest` stays -1 when
    // there are no columns or all their rails are empty.
    if (nearest < 0 || params.nDrawMode == kJunctionsOnly || params.nDrawMode == kLinesOnly || best >= kLineReach)
        return 0;
    if (testOnly)
        return kAnswerLineHere;
    return m_Columns[static_cast<std::size_t>(nearest)].HitTestDirectionLines(
        surface, params, x, y, 0, kCommandAddLine, nearest, this, tolerance);
}

// Runs a press through a fixed order: clear selections, commands with their own handling, then
// junctions and columns, and last a new direction line. The first step with a decisive answer
// returns; a cleared selection is only remembered in `answer` and reported if nothing later
// replaces it.
int COutlineProcessor::HitTest(
    Surface* surface, const OIDrawParams& params, const IntPoint& point, int testOnly, int command, double tolerance)
{
    const int mode = params.nDrawMode;
    int answer = 0;
    // With keepLast every column is asked and the last non-zero answer counts, so one command can
    // act on several columns. Without it the first column that answers ends the search.
    const auto askColumns = [&](int cmd, bool keepLast) {
        int last = 0;
        for (std::size_t c = 0; c < m_Columns.size(); ++c) {
            const int a = m_Columns[c].HitTestDirectionLines(
                surface, params, point.x, point.y, testOnly, cmd, static_cast<int>(c), this, tolerance);
            if (a != 0 && !keepLast)
                return a;
            if (a != 0)
                last = a;
        }
        return last;
    };
    const auto askJunctions = [&](int cmd) {
        for (CCriticalPoint& junction : m_Junctions)
            if (const int a = junction.HitTestCuts(surface, params, point.x, point.y, testOnly, *this, cmd, this))
                return a;
        return 0;
    };
    if ((command == 0 || command == 1 || command == kCommandInsertJunction || command == kCommandClear) && !testOnly) {
        if (mode != kJunctionsOnly)
            for (CColumnInterpreter& column : m_Columns)
                if (column.ClearSelection(surface, params))
                    answer = kAnswerCleared;
        if (ShowsJunctions(mode))
            for (CCriticalPoint& junction : m_Junctions)
                if (junction.ClearSelection(surface, params))
                    answer = kAnswerCleared;
        if (command == kCommandClear)
            return answer;
    }
    if (command == kCommandDragLines)
        return askColumns(kCommandDragLines, false) != 0 ? kAnswerChanged : 0;
    if (command == 1 && mode != 0 && mode != kJunctionsOnly)
        return answer;
    // Must come after the test above, which has already returned for a real command 1 in this
    // mode. From here on, command 1 in mode 3 stands for any other press, which is then put to the
    // columns.
    if (mode == kLinesOnly && command != kCommandDelete)
        command = 1;
    if (command == kCommandRecut && ShowsJunctions(mode))
        return askJunctions(kCommandRecut);
    // Scales the press to match points mapped by MapForDrawing: at 200 percent a press at (10, 20)
    // becomes (20, 40). The columns and junctions get the unscaled point along with params.
    const double zoom = params.nPercentage * 0.01;
    const CDPoint at(point.x * zoom, point.y * zoom);
    // For commands 1 and 2 the columns come before the junctions, so where both would answer, the
    // direction line wins. For the other commands further down the order is reversed.
    if (command == 1 || command == 2 || mode == kLinesOnly) {
        if (mode != kJunctionsOnly)
            if (const int a = askColumns(command, false))
                return a;
        if (mode == kJunctionsOnly || mode == kLinesOnly)
            return answer;
    }
    if (command == kCommandInsertJunction)
        return ShowsJunctions(mode) ? InsertJunctionAt(params, at) : answer;
    // Deleting a junction resets every group, so the press ends here and the columns are asked
    // only when no junction was selected.
    if (command == kCommandDelete && ShowsJunctions(mode))
        if (const int a = DeleteSelectedJunctions())
            return a;
    if (command != kCommandInsertJunction && command != kCommandDelete && ShowsJunctions(mode)) {
        if (const int a = askJunctions(command))
            return a;
    }
    if (command != 1 && command != 2 && mode != kJunctionsOnly) {
        const int a = askColumns(command, command == kCommandDelete);
        if (a != 0 && command != kCommandDelete)
            return a;
        if (a != 0)
            answer = a;
    }
    // A change ends the press, so no direction line is added on top of it. A cleared selection
    // does not, and the same press can still place a line near a column.
    if (answer == kAnswerChanged)
        return answer;
    if (const int a = NearestColumnAnswer(surface, params, at, point.x, point.y, testOnly, tolerance))
        return a;
    return answer;
}

} // namespace corvantia::interpreter
