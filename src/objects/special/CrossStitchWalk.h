#pragma once

#include "generator/params/CrossStitchParams.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/vectors/VectorObject.h"
#include "stitches/points/DigitizePoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CPropManagerBase;
class ICrossStitchTool;

/// The stitch shapes that paint a cell; the last three cover two or four cells.
namespace CrossShape {
inline constexpr int kCross = 0;
inline constexpr int kStar1 = 1;
inline constexpr int kStar2 = 2;
inline constexpr int kVerticalCross = 3;
inline constexpr int kQuarterCrosses = 4;
inline constexpr int kNarrowCrosses = 5;
inline constexpr int kFlatCrosses = 6;
inline constexpr int kTallCross = 7;
inline constexpr int kWideCross = 8;
inline constexpr int kBigCross = 9;
inline constexpr int kCount = 10;
/// The shape in use before anything was painted, and when painted cells differ.
inline constexpr int kNonePainted = -2;
inline constexpr int kMixed = -1;
} // namespace CrossShape

/// What the cross-stitch tool does with a press in the grid.
namespace CrossTool {
inline constexpr int kPaint = 0;
inline constexpr int kLine = 1;
inline constexpr int kOutline = 2;
inline constexpr int kSingleLeg = 3;
inline constexpr int kNone = 4;
} // namespace CrossTool

/// Edit results of the painting tool.
namespace CrossEdit {
inline constexpr int kCellsChanged = 45303;
inline constexpr int kSelectionChanged = 45313;
} // namespace CrossEdit

/// A cell range: whole cells, the last column and row included.
struct CellRange {
    std::int32_t firstColumn = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastColumn = 0;
    std::int32_t lastRow = 0;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

/// A grid of cells laid over the design, each holding straight stitch legs between fixed points of the cell in
/// one of the object's colours. The cells are the object's content: they are painted with the cross-stitch tool,
/// filled from outlines and pictures, and sewn colour by colour; the stitches are only derived from them.
class CCrossStitchWalk : public CVectorObject {
public:
    static constexpr int CurrentSchema = 6;
    using Cell = CCrossStitchParams::Cell;
    using CellGrid = CCrossStitchParams::CellGrid;
    using Leg = CCrossStitchParams::CrossStitchEdge;
    /// A position that no entry or exit point has been given yet.
    static constexpr double kUnsetPosition = 32000.0;
    /// Whether the entry or exit point has been given a position.
    static bool IsSet(const DigitizePoint& point)
    {
        return point.GetX() != kUnsetPosition || point.GetY() != kUnsetPosition;
    }
    /// Colour numbers the tool offers, besides 0 for erasing.
    static constexpr int kMostToolColours = 25;
    /// No cell leg of a stored grid names a colour number above this; a file that does is damaged there.
    static constexpr int kMostColours = 4096;
    /// The cell point codes: corners, edge midpoints, centre and quarter points.
    static constexpr int kCellPointCodes = 17;
    /// Whether a leg read from a file names real cell points and a colour number the object can hold.
    static bool IsStorableLeg(const Leg& leg);

    CCrossStitchWalk();
    explicit CCrossStitchWalk(const CPrjDefaults* defaults);
    ~CCrossStitchWalk() override;

    using CVectorObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    std::string GetKindName() const override { return "CrossStitch"; }
    int IsVectorObject() const override { return 0; }
    /// The highest colour number of the last stitch generation.
    int IsStitchObject() const override { return m_nHighestColor; }
    int IsClosed() const override;
    std::uint64_t GetCapabilities() const override;
    int GetEditFlags() const override { return 5; }
    int HasEditFlags() const override { return 1; }

    // Colours: 0 is the object's own, n >= 1 entry n - 1 of its colour list.
    int GetColorCount() const override;
    CColorInfo* GetColorInfo(int number) override;
    int SetColorInfo(const CColorInfo* info, int number) override;
    int ApplyColorInfo(CColorInfo* out, int number) override;
    int MergeColorInfo(CColorInfo& running) override;
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;

    // Geometry and drawing
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override { return Draw(params); }
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// The cell grid, every other line left out where the tool's shape spans two cells, and the cell selection.
    void DrawGridLines(COutlineDrawParams& params);
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override;
    using CVectorObject::HitTestVector;
    /// With cells, selects the cells under the rectangle and answers `CrossEdit::kSelectionChanged`.
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// Takes a copy of the point, snapped to the cells, at the end of the object's points.
    void AddManualPoint(const DigitizePoint& point) override;

    // Stitches
    void GenerateStitches(int mode) override;
    /// Brings the stitches into line with the cells through the object stitch generator.
    void GenerateCrossStitches();
    /// The stitches as one expanded-stitch object per colour run, with trims between them where needed.
    void SplitIntoStitchObjects(std::vector<std::unique_ptr<COutlines>>& result);
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    /// The colour steps of what the grid sews: one per colour run of its stitches.
    void AddToColorSequence(CStatusInfo& statistics) override;

    /// The painting tool, on every mouse event over the object.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;

    // The cells
    CCrossStitchParams& Params() { return m_params; }
    const CCrossStitchParams& Params() const { return m_params; }
    CellGrid& Cells() { return m_cells; }
    const CellGrid& Cells() const { return m_cells; }
    int ColumnCount() const { return static_cast<int>(m_cells.size()); }
    int RowCount() const { return m_cells.empty() ? 0 : static_cast<int>(m_cells.front().size()); }
    const CellRange& Range() const { return m_range; }
    /// Gives the object an empty grid over the range.
    void SetRange(const CellRange& range);
    const CAffineTransformation& GridTransformation() const { return m_gridTransformation; }
    const CellRange& Selection() const { return m_selection; }
    /// A selection counts only when it spans more than one column and more than one row.
    bool HasSelection() const;
    void ClearSelection() { m_selection = {}; }
    bool StitchesValid() const { return m_bStitchesValid != 0; }
    void InvalidateStitches() { m_bStitchesValid = 0; }
    /// The shape every painted cell used, `CrossShape::kMixed`, or `CrossShape::kNonePainted`.
    int ShapeInUse() const { return m_nShapeInUse; }
    const std::vector<std::uint32_t>& PictureColours() const { return m_pictureColours; }

    /// Sets, recolours or (with colour 0) removes the leg between two codes of a cell.
    static void SetCellLeg(Cell& cell, int a, int b, int colour);
    /// Paints the cell (column and row of the grid) with the record's shape; colour 0 empties it.
    void PaintCell(int column, int row, int colour);
    /// Two cells hold the same legs: in the same order, or each leg of the second one in the first.
    static bool LegsEqual(const Cell& a, const Cell& b);
    /// Whether two cells hold the same legs; false when a position lies outside the grid.
    bool CellsEqual(int column1, int row1, int column2, int row2) const;
    /// Paints every cell reachable from the cell through neighbours of its first leg's colour; false when the
    /// cell already has that colour or lies outside the grid.
    bool FloodFill(int column, int row, int colour);
    /// Moves the selected cells by whole cells; legs moved beyond the grid are lost.
    bool MoveSelection(int columns, int rows);
    /// Counts the colours the legs use and grows the colour list to cover them; answers the colour count.
    int UpdateColorUsage();
    /// A thread chosen for the grid, which goes to the tool's colour number: it recolours the grid's colour of
    /// that number, or, for a number the grid has no colour of yet, the tool keeps it to paint with. Without a
    /// tool it becomes the grid's own colour. True when the grid changed.
    bool TakeChosenColour(const CColorInfo& colour);
    /// Repaints every painted cell in the shape, each in its first leg's colour.
    void ApplyShapeToAll(int shape);
    /// An empty grid for a dragged rectangle in design units, at least about 25 cells where it is narrower.
    void CreateCanvas(const CRect2D& rect);
    /// Cells from a picture of colour numbers (columns of rows), the first cell at the origin.
    void SetCellsFromBitmap(const std::vector<std::vector<int>>& bitmap, int originColumn, int originRow,
        const std::vector<std::uint32_t>& colours);
    /// The cells that the outline covers, as the list of their centres; the number of columns of the covered
    /// range for a closed outline, 0 for a line.
    int BuildCellCentres();
    const std::vector<DigitizePt>& CellCentres() const { return m_cellCentres; }
    /// The cell of a design position (grid space), relative to the range; it may lie outside the grid.
    void CellOf(const CPoint2D& position, int& column, int& row) const;
    bool InGrid(int column, int row) const;
    /// Snaps a point onto the cell grid: half cells for a closed outline, else cell centres.
    CPoint2D SnapPoint(const CPoint2D& point) const;
    /// Snaps every point of the outline but its curve points.
    void SnapPoints();

    /// The text form of the cells in the keyed archive, and reading it back into the grid.
    std::string CellText() const;
    void ReadCellText(const std::string& text);

    /// The painting tool's settings, which the cross-stitch bar of the program gives; none without a program.
    static void SetTool(ICrossStitchTool* tool);
    static ICrossStitchTool* Tool();

private:
    void InitCommon();
    void SetEntryExitToFirstCell();
    CPoint2D CellCodePosition(int column, int row, int code) const;
    void PaintShapeLegs(int column, int row, int shape, int colour);
    void PaintTwoCells(int columnA, int rowA, int columnB, int rowB, int shape, int colour);
    void NoteShape(int shape);
    void SetOrigin();
    void MapEntryExit(DigitizePoint& entry, DigitizePoint& exit) const;
    /// Sews the cells through the object stitch generator; false when the user cancelled a long sewing.
    bool SewCells();
    void ResizeForRange(const CellRange& range);
    /// Stitches read from an archive lie where the grid transformation put them: the positions the generator laid
    /// are taken back from them, so that stitching again maps each once.
    void KeepReadStitchesAsGenerated();
    void StoreOldArchive(CArchive& ar, std::uint32_t schema);
    void LoadOldArchive(CArchive& ar, std::uint32_t schema);
    void SerializeKeyedColours(CXArchive& ar);
    /// False when a stored cell text cannot be read: of an unknown version, or naming more cells than it holds.
    bool SerializeKeyedCells(CXArchive& ar);
    int PaintAt(EditContext& context, const CPoint2D& position, int tool, int shape, int colour);
    int PaintWithDrag(EditContext& context, const CPoint2D& position, int tool, int colour);
    int PaintFromOutline(EditContext& context, const CPoint2D& position, int tool, int colour);
    int MoveBlockWithTracker(EditContext& context, const CPoint2D& position);
    void PaintLegNearest(int column, int row, const CPoint2D& position, int colour);
    void TakeToolColour(int number, const CColorInfo* colour);

    CCrossStitchParams m_params;
    CellGrid m_cells;
    CellRange m_range;
    CAffineTransformation m_gridTransformation;
    std::vector<DigitizePt> m_cellCentres;
    CellRange m_selection;
    int m_nColors = 1;
    std::vector<int> m_usedColours;
    std::vector<std::uint32_t> m_pictureColours;
    int m_nHighestColor = 0;
    int m_nShapeInUse = CrossShape::kNonePainted;
    int m_bStitchesValid = 0;
    int m_bClosedShape = 0;
    std::vector<CPoint2D> m_generatedPositions;
};

/// The cross-stitch tool's settings as objects read them: the tool, the shape and the colour number to paint
/// with, and a colour given to the tool directly.
class ICrossStitchTool {
public:
    virtual ~ICrossStitchTool() = default;
    /// `CrossTool`: paint, line, outline, single leg, or none.
    virtual int Mode() const = 0;
    virtual int Shape() const = 0;
    /// 0 erases; 1 the object's own colour, n >= 2 entry n - 2 of its colour list.
    virtual int ColourNumber() const = 0;
    /// The colour given to the tool, when it holds one.
    virtual const CColorInfo* Colour() const = 0;
    /// Whether the Alt key is held: a scaled grid then warps its cells instead of growing the grid.
    virtual bool AltHeld() const { return false; }
    /// Keeps a thread chosen for the colour number, which a grid without a colour of that number paints with.
    virtual void SetColor(const CColorInfo& colour) = 0;
    /// Shows the thread of the tool's colour number for the first selected grid as "color.RGB" of the store.
    virtual void ExchangeColor(CPropManagerBase& manager, COutlines& object) = 0;
};

} // namespace corvantia
