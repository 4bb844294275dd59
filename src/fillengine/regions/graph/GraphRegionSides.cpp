/*
 * Answers where the two sides of a graph region run: the point of a side at a given height, the
 * ends of a row, a side's angle, its inset by a margin, and sampled stretches of it. A side is a
 * chain of points ascending in y, and a height beyond the region's end is either held at the
 * chain's end or passed on to a neighbouring region, a choice SidePointAt makes. A region keeps
 * one cursor per side that these lookups move, so neighbouring heights are found quickly, but
 * asking changes state. The row and sampling methods find points in graph coordinates first and
 * map them through CFillGraph last.
 */
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/graph/GraphRegion.h"

#include "fillengine/lines/StitchLine.h"
#include "fillengine/plane/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace corvantia {

namespace {

// Smallest rise, over the one-unit step BoundaryAngle takes, at which a side still counts as
// sloping rather than level.
constexpr double kLevelSide = 0.00001;
/// Nearest points closer than this to a segment end take that end's height.
constexpr double kAtSegmentEnd = 0.01;

/// The neighbour across one end whose corners lie nearest to the cached corner positions.
CGraphRegion* NearestNeighbour(
    const NeighbourRegions& neighbours, bool below, bool leftSide, double cache, double otherCache)
{
    CGraphRegion* best = nullptr;
    // kUnset serves as the starting distance, so a neighbour is taken only when its distance is
    // below it. On equal distances the earlier one in the list stays.
    double bestDistance = CGraphRegion::kUnset;
    for (CGraphRegion* n : neighbours) {
        // Neighbours below touch this region with their top corners, neighbours above with their
        // bottom ones. The near corner is on the asked side, the far one opposite.
        const CVertex* near
            = below ? (leftSide ? n->topLeft : n->topRight) : (leftSide ? n->bottomLeft : n->bottomRight);
        const CVertex* far
            = below ? (leftSide ? n->topRight : n->topLeft) : (leftSide ? n->bottomRight : n->bottomLeft);
        // A neighbour lacking either corner cannot be measured. If that holds for all of them the
        // result is null, and NeighbourSidePointAt falls back to the outermost neighbour.
        if (!near || !far)
            continue;
        double distance = std::abs(near->position.x - cache);
        // With cached corners at 10 and 30, a neighbour with corners at 12 and 29 scores 2 + 1 = 3
        // and beats one at 10 and 50, which scores 20.
        if (otherCache != CGraphRegion::kUnset)
            distance += std::abs(far->position.x - otherCache);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = n;
        }
    }
    return best;
}

/// The index of the chain point at or below y, the first when y lies below every point, found from the cursor's
/// index by steps that double: as the chain ascends, the point a walk from the cursor stops at.
int ChainIndexAt(const std::vector<CGraphPoint>& chain, int cursor, double y)
{
    const int last = static_cast<int>(chain.size()) - 1;
    const auto at = [&chain](int i) { return chain[static_cast<std::size_t>(i)].y; };
    const auto below = [y](const CGraphPoint& p) { return y < p.y; };
    int low = cursor;
    int high = cursor + 1;
    if (cursor > 0 && y < at(cursor)) {
        // The point lies in [low, high) with y below the point at high.
        high = cursor;
        // Steps back from the original cursor by 1, 2, 4 and so on, keeping y below the point at
        // high. With heights 0, 10, 20, 30, 40, 50, the cursor at 5 and y = 15, low goes 4, 3, 1
        // and high ends at 3.
        for (int step = 1; low > 0 && y < at(low); step *= 2) {
            high = low;
            low = std::max(0, cursor - step);
        }
    } else if (cursor < last && y >= at(cursor + 1)) {
        // The point lies in [low, high) with y at or above the point at low.
        low = cursor + 1;
        for (int step = 2; cursor + step <= last && y >= at(cursor + step); step *= 2)
            low = cursor + step;
        // The first step that failed lies twice as far from the cursor as low, or past the chain's
        // end, so the search has to reach one beyond it. With the same heights, cursor 0 and y =
        // 35, low is 2 and high is 5, and the search yields index 3.
        high = std::min(last + 1, low + (low - cursor) + 1);
    } else {
        return cursor;
    }
    const auto first = chain.begin() + low;
    const auto end = chain.begin() + high;
    // Finds the first point above y; the one before it is the answer, and of several points at one
    // height that is the last. The comparator ignores its first argument because the captured test
    // already holds y.
    const auto above = std::upper_bound(first, end, y, [&below](double, const CGraphPoint& p) { return below(p); });
    return std::max(0, low + static_cast<int>(above - first) - 1);
}

} // namespace

CGraphRegion::~CGraphRegion() = default;

// Measures to the endless line through a and b, not to the segment: t is not held to 0..1, so the
// foot may lie outside a and b. For a = (0, 0), b = (10, 0) and p = (15, 5), t is 1.5, the foot
// (15, 0) and the distance 5. If a and b coincide, that point is the foot.
double PointLineDistance(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, CPoint2D& foot)
{
    const CPoint2D d = b - a;
    const double lengthSquared = d.x * d.x + d.y * d.y;
    if (lengthSquared == 0.0) {
        foot = a;
        return p.Distance(a);
    }
    const double t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lengthSquared;
    foot = a + d * t;
    return p.Distance(foot);
}

// Interpolates x on the chain piece that holds y and leaves the cursor there for the next
// question. The key, if wanted, is that of the piece's lower point. Beyond the chain's ends the
// returned y can differ from the y asked for, so callers must not assume the two match. An empty
// chain throws.
CPoint2D CGraphRegion::ChainPointAt(const std::vector<CGraphPoint>& chain, int& cursor, double y, int* key) const
{
    if (chain.empty())
        throw std::out_of_range("graph region chain is empty");
    const int last = static_cast<int>(chain.size()) - 1;
    // The cursor may be out of range for this chain, and the indexing below relies on it being
    // valid.
    cursor = std::clamp(cursor, 0, last);
    // Most questions fall on the piece the cursor stands on, strictly above the chain's first point.
    if (cursor < last) {
        const CGraphPoint& a = chain[static_cast<std::size_t>(cursor)];
        const CGraphPoint& b = chain[static_cast<std::size_t>(cursor) + 1];
        // The strict y < b.y also keeps the division below from being by zero. With a = (2, 10), b
        // = (6, 20) and y = 15 the result is (4, 15). The first point's own height goes on to the
        // end handling further down.
        if (a.y <= y && y < b.y && (cursor > 0 || a.y < y)) {
            if (key)
                *key = a.objectKey;
            return {a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y};
        }
    }
    cursor = ChainIndexAt(chain, cursor, y);
    const CGraphPoint& a = chain[static_cast<std::size_t>(cursor)];
    if (key)
        *key = a.objectKey;
    // Above the last point a positive extension carries the side straight up at the same x, by at
    // most that much; otherwise the last point itself is returned. With the last point at y = 100
    // and an extension of 4, asking for 110 gives 104.
    if (cursor == last && y >= a.y)
        return topExtension > 0 ? CPoint2D(a.x, std::min(y, a.y + topExtension)) : CPoint2D(a);
    if (cursor == 0 && y <= a.y)
        return bottomExtension > 0 ? CPoint2D(a.x, std::max(y, a.y - bottomExtension)) : CPoint2D(a);
    const CGraphPoint& b = chain[static_cast<std::size_t>(cursor) + 1];
    if (b.y == a.y)
        return {a.x, y};
    return {a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y};
}

// Chooses between this region's own chain and a neighbour's side. The corner vertices set the
// limits where they exist; without one, the chain's end does, so that chain must not be empty.
// With continueFlag set, a height past an end goes to a neighbour whenever there is one.
CPoint2D CGraphRegion::SidePointAt(bool left, double y, int* key, bool continueFlag)
{
    const CVertex* bottomCorner = left ? bottomLeft : bottomRight;
    const CVertex* topCorner = left ? topLeft : topRight;
    const double bottomY = bottomCorner ? bottomCorner->position.y : (left ? leftChain : rightChain).front().y;
    const double topY = topCorner ? topCorner->position.y : (left ? leftChain : rightChain).back().y;

    const bool goBelow
        = y < bottomY && !regionsBelow.empty() && (bottomExtension < 0 || downwardContinuation < 0 || continueFlag);
    const bool goAbove
        = !goBelow && y > topY && !regionsAbove.empty() && (topExtension > 0 || upwardContinuation > 0 || continueFlag);
    if (goBelow || goAbove)
        return NeighbourSidePointAt(left, goBelow, y, key, continueFlag);
    return ChainPointAt(left ? leftChain : rightChain, left ? leftCursor : rightCursor, y, key);
}

// Relies on the neighbour list running from left to right: the first continues the left side, the
// last the right. It must not be called with an empty list, which SidePointAt ensures.
CPoint2D CGraphRegion::NeighbourSidePointAt(bool left, bool goBelow, double y, int* key, bool continueFlag)
{
    const auto& neighbours = goBelow ? regionsBelow : regionsAbove;
    CGraphRegion* edgeNeighbour = left ? neighbours.front() : neighbours.back();
    const double cache
        = goBelow ? (left ? bottomCornerX : secondBottomCornerX) : (left ? topCornerX : secondTopCornerX);
    const double otherCache
        = goBelow ? (left ? secondBottomCornerX : bottomCornerX) : (left ? secondTopCornerX : topCornerX);
    // The flag is handed on, so the side can be followed through several regions in turn until one
    // holds y or has no further neighbour.
    if (continueFlag)
        return edgeNeighbour->SidePointAt(left, y, key, true);
    if (cache == kUnset)
        return edgeNeighbour->SidePointAt(left, y, key, false);
    // With cached corner positions the side is drawn inside the neighbour that fits them best,
    // which need not be the outermost one.
    CGraphRegion* n = NearestNeighbour(neighbours, goBelow, left, cache, otherCache);
    if (!n)
        n = edgeNeighbour;
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    const CPoint2D nl = n->LeftPointAt(y, &leftKey, false);
    const CPoint2D nr = n->RightPointAt(y, &rightKey, false);
    const CVertex* corner = goBelow ? (left ? bottomLeft : bottomRight) : (left ? topLeft : topRight);
    const int extension = goBelow ? bottomExtension : topExtension;
    const bool plainCache = goBelow ? downwardContinuation < 0 : upwardContinuation > 0;
    double x = cache;
    // Unless the cached x is taken as it stands, x moves linearly with the distance from the
    // corner's height. The test for a zero extension keeps the division valid.
    if (!plainCache && extension != 0 && corner) {
        const double shift = corner->position.x - cache;
        x = cache + shift * ((y - corner->position.y - extension) / (-extension)) - shift;
    }
    // The point is held between the neighbour's own two sides. Where it is stopped by one of them
    // it takes that side's key, which can be the key of the side opposite to the one asked for.
    int sideKey = left ? leftKey : rightKey;
    if (x <= nl.x) {
        x = nl.x;
        sideKey = leftKey;
    } else if (x >= nr.x) {
        x = nr.x;
        sideKey = rightKey;
    }
    if (key)
        *key = sideKey;
    return {x, y};
}

// Gives both ends of the row at y in mapped coordinates. The adjustment works on the unmapped x
// positions, so it has to come before the mapping.
void CGraphRegion::RowEnds(CFillGraph& graph, double y, CPoint2D& left, CPoint2D& right, bool adjust)
{
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    left = LeftPointAt(y, &leftKey, false);
    right = RightPointAt(y, &rightKey, false);
    if (adjust)
        graph.AdjustRowEnds(left.x, right.x, y, leftKey, rightKey, std::numbers::pi / 2, std::numbers::pi / 2);
    left = graph.MapPoint(left, leftKey, leftKey, kUnset, kUnset, nullptr);
    right = graph.MapPoint(right, rightKey, rightKey, kUnset, kUnset, nullptr);
}

// A side of -1 or 1 gives that end; any other value gives the midpoint of the two ends after
// mapping. SideSample differs: it takes the middle first and maps that.
CPoint2D CGraphRegion::RowPoint(int side, double y, CFillGraph& graph)
{
    CPoint2D left;
    CPoint2D right;
    RowEnds(graph, y, left, right, true);
    if (side == -1)
        return left;
    if (side == 1)
        return right;
    return (left + right) * 0.5;
}

// Takes the direction of the side, always going upwards, from two points one unit of height apart.
// An upright side gives pi / 2, and one that moves right by 1 per unit gives pi / 4.
double CGraphRegion::BoundaryAngle(int side, double y)
{
    const bool left = side == -1;
    const double middle = (TopY() + BottomY()) / 2.0;
    CPoint2D from;
    CPoint2D to;
    // The second point is taken towards the region's middle, so that near an end the pair does not
    // reach out past it.
    if (y < middle) {
        from = SidePointAt(left, y, nullptr, false);
        to = SidePointAt(left, y + 1.0, nullptr, false);
    } else {
        from = SidePointAt(left, y - 1.0, nullptr, false);
        to = SidePointAt(left, y, nullptr, false);
    }
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // Both points coincide when the two heights are held at the same chain end; there is no
    // direction then and 0 is returned.
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    // A nearly level stretch reports the same angle as an upright side, instead of the 0 or pi
    // that atan2 would tend to.
    if (std::abs(dy) < kLevelSide)
        return std::numbers::pi / 2;
    return std::atan2(dy, dx);
}

// Starts at the side's x plus the margin inwards, then moves on in whole units until no sampled
// piece of the side is nearer than the margin. The result can thus overshoot by up to a unit. The
// limit ends the search, but the value returned may already lie past it.
double CGraphRegion::MarginFromSide(int side, double y, double margin, double limit)
{
    const bool right = side == 1;
    const double inward = right ? -1.0 : 1.0;
    double candidate = (right ? RightPointAt(y, nullptr, false).x : LeftPointAt(y, nullptr, false).x) + inward * margin;
    auto beyondLimit = [&] { return right ? candidate < limit : candidate > limit; };

    // For a positive margin this puts the samples less than one unit apart. A margin of 3 gives n
    // = 8, so nine heights from y - 3 to y + 3, spaced 0.75.
    const int n = static_cast<int>(2.0 * std::abs(margin + 1.0));
    std::vector<CPoint2D> samples;
    for (int i = 0; i <= n; ++i) {
        // Samples are taken with continueFlag set, so near an end of the region the neighbours'
        // sides count towards the margin too.
        const double h = n == 0 ? y - margin : y - margin + 2.0 * margin * i / n;
        samples.push_back(SidePointAt(!right, h, nullptr, true));
    }
    // Moving away from one piece of the side can bring the end within the margin of a piece already passed, as
    // where the side steps along the rows: the pieces are gone over again until none is nearer than the margin.
    bool moved = true;
    while (moved && !beyondLimit()) {
        moved = false;
        for (std::size_t i = 1; i < samples.size() && !beyondLimit(); ++i) {
            while (!beyondLimit() && DistanceFromSegment(samples[i - 1], samples[i], {candidate, y}) < margin) {
                candidate += inward;
                moved = true;
            }
        }
    }
    return candidate;
}

// Side must be -1 or 1, since its negation is used for the opposite side. In a region with upright
// sides at 0 and 10, a margin of 3 puts the left end at 3. A margin of 6 would put it at 6, past
// the right end's 4, so both ends meet at the middle, 5.
double CGraphRegion::InsetX(int side, double y, double margin)
{
    const bool right = side == 1;
    const double leftX = LeftPointAt(y, nullptr, false).x;
    const double rightX = RightPointAt(y, nullptr, false).x;
    const double middle = (leftX + rightX) / 2.0;
    const double candidate = MarginFromSide(side, y, margin, right ? leftX : rightX);
    const bool pastMiddle = right ? candidate < middle : candidate > middle;
    if (!pastMiddle)
        return candidate;
    // Where the side runs along the rows for a while, as where it steps along them at the foot of a comb's
    // tooth, the end of a long row lies within the margin of the side far along the row: it is held in as far as
    // that takes, past the row's middle, unless it would pass the other end held in from its own side.
    const double other = MarginFromSide(-side, y, margin, right ? rightX : leftX);
    const bool passesOther = right ? candidate < other : candidate > other;
    const bool beyondRow = right ? candidate < leftX : candidate > rightX;
    return passesOther || beyondRow ? middle : candidate;
}

// Returns the point of the chain nearest to the target, in design coordinates if mapping is asked
// for and a graph is given. The height is in the chain's own y either way, so it can be used to
// ask for a row. On equal distances the lower piece wins.
CPoint2D CGraphRegion::NearestOnChain(
    const std::vector<CGraphPoint>& chain, CFillGraph* graph, bool map, double& height, const CPoint2D& target) const
{
    if (chain.empty())
        throw std::out_of_range("graph region chain is empty");
    auto design
        = [&](const CGraphPoint& p) { return map && graph ? graph->GraphPointToDesign(p, nullptr) : CPoint2D(p); };
    CPoint2D best = design(chain.front());
    double bestDistance = best.Distance(target);
    height = chain.front().y;
    CPoint2D a = best;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        const CPoint2D b = design(chain[i]);
        CPoint2D nearest;
        NearestPointOnSegment(a, b, target, nearest);
        const double distance = nearest.Distance(target);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = nearest;
            const double ya = chain[i - 1].y;
            const double yb = chain[i].y;
            // The height is shared out by distance along the piece: from 10 to 20 over a length of
            // 8, a point 2 from the start gets 12.5. The check for a zero length comes before that
            // division.
            const double span = b.Distance(a);
            if (nearest.Distance(a) <= kAtSegmentEnd || span == 0.0)
                height = ya;
            else if (nearest.Distance(b) <= kAtSegmentEnd)
                height = yb;
            else
                height = ya + nearest.Distance(a) / span * (yb - ya);
        }
        // Carries the end over as the next piece's start, so each chain point is converted only
        // once.
        a = b;
    }
    return best;
}

CPoint2D CGraphRegion::NearestOnLeftChain(CFillGraph* graph, bool map, double& height, const CPoint2D& target)
{
    return NearestOnChain(leftChain, graph, map, height, target);
}

CPoint2D CGraphRegion::NearestOnRightChain(CFillGraph* graph, bool map, double& height, const CPoint2D& target)
{
    return NearestOnChain(rightChain, graph, map, height, target);
}

// Looks for the place where the splice between tags a and b crosses this region. Returns 1 with
// height and side set, or 0 with both left untouched. Side is -2 for the bottom end, 2 for the top
// end, -1 for the left side and 1 for the right. The ends are tried before the sides, and the
// order of a and b does not matter.
int CGraphRegion::FindSpliceCrossing(int a, int b, int value, double& height, int& side) const
{
    if (leftChain.empty() || rightChain.empty())
        throw std::out_of_range("graph region chain is empty");
    auto pairIs = [a, b](int p, int q) { return (p == a && q == b) || (p == b && q == a); };
    if (pairIs(leftChain.front().spliceTag, rightChain.front().spliceTag)) {
        height = leftChain.front().y;
        side = -2;
        return 1;
    }
    if (pairIs(leftChain.back().spliceTag, rightChain.back().spliceTag)) {
        height = leftChain.back().y;
        side = 2;
        return 1;
    }
    // Along a side: the stretch between the first and the last point tagged with an end of the splice.
    for (const int code : {-1, 1}) {
        const auto& chain = code == -1 ? leftChain : rightChain;
        int opened = -1;
        int firstClose = -1;
        int lastClose = -1;
        for (int i = 0; i < static_cast<int>(chain.size()); ++i) {
            const int tag = chain[static_cast<std::size_t>(i)].spliceTag;
            if (tag != a && tag != b)
                continue;
            if (opened < 0)
                opened = i;
            else {
                if (firstClose < 0)
                    firstClose = i;
                lastClose = i;
            }
        }
        // The points from the first tagged one to the second must all carry the value; a single
        // other value ends the search with 0.
        if (opened >= 0 && firstClose >= 0) {
            for (int i = opened; i <= firstClose; ++i)
                if (chain[static_cast<std::size_t>(i)].value != value)
                    return 0;
        }
        // Fewer than two tagged points make no stretch. The left side then hands over to the
        // right, and the right gives up.
        if (opened < 0 || lastClose < 0) {
            if (code == 1)
                return 0;
            continue;
        }
        // The outer stretch is judged by its middle point alone. With tagged points at 2, 5 and 9,
        // points 2 to 5 have all been checked, point (2 + 9) / 2 = 5 is tested here, and the
        // height is the mean of those at 2 and 9.
        if (chain[static_cast<std::size_t>((opened + lastClose) / 2)].value != value) {
            if (code == 1)
                return 0;
            continue;
        }
        height = (chain[static_cast<std::size_t>(opened)].y + chain[static_cast<std::size_t>(lastClose)].y) / 2.0;
        side = code;
        return 1;
    }
    return 0;
}

// Builds the record of one height: both row ends with their keys, the chosen point in graph
// coordinates and its emitted position, which equals the graph point unless mapping is on. The
// line and the graph may be null; their steps are then skipped.
SideRecord CGraphRegion::SideSample(
    int side, CStitchLine* line, CFillGraph* graph, bool map, CGraphRegion* angleRegion, double y)
{
    SideRecord r;
    CPoint2D left = LeftPointAt(y, &r.leftKey, false);
    CPoint2D right = RightPointAt(y, &r.rightKey, false);
    if (line && graph) {
        // The stitch line moves the row's ends as it would for a row sewn there.
        line->ApplyPullCompensation(graph, left.x, right.x, y, r.leftKey, r.rightKey);
    }
    // A positive border inset replaces the x positions found so far, while the keys stay as they
    // are.
    if (graph && graph->GetBorderInset() > 0.0) {
        left.x = InsetX(-1, y, graph->GetBorderInset());
        right.x = InsetX(1, y, graph->GetBorderInset());
    }
    (void)angleRegion;
    r.leftX = left.x;
    r.rightX = right.x;
    r.graph = {side == -1 ? left.x : (side == 1 ? right.x : (left.x + right.x) / 2.0), y};
    r.emitted = map && graph ? graph->MapPoint(r.graph, r.leftKey, r.rightKey, left.x, right.x, nullptr) : r.graph;
    return r;
}

// Collects the chain points strictly between the two heights, in the direction from first to
// second. The end heights are left out, and any side other than -1 or 1 gives an empty list.
std::vector<SideRecord> CGraphRegion::SideCornersBetween(
    int side, CStitchLine* line, CFillGraph& graph, double first, double second)
{
    std::vector<SideRecord> corners;
    if (side != -1 && side != 1)
        return corners;
    const double lo = std::min(first, second);
    const double hi = std::max(first, second);
    for (const CGraphPoint& corner : side == -1 ? leftChain : rightChain) {
        if (corner.y <= lo || corner.y >= hi)
            continue;
        // Sampled without mapping, because the point and its key are replaced by the corner's own
        // before it is mapped below.
        SideRecord r = SideSample(side, line, &graph, false, nullptr, corner.y);
        r.graph = corner;
        (side == -1 ? r.leftKey : r.rightKey) = corner.objectKey;
        r.emitted = graph.MapPoint(r.graph, r.leftKey, r.rightKey, r.leftX, r.rightX, nullptr);
        corners.push_back(r);
    }
    if (first > second)
        std::reverse(corners.begin(), corners.end());
    return corners;
}

// Samples a side between two heights, appends the records to the output, if given, and returns the
// length along the emitted points. The work runs upwards whatever the direction, and is turned
// round at the end if first lies above second.
double CGraphRegion::BuildSideSegment(int side, std::vector<SideRecord>* output, CStitchLine* line, CFillGraph* graph,
    bool map, bool continueFlag, CGraphRegion* angleRegion, double first, double second, double step)
{
    constexpr double kShortSpan = 0.5;
    constexpr double kFarApart = 15.0;
    const std::size_t startSize = output ? output->size() : 0;
    // A stretch this low usually adds nothing. Only when its two ends are emitted more than 15
    // apart, as on a nearly level side, are both recorded, already in the order asked for.
    if (std::abs(second - first) < kShortSpan) {
        if (side != -1 && side != 1)
            return 0.0;
        const SideRecord a = SideSample(side, line, graph, map, angleRegion, first);
        const SideRecord b = SideSample(side, line, graph, map, angleRegion, second);
        const double d = a.emitted.Distance(b.emitted);
        if (d <= kFarApart)
            return 0.0;
        if (output) {
            output->push_back(a);
            output->push_back(b);
        }
        return d;
    }
    const double lo = std::min(first, second);
    const double hi = std::max(first, second);
    CGraphRegion* region = this;
    // Goes down to the region that holds the lower height, so that the sampling can then climb
    // through the regions in one direction.
    while (continueFlag && region->BottomY() > lo && !region->regionsBelow.empty()) {
        region = side == -1 ? region->regionsBelow.front() : region->regionsBelow.back();
        angleRegion = nullptr;
    }
    const double from = std::max(lo, region->BottomY());
    const double to = std::min(hi, region->TopY());
    const double span = to - from;
    // A piece lower than one step still runs from its lower to its upper end: near a round top or bottom the
    // side can travel far across while it rises less than a step.
    const int n = step > 0.0 && span > 0.0 ? std::max(1, static_cast<int>(span / step)) : 0;
    double length = 0.0;
    CPoint2D previous;
    for (int i = 0; i <= n; ++i) {
        // Dividing by n makes the last sample fall exactly on the upper end. A span of 10 with a
        // step of 3 gives n = 3 and heights 3.33 apart. With no positive step or span, a single
        // sample is taken.
        const double y = n == 0 ? from : from + span * i / n;
        const SideRecord r = region->SideSample(side, line, graph, map, angleRegion, y);
        if (i > 0)
            length += previous.Distance(r.emitted);
        previous = r.emitted;
        if (output)
            output->push_back(r);
    }
    if (continueFlag && hi > region->TopY() && !region->regionsAbove.empty()) {
        CGraphRegion* above = side == -1 ? region->regionsAbove.front() : region->regionsAbove.back();
        // The call above gets ascending heights, so it does not reverse its own records; the
        // reversal below then turns the whole run once.
        if (above->BottomY() < hi)
            length += above->BuildSideSegment(
                side, output, line, graph, map, continueFlag, nullptr, above->BottomY(), hi, step);
    }
    // Only records added by this call are turned round; those already in the output keep their
    // places.
    if (first > second && output)
        std::reverse(output->begin() + static_cast<std::ptrdiff_t>(startSize), output->end());
    return length;
}

} // namespace corvantia
