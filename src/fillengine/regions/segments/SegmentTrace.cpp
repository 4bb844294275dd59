#include "fillengine/regions/segments/SegmentRegion.h"

#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace corvantia {

namespace {

constexpr double kPi = std::numbers::pi;
/// Far corners of an end region: the deviation reference is the entry chord over this...
constexpr double kReferenceDivisor = 254.0;
/// ...and the deviation limit is half of it, at most this.
constexpr double kLargestDeviation = 1.5;
constexpr double kFarCornerTilt = 1.3089969389957472; // 75 degrees
constexpr double kFarCornerAngle = 2.5132741228718345; // 144 degrees
constexpr double kWrongSidePenalty = 5000.0;
constexpr double kSharpPenalty = 1000.0;
constexpr double kConcavePenalty = 500.0;
constexpr double kPairBonus = 10000.0;
/// A chord that bounds two regions is closed.
constexpr int kClosedChord = 2;

double Angle(const CPoint2D& u, const CPoint2D& v)
{
    return Vector2(u).AngleTo(Vector2(v));
}

/// The angle from K-L round to P-L, 0 to 2 pi.
double TurnAngle(const CRegionPoint* k, const CRegionPoint* l, const CRegionPoint* p)
{
    const CPoint2D u = k->position - l->position;
    const CPoint2D v = p->position - l->position;
    const double angle = Angle(u, v);
    return CrossProduct(u, v) < 0.0 ? 2.0 * kPi - angle : angle;
}

bool HasSplitLink(const CRegionPoint* p, const CRegionPoint* q)
{
    return std::any_of(p->directionLinks.begin(), p->directionLinks.end(),
        [q](const CDirectionLineConnector& e) { return e.partner == q && e.split; });
}

void CountChordUse(CRegionPoint* p, CRegionPoint* q)
{
    for (CDirectionLineConnector& e : p->directionLinks)
        if (e.partner == q)
            ++e.useCount;
    for (CDirectionLineConnector& e : q->directionLinks)
        if (e.partner == p)
            ++e.useCount;
}

/// The bounding chords of a region as two parallel lists, entry chord first.
struct Chords {
    std::vector<CRegionPoint*> first;
    std::vector<CRegionPoint*> second;

    std::size_t Size() const { return first.size(); }
    std::size_t Next(std::size_t i) const { return (i + 1) % Size(); }
    std::size_t Prev(std::size_t i) const { return (i + Size() - 1) % Size(); }
    /// Chord j continues chord i: it starts where i ends, and the two are the halves of one split line, whose
    /// middle point carries the split on its links to both. A split link onward alone is not enough: another
    /// chord that ends at a split's middle point meets the split there at an angle, and the two would make one
    /// folded chain, a strip whose rows all fan out from the fold's far end.
    bool Continues(std::size_t i, std::size_t j) const
    {
        const CRegionPoint* middle = first[j];
        return middle == second[i] && HasSplitLink(middle, first[i]) && HasSplitLink(middle, second[j]);
    }
};

/// The chain of chords that continue each other through the chord at `head`: its points from its first end to
/// its last, each counted into the rail use, each step counted into its chord's use. `last` receives the index
/// of the chain's last chord.
std::vector<CRegionPoint*> CollectChordChain(const Chords& chords, std::size_t head, std::size_t& last)
{
    const std::size_t n = chords.Size();
    std::size_t end = head;
    for (std::size_t steps = 1; steps < n && chords.Continues(end, chords.Next(end)); ++steps)
        end = chords.Next(end);
    std::size_t start = head;
    for (std::size_t steps = 1; steps < n && chords.Prev(start) != end && chords.Continues(chords.Prev(start), start);
         ++steps)
        start = chords.Prev(start);
    std::vector<CRegionPoint*> points{chords.first[start]};
    for (std::size_t i = start;; i = chords.Next(i)) {
        points.push_back(chords.second[i]);
        if (i == end)
            break;
    }
    for (CRegionPoint* p : points)
        ++p->railUse;
    for (std::size_t i = 1; i < points.size(); ++i)
        CountChordUse(points[i - 1], points[i]);
    last = end;
    return points;
}

/// The boundary point's distance from segment P-Q.
double SegmentDistance(const CPoint2D& p, const CPoint2D& q, const CPoint2D& x)
{
    const CPoint2D d = q - p;
    const double l2 = d.x * d.x + d.y * d.y;
    const double t = l2 == 0.0 ? 0.0 : std::clamp(((x.x - p.x) * d.x + (x.y - p.y) * d.y) / l2, 0.0, 1.0);
    return x.Distance(p + d * t);
}

/// The far corners of an end region: the cap between two corner candidates that best faces the entry chord.
void ChooseFarCorners(CSegmentRegion& region)
{
    const std::vector<CRegionPoint*>& boundary = region.boundary;
    const std::size_t n = boundary.size();
    const CPoint2D& a = region.a->position;
    const CPoint2D& b = region.b->position;
    const double limit = std::min(0.5 * a.Distance(b) / kReferenceDivisor, kLargestDeviation);
    double best = std::numeric_limits<double>::max();
    for (std::size_t pi = 2; pi < n; ++pi) {
        const CRegionPoint* p = boundary[pi];
        if (p->attributeB == 0 && p->attributeC == 0)
            continue;
        for (std::size_t qi = pi + 1; qi < n; ++qi) {
            const CRegionPoint* q = boundary[qi];
            const bool partner = p->attributeC != 0 && q->attributeC != 0 && q->attributeC / 2 == p->attributeC / 2
                && q->attributeC != p->attributeC;
            if (q->attributeB == 0 && !partner)
                continue;
            const CPoint2D& pp = p->position;
            const CPoint2D& qq = q->position;
            double deviation = 0.0;
            for (std::size_t k = pi + 1; k < qi; ++k)
                deviation = std::max(deviation, SegmentDistance(pp, qq, boundary[k]->position));
            const bool last = partner || p->attributeC == 0;
            const auto next = [&] { return last; };
            if (!partner && (deviation >= limit || Angle(pp - qq, b - a) >= kFarCornerTilt)) {
                if (next())
                    break;
                continue;
            }
            double penalty = 0.0;
            const CPoint2D& after = qi + 1 < n ? boundary[qi + 1]->position : a;
            bool skip = false;
            if (!(CrossProduct(after - qq, pp - qq) * CrossProduct(b - pp, pp - qq) > 0.0)) {
                skip = !partner;
                penalty = kWrongSidePenalty;
            }
            const double atP = Angle(b - pp, qq - pp);
            const double atQ = Angle(after - qq, pp - qq);
            if (!skip && !(atP < kFarCornerAngle && atQ < kFarCornerAngle)) {
                skip = !partner;
                if (penalty == 0.0)
                    penalty = kSharpPenalty;
            }
            if (!skip) {
                int sideAB = 0;
                int sideQP = 0;
                bool convex = true;
                const auto check = [&](const CPoint2D& x) {
                    const double ab = CrossProduct(b - a, x - a);
                    const double qp = CrossProduct(pp - qq, x - qq);
                    const int sAB = ab > 0.0 ? 1 : (ab < 0.0 ? -1 : 0);
                    const int sQP = qp > 0.0 ? 1 : (qp < 0.0 ? -1 : 0);
                    if (sideAB == 0)
                        sideAB = sAB;
                    if (sideQP == 0)
                        sideQP = sQP;
                    if ((sAB != 0 && sAB != sideAB) || (sQP != 0 && sQP != sideQP))
                        convex = false;
                };
                for (std::size_t k = 2; k < pi; ++k)
                    check(boundary[k]->position);
                for (std::size_t k = qi + 1; k < n; ++k)
                    check(boundary[k]->position);
                if (!convex) {
                    if (penalty == 0.0)
                        penalty = kConcavePenalty;
                    skip = !partner;
                }
            }
            if (!skip) {
                if (partner)
                    penalty -= kPairBonus;
                const double score = atP + atQ + penalty;
                if (score < best) {
                    best = score;
                    region.d = boundary[pi];
                    region.c = boundary[qi];
                }
            }
            if (next())
                break;
        }
    }
}

/// Inserts `value` into the list after the first entry that matches, else at its end.
template <class Match> void InsertAfter(std::list<CSegmentRegion*>& list, CSegmentRegion* value, Match match)
{
    auto at = std::find_if(list.begin(), list.end(), match);
    list.insert(at == list.end() ? list.end() : std::next(at), value);
}

/// The next point of a face boundary that arrives at `l` from `k`: of the ring neighbours and chord partners of
/// `l`, the one reached by the smallest turn from the way back; the earlier candidate wins a tie.
CRegionPoint* NextOnBoundary(const CRegionPoint* k, const CRegionPoint* l)
{
    CRegionPoint* winner = nullptr;
    double smallest = 0.0;
    const auto consider = [&](CRegionPoint* p) {
        if (!p || p == k)
            return;
        const double angle = TurnAngle(k, l, p);
        if (!winner || angle < smallest) {
            winner = p;
            smallest = angle;
        }
    };
    consider(l->previous);
    consider(l->next);
    for (const CDirectionLineConnector& e : l->directionLinks)
        consider(e.partner);
    return winner;
}

int LinkUse(const CRegionPoint* p, const CRegionPoint* q)
{
    for (const CDirectionLineConnector& e : p->directionLinks)
        if (e.partner == q)
            return e.useCount;
    return -1;
}

} // namespace

void CSegmentRegionList::TraceNeighbours(CSegmentRegion& region, const std::vector<CRegionPoint*>& entry,
    const std::vector<CRegionPoint*>& far, int& counter)
{
    for (std::size_t i = 1; i < entry.size(); ++i) {
        CRegionPoint* u = entry[i - 1];
        CRegionPoint* v = entry[i];
        const int use = LinkUse(u, v);
        if (use < 0 || use >= kClosedChord)
            continue;
        if (CSegmentRegion* before = TraceRegion(v, u, counter)) {
            before->Reverse(&region);
            region.predecessors.push_back(before);
            InsertAfter(before->successors, &region, [&](const CSegmentRegion* r) { return r->a == region.b; });
        }
    }
    for (std::size_t i = 1; i < far.size(); ++i) {
        CRegionPoint* u = far[i - 1];
        CRegionPoint* v = far[i];
        const int use = LinkUse(u, v);
        if (use < 0 || use >= kClosedChord)
            continue;
        // The chain runs along this region's own boundary, so the region beyond it is entered the other way.
        if (CSegmentRegion* after = TraceRegion(v, u, counter)) {
            region.successors.push_back(after);
            InsertAfter(after->predecessors, &region, [&](const CSegmentRegion* r) { return r->c == region.d; });
        }
    }
}

CSegmentRegion* CSegmentRegionList::TraceRegion(CRegionPoint* a, CRegionPoint* b, int& counter)
{
    ++counter;
    auto owned = std::make_unique<CSegmentRegion>();
    CSegmentRegion& region = *owned;
    region.a = a;
    region.b = b;
    std::vector<CRegionPoint*> freeMarked;
    std::vector<std::size_t> chordAt; ///< boundary positions of the points with direction links
    const auto mark = [&](CRegionPoint* p) {
        if (p->traceMark == 0)
            freeMarked.push_back(p);
        p->traceMark = counter;
    };
    const auto restart = [&] {
        region.boundary = {a, b};
        chordAt.clear();
        mark(a);
        mark(b);
    };
    restart();

    CRegionPoint* k = a;
    CRegionPoint* l = b;
    bool closed = false;
    bool bridged = false;
    const std::size_t limit = 8 * static_cast<std::size_t>(source ? source->PointCount() : 0) + 64;
    for (std::size_t steps = 0; steps < limit; ++steps) {
        CRegionPoint* winner = NextOnBoundary(k, l);
        if (!winner)
            break;
        if (winner == a) {
            closed = true;
            break;
        }
        region.boundary.push_back(winner);
        if (!winner->directionLinks.empty())
            chordAt.push_back(region.boundary.size() - 1);
        if (winner->traceMark == counter) {
            if (winner == b && !bridged && NextOnBoundary(l, b) == a) {
                // The walk has come round to the entry chord's second end and crosses back over the chord: the
                // chord has this region on both sides (a ring cut once). The crossing back is the far chord, and
                // the walk goes on round the other side of the region.
                bridged = true;
                region.boundary.push_back(a);
                chordAt.push_back(region.boundary.size() - 1);
                k = b;
                l = a;
                continue;
            }
            if (chordAt.empty())
                break;
            // A loop: the first chord met goes, and the walk starts again.
            ++counter;
            CRegionPoint* z = region.boundary[chordAt.front()];
            CRegionPoint* partner = z->directionLinks.front().partner;
            z->directionLinks.erase(z->directionLinks.begin());
            std::erase_if(partner->directionLinks, [z](const CDirectionLineConnector& e) { return e.partner == z; });
            for (CRegionPoint* p : freeMarked)
                p->traceMark = 0;
            winner->traceMark = 0;
            freeMarked.clear();
            restart();
            bridged = false;
            k = a;
            l = b;
            continue;
        }
        mark(winner);
        k = l;
        l = winner;
    }
    if (!closed) {
        ++a->railUse;
        ++b->railUse;
        CountChordUse(a, b);
        return nullptr;
    }

    // The chords that bound the region, entry chord first.
    Chords chords;
    chords.first.push_back(a);
    chords.second.push_back(b);
    std::vector<std::size_t> zs{1};
    zs.insert(zs.end(), chordAt.begin(), chordAt.end());
    const std::size_t n = region.boundary.size();
    for (std::size_t at : zs) {
        CRegionPoint* z = region.boundary[at];
        CRegionPoint* t = region.boundary[(at + 1) % n];
        if (z->railUse >= static_cast<int>(z->directionLinks.size()) + 1)
            continue;
        for (const CDirectionLineConnector& e : z->directionLinks) {
            const bool entry = !bridged && ((z == a && t == b) || (z == b && t == a));
            if (e.partner == t && e.useCount < kClosedChord && !entry && !e.seam) {
                chords.first.push_back(z);
                chords.second.push_back(t);
            }
        }
    }
    // The list is a ring: the entry chord may continue the last chord of the list, as the chain collection allows.
    std::size_t continuing = 0;
    for (std::size_t i = 0; chords.Size() > 1 && i < chords.Size(); ++i)
        if (chords.Continues(chords.Prev(i), i))
            ++continuing;
    const std::size_t effective = chords.Size() - continuing;

    if (effective >= 3) {
        if (SplitBranchRegion(region, chords.first, chords.second)
            || PartBranchRegion(region, chords.first, chords.second)
            || SplitBranchAcrossCorner(region, chords.first, chords.second))
            return TraceRegion(a, b, counter);
        regions.push_back(std::move(owned));
        return &region;
    }
    std::size_t entryEnd = 0;
    const std::vector<CRegionPoint*> entry = CollectChordChain(chords, 0, entryEnd);
    region.a = entry.front();
    region.b = entry.back();
    std::vector<CRegionPoint*> far;
    if (effective == 2) {
        std::size_t farEnd = 0;
        far = CollectChordChain(chords, chords.Next(entryEnd), farEnd);
        region.d = far.front();
        region.c = far.back();
    } else {
        ChooseFarCorners(region);
    }
    TraceNeighbours(region, entry, far, counter);
    regions.push_back(std::move(owned));
    return &region;
}

} // namespace corvantia
