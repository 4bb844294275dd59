#include "fillengine/regions/passes/FillGraphPasses.h"

#include "fillengine/iterators/PolygonIterator.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/rings/OutlinePoints.h"
#include "fillengine/regions/rings/RingLinkSearch.h"
#include "fillengine/request/FillInformation.h"
#include "fillengine/result/StitchFill.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace corvantia {

namespace {

constexpr int kReached = 2;
constexpr int kVisited = -2;
constexpr double kBandHeight = 4.0;
constexpr double kContainTolerance = 0.5;
/// A side between two chain points is tested for lying inside at this many parts of it.
constexpr int kSideSamples = 4;
/// A link between two graphs is tested for lying over the shape at points this far apart...
constexpr double kLinkSampleStep = 1.0;
/// ...each counting as over the shape within this distance of a piece's outline.
constexpr double kOverPiece = 0.5;
/// How far the nearest point on a side between two chain points can stand off the box round them by the rounding
/// of its coordinates, with room to spare for any coordinate a fill takes.
constexpr double kRoundingOfNearest = 1e-6;

struct PassRegions {
    std::vector<CGraphRegion*> regions;
    std::map<const CGraphRegion*, CFillGraph*> graphOf;
};

PassRegions Collect(const FillGraphList& graphs)
{
    PassRegions pass;
    for (CFillGraph* g : graphs)
        for (const auto& r : g->Regions()) {
            pass.regions.push_back(r.get());
            pass.graphOf[r.get()] = g;
        }
    return pass;
}

/// The design positions of the chain points of a pass's regions. Ordering the graphs and joining them measure the
/// same chains again and again; each region's are mapped once, when first asked for.
class ChainPositions {
public:
    struct Chains {
        std::vector<CPoint2D> left;
        std::vector<CPoint2D> right;
        /// The box round both chains' points.
        CPoint2D low{CFillGraph::kUnset, CFillGraph::kUnset};
        CPoint2D high{-CFillGraph::kUnset, -CFillGraph::kUnset};

        /// A distance from the point that no point of either chain, nor of a side between them, comes nearer,
        /// short of a rounding of the nearest points on the sides.
        double LeastDistanceTo(const CPoint2D& p) const
        {
            const double dx = std::max({low.x - p.x, 0.0, p.x - high.x});
            const double dy = std::max({low.y - p.y, 0.0, p.y - high.y});
            return std::sqrt(dx * dx + dy * dy);
        }
    };

    const Chains& Of(const CGraphRegion& region, CFillGraph& graph)
    {
        const auto [it, added] = m_chains.try_emplace(&region);
        if (added) {
            Chains& chains = it->second;
            chains.left = Mapped(region.leftChain, graph);
            chains.right = Mapped(region.rightChain, graph);
            for (const std::vector<CPoint2D>* chain : {&chains.left, &chains.right})
                for (const CPoint2D& p : *chain) {
                    chains.low = {std::min(chains.low.x, p.x), std::min(chains.low.y, p.y)};
                    chains.high = {std::max(chains.high.x, p.x), std::max(chains.high.y, p.y)};
                }
        }
        return it->second;
    }

private:
    static std::vector<CPoint2D> Mapped(const std::vector<CGraphPoint>& chain, CFillGraph& graph)
    {
        std::vector<CPoint2D> positions;
        positions.reserve(chain.size());
        for (const CGraphPoint& p : chain)
            positions.push_back(graph.GraphPointToDesign(p, nullptr));
        return positions;
    }

    std::unordered_map<const CGraphRegion*, Chains> m_chains;
};

bool AnyGraphContainsPoint(const PassRegions& pass, const CPoint2D& p)
{
    std::set<CFillGraph*> tried;
    for (CGraphRegion* r : pass.regions) {
        CFillGraph* g = pass.graphOf.at(r);
        if (tried.insert(g).second && GraphContainsPoint(*g, p.x, p.y, kContainTolerance))
            return true;
    }
    return false;
}

bool PairIs(int p, int q, int a, int b)
{
    return (p == a && q == b) || (p == b && q == a);
}

void Link(
    CFillGraph* g1, CGraphRegion* r1, const CGraphPoint& p1, CFillGraph* g2, CGraphRegion* r2, const CGraphPoint& p2)
{
    g1->connectedGraphs.push_back({g2, nullptr, p1, p2});
    g2->connectedGraphs.push_back({g1, nullptr, p2, p1});
    r1->connections.push_back({g2, r2, p1, p2});
    r2->connections.push_back({g1, r1, p2, p1});
}

/// Whether a design point lies inside a region of the pass other than `own`, or within the tolerance of its
/// outline.
bool InsideOtherRegion(const PassRegions& pass, const CGraphRegion& own, const CPoint2D& p)
{
    for (CGraphRegion* r : pass.regions)
        if (r != &own && RegionContainsPoint(*r, *pass.graphOf.at(r), p, kContainTolerance) != 0)
            return true;
    return false;
}

/// Whether the region's bottom (or top) end, moved past the splice by `d`, lies over other regions of the pass
/// along its whole width: at its corners and at points no farther apart than a link's samples. Where the shape
/// narrows past the splice, as beside a point where the outline crosses itself on it, the moved end leaves the
/// shape over a stretch that a few samples across a wide end would step over.
bool EndLiesOverOtherRegions(CGraphRegion& r, CFillGraph& g, const PassRegions& pass, double d, bool bottom)
{
    const CVertex* left = bottom ? r.bottomLeft : r.topLeft;
    const CVertex* right = bottom ? r.bottomRight : r.topRight;
    const double y = bottom ? left->position.y - d : left->position.y + d;
    const double width = std::abs(right->position.x - left->position.x);
    const int samples = std::max(kSideSamples, static_cast<int>(std::ceil(width / kLinkSampleStep)));
    for (int i = 0; i <= samples; ++i) {
        const double f = static_cast<double>(i) / samples;
        const CVertex* corner = i == samples ? right : left;
        const double x = left->position.x + (right->position.x - left->position.x) * f;
        const CPoint2D p
            = g.MapPoint({x, y}, corner->objectKey, corner->objectKey, CFillGraph::kUnset, CFillGraph::kUnset, nullptr);
        if (!InsideOtherRegion(pass, r, p))
            return false;
    }
    return true;
}

/// Moves a region's bottom (or top) end past the splice in steps, as far as the moved end lies over other regions
/// of the pass along its whole width. The region itself does not count: its first steps lie within the containment
/// tolerance of its own end whether or not anything lies beyond it.
void OverlapEnd(CGraphRegion& r, CFillGraph& g, const PassRegions& pass, double v, bool bottom)
{
    const int n = static_cast<int>(std::ceil(v * 3.0));
    double reached = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double d = i * v / n;
        if (!EndLiesOverOtherRegions(r, g, pass, d, bottom))
            break;
        reached = d;
    }
    // A region of no height lies along the splice itself, between the pieces on both sides: its rows are laid
    // along the splice, and the overlap only decides whether it gets any. It takes the whole overlap, as at the
    // thin tip of a spike that the splice runs along, where no other rows reach.
    if (reached > 0.0 && r.HasNoHeight())
        reached = v;
    if (reached > 0.0)
        (bottom ? r.bottomSpliceOverlap : r.topSpliceOverlap) = reached;
}

bool InsidePass(CFillGraph& g, const PassRegions& pass, const CGraphPoint& p)
{
    return AnyGraphContainsPoint(
        pass, g.MapPoint(p, p.objectKey, p.objectKey, CFillGraph::kUnset, CFillGraph::kUnset, nullptr));
}

/// Whether the side between two neighbouring chain points stays inside the pass at the points between them.
bool SideInsidePass(CFillGraph& g, const PassRegions& pass, const CGraphPoint& a, const CGraphPoint& b)
{
    for (int i = 1; i < kSideSamples; ++i) {
        const double f = static_cast<double>(i) / kSideSamples;
        CGraphPoint between = a;
        between.x = a.x + (b.x - a.x) * f;
        between.y = a.y + (b.y - a.y) * f;
        if (!InsidePass(g, pass, between))
            return false;
    }
    return true;
}

/// Moves the chain's points that lie on the splice across it by `shift`, each as far as it stays inside the
/// pass: where the outline crosses the rows at the splice, a point moved along the rows would leave it. A moved
/// point whose side to a neighbour left in place would leave the pass, as at an inner corner of the outline where
/// the splice ends, stays in place too.
template <class OnSplice>
void ReachAcross(std::vector<CGraphPoint>& chain, CFillGraph& g, const PassRegions& pass, double shift, OnSplice onS)
{
    const std::vector<CGraphPoint> before = chain;
    std::vector<bool> moved(chain.size(), false);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!onS(chain[i]))
            continue;
        CGraphPoint p = chain[i];
        p.x += shift;
        if (InsidePass(g, pass, p)) {
            chain[i].x = p.x;
            moved[i] = true;
        }
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (!moved[i])
                continue;
            const bool leavesBelow = i > 0 && !moved[i - 1] && !SideInsidePass(g, pass, chain[i - 1], chain[i]);
            const bool leavesAbove
                = i + 1 < chain.size() && !moved[i + 1] && !SideInsidePass(g, pass, chain[i], chain[i + 1]);
            if (leavesBelow || leavesAbove) {
                chain[i].x = before[i].x;
                moved[i] = false;
                changed = true;
            }
        }
    }
}

CGraphPoint SidePoint(CGraphRegion& r, int code, double height)
{
    int key = kNoObjectKey;
    if (code == -1 || code == 1) {
        const CPoint2D p = code == -1 ? r.LeftPointAt(height, &key) : r.RightPointAt(height, &key);
        return CGraphPoint(p.x, p.y, 0, key);
    }
    const double y = code == -2 ? r.BottomY() : r.TopY();
    const CPoint2D l = r.LeftPointAt(y, &key);
    const CPoint2D rt = r.RightPointAt(y);
    return CGraphPoint((l.x + rt.x) / 2.0, y, 0, key);
}

} // namespace

void ConnectFillGraphs(FillGraphList& graphs, const std::list<SpliceConnect*>& splices, bool link, double overlap)
{
    if (graphs.empty())
        return;
    PassRegions pass = Collect(graphs);

    if (overlap > 0.0 && !splices.empty() && !graphs.front()->IsTrapuntoGraph()) {
        for (const SpliceConnect* s : splices) {
            const int a = s->first;
            const int b = s->second;
            const int t = s->third;
            std::vector<CGraphRegion*> side;
            std::vector<CGraphRegion*> ends;
            std::vector<bool> endIsBottom;
            auto addOnce = [](std::vector<CGraphRegion*>& list, CGraphRegion* r) {
                if (std::find(list.begin(), list.end(), r) == list.end())
                    list.push_back(r);
            };
            // A point lies on the splice when it stands for one of its ends or carries its tag.
            auto onS = [&](const CGraphPoint& p) { return p.spliceTag == a || p.spliceTag == b || p.value == t; };
            // An end of a region lies on the splice when both its corners do, apart: the splice runs along its
            // rows there. A splice that reaches past the outline leaves its own ends outside it, and the corners
            // carry its tag alone. Two corners apart that carry one and the same point's identity do not: that
            // point is where the splice meets an outline that runs along the rows, carried along the region's end
            // to its far corner, as squaring a tapered end does. The end runs along the outline from there, across
            // the splice; only corners that carry the splice's tag alone lie on it by that tag.
            auto endOnSplice = [&](const CGraphPoint& left, const CGraphPoint& right) {
                if (PairIs(left.spliceTag, right.spliceTag, a, b))
                    return true;
                if (static_cast<const CPoint2D&>(left) == right)
                    return false;
                if (left.spliceTag == right.spliceTag)
                    return left.spliceTag == 0 && left.value == t && right.value == t;
                return onS(left) && onS(right);
            };
            for (CGraphRegion* r : pass.regions) {
                auto onSplice = [t](const CGraphPoint& p) { return p.value == t && p.spliceTag == 0; };
                if (std::any_of(r->leftChain.begin(), r->leftChain.end(), onSplice)
                    || std::any_of(r->rightChain.begin(), r->rightChain.end(), onSplice))
                    addOnce(side, r);
                if (endOnSplice(r->leftChain.front(), r->rightChain.front())) {
                    ends.push_back(r);
                    endIsBottom.push_back(true);
                    addOnce(side, r);
                }
                if (endOnSplice(r->leftChain.back(), r->rightChain.back())) {
                    ends.push_back(r);
                    endIsBottom.push_back(false);
                    addOnce(side, r);
                }
            }
            if (ends.size() == 1) {
                OverlapEnd(*ends.front(), *pass.graphOf.at(ends.front()), pass, overlap, endIsBottom.front());
                continue;
            }
            if (side.size() < 2)
                continue;
            // Two or more pieces meet at the splice and share the overlap: a piece whose side lies on it reaches
            // across by half of it, a piece whose rows end on it lays its rows past it by half of it. Moving the
            // corners of an end sideways would only widen the rows along the splice past the outline.
            for (std::size_t i = 0; i < ends.size(); ++i)
                OverlapEnd(*ends[i], *pass.graphOf.at(ends[i]), pass, overlap / 2.0, endIsBottom[i]);
            for (CGraphRegion* r : side) {
                if (std::find(ends.begin(), ends.end(), r) != ends.end())
                    continue;
                CFillGraph& g = *pass.graphOf.at(r);
                ReachAcross(r->leftChain, g, pass, -overlap / 2.0, onS);
                ReachAcross(r->rightChain, g, pass, overlap / 2.0, onS);
            }
        }
    }

    std::map<const CGraphRegion*, const CGraphRegion*> paired;
    if (link) {
        for (const SpliceConnect* s : splices) {
            if (s->used != 0)
                continue;
            CGraphRegion* r1 = nullptr;
            CGraphRegion* r2 = nullptr;
            double h1 = 0.0, h2 = 0.0;
            int c1 = 0, c2 = 0;
            for (CGraphRegion* r : pass.regions) {
                double h = 0.0;
                int code = 0;
                if (!r->FindSpliceCrossing(s->first, s->second, s->third, h, code))
                    continue;
                if (!r1) {
                    r1 = r;
                    h1 = h;
                    c1 = code;
                } else if (r != r1) {
                    r2 = r;
                    h2 = h;
                    c2 = code;
                    break;
                }
            }
            if (!r1 || !r2 || std::abs(c1) + std::abs(c2) != 3)
                continue;
            if (std::abs(c1) == 2) {
                std::swap(r1, r2);
                std::swap(h1, h2);
                std::swap(c1, c2);
            }
            Link(pass.graphOf.at(r1), r1, SidePoint(*r1, c1, h1), pass.graphOf.at(r2), r2, SidePoint(*r2, c2, h2));
            paired[r1] = r2;
            paired[r2] = r1;
        }
    }

    std::map<int, CGraphRegion*> firstWithTag;
    for (CGraphRegion* r : pass.regions) {
        for (const auto* chain : {&r->leftChain, &r->rightChain})
            for (const CGraphPoint& p : *chain) {
                const int tag = p.spliceTag;
                if (tag == 0 || tag == -1)
                    continue;
                auto found = firstWithTag.find(tag);
                if (found == firstWithTag.end()) {
                    firstWithTag[tag] = r;
                    continue;
                }
                CGraphRegion* other = found->second;
                if (pass.graphOf.at(r) == pass.graphOf.at(other))
                    continue;
                const auto pair = paired.find(other);
                if (pair != paired.end() && pair->second == r)
                    continue;
                CGraphPoint there;
                for (const auto* otherChain : {&other->leftChain, &other->rightChain})
                    for (const CGraphPoint& q : *otherChain)
                        if (q.spliceTag == tag)
                            there = q;
                Link(pass.graphOf.at(other), other, there, pass.graphOf.at(r), r, p);
            }
    }
}

namespace {

/// Whether the piece that the graph fills meets a splice: the shape goes on in another piece beyond it.
bool PieceMeetsSplice(const CFillGraph& g)
{
    if (!g.shape)
        return false;
    bool meets = false;
    for (CRegionPoint* first : g.shape->outlines)
        COutlineRegion::ForEachRingPoint(first, [&meets](CRegionPoint* p) { meets = meets || p->attributeA != 0; });
    return meets;
}

/// Whether a design point lies over the piece that the graph fills, or within `kOverPiece` of its outline.
bool OverPiece(CFillGraph& g, const CPoint2D& p)
{
    const std::optional<CPoint2D> nearest = g.NearestShapePoint(p);
    return nearest && nearest->Distance(p) <= kOverPiece;
}

/// Whether a design point lies over one of the pieces that the graphs fill.
bool OverSomePiece(const FillGraphList& graphs, const CPoint2D& p)
{
    return std::any_of(graphs.begin(), graphs.end(), [&p](CFillGraph* g) { return OverPiece(*g, p); });
}

/// Whether the straight way between two design points keeps over the pieces that the graphs fill, crossing no bare
/// fabric.
bool WayOverPieces(const FillGraphList& graphs, const CPoint2D& from, const CPoint2D& to)
{
    const int steps = static_cast<int>(std::ceil(from.Distance(to) / kLinkSampleStep));
    for (int i = 0; i <= steps; ++i)
        if (!OverSomePiece(graphs, from + (to - from) * (steps == 0 ? 0.0 : static_cast<double>(i) / steps)))
            return false;
    return true;
}

/// The parts of the shape that the pieces of a pass make up. A way that keeps over the pieces lies within
/// `kOverPiece` of one at each of its points, and those lie at most `kLinkSampleStep` apart: it passes from one
/// piece to the next only where the two come that near. Pieces that near belong to one part, and a way over the
/// pieces never leaves the part it sets out in. Separate parts of the shape, as islands, are thus known apart
/// without following the way between them, and a way within one part is followed over that part's pieces alone.
class PieceParts {
public:
    static constexpr int kNoPart = -1;

    explicit PieceParts(const FillGraphList& graphs) : m_all(graphs)
    {
        std::vector<Piece> pieces;
        for (CFillGraph* g : graphs)
            pieces.emplace_back(*g);
        std::vector<std::size_t> root(graphs.size());
        for (std::size_t i = 0; i < root.size(); ++i)
            root[i] = i;
        const auto find = [&root](std::size_t i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        for (std::size_t i = 0; i < graphs.size(); ++i)
            for (std::size_t j = i + 1; j < graphs.size(); ++j)
                if (pieces[i].Known() && pieces[j].Known() && find(i) != find(j) && pieces[i].Near(pieces[j]))
                    root[find(j)] = find(i);
        std::map<std::size_t, int> partOfRoot;
        for (std::size_t i = 0; i < graphs.size(); ++i) {
            if (!pieces[i].Known())
                continue;
            const auto [it, added] = partOfRoot.emplace(find(i), static_cast<int>(m_members.size()));
            if (added)
                m_members.emplace_back();
            m_members[static_cast<std::size_t>(it->second)].push_back(graphs[i]);
            m_partOf[graphs[i]] = it->second;
        }
    }

    /// The part of a design point of one of the graph's regions: the graph's own where the point lies over its
    /// piece, else none, where the point may lie over any piece or none.
    int PartAt(CFillGraph& g, const CPoint2D& p) const
    {
        const auto part = m_partOf.find(&g);
        return part != m_partOf.end() && OverPiece(g, p) ? part->second : kNoPart;
    }

    /// Whether the straight way between two design points, of the parts given, keeps over the pieces of the pass.
    bool WayOver(int fromPart, const CPoint2D& from, int toPart, const CPoint2D& to) const
    {
        if (fromPart == kNoPart || toPart == kNoPart)
            return WayOverPieces(m_all, from, to);
        return fromPart == toPart && WayOverPieces(m_members[static_cast<std::size_t>(fromPart)], from, to);
    }

    /// Whether a way between points of the parts given may keep over the pieces, without following it.
    static bool MayJoin(int fromPart, int toPart)
    {
        return fromPart == kNoPart || toPart == kNoPart || fromPart == toPart;
    }

private:
    /// Two pieces count as one part this near, with room to spare over the farthest a way's two neighbouring points
    /// can lie from the pieces they lie over.
    static constexpr double kPartReach = 2.0 * (kOverPiece + kLinkSampleStep);

    /// The outline of one piece, as its graph indexes it, with the box round it.
    class Piece {
    public:
        explicit Piece(CFillGraph& g) : m_index(g.ShapeIndex())
        {
            if (!Known())
                return;
            m_low = m_high = m_index->Outline(0).front();
            for (const auto& ring : m_index->Outlines())
                for (const CPoint2D& p : ring) {
                    m_low = {std::min(m_low.x, p.x), std::min(m_low.y, p.y)};
                    m_high = {std::max(m_high.x, p.x), std::max(m_high.y, p.y)};
                }
        }

        bool Known() const { return m_index && !m_index->Outlines().empty(); }

        /// Whether the two pieces come within `kPartReach` of each other. The pieces of a fill never overlap, so
        /// where they come near, an outline point of one of them lies near the other's outline.
        bool Near(const Piece& other) const
        {
            if (m_low.x - kPartReach > other.m_high.x || other.m_low.x - kPartReach > m_high.x
                || m_low.y - kPartReach > other.m_high.y || other.m_low.y - kPartReach > m_high.y)
                return false;
            return other.NearPointOf(*this) || NearPointOf(other);
        }

    private:
        bool NearPointOf(const Piece& other) const
        {
            const auto& outlines = other.m_index->Outlines();
            return std::any_of(outlines.begin(), outlines.end(), [this](const auto& ring) {
                return std::any_of(ring.begin(), ring.end(),
                    [this](const CPoint2D& p) { return m_index->NearestSegment(p, kPartReach, 0.0).has_value(); });
            });
        }

        const CRegionOutlineIndex* m_index;
        CPoint2D m_low;
        CPoint2D m_high;
    };

    FillGraphList m_all;
    std::vector<FillGraphList> m_members;
    std::map<const CFillGraph*, int> m_partOf;
};

/// The search for a link between the graphs of a pass that keeps over the shape, over the rings that
/// `ConnectGraphs` laid round the regions. What does not change from one round of linking to the next is worked
/// out once: the parts of the shape, which ring points lie in which, and which pieces meet a splice.
class OverShapeLinks {
public:
    /// `groupOfRing` names each ring's graph by its place among the graphs, and `graphMeetsSplice` whether the
    /// piece of the graph at each place meets a splice.
    OverShapeLinks(const FillGraphList& graphs, const PassRegions& pass, const std::vector<CGraphRegion*>& ringRegion,
        const std::vector<int>& groupOfRing, const std::vector<char>& graphMeetsSplice)
        : m_pass(pass), m_ringRegion(ringRegion), m_parts(graphs)
    {
        m_spliced.reserve(ringRegion.size());
        for (const int group : groupOfRing)
            m_spliced.push_back(graphMeetsSplice[static_cast<std::size_t>(group)]);
        m_anySpliced = std::find(m_spliced.begin(), m_spliced.end(), 1) != m_spliced.end();
    }

    /// Whether the straight way of a link from a point of one ring to a point of another keeps over the pieces.
    bool WayOver(int fromRing, const CPoint2D& from, int toRing, const CPoint2D& to) const
    {
        return m_parts.WayOver(PartAt(fromRing, from), from, PartAt(toRing, to), to);
    }

    /// The shortest open link of the rings, from a ring whose piece meets a splice, whose straight way keeps over
    /// the pieces of the pass; false, leaving the arguments as they are, where there is none. Links between two
    /// parts of the shape are not tried.
    bool Shortest(const OutlinePointsHolder& rings, int& ringU, int& ringR, CPoint2D& u, CPoint2D& reached)
    {
        if (!rings.points || !m_anySpliced)
            return false;
        // Which links may join which parts does not change from round to round, only which rings are reached:
        // the links that may are found and put in order of length once, and each round takes the open ones.
        if (!m_mayJoin)
            m_mayJoin = MayJoinByLength(rings);
        for (const OpenLink& link : *m_mayJoin) {
            if (link.from->objectIndex == 0 || link.to->objectIndex != 0)
                continue;
            if (m_parts.WayOver(link.fromPart, *link.from, link.toPart, *link.to)) {
                ringU = link.from->ringIndex;
                ringR = link.to->ringIndex;
                u = *link.from;
                reached = *link.to;
                return true;
            }
        }
        return false;
    }

private:
    struct OpenLink {
        double length;
        const CDPoint* from;
        int fromPart;
        const CDPoint* to;
        int toPart;
    };

    /// The links from a ring whose piece meets a splice to a ring that may be joined to it, shortest first, equal
    /// ones in the order of the rings' points.
    std::vector<OpenLink> MayJoinByLength(const OutlinePointsHolder& rings)
    {
        std::vector<OpenLink> links;
        rings.points->ForEachPoint([&](const CDPoint* p) {
            if (!IsRing(p->ringIndex) || !MeetsSplice(p->ringIndex))
                return;
            for (const CDPoint* l : p->links) {
                if (!IsRing(l->ringIndex))
                    continue;
                const int fromPart = PartOf(*p);
                const int toPart = PartOf(*l);
                if (PieceParts::MayJoin(fromPart, toPart))
                    links.push_back({l->Distance(*p), p, fromPart, l, toPart});
            }
        });
        std::stable_sort(
            links.begin(), links.end(), [](const OpenLink& a, const OpenLink& b) { return a.length < b.length; });
        return links;
    }

    bool IsRing(int ring) const { return ring >= 0 && ring < static_cast<int>(m_ringRegion.size()); }

    CFillGraph& GraphOf(int ring) const { return *m_pass.graphOf.at(m_ringRegion[static_cast<std::size_t>(ring)]); }

    int PartAt(int ring, const CPoint2D& p) const
    {
        return IsRing(ring) ? m_parts.PartAt(GraphOf(ring), p) : PieceParts::kNoPart;
    }

    int PartOf(const CDPoint& p)
    {
        const auto [it, added] = m_pointPart.emplace(&p, PieceParts::kNoPart);
        if (added)
            it->second = PartAt(p.ringIndex, p);
        return it->second;
    }

    bool MeetsSplice(int ring) const { return m_spliced[static_cast<std::size_t>(ring)] != 0; }

    const PassRegions& m_pass;
    const std::vector<CGraphRegion*>& m_ringRegion;
    PieceParts m_parts;
    std::map<const CDPoint*, int> m_pointPart;
    std::vector<char> m_spliced; ///< of each ring, whether its piece meets a splice
    bool m_anySpliced = false;
    std::optional<std::vector<OpenLink>> m_mayJoin;
};

/// The rings laid round the regions of a pass, a ring a region and each graph's rings a group, and the search for
/// the shortest link from a ring of a graph not yet reached to a ring of a reached one. The nearest-pair search finds
/// it over the rings' points as the triangulation would take them; the rings are laid into a point set and
/// triangulated only where a piece meets a splice, where the rings hold too few points for the search, or once the
/// search leaves the choice among equal links to the triangulation.
class PassRings {
public:
    /// `corners` holds the design positions of each ring's chain points, `graphOfRing` and `groupOfRing` its graph
    /// and that graph's place among the graphs.
    PassRings(std::vector<std::vector<CPoint2D>> corners, const std::vector<CFillGraph*>& graphOfRing,
        const std::vector<int>& groupOfRing, bool somePieceMeetsSplice)
        : m_corners(std::move(corners)), m_graphOfRing(graphOfRing)
    {
        if (somePieceMeetsSplice) {
            // A link over the shape from a piece that meets a splice is looked for among the triangulation's links.
            LayPoints();
            if (m_rings.points)
                m_rings.points->Triangulate(0, 0, 0);
            return;
        }
        m_search = std::make_unique<CRingLinkSearch>(m_corners, groupOfRing);
        if (m_search->TooFewPoints())
            TriangulatePrepared();
    }
    ~PassRings() { DeleteOutlinePoints(m_rings); }
    PassRings(const PassRings&) = delete;
    PassRings& operator=(const PassRings&) = delete;

    /// The point set of the rings, where they were laid into one.
    OutlinePointsHolder& Points() { return m_rings; }

    /// The shortest open link, as FindShortestOpenLink finds it over the triangulated rings.
    bool FindOpenLink(const FillGraphList& graphs, int& ringU, int& ringR, CPoint2D& u, CPoint2D& reached)
    {
        if (m_search) {
            for (std::size_t i = 0; i < graphs.size(); ++i)
                if (graphs[i]->passMark == kReached)
                    m_search->Reach(static_cast<int>(i));
            CRingLinkSearch::Link link;
            switch (m_search->Shortest(link)) {
            case CRingLinkSearch::Outcome::kFound:
                ringU = link.fromRing;
                ringR = link.toRing;
                u = link.from;
                reached = link.to;
                return true;
            case CRingLinkSearch::Outcome::kNone:
                return false;
            case CRingLinkSearch::Outcome::kUndecided:
                TriangulatePrepared();
                break;
            }
        }
        // The points carry the value of their graph, 1 while it is not reached and 0 once it is, as the search
        // over the triangulated rings reads them.
        for (std::size_t i = 0; i < m_graphOfRing.size(); ++i)
            SetRingValue(m_rings, static_cast<int>(i), m_graphOfRing[i]->passMark != kReached ? 1 : 0);
        return FindShortestOpenLink(m_rings, ringU, ringR, u, reached) != 0;
    }

private:
    /// Lays each ring's corners into the point set, cut at the polygon step, with its graph's value.
    void LayPoints()
    {
        for (std::size_t i = 0; i < m_corners.size(); ++i) {
            const int ring = static_cast<int>(i);
            const int value = m_graphOfRing[i]->passMark != kReached ? 1 : 0;
            for (const CPoint2D& p : m_corners[i])
                AddOutlinePoint(m_rings, ring, value, 0, 0, nullptr, p.x, p.y);
            if (!m_corners[i].empty())
                m_rings.points->CloseRing(ring, COutlinePoints::kPolygonStep);
        }
        // Each ring's points were all added with its graph's value.
        KeepRingValuesAsAdded(m_rings);
    }

    /// The triangulation of the rings' points as the nearest-pair search takes them, in place of the search.
    void TriangulatePrepared()
    {
        m_search.reset();
        LayPoints();
        if (!m_rings.points)
            return;
        m_rings.points->PrepareSites();
        m_rings.points->Triangulate(1, 0, 0);
    }

    std::vector<std::vector<CPoint2D>> m_corners;
    const std::vector<CFillGraph*>& m_graphOfRing;
    OutlinePointsHolder m_rings;
    std::unique_ptr<CRingLinkSearch> m_search;
};

/// The design positions of the chain points of each region, its left chain upwards and then its right chain
/// downwards, round the region.
std::vector<std::vector<CPoint2D>> RingCorners(const std::vector<CGraphRegion*>& ringRegion,
    const std::vector<CFillGraph*>& graphOfRing, ChainPositions& positions)
{
    std::vector<std::vector<CPoint2D>> corners(ringRegion.size());
    for (std::size_t i = 0; i < ringRegion.size(); ++i) {
        const ChainPositions::Chains& chains = positions.Of(*ringRegion[i], *graphOfRing[i]);
        std::vector<CPoint2D>& ring = corners[i];
        ring.reserve(chains.left.size() + chains.right.size());
        ring.insert(ring.end(), chains.left.begin(), chains.left.end());
        ring.insert(ring.end(), chains.right.rbegin(), chains.right.rend());
    }
    return corners;
}

/// The chain point of the region nearest a design point, the first of equals, left chain first.
CGraphPoint NearestChainPoint(const CGraphRegion& region, const ChainPositions::Chains& chains, const CPoint2D& to)
{
    CGraphPoint best;
    double bestDistance = CFillGraph::kUnset;
    const auto walk = [&](const std::vector<CGraphPoint>& chain, const std::vector<CPoint2D>& positions) {
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const double d = positions[i].Distance(to);
            if (d < bestDistance) {
                bestDistance = d;
                best = chain[i];
            }
        }
    };
    walk(region.leftChain, chains.left);
    walk(region.rightChain, chains.right);
    return best;
}

void ConnectGraphs(FillGraphList& graphs, ChainPositions& positions)
{
    if (graphs.empty())
        return;
    CFillGraph* start = graphs.front();
    std::optional<PassRings> rings;
    PassRegions pass = Collect(graphs);
    std::vector<CGraphRegion*> ringRegion = pass.regions;
    std::optional<OverShapeLinks> links;
    std::vector<CFillGraph*> graphOfRing;
    std::vector<int> groupOfRing;
    graphOfRing.reserve(ringRegion.size());
    groupOfRing.reserve(ringRegion.size());
    for (const CGraphRegion* r : ringRegion) {
        CFillGraph* g = pass.graphOf.at(r);
        graphOfRing.push_back(g);
        groupOfRing.push_back(static_cast<int>(std::find(graphs.begin(), graphs.end(), g) - graphs.begin()));
    }
    // Whether a piece meets a splice is a matter of its graph, asked once for each.
    std::vector<char> meetsSplice;
    meetsSplice.reserve(graphs.size());
    for (const CFillGraph* g : graphs)
        meetsSplice.push_back(PieceMeetsSplice(*g) ? 1 : 0);
    const bool someMeetsSplice = std::find(meetsSplice.begin(), meetsSplice.end(), 1) != meetsSplice.end();
    // A link over the shape in place of the nearest one starts from a ring whose piece meets a splice: without one,
    // the nearest link stands and its way need not be followed.
    const bool someRingMeetsSplice = std::any_of(groupOfRing.begin(), groupOfRing.end(),
        [&meetsSplice](int group) { return meetsSplice[static_cast<std::size_t>(group)] != 0; });
    for (int round = 0;; ++round) {
        std::deque<CFillGraph*> work{start};
        while (!work.empty()) {
            CFillGraph* g = work.front();
            work.pop_front();
            g->passMark = kReached;
            for (auto it = g->connectedGraphs.rbegin(); it != g->connectedGraphs.rend(); ++it)
                if (it->graph && it->graph->passMark != kReached)
                    work.push_front(it->graph);
        }
        if (std::all_of(graphs.begin(), graphs.end(), [](const CFillGraph* g) { return g->passMark == kReached; }))
            break;
        if (round == 0)
            rings.emplace(RingCorners(ringRegion, graphOfRing, positions), graphOfRing, groupOfRing, someMeetsSplice);
        int ringU = -1;
        int ringR = -1;
        CPoint2D u;
        CPoint2D reached;
        if (!rings->FindOpenLink(graphs, ringU, ringR, u, reached) || ringU < 0 || ringR < 0
            || ringU >= static_cast<int>(ringRegion.size()) || ringR >= static_cast<int>(ringRegion.size()))
            break;
        // The nearest facing points can lie on two parts of the shape with bare fabric between them, as on two
        // teeth of a comb across the gap, where the part beyond is one piece of a cut shape and goes on in another
        // piece across the cut. The needle goes there over the shape rather than across the gap: the link is the
        // shortest whose way keeps over the pieces, where there is one. Between separate parts of the shape, as
        // islands, there is none, and the nearest link is taken as it is.
        if (someRingMeetsSplice) {
            if (!links)
                links.emplace(graphs, pass, ringRegion, groupOfRing, meetsSplice);
            if (!links->WayOver(ringU, u, ringR, reached))
                links->Shortest(rings->Points(), ringU, ringR, u, reached);
        }
        CGraphRegion* ru = ringRegion[static_cast<std::size_t>(ringU)];
        CGraphRegion* rr = ringRegion[static_cast<std::size_t>(ringR)];
        CFillGraph* gu = pass.graphOf.at(ru);
        CFillGraph* gr = pass.graphOf.at(rr);
        const CGraphPoint onU = NearestChainPoint(*ru, positions.Of(*ru, *gu), u);
        const CGraphPoint onR = NearestChainPoint(*rr, positions.Of(*rr, *gr), u);
        gu->connectedGraphs.push_back({gr, nullptr, onU, onR});
        gr->connectedGraphs.push_back({gu, nullptr, onR, onU});
        ru->connections.push_back({gr, rr, onU, onR});
        rr->connections.push_back({gu, ru, onR, onU});
        start = gu;
    }
    std::erase_if(graphs, [](const CFillGraph* g) { return g->passMark != kReached; });
}

} // namespace

void ConnectGraphs(FillGraphList& graphs)
{
    ChainPositions positions;
    ConnectGraphs(graphs, positions);
}

void FindGraphPath(CFillGraph* from, CFillGraph* to, FillGraphList& out)
{
    struct Item {
        int depth;
        CFillGraph* graph;
    };
    std::deque<Item> work{{0, from}};
    std::vector<CFillGraph*> path;
    while (!work.empty()) {
        const Item item = work.front();
        work.pop_front();
        item.graph->passMark = kVisited;
        if (static_cast<int>(path.size()) <= item.depth)
            path.resize(static_cast<std::size_t>(item.depth) + 1, nullptr);
        path[static_cast<std::size_t>(item.depth)] = item.graph;
        if (item.graph == to) {
            work.clear();
            path.resize(static_cast<std::size_t>(item.depth) + 1);
            break;
        }
        for (auto it = item.graph->connectedGraphs.rbegin(); it != item.graph->connectedGraphs.rend(); ++it)
            if (it->graph && it->graph->passMark != kVisited)
                work.push_front({item.depth + 1, it->graph});
    }
    for (CFillGraph* g : path)
        if (g)
            out.push_back(g);
}

namespace {

/// The distances from each of the targets to the nearest point of either of a region's chains, each measured to
/// the chain's first point and to each of its sides after it.
std::vector<double> DistancesToChains(const ChainPositions::Chains& chains, const std::vector<CPoint2D>& targets)
{
    std::vector<double> nearest(targets.size(), 0.0);
    bool firstChain = true;
    for (const std::vector<CPoint2D>* chain : {&chains.left, &chains.right}) {
        if (chain->empty())
            throw std::out_of_range("graph region chain is empty");
        std::vector<double> own(targets.size());
        for (std::size_t t = 0; t < targets.size(); ++t)
            own[t] = chain->front().Distance(targets[t]);
        for (std::size_t i = 1; i < chain->size(); ++i)
            for (std::size_t t = 0; t < targets.size(); ++t) {
                CPoint2D on;
                NearestPointOnSegment((*chain)[i - 1], (*chain)[i], targets[t], on);
                own[t] = std::min(own[t], on.Distance(targets[t]));
            }
        for (std::size_t t = 0; t < targets.size(); ++t)
            nearest[t] = firstChain ? own[t] : std::min(nearest[t], own[t]);
        firstChain = false;
    }
    return nearest;
}

/// The graphs among which the one nearest a point is looked for: where the regions are held in from the pieces'
/// outlines, the pieces on which the point lies, so that the needle starts in the piece where it stands rather
/// than in one whose regions lie nearer across a splice; else, or where it lies on no piece with regions left,
/// every graph.
FillGraphList PiecesHoldingPoint(const FillGraphList& graphs, const CPoint2D& p)
{
    FillGraphList holding;
    for (CFillGraph* g : graphs)
        if (g->RegionsHeldIn() && !g->Regions().empty() && OverPiece(*g, p))
            holding.push_back(g);
    return holding.empty() ? graphs : holding;
}

} // namespace

CFillGraph* OrderFillGraphs(FillGraphList& graphs, FillGraphList& out, const CPoint2D& entry, const CPoint2D& exit)
{
    if (graphs.empty())
        return nullptr;
    // The graph whose regions come nearest each point, the first of equals; where the same graphs are looked
    // among for both points, their chains are walked once for the two.
    ChainPositions positions;
    const auto nearestGraphs = [&positions](const FillGraphList& among, const std::vector<CPoint2D>& points) {
        std::vector<CFillGraph*> best(points.size(), nullptr);
        std::vector<double> bestDistance(points.size(), CFillGraph::kUnset);
        for (CFillGraph* g : among)
            for (const auto& r : g->Regions()) {
                // A region whose box lies beyond the nearest so far, for every point, by more than a rounding
                // holds no nearer chain; one without a box is measured, and refused there.
                const ChainPositions::Chains& chains = positions.Of(*r, *g);
                bool mayBeNearer = chains.left.empty() || chains.right.empty();
                for (std::size_t i = 0; i < points.size() && !mayBeNearer; ++i)
                    mayBeNearer = bestDistance[i] == CFillGraph::kUnset
                        || chains.LeastDistanceTo(points[i]) <= bestDistance[i] + kRoundingOfNearest;
                if (!mayBeNearer)
                    continue;
                const std::vector<double> distances = DistancesToChains(chains, points);
                for (std::size_t i = 0; i < points.size(); ++i)
                    if (distances[i] < bestDistance[i]) {
                        bestDistance[i] = distances[i];
                        best[i] = g;
                    }
            }
        return best;
    };
    const FillGraphList entryAmong = PiecesHoldingPoint(graphs, entry);
    const FillGraphList exitAmong = PiecesHoldingPoint(graphs, exit);
    CFillGraph* entryGraph = nullptr;
    CFillGraph* exitGraph = nullptr;
    if (entryAmong == exitAmong) {
        const std::vector<CFillGraph*> nearest = nearestGraphs(entryAmong, {entry, exit});
        entryGraph = nearest[0];
        exitGraph = nearest[1];
    } else {
        entryGraph = nearestGraphs(entryAmong, {entry})[0];
        exitGraph = nearestGraphs(exitAmong, {exit})[0];
    }
    if (!entryGraph)
        return nullptr;
    ConnectGraphs(graphs, positions);
    if (entryGraph != exitGraph && exitGraph) {
        FindGraphPath(entryGraph, exitGraph, out);
    } else {
        out.push_back(entryGraph);
    }
    for (CFillGraph* g : out)
        g->selected = 1;
    if (out.empty())
        return nullptr;
    out.front()->entryPoint = entry;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        CFillGraph* g = out[i];
        CFillGraph* h = out[i + 1];
        // The needle goes over from one piece to the next by their first link, unless its two ends lie farther
        // apart than a stitch or a travel step: a splice's tags can also link the two sides far apart, as the two
        // ends of a splice along the rows across the shape. Then the nearest link is taken.
        const double step = g->LongestStep();
        double chosen = std::numeric_limits<double>::max();
        for (const ConnectedGraphStruct& c : g->connectedGraphs) {
            if (c.graph != h)
                continue;
            const CPoint2D here = g->GraphPointToDesign(c.here, nullptr);
            const CPoint2D there = h->GraphPointToDesign(c.there, nullptr);
            const double d = here.Distance(there);
            if (chosen <= step || d >= chosen)
                continue;
            chosen = d;
            g->exitPoint = here;
            h->entryPoint = there;
        }
    }
    out.back()->exitPoint = exit;
    return out.front();
}

namespace {

/// What the pass does for a graph just before stitching it: the automatic stitch type follows the graph's width,
/// and a graph that is not an underlay is prepared again with what was chosen.
void ChooseAndPrepare(CFillGraph& g, CSGFillInformation* request, CStitchFill* output, CSGFillEffects* effects,
    const PrepareGraph& prepare)
{
    if (request)
        request->CalcAutoStitchType(g.GetRepresentativeWidth());
    if (g.underlay)
        return;
    if (prepare)
        prepare(g);
    else
        g.Prepare(output, request, effects);
}

} // namespace

void StitchFillGraphs(const FillGraphList& graphs, CSGFillInformation* request, CStitchFill* output,
    CSGFillEffects* effects, const PrepareGraph& prepare)
{
    CFillGraph* previous = nullptr;
    for (CFillGraph* g : graphs) {
        g->previousPiece = previous;
        ChooseAndPrepare(*g, request, output, effects, prepare);
        g->Stitch(output, request, effects);
        g->previousPiece = nullptr;
        previous = g;
    }
}

void PrepareFillGraphsInOrder(const FillGraphList& graphs, CSGFillInformation* request, CStitchFill* output,
    CSGFillEffects* effects, const PrepareGraph& prepare)
{
    CFillGraph* previous = nullptr;
    for (CFillGraph* g : graphs) {
        g->previousPiece = previous;
        ChooseAndPrepare(*g, request, output, effects, prepare);
        g->previousPiece = nullptr;
        previous = g;
    }
}

namespace {

/// Takes the region's outline and the whole-unit bounds round it, with a unit to spare on each side.
std::unique_ptr<ContainmentBands> TakeRegionBounds(CGraphRegion& region, CFillGraph& graph)
{
    auto bands = std::make_unique<ContainmentBands>();
    bands->bandOutline = graph.RegionOutline(region);
    const std::vector<CPoint2D>& outline = bands->bandOutline;
    if (outline.empty())
        return bands;
    int left = static_cast<int>(outline.front().x);
    int right = left;
    int top = static_cast<int>(outline.front().y);
    int bottom = top;
    for (const CPoint2D& q : outline) {
        if (q.x < left)
            left = static_cast<int>(std::floor(q.x)) - 1;
        if (q.x > right)
            right = static_cast<int>(std::ceil(q.x)) + 1;
        if (q.y < top)
            top = static_cast<int>(std::floor(q.y)) - 1;
        if (q.y > bottom)
            bottom = static_cast<int>(std::ceil(q.y)) + 1;
    }
    bands->boundsLeft = left - 1;
    bands->boundsTop = top - 1;
    bands->boundsRight = right + 1;
    bands->boundsBottom = bottom + 1;
    return bands;
}

int BandOf(const ContainmentBands& bands, double y)
{
    return static_cast<int>(std::floor((y - bands.boundsTop) / kBandHeight));
}

/// Sorts the kept outline's segments into the bands, each into the bands it spans and one more on either side.
void MakeRegionBands(ContainmentBands& bands)
{
    const std::vector<CPoint2D> outline = std::move(bands.bandOutline);
    bands.bandOutline = {};
    const int count = static_cast<int>((bands.boundsBottom - bands.boundsTop) / kBandHeight) + 1;
    const auto bandsOf = [&bands, count](const CPoint2D& a, const CPoint2D& b) {
        const int lo = std::max(0, std::min(BandOf(bands, a.y), BandOf(bands, b.y)) - 1);
        const int hi = std::min(count - 1, std::max(BandOf(bands, a.y), BandOf(bands, b.y)) + 1);
        return std::pair{lo, hi};
    };
    std::vector<std::size_t>& starts = bands.bandStarts;
    starts.assign(static_cast<std::size_t>(count) + 1, 0);
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const auto [lo, hi] = bandsOf(outline[i - 1], outline[i]);
        for (int band = lo; band <= hi; ++band)
            ++starts[static_cast<std::size_t>(band) + 1];
    }
    for (std::size_t band = 1; band < starts.size(); ++band)
        starts[band] += starts[band - 1];
    bands.edgeBands.resize(starts.back());
    std::vector<std::size_t> filled(starts.begin(), starts.end() - 1);
    for (std::size_t i = 1; i < outline.size(); ++i) {
        const auto [lo, hi] = bandsOf(outline[i - 1], outline[i]);
        for (int band = lo; band <= hi; ++band)
            bands.edgeBands[filled[static_cast<std::size_t>(band)]++] = {outline[i - 1], outline[i]};
    }
}

} // namespace

int RegionContainsPoint(CGraphRegion& region, CFillGraph& graph, const CPoint2D& p, double tolerance)
{
    if (!region.bands)
        region.bands = TakeRegionBounds(region, graph);
    ContainmentBands& bands = *region.bands;
    // The bounds stand a unit off the outline: beyond them by the tolerance, no segment lies within it, and the
    // ray from the point crosses the outline as often up as down, or not at all.
    const double reach = std::max(tolerance, 0.0);
    if (p.x < bands.boundsLeft - reach || p.x > bands.boundsRight + reach)
        return 0;
    if (bands.bandStarts.empty()) {
        if (bands.bandOutline.empty())
            return 0;
        MakeRegionBands(bands);
    }
    const int band = BandOf(bands, p.y);
    if (band < 0 || band + 1 >= static_cast<int>(bands.bandStarts.size()))
        return 0;
    int sum = 0;
    const auto first = static_cast<std::ptrdiff_t>(bands.bandStarts[static_cast<std::size_t>(band)]);
    const auto last = static_cast<std::ptrdiff_t>(bands.bandStarts[static_cast<std::size_t>(band) + 1]);
    for (auto e = bands.edgeBands.begin() + first; e != bands.edgeBands.begin() + last; ++e) {
        const CPoint2D& a = e->from;
        const CPoint2D& b = e->to;
        if (a.y != b.y)
            sum += CrossingSign(a, b, p);
        if (tolerance > 0.0 && DistanceFromSegment(a, b, p) < tolerance)
            return 1;
    }
    return sum;
}

bool GraphContainsPoint(CFillGraph& graph, double x, double y, double tolerance)
{
    for (const auto& r : graph.Regions())
        if (RegionContainsPoint(*r, graph, {x, y}, tolerance) != 0)
            return true;
    return false;
}

} // namespace corvantia
