#pragma once

#include "fillengine/params/StitchParams.h"
#include "fillengine/transform/SGCurve.h"
#include "geometry/points/Point2D.h"

#include <list>
#include <memory>
#include <vector>

namespace corvantia {

/// One split region of a fill, stitched with stitch-line settings of its own, in a tree under a root that stands
/// for the whole fill. Its outlines are closed polygons, holes included; a tiled split repeats them by two steps.
class CIslandOutline {
public:
    /// Split types as callers give them; the root has kRootType.
    enum Type { kFillSplit = 1, kSplit = 2, kRootType = 3, kSatinSplit = 6 };

    explicit CIslandOutline(int splitType);
    ~CIslandOutline();
    CIslandOutline(const CIslandOutline&) = delete;
    CIslandOutline& operator=(const CIslandOutline&) = delete;

    /// Appends a new split of the type as the last child and answers it.
    CIslandOutline* AddChild(int splitType);
    /// Turns the points entered since the outline began into an outline of the split.
    void CloseOutline();

    /// An integer rectangle; empty while right < left.
    struct Rect {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
        bool IsEmpty() const { return right < left; }
        void Unite(const Rect& other);
    };
    /// One edge of an outline in a band: from the first point to the second, both in the outline's own points.
    struct EdgeBinsIsland {
        const CPoint2D* from = nullptr;
        const CPoint2D* to = nullptr;
    };

    /// The root answers the union of its untiled children's rectangles; any other split the union of its outlines'
    /// boxes, each truncated to whole units and grown by 2 on every side.
    Rect GetBoundingRect();
    /// Moves every outline point of this split and of all splits below it; their rectangles and bands are made anew.
    void Offset(double dx, double dy);

    /// Measures the rectangles and bands of this split and of all below it.
    void PrepareIslands();
    void ComputeBounds();
    void BuildEdgeBins();
    /// 1 when the position along the current stitch line (or, tiled, the point (t, c)) lies in the split.
    int IsPointInside(double t, double c) const;
    /// The tile rows, and a row's tile columns, whose copies can meet the line from xStart to xEnd at height y;
    /// 0 with (0, 0) when the island is not tiled or the range would be wider than 100.
    int GetTileRowRange(double xStart, double xEnd, double y, int& first, int& last) const;
    int GetTileColumnRange(int row, double xStart, double xEnd, double y, int& first, int& last) const;
    /// The shift of tile copy (row, column).
    CPoint2D TileOffset(int row, int column) const;
    /// The point of the current stitch line at position t between its two ends.
    CPoint2D PointOnLine(double t) const;

    /// How the edge a->b crosses the ray to the right of (x, y), with the edge shifted by the offset: +1 or -1 by
    /// the edge's direction, 0 when it does not; `crossing` receives the x where it does.
    static int CrossScanEdge(
        const CPoint2D& a, const CPoint2D& b, double x, double y, const CPoint2D& offset, double& crossing);

    CIslandOutline* parent = nullptr;
    std::list<std::unique_ptr<CIslandOutline>> children;
    int type;
    int firstOutlineClosed = 0; ///< the first outline was given ending on its first point
    CSGStitchLineParams params;
    std::vector<CSGCurve> outlines;
    std::vector<CPoint2D> pendingPoints;
    std::vector<Rect> outlineRects;
    Rect bounds;
    /// Per outline, per band of binSize: the edges that reach into it.
    std::vector<std::vector<std::vector<EdgeBinsIsland>>> edgeBins;
    double binSize = 10.0;
    std::vector<CPoint2D> linePolyline;
    double lineStart = 0.0;
    double lineEnd = 0.0;
    double rangeStart = 0.0;
    double rangeEnd = 0.0;
    int tiled = 0;
    CPoint2D tileStepA;
    CPoint2D tileStepB;

private:
    int BandOf(double y) const;
    /// Narrows [first, last] to the tile rows with a copy of the outlines' boxes that can hold the point, with a
    /// margin for rounding; false when none can.
    bool RowsNear(const CPoint2D& p, int& first, int& last) const;
    /// The columns of tile row `row` whose copy of the outlines' boxes can hold the point, with a margin for
    /// rounding; false when none can.
    bool CopiesNear(int row, const CPoint2D& p, int& first, int& last) const;
};

} // namespace corvantia
