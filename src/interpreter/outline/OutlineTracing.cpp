// Tracing the regions of a link graph into clean outlines: the outer boundary of every linked group by the
// smallest turn, and every further boundary (holes, pinched parts) cut out as a face and triangulated on its own.
#include "interpreter/outline/DPoint.h"
#include "interpreter/outline/InsideAnswers.h"
#include "interpreter/outline/OutlinePoints.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia::interpreter {

namespace {

/// How far a point shared by two boundaries moves off the filled side.
constexpr double kNudge = 0.05;
/// `m_nFlags` of a point that region cutting has consumed.
constexpr int kConsumed = -1001;
/// Walks of more steps than this are not taken at all.
constexpr int kLargestWalkedSet = 1 << 30;
/// A face is triangulated on its own set, whose edge forcing may cut faces of its own in turn, two for every edge it
/// forces. Beyond this depth, or once one cut has led to this many cuts inside it, the further cuts fail rather than
/// multiply without end on a face that does not shrink.
constexpr int kDeepestCut = 64;
constexpr int kMostNestedCuts = 4096;
// Both counters belong to the thread, because nested cuts run on separate temporary sets that
// share nothing else.
thread_local int t_cutDepth = 0;
thread_local int t_nestedCuts = 0;

/// Counts one level of faces triangulated inside faces for its lifetime.
class CutDepth {
public:
    CutDepth()
    {
        // The outermost cut finds depth 0 and starts the count afresh; each cut inside it adds
        // one. The depth includes the cut being built, so the 64th level still runs and the 65th
        // is refused.
        if (t_cutDepth++ == 0)
            t_nestedCuts = 0;
        else
            ++t_nestedCuts;
    }
    ~CutDepth() { --t_cutDepth; }
    // A copy would lower the depth twice for one increment.
    CutDepth(const CutDepth&) = delete;
    CutDepth& operator=(const CutDepth&) = delete;
    bool TooDeep() const { return t_cutDepth > kDeepestCut || t_nestedCuts > kMostNestedCuts; }
};

bool IsMarked(const COutlinePoints& set, const CDPoint* p)
{
    const auto at = static_cast<std::size_t>(p->m_nOutline);
    return p->m_nOutline >= 0 && at < set.m_OutlineInfo.size() && set.m_OutlineInfo[at].marked != 0;
}

// While groups are traced, m_nSerial counts how many boundaries pass through a position. Twins
// share that position, so their counts rise together, and TraceGroups can read the count from
// whichever of them it visits.
void CountUse(CDPoint* p)
{
    ++p->m_nSerial;
    for (CDPoint* twin : p->m_Twins)
        ++twin->m_nSerial;
}

// Sums trapezoids around the closed ring. The points (0,0), (1,0), (1,1), (0,1) give +1 and the
// reverse order gives -1; CutRegion depends on that sign.
double FaceArea(const std::vector<CDPoint*>& face)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < face.size(); ++i) {
        const CDPoint* d = face[i];
        const CDPoint* s = face[(i + 1) % face.size()];
        sum += (s->y - d->y) * (d->x + s->x);
    }
    return sum / 2.0;
}

/// Whether a point lies inside the first `count` outlines of the set, as tracing asks it of triangle centroids.
/// Tracing adds outlines after those and changes links alone, so every answer holds for the whole trace.
using TracedInside = InsideAnswers<bool>;

/// The triangle p-q-r counts for the side test: plainly when few of its corners are shared points, else only
/// when its centroid lies inside the traced outlines.
bool TriangleCounts(
    const COutlinePoints& set, const CDPoint* p, const CDPoint* q, const CDPoint* r, int count, TracedInside& inside)
{
    const int twinned = (!p->m_Twins.empty() ? 1 : 0) + (!q->m_Twins.empty() ? 1 : 0) + (!r->m_Twins.empty() ? 1 : 0);
    // True when the outline around r comes back after three steps by position, so that r and its
    // neighbours form a bare triangle.
    const bool spike
        = r->m_pPrev->IsSamePosition(*r->m_pNext->m_pNext) && r->m_pPrev->m_pPrev->IsSamePosition(*r->m_pNext);
    if (twinned < 2 && !spike)
        return true;
    const double cx = (p->x + q->x + r->x) / 3.0;
    const double cy = (p->y + q->y + r->y) / 3.0;
    return inside.At(cx, cy, [&] { return set.PointInShape(cx, cy, -1, count - 1, -1, 0) != 0; });
}

} // namespace

// Traces each linked group into new outlines appended behind the existing ones. A negative count
// means that all present outlines are traced. The outer boundary comes first, because its CountUse
// calls tell the later loop which passes through a point are already accounted for.
void COutlinePoints::TraceGroups(int count)
{
    const int traced = count < 0 ? GetOutlineCount() : std::min(count, GetOutlineCount());
    int newIndex = GetOutlineCount();
    TracedInside inside;
    for (int g = 0; g < m_nGroupCount; ++g) {
        std::vector<int> outlines;
        for (int i = 0; i < traced; ++i) {
            const CDPoint* head = GetHead(i);
            // In mode 2 the head's group does not decide for its whole outline, so all outlines
            // are searched and the points are filtered one by one below.
            if (head && (m_nMode == 2 || head->m_nGroup == g))
                outlines.push_back(i);
        }
        CDPoint* start = nullptr;
        std::vector<CDPoint*> members;
        for (int i : outlines)
            ForEachPoint(i, [&](CDPoint* p) {
                if (p->m_nGroup != g)
                    return;
                p->m_nState = CDPoint::kNormalState;
                p->m_nSerial = 0;
                members.push_back(p);
                // The point with the least y, and among equals the greatest x, is an extreme of
                // the group and so lies on its outer boundary: of (3,0) and (7,0), the second is
                // taken.
                if (!start || p->y < start->y || (p->y == start->y && p->x > start->x))
                    start = p;
            });
        // A failed trace has deleted its partial outline, so newIndex is still the next free index
        // for the following group.
        if (!start || !TraceBoundary(start, newIndex))
            continue;
        ++newIndex;
        for (CDPoint* p : members) {
            std::vector<CDPoint*> sideA;
            std::vector<CDPoint*> sideB;
            for (CDPoint* q : p->m_Links) {
                bool positive = false;
                bool negative = false;
                for (const CDPoint* r : q->m_Links) {
                    if (!r->HasLinkAt(*p) || !TriangleCounts(*this, p, q, r, traced, inside))
                        continue;
                    // The sign tells on which side of the link the triangle's third corner lies.
                    // With p (0,0), q (1,0) and r (0,1), c is -1. A link with triangles on both
                    // sides enters neither list, and one with none enters both.
                    const double c = (p->x - q->x) * (r->y - q->y) - (p->y - q->y) * (r->x - q->x);
                    positive = positive || c > 0.0;
                    negative = negative || c < 0.0;
                }
                if (!negative)
                    sideA.push_back(q);
                if (!positive)
                    sideB.push_back(q);
            }
            // A boundary passing through p uses two open sides. Four entries make two boundaries;
            // if the outer one has already passed p once, m_nSerial is 1, so one cut is made (2 >
            // 1) and then the loop stops (1 > 1 fails).
            int open = static_cast<int>(sideA.size() + sideB.size()) / 2;
            int failed = 0;
            for (std::size_t m = 0; m < sideA.size() && open > p->m_nSerial; ++m) {
                if (CutRegion(sideA[m], p, &failed, 0, newIndex)) {
                    ++newIndex;
                    --open;
                }
                if (failed)
                    return;
            }
            for (std::size_t m = 0; m < sideB.size() && open > p->m_nSerial; ++m) {
                // The arguments are swapped compared with the first loop, so the link is walked in
                // the opposite direction and the face on its other side is followed.
                if (CutRegion(p, sideB[m], &failed, 0, newIndex)) {
                    ++newIndex;
                    --open;
                }
                if (failed)
                    return;
            }
        }
    }
}

// Follows the smallest turn from point to point and copies the way into outline k. Returns 1 once
// the start's position is reached again, or 0 with outline k deleted.
int COutlinePoints::TraceBoundary(CDPoint* start, int k)
{
    std::vector<CDPoint*> nudged;
    const auto append = [&](CDPoint* source) {
        CDPoint* copy = AddPoint(k, *source, 0);
        // Points to be nudged are only noted here, because NudgePoint needs both neighbours and
        // the orientation of the finished outline.
        if (!source->m_Twins.empty())
            nudged.push_back(copy);
        if (IsMarked(*this, source))
            m_OutlineInfo[static_cast<std::size_t>(k)].marked = 1;
        CountUse(source);
    };
    append(start);
    // The start has the least y of its group, so an imagined predecessor one unit below it lets
    // the first turn be measured from outside the group.
    CDPoint below(start->x, start->y - 1.0);
    const CDPoint* previous = &below;
    CDPoint* previousPoint = nullptr;
    CDPoint* current = start;
    // With 100 points the walk may take 200 steps, which leaves room for going back along dead
    // ends. The value -1 ends the walk at its first step unless that step already closes it.
    const long long limit = m_nPointCount < kLargestWalkedSet ? 2LL * m_nPointCount : -1;
    for (long long steps = 0;;) {
        CDPoint* next = nullptr;
        double best = 0.0;
        for (CDPoint* q : current->m_Links) {
            if (q->IsSamePosition(*previous) || q->m_nState == CDPoint::kStopState)
                continue;
            const double turn = TurnAngle(*current, *previous, *q);
            if (!next || turn < best) {
                next = q;
                best = turn;
            }
        }
        // At a dead end the walk turns back the way it came. At the start there is no previous
        // point, so next stays null and the trace fails.
        if (!next)
            next = previousPoint;
        if (next && next->IsSamePosition(*start)) {
            ComputeOrientation(k);
            const int positive = IsPositive(k) ? 1 : 0;
            for (CDPoint* p : nudged)
                NudgePoint(p, 1, positive);
            return 1;
        }
        if (!next || steps >= limit)
            break;
        append(next);
        previous = current;
        previousPoint = current;
        current = next;
        ++steps;
    }
    DeleteOutlines({k});
    return 0;
}

// Collects in face the points met from at until its position is reached again, so at's position
// comes last. Points on dead-end stalks go to cutOut instead. Returns 0 when the walk does not
// close within the set's point count.
int COutlinePoints::WalkRegion(CDPoint* from, CDPoint* at, std::vector<CDPoint*>& face, std::vector<CDPoint*>& cutOut)
{
    face.clear();
    cutOut.clear();
    CDPoint* previous = from;
    CDPoint* current = at;
    bool deadEnd = false;
    while (static_cast<std::size_t>(m_nPointCount) >= face.size()) {
        CDPoint* next = nullptr;
        double best = 0.0;
        for (CDPoint* q : current->m_Links) {
            if (q->IsSamePosition(*previous))
                continue;
            // A link pointing back along the incoming direction has turn 0 and would win; as a
            // full circle it becomes the last choice.
            double turn = TurnAngle(*current, *previous, *q);
            if (turn == 0.0)
                turn = 2.0 * std::numbers::pi;
            if (!next || turn < best) {
                next = q;
                best = turn;
            }
        }
        if (!next) {
            deadEnd = true;
            next = previous;
        }
        face.push_back(next);
        if (next->IsSamePosition(*at)) {
            // Turning back leaves runs such as B C D C B. D is cut out first, with the C after it
            // erased, which leaves B C B; stepping i back then finds C as the next stalk point.
            if (deadEnd)
                for (std::size_t i = 1; i + 1 < face.size();) {
                    if (!face[i - 1]->IsSamePosition(*face[i + 1])) {
                        ++i;
                        continue;
                    }
                    cutOut.push_back(face[i]);
                    face.erase(face.begin() + static_cast<std::ptrdiff_t>(i),
                        face.begin() + static_cast<std::ptrdiff_t>(i) + 2);
                    i = i >= 3 ? i - 2 : 1;
                }
            return 1;
        }
        previous = current;
        current = next;
    }
    return 0;
}

// Cuts out the face walked from from to at and fills it with links. With k of 0 or more, the face
// also becomes outline k. A return of 0 with failed unset means that there was nothing to cut;
// with failed set, the walk or the depth limit gave up.
int COutlinePoints::CutRegion(CDPoint* from, CDPoint* at, int* failed, int recordUndo, int k)
{
    *failed = 0;
    const CutDepth depth;
    std::vector<CDPoint*> face;
    std::vector<CDPoint*> cutOut;
    if (depth.TooDeep() || !WalkRegion(from, at, face, cutOut)) {
        *failed = 1;
        return 0;
    }
    // Only a face of negative area is cut. A consumed triangle is refused because its corners are
    // all neighbours, so filling it adds no inner link that would show it as done.
    if (!(FaceArea(face) < 0.0) || face.size() <= 2 || (face.size() == 3 && face[0]->m_nFlags == kConsumed))
        return 0;
    if (k >= 0) {
        std::vector<CDPoint*> copies;
        // All copies are added before the first one is nudged, so that each has its real
        // neighbours. The face's own points do not move.
        for (CDPoint* p : face)
            copies.push_back(AddPoint(k, *p, 0));
        if (m_nMode == 0)
            for (std::size_t i = 0; i < face.size(); ++i)
                if (!face[i]->m_Twins.empty())
                    NudgePoint(copies[i], 0, 1);
    }
    for (CDPoint* x : cutOut) {
        // The list is copied because the loop removes entries from x->m_Links.
        const std::vector<CDPoint*> links = x->m_Links;
        for (CDPoint* link : links) {
            link->RemoveLinksAt(x, true);
            x->RemoveLinksAt(link, true);
        }
    }
    if (k >= 0) {
        for (CDPoint* p : face)
            p->m_nFlags = kConsumed;
        for (CDPoint* p : cutOut)
            p->m_nFlags = kConsumed;
    }
    std::vector<CDPoint*> real = face;
    real.insert(real.end(), cutOut.begin(), cutOut.end());
    COutlinePoints temporary;
    for (std::size_t i = 0; i < real.size(); ++i) {
        // The face is outline 0 and each cut-out point gets an outline of its own: with 5 face
        // points and 2 cut-out points, indices 5 and 6 become outlines 1 and 2. The serial leads
        // from a copy back to its entry in real.
        const int outline = i < face.size() ? 0 : static_cast<int>(i - face.size()) + 1;
        CDPoint* copy = temporary.AddPoint(outline, CDPoint(real[i]->x, real[i]->y), 0);
        copy->m_nSerial = static_cast<int>(i);
    }
    temporary.Triangulate(1, 0);
    temporary.ForEachPoint([&](const CDPoint* p) {
        for (const CDPoint* q : p->m_Links) {
            // Edges of the face come from links walked in this set, so only the inner links are
            // carried over.
            if (q == p->m_pPrev || q == p->m_pNext)
                continue;
            const auto a = static_cast<std::size_t>(p->m_nSerial);
            const auto b = static_cast<std::size_t>(q->m_nSerial);
            if (a >= real.size() || b >= real.size())
                continue;
            if (real[a]->AddLink(real[b], true) && recordUndo && b < a)
                m_AddedLinks.insert(m_AddedLinks.end(), {real[a], real[b]});
        }
    });
    return 1;
}

// Moves p at right angles to the mean direction of its two edges. On a straight run along x, p at
// (1,0) goes to (1,0.05), or to (1,-0.05) when flipped. At a right-angled corner the mean is
// shorter and the move is about 0.035. An edge of no length adds nothing to the direction.
void COutlinePoints::NudgePoint(CDPoint* p, int side, int positive)
{
    const auto unit = [](double dx, double dy) {
        const double length = std::sqrt(dx * dx + dy * dy);
        return length > 0.0 ? std::pair{dx / length, dy / length} : std::pair{0.0, 0.0};
    };
    const auto [ax, ay] = unit(p->x - p->m_pPrev->x, p->y - p->m_pPrev->y);
    const auto [bx, by] = unit(p->m_pNext->x - p->x, p->m_pNext->y - p->y);
    const double ux = (ax + bx) / 2.0;
    const double uy = (ay + by) / 2.0;
    double dx = -uy * kNudge;
    double dy = ux * kNudge;
    if ((side == 1 && positive == 0) || (side == 0 && positive == 1)) {
        dx = -dx;
        dy = -dy;
    }
    p->x += dx;
    p->y += dy;
}

} // namespace corvantia::interpreter
