#pragma once

#include "objects/vectors/OutlineParams.h"
#include "objects/vectors/VectorObject.h"

namespace corvantia {

/// An open or closed path drawn with a pen and no fill, with optional side paths to its left and right that
/// run from its first to its last point. Fills use it for their splice lines and direction lines.
class CVectorLine : public CVectorObject {
public:
    static constexpr int CurrentSchema = 3;
    /// Schemas written for each older program version, oldest first.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1, 1};

    CVectorLine();
    /// A new line in the defaults' pen colour and width, without fill; stitched as a bean walk when converted.
    explicit CVectorLine(const CPrjDefaults* defaults);
    ~CVectorLine() override;

    using CVectorObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "VectorLine"; }
    int IsStitchObject() const override { return 1; }
    int IsClosed() const override { return m_outlineParams.m_nFlag && m_mainPoints.size() > 1; }
    /// The side path's curve points are computed along with the main list's.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// The bounds reach over the side paths as well as the line.
    void CalcVectorBounds() override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void MirrorAt(double x) override;

    /// The object's colour and the pen take the colour.
    int ApplyStitchColor(const CColorInfo& info);
    /// Closes the line when it has three points or more and its ends have come within 5 units.
    void OnCloseOutline();
    /// Closes the line (three points at least).
    void DrawFillOutline();
    int SetStartPointKind() override;
    /// A line is one part: answers whether it has fewer than two points.
    int SeparateParts(std::vector<std::unique_ptr<COutlines>>& result) override;
    /// A closed line moves its points as every outline does; an open one drops its smoothing on a move.
    void OffsetPoint(DigitizePoint* point, double dx, double dy) override;
    /// The side paths, then the line itself.
    int Draw(COutlineDrawParams& params) override;
    void CollectShapeOutlines(std::vector<const DigitizePtArray*>& outlines) const override;
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// Under a placement the line's wireframe lies placed and its points where they were digitised: both are
    /// shown where the placement puts them.
    void DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe, COutlineDrawParams& params,
        const void* caller, const CGeneralTransformation* transformation) override;
    /// As a fill's splice or direction line, the line draws its marks.
    void DrawDecorations(COutlineDrawParams& params) override { DrawEntryExitMarks(params, 0, nullptr); }

    /// Splits the line at the one selected point: a closed line opens there and answers itself; an open line
    /// keeps the points up to the selected straight point and answers a new line with the rest, both sharing
    /// that point. Nothing, with a message for a point that cannot take a split, otherwise.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;

    /// Digitizing goes into the list that the active list selector names: the left side below 0, the right side
    /// above 0, otherwise the list the caller gives.
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const override;
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;
    /// The list that digitizing goes into, `list` where the selector names no side.
    DigitizePointList* ActiveList(DigitizePointList* list);

    DigitizePointList& LeftPoints() { return m_leftPoints; }
    DigitizePointList& RightPoints() { return m_rightPoints; }
    const DigitizePtArray& LeftCurvePoints() const { return m_outlinePts0; }
    const DigitizePtArray& RightCurvePoints() const { return m_outlinePts2; }

    int m_nReserved = 0;
    int m_nStoredInt = 0;
    int m_bGeneratedTravel = 0;
    /// The outline settings; their flag is the line's closed state, clear on a new line.
    COutlineParams m_outlineParams;
    int m_nActiveList = 0;

protected:
    /// The body of the class archive under the given schema, shared with the older line classes.
    void SerializeBody(CArchive& ar, std::uint32_t schema);

private:
    /// Refits the side lists as Bezier points, as the outline's own lists are when the classic mode ends.
    void FitSideListsToBezier();
    SplitResult OpenAt(int index);
    SplitResult SplitAt(int index);
    void EvaluateSide(DigitizePointList& side, DigitizePtArray& out);

    DigitizePointList m_leftPoints;
    DigitizePointList m_rightPoints;
};

} // namespace corvantia
