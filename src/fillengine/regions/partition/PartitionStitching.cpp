#include "fillengine/regions/partition/PartitionGraph.h"

#include "fillengine/lines/StitchLine.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/passes/FillGraphPasses.h"
#include "fillengine/result/StitchFill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace corvantia {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
/// Travel crosses the rows of a region at least this far from their ends, or at the middle of rows that
/// are too narrow for it.
constexpr double kTravelMargin = 24.0;
constexpr double kNarrowTravelMargin = 6.0;
constexpr double kNarrowRow = 0.01;
/// How far a travel level keeps from the cut it follows, at most.
constexpr double kCutLevelOffset = 2.0;
/// The way from the needle to a travel level is found in steps of this height...
constexpr double kWayStep = 1.0;
/// ...and keeps only the bends that stray farther than this from a straight stitch.
constexpr double kWayTolerance = 0.5;
/// A travel stitch may pass this far beside the shape, beyond what its ends do, before it is led round.
constexpr double kStrayTolerance = 1.0;
/// A stitch is tested for how close it keeps to the shape at points this far apart...
constexpr double kStraySampleStep = 0.25;
/// ...and at this many levels on either side of each point. Points beside the shape by less than this share of
/// the tolerance count as on its boundary.
constexpr int kStrayLevels = 4;
constexpr double kHuggingShare = 0.25;
/// A step of the way is halved at most this often to find its way round a corner.
constexpr int kWayHalvings = 6;
/// Region spans at one height closer than this count as joined.
constexpr double kSpanJoinTolerance = 1e-6;
/// A level this close to a region's bottom or top lies at that end: a cut through a corner of the shape misses the
/// end of the region beside it only by a rounding.
constexpr double kRegionEndTolerance = 1e-6;
/// Regions whose spans lie farther than this beyond a tolerance from where a level is searched cannot change what
/// the search finds, the roundings of its sums included.
constexpr double kNearMargin = 1e-3;
/// Points along a straight travel are tested this far apart.
constexpr double kLevelSampleStep = 1.0;
/// Underlay kinds and route codes that sew one point per row.
constexpr int kZigzagType = 0;
constexpr int kDoubleZigzagType = 3;
constexpr int kBareGraphType = -2;
constexpr int kWalkSewnCode = 26;
constexpr int kWalkTravelledCode = 27;
/// The row code of a chain's last row: its end point is sewn.
constexpr int kChainEndRow = 2;
/// A point this close to a graph's regions lies within the graph where two graphs are joined.
constexpr double kJoinTolerance = 0.5;
/// A join point farther than this past the piece's own outline is reached through the outline's nearest point;
/// nearer, it counts as lying on the outline, as row ends do.
constexpr double kJoinPastShape = 1.0;
/// A way along an edge of a piece is tried this far to either side of it to find where it leaves the piece...
constexpr double kAsideOfEdge = 1e-3;
/// ...and is tested for leaving the piece at points this far apart.
constexpr double kLeaveSampleStep = 0.5;

/// The design position of the graph's vertex nearest to a design point; none in a graph without vertices.
std::optional<CPoint2D> NearestVertexPosition(CFillGraph& graph, const CPoint2D& p)
{
    std::optional<CPoint2D> nearest;
    for (const auto& vertex : graph.Vertices()) {
        const CPoint2D at = graph.GetVertexPosition(vertex.get());
        if (!nearest || at.Distance(p) < nearest->Distance(p))
            nearest = at;
    }
    return nearest;
}

CVertex* EntryOf(const StitchEdgeStruct& s)
{
    return s.forward ? s.edge->first : s.edge->second;
}

CVertex* ExitOf(const StitchEdgeStruct& s)
{
    return s.forward ? s.edge->second : s.edge->first;
}

bool IsCutKind(int kind)
{
    return kind == kCutEdge || kind == kSplitEdge || kind == kGraphLinkEdge;
}

/// The x range a region covers at a height, lower end first (the sides of a turned strip lie the other way).
std::pair<double, double> SpanAt(CGraphRegion& region, double level)
{
    const double left = region.LeftPointAt(level).x;
    const double right = region.RightPointAt(level).x;
    return {std::min(left, right), std::max(left, right)};
}

/// Whether the spans, put in order here, together hold every x from `low` to `high`, with no gap between.
bool SpansCover(std::vector<std::pair<double, double>>& spans, double low, double high)
{
    std::sort(spans.begin(), spans.end());
    double reached = low;
    bool holdsLow = false;
    for (const auto& [left, right] : spans) {
        if (left > reached)
            break;
        if (right >= reached) {
            reached = right;
            holdsLow = true;
        }
        if (holdsLow && reached >= high)
            return true;
    }
    return false;
}

/// Whether either chain of a region reaches the height.
bool ChainsReach(const CGraphRegion& region, double level)
{
    const double bottom = std::min(region.leftChain.front().y, region.rightChain.front().y);
    const double top = std::max(region.leftChain.back().y, region.rightChain.back().y);
    return !(level < bottom || level > top);
}

/// How far a row's end, reached going in `sense`, lies beyond the start of a neighbouring row of its chain, which
/// begins at the side where the row ends; none when the neighbour is not a sewn row.
std::optional<double> ReachBeyondStart(const StitchingLine& neighbour, double endX, double sense)
{
    if (neighbour.placeholder || !neighbour.region)
        return std::nullopt;
    const double start = neighbour.direction == 1 ? neighbour.region->LeftPointAt(neighbour.level).x
                                                  : neighbour.region->RightPointAt(neighbour.level).x;
    return sense * (endX - start);
}

/// Whether row `a` of a chain, sewn from startX to endX, is sewn to its end. A row ends at its last stitch, and
/// the rows on either side, which begin where it ends, cover the stretch beyond. Where the row reaches past the
/// start of the next row by more than a stitch, or past the starts of both its neighbours by more than a row
/// spacing, it is the only thread over the tip of a spike that runs along the rows: that tip would stay bare
/// for up to a stitch beyond the row's last stitch, so the row's end is sewn.
bool SewsToEnd(const std::vector<StitchingLine>& rows, std::size_t a, double startX, double endX, double stitchLength,
    double rowSpacing)
{
    if (a + 1 >= rows.size())
        return true;
    const double sense = endX < startX ? -1.0 : 1.0;
    const std::optional<double> pastNext = ReachBeyondStart(rows[a + 1], endX, sense);
    if (!pastNext)
        return false;
    if (*pastNext > stitchLength)
        return true;
    if (a == 0)
        return false;
    const std::optional<double> pastPrevious = ReachBeyondStart(rows[a - 1], endX, sense);
    return pastPrevious && std::min(*pastNext, *pastPrevious) > rowSpacing;
}

} // namespace

struct CPartitionGraph::StitchState {
    double currentX = 0.0;
    int currentKey = kNoObjectKey;
    CVertex* currentVertex = nullptr;
    double travelLevel = 0.0;
    /// The height of the cut that the travel level was offset from; travel falls back to it.
    double cutLevel = 0.0;
    bool rowPending = false;
    /// The cut vertices a pending move has passed over; a bridge that ends the move before any row takes it up
    /// is reached along them.
    std::vector<CVertex*> cutPath;
    std::vector<CFillLinePoint> pending;
    bool pendingCentred = false;
    CPoint2D designPosition;
    /// The end of the entry row, where the needle stands until the next stitch whether the row was sewn or was
    /// too short to sew, and the number of stitches the output held then.
    std::optional<CPoint2D> entryRowEnd;
    int stitchesAtEntryRowEnd = 0;

    /// The pending move along a cut has been taken up.
    void EndMove()
    {
        rowPending = false;
        cutPath.clear();
    }
};

bool CPartitionGraph::SewsZigzagUnderlay() const
{
    return underlay && (underlayType == kZigzagType || underlayType == kDoubleZigzagType);
}

bool CPartitionGraph::SewsDoubleZigzagUnderlay() const
{
    return underlay && underlayType == kDoubleZigzagType;
}

int CPartitionGraph::HasBentRowRegion()
{
    for (const auto& r : m_regions) {
        double turn = 0.0;
        if (r->MeasureRowTurn(*this, turn))
            return 1;
    }
    return 0;
}

bool CPartitionGraph::CheckTravelLength(int lowKey, int highKey, double from, double to, double level)
{
    if (!m_stitchLine)
        return false;
    const double d = std::abs(from - to);
    if (m_stitchLine->IsZigZag()) {
        if (!underlay || d <= TravelLength)
            return false;
        SewTravelStretch(lowKey, highKey, from, to, level);
        return true;
    }
    if (m_stitchLine->IsShortRow(d)) {
        if (d > TravelLength)
            m_stitchLine->SetLongGapMark(true);
        return false;
    }
    m_stitchLine->StitchRow(this, nullptr, from, to, level, lowKey, highKey, 0, 0, nullptr);
    return true;
}

void CPartitionGraph::SewTravelStretch(int lowKey, int highKey, double from, double to, double level)
{
    const int zigzag = m_stitchLine->zigZag;
    m_stitchLine->zigZag = 0;
    m_stitchLine->StitchRow(this, nullptr, from, to, level, lowKey, highKey, 0, 0, nullptr);
    m_stitchLine->zigZag = zigzag;
}

bool CPartitionGraph::StretchInside(double level, double from, double to)
{
    std::vector<std::pair<double, double>>& spans = m_levelSpans;
    spans.clear();
    double reached = std::min(from, to);
    const double goal = std::max(from, to);
    const auto spanOf = [&](std::size_t i) -> std::optional<std::pair<double, double>> {
        const CGraphRegion& r = *m_regions[i];
        if (level >= r.BottomY() && level <= r.TopY())
            return RegionSpanAt(i, level);
        return std::nullopt;
    };
    // The spans joined from the stretch's start decide: a span that ends before the start adds nothing, and one
    // that begins past the end stops the joining. A stretch shorter than the tolerance is reached by the first
    // span, if that begins by its start.
    if (reached >= goal - kSpanJoinTolerance) {
        bool found = false;
        VisitRegionsNear(level, -std::numeric_limits<double>::infinity(), reached + kSpanJoinTolerance + kNearMargin,
            [&](std::size_t i) {
                const auto span = spanOf(i);
                found = span && !(span->first > reached + kSpanJoinTolerance);
                return !found;
            });
        return found;
    }
    VisitRegionsNear(level, reached - kNearMargin, goal + kSpanJoinTolerance + kNearMargin, [&](std::size_t i) {
        if (const auto span = spanOf(i))
            spans.push_back(*span);
        return true;
    });
    std::sort(spans.begin(), spans.end());
    for (const auto& [left, right] : spans) {
        if (left > reached + kSpanJoinTolerance)
            break;
        reached = std::max(reached, right);
        if (reached >= goal - kSpanJoinTolerance)
            return true;
    }
    return false;
}

bool CPartitionGraph::StraightWayInside(const CPoint2D& from, const CPoint2D& to)
{
    const int steps = std::max(2, static_cast<int>(std::ceil(to.Distance(from) / kLevelSampleStep)));
    if (from.y == to.y)
        return LevelWayInside(from, to, steps);
    CGraphRegion* hint = nullptr;
    for (int i = 1; i < steps; ++i) {
        const CPoint2D p = from + (to - from) * (static_cast<double>(i) / steps);
        if (!InsideWithin(p.y, p.x, kStrayTolerance, &hint))
            return false;
    }
    return true;
}

bool CPartitionGraph::LevelWayInside(const CPoint2D& from, const CPoint2D& to, int steps)
{
    // Every point of a way along a level lies at that level, so the spans of the regions there, taken once,
    // answer for each point as the regions asked one by one would.
    const double level = (from + (to - from) * (1.0 / steps)).y;
    std::vector<std::pair<double, double>>& spans = m_levelSpans;
    spans.clear();
    const double reach = kStrayTolerance + kNearMargin;
    VisitRegionsNear(level, std::min(from.x, to.x) - reach, std::max(from.x, to.x) + reach, [&](std::size_t i) {
        if (ChainsReach(*m_regions[i], level))
            spans.push_back(RegionSpanAt(i, level));
        return true;
    });
    const auto pointAt = [&](int i) { return (from + (to - from) * (static_cast<double>(i) / steps)).x; };
    // The points run from the first to the last in order: where the spans hold everything between those two, each
    // point lies within one of them.
    const double first = pointAt(1);
    const double last = pointAt(steps - 1);
    if (SpansCover(spans, std::min(first, last), std::max(first, last)))
        return true;
    for (int i = 1; i < steps; ++i) {
        const double x = pointAt(i);
        const bool near = std::any_of(spans.begin(), spans.end(), [x](const std::pair<double, double>& span) {
            return std::abs(std::clamp(x, span.first, span.second) - x) <= kStrayTolerance;
        });
        if (!near)
            return false;
    }
    return true;
}

double CPartitionGraph::EnterLevel(double level, double x)
{
    // The straight step to a level keeps the needle's x only while that x lies within the shape there: where
    // the shape narrows toward its end the travel would otherwise begin beside it, so it begins at the nearest
    // x inside, and the step to it runs inward.
    double inside = x;
    if (NearestInside(level, inside) && std::abs(inside - x) > kStrayTolerance)
        return inside;
    return x;
}

template <class Visit> void CPartitionGraph::VisitRegionsNear(double level, double low, double high, Visit visit)
{
    if (!m_levels) {
        for (std::size_t i = 0; i < m_regions.size(); ++i)
            if (!visit(i))
                return;
        return;
    }
    m_levels->VisitNear(level, low, high, visit);
}

template <class Distance>
std::optional<std::pair<std::size_t, double>> CPartitionGraph::NearestRegionAt(
    double level, double x, Distance distance)
{
    if (m_levels)
        return m_levels->NearestAt(level, x, distance);
    std::optional<std::pair<std::size_t, double>> best;
    for (std::size_t i = 0; i < m_regions.size(); ++i)
        if (const std::optional<double> d = distance(i);
            d && *d < std::numeric_limits<double>::max() && (!best || *d < best->second))
            best = std::make_pair(i, *d);
    return best;
}

std::pair<double, double> CPartitionGraph::RegionSpanAt(std::size_t index, double level)
{
    CGraphRegion& region = *m_regions[index];
    if (m_spanMemos.size() != m_regions.size())
        return SpanAt(region, level);
    SpanMemo& memo = m_spanMemos[index];
    if (memo.levels[0] == level)
        return memo.spans[0];
    if (memo.levels[1] == level)
        return memo.spans[1];
    memo.levels[1] = memo.levels[0];
    memo.spans[1] = memo.spans[0];
    memo.levels[0] = level;
    memo.spans[0] = SpanAt(region, level);
    return memo.spans[0];
}

bool CPartitionGraph::NearestInside(double level, double& x)
{
    // x within the region that held it last time stays where it is: no region comes nearer. Any region would
    // answer so; the last one most often holds the next height too.
    const auto spanOf = [this, level](std::size_t i) -> std::optional<std::pair<double, double>> {
        if (!ChainsReach(*m_regions[i], level))
            return std::nullopt;
        return RegionSpanAt(i, level);
    };
    if (m_holdingRegion < m_regions.size())
        if (const auto span = spanOf(m_holdingRegion); span && x >= span->first && x <= span->second)
            return true;
    // Either side of a region may reach the level; a region counts wherever one of its sides does. Of equally
    // near regions the first one's nearest x is taken.
    const double at = x;
    const auto nearest = NearestRegionAt(level, at, [&](std::size_t i) -> std::optional<double> {
        const auto span = spanOf(i);
        if (!span)
            return std::nullopt;
        return std::abs(std::clamp(at, span->first, span->second) - at);
    });
    if (!nearest)
        return false;
    const auto [low, high] = *spanOf(nearest->first);
    x = std::clamp(at, low, high);
    if (nearest->second == 0.0)
        m_holdingRegion = nearest->first;
    return true;
}

bool CPartitionGraph::InsideWithin(double level, double x, double tolerance, CGraphRegion** hint)
{
    // The nearest region lies that near exactly when some region does: the first one found answers, and the one
    // that answered the step before, which most often holds this one too, is asked first.
    const auto near = [&](CGraphRegion& r) {
        if (!ChainsReach(r, level))
            return false;
        const auto [low, high] = SpanAt(r, level);
        return std::abs(std::clamp(x, low, high) - x) <= tolerance;
    };
    if (hint && *hint && near(**hint))
        return true;
    CGraphRegion* found = nullptr;
    const double reach = tolerance + kNearMargin;
    VisitRegionsNear(level, x - reach, x + reach, [&](std::size_t i) {
        CGraphRegion& r = *m_regions[i];
        if ((!hint || &r != *hint) && near(r))
            found = &r;
        return !found;
    });
    if (hint && found)
        *hint = found;
    return found != nullptr;
}

int CPartitionGraph::KeyAt(const CPoint2D& point, int fallback)
{
    // Only the strips of a fill along direction lines map their pieces apart.
    if (!curve)
        return fallback;
    const auto nearest = NearestRegionAt(point.y, point.x, [&](std::size_t i) -> std::optional<double> {
        if (!ChainsReach(*m_regions[i], point.y))
            return std::nullopt;
        const auto [low, high] = RegionSpanAt(i, point.y);
        return std::abs(std::clamp(point.x, low, high) - point.x);
    });
    if (!nearest)
        return fallback;
    CGraphRegion* nearestRegion = m_regions[nearest->first].get();
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    const double left = nearestRegion->LeftPointAt(point.y, &leftKey).x;
    const double right = nearestRegion->RightPointAt(point.y, &rightKey).x;
    // The side nearer the point leads: a way along the boundary lies on it.
    if (std::abs(point.x - right) < std::abs(point.x - left))
        std::swap(leftKey, rightKey);
    int key = leftKey;
    MapPoint(point, leftKey, rightKey, std::min(left, right), std::max(left, right), &key);
    return key;
}

std::vector<CPoint2D> CPartitionGraph::WayToLevel(
    const CPoint2D& from, double level, int mostHalvings, const CPoint2D* toward)
{
    // Level by level, the x nearest to the one before that lies inside: the way keeps to the shape and slides
    // along its boundary wherever the boundary leans across it. Toward a point, the x nearest to the straight
    // line there is taken instead, so that the way passes a hole on the side of that point. A step whose middle
    // falls outside is taken in halves, so that the way turns round the corners between the levels; a step that
    // still leaps a gap, to another part of the shape, is no way: the answer is empty.
    std::vector<CPoint2D> walk{from};
    const auto guess = [&](double y) {
        if (!toward || toward->y == from.y)
            return walk.back().x;
        return from.x + (toward->x - from.x) * (y - from.y) / (toward->y - from.y);
    };
    const auto stepTo = [&](const auto& self, double y, int halvings) -> bool {
        CPoint2D next(guess(y), y);
        if (!NearestInside(y, next.x))
            return false;
        const CPoint2D middle = (walk.back() + next) * 0.5;
        if (!InsideWithin(middle.y, middle.x, kWayTolerance)) {
            if (halvings >= mostHalvings)
                return false;
            return self(self, (walk.back().y + y) / 2.0, halvings + 1) && self(self, y, halvings + 1);
        }
        walk.push_back(next);
        return true;
    };
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(level - from.y) / kWayStep)));
    for (int i = 1; i <= steps; ++i)
        if (!stepTo(stepTo, i == steps ? level : from.y + (level - from.y) * i / steps, 0))
            return {};
    // Only the points where the way bends leave the straight line between their neighbours.
    std::vector<CPoint2D> way{walk.front()};
    std::size_t anchor = 0;
    for (std::size_t i = 2; i < walk.size(); ++i) {
        bool straight = true;
        for (std::size_t k = anchor + 1; k < i && straight; ++k)
            straight = DistanceFromSegment(walk[anchor], walk[i], walk[k]) <= kWayTolerance;
        if (!straight) {
            anchor = i - 1;
            way.push_back(walk[anchor]);
        }
    }
    way.push_back(walk.back());
    way.erase(way.begin());
    return way;
}

bool CPartitionGraph::SegmentInside(const CPoint2D& from, const CPoint2D& to)
{
    // How far a point lies beside the regions along its level; the ends may lie outside by the pull compensation,
    // and the stitch between them may stray as far and a little farther.
    const auto stray = [this](const CPoint2D& p) {
        double x = p.x;
        return NearestInside(p.y, x) ? std::abs(x - p.x) : std::numeric_limits<double>::max();
    };
    const double allowance = kStrayTolerance + std::max(stray(from), stray(to));
    // A point is close to the shape when the shape lies within the allowance of it in some direction: beside a
    // boundary that runs nearly along the levels, that is on a neighbouring level.
    const auto close = [&](const CPoint2D& p, double strayHere) {
        if (strayHere <= allowance)
            return true;
        for (int k = 1; k <= kStrayLevels; ++k) {
            const double dy = allowance * k / kStrayLevels;
            const double reach = std::sqrt(allowance * allowance - dy * dy);
            if (stray({p.x, p.y - dy}) <= reach || stray({p.x, p.y + dy}) <= reach)
                return true;
        }
        return false;
    };
    const auto sampled = [&](double step, bool& touches) {
        touches = false;
        const int steps = std::max(1, static_cast<int>(std::ceil(to.Distance(from) / step)));
        for (int i = 1; i < steps; ++i) {
            const CPoint2D p = from + (to - from) * (static_cast<double>(i) / steps);
            const double strayHere = stray(p);
            if (strayHere <= kStrayTolerance * kHuggingShare)
                continue;
            touches = true;
            if (!close(p, strayHere))
                return false;
        }
        return true;
    };
    // A stitch that keeps within the shape, or along its boundary, at every sample is inside; where it reaches
    // out farther, the samples are taken closer, so that none misses how far it strays.
    bool touches = false;
    if (!sampled(kWayStep, touches))
        return false;
    return !touches || sampled(kStraySampleStep, touches);
}

std::vector<CPoint2D> CPartitionGraph::WayInside(const CPoint2D& from, const CPoint2D& to)
{
    if (SegmentInside(from, to))
        return {};
    // The way keeps near the straight line to `to` first. Where the side of a region steps across between the two
    // levels, no such way turns the corner; a way that keeps to the x it starts from does, with the one corner
    // where it reaches the level of `to`.
    std::vector<CPoint2D> way = WayToLevel(from, to.y, kWayHalvings, &to);
    if (way.empty() || !SegmentInside(way.back(), to)) {
        way = WayToLevel(from, to.y, kWayHalvings);
        if (way.size() > 1)
            way.clear();
    }
    if (!way.empty() && SegmentInside(way.back(), to)) {
        if (way.back().x == to.x)
            way.pop_back();
        return way;
    }
    // Where the shape goes on from the first level over only part of its row, the way follows that row to the x
    // of `to`, then crosses.
    CPoint2D along(to.x, from.y);
    if (!NearestInside(from.y, along.x) || along.x == from.x || !StretchInside(from.y, from.x, along.x)
        || !SegmentInside(along, to))
        return {};
    return {along};
}

/// One travel along a level to an aim: the level it runs at, and the way by which the needle, from where it
/// stands, reaches that level.
struct CPartitionGraph::LevelTravel {
    LevelTravel(CPartitionGraph& graph, StitchState& state, double aim, double aimLevel, CGraphRegion* target);

    /// How far x lies beside the shape at a level; the largest double where no region reaches the level.
    double BesideBy(double at, double x) const;
    /// The x where the travel ends at a level.
    double EndAt(double at) const;
    /// The x where the needle reaches a level, the nearest inside to the x where it stands.
    double StartAt(double at) const;
    /// Whether the stretch from where the needle reaches a level to where the travel ends there keeps inside.
    bool StretchKeepsInside(double at) const;
    /// Finds the way from where the needle stands onto a level, and the x where it arrives.
    void ReachLevel(double at);
    /// Whether the needle, with no way onto the level, would step onto it from far beside it or across a gap.
    bool NoWayOntoLevel() const;
    /// Settles the level: the one offset from the cut where travel along it keeps inside, else the cut itself.
    void ChooseLevel();
    /// Sews the cuts that a zigzag underlay's move passed over, where no one level joins its start to its aim
    /// within the shape; whether it did.
    bool FollowCuts(double to);
    /// Sews the way onto the level up to its last point, which the travel along the level begins with.
    void SewWayOntoLevel();
    /// Whether the level leaves the shape between the needle and `to` while the straight way to the aim keeps
    /// inside, so that the next stitch takes that way.
    bool AimReachedStraight(double to) const;
    /// Whether travel along the level to `to` leads round a gap that the straight stitch to the aim would cross.
    bool LevelLeadsRound(double to, int toKey, int rowKey, bool zigzagFill) const;
    /// Sews the travel along the level from where the needle reached it to `to`.
    void SewAlongLevel(double to, int rowKey);

    CPartitionGraph& graph;
    StitchState& state;
    const double aim;
    const double aimLevel;
    CGraphRegion* const target;
    /// Where the needle stands: the end of the last row, the end of the entry row, or on the cut.
    CPoint2D standing;
    double level;
    /// The stitch points onto the level, the last one on it; none where the needle steps straight there.
    std::vector<CPoint2D> way;
    /// The x where the needle reaches the level.
    double from;
};

CPartitionGraph::LevelTravel::LevelTravel(
    CPartitionGraph& graph, StitchState& state, double aim, double aimLevel, CGraphRegion* target)
    : graph(graph), state(state), aim(aim), aimLevel(aimLevel), target(target), level(state.travelLevel),
      from(state.currentX)
{
    // The needle may stand where the last row ended, on another level and on a slanted boundary, or elsewhere: at
    // the end of a bridge or link on the cut.
    const bool onLastRow = graph.lastPoint.x == state.currentX;
    const bool atEntryRowEnd = state.entryRowEnd && state.entryRowEnd->x == state.currentX
        && graph.output->NumberOfStitches() == state.stitchesAtEntryRowEnd;
    standing = onLastRow ? graph.lastPoint
        : atEntryRowEnd  ? *state.entryRowEnd
                         : CPoint2D(state.currentX, state.cutLevel);
}

double CPartitionGraph::LevelTravel::BesideBy(double at, double x) const
{
    double inside = x;
    return graph.NearestInside(at, inside) ? std::abs(inside - x) : std::numeric_limits<double>::max();
}

double CPartitionGraph::LevelTravel::EndAt(double at) const
{
    // The travel ends within the target's row at its level, where the boundary may lie inward of the aim. A level
    // that passes beside the target, below a region that begins a little higher or at the end of the route, can
    // put the aim's x beside the shape where its boundary leans across the rows: there the travel ends where the
    // level enters the shape, as far beside it as the aim lies at its own level, if the aim is reached from there
    // within the shape. Else the aim's x stays, and how to reach it is left to the checks that follow.
    if (target && at >= target->BottomY() - kRegionEndTolerance && at <= target->TopY() + kRegionEndTolerance) {
        const auto [low, high] = SpanAt(*target, std::clamp(at, target->BottomY(), target->TopY()));
        return std::clamp(aim, low, high);
    }
    const double aimBeside = BesideBy(aimLevel, aim);
    double inside = aim;
    if (!graph.NearestInside(at, inside) || std::abs(inside - aim) <= aimBeside + kStrayTolerance)
        return aim;
    const double end = inside + (aim > inside ? aimBeside : -aimBeside);
    return graph.StraightWayInside({end, at}, {aim, aimLevel}) ? end : aim;
}

double CPartitionGraph::LevelTravel::StartAt(double at) const
{
    double x = state.currentX;
    graph.NearestInside(at, x);
    return x;
}

bool CPartitionGraph::LevelTravel::StretchKeepsInside(double at) const
{
    return graph.StretchInside(at, StartAt(at), EndAt(at));
}

void CPartitionGraph::LevelTravel::ReachLevel(double at)
{
    // The needle goes to the level along the boundary, since straight up or down from a slanted boundary it would
    // leave the shape. Where the plain way leaps, the straight step is kept as long as it keeps close to the shape;
    // where there is no way, the needle steps to the nearest place inside at the level rather than straight across
    // from where it stands, which lies beside the outline where the shape curves away between the levels.
    way.clear();
    from = state.currentX;
    if (standing.y == at)
        return;
    way = graph.WayToLevel(standing, at, 0);
    if (way.empty() && !graph.SegmentInside(standing, {standing.x, at}))
        way = graph.WayToLevel(standing, at, kWayHalvings);
    if (!way.empty())
        from = way.back().x;
    else
        from = graph.EnterLevel(at, from);
}

bool CPartitionGraph::LevelTravel::NoWayOntoLevel() const
{
    // Pull compensation lays row ends, and the needle's place where a cut meets them, past the outline on purpose:
    // from there the straight step would leave the shape wherever it went, gap or none. The step is judged from
    // the nearest place inside at the needle's level, where the row meets the outline. Taken, the step runs from
    // the pulled end to where the level enters the shape: it stays within the pull's reach of the outline along
    // the rows, as the pulled row ends beside it do, and no farther out than the end it leaves.
    CPoint2D judgedFrom = standing;
    if (graph.m_stitchLine && graph.m_stitchLine->IsPullCompensated())
        graph.NearestInside(judgedFrom.y, judgedFrom.x);
    const auto stepCrossesGap = [&](const CPoint2D& onLevel) {
        const int standingKey = graph.KeyAt(judgedFrom, state.currentKey);
        const int levelKey = graph.KeyAt(onLevel, state.currentKey);
        return graph.CrossesGap(graph.MapPoint(judgedFrom, standingKey, standingKey, kUnset, kUnset, nullptr),
            graph.MapPoint(onLevel, levelKey, levelKey, kUnset, kUnset, nullptr));
    };
    return standing.y != level && way.empty()
        && (BesideBy(level, standing.x) > graph.GetStitchLength() || stepCrossesGap({from, level}));
}

void CPartitionGraph::LevelTravel::ChooseLevel()
{
    // The level is offset from the cut so that travel does not lie on the cut's rows; where the offset stretch
    // would leave the shape (a dent reaching down to the cut between the two x), it keeps to the cut itself.
    // Both stretches start where the needle reaches their level, which on a leaning boundary lies inward of the x
    // where the last row ended.
    if (level != state.cutLevel && !StretchKeepsInside(level) && StretchKeepsInside(state.cutLevel))
        level = state.cutLevel;
    ReachLevel(level);
    // Where the needle steps off the cut and finds no way onto the offset level, and the level does not reach the
    // shape for longer than a stitch beside the needle, as inside a hole whose edge lies on the cut, its travel would
    // run along the hole's inside until the level enters the shape: it keeps to the cut, on the hole's edge. So it
    // does where the step to the nearest place inside at the offset level leaves the shape with no bend of the
    // outline to take it round: where the cut passes the foot of a gap between two teeth, that place lies in the
    // next tooth, across the gap.
    const bool noWayOntoLevel = NoWayOntoLevel();
    if (level != state.cutLevel && noWayOntoLevel && StretchKeepsInside(state.cutLevel)) {
        level = state.cutLevel;
        ReachLevel(level);
    }
}

bool CPartitionGraph::LevelTravel::FollowCuts(double to)
{
    // A zigzag underlay's move that passed over cuts at several heights has no one level within the shape from its
    // start to its aim: the needle follows the cuts it passed instead, which lie on the borders of the regions.
    if (!graph.SewsZigzagUnderlay() || state.cutPath.empty() || graph.StretchInside(level, from, to)
        || graph.StraightWayInside({from, level}, {to, level})
        || graph.StraightWayInside({from, level}, {aim, aimLevel}))
        return false;
    for (const CVertex* v : state.cutPath)
        graph.EmitPoint(v->position, v->objectKey, v->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
    return true;
}

void CPartitionGraph::LevelTravel::SewWayOntoLevel()
{
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const int key = graph.KeyAt(way[i], state.currentKey);
        graph.EmitPoint(way[i], key, key, kUnset, kUnset, nullptr, 0, 0, 0.0);
    }
}

bool CPartitionGraph::LevelTravel::AimReachedStraight(double to) const
{
    // Where the level keeps within the shape at neither height (a cut that touches the shape at one point only,
    // as at the bottom of a round part), travel along it would run outside; when the straight way to the aim
    // keeps inside, the needle takes that way, as the next stitch does.
    const bool levelLeavesShape
        = !graph.StretchInside(level, from, to) && !graph.StraightWayInside({from, level}, {to, level});
    return levelLeavesShape && graph.StraightWayInside({from, level}, {aim, aimLevel});
}

bool CPartitionGraph::LevelTravel::LevelLeadsRound(double to, int toKey, int rowKey, bool zigzagFill) const
{
    return zigzagFill
        || !graph.CrossesGap(graph.MapPoint({to, level}, toKey, toKey, kUnset, kUnset, nullptr),
            graph.MapPoint({aim, aimLevel}, rowKey, rowKey, kUnset, kUnset, nullptr));
}

void CPartitionGraph::LevelTravel::SewAlongLevel(double to, int rowKey)
{
    // Each end of the travel maps with the piece it lies in, the lower x's first: the needle's key and the row's
    // belong to where they were reached, which may be a piece that does not hold this level.
    const int fromKey = graph.KeyAt({from, level}, state.currentKey);
    const int toKey = graph.KeyAt({to, level}, rowKey);
    const int lowKey = from <= to ? fromKey : toKey;
    const int highKey = from <= to ? toKey : fromKey;
    // A zigzag fill lays no travel along a level, nor does a double zigzag underlay along one shorter than its
    // travel length: the next stitch runs straight from the needle to the aim. Where that stitch would leave the
    // shape, the needle travels along the level first. The underlay's second pass ends at the foot of a comb's
    // tooth, and the stitch from there to the next tooth crosses the gap between them: along the level the needle
    // goes round it through the base. Where the level's end lies across the gap from the aim all the same, the
    // stitch is left to be led round the gap as it stands.
    const CPoint2D needle = way.size() >= 2 ? way[way.size() - 2] : standing;
    const bool zigzagFill = !graph.underlay && graph.m_stitchLine && graph.m_stitchLine->IsZigZag();
    const bool doubleZigzag = graph.SewsDoubleZigzagUnderlay() && graph.m_stitchLine && graph.m_stitchLine->IsZigZag();
    if ((zigzagFill || doubleZigzag) && from != to && !graph.StraightWayInside(needle, {aim, aimLevel})
        && LevelLeadsRound(to, toKey, rowKey, zigzagFill))
        graph.SewTravelStretch(lowKey, highKey, from, to, level);
    else if (!graph.CheckTravelLength(lowKey, highKey, from, to, level))
        return;
    // A travel row stops at its last stitch position before the end; the rest of the way would run straight to
    // the next point, on another level, across whatever outline lies between. It ends at the aim instead.
    graph.EmitPoint({to, level}, lowKey, highKey, std::min(from, to), std::max(from, to), nullptr, 0, 0, 0.0);
}

void CPartitionGraph::TravelAlongLevel(
    StitchState& state, int rowKey, double aim, double aimLevel, CGraphRegion* target)
{
    LevelTravel travel(*this, state, aim, aimLevel, target);
    travel.ChooseLevel();
    const double to = travel.EndAt(travel.level);
    if (travel.FollowCuts(to))
        return;
    travel.SewWayOntoLevel();
    if (travel.AimReachedStraight(to))
        return;
    travel.SewAlongLevel(to, rowKey);
}

void CPartitionGraph::EmitPending(StitchState& state)
{
    if (state.pending.empty())
        return;
    EmitTravelRun(state.pending, TravelLength);
    state.designPosition = state.pending.back().design;
    state.currentKey = state.pending.back().leftKey;
    state.pending.clear();
    state.pendingCentred = false;
}

void CPartitionGraph::StitchSequence(StitchRoute& route)
{
    std::vector<std::pair<double, double>> spans;
    spans.reserve(m_regions.size());
    for (const auto& r : m_regions)
        spans.emplace_back(std::min({r->leftChain.front().y, r->rightChain.front().y, r->BottomY()}),
            std::max({r->leftChain.back().y, r->rightChain.back().y, r->TopY()}));
    // A region's sides bound its span at a level where neither side's answer may come from a neighbour.
    std::vector<CRegionLevelIndex::Sides> sides;
    sides.reserve(m_regions.size());
    for (const auto& r : m_regions) {
        const bool mayGoBelow = !r->regionsBelow.empty() && (r->bottomExtension < 0 || r->downwardContinuation < 0);
        const bool mayGoAbove = !r->regionsAbove.empty() && (r->topExtension > 0 || r->upwardContinuation > 0);
        if (mayGoBelow || mayGoAbove)
            sides.emplace_back();
        else
            sides.push_back({&r->leftChain, &r->rightChain});
    }
    m_levels = std::make_unique<CRegionLevelIndex>(spans, sides);
    m_spanMemos.assign(m_regions.size(), SpanMemo{});
    struct DropLevels {
        CPartitionGraph& graph;
        ~DropLevels()
        {
            graph.m_levels.reset();
            graph.m_spanMemos.clear();
        }
    } dropLevels{*this};
    m_onFromJoin = false;
    bentRowsFlag = HasBentRowRegion();
    for (const auto& r : m_regions)
        r->walkFlags = 0;

    // Chains: sewn row edges that continue each other without a branch are filled as one.
    StitchEdgeStruct* previous = nullptr;
    for (StitchEdgeStruct& s : route) {
        if (!s.edge)
            continue;
        if (!s.sew) {
            if (!(s.edge->kind == kCutEdge || s.edge->kind == kSplitEdge))
                previous = nullptr;
            continue;
        }
        if (previous && previous->forward == s.forward && previous->edge->passFlag == s.edge->passFlag
            && previous->edge->kind == kRowEdge && s.edge->kind == kRowEdge) {
            CGraphRegion* before = previous->edge->ownerRegion;
            CGraphRegion* here = s.edge->ownerRegion;
            if (s.forward) {
                previous->edge->chainLinkSecond = s.edge;
                s.edge->chainLinkFirst = previous->edge;
            } else {
                previous->edge->chainLinkFirst = s.edge;
                s.edge->chainLinkSecond = previous->edge;
            }
            const auto contains = [](const NeighbourRegions& list, const CGraphRegion* r) {
                return std::find(list.begin(), list.end(), r) != list.end();
            };
            bool chained = false;
            if (before && here) {
                const bool above = contains(before->regionsAbove, here);
                const bool below = contains(before->regionsBelow, here);
                chained = (!above && !below)
                    || (above && before->regionsAbove.size() == 1 && here->regionsBelow.size() == 1)
                    || (below && before->regionsBelow.size() == 1 && here->regionsAbove.size() == 1);
            }
            if (chained) {
                previous->chainsToNext = 1;
                s.chainedFromPrevious = 1;
            }
        }
        previous = &s;
    }
    if (route.empty() || !output)
        return;

    StitchState state;
    auto firstWithEdge = std::find_if(route.begin(), route.end(), [](const StitchEdgeStruct& s) { return s.edge; });
    if (firstWithEdge == route.end())
        return;
    state.currentVertex = EntryOf(*firstWithEdge);
    state.currentX = state.currentVertex->position.x;
    state.currentKey = state.currentVertex->objectKey;
    SelectObject(-1);

    CVertex* lastExit = state.currentVertex;
    bool firstElement = true;
    for (auto it = route.begin(); it != route.end();) {
        if (!it->edge) {
            ++it;
            continue;
        }
        CVertex* entry = EntryOf(*it);
        CVertex* exit = ExitOf(*it);
        lastExit = exit;
        SelectObject(entry->objectKey);
        double lx = 0.0;
        double ly = 0.0;
        const bool hasStitch = output->GetLastStitch(lx, ly) != 0;
        // A run starts at its entry vertex, a centre walk's too: it travels from there to its first row's middle
        // rather than beginning out there, far from where the fill is entered.
        if (!hasStitch || (firstElement && !underlay)) {
            if (entryRow.flag) {
                CheckTravelLength(entryRow.leftKey, entryRow.rightKey, entryRow.x1, entryRow.x2, entryRow.y);
                state.currentX = entryRow.x2;
                state.entryRowEnd = CPoint2D(entryRow.x2, entryRow.y);
                state.stitchesAtEntryRowEnd = output->NumberOfStitches();
            } else {
                EmitPoint(entry->position, entry->objectKey, entry->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
            }
        }
        firstElement = false;
        const int kind = it->edge->kind;
        if (kind == kRowEdge && it->sew) {
            StitchChain(state, it, route);
            continue;
        }
        if (kind == kRowEdge) {
            TravelThroughRegion(state, it, route);
        } else if (kind == kCutEdge || kind == kSplitEdge) {
            MoveAlongCut(state, it, route);
            continue;
        } else if (kind == kBridgeEdge || kind == 14) {
            EmitPending(state);
            // A move along a cut that no row has taken up ends here: the needle follows the cut to the bridge
            // rather than jumping straight across whatever lies beside it.
            if (state.rowPending)
                for (CVertex* v : state.cutPath)
                    EmitPoint(v->position, v->objectKey, v->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
            state.EndMove();
            EmitPoint(entry->position, entry->objectKey, entry->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
            state.currentX = exit->position.x;
            state.currentKey = exit->objectKey;
        } else if (kind == kGraphLinkEdge || kind == kRingClosureEdge) {
            state.EndMove();
            state.currentX = exit->position.x;
            state.currentKey = exit->objectKey;
        }
        ++it;
    }

    if (walkMode & kCentreWalk) {
        EmitPending(state);
        return;
    }
    // A chain of rows or a move along cuts takes several edges at once: the route ends where its last edge does.
    for (auto last = route.rbegin(); last != route.rend(); ++last)
        if (last->edge) {
            lastExit = ExitOf(*last);
            break;
        }
    EmitPending(state);
    if (state.rowPending)
        TravelAlongLevel(state, lastExit->objectKey, lastExit->position.x, lastExit->position.y, nullptr);
    if (exitRow.flag) {
        CheckTravelLength(exitRow.leftKey, exitRow.rightKey, exitRow.x1, exitRow.x2, exitRow.y);
        EmitPoint({exitRow.x2, exitRow.y}, exitRow.leftKey, exitRow.rightKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
    } else if (!underlay) {
        EmitPoint(lastExit->position, lastExit->objectKey, lastExit->objectKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
    }
    EmitPending(state);
}

void CPartitionGraph::MoveAlongCut(StitchState& state, Route::iterator& it, Route& route)
{
    if (state.rowPending) {
        state.cutPath.push_back(ExitOf(*it));
        ++it;
        return;
    }
    state.cutPath = {EntryOf(*it)};
    state.travelLevel = EntryOf(*it)->position.y;
    state.cutLevel = state.travelLevel;
    const double entryLevel = state.travelLevel;
    Route::iterator lastCut = it;
    while (it != route.end() && (!it->edge || IsCutKind(it->edge->kind))) {
        if (it->edge) {
            lastCut = it;
            state.currentVertex = ExitOf(*it);
            state.cutPath.push_back(state.currentVertex);
        }
        ++it;
    }
    state.rowPending = true;
    if (it == route.end())
        return;
    const double d = std::min(Density * 0.25, kCutLevelOffset);
    CGraphRegion* r = it->edge->ownerRegion;
    if (!r)
        return;
    if (EntryOf(*lastCut) == lastCut->edge->first) {
        double level = entryLevel - d;
        if (r->regionsBelow.empty()) {
            level = std::max(level, r->bottomLeft->position.y);
        } else if (level < r->regionsBelow.front()->BottomY()) {
            level = r->bottomLeft->position.y;
        }
        state.travelLevel = level;
    } else {
        double level = entryLevel + d;
        if (r->regionsAbove.empty()) {
            level = std::min(level, r->topLeft->position.y);
        } else if (level > r->regionsAbove.front()->TopY()) {
            level = r->topLeft->position.y;
        }
        state.travelLevel = level;
    }
    state.travelLevel = std::clamp(state.travelLevel, r->BottomY(), r->TopY());
}

void CPartitionGraph::TravelThroughRegion(StitchState& state, Route::iterator it, Route& route)
{
    CGraphRegion* r = it->edge->ownerRegion;
    CVertex* entry = EntryOf(*it);
    CVertex* exit = ExitOf(*it);
    if (!r)
        return;

    double aimX = state.currentX;
    bool found = false;
    for (auto next = std::next(it); next != route.end(); ++next) {
        if (!next->edge)
            continue;
        if (IsCutKind(next->edge->kind)) {
            aimX = ExitOf(*next)->position.x;
            continue;
        }
        if (next->edge->kind != kRowEdge)
            continue;
        const double level = EntryOf(*next)->position.y;
        int kl = kNoObjectKey;
        int kr = kNoObjectKey;
        double x1 = r->LeftPointAt(level, &kl).x;
        double x2 = r->RightPointAt(level, &kr).x;
        AdjustRowEnds(x1, x2, level, kl, kr, kHalfPi, kHalfPi);
        if (next->sew) {
            int first = 0;
            int last = 0;
            r->GetRowRange(*this, EntryOf(*next), ExitOf(*next),
                ExitOf(*next)->position.y >= EntryOf(*next)->position.y, first, last, true, false, false);
            aimX = m_stitchLine && m_stitchLine->RowParity(first) == -1 ? x1 : x2;
        } else {
            aimX = (x1 + x2) / 2.0;
        }
        found = true;
        break;
    }
    if (!found && (walkMode & kCentreWalk))
        return;

    int k1 = kNoObjectKey;
    int k2 = kNoObjectKey;
    double inL = r->LeftPointAt(entry->position.y, &k1).x;
    double inR = r->RightPointAt(entry->position.y, &k2).x;
    AdjustRowEnds(inL, inR, entry->position.y, k1, k2, kHalfPi, kHalfPi);
    double outL = r->LeftPointAt(exit->position.y, &k1).x;
    double outR = r->RightPointAt(exit->position.y, &k2).x;
    AdjustRowEnds(outL, outR, exit->position.y, k1, k2, kHalfPi, kHalfPi);

    double s = inR - inL < kNarrowRow ? 0.5 : (state.currentX - inL) / (inR - inL);
    if (s < 0.0)
        s = 0.5;
    s = std::min(s, 1.0);
    double t = (aimX - outL) / (outR - outL);
    if (outR - outL < kNarrowRow || t < 0.0)
        t = s;
    t = std::min(t, 1.0);
    if (walkMode & kCentreWalk)
        s = t = 0.5;

    const bool upward = exit->position.y >= entry->position.y;
    int a = 0;
    int b = 0;
    r->GetRowRange(*this, entry, exit, upward, a, b, true, false, false);
    if ((upward && b < a) || (!upward && a < b)) {
        if (state.rowPending && !state.pending.empty())
            EmitPending(state);
        // A pending move goes on along the region's side to the cut beyond.
        if (SewsZigzagUnderlay() && state.rowPending && !state.cutPath.empty())
            state.cutPath.push_back(exit);
        return;
    }
    const int step = upward ? 1 : -1;
    const int n = std::abs(b - a) + 1;
    double margin = kTravelMargin;
    int k = 0;
    for (int i = a;; i += step, ++k) {
        const double y = r->RowPosition(i);
        int kl = kNoObjectKey;
        int kr = kNoObjectKey;
        double left = r->LeftPointAt(y, &kl).x;
        double right = r->RightPointAt(y, &kr).x;
        AdjustRowEnds(left, right, y, kl, kr, kHalfPi, kHalfPi);
        const double width = right - left;
        double f = s + static_cast<double>(k) / n * (t - s);
        if (k == 0)
            margin = std::max(kNarrowTravelMargin, std::min(kTravelMargin, std::abs(width) / 2.0));
        if (std::abs(width) > 0.0 && (f * std::abs(width) < margin || margin > (1.0 - f) * std::abs(width))) {
            if (f > 0.5)
                f = std::max(0.5, 1.0 - margin / std::abs(width));
            else
                f = std::min(0.5, margin / std::abs(width));
            if (f == 0.5)
                state.pendingCentred = true;
        }
        CFillLinePoint p;
        p.graph = {left + f * width, y};
        p.leftX = left;
        p.rightX = right;
        p.leftKey = kl;
        p.rightKey = kr;
        p.design = MapPoint(p.graph, kl, kr, left, right, nullptr);
        if (k == 0 && state.rowPending) {
            EmitPending(state);
            TravelAlongLevel(state, kl, p.graph.x, p.graph.y, r);
            state.EndMove();
        } else {
            // The run reaches the crossing from its last point, or from the needle where it starts, across
            // whatever lies between: where that leaves the shape, it follows the boundary instead.
            const bool fromNeedle = state.pending.empty() && lastPoint.x != kUnset;
            if (fromNeedle || !state.pending.empty())
                for (const CPoint2D& w : WayInside(fromNeedle ? lastPoint : state.pending.back().graph, p.graph)) {
                    CFillLinePoint q = p;
                    q.graph = w;
                    // A run along the boundary keeps close to it: its curve may not cut across a row's width.
                    q.leftX = q.rightX = w.x;
                    q.leftKey = q.rightKey = KeyAt(w, kl);
                    q.design = MapPoint(w, q.leftKey, q.leftKey, kUnset, kUnset, nullptr);
                    state.pending.push_back(q);
                }
            if (!state.pending.empty()) {
                const CFillLinePoint last = state.pending.back(); // a copy: the points added below move the list
                const double distance = p.design.Distance(last.design);
                if (distance > TravelLength / 2.0) {
                    const int pieces = static_cast<int>(std::ceil(2.0 * distance / TravelLength));
                    for (int j = 1; j < pieces; ++j) {
                        CFillLinePoint q = p;
                        q.graph = last.graph + (p.graph - last.graph) * (static_cast<double>(j) / pieces);
                        q.leftKey = q.rightKey = KeyAt(q.graph, kl);
                        q.design = MapPoint(q.graph, q.leftKey, q.leftKey, kUnset, kUnset, nullptr);
                        state.pending.push_back(q);
                    }
                }
            }
        }
        if (state.pendingCentred && (s < 0.1 || s > 0.9)) {
            p.middle = 1;
            state.pendingCentred = false;
        }
        state.pending.push_back(p);
        state.currentX = p.graph.x;
        if (i == b)
            break;
    }
}

void CPartitionGraph::PendWalkCorners(StitchState& state, const CFillLinePoint& from, const CFillLinePoint& to)
{
    // Two neighbouring rows of a chain can differ widely where a region's side steps across at a level, as where
    // a tooth rises from the base of a comb: the straight way between their middles would cut the corner between
    // them. The walk then keeps to the row it leaves up to where both rows reach, and enters the next row from
    // there.
    if (ChordKeepsInside(from.design, to.design))
        return;
    const double low = std::max(from.leftX, to.leftX);
    const double high = std::min(from.rightX, to.rightX);
    if (low > high)
        return;
    const auto pendCorner = [&](const CFillLinePoint& row, double x) {
        CFillLinePoint corner = row;
        corner.graph.x = x;
        corner.design = MapPoint(corner.graph, row.leftKey, row.rightKey, row.leftX, row.rightX, nullptr);
        // The run turns sharply here: its curve may not cut across the corner.
        corner.leftX = corner.rightX = x;
        state.pending.push_back(corner);
    };
    if (from.graph.x < to.leftX || from.graph.x > to.rightX)
        pendCorner(from, std::clamp(from.graph.x, low, high));
    if (to.graph.x < from.leftX || to.graph.x > from.rightX)
        pendCorner(to, std::clamp(to.graph.x, low, high));
}

std::optional<CGraphPoint> CPartitionGraph::SharedJoinPoint(
    const ConnectGraphRegion& connection, CFillGraph& other, int key)
{
    // The connection joins the side point of each graph nearest to where the two touch. Where they touch along
    // the rows, as on a cut that runs along them, the nearest side point of one graph can lie far along the
    // other's end, beside it: the one of the two points that lies within both graphs is where they touch.
    const CPoint2D here = MapPoint(connection.here, key, key, kUnset, kUnset, nullptr);
    if (GraphContainsPoint(other, here.x, here.y, kJoinTolerance))
        return connection.here;
    const CPoint2D there = other.GraphPointToDesign(connection.there, nullptr);
    const CPoint2D thereHere = MapPoint(connection.there, key, key, kUnset, kUnset, nullptr);
    const bool sameFrame = there.Distance(thereHere) <= kJoinTolerance;
    if (sameFrame && GraphContainsPoint(*this, there.x, there.y, kJoinTolerance))
        return connection.there;
    return std::nullopt;
}

CPoint2D CPartitionGraph::JoinPoint(const ConnectGraphRegion& connection, CFillGraph& other, int key)
{
    // The needle goes through the point where the two graphs touch; where neither point lies within both, through
    // this graph's own.
    return SharedJoinPoint(connection, other, key).value_or(connection.here);
}

std::optional<CPoint2D> CPartitionGraph::MeetingPointBeside(CFillGraph& other, const CPoint2D& joinAt)
{
    // A join that the overlap moved past the end of the splice, where the outline leaves it, can lie over neither
    // piece: in the notch beside a spike that the splice cuts near its foot. The way to the joined piece and back
    // then goes through the nearest point where the two pieces meet on the splice, not over the bare fabric.
    const auto near = [&joinAt](CFillGraph& piece, double reach) {
        const std::optional<CPoint2D> nearest = piece.NearestShapePoint(joinAt);
        return !nearest || nearest->Distance(joinAt) <= reach;
    };
    if (near(*this, 0.0) || near(other, kJoinPastShape))
        return std::nullopt;
    return NearestMeetingPoint(other, joinAt);
}

std::vector<CPoint2D> CPartitionGraph::PieceBends(const CPoint2D& from, const CPoint2D& to)
{
    // A join point lies as far past the splice as the overlap moves it. Seen from there, a way that runs along the
    // splice over the joined pieces can cross this piece's outline nowhere, though it passes the gaps between
    // them: then the bends are those of the way between the outline's points nearest to the two ends.
    std::vector<CPoint2D> bends = TravelBendsWithinShape(from, to);
    if (!bends.empty())
        return bends;
    bool past = false;
    const auto onPiece = [&](const CPoint2D& p) {
        const std::optional<CPoint2D> nearest = NearestShapePoint(p);
        if (!nearest || nearest->Distance(p) <= kJoinTolerance)
            return p;
        past = true;
        return *nearest;
    };
    const CPoint2D start = onPiece(from);
    const CPoint2D end = onPiece(to);
    if (past)
        bends = TravelBendsWithinShape(start, end);
    if (!bends.empty() || !LeavesPiece(start, end))
        return bends;
    // Between two points on the splice the way runs along the piece's edge there and meets the outline only at the
    // corners of that edge, which it passes without crossing: across a gap between two teeth that the splice cuts,
    // it crosses nothing. Taken a hair to one side or the other of that line, it crosses the tooth's side.
    const CPoint2D along = end - start;
    const double length = std::hypot(along.x, along.y);
    if (length == 0.0)
        return bends;
    const CPoint2D aside = CPoint2D(-along.y, along.x) * (kAsideOfEdge / length);
    for (const CPoint2D& shift : {aside, -aside}) {
        bends = TravelBendsWithinShape(start + shift, end + shift);
        if (!bends.empty())
            return bends;
    }
    return bends;
}

bool CPartitionGraph::LeavesPiece(const CPoint2D& from, const CPoint2D& to, CFillGraph* joined)
{
    // A graph that does not know its piece's outline has nothing to leave. A point that its piece does not hold
    // lies off it where it lies well beyond the box round the piece's outline, as far over the bare fabric between
    // two objects, without looking for the outline's nearest point.
    const auto within = [](CFillGraph& piece, const CPoint2D& p) {
        const CRegionOutlineIndex* index = piece.ShapeIndex();
        if (index && !index->Empty() && index->BeyondBounds(p, kJoinTolerance)
            && piece.ShapeRegion()->ContainsPoint(p) == 0)
            return false;
        const std::optional<CPoint2D> nearest = piece.NearestShapePoint(p);
        return !nearest || nearest->Distance(p) <= kJoinTolerance;
    };
    const int steps = std::max(1, static_cast<int>(std::ceil(from.Distance(to) / kLeaveSampleStep)));
    for (int i = 1; i < steps; ++i) {
        const CPoint2D p = from + (to - from) * (static_cast<double>(i) / steps);
        if (!within(*this, p) && !(joined && within(*joined, p)))
            return true;
    }
    return false;
}

bool CPartitionGraph::EntersAcrossBareFabric(
    const ConnectGraphRegion& connection, CFillGraph& other, const CPoint2D& from, int key)
{
    // The joined graph begins at its side point nearest to where it is entered, or at a corner of its regions
    // close by, which the entry snaps to. Where the row reaching the join ends far along a side that runs nearly
    // with the rows, as on a spike of a star beside a notch, that point can lie on the next spike, across the bare
    // wedge between the two, though the pieces touch at the notch; beside a rounded notch, the corner can lie
    // across the curve.
    const auto leavesTo
        = [&](const std::optional<CPoint2D>& first) { return first && LeavesPiece(from, *first, &other); };
    if (!leavesTo(other.NearestShapePoint(from)) && !leavesTo(NearestVertexPosition(other, from)))
        return false;
    return SharedJoinPoint(connection, other, key).has_value();
}

void CPartitionGraph::TravelWithinShape(const CPoint2D& to)
{
    // The needle travels within this graph's piece, where it stands already: a way round a bend is its way however
    // long, as down one tooth of a comb and up the next rather than over the gap between them.
    m_onFromJoin = false;
    CPoint2D from;
    if (output->GetLastStitch(from.x, from.y))
        TravelRoundBends(from, PieceBends(from, to), to);
    WriteWithinShape(to, 0, 0);
}

int CPartitionGraph::EmitPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut,
    int flag1, int flag2, double minimumJump)
{
    // Back at the join point, the needle goes on into this graph's piece as it came out of it: round the piece's
    // bends however long the way, as round the inner corner between two spikes of a star rather than across the
    // bare wedge between them, which a stitch laid as within a row takes round only a bend close by.
    CPoint2D from;
    if (std::exchange(m_onFromJoin, false) && output->GetLastStitch(from.x, from.y)) {
        const CPoint2D to = MapPoint(point, keyA, keyB, low, high, nullptr);
        if (const std::vector<CPoint2D> bends = PieceBends(from, to); !bends.empty())
            TravelRoundBends(from, bends, to);
    }
    return CFillGraph::EmitPoint(point, keyA, keyB, low, high, keyOut, flag1, flag2, minimumJump);
}

void CPartitionGraph::HandleConnections(StitchState& state, const std::vector<ConnectGraphRegion>& connections,
    double x, double level, int key, bool selectPoint)
{
    state.designPosition = MapPoint({x, level}, key, key, kUnset, kUnset, nullptr);
    if (!state.pending.empty())
        EmitPending(state);
    bool stitched = false;
    // The needle stands within this graph's piece: at the row start, or back at a join point.
    bool needleInPiece = true;
    for (const ConnectGraphRegion& c : connections) {
        CFillGraph* other = c.graph;
        if (!other || other->selected || other->sequenced)
            continue;
        if (selectPoint)
            GraphPointToDesign(c.here, nullptr);
        other->entryPoint = state.designPosition;
        other->exitPoint = state.designPosition;
        if (!stitched && !underlay) {
            // After a gap passed over, the row start is reached without travel; the mark stays for later. The
            // suppression is this emission's alone: the points after the joined graph are reached as any others.
            const int direct = directStitch;
            if (m_stitchLine && m_stitchLine->TakeLongGapMark()) {
                m_stitchLine->SetLongGapMark(true);
                directStitch = 1;
            }
            EmitPoint({x, level}, key, key, kUnset, kUnset, nullptr, 0, 0, 0.0);
            directStitch = direct;
        }
        // An underlay sews no row start around a joined graph: its needle goes there and comes back through the
        // point where the two graphs touch, which lies inside both. The joined graph starts as if the needle stood
        // at its entry, and the rows after it go on straight from where the needle was left. Without that point a
        // joined centre walk would start with a stitch straight from the middle of this graph's row to the middle
        // of its own, across whatever outline lies between.
        // The top fill goes there through the join point too where the two pieces touch and the straight way from
        // the row start into the joined graph would cross bare fabric: the joined graph then starts and ends at
        // the join.
        const int hereKey = c.here.objectKey == kNoObjectKey ? key : c.here.objectKey;
        const bool throughJoin = underlay
            ? underlayType != kBareGraphType
            : needleInPiece && EntersAcrossBareFabric(c, *other, state.designPosition, hereKey);
        const CPoint2D join = throughJoin ? JoinPoint(c, *other, hereKey) : CPoint2D();
        const CPoint2D joinAt = throughJoin ? MapPoint(join, hereKey, hereKey, kUnset, kUnset, nullptr) : CPoint2D();
        const std::optional<CPoint2D> meeting
            = throughJoin && underlay ? MeetingPointBeside(*other, joinAt) : std::nullopt;
        if (meeting) {
            TravelWithinShape(*meeting);
        } else if (throughJoin) {
            // The way there is taken round this graph's bends, as the way back is round the joined graph's: a
            // join point at a corner of the shape would otherwise be reached straight across the corner beside it.
            // A join that the overlap moved across a splice lies past this piece's outline, over the joined piece;
            // the way there goes round the bends to the outline's point nearest to it, and on over the splice.
            // The join can lie far from the needle, as at the foot of a comb's tooth seen from the middle of the
            // base: the way there is travel, in steps no longer than the travel length.
            if (const auto onShape = NearestShapePoint(joinAt); onShape && onShape->Distance(joinAt) > kJoinPastShape)
                TravelWithinShape(*onShape);
            TravelWithinShape(joinAt);
            EmitPoint(join, hereKey, hereKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
            // A join that lies beyond the joined piece, as the middle of a comb's gap floor beside a tooth, is left
            // for that piece through its outline's point nearest to it, where the way there keeps to this piece, as
            // along the floor: the tooth's first point reached straight from the join would cut across the tooth's
            // lower corner. Across a gap to a separate island the joined piece is reached as before.
            if (const auto entry = other->NearestShapePoint(joinAt);
                entry && entry->Distance(joinAt) > kJoinPastShape && !LeavesPiece(joinAt, *entry))
                TravelWithinShape(*entry);
            if (!underlay) {
                other->entryPoint = joinAt;
                other->exitPoint = joinAt;
            }
        }
        stitched = true;
        // The needle comes to the joined graph's first point from this graph: the way keeps round the bends of
        // this piece's outline first, as round the corner of a hole that the splice cuts beside the join.
        CFillGraph* const pieceBefore = std::exchange(other->previousPiece, this);
        other->Stitch(output, request, effects);
        other->previousPiece = pieceBefore;
        lastPoint = {kUnset, kUnset};
        if (meeting) {
            // The rows after it go on as from the join, from the point where the needle came back.
            other->WriteWayTo(*meeting);
            lastPoint = join;
            lastObjectKey = hereKey;
            m_onFromJoin = true;
        } else if (throughJoin) {
            // The way back starts in the joined graph's piece, round its own bends.
            other->WriteWayTo(joinAt);
            EmitPoint(join, hereKey, hereKey, kUnset, kUnset, nullptr, 0, 0, 0.0);
            m_onFromJoin = true;
        } else {
            // The needle was left in the joined graph's piece.
            m_onFromJoin = false;
        }
        needleInPiece = throughJoin;
    }
    if (stitched && !underlay)
        EmitPoint({x, level}, key, key, kUnset, kUnset, nullptr, 0, 1, 0.0);
}

void CPartitionGraph::StitchChain(StitchState& state, Route::iterator& it, Route& route)
{
    std::vector<StitchingLine> rows;
    Route::iterator position = it;
    const Route::iterator first = it;
    const int counter = StitchFillChain(first, position, route.end(), rows, state.currentX);
    const int lastCounter = counter + static_cast<int>(rows.size()) - 1;
    CVertex* chainExit = nullptr;
    for (auto e = first; e != position; ++e)
        if (e->edge && e->sew)
            chainExit = ExitOf(*e);

    // Tips of the sides that lie between the rows, beyond their reach, are sewn by the rows beside them.
    const bool visitsTips = !underlay && m_stitchLine && !m_stitchLine->IsZigZag() && chainExit;
    const std::vector<SideTipVisits> tips = visitsTips
        ? FindSideTips(rows, EntryOf(*first)->position.y, chainExit->position.y, Density)
        : std::vector<SideTipVisits>(rows.size());

    for (std::size_t a = 0; a < rows.size(); ++a) {
        StitchingLine& row = rows[a];
        CGraphRegion* region = row.region;
        int leftKey = kNoObjectKey;
        int rightKey = kNoObjectKey;
        const double leftX = region->LeftPointAt(row.level, &leftKey).x;
        const double rightX = region->RightPointAt(row.level, &rightKey).x;
        double startX = row.direction == 1 ? leftX : rightX;
        double endX = row.direction == 1 ? rightX : leftX;
        const int startKey = row.direction == 1 ? leftKey : rightKey;

        const bool doubleZigzag = SewsDoubleZigzagUnderlay();
        const bool walkCode = first->sew == kWalkSewnCode || first->sew == kWalkTravelledCode;
        const bool singlePoint = walkCode || doubleZigzag || (underlay && underlayType == kBareGraphType);
        auto rowPoint = [&]() {
            if (!doubleZigzag)
                return (startX + endX) / 2.0;
            CEdge* edge = row.edge;
            if (edge->rowDirection == 0)
                edge->rowDirection = edge->twin && edge->twin->rowDirection == -1 ? 1 : -1;
            return edge->rowDirection == 1 ? endX : startX;
        };

        if (a == 0) {
            if (!state.pending.empty()) {
                const CFillLinePoint last = state.pending.back();
                EmitPending(state);
                if (!state.rowPending) {
                    state.rowPending = true;
                    state.currentX = last.graph.x;
                    state.travelLevel = last.graph.y;
                    state.cutLevel = state.travelLevel;
                }
            }
            if (state.rowPending) {
                const double aim = singlePoint ? rowPoint() : startX;
                const bool gap = m_stitchLine && m_stitchLine->IsShortRow(std::abs(state.currentX - aim));
                // A row that may be entered at either end is reached at the nearer one.
                const bool nearerEnd = m_stitchLine && m_stitchLine->EntersAtEitherEnd(startX, endX)
                    && std::abs(state.currentX - startX) > std::abs(state.currentX - endX);
                if (!gap)
                    TravelAlongLevel(state, startKey, nearerEnd ? endX : aim, row.level, region);
                state.currentX = aim;
                state.currentKey = leftKey;
                state.EndMove();
            }
            if (m_stitchLine)
                m_stitchLine->BeginRows(counter, lastCounter, Density / 2.0, first->edge->passFlag);
        }
        if (!row.startConnections.empty() && first->sew != 27)
            HandleConnections(state, row.startConnections, startX, row.level, leftKey, true);

        SelectObject(leftKey);
        if (!row.placeholder) {
            AdjustRowEnds(startX, endX, row.level, leftKey, rightKey, kHalfPi, kHalfPi);
            const bool outToTips = !tips[a].afterEnd.empty();
            const int endMode
                = outToTips || SewsToEnd(rows, a, startX, endX, GetStitchLength(), Density) ? kChainEndRow : 0;
            int made = 0;
            if (singlePoint) {
                // Underlay rows give one point each: the middle of the row, or for a double zigzag one end.
                CFillLinePoint point;
                point.graph = {rowPoint(), row.level};
                point.leftX = std::min(startX, endX);
                point.rightX = std::max(startX, endX);
                point.leftKey = leftKey;
                point.rightKey = rightKey;
                point.design = MapPoint(point.graph, leftKey, rightKey, startX, endX, nullptr);
                if (doubleZigzag) {
                    directStitch = a > 0 ? 1 : 0;
                    EmitGraphPoint(point);
                    directStitch = 0;
                } else {
                    if (a > 0 && !state.pending.empty())
                        PendWalkCorners(state, state.pending.back(), point);
                    state.pending.push_back(point);
                }
                endX = point.graph.x;
                made = 1;
            } else if (row.candidate != 0 && row.gapFlag) {
                made = StitchShortRow(static_cast<int>(a), row);
            } else if (m_stitchLine) {
                // A tip beside the row's start is visited on the way there, along the side.
                if (a > 0 && lastPoint.x != kUnset)
                    for (const SideTip& tip : tips[a].beforeStart)
                        VisitSideTip(*this, tip, {startX, row.level}, startKey, false);
                // The turn from the row before runs straight to this row's start, unless that would cut
                // across the outline where the row reaches out farther than the one before.
                if (a > 0 && lastPoint.x != kUnset)
                    for (const CPoint2D& w : WayInside(lastPoint, {startX, row.level})) {
                        const int key = KeyAt(w, leftKey);
                        EmitPoint(w, key, key, kUnset, kUnset, nullptr, 0, 0, 0.0);
                    }
                if (row.candidate != 0)
                    made = StitchBlockRow(a, rows, startX, endX, leftKey, rightKey, endMode);
                else
                    made = m_stitchLine->StitchRow(
                        this, region, startX, endX, row.level, leftKey, rightKey, 1, endMode, nullptr);
                if (made && outToTips && lastPoint.x != kUnset) {
                    const CPoint2D rowEnd = lastPoint;
                    const int endKey = row.direction == 1 ? rightKey : leftKey;
                    for (const SideTip& tip : tips[a].afterEnd)
                        VisitSideTip(*this, tip, rowEnd, endKey, true);
                }
            }
            state.currentKey = rightKey;
            if (made) {
                // A zigzag row lays its one stitch at the end its parity gives, which need not be the end the
                // row runs to: the needle stands at that stitch.
                const bool zigzagRow
                    = !singlePoint && m_stitchLine && m_stitchLine->IsZigZag() && lastPoint.x != kUnset;
                state.currentX = zigzagRow ? lastPoint.x : endX;
                state.EndMove();
            }
        }
        if (!row.endConnections.empty() && first->sew != 27)
            HandleConnections(state, row.endConnections, endX, row.level, rightKey, false);
    }
    if (m_stitchLine)
        m_stitchLine->EndRows();
    EmitPending(state);
    if (chainExit)
        state.currentVertex = chainExit;
    if (rows.empty() && chainExit) {
        // A chain without rows leaves the needle where it was; the route goes on from the chain's end. An underlay's
        // needle still waiting to travel stands at the level it was left on: it sews no point where its route
        // begins or crosses a bridge, so the travel to the next row starts from that level, as down the edge of a
        // comb's tooth or an island's rim to the row, not from the chain's end beside the shape.
        if (!state.rowPending || !underlay)
            state.cutLevel = chainExit->position.y;
        state.rowPending = true;
        state.travelLevel = chainExit->position.y;
    }
    it = position;
}

} // namespace corvantia
