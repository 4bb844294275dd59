#pragma once

#include "fillengine/regions/outline/RegionPoint.h"
#include "geometry/points/Region2D.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace corvantia {

class AdditionalSplice;
class CCurvedDirectionTrans;
class CMultiCurvedDirectionTrans;
class CSegment;
class CCustomDensDirectionTrans;
class CScanPoint;
class CStitchObject;

/// A direction line that crosses the region: its index and a copy of its points.
struct StoredDirections {
    int index = -1;
    std::vector<CPoint2D> points;
};

/// The fill engine's working copy of one object's outlines: closed rings of points, cleaned, measured and
/// indexed, with the chords direction lines lay across it.
class COutlineRegion {
public:
    COutlineRegion();
    virtual ~COutlineRegion();
    COutlineRegion(const COutlineRegion&) = delete;
    COutlineRegion& operator=(const COutlineRegion&) = delete;

    void AddPoint(int key, double x, double y, int attributeB, int attributeA, int attributeD);
    void MeasureOutlines();
    /// Keeps the rings as they stand in `givenArea`; called before they are cleaned.
    void KeepGivenArea();
    /// Drops duplicate and fold-back points and splits long edges.
    void CleanOutlines();
    /// Sorts the ring edges into horizontal bands for `ContainsPoint`, once; the bounds are measured every call.
    void BuildEdgeBins();
    /// The signed crossing sum when the point is inside, 0 outside.
    int ContainsPoint(const CPoint2D& p);
    void GetVerticalExtent(double& highest, double& lowest) const;
    /// The nearest point of the stitch objects' top-layer fills; (0, 0) while no object has a fill graph.
    CPoint2D NearestFillPoint(const CPoint2D& p) const;
    /// The widest row of the stitch objects' top-layer fills, with its two ends in design space; 0 while no
    /// object has a fill graph, the ends then untouched.
    double FindLongestDirection(CPoint2D& first, CPoint2D& second) const;
    void AddDirectionLink(CRegionPoint* a, CRegionPoint* b);
    void CollectDirectionLinks(std::list<CRegionPoint*>& out) const;
    /// Copies the rings into iterator point records, made as needed and owned by the array's holder.
    void ExportOutlines(std::vector<std::vector<CScanPoint*>>& out) const;
    /// Replaces splice-tagged runs of points by the additional splices' own points; non-zero when a ring changed.
    int ApplyAdditionalSplices(const std::list<AdditionalSplice*>& splices);
    /// The piece of a stored direction between two arc lengths as a direction curve, or null.
    std::unique_ptr<CCurvedDirectionTrans> MakeCurvedDirection(
        int index, std::vector<CPoint2D>& piece, double start, double end, double v0, double v1) const;
    /// The direction curves of a segment region's two chords joined into one mapping that blends from the start
    /// level to the end level, corrected so that both chords map onto their lines; null without either curve.
    std::unique_ptr<CMultiCurvedDirectionTrans> MakeMultiCurvedDirection(int startId, int endId, CSegment& segment,
        double pA, double pB, double startLevel, double pC, double pD, double endLevel, double vA, double vB, double vC,
        double vD) const;

    /// Visits every ring point, ring by ring from its first point.
    template <class F> void ForEachPoint(F f) const
    {
        for (CRegionPoint* first : outlines) {
            CRegionPoint* p = first;
            do {
                f(p);
                p = p->next;
            } while (p != first);
        }
    }
    int PointCount() const;
    /// The area that the largest of the rings encloses, whichever way it runs.
    double LargestRingArea() const;
    /// A new point owned by the region, linked into no ring.
    CRegionPoint* MakePoint() { return NewPoint(); }
    template <class F> static void ForEachRingPoint(CRegionPoint* first, F f)
    {
        CRegionPoint* p = first;
        do {
            f(p);
            p = p->next;
        } while (p != first);
    }

    std::vector<CRegionPoint*> outlines;
    /// The rings as the object gave them, before cleaning took out spikes too thin to fill: the shape over which
    /// the needle may still travel.
    CRegion2D givenArea;
    std::unique_ptr<CCustomDensDirectionTrans> customDensity;
    std::list<std::unique_ptr<CStitchObject>> stitchObjects; ///< the fill objects that stitch this region
    int newOutline = 1;
    std::vector<StoredDirections> storedDirections;
    std::map<int, CRegionPoint*> pointsByKey;
    int boundsLeft = 0;
    int boundsTop = 0;
    int boundsRight = 0;
    int boundsBottom = 0;
    int directionCount = 0;

private:
    /// An edge that the ray from a point towards +x can cross, its ends copied (a ring point keeps its place once
    /// made).
    struct BandEdge {
        CPoint2D from;
        CPoint2D to;

        double Right() const { return from.x > to.x ? from.x : to.x; }
    };
    /// Low bands hold few edges that do not reach the height of the point tested.
    static constexpr double kBandHeight = 1.0;

    CRegionPoint* NewPoint();
    void RemovePoint(CRegionPoint* p, CRegionPoint* heir);
    void SplitLongEdge(CRegionPoint* s, CRegionPoint* p);

    /// The points, made in blocks that stay where they are: a small region takes little room, and each further
    /// block is twice the last, up to a size at which a large region needs few of them.
    static constexpr std::size_t kFirstPointBlock = 16;
    static constexpr std::size_t kLargestPointBlock = 512;
    std::vector<std::unique_ptr<CRegionPoint[]>> m_pointBlocks;
    std::size_t m_lastBlockSize = 0;
    std::size_t m_lastBlockUsed = 0;
    /// The edges once each; a band names those it holds, as an edge can span many bands.
    std::vector<BandEdge> m_bandEdges;
    /// The places of the edges by band of `kBandHeight`, each band one stretch from the rightmost end leftwards,
    /// so that the ray's test ends at the first edge wholly on the point's left.
    std::vector<std::uint32_t> m_bandEntries;
    /// Where each band's stretch begins, with the end last; empty until the bands are made.
    std::vector<std::size_t> m_bandStarts;
    /// Where the first band begins: the top of the bounds when the bands were made.
    int m_bandTop = 0;
};

/// The signed crossing of the edge a->b with the ray from q towards +x. Inline, as point-in-shape tests call it
/// for every edge they pass.
inline int CrossingSign(const CPoint2D& a, const CPoint2D& b, const CPoint2D& q)
{
    if (q.x >= a.x && q.x >= b.x)
        return 0;
    if ((a.y - q.y) * (b.y - q.y) > 0.0)
        return 0;
    if (a.y == b.y)
        return 0;
    if (a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x) < q.x)
        return 0;
    if (a.y < q.y)
        return 1;
    if (b.y < q.y)
        return -1;
    return 0;
}

} // namespace corvantia
