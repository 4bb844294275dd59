#pragma once

#include "geometry/points/Point2D.h"

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace corvantia {

class CFillOutlineParams;
class CGeneratorContext;
class CGridRegionStitcher;

/// One area of a fill's tree of parameter areas: its outline and the outlines of its holes, with a grid
/// stitcher of its own when it has stitch values of its own, and the areas nested in it.
class CAreaNode {
public:
    /// Bounds of an outline, widened by 2 and taken to whole units.
    struct Box {
        int left = 0;
        int bottom = 0;
        int right = 0;
        int top = 0;
    };

    CAreaNode(CGeneratorContext& context, const CFillOutlineParams* record, bool root);
    ~CAreaNode();
    CAreaNode(const CAreaNode&) = delete;
    CAreaNode& operator=(const CAreaNode&) = delete;

    /// The node of a record and, below it, of its child areas; its kind-0 children are its outlines.
    static std::unique_ptr<CAreaNode> Build(CGeneratorContext& context, const CFillOutlineParams& record, bool root);

    /// Turns the outlines (and the lattice) about the origin, and brings boxes and bands up to date.
    void RotateTree(double angle);
    bool ContainsPoint(double x, double y) const;
    /// The largest distance of the bounds of the area and of the areas below it from the origin, on either axis.
    double Extent() const;
    /// The x of every crossing of the outlines with the line at height y from a towards b.
    void CollectCrossings(double a, double b, double y, std::vector<double>& out) const;

    int Kind() const;
    const CFillOutlineParams* Record() const { return m_record; }
    CGridRegionStitcher* Stitcher() const { return m_stitcher.get(); }
    CAreaNode* Parent() const { return m_parent; }
    bool IsClosed() const { return m_closed; }
    const std::vector<std::unique_ptr<CAreaNode>>& Children() const { return m_children; }
    /// Looks at the tree turned by `angle` about the origin, without moving its points: the lattice vectors turn
    /// by the change of angle.
    void SetTreeAngle(double angle);
    double TreeAngle() const { return m_treeAngle; }
    void SetClosed(bool closed) { m_closed = closed; }
    /// The whole-unit bounds of the box turned by `angle` about the origin.
    static Box RotateRectBounds(const Box& box, double angle);
    /// The x range of the current line, the containment test of kind 3.
    void SetLineRange(double a, double b)
    {
        m_lineLow = a;
        m_lineHigh = b;
    }

private:
    void AddOutline(const CFillOutlineParams& record);
    void BuildBands();
    /// The box of outline k as the tree is looked at.
    Box BoxOf(std::size_t k) const;
    /// The segments of outline k that can meet the line at height y.
    std::vector<std::pair<CPoint2D, CPoint2D>> SegmentsNear(std::size_t k, double y) const;
    /// The lattice shifts whose copies can meet the stretch from x to `right` at height y.
    std::vector<CPoint2D> Shifts(double x, double right, double y) const;

    bool m_root = false;
    bool m_closed = false;
    bool m_bandsBuilt = false;
    std::vector<Box> m_boxes;
    std::vector<std::vector<std::vector<std::size_t>>> m_bands;
    const CFillOutlineParams* m_record = nullptr;
    std::unique_ptr<CGridRegionStitcher> m_stitcher;
    CAreaNode* m_parent = nullptr;
    std::vector<std::unique_ptr<CAreaNode>> m_children;
    Box m_bounds;
    CPoint2D m_lattice[2];
    double m_treeAngle = 0.0;
    double m_lineLow = 0.0;
    double m_lineHigh = 0.0;
    std::vector<std::vector<CPoint2D>> m_outlines;
};

/// One entry of the pieces of a line through the area tree: where the stretch of an area begins or ends.
struct AreaPiece {
    double x = 0.0;
    CAreaNode* area = nullptr;
    bool entering = false;
    /// A confirmed border of its area.
    bool boundary = false;
};

using AreaPieces = std::list<AreaPiece>;

/// Builds or refines the pieces of the line from a to b at height y for the node and its subtree: each stretch
/// belongs to the innermost area with a stitcher that holds it.
void MarkLine(CAreaNode& node, AreaPieces& pieces, double a, double b, double y, CAreaNode* owner);
/// Where a line from one design point to another crosses the area borders: the crossings as points in `out`
/// and the pieces of the line in `pieces`, each stretch given to the innermost area with a stitcher.
void CrossLine(
    CAreaNode& root, std::vector<CPoint2D>& out, AreaPieces& pieces, const CPoint2D& from, const CPoint2D& to);

} // namespace corvantia
