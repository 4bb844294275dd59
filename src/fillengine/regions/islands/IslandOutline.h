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
    /// The root answers the union of its untiled children's rectangles; any other split the union of its outlines'
    /// boxes, each truncated to whole units and grown by 2 on every side.
    Rect GetBoundingRect() const;
    /// Moves every outline point of this split and of all splits below it.
    void Offset(double dx, double dy);

    CIslandOutline* parent = nullptr;
    std::list<std::unique_ptr<CIslandOutline>> children;
    int type;
    int firstOutlineClosed = 0; ///< the first outline was given ending on its first point
    CSGStitchLineParams params;
    std::vector<CSGCurve> outlines;
    std::vector<CPoint2D> pendingPoints;
    int tiled = 0;
    CPoint2D tileStepA;
    CPoint2D tileStepB;
};

} // namespace corvantia
