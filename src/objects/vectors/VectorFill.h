#pragma once

#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorObject.h"

#include <memory>
#include <vector>

namespace corvantia {

class CExpandedSave;

/// A closed vector shape filled with its brush and outlined with its pen: one outline, or an outer outline
/// with holes. Once digitised or read, each contour is a sub-outline of the companion outline, the first the
/// outer boundary. A fill can also be a template outline: a dotted guide line that is sewn as a walk.
class CVectorFill : public CVectorObject {
public:
    static constexpr int CurrentSchema = 4;
    /// Schemas written for each older program version, oldest first.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 2, 3};
    /// The brush colour that marks a template outline in the first layout, its walk values packed into the
    /// pen's width.
    static constexpr std::int32_t kTemplateMarker = 0x79000000;
    /// Flag of the stitch record that a template packs with its walk values.
    static constexpr int kTemplateRecordFlag = 0x40;

    /// A fill as loading makes it, its points in the older curve form until converted.
    CVectorFill();
    /// A new fill in the defaults' vector colours and pen width; without defaults, in the built-in look.
    explicit CVectorFill(const CPrjDefaults* defaults);
    ~CVectorFill() override;
    /// A new empty fill with the other's pen, brush and pen width.
    static std::unique_ptr<CVectorFill> WithLookOf(const CVectorFill& other);

    using CVectorObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "VectorFill"; }
    int IsClosed() const override { return 1; }
    int IsStitchObject() const override { return 1; }
    std::uint64_t GetCapabilities() const override;
    int IsOwnPointList(const DigitizePointList* list) const override;
    int FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out) override;
    int GetContourCount() const override;
    /// The signed area of a contour, positive counter-clockwise; 0 for a contour that does not exist.
    double GetColumnWidthAt(double contour) override;
    /// The main points, then every sub-outline's, each sub-outline's first point a part start when there are
    /// several; answers the number of sub-outlines + 1.
    int GetOutlinePoints(std::vector<DigitizePoint*>& list) const override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    int GetOutlineCount(int flags) override;
    /// A shape without fill colour, or a template, is hit near its outline; any other inside its area.
    using CVectorObject::HitTestPoint;
    int HitTestPoint(const CPoint2D& position) override;
    /// Rebuilds the curve points of every contour; another kind first appends a point of that kind.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    int Draw(COutlineDrawParams& params) override;
    /// Draws the shape's outline alone, in its pen or, without one, in its brush colour, leaving what lies under
    /// it in view: how a garment's colour layer shows over the garment picture it outlines.
    int DrawOutline(COutlineDrawParams& params);
    /// Deletes the selected points contour by contour. A contour left with fewer than 3 points beeps when it
    /// is the outer boundary; a hole is deleted whole once the user agrees.
    int DeleteSelectedPoints(std::vector<DigitizePoint*>& selection) override;
    /// Moves a point of a contour with its handles.
    void OffsetPoint(DigitizePoint* point, double dx, double dy) override;
    /// Writes the filled area (when it has a fill colour) and its outline (when it has a pen colour) as
    /// PostScript path text; false when it wrote neither.
    bool WritePath(const OutlinePathTarget& target) override;
    int ConvertToStitchList(std::vector<std::unique_ptr<COutlines>>& list) override;

    /// Digitizing: a point begins or continues the contour being digitized; the first point of a contour
    /// digitized after others is a hole.
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    /// The press places the point that follows the cursor. In hole mode a press while a hole or the entry is
    /// awaited begins a new hole: a contour of the companion that takes the following input.
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    /// The point that follows the cursor moves with it; nothing between contours.
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    /// The last point fixed on the outline or on the hole being digitised.
    const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const override;
    /// A click fixes the point under the cursor and appends the next one, which follows the cursor until the
    /// contour is finished.
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    /// Finishes the contour being digitized: it joins the shape's contours and the next input is a hole or the
    /// entry point. 0, taking the contour back, when it has fewer than three points.
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    /// The band from the points given so far to the cursor; none between contours, while a hole or the entry
    /// point is awaited.
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom) override;
    /// The hole tool: a further contour digitized from a press on the shape becomes a hole of it; a fill rule that
    /// was chosen becomes odd-even. Answers whether a contour was taken; a cancelled one leaves the shape as it was.
    int HitTestEdge(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode) override;
    /// Takes back the last input point; a contour just begun goes whole.
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;

    /// Finishes the part being input: its contour is closed, a last point within 0.01 of the first moved onto it
    /// and any other joined to it by a straight edge, and a fill of several parts takes the even-odd rule.
    void DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode) override;
    /// Takes a point of an import: a part start, or the first point, begins a further contour.
    void AddManualPoint(const DigitizePoint& point) override;
    /// Moves the points of the main point list into the companion, one sub-outline a contour.
    void BuildContours();
    /// Replaces the shape's contours, the first the outer boundary.
    void SetContours(const std::vector<Contour>& contours);
    /// Adds the contours of another fill, or the other object's main points as one contour, as holes; the
    /// other object's main point list is emptied.
    void AddHoles(COutlines& other);
    /// A newly digitised element given to the shape becomes its hole or holes (`AddHoles`); answers whether the
    /// element had any points to give.
    int FindNearestPoint(COutlines& source, int flag, const CPrjDefaults* defaults, int elementKind, int zoom) override;

    int ApplyStitchColor(const CColorInfo& info);
    /// Switches the walk stitches of a template outline on or off and regenerates.
    void SetTemplateStitching(int value);
    int IsTemplateOutline() const { return m_bTemplate; }
    /// Turns the fill into a dotted template outline sewn as a walk or bean walk of the given length, or with
    /// the walk values of the source object.
    void MakeTemplateOutline(bool bean, double stitchLength, const COutlines* source);
    void PackTemplateParams();
    void UnpackTemplateParams();

    /// Empties the stitches; a template outline with its stitching on is sewn as a run along its outline.
    void GenerateStitches(int mode) override;
    /// Only a template outline writes stitches: its colour, the leading ties, its stitches, the trailing ties.
    void WriteExpanded(CExpandedSave& saver, int withTies) override;

    /// Splits along the chord between two points of the outer boundary (answering a new fill), or joins a hole
    /// to the boundary between a boundary point and a hole point (answering this fill). Nothing otherwise.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;
    /// Separates the outer outlines, each with the holes that lie in it, into fills of their own.
    int SeparateParts(std::vector<std::unique_ptr<COutlines>>& result) override;
    /// Merges a fill made of many small touching pieces, as imported hatching is, into whole shapes: the seams of
    /// neighbouring pieces that share an edge are closed and the pieces combined into fills appended to `result`.
    /// Answers the number of edges joined, 0 when nothing was merged.
    int MergeTouchingParts(std::vector<std::unique_ptr<COutlines>>& result);
    /// The fill as an outline group of fill outlines; null for a template outline.
    std::unique_ptr<COutlines> ConvertLegacy(const CPrjDefaults* defaults, int mode) override;

    int m_nWizardLink = 0;
    /// Holes are digitized into a finished shape: each becomes a contour of the companion as it is input.
    int m_bHoleMode = 0;
    int m_bTemplate = 0;
    int m_bTemplateStitching = 0;

private:
    void SerializeBody(CArchive& ar, std::uint32_t schema);
    void AfterClassLoad(std::uint32_t schema);
    void SetTemplateTitle();
    CCmplxFillOutline* BeginSubOutline();
    void CloseSubOutline(CCmplxFillOutline* sub);
    int FinishDigitizedHole();
    int StepBackInHole(DigitizePointList* outList);

    CCmplxFillOutline* m_pCurrentSub = nullptr;
    /// The hole being digitized in hole mode, or null.
    CCmplxFillOutline* m_pDigitizedHole = nullptr;
    /// Whether the last point of the open contour only follows the cursor and goes when the contour is finished.
    bool m_bFloatingPoint = false;
};

/// Copies part `part` of the source fill (its contours in order) into the target's main point list with its
/// handles and original points, and the source's smoothing level; answers whether the part exists.
bool CopyFillPart(CVectorFill& source, CVectorFill& target, int part);

} // namespace corvantia
