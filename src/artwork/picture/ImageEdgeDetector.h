#pragma once

#include "artwork/picture/LargePageAllocator.h"
#include "geometry/heap/FibHeap.h"
#include "geometry/points/Point2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/EdgeDetector.h"
#include "objects/core/Outlines.h"

#include <cfloat>
#include <climits>
#include <memory>
#include <vector>

namespace corvantia {

class CImage;
class Picture;

/// The edge map of a background picture and the live-wire tracing over it. For every pixel it keeps the colour
/// gradient and whether the pixel is a local maximum of it; from an anchor it finds the cheapest path along the
/// edges to the cursor, fixes pieces of that path as segments when the user clicks or when they stay put, and
/// hands the traced outline to the object being digitised. Large pictures trace on a reduced overview map and
/// work out a full-resolution map only in windows along the path.
class CImageEdgeDetector : public COutlines, public CEdgeSnapTracer {
public:
    /// The node of a pixel in the search heap: ordered by the path cost found so far.
    class CIMHeapNode : public CFibHeapNode {
    public:
        void Assign(const CFibHeapNode& other) override;
        bool IsEqual(const CFibHeapNode& other) const override;
        bool IsLess(const CFibHeapNode& other) const override;

        int x = 0;
        int y = 0;
        double cost = DBL_MAX;
    };

    /// What a pixel's vertex holds of the edge map and of the searches over it.
    enum VertexState : int { kComplete = 1, kLocalMaximumDecided = 3, kGradientComputed = 4, kColourConverted = 5 };
    struct CImageVertex {
        float gradientX = 0.0f;
        float gradientY = 0.0f;
        float magnitude = 0.0f;
        /// 0 on a local maximum across the gradient, 1 elsewhere.
        float edgeCost = 1.0f;
        float settledCost = 0.0f;
        int stamp = 0;
        /// Path cooling: updates in a row on the live path, the search and the time it joined it.
        int stableCount = -1;
        int firstFrame = -1;
        int firstTime = -1;
        int state = 0;
        CIMHeapNode node;

        /// The cost of the step from this vertex to a neighbour; `magnitudeScale` weighs the neighbour's gradient.
        float LinkCost(const CImageVertex& neighbour, float magnitudeScale) const;
    };

    /// A grid of vertices over the picture and its margin, with the search state of one seed.
    struct VertexGrid {
        int width = 0;
        int height = 0;
        /// Null where a pixel has no vertex; the overview's vertices live in the detector's block.
        std::vector<CImageVertex*> cells;
        std::unique_ptr<CFibHeap> heap;
        int seedX = -1;
        int seedY = -1;
        double scaleX = 1.0;
        double scaleY = 1.0;
        /// -1: the search may use every vertex; otherwise only those stamped with it.
        int restriction = -1;
        int generation = 1;
        int searchCount = 0;
        float largestMagnitude = 0.0f;

        bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
        CImageVertex* At(int x, int y) const { return Contains(x, y) ? cells[std::size_t(x) * height + y] : nullptr; }
        CImageVertex*& Cell(int x, int y) { return cells[std::size_t(x) * height + y]; }
    };

    /// The padding round the picture in every grid, in pixels.
    static constexpr int kMargin = 6;
    /// Pictures larger than this many pixels are reduced for the overview map.
    static constexpr double kOverviewPixels = 500000.0;
    /// No anchor.
    static constexpr int kNoAnchor = INT_MAX;

    /// Builds the overview map of the picture, and for a large picture the full-resolution colours.
    explicit CImageEdgeDetector(const CImage& picture);
    /// The map of pixels given directly, for tests and for pictures already decoded.
    explicit CImageEdgeDetector(const Picture& pixels);
    ~CImageEdgeDetector() override;

    const VertexGrid& Overview() const { return m_overview; }
    const VertexGrid& FullResolution() const { return m_full; }
    bool HasFullResolution() const { return !m_fullColours.empty(); }
    IntPoint Anchor() const { return {m_anchorX, m_anchorY}; }

    // The edge map
    /// Works out the full-resolution map in a window round a full-resolution grid point.
    void EnsureFullResolution(int x, int y);
    /// The picture pixel of the strongest edge within the radius of a pixel; the anchor moves to it.
    IntPoint SnapPixel(int x, int y, double radius);

    // The live wire
    /// The cheapest path from the seed to the target, both grid points, searched on from the last call while
    /// the seed stays; false when either has no vertex.
    bool FindPath(int seedX, int seedY, int targetX, int targetY, VertexGrid& grid);
    /// The path from the anchor to a point of the grid (without its margin), appended to the list; the anchor
    /// moves to the point. False when no path was found.
    bool TracePath(int x, int y, std::vector<IntPoint>& path, double snapRadius, VertexGrid& grid);

    // Tracing
    /// Forgets the trace: no anchor, no segments, no live path.
    void Reset();
    /// Sets the zoom and the mapping between design units and picture pixels for a view; resets the trace.
    void PrepareForView(int zoomPercent);
    const std::vector<std::vector<IntPoint>>& Segments() const { return m_segments; }
    const std::vector<IntPoint>& LivePath() const { return m_livePath; }
    void ToggleStraightLine();
    bool IsStraightLine() const { return m_bStraightLine; }
    /// The live path followed to the cursor and then fixed at once.
    void TraceAndCommit(int x, int y, double radius);
    /// Retraces the segments (or the live path alone) on the full-resolution map; the list receives the pieces
    /// asked for, `ends` the point count of each plus one.
    void RefineSegments(std::vector<IntPoint>& list, bool onlyLive, std::vector<int>* ends, bool closing);
    /// The object the traced path goes to when the input ends; not owned.
    void SetTarget(COutlines* target) { m_pTarget = target; }
    COutlines* GetTarget() const { return m_pTarget; }
    bool IsFullRedrawPending() const { return m_bFullRedrawPending; }

    // The tracer as outlines use it
    CPoint2D ToPicture(const CPoint2D& design) const override;
    CPoint2D ToDesign(const CPoint2D& picture) const override;
    double Radius() const override { return m_dSnapRadius; }
    CPoint2D SnapToEdge(const CPoint2D& picture, double radius) override;
    void BeginTrace(const CPoint2D& design) override;
    void CommitAt(int x, int y, double radius) override;
    bool UpdateLivePath(int x, int y) override;
    bool RemoveLastSegment() override;
    std::vector<CPoint2D> CollectPath(int x, int y, double radius, bool closing) override;
    void CloseToStart() override;
    std::vector<std::vector<CPoint2D>> DisplayedPieces() const override;
    void DrawDigitizeState3d(COutlineDrawParams& params) override;

    // The detector in the place of the object being digitised
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    void GenerateStitches(int mode) override { }

private:
    void BuildMaps(const Picture& pixels);
    /// Copies and blurs a picture into a padded colour buffer.
    static std::vector<float> ColourBuffer(const Picture& pixels, bool showProgress);
    /// Builds the vertices of a grid from a blurred colour buffer.
    void BuildOverview(std::vector<float>& colours, int width, int height);
    IntPoint SnapOnFullResolution(IntPoint point, int reach) const;
    double Density() const;
    bool CoolPath(const std::vector<IntPoint>& path, double density);
    /// Design units of a point of a grid (scaled picture pixels).
    CPoint2D GridPointToDesign(const IntPoint& point, const VertexGrid& grid) const;
    std::vector<IntPoint> FullResolutionPoints(const std::vector<IntPoint>& overview) const;

    VertexGrid m_overview;
    VertexGrid m_full;
    std::vector<CImageVertex, LargePageAllocator<CImageVertex>> m_overviewBlock;
    std::vector<std::unique_ptr<CImageVertex>> m_fullVertices;
    std::vector<float> m_fullColours;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    const CImage* m_pPicture = nullptr;
    COutlines* m_pTarget = nullptr;
    bool m_bStraightLine = false;
    std::vector<IntPoint> m_cursorHistory;
    std::vector<IntPoint> m_displayedPath;
    std::vector<std::vector<IntPoint>> m_segments;
    std::vector<std::vector<IntPoint>> m_refinedSegments;
    std::vector<IntPoint> m_livePath;
    std::vector<IntPoint> m_refinedLivePath;
    CAffineTransformation m_designToPixel;
    CAffineTransformation m_pixelToDesign;
    CPoint2D m_start;
    bool m_bFullRedrawPending = false;
    int m_nZoomPercent = 100;
    double m_dSnapRadius = 1.0;
    /// Weighs the gradients in the link cost: 1, except while a piece is retraced on the full-resolution map.
    float m_magnitudeScale = 1.0f;
};

/// CIE L*a*b* of a colour given as red, green and blue from 0 to 1, without gamma or white point.
void ConvertRgbToLab(float red, float green, float blue, float& l, float& a, float& b);
double LabCubeRoot(double t);

/// The angle between two vectors, 0 to pi.
double AngleBetween(const CPoint2D& a, const CPoint2D& b);

} // namespace corvantia
