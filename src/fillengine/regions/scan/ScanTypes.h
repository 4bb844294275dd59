#pragma once

#include "fillengine/input/ScanPoint.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "geometry/points/Point2D.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace corvantia {

/// Identity of the caller's point that a scan point stands for: the caller's own keys, or for points that link
/// to themselves an identity the engine hands out. 0 means none.
using ScanLink = int;
inline constexpr ScanLink kNoLink = 0;

/// Point kinds of the region engine.
inline constexpr int kScanAlongLine = 0; ///< a midpoint, a curve point or a point made on the sweep line
inline constexpr int kScanVertex = 2; ///< a vertex given by the caller, or a crossing point

/// One y-monotone chain of an outline, and its state at the sweep line.
struct CScanEdge {
    static constexpr int kOutlineEdge = 0;
    static constexpr int kCutEdge = -1;
    static constexpr unsigned kFirstOpenEdge = 1;
    static constexpr unsigned kLastOpenEdge = 2;

    std::vector<CScanPoint*> Points;
    CPoint2D Start;
    CPoint2D End;
    int Source = -1;
    int Tag = 0;
    bool Reversed = false;
    int Current = -1;
    double CurrentX = 0.0;
    int Piece = -1;
    double InvSlope = 0.0;
    ScanLink Link = kNoLink;
    int CutKind = kOutlineEdge;
    unsigned OpenEnds = 0;
    int Object = 0;

    // The sweep's own bookkeeping, reset with the edge table.
    /// The line that x, tag, source and link were last brought up to.
    double BroughtTo = std::numeric_limits<double>::quiet_NaN();
    /// The right neighbour that this edge stays clearly to the left of, below the line `StaysBeforeBelow`.
    const CScanEdge* StaysBefore = nullptr;
    double StaysBeforeBelow = 0.0;
    /// Counts the edge's entries in the sweep's vertex queue; only the latest one stands.
    unsigned QueueEntry = 0;
    bool Active = false;
    /// The edge's place in the active list and among the interval bounds (-1 when it bounds none), and the
    /// winding count just right of it, where the sweep keeps them up to date.
    int ActiveIndex = -1;
    int BoundIndex = -1;
    int Winding = 0;
    /// Counts the edge's notes of how far up its order holds; only the latest one stands. `CheckRound` marks
    /// the last round of order checks that took the edge's pair.
    unsigned OrderEntry = 0;
    unsigned CheckRound = 0;

    bool Ascends() const { return Start.y < End.y; }
    bool Descends() const { return Start.y > End.y; }
    bool IsCut() const { return CutKind == kCutEdge; }
    /// A cut edge that has shrunk to one point, as a cut line lying on one event line leaves.
    bool IsCutPoint() const { return IsCut() && Start == End; }
    int LastIndex() const { return static_cast<int>(Points.size()) - 1; }
    CScanPoint& PointAt(int index) const
    {
        if (index < 0 || index >= static_cast<int>(Points.size()))
            ThrowPointIndex();
        return *Points[static_cast<std::size_t>(index)];
    }
    CScanPoint& CurrentPoint() const { return PointAt(Current < 0 ? 0 : Current); }

    /// Reverses the point order so that the chain runs from its lowest to its highest point.
    void Reverse();
    /// Moves `Current` to the segment that holds y and refreshes the slope.
    void LocateSegment(double y);
    /// Brings x, piece, link, tag and source up to the line at y.
    void AdvanceTo(double y);
    /// Inserts p after the current point when p lies strictly above it; true when it did.
    bool SplitAt(CScanPoint* p);

private:
    [[noreturn]] static void ThrowPointIndex();
};

/// Angle difference of the segments of a and b that hold the given point indexes: negative when a leaves a
/// common point further to the left than b.
double CompareDirections(const CScanEdge& a, int indexA, const CScanEdge& b, int indexB);

/// The edges of one outline, owned.
struct CScanOutline {
    std::vector<std::unique_ptr<CScanEdge>> Edges;
};

/// A chain's x at every whole y that it spans, from `Base` up, for looking its side up at any height.
struct CScanRowTable {
    int Base = 0;
    std::vector<double> Rows;
};

/// Both chains of a region whole, bottom to top.
struct CScanFullChains {
    std::vector<CScanPoint*> Left;
    std::vector<CScanPoint*> Right;
};

/// One piece of the decomposition: bounded by one chain on the left and one on the right.
struct CScanRegion {
    static constexpr unsigned kLeftTraced = 1;
    static constexpr unsigned kRightTraced = 2;

    std::vector<CScanPoint*> Left; ///< bottom to top
    std::vector<CScanPoint*> Right; ///< bottom to top
    /// The chains whole, as a sweep with full boundaries makes them, where the sweep keeps them beside its own;
    /// made with the region's first point and given up once the region takes them.
    std::unique_ptr<CScanFullChains> Full;
    std::vector<CScanRegion*> Successors;
    std::vector<CScanRegion*> Predecessors;
    unsigned Traced = 0;
    /// The row tables of the left and the right chain, made by the first look-up; few regions are looked up.
    std::unique_ptr<CScanRowTable[]> RowTables;

    /// The point of the left boundary at y, from the row table built on first use.
    CPoint2D LeftXAt(double y);
    /// The point of the right boundary at y.
    CPoint2D RightXAt(double y);

    /// The left or the right of the full chains, made on first use.
    std::vector<CScanPoint*>& FullChain(bool left);

private:
    CScanRowTable& RowTable(bool left);
};

/// One inside interval on the sweep line.
struct ValuesStruct {
    CScanEdge* Left = nullptr;
    CScanEdge* Right = nullptr;
    CScanRegion* Region = nullptr;
};

/// The next vertex of an active edge, as the sweep queues it; `entry` tells the edge's latest entry apart.
struct QueuedVertex {
    double y = 0.0;
    double x = 0.0;
    CScanEdge* edge = nullptr;
    unsigned entry = 0;
};

/// The line up to which an edge's order against its right neighbour holds, as the sweep queues it.
struct QueuedOrder {
    double y = 0.0;
    CScanEdge* edge = nullptr;
    unsigned entry = 0;
};

/// A crossing of two active edges found during the sweep.
struct IntersectPair {
    CScanEdge* First = nullptr;
    CScanEdge* Second = nullptr;
    CPoint2D At;
    int Piece = -1;
    int Source = -1;
};

class CScanOutlines;

/// An engine whose open polylines cut this engine's regions.
struct AppendStruct {
    CScanOutlines* Outlines = nullptr;
    int CutKind = CScanEdge::kCutEdge;
};

} // namespace corvantia
