/*
 * Maps the rails of connected segment regions into strip space, strings them into closed scan
 * outlines and decides which numbered piece a point belongs to. PrepareDirections comes first: it
 * remembers the source region and gives the mappings their direction effects and row spreading.
 * FillMultiDirection then numbers the pieces, walks the regions through two mutually recursive
 * functions, adds holes and column outlines, and evaluates the result that CreateGraph later
 * builds from. The walk also leaves each region's mapped boundary and height range, which
 * LocatePiece and PieceHolding read. Mappings carry a tracked zone between calls, so points must
 * be mapped in rail order after a tracking reset.
 */
#include "fillengine/regions/segments/SegmentRegion.h"
#include "fillengine/regions/segments/StripOutline.h"

#include "fillengine/edgefill/EdgeFillTransformation.h"
#include "fillengine/params/CustDensParams.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/outline/OutlineRegion.h"
#include "fillengine/regions/outline/RegionPoint.h"
#include "fillengine/regions/scan/ScanOutlines.h"
#include "fillengine/regions/scan/ScanTypes.h"
#include "fillengine/regions/underlay/ColUnderlayGraph.h"
#include "fillengine/segments/Segment.h"
#include "fillengine/transform/DirectionEffects.h"
#include "fillengine/transform/FillEffects.h"
#include "geometry/points/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace corvantia {

namespace {

/// No direction line at that chord, and a chord closed by the shape itself rather than by a line.
constexpr int kNoLine = -1;
// PrepareDirections compares ids only with kNoLine, so an open chord still counts as an end there,
// while CrossesChord asks for an id of at least 0 and so treats it as having no line.
constexpr int kOpenChord = -2;
/// Region states of the outline walk.
constexpr int kUntouched = 0;
// The states are bits: 1 once the first rail is written, 2 once the second is, 3 for both. A state
// of exactly 1 tells FillMultiDirection that the second rail still needs an outline.
constexpr int kReached = 1;
constexpr int kRightWritten = 2;
/// Point kinds of the walk: a region's first point where it joins a predecessor, or a successor.
constexpr int kJoinsPredecessor = 1;
constexpr int kJoinsSuccessor = 2;
constexpr int kPlainPoint = 0;
/// Fill rule of the strip-space outlines: nonzero, as for any wireframe.
constexpr int kStripFillRule = 1;
/// Piece-matrix entries: before along the strip, and direct neighbours across one chord.
constexpr int kLiesBefore = 1;
constexpr int kNeighbours = 2;

// The result points into the list held by `from`, so it lasts only while that list is unchanged.
// Links run one way: a chord has a line only when both ends link to each other, because each end's
// link carries its own parameter.
const CDirectionLineConnector* LinkTo(const CRegionPoint* from, const CRegionPoint* to)
{
    if (!from)
        return nullptr;
    for (const CDirectionLineConnector& link : from->directionLinks)
        if (link.partner == to)
            return &link;
    return nullptr;
}

CPoint2D WireframeAfterDirection(CSGFillEffects* effects, CPoint2D p)
{
    if (effects)
        effects->CalcWireframeAfterMultiDirection(p.x, p.y);
    return p;
}

/// Which side of `p` along the row the crossing of `line` with the line through `p` along `normal` lies, or
/// none when the line never reaches it.
bool SideOfCrossing(const std::vector<CPoint2D>& line, const CPoint2D& p, const CPoint2D& normal, int& side)
{
    // Solves s + t*d = p + u*normal for each piece of the line. Line (0,0) to (10,0), p (4,3) and
    // normal (0,10) give det 100, t 0.4 and u -0.3, so side is 1; p (4,-3) gives u 0.3 and side
    // -1.
    bool found = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const CPoint2D s = line[i - 1];
        const CPoint2D d = line[i] - s;
        // A piece parallel to the normal has no single crossing, and dividing by its zero
        // determinant would spoil t and u.
        const double det = d.x * normal.y - d.y * normal.x;
        if (det == 0.0)
            continue;
        const CPoint2D w = p - s;
        const double t = (w.x * normal.y - w.y * normal.x) / det;
        if (t < 0.0 || t > 1.0)
            continue;
        const double u = (w.x * d.y - w.y * d.x) / det;
        side = u < 0.0 ? 1 : (u > 0.0 ? -1 : 0);
        // The loop goes on after a hit, so with several crossings the last one along the line sets
        // the side. When nothing is hit, `side` keeps the caller's value.
        found = true;
    }
    return found;
}

/// Every region reachable from `start` through neighbour lists without passing `barrier`.
std::set<CSegmentRegion*> Reachable(CSegmentRegion* start, CSegmentRegion* barrier)
{
    std::set<CSegmentRegion*> seen;
    std::vector<CSegmentRegion*> open{start};
    while (!open.empty()) {
        CSegmentRegion* r = open.back();
        open.pop_back();
        // A region can be pushed several times by its neighbours; the insert settles it, so loops
        // in the graph end. The barrier is neither recorded nor expanded, which keeps out whatever
        // lies only behind it.
        if (r == barrier || !seen.insert(r).second)
            continue;
        for (CSegmentRegion* n : r->successors)
            open.push_back(n);
        for (CSegmentRegion* n : r->predecessors)
            open.push_back(n);
    }
    return seen;
}

// Depth-first search along successors only. On success `path` runs from `from` to `to`; on failure
// it is restored to what it was, so a caller may search again with the same vector. The limit ends
// the descent in a looped graph: with limit 3 a path grows to at most 4 regions.
bool FindPath(CSegmentRegion* from, CSegmentRegion* to, std::vector<CSegmentRegion*>& path, std::size_t limit)
{
    path.push_back(from);
    if (from == to)
        return true;
    if (path.size() <= limit)
        for (CSegmentRegion* next : from->successors)
            if (FindPath(next, to, path, limit))
                return true;
    path.pop_back();
    return false;
}

/// Where the edge from `a` to `b` passes the height of `p`: on a level edge, its place nearest to `p`.
double XAtHeight(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    if (a.y == b.y)
        return std::clamp(p.x, std::min(a.x, b.x), std::max(a.x, b.x));
    // Not limited to the edge: a height outside it gives a place on its extension, so callers
    // check the height range themselves. From (0,0) to (10,4), height 1 gives x 2.5.
    return a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
}

// Measures to the endless line through a and b, not to the stretch between them: for (0,0) to
// (4,0), the point (9,3) is 3 away. When a and b coincide there is no line and the distance to
// that point is used.
double DistanceToLine(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b)
{
    const CPoint2D d = b - a;
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0)
        return p.Distance(a);
    return std::fabs(CrossProduct(d, p - a)) / length;
}

} // namespace

// ---- levels and mapped rails ----

int CSegmentRegion::FurtherPieces() const
{
    // Zones beyond the first, so a region owns 1 + FurtherPieces() consecutive piece numbers
    // starting at firstPiece.
    return segment && segment->mapping ? segment->mapping->FurtherZones() : 0;
}

// Reads the zone the mapping tracks at this moment, so it describes the point mapped last. Ask
// right after mapping a point, before another one is mapped or the tracking is reset.
int CSegmentRegion::CurrentPiece() const
{
    return segment && segment->mapping ? segment->mapping->zone : 0;
}

// The mapping is asked for its own version of the rail point first; only if it has none is the
// outline position carried through CalcWireframe. Either way the row transform comes last. Segment
// and mapping must exist, and an index past the rail throws.
CPoint2D CSegmentRegion::MapRailPoint(int rail, std::size_t index) const
{
    const std::vector<CRegionPoint*>& side = rail == 0 ? segment->firstSide : segment->secondSide;
    if (index >= side.size())
        throw std::invalid_argument("rail point out of range");
    CBaseSegment& base = *segment->mapping;
    CPoint2D p;
    const int i = static_cast<int>(index);
    const bool own = rail == 0 ? base.GetFirstSidePoint(p, i) : base.GetSecondSidePoint(p, i);
    if (!own) {
        p = side[index]->position;
        base.CalcWireframe(p.x, p.y);
    }
    segment->rowTransform.TransformPoint(p);
    return p;
}

// Covers the stretch from rail point `index` to the next one, in the order the mapping gives. The
// downward walk of the second rail therefore has to read the result backwards.
std::vector<CPoint2D> CSegmentRegion::MapRailPointsBetween(int rail, std::size_t index) const
{
    std::vector<CPoint2D> points;
    segment->mapping->SidePointsBetween(rail, static_cast<int>(index), points);
    for (CPoint2D& p : points)
        segment->rowTransform.TransformPoint(p);
    return points;
}

// Made on the first distance question and kept until ClearMappedBoundary drops it. The walk is
// still appending to mappedBoundary while it runs, so such questions belong after it.
const CStripOutline& CSegmentRegion::MappedOutline()
{
    if (!m_mappedOutline)
        m_mappedOutline = std::make_unique<CStripOutline>(mappedBoundary);
    return *m_mappedOutline;
}

bool CSegmentRegion::StripReaches(const CPoint2D& p, double reach)
{
    return MappedOutline().Reaches(p, reach);
}

double CSegmentRegion::StripDistance(const CPoint2D& p, CPoint2D& nearest)
{
    return MappedOutline().DistanceTo(p, nearest);
}

void CSegmentRegion::ClearMappedBoundary()
{
    mappedBoundary.clear();
    m_mappedOutline.reset();
}

namespace {

/// Beyond this a level is no height: the far side of an end region's strip is open.
constexpr double kOpenLevel = std::numeric_limits<double>::max() / 2.0;

// isfinite also turns away NaN, which AddRegionOutline uses to say that a region has no chord to
// take a level from.
bool IsRealLevel(double level)
{
    return std::isfinite(level) && std::abs(level) < kOpenLevel;
}

// Carries the point (0, level) of the strip's axis through the row transform and then, if one is
// attached, the density spreading. Only the resulting height is used.
double LevelOf(const CSegment& segment, double level)
{
    CPoint2D p(0.0, level);
    segment.rowTransform.TransformPoint(p);
    if (segment.mapping && segment.mapping->custDens)
        segment.mapping->custDens->CalcWireframe(p.x, p.y);
    return p.y;
}

} // namespace

double CSegmentRegion::GetStartLevel() const
{
    return LevelOf(*segment, segment->y0);
}

double CSegmentRegion::GetEndLevel() const
{
    return LevelOf(*segment, segment->y1);
}

// Maps both rails completely, which needs a mapping. With two empty rails the arguments stay
// untouched, so PrepareDirections, which passes zeros, then counts height 0 into its total range.
void CSegmentRegion::GetLevelRange(double& lowest, double& highest) const
{
    bool first = true;
    for (int rail = 0; rail < 2; ++rail) {
        const std::size_t n = rail == 0 ? segment->firstSide.size() : segment->secondSide.size();
        for (std::size_t i = 0; i < n; ++i) {
            const double y = MapRailPoint(rail, i).y;
            if (first) {
                lowest = highest = y;
                first = false;
            }
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
}

bool CSegmentRegion::CrossesChord(int direction, const CPoint2D& point, const CPoint2D& previous) const
{
    // A direction above 0 tests the chord from c to d, any other the chord from a to b. If either
    // end is missing there is nothing to cross.
    const CRegionPoint* from = direction > 0 ? c : a;
    const CRegionPoint* to = direction > 0 ? d : b;
    if (!from || !to)
        return false;
    const CBaseSegment& base = *segment->mapping;
    const int id = direction > 0 ? base.firstIndex : base.engineIndex;
    const std::vector<CPoint2D>& line = direction > 0 ? base.secondPoints : base.firstPoints;
    const CPoint2D chord = to->position - from->position;
    constexpr std::size_t kCurvedLine = 2;
    // A chord with a real line of more than two points is judged by the bent line itself, since a
    // point can lie beyond the straight chord and still be short of the bend.
    if (id >= 0 && line.size() > kCurvedLine) {
        const CPoint2D normal(-chord.y, chord.x);
        int sideN = 0;
        int sideO = 0;
        if (!SideOfCrossing(line, point, normal, sideN) || !SideOfCrossing(line, previous, normal, sideO))
            return false;
        // Differing sides mean a crossing; a point exactly on the line has side 0 and so differs
        // from both others.
        return sideN != sideO;
    }
    const double sN = CrossProduct(chord, point - from->position);
    const double sO = CrossProduct(chord, previous - from->position);
    // Landing on the chord is not yet a crossing, but leaving it is, so a step that touches it
    // counts once. With chord (0,0) to (10,0) and heights -1, 0, 2, the step to 0 fails on sN and
    // the step to 2 passes because sO is 0. Turning back from the chord passes too; AddHoles then
    // checks which region holds the point.
    if (!(sO == 0.0 || (sN > 0.0) != (sO > 0.0)) || sN == 0.0)
        return false;
    const double length2 = chord.x * chord.x + chord.y * chord.y;
    if (length2 == 0.0)
        return false;
    // The previous point's foot must fall strictly between the chord's ends. For chord (0,0) to
    // (10,0), a previous point (4,-1) gives t 0.4 and passes, while (12,-1) gives 1.2 and lies
    // past the end.
    const double t = ((previous - from->position).x * chord.x + (previous - from->position).y * chord.y) / length2;
    return t > 0.0 && t < 1.0;
}

// ---- directions ----

void CSegmentRegionList::PrepareDirections(CSGFillEffects* effects, COutlineRegion& region)
{
    // Only a pointer is kept, and AddHoles reads the outlines through it later, so the outline
    // region must stay alive until FillMultiDirection is done.
    source = &region;
    for (const auto& owned : regions) {
        CSegmentRegion& r = *owned;
        if (!r.segment || !r.segment->mapping)
            continue;
        CBaseSegment& base = *r.segment->mapping;
        double pA = 0.0, pB = 0.0, pC = 0.0, pD = 0.0;
        const CDirectionLineConnector* ab = LinkTo(r.a, r.b);
        const CDirectionLineConnector* ba = LinkTo(r.b, r.a);
        if (ab && ba) {
            base.engineIndex = ab->lineId;
            pA = ab->lineParameter;
            pB = ba->lineParameter;
            base.engineValues[0] = pA;
            base.engineValues[1] = pB;
        } else if (r.a && r.c && (!r.a->directionLinks.empty() || r.predecessors.empty())) {
            // Without a mutual link the chord may still be closed by the shape: when this corner
            // has links to other points, or when no region precedes. If neither holds, the index
            // stays as it was.
            base.engineIndex = kOpenChord;
        }
        const CDirectionLineConnector* cd = LinkTo(r.c, r.d);
        const CDirectionLineConnector* dc = LinkTo(r.d, r.c);
        if (cd && dc) {
            base.firstIndex = cd->lineId;
            pC = cd->lineParameter;
            pD = dc->lineParameter;
            base.firstValues[0] = pC;
            base.firstValues[1] = pD;
        } else if (r.c && r.a && (!r.c->directionLinks.empty() || r.successors.empty())) {
            base.firstIndex = kOpenChord;
        }
        const CSegment& s = *r.segment;
        // The Xb values pair with pA and pC, the Xa values with pB and pD. The effect calls below
        // take them by position, so a swap would go unnoticed by the compiler.
        const double vA = s.startXb, vB = s.startXa, vC = s.endXb, vD = s.endXa;
        const bool hasStart = base.engineIndex != kNoLine;
        const bool hasEnd = base.firstIndex != kNoLine;
        if (hasStart && hasEnd) {
            base.effect = region.MakeMultiCurvedDirection(base.engineIndex, base.firstIndex, *r.segment, pA, pB,
                r.GetStartLevel(), pC, pD, r.GetEndLevel(), vA, vB, vC, vD);
        } else if (hasStart) {
            // With one end only, the effect gets that end's line and the mapping's points for it.
            // A region with no end at all keeps whatever effect its mapping had.
            base.effect = region.MakeCurvedDirection(base.engineIndex, base.firstPoints, pA, pB, vA, vB);
        } else if (hasEnd) {
            base.effect = region.MakeCurvedDirection(base.firstIndex, base.secondPoints, pC, pD, vC, vD);
        }
    }
    CSGCustDensParams* params = effects ? effects->GetCustDensityParams() : nullptr;
    // The chain always holds a parameter set; only a switched-on one spreads the rows.
    if (!params || params->CustomDensity == 0 || regions.empty())
        return;
    // One range over the whole list, because a single spreading serves all its regions; separate
    // ranges would place rows differently on the two sides of a shared chord.
    double lowest = std::numeric_limits<double>::max();
    double highest = -std::numeric_limits<double>::max();
    for (const auto& r : regions) {
        double lo = 0.0, hi = 0.0;
        r->GetLevelRange(lo, hi);
        lowest = std::min(lowest, lo);
        highest = std::max(highest, hi);
    }
    // The outline region owns the spreading and the mappings hold bare pointers to it. Replacing
    // it destroys the former one, so the loop below has to point the mappings at the new object.
    region.customDensity = std::make_unique<CCustomDensDirectionTrans>();
    region.customDensity->Initialize(params, lowest, highest);
    for (const auto& r : regions)
        if (r->segment && r->segment->mapping)
            r->segment->mapping->custDens = region.customDensity.get();
}

// ---- the outline walk ----

namespace {

/// The splice tag of the rail edge between two points: theirs where they share it, else none.
int SharedTag(const CRegionPoint& a, const CRegionPoint& b)
{
    // Tags 7 and 7 give 7; tags 7 and 9 give 0, so a stretch between differently tagged points
    // belongs to neither.
    return a.attributeA == b.attributeA ? a.attributeA : 0;
}

/// A plain point of a region's strip outline between two of its rail points.
void AddRailPoint(CSegmentRegion& r, CScanOutlines& outlines, const CPoint2D& p, int piece, int tag)
{
    // Boundary, height range and scan outline are extended together, because LocatePiece and
    // PieceHolding later judge points by the first two and expect them to match the outline.
    r.mappedBoundary.push_back(p);
    r.highestMapped = std::max(r.highestMapped, p.y);
    r.lowestMapped = std::min(r.lowestMapped, p.y);
    outlines.AddPoint(CScanOutlines::kAdd, kNoLink, kPlainPoint, 0, piece, tag, p.x, p.y);
}

} // namespace

// Writes first rails upwards, following a first successor while the region is that successor's
// first predecessor. At a top it turns down the region's own second rail; at a join it turns down
// the second rail of the predecessor listed before. Where A and B both lead to S, starting at A
// gives: A first, S first, S second, B second, B first, A second, which closes the ring. Already
// written rails end the walk.
void CSegmentRegionList::AddRegionOutline(CSegmentRegion* region, CScanOutlines& outlines, CSGFillEffects* effects)
{
    // A region whose right side the walk wrote on its way down has its first rail still to come.
    while (region && !(region->state & kReached)) {
        region->state |= kReached;
        CSegmentRegion& r = *region;
        const std::vector<CRegionPoint*>& rail = r.segment->firstSide;
        if (!rail.empty()) {
            // Used only when one chord is missing: both rail ends then take the level of the chord
            // that exists. NaN, for no chord at all, leaves them where the mapping put them.
            const double pinning
                = r.a ? r.GetStartLevel() : (r.c ? r.GetEndLevel() : std::numeric_limits<double>::quiet_NaN());
            const bool bothChords = r.a && r.c;
            const double startLevel = r.GetStartLevel();
            const double endLevel = r.GetEndLevel();
            // Zone tracking restarts for rail 0 going up, so the points below must be mapped from
            // first to last for CurrentPiece to fit them.
            r.segment->mapping->ResetTracking(0, 1);
            std::vector<CPoint2D> mapped(rail.size());
            std::vector<int> pieces(rail.size());
            for (std::size_t i = 0; i < rail.size(); ++i) {
                CPoint2D p = r.MapRailPoint(0, i);
                const bool isFirst = i == 0;
                const bool isLast = i + 1 == rail.size();
                if (bothChords) {
                    // The ends are set to the chord level before the later effects, so the two
                    // rails meet their chord at one height and the effects still act on that
                    // height.
                    if (isFirst)
                        p.y = startLevel;
                    if (isLast)
                        p.y = endLevel;
                } else if ((isFirst || isLast) && IsRealLevel(pinning)) {
                    p.y = pinning;
                }
                mapped[i] = WireframeAfterDirection(effects, p);
                pieces[i] = r.firstPiece + r.CurrentPiece();
            }
            // End points lie on a chord, where the zone is ambiguous, so they take the piece of
            // the point next to them. Pieces 4, 4, 5, 6 become 4, 4, 5, 5. This is why mapping and
            // writing are two passes: the first point's piece depends on the second.
            if (rail.size() > 1)
                pieces.front() = pieces[1];
            if (rail.size() > 1)
                pieces.back() = pieces[rail.size() - 2];
            r.mappedA = mapped.front();
            r.mappedC = mapped.back();
            for (std::size_t i = 0; i < rail.size(); ++i) {
                if (i > 0)
                    for (const CPoint2D& between : r.MapRailPointsBetween(0, i - 1))
                        AddRailPoint(r, outlines, WireframeAfterDirection(effects, between), pieces[i - 1],
                            SharedTag(*rail[i - 1], *rail[i]));
                const CPoint2D& p = mapped[i];
                r.mappedBoundary.push_back(p);
                r.highestMapped = std::max(r.highestMapped, p.y);
                r.lowestMapped = std::min(r.lowestMapped, p.y);
                // Only the first point can carry a join mark on this rail; the second rail marks
                // its topmost point instead, where the walk comes down from a successor.
                int kind = kPlainPoint;
                if (i == 0 && r.a && !r.predecessors.empty())
                    kind = kJoinsPredecessor;
                else if (i == 0 && !r.a && !r.successors.empty())
                    kind = kJoinsSuccessor;
                outlines.AddPoint(CScanOutlines::kAdd, kNoLink, kind, 0, pieces[i], rail[i]->attributeA, p.x, p.y);
            }
        }
        if (!r.successors.empty()) {
            CSegmentRegion* s = r.successors.front();
            if (s->predecessors.front() == region) {
                region = s;
                continue;
            }
            const auto at = std::find(s->predecessors.begin(), s->predecessors.end(), region);
            // The region is not the first predecessor here, so the outline drops into the gap
            // between it and the one listed before. A region missing from the list ends the walk.
            if (at != s->predecessors.begin() && at != s->predecessors.end()) {
                CSegmentRegion* before = *std::prev(at);
                // The bit keeps a second rail from being written twice, which would run the
                // outline over itself.
                if (!(before->state & kRightWritten))
                    AddNeighbourOutlines(before, outlines, effects);
            }
            return;
        }
        if (!(r.state & kRightWritten))
            AddNeighbourOutlines(region, outlines, effects);
        return;
    }
}

// Counterpart of AddRegionOutline: writes second rails downwards and goes on to the last
// predecessor while the region is that predecessor's last successor. Otherwise it crosses to the
// next sibling and climbs its first rail. At a region without predecessors it turns up the
// region's own first rail, which does nothing if that was written already, and the ring is closed.
void CSegmentRegionList::AddNeighbourOutlines(CSegmentRegion* region, CScanOutlines& outlines, CSGFillEffects* effects)
{
    while (region) {
        CSegmentRegion& r = *region;
        r.state |= kRightWritten;
        const std::vector<CRegionPoint*>& rail = r.segment->secondSide;
        if (!rail.empty()) {
            const double startLevel = r.GetStartLevel();
            const double endLevel = r.GetEndLevel();
            r.segment->mapping->ResetTracking(1, -1);
            // The topmost point has no edge above it to take a piece from, so it gets the piece
            // tracked straight after the reset.
            int previousPiece = r.firstPiece + r.CurrentPiece();
            for (std::size_t k = rail.size(); k-- > 0;) {
                if (k + 1 < rail.size()) {
                    std::vector<CPoint2D> between = r.MapRailPointsBetween(1, k);
                    for (auto b = between.rbegin(); b != between.rend(); ++b)
                        AddRailPoint(r, outlines, WireframeAfterDirection(effects, *b), previousPiece,
                            SharedTag(*rail[k], *rail[k + 1]));
                }
                CPoint2D p = r.MapRailPoint(1, k);
                if (k == 0)
                    p.y = startLevel;
                // On a rail of a single point both tests hold, and the end level wins because it
                // is set last.
                if (k + 1 == rail.size())
                    p.y = endLevel;
                p = WireframeAfterDirection(effects, p);
                if (k == 0)
                    r.mappedB = p;
                if (k + 1 == rail.size())
                    r.mappedD = p;
                r.mappedBoundary.push_back(p);
                r.highestMapped = std::max(r.highestMapped, p.y);
                r.lowestMapped = std::min(r.lowestMapped, p.y);
                const int kind = k + 1 == rail.size() && !r.successors.empty() ? kJoinsSuccessor : kPlainPoint;
                const int piece = k + 1 == rail.size() ? previousPiece : r.firstPiece + r.CurrentPiece();
                previousPiece = piece;
                outlines.AddPoint(CScanOutlines::kAdd, kNoLink, kind, 0, piece, rail[k]->attributeA, p.x, p.y);
            }
        }
        if (r.predecessors.empty()) {
            AddRegionOutline(region, outlines, effects);
            return;
        }
        CSegmentRegion* p = r.predecessors.back();
        if (p->successors.back() == region) {
            if (p->state & kRightWritten)
                return;
            region = p;
            continue;
        }
        // No next sibling, or a region its predecessor does not list, leaves nothing to climb and
        // ends the walk.
        const auto at = std::find(p->successors.begin(), p->successors.end(), region);
        if (at == p->successors.end() || std::next(at) == p->successors.end())
            return;
        AddRegionOutline(*std::next(at), outlines, effects);
        return;
    }
}

// Regions can share a chord, so list order decides for a point that more than one of them holds.
// Null when none does.
CSegmentRegion* CSegmentRegionList::FirstContaining(const CPoint2D& p) const
{
    for (const auto& r : regions)
        if (r->segment && r->segment->IsInside(p))
            return r.get();
    return nullptr;
}

// Takes the rings after the outer one from the source outlines and maps them point by point,
// changing to the neighbouring region wherever a ring steps over a chord. The mark set on a ring's
// first point keeps it from being taken again.
void CSegmentRegionList::AddHoles(CSGFillEffects* effects, CScanOutlines& outlines)
{
    IslandRings rings;
    for (CRegionPoint* first : source->outlines) {
        std::vector<CPoint2D>& ring = rings.emplace_back();
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) { ring.push_back(p->position); });
    }
    const auto reset = [](CSegmentRegion* r) { r->segment->mapping->ResetTracking(0, 0); };
    for (std::size_t ring = 1; ring < source->outlines.size(); ++ring) {
        CRegionPoint* first = source->outlines[ring];
        if (first->traceMark != 0)
            continue;
        first->traceMark = -1;
        CSegmentRegion* current = FirstContaining(first->position);
        if (!current)
            continue;
        // When the mapping accepts the ring, this loop opens no outline for it. The question must
        // come before BeginOutline, or an empty outline would be left behind.
        if (current->segment->mapping->AddIslandCrossings(rings, static_cast<int>(ring), 0, 0))
            continue;
        outlines.BeginOutline();
        // The mapping still tracks the zone of whatever it mapped last; a new ring, or a change of
        // region, has to start afresh.
        reset(current);
        CPoint2D previous = first->position;
        COutlineRegion::ForEachRingPoint(first, [&](CRegionPoint* p) {
            const CPoint2D& at = p->position;
            if (at != previous) {
                CSegmentRegion* next = nullptr;
                // Equal ends, both null included, make no chord to cross. A crossing alone does
                // not change the region: a neighbour must also hold the new point, or the current
                // one keeps it.
                if (current->c != current->d && current->CrossesChord(1, at, previous)) {
                    for (CSegmentRegion* s : current->successors)
                        if (s->segment->IsInside(at)) {
                            next = s;
                            break;
                        }
                } else if (current->a != current->b && current->CrossesChord(-1, at, previous)) {
                    for (CSegmentRegion* s : current->predecessors)
                        if (s->segment->IsInside(at)) {
                            next = s;
                            break;
                        }
                }
                if (next && next != current) {
                    // The change happens before the point is mapped, so the point gets both the
                    // mapping and the piece of the region that holds it.
                    current = next;
                    reset(current);
                }
            }
            previous = at;
            CPoint2D q = at;
            current->segment->CalcWireframe(q.x, q.y);
            q = WireframeAfterDirection(effects, q);
            outlines.AddPoint(CScanOutlines::kAdd, kNoLink, kPlainPoint, 0,
                current->firstPiece + current->CurrentPiece(), p->attributeA, q.x, q.y);
        });
        outlines.EndOutline(true);
    }
}

namespace {

/// Hands column-region outlines of a segment's own pieces to the scan outlines. The column gives them in its
/// mapping's strip; they reach the region's place in strip space, turned or moved with its chain, as its rail
/// points do, and then the effects that follow the directions.
class ScanOutlineSink : public COutlineSink {
public:
    ScanOutlineSink(CScanOutlines& outlines, CSGFillEffects* effects) : m_outlines(outlines), m_effects(effects) { }
    // Only the address is kept. Set it before a segment's outlines are built, since AddPoint
    // places points with whichever segment was given last.
    void SetSegment(const CSegment& segment) { m_segment = &segment; }
    void BeginOutline() override { m_outlines.BeginOutline(); }
    void AddPoint(double x, double y, int piece) override
    {
        CPoint2D p(x, y);
        if (m_segment)
            m_segment->rowTransform.TransformPoint(p);
        p = WireframeAfterDirection(m_effects, p);
        // Column outlines bring no splice tag, so 0 is passed, the same value SharedTag gives for
        // none.
        m_outlines.AddPoint(CScanOutlines::kAdd, kNoLink, kPlainPoint, 0, piece, 0, p.x, p.y);
    }
    void EndOutline() override { m_outlines.EndOutline(true); }

private:
    CScanOutlines& m_outlines;
    CSGFillEffects* m_effects;
    const CSegment* m_segment = nullptr;
};

} // namespace

// Numbering comes before the early return, so the counter moves on even when there is nothing to
// outline. From 5, a region with 2 further pieces takes 5 to 7, the next with none takes 8, and
// the caller gets 9 back.
void CSegmentRegionList::FillMultiDirection(CSGFillEffects* effects, int& pieceCounter)
{
    for (const auto& r : regions) {
        r->firstPiece = pieceCounter;
        pieceCounter += 1 + r->FurtherPieces();
    }
    if (regions.empty() || !source)
        return;
    // Left-over state bits would make the walk pass regions by, and old boundary points would mix
    // with the new ones.
    for (const auto& r : regions) {
        r->state = kUntouched;
        r->ClearMappedBoundary();
    }
    auto outlines = std::make_unique<CScanOutlines>();
    outlines->BeginObject(0, kStripFillRule);
    CSegmentRegion* root = Root();
    while (root) {
        outlines->FullBoundaries = true;
        outlines->BeginOutline();
        AddRegionOutline(root, *outlines, effects);
        outlines->EndOutline(true);
        // Inner rings are found here. Where A splits into B and C, which join again in D, the
        // first outline covers the outside and leaves B at exactly kReached. The extra outline
        // runs down B's second rail and up C's first one, which bounds the gap between them.
        for (const auto& r : regions) {
            if (r->state != kReached)
                continue;
            outlines->BeginOutline();
            AddNeighbourOutlines(r.get(), *outlines, effects);
            outlines->EndOutline(true);
        }
        root = nullptr;
        // An untouched region belongs to a part the walk could not reach, and the last one found
        // starts the next round. The rounds end because the walk marks its starting region at
        // once.
        for (const auto& r : regions)
            if (r->state == kUntouched)
                root = r.get();
    }
    AddHoles(effects, *outlines);
    ScanOutlineSink sink(*outlines, effects);
    for (const auto& r : regions) {
        sink.SetSegment(*r->segment);
        r->segment->mapping->BuildColumnRegions(sink, nullptr, r->firstPiece);
    }
    // The relations use the piece numbers given above and have to be in place before Evaluate
    // runs.
    LinkAdjacentPieces(*outlines, 0.0);
    outlines->EndObject();
    outlines->Evaluate(0);
    // Handed over only after evaluation, so CreateGraph gets a finished result and not one still
    // being filled.
    scanOutlines = std::move(outlines);
}

// ---- pieces ----

void CSegmentRegionList::LinkAdjacentPieces(CScanOutlines& outlines, double order)
{
    if (regions.empty())
        return;
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (const auto& r : regions) {
        lowest = std::min(lowest, r->firstPiece);
        highest = std::max(highest, r->firstPiece + r->FurtherPieces());
    }
    // Pieces 5 to 8 give a 4 by 4 matrix with BasePiece 5, so piece 7 is row and column 2. Entries
    // start at 0, meaning no relation.
    const std::size_t size = static_cast<std::size_t>(highest - lowest + 1);
    outlines.BasePiece = lowest;
    outlines.PieceMatrix.assign(size, std::vector<int>(size, 0));
    outlines.KeepActiveOrder = true;
    // Fills the whole block of two regions, since the pieces of one region share its relations to
    // another. Later calls overwrite earlier ones.
    const auto relate = [&](const CSegmentRegion* row, const CSegmentRegion* column, int value) {
        for (int i = 0; i <= row->FurtherPieces(); ++i)
            for (int j = 0; j <= column->FurtherPieces(); ++j)
                outlines.PieceMatrix[static_cast<std::size_t>(row->firstPiece + i - lowest)]
                                    [static_cast<std::size_t>(column->firstPiece + j - lowest)]
                    = value;
    };
    for (const auto& owned : regions) {
        CSegmentRegion* r = owned.get();
        // Being turned or flipped swaps the two sides; being both cancels out.
        const bool swapSides = (r->turned != 0) != (r->flipped != 0);
        // Sorting works on copies because the outline walk depends on the order of the regions'
        // own lists.
        std::vector<CSegmentRegion*> first(r->successors.begin(), r->successors.end());
        std::vector<CSegmentRegion*> second(r->predecessors.begin(), r->predecessors.end());
        std::stable_sort(first.begin(), first.end(),
            [](const CSegmentRegion* x, const CSegmentRegion* y) { return x->segment->startXa < y->segment->startXa; });
        std::stable_sort(second.begin(), second.end(),
            [](const CSegmentRegion* x, const CSegmentRegion* y) { return x->segment->endXa < y->segment->endXa; });
        if (swapSides)
            std::swap(first, second);
        // With r as barrier, the search stays on the side of n unless the graph loops around r. An
        // order above 0 swaps row and column, which reverses the relation.
        for (CSegmentRegion* n : first)
            for (CSegmentRegion* q : Reachable(n, r)) {
                if (order > 0.0)
                    relate(q, r, kLiesBefore);
                else
                    relate(r, q, kLiesBefore);
            }
        // Siblings are compared in adjacent pairs, the later one as row. Only the two siblings
        // themselves become neighbours; regions further behind them are merely ordered. For S1,
        // S2, S3 this sets S2 against S1 and S3 against S2, not S3 against S1.
        for (const std::vector<CSegmentRegion*>* side : {&first, &second})
            for (std::size_t i = 1; i < side->size(); ++i) {
                CSegmentRegion* n1 = (*side)[i - 1];
                CSegmentRegion* n2 = (*side)[i];
                const std::set<CSegmentRegion*> side1 = Reachable(n1, r);
                const std::set<CSegmentRegion*> side2 = Reachable(n2, r);
                for (CSegmentRegion* q2 : side2)
                    for (CSegmentRegion* q1 : side1)
                        relate(q2, q1, q2 == n2 && q1 == n1 ? kNeighbours : kLiesBefore);
            }
    }
}

// The range includes its last number: first piece 5 with 2 further pieces owns 5, 6 and 7. Null
// for a number that no region owns.
CSegmentRegion* CSegmentRegionList::OwnerOfPiece(int piece) const
{
    CSegmentRegion* owner = nullptr;
    for (const auto& r : regions)
        if (piece >= r->firstPiece && piece <= r->firstPiece + r->FurtherPieces())
            owner = r.get();
    return owner;
}

// Looks for the region at the point's height among those on the path between two pieces, then for
// the piece within it. False, with `piece` untouched, when a piece has no owner or no path joins
// the two.
bool CSegmentRegionList::LocatePiece(const CPoint2D& point, CSGFillEffects* effects, int first, int second, int& piece)
{
    CSegmentRegion* r1 = OwnerOfPiece(first);
    CSegmentRegion* r2 = OwnerOfPiece(second);
    if (!r1 || !r2)
        return false;
    std::vector<CSegmentRegion*> path;
    // Successors lead one way only, so the search is tried from both ends. A failed first try
    // leaves the path empty for the second.
    if (!FindPath(r1, r2, path, regions.size()) && !FindPath(r2, r1, path, regions.size()))
        return false;
    CSegmentRegion* candidate = nullptr;
    std::vector<CSegmentRegion*> containing;
    double nearest = std::numeric_limits<double>::max();
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        CSegmentRegion* r = *it;
        if (point.y >= r->lowestMapped && point.y <= r->highestMapped) {
            candidate = r;
            containing.push_back(r);
        } else if (containing.empty()) {
            // Heights count only until a region spans the point. With ranges 0 to 10 and 10 to 20,
            // height 25 has gaps 15 and 5 and picks the second; height 10 lies in both and goes to
            // the distance test below.
            const double gap = std::min(std::fabs(point.y - r->lowestMapped), std::fabs(point.y - r->highestMapped));
            if (gap < nearest) {
                nearest = gap;
                candidate = r;
            }
        }
    }
    if (containing.size() > 1) {
        double best = std::numeric_limits<double>::max();
        for (CSegmentRegion* r : containing) {
            const std::vector<CPoint2D>& b = r->mappedBoundary;
            for (std::size_t i = 0; i < b.size(); ++i) {
                // The remainder joins the last boundary point to the first, so the closing edge is
                // measured too.
                const double d = DistanceToLine(point, b[i], b[(i + 1) % b.size()]);
                if (d < best) {
                    best = d;
                    candidate = r;
                }
            }
        }
    }
    if (!candidate)
        return false;
    piece = PieceWithin(*candidate, point, effects);
    return true;
}

// Picks the piece of the rail edge nearest to the left of the point at its height. Although const,
// it maps both rails again and so moves the mapping's tracked zone. Levels, effects and tracking
// must follow the outline walk, or the edges would not lie where the outline has them.
int CSegmentRegionList::PieceWithin(CSegmentRegion& r, const CPoint2D& point, CSGFillEffects* effects) const
{
    if (r.segment->secondSide.empty())
        return r.firstPiece;
    // Taken before the resets below, this is the zone of the last mapped point and the answer when
    // no edge qualifies at a low height.
    int piece = r.firstPiece + r.CurrentPiece();
    const double startLevel = r.GetStartLevel();
    const double endLevel = r.GetEndLevel();
    double bestGap = std::numeric_limits<double>::max();
    bool qualified = false;
    for (int rail = 0; rail < 2; ++rail) {
        const std::size_t n = rail == 0 ? r.segment->firstSide.size() : r.segment->secondSide.size();
        if (n == 0)
            continue;
        r.segment->mapping->ResetTracking(rail, -1);
        CPoint2D previous;
        int previousPiece = piece;
        for (std::size_t k = n; k-- > 0;) {
            CPoint2D p = r.MapRailPoint(rail, k);
            if (k + 1 == n)
                p.y = endLevel;
            if (k == 0)
                p.y = startLevel;
            p = WireframeAfterDirection(effects, p);
            // The edge up from the rail's first point, on the start chord, counts as well: a point beside it would
            // otherwise keep whichever piece the mapping tracked last, and a fan's far zone carries it out of the
            // shape. It takes the piece of the point above, as the outline walk gives the first point.
            const int edgePiece = k == 0 ? previousPiece : r.firstPiece + r.CurrentPiece();
            if (k + 1 < n) {
                const double lo = std::min(previous.y, p.y);
                const double hi = std::max(previous.y, p.y);
                // Measured from the edge at the point's height, not from its end: a point moved onto a slanting
                // edge, as a widened row's end beyond the strip is, lies beside that edge wherever along it.
                const double gap = point.x - XAtHeight(previous, p, point);
                // An edge less than one unit to the right still counts, and the smallest gap wins.
                // With edges at x 2 and x 6, a point at 7 has gaps 5 and 1 and takes the second;
                // at 5.5 the gaps are 3.5 and -0.5, again the second; at 4 the second gap is -2,
                // so the first wins.
                if (point.y >= lo && point.y <= hi && gap > -1.0 && gap < bestGap) {
                    bestGap = gap;
                    piece = edgePiece;
                    qualified = true;
                }
            }
            previous = p;
            previousPiece = r.firstPiece + r.CurrentPiece();
        }
    }
    // No edge fits, so the height decides: above the middle of the two levels the piece is the one
    // tracked at the end of the second rail's pass. With levels 0 and 10 this applies from just
    // above 5.
    if (!qualified && (startLevel + endLevel) / 2.0 < point.y)
        piece = r.firstPiece + r.CurrentPiece();
    return piece;
}

// May move `point` as well as change the piece, so the caller must go on with both. A piece
// without an owner, or an owner whose boundary has fewer than three points, is returned as it
// came.
int CSegmentRegionList::PieceHolding(CPoint2D& point, CSGFillEffects* effects, int piece)
{
    CSegmentRegion* own = OwnerOfPiece(piece);
    if (!own || own->mappedBoundary.size() < 3 || own->StripReaches(point, kOnOutline))
        return piece;
    // Carried by its piece's mapping past that strip's rungs, a point would land far outside the shape. A point
    // that lies in another strip, as one taken along the outline across the chord between two strips does, is
    // mapped by the strip that holds it. A point in no strip at all lies in a notch between strips, where the
    // shape has nothing: it is taken to the nearest place on the nearest strip's outline and mapped by that strip.
    CSegmentRegion* best = nullptr;
    double nearest = std::numeric_limits<double>::max();
    CPoint2D place = point;
    for (const auto& r : regions) {
        if (!r->segment || !r->segment->mapping || r->mappedBoundary.size() < 3)
            continue;
        CPoint2D foot;
        const double distance = r->StripDistance(point, foot);
        if (distance == 0.0)
            return PieceWithin(*r, point, effects);
        // Strictly smaller, so of two equally near strips the one earlier in the list is kept.
        if (distance < nearest) {
            nearest = distance;
            best = r.get();
            place = foot;
        }
    }
    if (!best)
        return piece;
    // Moved first, so that the piece is chosen for the place on the outline and not for the spot
    // in the notch.
    point = place;
    return PieceWithin(*best, point, effects);
}

// Gives null until FillMultiDirection has left its scan outlines. The graph keeps bare pointers to
// this list and to the effects, so both must outlive its use of them.
std::unique_ptr<CFillGraph> CSegmentRegionList::CreateGraph(CSGFillInformation* request, CSGFillEffects* effects)
{
    if (!scanOutlines)
        return nullptr;
    std::unique_ptr<CFillGraph> graph = CreateFillGraph(request);
    if (!graph)
        return nullptr;
    graph->effects = effects;
    graph->curve = this;
    // Registered before Build, so the graph knows the direction object of a piece when it starts
    // on the outlines.
    RegisterRegionPieces(*this, *graph);
    graph->Build(*scanOutlines, request, 0.0);
    return graph;
}

void RegisterRegionPieces(CSegmentRegionList& list, CFillGraph& graph)
{
    // An edge fill replaces the segment mappings altogether: one piece number and one
    // transformation stand for the whole list.
    if (list.edgeFill) {
        graph.SetObjectDirection(list.edgeFillPiece, list.edgeFill.get());
        return;
    }
    for (const auto& r : list.regions) {
        CSegment* segment = r->segment.get();
        if (!segment || !segment->mapping)
            continue;
        const int further = r->FurtherPieces();
        // A region with a single piece needs no zone number, so its segment is registered
        // directly.
        if (further == 0) {
            graph.SetObjectDirection(r->firstPiece, segment);
            continue;
        }
        // The graph receives addresses inside this vector, which clearing it makes invalid.
        // Registering the list again therefore ends the use of a graph registered earlier.
        std::vector<CSegmentTransformWrap>& wraps = segment->mapping->wraps;
        wraps.clear();
        wraps.reserve(static_cast<std::size_t>(further) + 1);
        for (int i = 0; i <= further; ++i)
            wraps.emplace_back(i, segment);
        // Addresses are taken only once the vector is complete, since growth could move its
        // elements. With first piece 5 and 2 further pieces, 5, 6 and 7 get the wraps for zones 0,
        // 1 and 2.
        for (int i = 0; i <= further; ++i)
            graph.SetObjectDirection(r->firstPiece + i, &wraps[static_cast<std::size_t>(i)]);
    }
}

} // namespace corvantia
