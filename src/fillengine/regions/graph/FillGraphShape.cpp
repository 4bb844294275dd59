#include "fillengine/regions/graph/FillGraph.h"

#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/segments/SegmentRegion.h"
#include "fillengine/result/StitchFill.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace corvantia {

// A straight stitch between two needle points inside the shape can cut across a bend of the outline: strips
// between direction lines map onto the shape only approximately and reach a little past the rounded side of a
// wave or the tip of a narrow notch, and a zigzag leg joins the end of a row to the far end of the next, which
// may lie in a neighbouring region beyond the inner corner where a comb's tooth meets its base. Such a stitch is
// taken round the outline point at the bend, which the way inside the shape has to pass, so that no thread lies
// outside.

namespace {

/// A stitch may pass this far outside the outline before it is taken round the bend.
constexpr double kShapeStray = 0.5;
/// Bends within bends are followed this deep.
constexpr int kMostBendDepth = 8;
/// A stitch end this close outside the outline counts as lying on it; inside, only one this close.
constexpr double kEndOnOutline = 1.0;
constexpr double kEndTouching = 0.01;
/// The stretch of a stitch outside the outline is measured at points this far apart.
constexpr double kStraySampleStep = 0.25;
/// A straight way over two pieces is tested for lying on them at points this far apart.
constexpr double kPieceSampleStep = 1.0;

/// The outline points passed between two crossings of one outline, the shorter way round, by their index in the
/// outline, with the length of that way from crossing to crossing. A way is followed no farther than `longest`:
/// one longer is given as empty, with the largest length.
std::vector<int> WayBetween(const std::vector<CPoint2D>& outline, const CRegionOutlineIndex::Crossing& first,
    const CPoint2D& firstAt, const CRegionOutlineIndex::Crossing& second, const CPoint2D& secondAt, double longest,
    double& length)
{
    const int edges = static_cast<int>(outline.size()) - 1;
    const auto index = [edges](int i) { return ((i % edges) + edges) % edges; };
    const auto walk = [&](int step) {
        std::vector<int> way;
        double walked = 0.0;
        CPoint2D at = firstAt;
        // Forward from the first crossing, the first point passed ends its segment; backward, it starts it.
        int i = step > 0 ? first.edge + 1 : first.edge;
        const int end = step > 0 ? second.edge + 1 : second.edge;
        for (int n = 0; n < edges && ((i - end) % edges + edges) % edges != 0; ++n, i += step) {
            const CPoint2D& next = outline[static_cast<std::size_t>(index(i))];
            walked += at.Distance(next);
            if (walked > longest) {
                length = std::numeric_limits<double>::max();
                return std::vector<int>{};
            }
            at = next;
            way.push_back(index(i));
        }
        length = walked + at.Distance(secondAt);
        return way;
    };
    double forwardLength = 0.0;
    std::vector<int> forward = walk(1);
    forwardLength = length;
    std::vector<int> backward = walk(-1);
    if (forwardLength <= length) {
        length = forwardLength;
        return forward;
    }
    return backward;
}

/// How far the way's points lie from the straight piece between two crossings at most. The way joins the piece's
/// ends, so the piece lies no farther from the way than this.
double WayFromPiece(const std::vector<CPoint2D>& way, const CPoint2D& from, const CPoint2D& to)
{
    double farthest = 0.0;
    CPoint2D foot;
    for (const CPoint2D& p : way)
        farthest = std::max(farthest, PointToSegmentDistance(from, to, p, foot));
    return farthest;
}

/// How far the straight piece between two crossings lies from the way round along the outline at most.
double StrayFromWay(const CPoint2D& from, const CPoint2D& to, const std::vector<CPoint2D>& way)
{
    std::vector<CPoint2D> polyline{from};
    polyline.insert(polyline.end(), way.begin(), way.end());
    polyline.push_back(to);
    const int samples = static_cast<int>(from.Distance(to) / kStraySampleStep) + 1;
    double farthest = 0.0;
    for (int k = 1; k < samples; ++k) {
        const CPoint2D p = from + (to - from) * (static_cast<double>(k) / samples);
        double nearest = std::numeric_limits<double>::max();
        CPoint2D foot;
        for (std::size_t i = 1; i < polyline.size(); ++i)
            nearest = std::min(nearest, PointToSegmentDistance(polyline[i - 1], polyline[i], p, foot));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

/// The outline point of the way farthest from the straight line from `from` to `to`: the bend that the way inside
/// the shape passes.
CPoint2D FarthestFromLine(const std::vector<CPoint2D>& way, const CPoint2D& from, const CPoint2D& to)
{
    const CPoint2D d = to - from;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    CPoint2D best = way.front();
    double bestDistance = -1.0;
    for (const CPoint2D& p : way) {
        const CPoint2D w = p - from;
        const double distance = std::abs(w.x * d.y - w.y * d.x) / length;
        if (distance > bestDistance) {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

/// Whether the straight piece keeps on the outline, a rounding off it at most, as along a seam of no width where
/// a hole's side lies on the outer side.
bool RunsAlongOutline(const CRegionOutlineIndex& index, const CPoint2D& from, const CPoint2D& to)
{
    const int samples = static_cast<int>(from.Distance(to) / kStraySampleStep) + 1;
    for (int k = 0; k <= samples; ++k)
        if (!index.NearestSegment(from + (to - from) * (static_cast<double>(k) / samples), kEndTouching, 0.0))
            return false;
    return true;
}

} // namespace

COutlineRegion* CFillGraph::ShapeRegion() const
{
    return curve && curve->source ? curve->source : shape;
}

const CRegionOutlineIndex* CFillGraph::ShapeIndex()
{
    COutlineRegion* region = ShapeRegion();
    if (!region)
        return nullptr;
    if (!m_shapeIndex) {
        std::vector<std::vector<CPoint2D>> rings;
        m_shapeOnSplice.clear();
        for (CRegionPoint* first : region->outlines) {
            std::vector<CPoint2D> ring;
            std::vector<bool> onSplice;
            COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) {
                ring.push_back(p->position);
                onSplice.push_back(p->attributeA != 0);
            });
            ring.push_back(ring.front());
            rings.push_back(std::move(ring));
            m_shapeOnSplice.push_back(std::move(onSplice));
        }
        m_shapeIndex = std::make_unique<CRegionOutlineIndex>(std::move(rings));
    }
    return m_shapeIndex.get();
}

void CFillGraph::AppendBends(const CPoint2D& from, const CPoint2D& to, int depth, std::vector<CPoint2D>& bends)
{
    const double length = from.Distance(to);
    if (depth >= kMostBendDepth || length == 0.0)
        return;
    const CRegionOutlineIndex& index = *ShapeIndex();
    std::vector<CRegionOutlineIndex::Crossing> crossings = index.Crossings(from, to);
    // A stitch that crosses no outline between its ends lies wholly on one side of it; inside, nothing bends it.
    if (crossings.empty() && ShapeRegion()->ContainsPoint((from + to) * 0.5) != 0)
        return;
    // An end on the outline, or a little outside it, starts or ends the stretch outside: row ends lie on the
    // outline, and whether they count as inside is a matter of rounding.
    const auto reachFrom
        = [&](const CPoint2D& end) { return ShapeRegion()->ContainsPoint(end) == 0 ? kEndOnOutline : kEndTouching; };
    // A row reaches past the splice into the next piece by the overlap: a stitch from the piece to an end
    // there lies over that piece, and its stretch outside this one ends where it passes the splice. Without that
    // end a stitch that leaves through the outline, as past a point where the outline crosses itself on the
    // splice, and ends over the next piece would count as crossing the outline once and never be taken round.
    const auto endOnOutline = [&](const CPoint2D& end, const CPoint2D& other, double t) {
        auto near = index.NearestSegment(end, reachFrom(end), t);
        const bool fromInside
            = ShapeRegion()->ContainsPoint(other) != 0 || index.NearestSegment(other, kShapeStray, 1.0 - t);
        if (near || SpliceOverlap <= 0.0 || ShapeRegion()->ContainsPoint(end) != 0 || !fromInside)
            return near;
        near = index.NearestSegment(end, SpliceOverlap + kEndOnOutline, t);
        if (near) {
            const std::vector<bool>& onSplice = m_shapeOnSplice[static_cast<std::size_t>(near->outline)];
            const auto spliced = [&onSplice](int i) { return onSplice[static_cast<std::size_t>(i) % onSplice.size()]; };
            if (!spliced(near->edge) || !spliced(near->edge + 1))
                near.reset();
        }
        return near;
    };
    auto fromOnOutline = endOnOutline(from, to, 0.0);
    auto toOnOutline = endOnOutline(to, from, 1.0);
    // An end where regions meet, as the point where two holes touch on a splice, lies on the outline of each. It
    // is taken on the region of the other end where it lies on that one too: a stitch between two points of one
    // region's outline that leaves the region is taken round that outline, not passed over as running from one
    // region to another.
    if (fromOnOutline && toOnOutline && fromOnOutline->outline != toOnOutline->outline) {
        if (const auto shared = index.NearestSegmentOf(fromOnOutline->outline, to, reachFrom(to), 1.0))
            toOnOutline = shared;
        else if (const auto other = index.NearestSegmentOf(toOnOutline->outline, from, reachFrom(from), 0.0))
            fromOnOutline = other;
    }
    if (fromOnOutline)
        crossings.insert(crossings.begin(), *fromOnOutline);
    if (toOnOutline)
        crossings.push_back(*toOnOutline);
    double worst = kShapeStray;
    std::optional<CPoint2D> bend;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        const auto& out = crossings[k];
        const auto& in = crossings[k + 1];
        const CPoint2D outAt = from + (to - from) * out.t;
        const CPoint2D inAt = from + (to - from) * in.t;
        if (out.outline != in.outline || ShapeRegion()->ContainsPoint((outAt + inAt) * 0.5) != 0)
            continue;
        // No point of a piece lies farther from the way round than from the nearer of its ends, which the way
        // joins: a piece this short strays too little to be taken round.
        if (outAt.Distance(inAt) <= 2.0 * kShapeStray)
            continue;
        double wayLength = 0.0;
        const double longest = longestWayRound * length;
        const std::vector<CPoint2D>& outline = index.Outline(out.outline);
        const std::vector<int> wayPoints = WayBetween(outline, out, outAt, in, inAt, longest, wayLength);
        // Along a splice the fill goes on in the next piece, which the piece's rows overlap on purpose: a stitch
        // past it lies over that piece, not outside the shape. Where the stitch passes through the outline
        // itself, rather than ending on it, it passes there from or onto the bare fabric, as beside the point
        // where a shape cut through it crosses or touches itself: only a passage through the splice counts.
        const std::vector<bool>& onSplice = m_shapeOnSplice[static_cast<std::size_t>(out.outline)];
        const auto spliced = [&onSplice](int i) { return onSplice[static_cast<std::size_t>(i) % onSplice.size()]; };
        const auto throughSplice
            = [&spliced](const CRegionOutlineIndex::Crossing& c) { return spliced(c.edge) && spliced(c.edge + 1); };
        const bool outAtEnd = fromOnOutline && k == 0;
        const bool inAtEnd = toOnOutline && k + 2 == crossings.size();
        if ((outAtEnd || throughSplice(out)) && (inAtEnd || throughSplice(in))
            && std::all_of(wayPoints.begin(), wayPoints.end(), spliced))
            continue;
        std::vector<CPoint2D> way;
        for (const int i : wayPoints)
            way.push_back(outline[static_cast<std::size_t>(i)]);
        if (wayLength > longest || WayFromPiece(way, outAt, inAt) <= worst)
            continue;
        // A piece that keeps on the outline, as along a seam where the shape has no width, strays nowhere. It is
        // sampled along its whole length, as every stitch of a row that lies on a side of the shape would be, so
        // this test comes after the cheaper ones.
        if (RunsAlongOutline(index, outAt, inAt))
            continue;
        const double stray = StrayFromWay(outAt, inAt, way);
        if (stray > worst) {
            worst = stray;
            bend = FarthestFromLine(way, from, to);
        }
    }
    if (!bend || *bend == from || *bend == to)
        return;
    AppendBends(from, *bend, depth + 1, bends);
    bends.push_back(*bend);
    AppendBends(*bend, to, depth + 1, bends);
}

std::vector<CPoint2D> CFillGraph::BendsWithinShape(const CPoint2D& from, const CPoint2D& to)
{
    std::vector<CPoint2D> bends;
    if (const CRegionOutlineIndex* index = ShapeIndex(); index && !index->Empty())
        AppendBends(from, to, 0, bends);
    return bends;
}

std::optional<CPoint2D> CFillGraph::NearestShapePoint(const CPoint2D& p)
{
    const CRegionOutlineIndex* index = ShapeIndex();
    if (!index || index->Empty())
        return std::nullopt;
    if (ShapeRegion()->ContainsPoint(p) != 0)
        return p;
    // No outline point lies farther than any one of them.
    const double reach = p.Distance(index->Outline(0).front()) + 1.0;
    const auto nearest = index->NearestSegment(p, reach, 0.0);
    if (!nearest)
        return std::nullopt;
    const std::vector<CPoint2D>& ring = index->Outline(nearest->outline);
    const auto edge = static_cast<std::size_t>(nearest->edge);
    CPoint2D foot;
    PointToSegmentDistance(ring[edge], ring[edge + 1], p, foot);
    return foot;
}

std::optional<CPoint2D> CFillGraph::NearestMeetingPoint(CFillGraph& other, const CPoint2D& p)
{
    const CRegionOutlineIndex* index = ShapeIndex();
    if (!index || index->Empty())
        return std::nullopt;
    std::optional<CPoint2D> nearest;
    for (std::size_t o = 0; o < m_shapeOnSplice.size(); ++o) {
        const std::vector<CPoint2D>& ring = index->Outline(static_cast<int>(o));
        for (std::size_t i = 0; i < m_shapeOnSplice[o].size(); ++i) {
            const CPoint2D& q = ring[i];
            if (!m_shapeOnSplice[o][i] || (nearest && nearest->Distance(p) <= q.Distance(p)))
                continue;
            if (const auto there = other.NearestShapePoint(q); there && there->Distance(q) <= kEndOnOutline)
                nearest = q;
        }
    }
    return nearest;
}

bool CFillGraph::StraightWithinShape(const CPoint2D& from, const CPoint2D& to)
{
    const CRegionOutlineIndex* index = ShapeIndex();
    if (!index || index->Empty())
        return false;
    // Between two crossings of the outline the stitch lies wholly on one side of it. An end on the outline, or a
    // rounding outside it, makes a piece outside too short to count.
    std::vector<double> cuts{0.0};
    for (const CRegionOutlineIndex::Crossing& crossing : index->Crossings(from, to))
        cuts.push_back(crossing.t);
    cuts.push_back(1.0);
    const double length = from.Distance(to);
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        if ((cuts[k] - cuts[k - 1]) * length <= 2.0 * kShapeStray)
            continue;
        if (ShapeRegion()->ContainsPoint(from + (to - from) * (0.5 * (cuts[k - 1] + cuts[k]))) == 0)
            return false;
    }
    return true;
}

bool CFillGraph::StraightWithinPieces(CFillGraph& other, const CPoint2D& from, const CPoint2D& to)
{
    // The pieces the way may pass over: the two it joins and those joined to either across a splice, as the
    // piece beyond a corner where the shape touches itself, which a row of the first reaches into by the overlap.
    std::vector<const CRegionOutlineIndex*> pieces;
    const auto add = [&pieces](CFillGraph& graph) {
        const CRegionOutlineIndex* index = graph.ShapeIndex();
        if (index && !index->Empty() && std::find(pieces.begin(), pieces.end(), index) == pieces.end())
            pieces.push_back(index);
    };
    for (CFillGraph* graph : {this, &other}) {
        add(*graph);
        for (const ConnectedGraphStruct& joined : graph->connectedGraphs)
            if (joined.graph)
                add(*joined.graph);
    }
    const int samples = static_cast<int>(from.Distance(to) / kPieceSampleStep) + 1;
    for (int k = 0; k <= samples; ++k) {
        const CPoint2D p = from + (to - from) * (static_cast<double>(k) / samples);
        if (std::none_of(pieces.begin(), pieces.end(),
                [&p](const CRegionOutlineIndex* piece) { return piece->Outside(p, 1.0) <= kShapeStray; }))
            return false;
    }
    return true;
}

bool CFillGraph::CrossesGap(const CPoint2D& from, const CPoint2D& to)
{
    const CRegionOutlineIndex* index = ShapeIndex();
    return index && !index->Empty() && !StraightWithinShape(from, to) && BendsWithinShape(from, to).empty();
}

int CFillGraph::WriteWithinShape(const CPoint2D& p, int flag1, int flag2)
{
    double x = 0.0;
    double y = 0.0;
    if (output->GetLastStitch(x, y)) {
        const std::vector<CPoint2D> bends = BendsWithinShape({x, y}, p);
        // A step of a way round whose needle still stands where the way set out, a stitch there having been too
        // short to sew, would be taken round the same bends again, and so on without end: it goes to them
        // straight.
        const bool stillAtWayStart = m_wayRoundFrom && *m_wayRoundFrom == CPoint2D(x, y);
        if (waysRoundInSteps && !bends.empty() && !stillAtWayStart)
            TravelRoundBends({x, y}, bends, p);
        else
            for (const CPoint2D& bend : bends)
                output->WriteStitch(bend.x, bend.y, wayPointCode, 0);
    }
    const int count = output->NumberOfStitches();
    const int result = output->WriteStitch(p.x, p.y, flag1, flag2);
    if (result != 0 && output->NumberOfStitches() == count)
        BendMovedStitch();
    return result;
}

int CFillGraph::WriteWayTo(const CPoint2D& p)
{
    double x = 0.0;
    double y = 0.0;
    if (!output->GetLastStitch(x, y))
        return WriteWithinShape(p, 0, 0);
    // The needle comes back through the piece it has just sewn: wherever the outline offers a way round a bend,
    // that is its way however long, as down one side of a notch and up the other rather than over it. Only a way
    // with none crosses a gap between separate parts. So does a way to a join point beyond this piece, however
    // short: from the middle of a comb's tooth to the middle of the gap's floor beside it, where the base's piece
    // meets the tooth's, it would cut across the tooth's lower corner.
    const TravelWaysRound waysRound(*this);
    const CPoint2D from(x, y);
    if (!CrossesGap(from, p)) {
        if (p.Distance(from) <= TravelLength)
            return WriteWithinShape(p, 0, 0);
        // Within the shape the way is a move from the graph sewn into this one, which is laid in stitches no longer
        // than the travel or the stitch length, whichever is longer, and never longer than the output allows.
        const LongestStitchWithin longest(*output, LongestStep());
        return WriteWithinShape(p, 0, 0);
    }
    // The needle first travels inside to the outline's point nearest to where it is going, so that the stitch
    // across the gap is no longer than the gap.
    if (const auto leave = NearestShapePoint(p);
        leave && leave->Distance(p) > kShapeStray && leave->Distance(p) < from.Distance(p)) {
        TravelRoundBends(from, BendsWithinShape(from, *leave), *leave);
        output->WriteStitch(leave->x, leave->y, 0, 0);
    }
    return output->WriteStitch(p.x, p.y, 0, 0);
}

void CFillGraph::BendMovedStitch()
{
    // A stitch too short to keep moved the last stitch onto its own end. The stitch into the moved one was
    // taken round the shape's bends for where it ended before, and may now cut across a corner beside it.
    const int count = output->NumberOfStitches();
    if (count < 2)
        return;
    CPoint2D before;
    CPoint2D moved;
    int beforeFlag = 0;
    int movedFlag = 0;
    output->GetStitch(count - 2, before.x, before.y, beforeFlag);
    output->GetStitch(count - 1, moved.x, moved.y, movedFlag);
    const std::vector<CPoint2D> bends = BendsWithinShape(before, moved);
    if (bends.empty())
        return;
    // The moved stitch is dropped where it lies too near the last bend to be kept: the bend lies on the outline
    // beside it, and moving the bend onto it would cut the corner again.
    output->DeleteLastStitch();
    for (const CPoint2D& bend : bends)
        output->WriteStitch(bend.x, bend.y, wayPointCode, 0);
    output->WriteStitch(moved.x, moved.y, movedFlag, CStitchFill::kDropShort);
}

} // namespace corvantia
