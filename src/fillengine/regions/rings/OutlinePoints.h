#pragma once

#include "geometry/points/Point2D.h"

#include <list>
#include <memory>
#include <vector>

namespace corvantia {

class CPolygonIterator;

/// A point of an outline ring: its ring neighbours, the caller's values, and links to the points it faces
/// across the fill.
class CDPoint : public CPoint2D {
public:
    CDPoint() = default;
    CDPoint(double px, double py) : CPoint2D(px, py) { }
    /// Copies everything but the marker and the coincident points.
    CDPoint(const CDPoint& other);
    CDPoint& operator=(const CDPoint& other);
    /// As copying, handing the links over instead of copying them.
    CDPoint(CDPoint&& other) noexcept;
    CDPoint& operator=(CDPoint&& other) noexcept;
    /// A copy that has no links, for a point that stands for a place and is never linked.
    CDPoint CopyWithoutLinks() const;
    /// Takes every value of the other point that copying takes but its links; this point's links stay.
    void AssignWithoutLinks(const CDPoint& other);
    virtual ~CDPoint() = default;

    /// 0 when other is this point or a link at its position exists; else links and answers 1.
    int AddLink(CDPoint* other);
    int RemoveLinkAt(const CPoint2D& position);
    /// Removes this point from every linked point's links, then empties its own.
    void ClearLinks();
    void AddCoincident(CDPoint* other);
    bool HasLinkAt(const CPoint2D& position) const;

    int connectionId = -1;
    int fixedFlag = 0;
    int attribute = 0;
    CDPoint* next = nullptr;
    CDPoint* prev = nullptr;
    int ringIndex = 0;
    int pointIndex = 0;
    int objectIndex = 0;
    int marker = 0;
    const void* source = nullptr;
    int sequenceIndex = -1;
    int secondIndex = -1;
    double arcLength = 0.0;
    std::vector<CDPoint*> links;
    std::vector<CDPoint*> coincident;
};

/// Integer rectangle of a ring: left and top inside, right and bottom outside.
struct RingRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// The outline rings of a fill as linked points at most one step apart, with the triangulation that links
/// the points facing each other across the fill.
class COutlinePoints {
public:
    static constexpr double kPolygonStep = 5.0;
    /// Successive ring points closer than this are merged by cleaning.
    static constexpr double kMergeDistance = 0.5;

    struct OutlineStruct {
        int reserved = 0;
        int orientation = 0;
        int hole = 0;
        int value = 0;
    };
    struct EdgeBins {
        CPoint2D from;
        CPoint2D to;
    };

    COutlinePoints();
    ~COutlinePoints();
    COutlinePoints(const COutlinePoints&) = delete;
    COutlinePoints& operator=(const COutlinePoints&) = delete;

    /// Appends a copy of the point to the ring, subdividing from the ring's last point by the step.
    CDPoint* AddPoint(int ring, const CDPoint& point, int value, double step);
    void CloseRing(int ring, double step);
    void AddPolygons(CPolygonIterator& iterator, int& objectCounter);
    double GetRingArea(int ring) const;
    void Clean(bool removeSmall);
    void ComputeArcLengths();

    // Triangulation.
    int Triangulate(int nested, int constrain, int fillCorners);
    /// Merges the close points of every ring and snaps them as Triangulate does before it links them, and links
    /// none; a later Triangulate of the nested kind links them as the plain one would have. The rings' orientations
    /// are left to that Triangulate, and their arc lengths are not measured: linking does not read them.
    void PrepareSites();
    void ComputeOrientations();
    void ComputeRingBounds();
    void BuildEdgeBins();
    bool IsPointInside(int lastRing, int& touched, double x, double y) const;
    void LabelComponents();
    /// Forces the ring edge P-Q into the links, adding points where it meets other ring edges.
    void InsertRingEdge(CDPoint* p, CDPoint* q, int nested, int deferred);
    /// The face entered along the link a->b; false when it cannot be closed within the point count.
    bool TraceFace(CDPoint* a, CDPoint* b, std::vector<CDPoint*>& polygon, std::vector<CDPoint*>& spikes);
    bool TriangulateFace(CDPoint* a, CDPoint* b);
    void NaiveTriangulate();

    int RingCount() const { return static_cast<int>(heads.size()); }
    /// Every point made so far, those unlinked from their rings too: no ring holds more points in all.
    std::size_t PointsMade() const { return m_store.Size(); }
    CDPoint* Head(int ring) const;
    /// Visits every point of every ring, ring by ring from its head.
    template <class F> void ForEachPoint(F f) const
    {
        for (CDPoint* head : heads) {
            if (!head)
                continue;
            CDPoint* p = head;
            do {
                f(p);
                p = p->next;
            } while (p != head);
        }
    }

    std::list<CDPoint*> recordedPairs;
    std::vector<RingRect> ringRects;
    std::vector<CDPoint*> heads;
    int pointCount = 0;
    int fillRule = 0;
    std::vector<OutlineStruct> outlines;
    std::vector<std::vector<std::vector<EdgeBins>>> edgeBands;
    int boundsLeft = 0;
    int boundsTop = 0;
    int boundsRight = 0;
    int boundsBottom = 0;
    double bandHeight = 10.0;
    int componentCount = 0;

private:
    CDPoint* NewPoint(const CDPoint& from);
    void LinkAfter(CDPoint* after, CDPoint* p);
    void Unlink(CDPoint* p);
    void Subdivide(int ring, CDPoint* from, const CDPoint& to, double step, CDPoint* after);
    /// Unlinks every point that lies nearer its ring predecessor than the merge distance, as cleaning does.
    void MergeClosePoints();
    /// The same for the ring of the given head, which moves on where the head itself is unlinked.
    void MergeClosePoints(CDPoint*& head);
    void ComputeDelaunayLinks();
    /// Unlinks every link whose middle lies outside the rings or on one of their edges, except links along a ring.
    void RemoveOutsideLinks();

    /// Every point ever made, in blocks that never move; unlinked points wait for the end. Each block holds twice
    /// the points of the one before, up to a limit, so that a set of a few points stays small and one of many
    /// points is made in few allocations.
    class PointStore {
    public:
        PointStore() = default;
        ~PointStore();
        PointStore(const PointStore&) = delete;
        PointStore& operator=(const PointStore&) = delete;

        CDPoint& Add(const CDPoint& from);
        std::size_t Size() const { return m_size; }

    private:
        struct Block {
            CDPoint* points = nullptr;
            std::size_t room = 0;
            std::size_t used = 0;
        };
        std::vector<Block> m_blocks;
        std::size_t m_size = 0;
    };

    PointStore m_store;
};

/// The points of a ring with the given corners, in order from its head, as a point set holds them once the corners
/// have been added one by one at `COutlinePoints::kPolygonStep`, the ring closed at that step and the sites prepared
/// (`COutlinePoints::PrepareSites`): the same positions, bit for bit, found without making the set's points.
std::vector<CPoint2D> PreparedRingSites(const std::vector<CPoint2D>& corners);

/// The shortest link from each ring to each other ring, found once for a finished triangulation. Every point of a
/// ring carries the ring's value, so the shortest open link between all points is the shortest among these.
struct RingLinkIndex {
    struct Link {
        double length = 0.0;
        std::size_t order = 0; ///< the link's place among all links, point by point, ring by ring
        const CDPoint* from = nullptr;
        const CDPoint* to = nullptr;
    };
    std::vector<Link> shortest; ///< one per pair of rings that a link joins, in either direction
};

/// Creates the point set lazily on the first point added. Once SetRingValue has given every ring its value, the
/// points and their links are taken to stay as they are until the next point is added.
struct OutlinePointsHolder {
    std::unique_ptr<COutlinePoints> points;
    /// For `valuesOf`: the value SetRingValue last gave all points of each ring, where known.
    const COutlinePoints* valuesOf = nullptr;
    std::vector<int> ringValues;
    std::vector<char> ringValueKnown;
    std::unique_ptr<RingLinkIndex> ringLinks;
};

void SetRingValue(OutlinePointsHolder& holder, int ring, int value);
/// Takes every point of each ring to carry the value its ring was begun with, as when all of a ring's points
/// were added with one value: SetRingValue then walks a ring only once its value changes.
void KeepRingValuesAsAdded(OutlinePointsHolder& holder);
int FindShortestOpenLink(OutlinePointsHolder& holder, int& ringA, int& ringB, CPoint2D& a, CPoint2D& b);
double GetLongestLink(const OutlinePointsHolder& holder);
CDPoint* AddOutlinePoint(OutlinePointsHolder& holder, int ring, int value, int fixedFlag, int attribute,
    const void* source, double x, double y);
void DeleteOutlinePoints(OutlinePointsHolder& holder);

double DistanceToSegment(const CPoint2D& a, const CPoint2D& b, CPoint2D& closest, const CPoint2D& p);
bool PointOnSegment(double x1, double y1, double x2, double y2, double px, double py, double tol);
bool IntersectRingSegments(const CPoint2D& a, int& parallel, const CPoint2D& c, const CPoint2D& b, const CPoint2D& d,
    CPoint2D& point, double& s, double& t, double tol, double eps);

} // namespace corvantia
