#pragma once

#include "objects/core/Outlines.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CDecorativeParams;

/// A rectangle in whole design units, kept with left <= right and top <= bottom.
struct SequinRect {
    /// Farthest a side may lie from the origin: a kilometre in design units. Sides beyond it, which only a
    /// damaged file gives, are drawn in, so that widths and centres stay within an int.
    static constexpr std::int32_t kFarthestSide = 10'000'000;

    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint2D Centre() const { return {(left + right) / 2.0, (top + bottom) / 2.0}; }
    bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool Contains(const CPoint2D& p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    bool Meets(const SequinRect& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
    SequinRect Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    /// Draws every side in to the farthest a side may lie.
    void KeepWithinReach();
    /// The rectangle moved so that its centre lies on the point.
    SequinRect CentredOn(const CPoint2D& p) const;
    void Unite(const SequinRect& other);
    static SequinRect FromBounds(const CRect2D& rect);
    friend bool operator==(const SequinRect&, const SequinRect&) = default;
};

/// The union of the shapes' normalised rectangles, leaving out shapes whose rectangle cannot be had, whose edit
/// flags are 0 or whose rectangle is empty; none when no shape counts.
std::optional<SequinRect> ShapeRectangle(const std::vector<std::unique_ptr<COutlines>>& shapes);

/// The stitch that pierces a dropped sequin, found for one given drop position or through the drop grid.
struct SeqHit {
    static constexpr int kOwnPosition = 1;
    static constexpr int kGrid = 2;
    int kind = 0;
    int x = 0;
    int y = 0;
};

using SequinObjectList = std::vector<std::unique_ptr<COutlines>>;

/// One sequin: its shape (outlines) and the small stitch pattern (runs or manual stitches and one sequin drop
/// function) that fixes it. Its stitches are those of the pattern objects in order; the stitch after the drop
/// marker is the drop position, the sequin's centre. Owners repeat it at their drop positions and use its drop
/// grid and hit map to find the stitches that would pierce a dropped sequin.
class CSequinObject : public COutlines {
public:
    static constexpr int CurrentSchema = 4;
    /// Schemas written for each older program version, oldest first.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3};
    /// The sequin size for which patterns are drawn.
    static constexpr double kPatternSequinHeight = 50.0;
    static constexpr int kEditFlags = 4;

    CSequinObject();
    ~CSequinObject() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "SequinDrop"; }
    int GetEditFlags() const override { return kEditFlags; }
    int IsEditable() const override { return 1; }
    void GenerateStitches(int mode) override;
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void CalcVectorBounds() override;
    /// The extent of the pattern with the sequin at its drop; growing adds 10 on every side.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override;
    /// Draws the sequin dropped at (x, y): its shapes in the sequin colour, marked where a stitch pierces it.
    void DrawSequin(COutlineDrawParams& params, int colour, int x, int y, int sizeCode, int zoom, int flag3d) override;
    /// The pattern objects drawn in order as a group draws its children, then the marks when asked for.
    void DrawDecorations(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// The pattern objects under each placement, up to the first with stitches after the drop, with the shapes
    /// on that object's first stitch.
    void DrawPlaced(COutlineDrawParams& params, const std::vector<const CGeneralTransformation*>& placements);

    // Pattern fitting and stitch joining
    /// Builds the sequin from copies of the pattern and shape objects: the pattern moved onto its first stitch
    /// (with `centreOnPath`, its start on x = 0 and its drop on y = 0), measured, and fitted to the shape.
    void BuildFromPattern(const SequinObjectList& pattern, const SequinObjectList& shapes, double referenceHeight,
        const SequinRect* shapeRect, const CDecorativeParams* record, bool centreOnPath, bool scale);
    /// Scales the pattern to the shape (when asked) and finds how its stitches leave the drop.
    void FitPatternToShape(bool scale);
    /// Joins this sequin's stitches to the stitch before it and the one after it, removing what overlapping
    /// sequins would sew twice and turning the needle's approach away from the feed. Answers 1 when the previous
    /// stitch was merged into this sequin's start (the caller removes it from the previous object).
    int JoinStitches(CExpandedPoint* previous, const CExpandedPoint* next, const CPoint2D* previousDrop);

    // Drop grid and hit map
    /// Empties the grid and the hit map and sizes the grid for an owner's extent: cells of 50 units.
    void InitDropGrid(int left, int top, int right, int bottom);
    /// Enters a drop position into every cell that the sequin placed there overlaps.
    void AddDropPosition(const CPoint2D& point);
    /// Whether the stitch pierces a dropped sequin; without `testOnly` the hit is recorded instead.
    int HitTestStitch(const CExpandedPoint& stitch, bool testOnly, const CPoint2D* dropPosition);
    /// Tests every stitch of another object against the drop positions.
    void TestObjectStitches(COutlines& object);
    /// Keeps the grid's hits, tests its own stitches again without a grid, and appends itself to the list.
    void UpdateSequinList(std::vector<CSequinObject*>& list) override;
    /// The key of a drop position in the hit map.
    static int HitKey(const CPoint2D& point);
    const SeqHit* FindHit(const CPoint2D& point) const;
    int GridColumn(double x) const;
    int GridRow(double y) const;
    int GridColumnCount() const { return static_cast<int>(m_dropGrid.size()); }
    const std::vector<CPoint2D>& GridCell(int column, int row) const { return m_dropGrid[column][row]; }

    SequinObjectList& PatternObjects() { return m_patternObjects; }
    SequinObjectList& ShapeObjects() { return m_shapeObjects; }
    CDecorativeParams* DecorativeParams() const { return m_pDecorative.get(); }
    /// Gives the sequin a copy of its owner's decorative parameters.
    void SetDecorativeParams(const CDecorativeParams& record);

    int m_bFixesBack = 0;
    int m_nStartsLeft = 0;
    int m_bPierced = 0;
    CPoint2D m_dropPosition;
    SequinRect m_shapeRect;
    /// The size of the sequin's shape itself; the shape rectangle holds it with a unit to spare on every side.
    int m_nShapeWidth = 0;
    int m_nShapeHeight = 0;
    SequinRect m_bounds;
    std::string m_strShapeName;
    std::string m_strPatternName;
    double m_dSequinHeight = kPatternSequinHeight;
    double m_dSequinSpace = 0.0;
    /// The extent of the pattern with its shape, as last measured.
    double m_dPatternWidth = 0.0;
    double m_dPatternHeight = 0.0;

private:
    /// Whether a shape holds the point given in the sequin's own frame.
    bool ShapeHolds(const CPoint2D& local, bool fillsOnly) const;
    CPoint2D ToSequinFrame(const CPoint2D& point, const CPoint2D& drop) const;
    void RecordHit(const CPoint2D& drop, const CExpandedPoint& stitch, int kind);
    void SerializeBody(CArchive& ar, std::uint32_t schema);
    void TakeShapeSize();

    SequinObjectList m_patternObjects;
    SequinObjectList m_shapeObjects;
    /// Older forms of list objects written for an older version; they live as long as the object.
    SequinObjectList m_storedCopies;
    std::unique_ptr<CDecorativeParams> m_pDecorative;
    std::vector<std::vector<std::vector<CPoint2D>>> m_dropGrid;
    SequinRect m_gridBounds;
    std::map<int, SeqHit> m_hits;
};

/// Ends a stitch list on its last drop: when the last stitch but one lies within 15 units of the drop position,
/// a plain stitch there is appended (answer 1). Only mode 0 does anything.
int AppendDropTieStitch(StitchArray& stitches, int mode);

/// Draws the shapes of a sequin at one drop position, turned by the record's feed direction, filled in the
/// colour; a pierced sequin is marked in the 3-D view.
void DrawSequinShapes(COutlineDrawParams& params, int colour, int x, int y, const SequinObjectList& shapes,
    const SequinRect& shapeRect, bool hit, const CDecorativeParams* record);

/// The point types that single-line columns treat apart: 30, 35, 37 and 42.
bool IsSpecialPointType(int type);

} // namespace corvantia
