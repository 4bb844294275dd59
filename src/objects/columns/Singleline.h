#pragma once

#include "objects/columns/Column.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvantia {

class CMeasuredPath;

/// Where a single-line column lies relative to its digitised line (`CSingleline::m_nPosition`).
namespace SinglelinePosition {
inline constexpr std::uint32_t kCentre = 0;
inline constexpr std::uint32_t kLeft = 1;
inline constexpr std::uint32_t kRight = 2;
/// Split by `m_nCustomPercent`, the share of the width on the right.
inline constexpr std::uint32_t kCustom = 3;
} // namespace SinglelinePosition

/// The digitising stage of a single line (`CSingleline::m_nDigitizeMode`).
namespace SinglelineStage {
/// The line is being digitised.
inline constexpr int kLine = 40;
inline constexpr int kFirstWidthPoint = 41;
/// The second width point is being placed, or the object is complete.
inline constexpr int kComplete = 42;
} // namespace SinglelineStage

/// Point kinds of the two width points.
namespace WidthPointKind {
inline constexpr short kFirst = 41;
inline constexpr short kSecond = 42;
} // namespace WidthPointKind

/// A satin column digitised as one line and a width. The width is shown and edited as two width points, the
/// first on or near the line and the second at the width's distance from it. The object offsets its line to
/// both sides by the shares of the width that its position rule gives, and stitches between the two offsets as
/// any column does.
class CSingleline : public CColumn {
public:
    static constexpr int CurrentSchema = 7;
    static constexpr double kDefaultWidth = 20.0;
    static constexpr int kDefaultCustomPercent = 50;
    /// The answer of a click that completes the object.
    static constexpr int kObjectComplete = kDigitizeComplete;

    /// Made by the archive: centred, 20 wide.
    CSingleline();
    /// A new single line of the position kind, with the width and corners of the project defaults (may be null).
    CSingleline(std::uint32_t position, const CPrjDefaults* defaults);
    ~CSingleline() override;

    /// A single line for one of the view's input methods; a centred one takes the defaults' custom split when
    /// their ratio is not a half.
    static std::unique_ptr<CSingleline> CreateForInput(std::uint32_t position, const CPrjDefaults& defaults);

    using CColumn::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    /// A single line is digitised as one main point list, so that is the list to tidy.
    void ReduceOutlinePoints() override { COutlines::ReduceOutlinePoints(); }
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;
    std::string GetKindName() const override { return "Singleline"; }

    // Width and position
    /// Names the object after its position kind.
    void UpdateName();
    /// With code 41 or 42 makes the first or second width point at the position; with no position (or code
    /// 42) recomputes the width from the two points when both exist.
    void SetWidthPoint(const CPoint2D* position, int code);
    /// Moves the second width point so that the points lie the width apart; changes nothing unless both
    /// exist and the width differs from their distance by more than half a unit.
    void SetWidth(double width);
    double GetWidth() const { return m_fWidth; }
    /// The shares of the width left and right of the line (left seen along the digitising direction).
    double LeftShare() const;
    double RightShare() const;
    DigitizePoint* WidthPoint1() const { return m_pWidthPoint1.get(); }
    DigitizePoint* WidthPoint2() const { return m_pWidthPoint2.get(); }
    /// The column's values and the single-line rule of the style record: position kind, width and split.
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    /// Swaps left and right: the sides change places, a custom split takes the other share.
    void MirrorAt(double x) override;

    // Rails and generation
    /// Recomputes the wireframe, the width and, once complete, the rails. Kind 4 is the plain recomputation,
    /// 7 recomputes without adding a point, 8 also asks for the rails to be drawn; other kinds of curve points
    /// append a point to the line first.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// Builds both rail arrays from the line by offsetting it to each side.
    void BuildRails();
    /// The angle at a node point of a path between its two legs, 0 when a leg has no length.
    static double GetNodeAngle(const CMeasuredPath& path, int node);
    using CColumn::GetEndPoint;
    /// With a negative code answers which rail end (1 to 4) the point lies on exactly, 0 for none; with a
    /// positive code moves the point to that rail end and answers 1. 0 for a null point, code 0 or empty rails.
    int GetEndPoint(DigitizePoint* point, int code) const;
    void GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2) override;
    /// Clears the direction points, so that the next rail build pairs the rails afresh.
    void AdjustDirectionPoints(int key, bool inserted, int side) override;
    /// The line with its width and side.
    int WriteCondensedOutline(CondensedList& list) override;
    /// Lines narrower than the column's smallest rung are stitched with their pull compensation widened.
    void GenerateStitches(int reason) override;

    // Digitising
    /// The line's digitising stage, or that of the decorative-handle outline while one is being digitised.
    int GetFillOutlineKind() const override;
    void SetFillOutlineMode(int stage) override;
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    /// The last point fixed on the line; the width points have none.
    const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const override;
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    /// Fixes a point: on the line, then the first width point, then the second, which completes the object
    /// (the answer is `kObjectComplete`).
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    /// Enter: ends the line (the answer is 0, the width points come next), or places the width points that
    /// are missing and completes the object (1).
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    /// Backspace: one stage back, or one point back while the line is digitised.
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;
    int TakeBackPoint() override;
    /// Points go to the line, or to the outline of the decorative handles being digitised.
    void AddManualPoint(const DigitizePoint& point) override;
    /// Removes the trailing rubber point and places the width points at their defaults.
    int DropRubberPoint();
    DigitizePoint* GetLastPoint(DigitizePoint** outPoint) override;
    /// The line and its rails are computed where the placement puts them; the line's points are marked there.
    void DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe, COutlineDrawParams& params,
        const void* caller, const CGeneralTransformation* transformation) override;
    /// The finished rails joined at their ends, or while the width is not given an offset preview of the line,
    /// the two width points with the width line between them, and the entry and exit points.
    void DrawEditHandles(COutlineDrawParams& params, const void* caller = nullptr,
        const CGeneralTransformation* transformation = nullptr) override;
    /// The line as far as given and, while a width point is placed, the width line to the cursor.
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom) override;
    /// In a 3-D view, once both width points are placed, the width line between them, inverted so that drawing
    /// it again removes it; otherwise what every object shows there.
    void DrawDigitizeState3d(COutlineDrawParams& params) override;

    // Editing
    int IsClosed() const override;
    /// Snaps a line whose ends are less than half a millimetre apart shut.
    int OnCloseOutline() override;
    int FinishOutline(int smooth) override;
    /// Moving a point other than a direction-line handle asks for new direction points.
    void OffsetPoint(DigitizePoint* point, double dx, double dy) override;
    /// Deletes the selected points of the line; at least two stay, or a beep refuses. Answers 1 when deleted.
    int DeleteSelectedPoints(std::vector<DigitizePoint*>& selection);
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// The line, the handle points, the entry and exit when both are set, then the width points.
    std::vector<const DigitizePoint*> ConvertToOutline() override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    /// The main point list for kind 0; null otherwise.
    DigitizePointList* GetEditList(int kind) override;
    /// Steps the selected point along the line and then the width points.
    int SelectNextPoint(std::vector<DigitizePoint*>& selection, int count, bool forward);
    int GetOutlineCount(int flags) override;
    DigitizePoint* GetFirstPoint() override;
    using CColumn::HitTestVector;
    /// The rubber band of point editing selects the line's own points, as it does those of manual stitches.
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    /// A lasso selects no points of a single line.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    std::uint64_t GetCapabilities() const override;

    // Bounds
    void CalcVectorBounds() override;
    int GetFullBoundingRect(CRect2D& rect) override;

    // Splitting and conversions
    /// Splits an open line at one selected straight inner point (the new line is in the result), or opens a
    /// closed line there (the result is the line itself). Null, after telling the user, at an end or a curve
    /// point; null without a word for a selection of other than one point.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;
    /// A vector line along the digitised line, as wide as the column, in its colour.
    std::unique_ptr<COutlines> ConvertToVectorLine() const;
    /// The line's vector art is its vector line; answers 1.
    int ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created) override;
    /// Writes the digitised line as a stroke as wide as the column, in its colour; the writer's answer.
    int ConvertToVectorObjects(const OutlinePathTarget& target) override;

    std::unique_ptr<DigitizePoint> m_pWidthPoint1;
    std::unique_ptr<DigitizePoint> m_pWidthPoint2;
    std::uint32_t m_nPosition = SinglelinePosition::kCentre;
    double m_fWidth = kDefaultWidth;
    int m_nCustomPercent = kDefaultCustomPercent;
    /// Set when the finished rails are drawn as the object's outline; not archived.
    int m_bDrawRails = 0;
    int m_nDigitizeMode = SinglelineStage::kComplete;

protected:
    bool HasRails() const override;

private:
    void InitCommon();
    /// Width points that are missing are made at the origin.
    void EnsureWidthPoints();
    /// The first width point beside the line's end and the second the width to the right of it.
    void PlaceDefaultWidthPoints(bool besideLine);
    /// Rebuilds the wireframe of the line, closing it for the computation when it is closed.
    void CalcLineWireframe(bool fine);
    /// How much the placement scales the width: its scale across for a plain placement, else as the width
    /// points show; 1 without a placement.
    double PlacementScale() const;
    /// Refines the line for the rail builder: points before and after sharp corners, and where it bends.
    void InsertCornerPoints(CMeasuredPath& path) const;
    static void InsertCurvaturePoints(CMeasuredPath& path);
    void PruneWireframe();
    void BuildDirectionPoints();
    void SerializeBinaryFields(CArchive& ar, std::uint32_t schema);
    void AfterBinaryLoad(std::uint32_t schema);
    /// Turns a line of plain points into curve form after loading; false when it is in curve form already.
    bool ReadPlainPointsAsCurves();
    SplitResult SplitOpen(std::size_t index);
    SplitResult OpenAt(std::size_t index);
};

/// Adds the names of the single-line kinds to the built-in texts.
void RegisterSinglelineTexts();

} // namespace corvantia
