#pragma once

#include "fillengine/regions/graph/GraphElements.h"

#include <limits>
#include <memory>
#include <vector>

namespace corvantia {

class CFillGraph;
class CShortStitchEvaluator;
class CStitchLine;

/// One block of a region's row mapping: inside a block the height is linear in the row position.
struct BlockVals {
    /// Tags: a straight block, or a turning one whose right (left) row ends advance farther.
    static constexpr int kStraight = 0;
    static constexpr int kRightAdvances = -1;
    static constexpr int kLeftAdvances = 1;

    double startPosition = 0.0;
    double endPosition = 0.0;
    double startHeight = 0.0;
    double endHeight = 0.0;
    int tag = kStraight;
    std::shared_ptr<CShortStitchEvaluator> evaluator; ///< made only for turning blocks
};

/// One sample of a path along a region side.
struct SideRecord {
    CPoint2D graph;
    double leftX = 0.0;
    double rightX = 0.0;
    CPoint2D emitted; ///< in design space when mapped, else the graph point again
    int leftKey = kNoObjectKey;
    int rightKey = kNoObjectKey;
    int reserved = 0;
};

/// A region's outline in design space sorted into bands of height 4, for containment tests. The outline and its
/// whole-unit bounds are taken on the first test, the bands on the first test of a point within the bounds.
struct ContainmentBands {
    struct EdgeBins {
        CPoint2D from;
        CPoint2D to;
    };
    /// The segments band by band; band i holds those from `bandStarts[i]` up to `bandStarts[i + 1]`.
    std::vector<EdgeBins> edgeBands;
    std::vector<std::size_t> bandStarts;
    /// The outline that the bands are made of, kept from the first test until they are.
    std::vector<CPoint2D> bandOutline;
    int boundsLeft = 0;
    int boundsTop = 0;
    int boundsRight = 0;
    int boundsBottom = 0;
};

/// A y-monotone strip of a fill graph: a left and a right chain running upward, closed by two corner vertices
/// at each end, with its neighbours across both ends. It answers the boundary and row questions of the graphs.
class CGraphRegion {
public:
    static constexpr double kUnset = std::numeric_limits<double>::max();
    /// A region lower than this, a rounding of none, has no height.
    static constexpr double kNoHeight = 1e-6;
    /// A strict row range lies this fraction of a row spacing lower at both ends: a row just below the lower height
    /// is in it, a row just below the upper height is not.
    static constexpr double kStrictRowMargin = 0.01;
    static constexpr unsigned kLeftWalked = 1;
    static constexpr unsigned kRightWalked = 2;

    CGraphRegion() = default;
    ~CGraphRegion();
    CGraphRegion(const CGraphRegion&) = delete;
    CGraphRegion& operator=(const CGraphRegion&) = delete;

    /// The boundary point at a height and its chain point's object key; outside the region's height the
    /// answer may come from a neighbour (see the extensions and continuation switches).
    CPoint2D LeftPointAt(double y, int* key = nullptr, bool continueFlag = false)
    {
        return SidePointAt(true, y, key, continueFlag);
    }
    CPoint2D RightPointAt(double y, int* key = nullptr, bool continueFlag = false)
    {
        return SidePointAt(false, y, key, continueFlag);
    }
    /// The point of one chain at a height, within the region's own extent.
    CPoint2D ChainPointAt(const std::vector<CGraphPoint>& chain, int& cursor, double y, int* key) const;
    /// Both row ends at a height in design space; `adjust` lets the graph's stitch line move them.
    void RowEnds(CFillGraph& graph, double y, CPoint2D& left, CPoint2D& right, bool adjust);
    /// The row's left end (side -1), right end (1) or midpoint, in design space.
    CPoint2D RowPoint(int side, double y, CFillGraph& graph);
    /// Direction of one side at a height, in radians.
    double BoundaryAngle(int side, double y);
    /// An x at least `margin` inward from one side (1 right, else left).
    double InsetX(int side, double y, double margin);
    /// Nearest point of a chain to the target, mapped into design space when asked; `height` gets the
    /// graph-space y there.
    CPoint2D NearestOnLeftChain(CFillGraph* graph, bool map, double& height, const CPoint2D& target);
    CPoint2D NearestOnRightChain(CFillGraph* graph, bool map, double& height, const CPoint2D& target);
    /// Where a splice with the end tags a and b and the given value meets the region: 1 with the height and the
    /// side (bottom -2, top 2, left -1, right 1), else 0.
    int FindSpliceCrossing(int a, int b, int value, double& height, int& side) const;

    /// Lays a path along one side (-1 left, 1 right, other the middle) between two heights and answers its
    /// length; the samples go to `output` when given, running from the first height to the second.
    double BuildSideSegment(int side, std::vector<SideRecord>* output, CStitchLine* line, CFillGraph* graph, bool map,
        bool continueFlag, CGraphRegion* angleRegion, double first, double second, double step);
    /// One sample of a side path at height y, made as each of BuildSideSegment's samples is.
    SideRecord SideSample(
        int side, CStitchLine* line, CFillGraph* graph, bool map, CGraphRegion* angleRegion, double y);
    /// The corners of the left (-1) or right (1) side strictly between two heights, ordered from the first height
    /// to the second, each mapped with the row ends at its height as a side sample is. Where a side runs nearly
    /// level, its evenly spread samples lie far apart along it and pass its corners by.
    std::vector<SideRecord> SideCornersBetween(
        int side, CStitchLine* line, CFillGraph& graph, double first, double second);

    // Row questions.
    void GetRowRange(CFillGraph& graph, const CVertex* start, const CVertex* end, bool upward, int& first, int& last,
        bool strict, bool tolerant, bool continuation);
    /// The height of row `row`, with the evaluator of the block used.
    double RowPosition(int row, CShortStitchEvaluator** evaluator = nullptr);
    /// The height at parameter t between u and v, with the evaluator of the block there.
    double RowPosition(double t, double u, double v, CShortStitchEvaluator** evaluator = nullptr);
    double MappedWidth(const CPoint2D& a, const CPoint2D& b) const;
    /// Whether the rows may need blocks, and the largest turn between rows at object changes.
    bool MeasureRowTurn(CFillGraph& graph, double& largestTurn);

    double BottomY() const { return bottomLeft ? bottomLeft->position.y : leftChain.front().y; }
    double TopY() const { return topLeft ? topLeft->position.y : leftChain.back().y; }
    double Height() const { return leftChain.back().y - leftChain.front().y; }
    /// Whether the region has no height: it lies along an edge of the shape, or a splice, that runs exactly along
    /// a row, and holds no rows of its own between its ends.
    bool HasNoHeight() const { return Height() < kNoHeight; }

    NeighbourRegions regionsAbove;
    NeighbourRegions regionsBelow;
    std::vector<CGraphPoint> leftChain;
    std::vector<CGraphPoint> rightChain;
    CVertex* bottomLeft = nullptr;
    CVertex* bottomRight = nullptr;
    CVertex* topLeft = nullptr;
    CVertex* topRight = nullptr;
    std::vector<CVertex*> leftRowVertices;
    std::vector<CVertex*> rightRowVertices;
    RegionRows rowEdges;
    std::vector<CGraphRegion*> connectedRegions;
    std::vector<ConnectGraphRegion> connections;
    std::vector<BlockVals> rowBlocks;
    /// Made by the region's first containment test.
    std::unique_ptr<ContainmentBands> bands;
    double bottomSpliceOverlap = 0.0;
    double topSpliceOverlap = 0.0;
    double bottomCornerX = kUnset;
    double secondBottomCornerX = kUnset;
    double topCornerX = kUnset;
    double secondTopCornerX = kUnset;
    double rowSpacing = 4.0;
    unsigned walkFlags = 0;
    int leftCursor = 0;
    int rightCursor = 0;
    int upwardContinuation = 0;
    int downwardContinuation = 0;
    int bottomExtension = 0;
    int topExtension = 0;
    int rowMapping = -1; ///< -1 unresolved, 0 none, 1 mapped
    int mappingCursor = -1;
    int merged = 0; ///< set once a decorative fill joined the region into a merged last row
    int skipped = 0; ///< set on a region too narrow for an underlay's two borders

private:
    /// The x of a row end moved inward from its side (1 right, else left) until it lies `margin` away from that
    /// side near the height, or until it passes `limit`.
    double MarginFromSide(int side, double y, double margin, double limit);
    CPoint2D SidePointAt(bool left, double y, int* key, bool continueFlag);
    /// The side point at a height beyond the region's bottom (`goBelow`) or top, taken from the neighbours there.
    CPoint2D NeighbourSidePointAt(bool left, bool goBelow, double y, int* key, bool continueFlag);
    CPoint2D NearestOnChain(const std::vector<CGraphPoint>& chain, CFillGraph* graph, bool map, double& height,
        const CPoint2D& target) const;
    void BuildRowBlocks(CFillGraph& graph, double lo, double hi, double& total);
    const BlockVals* BlockForPosition(double position);
    const BlockVals* BlockForHeight(double height);
};

/// Distance from p to the infinite line through a and b, with the foot of the perpendicular.
double PointLineDistance(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, CPoint2D& foot);

} // namespace corvantia
