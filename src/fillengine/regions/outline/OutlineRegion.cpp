/*
 * Keeps a region's outlines as circular, doubly linked rings of points and does the work on them:
 * building, cleaning and measuring rings, testing what lies inside, linking chords, swapping runs
 * of points for splice lines and making the transforms for curved direction lines. The points live
 * in blocks that the region owns, while rings, chords and the key table hold plain pointers into
 * them. Arc lengths and the edge bands are snapshots taken from the rings, so the rings need their
 * final shape before the first inside test; a point put in on an existing edge does not change
 * that shape.
 */
#include "fillengine/regions/outline/OutlineRegion.h"

#include "fillengine/input/ScanPoint.h"
#include "fillengine/pipeline/StitchObject.h"
#include "fillengine/plane/Bands.h"
#include "fillengine/plane/PlaneGeometry.h"
#include "fillengine/regions/graph/FillGraph.h"
#include "fillengine/regions/outline/AdditionalSplice.h"
#include "fillengine/segments/Segment.h"
#include "fillengine/transform/DirectionEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// A point where the outline folds back sharper than this many degrees is a spike tip.
constexpr double kSpikeDegrees = 0.3;
constexpr double kSamePoint = 0.001;
/// Edges longer than this are split into pieces of about a quarter of their length's units.
constexpr double kLongEdge = 3.9;
constexpr double kPieceFactor = 0.25;
constexpr double kProgramPi = 3.141592654;
// A splice point nearer than this to the point before it is not put into the ring.
constexpr double kSpliceGap = 0.01;
// A curved piece whose ends are no farther apart than this gives no transform.
constexpr double kCurveGap = 0.01;

/// The first point after p that lies apart from it: a point given twice has no direction to its copy, and the
/// outline's turn at p is the turn to where it goes on.
const CRegionPoint* FirstApart(const CRegionPoint* p)
{
    const CRegionPoint* ahead = p->next;
    // The test against p ends the walk in a ring whose points all lie at one place; the answer is
    // then p itself.
    while (ahead != p && ahead->position == p->position)
        ahead = ahead->next;
    return ahead;
}

} // namespace

COutlineRegion::COutlineRegion() = default;
COutlineRegion::~COutlineRegion() = default;

// Hands out points from blocks that double in size up to kLargestPointBlock. A full block is
// followed by another and never moved, so pointers to its points stay valid as more are made.
// RemovePoint only unlinks a point and gives no slot back.
CRegionPoint* COutlineRegion::NewPoint()
{
    if (m_lastBlockUsed == m_lastBlockSize) {
        m_lastBlockSize = m_pointBlocks.empty() ? kFirstPointBlock : std::min(2 * m_lastBlockSize, kLargestPointBlock);
        m_pointBlocks.push_back(std::make_unique<CRegionPoint[]>(m_lastBlockSize));
        m_lastBlockUsed = 0;
    }
    return &m_pointBlocks.back()[m_lastBlockUsed++];
}

int COutlineRegion::PointCount() const
{
    int n = 0;
    ForEachPoint([&n](const CRegionPoint*) { ++n; });
    return n;
}

// Appends a point to the newest ring, or starts a ring when newOutline is set or there is none
// yet; the flag is used up by that one point. A key other than 0 is entered in pointsByKey, where
// a later point with the same key takes the place of an earlier one.
void COutlineRegion::AddPoint(int key, double x, double y, int attributeB, int attributeA, int attributeD)
{
    CRegionPoint* p = NewPoint();
    if (key != 0)
        pointsByKey[key] = p;
    p->position = {x, y};
    p->key = key;
    p->attributeA = attributeA;
    p->attributeB = attributeB;
    p->attributeD = attributeD;
    if (newOutline || outlines.empty()) {
        p->previous = p->next = p;
        outlines.push_back(p);
        newOutline = 0;
        return;
    }
    // The ring's end is the point before its first. Adding C to a ring A, B links B to C and C to
    // A, so the ring is closed after every call.
    CRegionPoint* first = outlines.back();
    p->next = first;
    p->previous = first->previous;
    first->previous->next = p;
    first->previous = p;
}

// Each ring is measured by itself with the cross-product sum, and the absolute value makes the
// winding irrelevant; holes are not subtracted. A 4 by 3 rectangle sums to 24 and gives 12, and a
// ring of one or two points gives 0.
double COutlineRegion::LargestRingArea() const
{
    double largest = 0.0;
    for (CRegionPoint* first : outlines) {
        double twiceArea = 0.0;
        ForEachRingPoint(first, [&twiceArea](const CRegionPoint* p) {
            const CPoint2D& a = p->position;
            const CPoint2D& b = p->next->position;
            twiceArea += a.x * b.y - b.x * a.y;
        });
        largest = std::max(largest, std::abs(twiceArea) / 2.0);
    }
    return largest;
}

// Numbers the rings and gives each point its distance along the ring from the first point.
// CountLinesInRegion relies on both to tell a span along the boundary from one through the inside.
void COutlineRegion::MeasureOutlines()
{
    for (std::size_t ring = 0; ring < outlines.size(); ++ring) {
        CRegionPoint* first = outlines[ring];
        double sum = 0.0;
        first->outlineIndex = static_cast<int>(ring);
        CRegionPoint* before = first;
        for (CRegionPoint* p = first->next; p != first; p = p->next) {
            p->outlineIndex = static_cast<int>(ring);
            sum += p->position.Distance(before->position);
            p->arcLength = sum;
            before = p;
        }
        // The first point carries the whole perimeter instead of 0. In a square of side 10 the
        // points read 40, 10, 20, 30, and the way between the first two comes out as 30, which the
        // caller folds over the perimeter to 40 - 30 = 10.
        first->arcLength = sum + first->position.Distance(before->position);
    }
}

// Unlinks p and passes what it carries to heir, which must be another point: the loop over p's
// chords appends to heir's list. Key and pair number move only where heir has none of its own.
void COutlineRegion::RemovePoint(CRegionPoint* p, CRegionPoint* heir)
{
    p->previous->next = p->next;
    p->next->previous = p->previous;
    // A ring is reached through its first point, so that pointer has to move on when the first
    // point goes.
    for (CRegionPoint*& first : outlines)
        if (first == p)
            first = p->next != p ? p->next : heir;
    if (heir->key == 0)
        heir->key = p->key;
    if (heir->attributeC == 0)
        heir->attributeC = p->attributeC;
    // A chord is held at both of its ends. The partner's entry is turned to heir before p's own
    // entry moves there, or the partner would go on pointing at a point outside the ring.
    for (CDirectionLineConnector& link : p->directionLinks) {
        if (link.partner)
            for (CDirectionLineConnector& back : link.partner->directionLinks)
                if (back.partner == p)
                    back.partner = heir;
        heir->directionLinks.push_back(link);
    }
    p->directionLinks.clear();
    p->next = p->previous = p;
}

// Puts evenly spaced points between s and its successor p, which stay where they are. The new
// points lie on the edge, so the shape is unchanged.
void COutlineRegion::SplitLongEdge(CRegionPoint* s, CRegionPoint* p)
{
    const double d = p->position.Distance(s->position);
    if (d <= kLongEdge)
        return;
    // This counts the inserted points, not the pieces: a length of 12 gives three points and four
    // pieces of 3, and a length from 3.9 up to just under 4 gives none.
    const int n = static_cast<int>(std::floor(d * kPieceFactor));
    const bool sTagged = s->attributeA != 0 || s->key != 0;
    const bool pTagged = p->attributeA != 0 || p->key != 0;
    CRegionPoint* before = s;
    for (int k = 1; k <= n; ++k) {
        CRegionPoint* q = NewPoint();
        q->position = s->position + (p->position - s->position) * (static_cast<double>(k) / (n + 1));
        // A value that is not negative wins over a negative one, and of two negative values the
        // lower is kept: 2 and -1 give 2, -1 and -3 give -3. Points inserted at crossings follow
        // the same rule.
        q->attributeD = (s->attributeD >= 0 || p->attributeD >= 0) ? std::max(s->attributeD, p->attributeD)
                                                                   : std::min(s->attributeD, p->attributeD);
        // Only an edge with both ends tagged passes a tag on. The value comes from the end without
        // a key, and from p when neither end has one.
        if (sTagged && pTagged)
            q->attributeA = s->key != 0 ? p->attributeA : (p->key != 0 ? s->attributeA : p->attributeA);
        q->previous = before;
        q->next = p;
        before->next = q;
        p->previous = q;
        before = q;
    }
}

// Takes a copy of the rings as they stand now. Later changes to the points do not reach it, and a
// second call replaces the first copy.
void COutlineRegion::KeepGivenArea()
{
    givenArea = CRegion2D();
    for (CRegionPoint* first : outlines) {
        std::vector<CPoint2D> ring;
        ForEachRingPoint(first, [&ring](const CRegionPoint* p) { ring.push_back(p->position); });
        givenArea.AddPolygon(std::move(ring));
    }
}

// Takes out spike tips and repeated points and splits long edges in one walk round each ring. Here
// s is the last point kept and p the one under test; after a removal s stays, so the next point is
// measured against the point that is now its neighbour.
void COutlineRegion::CleanOutlines()
{
    for (std::size_t ring = 0; ring < outlines.size(); ++ring) {
        CRegionPoint* p = outlines[ring];
        CRegionPoint* s = p->previous;
        // Every point is looked at once; removals and inserted points do not restart the walk.
        int remaining = 0;
        ForEachRingPoint(p, [&remaining](const CRegionPoint*) { ++remaining; });
        for (; remaining > 0 && p->next != p; --remaining) {
            // Read before any removal, because RemovePoint leaves p linked to itself.
            CRegionPoint* next = p->next;
            const double d = p->position.Distance(s->position);
            // The angle lies between the way ahead and the way back: 180 degrees is a straight run
            // and 0 a full fold back on the same line.
            const double angle
                = AngleBetween(FirstApart(p)->position - p->position, s->position - p->position) * 180.0 / kProgramPi;
            // At least one of the two points must be without a key, since heir can hold only one
            // and the other would be lost.
            if ((angle < kSpikeDegrees || d <= kSamePoint) && (p->key == 0 || s->key == 0)) {
                RemovePoint(p, s);
                p = next;
                continue;
            }
            SplitLongEdge(s, p);
            s = p;
            p = next;
        }
    }
}

// Refreshes the bounds on every call but lays out the bands only once. Each band lists the edges
// that reach into its range of y, so that an inside test looks at one band instead of the whole
// outline.
void COutlineRegion::BuildEdgeBins()
{
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
    ForEachPoint([&](const CRegionPoint* p) {
        // The cast cuts towards zero, and the extra 1 keeps the result outside the point for
        // either sign: 5.3 gives 4 and -5.3 gives -6. The other three sides work alike.
        if (left > p->position.x)
            left = static_cast<int>(p->position.x - 1.0);
        if (right < p->position.x)
            right = static_cast<int>(p->position.x + 1.0);
        if (top > p->position.y)
            top = static_cast<int>(p->position.y - 1.0);
        if (bottom < p->position.y)
            bottom = static_cast<int>(p->position.y + 1.0);
    });
    boundsLeft = left;
    boundsTop = top;
    boundsRight = right;
    boundsBottom = bottom;
    // A region without outlines must leave here: its bounds still hold the extreme integers, and
    // bottom - top would overflow.
    if (!m_bandStarts.empty() || outlines.empty())
        return;
    m_bandTop = top;
    const int count = std::max(static_cast<int>((bottom - top) / kBandHeight) + 1, 1);
    auto bandOf = [&](double y) { return static_cast<int>(std::floor((y - top) / kBandHeight)); };
    std::vector<BandSpan> spans;
    m_bandEdges.reserve(static_cast<std::size_t>(PointCount()));
    ForEachPoint([&](const CRegionPoint* p) {
        const CPoint2D& from = p->previous->position;
        const CPoint2D& to = p->position;
        // No ray along the rows crosses a level edge.
        if (from.y == to.y)
            return;
        // Edges are stored as positions, not as point pointers, so relinking the rings later does
        // not disturb the bands.
        m_bandEdges.push_back({from, to});
        // An edge is listed in every band from its upper to its lower end, clamped to the bands
        // that exist.
        spans.emplace_back(std::max(0, std::min(bandOf(from.y), bandOf(to.y))),
            std::min(count - 1, std::max(bandOf(from.y), bandOf(to.y))));
    });
    // Afterwards the entries of band b run from m_bandStarts[b] up to, but not including,
    // m_bandStarts[b + 1].
    LayOutInBands(
        static_cast<std::size_t>(count), spans, [](std::size_t i) { return static_cast<std::uint32_t>(i); },
        m_bandStarts, m_bandEntries);
    // Edges reaching farthest right come first. ContainsPoint depends on this order to stop at the
    // first edge that ends left of the point.
    const auto rightFirst
        = [this](std::uint32_t l, std::uint32_t r) { return m_bandEdges[l].Right() > m_bandEdges[r].Right(); };
    for (std::size_t band = 0; band + 1 < m_bandStarts.size(); ++band)
        std::sort(m_bandEntries.data() + m_bandStarts[band], m_bandEntries.data() + m_bandStarts[band + 1], rightFirst);
}

// Sums the signed crossings of a ray towards +x. Makes the bands on first use, which is why it is
// not const.
int COutlineRegion::ContainsPoint(const CPoint2D& p)
{
    if (m_bandStarts.empty())
        BuildEdgeBins();
    // The bands lie where they were made, however far the bounds have moved since.
    const int band = static_cast<int>(std::floor((p.y - m_bandTop) / kBandHeight));
    // A row above or below the bands meets no edge, so the point is outside.
    if (band < 0 || band + 1 >= static_cast<int>(m_bandStarts.size()))
        return 0;
    int sum = 0;
    const std::uint32_t* end = m_bandEntries.data() + m_bandStarts[static_cast<std::size_t>(band) + 1];
    for (const std::uint32_t* at = m_bandEntries.data() + m_bandStarts[static_cast<std::size_t>(band)]; at != end;
         ++at) {
        const BandEdge& e = m_bandEdges[*at];
        // The ray towards +x meets no edge that ends on the point's left or level with it.
        if (e.Right() <= p.x)
            break;
        sum += CrossingSign(e.from, e.to, p);
    }
    // Only an odd sum means inside: two nested rings that add up to 2 or cancel to 0 both answer
    // 0, so holes work whichever way they are wound. Comparing with 0 instead of 1 also catches
    // negative odd sums, and callers should test the result against 0 likewise.
    return sum % 2 != 0 ? sum : 0;
}

// Asks each object's top graph for its nearest point and keeps the closest; on a tie the earlier
// object wins. With no graph at all the answer is (0, 0), which cannot be told from a real point
// there.
CPoint2D COutlineRegion::NearestFillPoint(const CPoint2D& p) const
{
    CPoint2D best(0.0, 0.0);
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& object : stitchObjects) {
        CFillGraph* graph = object->TopGraph();
        if (!graph)
            continue;
        CPoint2D candidate;
        graph->NearestFillPoint(candidate, nullptr, p);
        const double distance = candidate.Distance(p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// Answers the greatest width among the graphs. When none is above 0 it returns 0 and leaves first
// and second as the caller set them.
double COutlineRegion::FindLongestDirection(CPoint2D& first, CPoint2D& second) const
{
    double longest = 0.0;
    for (const auto& object : stitchObjects) {
        CFillGraph* graph = object->TopGraph();
        if (!graph)
            continue;
        CPoint2D a;
        CPoint2D b;
        const double width = graph->GetMaxWidth(a, b);
        if (width > longest) {
            longest = width;
            first = a;
            second = b;
        }
    }
    return longest;
}

void COutlineRegion::GetVerticalExtent(double& highest, double& lowest) const
{
    bool first = true;
    ForEachPoint([&](const CRegionPoint* p) {
        // The first point seeds both values, so whatever the caller passed in has no influence;
        // without points both are left untouched.
        if (first) {
            highest = lowest = p->position.y;
            first = false;
        }
        highest = std::max(highest, p->position.y);
        lowest = std::min(lowest, p->position.y);
    });
}

// Enters a chord at both ends but counts it once. Its ends get positions 0 and 1, and -1 stands
// where CountLinesInRegion puts the line number, which starts from 0 there, so the chord matches
// none of the directions stored by it.
void COutlineRegion::AddDirectionLink(CRegionPoint* a, CRegionPoint* b)
{
    a->directionLinks.push_back({b, 0.0, 0, 0, -1, 0});
    b->directionLinks.push_back({a, 1.0, 0, 0, -1, 0});
    ++directionCount;
}

// Writes the chords as consecutive pairs in out, so entries 0 and 1 are the first chord, 2 and 3
// the second. As each chord is met from both ends, a pair already reported in either order is
// skipped; two chords between the same points therefore appear once.
void COutlineRegion::CollectDirectionLinks(std::list<CRegionPoint*>& out) const
{
    std::vector<std::pair<const CRegionPoint*, const CRegionPoint*>> reported;
    ForEachPoint([&](CRegionPoint* p) {
        for (const CDirectionLineConnector& link : p->directionLinks) {
            const bool seen = std::any_of(reported.begin(), reported.end(), [&](const auto& r) {
                return (r.first == p && r.second == link.partner) || (r.first == link.partner && r.second == p);
            });
            if (seen)
                continue;
            reported.emplace_back(p, link.partner);
            out.push_back(p);
            out.push_back(link.partner);
        }
    });
}

// Fills one list of records per ring and reuses those already there: eight old records for a ring
// of five points lose three and keep five. Surplus records are deleted, so they must come from
// new, and the caller owns what is left.
void COutlineRegion::ExportOutlines(std::vector<std::vector<CScanPoint*>>& out) const
{
    out.resize(outlines.size());
    for (std::size_t ring = 0; ring < outlines.size(); ++ring) {
        std::vector<CScanPoint*>& records = out[ring];
        int count = 0;
        for (CRegionPoint* p = outlines[ring];; p = p->next) {
            ++count;
            if (p->next == outlines[ring])
                break;
        }
        while (static_cast<int>(records.size()) > count) {
            delete records.back();
            records.pop_back();
        }
        while (static_cast<int>(records.size()) < count)
            records.push_back(new CScanPoint());
        CRegionPoint* p = outlines[ring];
        for (CScanPoint* r : records) {
            r->x = p->position.x;
            r->y = p->position.y;
            r->userValue = p->key;
            r->kind = p->attributeD;
            r->value = p->attributeA;
            p = p->next;
        }
    }
}

// Replaces runs of points tagged with a splice index by the matching stretch of that splice line,
// and answers 1 if any run was replaced, else 0.
int COutlineRegion::ApplyAdditionalSplices(const std::list<AdditionalSplice*>& splices)
{
    if (splices.empty())
        return 0;
    int changed = 0;
    for (CRegionPoint*& first : outlines) {
        // The walk has to begin at an untagged point. No run is then cut in two by the start, and
        // since begin is never part of a run it is never unlinked, which the loop's end condition
        // needs. A ring without such a point is passed over.
        CRegionPoint* begin = first;
        for (CRegionPoint* p = first->next; p != first && begin->attributeA != 0; p = p->next)
            begin = p;
        if (begin->attributeA != 0)
            continue;
        // Tags already dealt with in this ring: only the first run of each value is considered.
        std::vector<int> handled;
        CRegionPoint* p = begin;
        do {
            CRegionPoint* next = p->next;
            if (next->attributeA != 0 && next->key == 0
                && std::find(handled.begin(), handled.end(), next->attributeA) == handled.end()) {
                const int value = next->attributeA;
                handled.push_back(value);
                // These two are the untouched neighbours on either side of the run, and the splice
                // is fitted between them. They are the same point when the run fills the rest of
                // the ring.
                CRegionPoint* runStart = p;
                CRegionPoint* runEnd = next;
                std::vector<CRegionPoint*> run;
                while (runEnd->attributeA == value && runEnd->key == 0 && runEnd != runStart) {
                    run.push_back(runEnd);
                    runEnd = runEnd->next;
                }
                for (AdditionalSplice* splice : splices) {
                    if (splice->spliceIndex != value || splice->points.size() < 2)
                        continue;
                    std::vector<CRegionPoint*> pts;
                    for (const auto& q : splice->points)
                        pts.push_back(q.get());
                    // Finds the splice segments nearest to the run's two neighbours. As start is
                    // tested before end at each segment, endLast finishes true exactly when
                    // nearEnd is not below nearStart, that is when the splice runs the same way as
                    // the ring.
                    std::size_t nearStart = 0;
                    std::size_t nearEnd = 0;
                    double bestStart = std::numeric_limits<double>::max();
                    double bestEnd = bestStart;
                    bool endLast = false;
                    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                        const double ds
                            = DistanceFromSegment(pts[i]->position, pts[i + 1]->position, runStart->position);
                        const double de = DistanceFromSegment(pts[i]->position, pts[i + 1]->position, runEnd->position);
                        if (ds < bestStart) {
                            bestStart = ds;
                            nearStart = i;
                            endLast = false;
                        }
                        if (de < bestEnd) {
                            bestEnd = de;
                            nearEnd = i;
                            endLast = true;
                        }
                    }
                    // The splice's side must agree with that direction; otherwise the next splice
                    // with this index is tried.
                    const bool forwards = endLast && splice->kind == 1;
                    const bool backwards = !endLast && splice->kind == -1;
                    if (!forwards && !backwards)
                        continue;
                    for (CRegionPoint* r : run) {
                        r->previous->next = r->next;
                        r->next->previous = r->previous;
                        // The run is unlinked in ring order, so a ring start inside it steps along
                        // until it reaches runEnd.
                        if (first == r)
                            first = r->next;
                        r->directionLinks.clear();
                    }
                    // The marks go on the splice's own points before copying, so they travel with
                    // the copies and also stay on the splice the caller passed in.
                    pts[nearStart]->attributeD = -1;
                    pts[nearEnd]->attributeD = -1;
                    CRegionPoint* after = runStart;
                    auto insertCopy = [&](const CRegionPoint* src, bool negate) {
                        if (src->position.Distance(after->position) < kSpliceGap)
                            return;
                        // The splice keeps its points, so the ring gets copies from the region's
                        // blocks. The assignment brings the source's links along as well, and they
                        // are overwritten or cleared below.
                        CRegionPoint* c = NewPoint();
                        *c = *src;
                        c->directionLinks.clear();
                        if (negate)
                            c->attributeA = -c->attributeA;
                        c->previous = after;
                        c->next = after->next;
                        after->next->previous = c;
                        after->next = c;
                        after = c;
                    };
                    if (splice->kind == 1) {
                        // The start lies beside segment nearStart, so the first point ahead of it
                        // is that segment's end. With nearStart 1 and nearEnd 4 points 2, 3 and 4
                        // go in; with both on one segment none do and the neighbours are joined
                        // directly.
                        for (std::size_t i = nearStart + 1; i <= nearEnd && i < pts.size(); ++i)
                            insertCopy(pts[i], false);
                    } else {
                        // The same stretch walked backwards, with the tags negated: nearStart 4
                        // and nearEnd 1 put in points 4, 3 and 2. The decrement inside the test
                        // keeps the unsigned index from passing below 0.
                        for (std::size_t i = nearStart + 1; i-- > nearEnd + 1;)
                            insertCopy(pts[i], true);
                    }
                    changed = 1;
                    break;
                }
                // Steps over the whole run, replaced or not, so unlinked points and fresh copies
                // are not visited.
                next = runEnd;
            }
            p = next;
        } while (p != begin);
    }
    return changed;
}

// Cuts the stretch between the distances start and end out of a stored direction line, appends it
// to piece and makes a transform for it. Answers null when the line is unknown, has fewer than
// three points, ends before either distance, or is straight between them. The points already added
// to piece stay there even then.
std::unique_ptr<CCurvedDirectionTrans> COutlineRegion::MakeCurvedDirection(
    int index, std::vector<CPoint2D>& piece, double start, double end, double v0, double v1) const
{
    const auto found = std::find_if(storedDirections.begin(), storedDirections.end(),
        [index](const StoredDirections& d) { return d.index == index; });
    if (found == storedDirections.end() || found->points.size() < 3)
        return nullptr;
    const std::vector<CPoint2D>& pts = found->points;
    bool passedStart = false;
    bool passedEnd = false;
    int between = 0;
    CPoint2D startPoint;
    CPoint2D endPoint;
    double length = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const double segment = pts[i].Distance(pts[i - 1]);
        const double from = length;
        length += segment;
        auto at = [&](double target) {
            const double t = segment == 0.0 ? 0.0 : (target - from) / segment;
            return pts[i - 1] + (pts[i] - pts[i - 1]) * t;
        };
        if (!passedStart && length >= start) {
            passedStart = true;
            startPoint = at(start);
            piece.push_back(startPoint);
        }
        if (!passedEnd && length >= end) {
            passedEnd = true;
            endPoint = at(end);
            piece.push_back(endPoint);
        }
        // Between the two cuts the line's own corners are taken. For corners at 0, 10, 20 and 30
        // with start 5 and end 25, piece gets the points at 5, 10, 20 and 25, and between is 2.
        if (passedStart != passedEnd && i + 1 < pts.size()) {
            piece.push_back(pts[i]);
            ++between;
        }
    }
    if (!passedStart || !passedEnd || between == 0 || endPoint.Distance(startPoint) <= kCurveGap)
        return nullptr;
    auto curve = std::make_unique<CCurvedDirectionTrans>();
    curve->Init(startPoint.x, startPoint.y, endPoint.x, endPoint.y, v0, v1);
    // The curve is given the whole line, not just the piece; the two cut points passed to Init set
    // its frame.
    for (const CPoint2D& p : pts)
        curve->AddValue(p.x, p.y);
    curve->EndAdding();
    return curve;
}

namespace {

/// Corrections along one chord: where the blended mapping puts each sample of the chord, against where its
/// direction line runs. Samples are taken every two units of line parameter.
void AddChordAdjustments(CMultiCurvedDirectionTrans& multi, CCurvedDirectionTrans& curve, CSegment& segment, int side,
    double p0, double p1, double v0, double v1, double level)
{
    const auto mapped = [&](double x, double y) {
        multi.CalcStitch(x, y);
        segment.CalcStitch(x, y);
        return CPoint2D(x, y);
    };
    constexpr double kSampleStep = 2.0;
    // A span of 9 gives n = 4 and five samples, at 0, 0.25, 0.5, 0.75 and 1 of the way. A span
    // under 2 gives a single sample at its start, and one that runs backwards by 2 or more gives
    // none.
    const int n = static_cast<int>((p1 - p0) / kSampleStep);
    if (n < 0)
        return;
    const CPoint2D q0 = mapped(v0, level);
    const CPoint2D q1 = mapped(v1, level);
    const CPoint2D d = q1 - q0;
    const double length = std::hypot(d.x, d.y);
    // The chord's direction after a quarter turn, (1, 0) becoming (0, -1); it is zero when the
    // mapped ends coincide, so the offset then has no effect.
    const CPoint2D normal = length > 0.0 ? CPoint2D(d.y / length, -d.x / length) : CPoint2D();
    for (int i = 0; i <= n; ++i) {
        const double a = n == 0 ? 0.0 : static_cast<double>(i) / n;
        const double x = v0 + a * (v1 - v0);
        const double offset = curve.GetYOffset(x, level);
        // The wanted place is the matching point on the straight chord, moved sideways by the
        // curve's offset there. The correction is what the mapping misses it by.
        const CPoint2D wanted = q0 + (q1 - q0) * a + normal * offset;
        const CPoint2D adjust = wanted - mapped(x, level);
        multi.AddAdjust(side, adjust.x, adjust.y);
    }
}

} // namespace

// Joins the curves at a segment's two ends into one transform; one of them may be missing, but
// with neither the answer is null. The cut pieces go into the segment's mapping in each case, so
// that pointer must be set.
std::unique_ptr<CMultiCurvedDirectionTrans> COutlineRegion::MakeMultiCurvedDirection(int startId, int endId,
    CSegment& segment, double pA, double pB, double startLevel, double pC, double pD, double endLevel, double vA,
    double vB, double vC, double vD) const
{
    CBaseSegment& base = *segment.mapping;
    std::unique_ptr<CCurvedDirectionTrans> start = MakeCurvedDirection(startId, base.firstPoints, pA, pB, vA, vB);
    std::unique_ptr<CCurvedDirectionTrans> end = MakeCurvedDirection(endId, base.secondPoints, pC, pD, vC, vD);
    if (!start && !end)
        return nullptr;
    // Plain pointers are kept because release() empties the holders while the curves are still
    // needed for the corrections.
    CCurvedDirectionTrans* startCurve = start.get();
    CCurvedDirectionTrans* endCurve = end.get();
    auto multi = std::make_unique<CMultiCurvedDirectionTrans>();
    // Has to come before the corrections, which send their samples through this transform.
    multi->Initialize(start.release(), end.release(), startLevel, endLevel, vA, vB, vC, vD);
    constexpr int kStartSide = -1;
    constexpr int kEndSide = 1;
    if (endCurve)
        AddChordAdjustments(*multi, *endCurve, segment, kEndSide, pC, pD, vC, vD, endLevel);
    if (startCurve)
        AddChordAdjustments(*multi, *startCurve, segment, kStartSide, pA, pB, vA, vB, startLevel);
    return multi;
}

} // namespace corvantia
