#include "fillengine/regions/graph/FillGraph.h"

#include "fillengine/regions/graph/GraphRegion.h"
#include "fillengine/regions/graph/RegionOutlineIndex.h"
#include "fillengine/regions/segments/SegmentRegion.h"

#include "fillengine/lines/PartitionLine.h"
#include "fillengine/result/StitchFill.h"
#include "fillengine/transform/FillEffects.h"
#include "fillengine/transform/SGCurve.h"
#include "fillengine/transform/SGTransformation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace corvantia {

namespace {

/// Bounds closer than this map a row point with one object alone.
constexpr double kMinBlendSpan = 1.0;
/// Largest fallback step and smallest tolerance of a travel curve.
constexpr double kTravelFallbackStep = 7.5;
constexpr double kTravelTolerance = 3.0;
constexpr double kLeastTravelAdvance = 1.0;
/// The way between two strips is mapped point by point where its straight stitch strays beside the regions at all.
constexpr double kNoStray = 0.0;
/// A travel stitch that meets a region outline is tested at points this far apart...
constexpr double kChordSampleStep = 0.5;
/// ...unless an end lies this far outside: such a run keeps to no region here, and its stitches are left alone.
constexpr double kFarOutside = 5.0;

} // namespace

void CFillGraph::SetDensity(double density)
{
    Density = density;
    if (CPartitionLine* line = m_stitchLine ? m_stitchLine->AsPartitionLine() : nullptr)
        line->Density = density;
}

double CFillGraph::GetStitchLength() const
{
    const CStitchLine* stitchLine = m_stitchLine.get();
    if (const CPartitionLine* line = stitchLine ? stitchLine->AsPartitionLine() : nullptr)
        return line->StLength;
    return TravelLength;
}

double CFillGraph::LongestStep() const
{
    return std::max(TravelLength, GetStitchLength());
}

double CFillGraph::SetStitchLength(double length)
{
    CPartitionLine* line = m_stitchLine ? m_stitchLine->AsPartitionLine() : nullptr;
    if (!line)
        return TravelLength;
    const double previous = line->StLength;
    line->StLength = length;
    return previous;
}

void CFillGraph::AdjustRowEnds(
    double& x1, double& x2, double y, int leftKey, int rightKey, double angle1, double angle2)
{
    if (m_stitchLine)
        m_stitchLine->ApplyPullCompensation(this, x1, x2, y, leftKey, rightKey);
}

void CFillGraph::SelectObject(int key)
{
    if (!effects)
        return;
    if (key != effects->currentSegmentIndex) {
        const auto found = directions.find(key);
        CSGTransformation* direction = found == directions.end() ? nullptr : found->second;
        if (effects->GetMultiDirection())
            effects->SetMultiDirectionTrans(direction);
        effects->currentSegmentIndex = key;
    } else if (key == -1 && effects->GetMultiDirection()) {
        effects->SetMultiDirectionTrans(nullptr);
    }
    // The chain remembers the key it selected last, whichever graph selected it, and this graph may have selected
    // it before its density was laid on it: the graph's own density follows the key every time.
    const auto density = densities.find(key);
    currentTransformation = density == densities.end() ? nullptr : density->second;
}

CPoint2D CFillGraph::TransformPoint(double x, double y)
{
    if (currentTransformation)
        currentTransformation->CalcStitch(x, y);
    if (effects)
        effects->CalcStitch(x, y);
    return {x, y};
}

CPoint2D CFillGraph::MapPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut)
{
    int owner = keyA;
    if (keyA != keyB && low != kUnset && high != kUnset && std::abs(low - high) > kMinBlendSpan && curve
        && curve->LocatePiece(point, effects, keyA, keyB, owner)) {
        keyA = owner;
    } else if (keyA != keyB && low != kUnset && high != kUnset && std::abs(low - high) > kMinBlendSpan) {
        // Points between two objects are blended from the two objects' mappings of the row's ends.
        const double t = (point.x - low) / (high - low);
        const CPoint2D p1 = MapPoint({low, point.y}, keyA, keyA, kUnset, kUnset, nullptr);
        const CPoint2D p2 = MapPoint({high, point.y}, keyB, keyB, kUnset, kUnset, nullptr);
        if (keyOut)
            *keyOut = keyA;
        return p1 + (p2 - p1) * t;
    }
    if (keyA == kNoObjectKey) {
        if (keyOut)
            *keyOut = keyA;
        return point;
    }
    CPoint2D at = point;
    if (curve)
        keyA = curve->PieceHolding(at, effects, keyA);
    SelectObject(keyA);
    if (keyOut)
        *keyOut = keyA;
    return TransformPoint(at.x, at.y);
}

bool CFillGraph::MapsPointsUnchanged() const
{
    return !effects && !curve && densities.empty() && !currentTransformation;
}

CPoint2D CFillGraph::GraphPointToDesign(const CGraphPoint& point, int* keyOut)
{
    if (point.objectKey == kNoObjectKey)
        return point;
    SelectObject(point.objectKey);
    if (keyOut)
        *keyOut = point.objectKey;
    return TransformPoint(point.x, point.y);
}

CPoint2D CFillGraph::GetVertexPosition(CVertex* vertex)
{
    SelectObject(vertex->objectKey);
    return MapPoint(vertex->position, vertex->objectKey, vertex->objectKey, kUnset, kUnset, nullptr);
}

int CFillGraph::EmitPoint(const CPoint2D& point, int keyA, int keyB, double low, double high, int* keyOut, int flag1,
    int flag2, double minimumJump)
{
    if (!output)
        throw std::invalid_argument("fill graph without an output");
    int key = keyA;
    const CPoint2D p = MapPoint(point, keyA, keyB, low, high, &key);
    if (keyOut)
        *keyOut = key;
    const int direct = directStitch;
    // A point after a gap that the route passed over is reached straight, as if inside a row.
    const bool afterGap = !direct && m_stitchLine && m_stitchLine->TakeLongGapMark();

    std::optional<LongestStitchWithin> longest;
    double qx = 0.0;
    double qy = 0.0;
    const bool haveLast = output->GetLastStitch(qx, qy) != 0;
    const bool graphHasLast = !(lastPoint.x == kUnset && lastPoint.y == kUnset);
    if (haveLast && !direct && !afterGap) {
        const CPoint2D q(qx, qy);
        const double reach = LongestStep();
        const double d = p.Distance(q);
        // The first point of a graph, or the first after a graph joined to it was sewn, has no way of its own
        // from where the needle stands. Where the straight way there keeps within the shape, as from a comb's
        // tooth across its base, it is cut into steps as between objects; across a gap between separate parts
        // it is not stepped: it goes over in as few stitches as the longest stitch allows, so a gap no wider than
        // that is crossed in one stitch, which can be trimmed, rather than pinning thread to the bare fabric.
        if (graphHasLast && d > reach && key == lastObjectKey) {
            TravelTo(point, d);
        } else if (d > std::max(minimumJump, TravelLength)
            && (graphHasLast || StraightWithinShape(q, p)
                || (previousPiece && previousPiece != this && StraightWithinPieces(*previousPiece, q, p)))) {
            longest.emplace(*output, LongestStep());
        }
    }
    // The first point of a graph sewn after another piece of the shape is reached from that piece: the way keeps
    // round the bends of its outline first, then round this one's.
    if (haveLast && !graphHasLast && previousPiece && previousPiece != this)
        for (const CPoint2D& bend : previousPiece->BendsWithinShape({qx, qy}, p))
            output->WriteStitch(bend.x, bend.y, 0, 0);
    directStitch = direct;
    lastPoint = point;
    lastObjectKey = key;
    return WriteWithinShape(p, flag1, flag2);
}

LongestStitchWithin::LongestStitchWithin(CStitchFill& output, double length, Unbounded unbounded)
    : m_output(output), m_own(output.SetMaxStLength(length))
{
    const bool ownIsShorter = m_own > 0.0 && m_own < length;
    const bool staysUnbounded = m_own == 0.0 && unbounded == Unbounded::Stays;
    if (ownIsShorter || staysUnbounded)
        m_output.SetMaxStLength(m_own);
}

LongestStitchWithin::~LongestStitchWithin()
{
    m_output.SetMaxStLength(m_own);
}

void CFillGraph::TravelTo(const CPoint2D& point, double distance)
{
    // Travel stitches follow straight lines in graph space, so they follow the direction mapping. Where the
    // straight line would leave the shape, they go round by the graph's way.
    std::vector<CPoint2D> corners = JumpWay(lastPoint, point);
    corners.push_back(point);
    CPoint2D from = lastPoint;
    CPoint2D fromDesign = TransformPoint(from.x, from.y);
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const CPoint2D& to = corners[c];
        const CPoint2D toDesign = TransformPoint(to.x, to.y);
        const std::vector<CPoint2D> bends
            = TravelsRoundShapeBends() ? TravelBendsWithinShape(fromDesign, toDesign) : std::vector<CPoint2D>{};
        if (bends.empty()) {
            const double length = corners.size() == 1 ? distance : toDesign.Distance(fromDesign);
            const int n = static_cast<int>(length / TravelLength) + 1;
            for (int i = 1; i < n; ++i) {
                const CPoint2D g = from + (to - from) * (static_cast<double>(i) / n);
                WriteWithinShape(TransformPoint(g.x, g.y), 0, 0);
            }
        } else {
            TravelRoundBends(fromDesign, bends, toDesign);
        }
        if (c + 1 < corners.size())
            WriteWithinShape(toDesign, 0, 0);
        from = to;
        fromDesign = toDesign;
    }
}

std::vector<CPoint2D> CFillGraph::TravelBendsWithinShape(const CPoint2D& from, const CPoint2D& to)
{
    // Travel within one graph joins two points of one connected part, so however long the way round, it is the
    // needle's way: a travel stitch is never trimmed, and laid straight it would lie across the gap.
    const TravelWaysRound anyLength(*this, false);
    return BendsWithinShape(from, to);
}

void CFillGraph::TravelRoundBends(const CPoint2D& from, const std::vector<CPoint2D>& bends, const CPoint2D& to)
{
    const std::optional<CPoint2D> outerWayFrom = std::exchange(m_wayRoundFrom, std::nullopt);
    const auto step = [&](const CPoint2D& p) {
        WriteWithinShape(p, wayPointCode, 0);
        // A needle that has not moved, its stitch too short to sew, would plan the way to the next step round the
        // same bends again.
        double x = 0.0;
        double y = 0.0;
        if (output->GetLastStitch(x, y) && CPoint2D(x, y) == from)
            m_wayRoundFrom = from;
    };
    // Between the bends the way is straight in the design.
    CPoint2D a = from;
    for (std::size_t b = 0; b <= bends.size(); ++b) {
        const CPoint2D z = b < bends.size() ? bends[b] : to;
        const int n = static_cast<int>(z.Distance(a) / TravelLength) + 1;
        for (int i = 1; i < n; ++i)
            step(a + (z - a) * (static_cast<double>(i) / n));
        if (b < bends.size())
            step(z);
        a = z;
    }
    m_wayRoundFrom = outerWayFrom;
}

int CFillGraph::EmitGraphPoint(const CFillLinePoint& point)
{
    return EmitPoint(point.graph, point.leftKey, point.rightKey, point.leftX, point.rightX, nullptr, 0, 0, 0.0);
}

std::vector<CPoint2D> CFillGraph::RegionOutline(CGraphRegion& region)
{
    std::vector<CPoint2D> outline;
    outline.reserve(region.leftChain.size() + region.rightChain.size() + 1);
    for (const CGraphPoint& q : region.leftChain)
        outline.push_back(GraphPointToDesign(q, nullptr));
    for (auto it = region.rightChain.rbegin(); it != region.rightChain.rend(); ++it)
        outline.push_back(GraphPointToDesign(*it, nullptr));
    if (!outline.empty() && outline.back() != outline.front())
        outline.push_back(outline.front());
    return outline;
}

const CRegionOutlineIndex& CFillGraph::OutlineIndex()
{
    if (!m_outlineIndex) {
        // Mapping the outlines selects their objects; the object selected before is selected again.
        const int selected = effects ? effects->currentSegmentIndex : kNoObjectKey;
        std::vector<std::vector<CPoint2D>> outlines;
        outlines.reserve(m_regions.size());
        for (const auto& r : m_regions)
            outlines.push_back(RegionOutline(*r));
        m_outlineIndex = std::make_unique<CRegionOutlineIndex>(std::move(outlines));
        if (effects)
            SelectObject(selected);
    }
    return *m_outlineIndex;
}

void CFillGraph::DropOutlineIndex()
{
    m_outlineIndex.reset();
    m_shapeIndex.reset();
}

bool CFillGraph::ChordKeepsInside(const CPoint2D& from, const CPoint2D& to, double stray)
{
    const CRegionOutlineIndex& index = OutlineIndex();
    if (index.Empty())
        return true;
    const double fromOutside = index.Outside(from, kFarOutside);
    const double toOutside = index.Outside(to, kFarOutside);
    const double endsOutside = std::max(fromOutside, toOutside);
    if (endsOutside >= kFarOutside)
        return true;
    // A chord that crosses no outline lies wholly on one side of it between its ends. Ends inside tell which side
    // only when they lie clear of the outline: a chord between two points on the outline, as on the two sides of
    // an inward corner, can lie wholly outside.
    if (endsOutside == 0.0 && !index.MeetsOutline(from, to) && index.Outside(0.5 * (from + to), kFarOutside) == 0.0)
        return true;
    const double allowance = stray + endsOutside;
    const int steps = static_cast<int>(std::ceil(to.Distance(from) / kChordSampleStep));
    for (int i = 1; i < steps; ++i)
        if (index.Outside(from + (to - from) * (static_cast<double>(i) / steps), allowance) >= allowance)
            return false;
    return true;
}

bool CFillGraph::MappedWayKeepsInside(const CPoint2D& from, const std::vector<CPoint2D>& between, const CPoint2D& to)
{
    const CRegionOutlineIndex& index = OutlineIndex();
    CPoint2D at = from;
    for (const CPoint2D& p : between) {
        if (index.Outside(p, kChordStray) >= kChordStray || !ChordKeepsInside(at, p))
            return false;
        at = p;
    }
    return ChordKeepsInside(at, to);
}

void CFillGraph::EmitTravelRun(const std::vector<CFillLinePoint>& run, double maximumStep)
{
    if (run.empty())
        throw std::invalid_argument("empty travel run");
    if (!output)
        return;
    // A run of one point ends where the needle already stands, as a rule. Where the point was never sewn (the
    // only crossing of a travel through a region, followed by a move along a cut), the needle goes there first, so
    // that the travel after it starts from that point rather than from the needle's older position. That is travel
    // within the graph too: round a bend of the shape it takes the way round, however long, as from the middle of
    // one comb tooth's row to the next tooth's down the one and up the other rather than over the gap between.
    if (run.size() == 1) {
        const bool needleElsewhere = lastPoint.x != kUnset && !(lastPoint == run.front().graph);
        if (needleElsewhere) {
            const TravelWaysRound waysRound(*this);
            EmitGraphPoint(run.front());
        }
        return;
    }

    std::vector<CPoint2D> path{run.front().design};
    // Where the straight way between two points of the run leaves the shape, as past the point where a shape
    // touches itself, or across the gap between two teeth of a comb whose strips lie side by side along worked-out
    // direction lines, the path goes round the outline's bends: the run lies within one connected piece, so the
    // way round is the needle's way however long. Each bend is a stop of the walk below, and the path grows by
    // how much longer the way round is than the straight way.
    std::vector<std::size_t> bendsInPath;
    std::vector<double> roundBends(run.size(), 0.0);
    double quarterWidth = kUnset;
    for (std::size_t i = 1; i < run.size(); ++i) {
        const CFillLinePoint& a = run[i - 1];
        const CFillLinePoint& b = run[i];
        const double d = b.design.Distance(a.design);
        const bool sameObjects = a.leftKey == b.leftKey && a.rightKey == b.rightKey;
        if (d > TravelLength && (sameObjects || (curve && !ChordKeepsInside(a.design, b.design, kNoStray)))) {
            const int n = static_cast<int>(d / TravelLength) + 1;
            std::vector<CPoint2D> between;
            for (int j = 1; j < n; ++j) {
                const double t = static_cast<double>(j) / n;
                const CFillLinePoint& ends = t > 0.5 ? b : a;
                const CPoint2D g = a.graph + (b.graph - a.graph) * t;
                between.push_back(MapPoint(g, ends.leftKey, ends.rightKey, ends.leftX, ends.rightX, nullptr));
            }
            // Between the points of two strips along direction lines, the straight stitch can cut across a notch
            // of the shape that the way between them goes round: there the way is mapped point by point, as long
            // as the mapped way keeps to the regions.
            if (sameObjects || MappedWayKeepsInside(a.design, between, b.design))
                path.insert(path.end(), between.begin(), between.end());
        }
        const CPoint2D wayFrom = path.back();
        double wayRound = 0.0;
        for (const CPoint2D& bend : TravelBendsWithinShape(wayFrom, b.design)) {
            wayRound += bend.Distance(path.back());
            bendsInPath.push_back(path.size());
            path.push_back(bend);
        }
        roundBends[i] = roundBends[i - 1];
        if (path.back() != wayFrom)
            roundBends[i] += wayRound + b.design.Distance(path.back()) - b.design.Distance(wayFrom);
        path.push_back(b.design);
        quarterWidth = std::min(quarterWidth, std::abs(b.leftX - b.rightX) / 4.0);
    }

    CSGCurve curve;
    curve.SetPoints(path);
    const double total = curve.TotalLength();
    const double fallback = std::min(maximumStep, kTravelFallbackStep);
    const double tolerance = std::max(kTravelTolerance, quarterWidth == kUnset ? 0.0 : quarterWidth);
    std::vector<double> stops;
    for (const std::size_t k : bendsInPath)
        stops.push_back(curve.lengths[k]);

    std::size_t middle = run.size();
    double toMiddle = 0.0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (i > 0)
            toMiddle += run[i].design.Distance(run[i - 1].design);
        if (run[i].middle) {
            middle = i;
            break;
        }
    }

    // A run that starts at a row's end may skip its first points and begin at its middle point, as long as the
    // needle reaches that point inside the shape. Where the needle stands elsewhere (a zigzag line lays no travel
    // along a level, so the needle may still stand on another part), the run begins at its first point.
    double needleX = 0.0;
    double needleY = 0.0;
    const bool fromMiddle = middle < run.size() && toMiddle < maximumStep
        && (!output->GetLastStitch(needleX, needleY) || ChordKeepsInside({needleX, needleY}, run[middle].design));
    double position = 0.0;
    if (fromMiddle) {
        // Start from the run's middle point, the first of the following points that the output takes.
        position = toMiddle + roundBends[middle];
        std::size_t i = middle;
        for (; i < run.size(); ++i) {
            if (i > middle)
                position += run[i].design.Distance(run[i - 1].design) + roundBends[i] - roundBends[i - 1];
            if (EmitGraphPoint(run[i]) != 0)
                break;
        }
        if (i >= run.size()) {
            EmitGraphPoint(run.back());
            return;
        }
    } else {
        // The way to the run's first point is travel as well.
        const TravelWaysRound waysRound(*this);
        EmitGraphPoint(run.front());
    }

    CPoint2D previous = run.front().design;
    double step = maximumStep;
    // Every step advances by at least this much, so that a run ends after a bounded number of stitches
    // whatever the curve's stepping answers.
    const double leastAdvance = std::max(kLeastTravelAdvance, fallback / 4.0);
    while (position < total) {
        CPoint2D next;
        double nextPosition = position;
        curve.FindChordStep(next, nextPosition, previous, position, fallback, step, tolerance, total);
        if (!std::isfinite(nextPosition))
            nextPosition = total;
        if (!(nextPosition >= position + leastAdvance) && position + leastAdvance < total)
            nextPosition = position + leastAdvance;
        // The stitch is the curve's own point at the chosen arc position.
        curve.PointAtLength(next, std::min(nextPosition, total));
        bool lastStep = false;
        if (total - nextPosition <= fallback / 3.0 || !(nextPosition > position)) {
            nextPosition = total;
            curve.PointAtLength(next, total);
            lastStep = true;
        }
        // A stitch ends at a bend that the path goes round rather than cutting its corner. A bend too close to
        // the needle for a stitch of its own takes the needle's last point onto it.
        int shortStitch = CStitchFill::kDropShort;
        if (const auto stop = std::upper_bound(stops.begin(), stops.end(), position);
            stop != stops.end() && *stop < nextPosition) {
            nextPosition = *stop;
            curve.PointAtLength(next, nextPosition);
            lastStep = false;
            shortStitch = CStitchFill::kMoveLastToShort;
        }
        // The curve's tolerance lets a stitch cut the corners of the way; where a corner is the shape's own, the
        // stitch would cross its outline, so the step is shortened until the stitch keeps within the shape.
        double sx = 0.0;
        double sy = 0.0;
        const CPoint2D from = output->GetLastStitch(sx, sy) ? CPoint2D(sx, sy) : previous;
        while (nextPosition - position > leastAdvance && !ChordKeepsInside(from, next)) {
            // Far along the way, position plus the least advance can lie a rounding above the least advance
            // from position: the step is then as short as it gets.
            const double shorter = position + std::max(leastAdvance, (nextPosition - position) / 2.0);
            if (shorter >= nextPosition)
                break;
            nextPosition = shorter;
            curve.PointAtLength(next, nextPosition);
            lastStep = false;
            shortStitch = CStitchFill::kDropShort;
        }
        // The pieces' outlines checked above can cover a notch of the shape, where a piece's side runs over it;
        // the stitch is written round the shape's own bends, as a row's stitches are.
        WriteWithinShape(next, 0, shortStitch);
        previous = next;
        position = nextPosition;
        if (lastStep)
            break;
        // The steps are evened out up to the next stop, so that the walk reaches it with a step of full length.
        const auto stop = std::upper_bound(stops.begin(), stops.end(), position);
        const double remaining = (stop != stops.end() ? *stop : total) - position;
        step = remaining / std::max(1.0, std::ceil(remaining / maximumStep));
    }
    lastPoint = run.back().graph;
}

} // namespace corvantia
