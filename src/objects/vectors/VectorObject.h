#pragma once

#include "objects/core/Outlines.h"
#include "objects/core/drawing/AreaFill.h"
#include "objects/vectors/OutlineTests.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CCmplxFillOutline;

/// The pen of a vector shape, laid out as the class archive keeps it: style, width as a point, colour.
struct VectorPen {
    static constexpr std::int32_t kSolid = 0;
    static constexpr std::int32_t kDotted = 2;
    static constexpr std::int32_t kNone = 5;
    std::int32_t style = kSolid;
    std::int32_t widthX = 1;
    std::int32_t widthY = 0;
    std::int32_t color = 0;
};

/// The brush of a vector shape, laid out as the class archive keeps it: style, colour, hatch.
struct VectorBrush {
    static constexpr std::int32_t kSolid = 0;
    static constexpr std::int32_t kNone = 1;
    std::int32_t style = kSolid;
    std::int32_t color = 0;
    std::int32_t hatch = 3;
};

/// Writes or reads a pen or a brush field by field, as the class archives of vector shapes keep them.
void ExchangePen(CArchive& ar, VectorPen& pen);
void ExchangeBrush(CArchive& ar, VectorBrush& brush);

/// The base of outline-art objects and of the outlines of fills: a digitised outline drawn with a pen and
/// an optional fill instead of being stitched. It keeps the outline's curve points (the main point list
/// evaluated into short pieces), its bounds and the colours and width of its look.
class CVectorObject : public COutlines {
public:
    static constexpr std::int32_t kDefaultColor = 0xFF8000;
    /// A colour value that stands for "no colour".
    static constexpr int kNoColor = -1;
    static constexpr int kDefaultSmoothing = 50;
    /// The outline colour of shapes while the view highlights some of them.
    static constexpr int kHighlightOutline = 0;
    /// Digitizing stage after a contour was closed: a hole or the entry point comes next.
    static constexpr int kStageHoleOrEntry = 35;
    /// Resolution of the outline's evaluation into curve points.
    static constexpr double kCurveResolution = 1.0;
    /// Keyed archive option that stores the points as a list of point elements with their handles.
    static constexpr int kPointListForm = 0x800;
    /// Edit results of selecting points with a rectangle.
    static constexpr int kPointsSelected = 45400;
    static constexpr int kSelectionCleared = 45401;
    /// Fill rule still to be chosen from the number of contours.
    static constexpr int kAutomaticFillRule = -1;

    CVectorObject();
    /// With project defaults the object takes what every object takes from them.
    explicit CVectorObject(int objectType, const CPrjDefaults* defaults = nullptr);
    ~CVectorObject() override;

    int IsVectorObject() const override { return 1; }
    int IsStitchObject() const override { return 0; }
    int IsClosed() const override { return m_bClosed; }
    std::uint64_t GetCapabilities() const override;
    /// Artwork takes no part in the design's colour sequence.
    void CollectColorSequence(ColorSequenceArray&, int, int, int) override { }
    /// A colour given to the object colours its brush (a line: its pen) as well as the object; only the object's
    /// own colour (0, or -1 for the colour in use) takes one.
    int SetColorInfo(const CColorInfo* info, int number) override;
    /// The colour record of the brush, of the pen for a line; null for any colour but the object's own.
    CColorInfo* GetColorInfo(int number) override;
    /// Copies the brush's colour record (a line's: the pen's) for colour 0; 0 for any other.
    int ApplyColorInfo(CColorInfo* out, int number) override;
    int GetEditFlags() const override { return 1; }
    int HasEditFlags() const override { return 0; }

    int GetFillColor() const;
    int GetLineColor() const;
    /// -1 removes the fill; answers the object's type code, 0 for -1.
    int SetFillColor(int color);
    int SetLineColor(int color);
    double GetLineWidth() const { return m_dPenWidth; }
    void SetLineWidth(double width) { m_dPenWidth = width; }

    /// Takes fill colour, line colour, pen width and fill rule from another vector object.
    void CopyVectorAttributes(const CVectorObject& other);

    /// Gives the first point the kind of a plain corner where the kind asks for it; the base has none.
    virtual int SetStartPointKind() { return 0; }
    /// Contours of the main point list: the points that start a further outline, at least one.
    virtual int GetContourCount() const;
    /// Separates the parts of the object into objects of their own appended to `result`; the base has none.
    virtual int SeparateParts(std::vector<std::unique_ptr<COutlines>>& result);
    /// The fill rule, chosen on first use from the contour count when it is automatic.
    int GetFillRule();
    int GetFillOutlineKind() const override { return m_nDigitizingStage; }
    void SetFillOutlineMode(int stage) override { m_nDigitizingStage = stage; }

    /// The main point list evaluated into curve points.
    DigitizePtArray& CurvePoints() { return m_outlinePts1; }
    const DigitizePtArray& CurvePoints() const { return m_outlinePts1; }
    /// Recomputes the curve points from the main point list and marks the bounds stale.
    void RebuildCurves();
    DigitizePointList& OriginalPoints() { return m_originalPoints; }
    void ClearOriginalPoints() { m_originalPoints.clear(); }
    /// Keeps the main points (kind and position) as the original points that curve smoothing fits from.
    void SaveOriginalPoints();
    /// Sets the curve smoothing level and refits the outline from its original points (a shape with contours
    /// refits each); nothing when the level is the object's already.
    void SetSmoothingLevel(int level);
    /// Keeps a copy of the main points with their curve handles to take a previewed change back: -1 keeps it
    /// (once), 1 puts it back, 2 drops it. Putting back with no copy kept changes nothing.
    void BackupPoints(int mode);
    bool HasKeptPoints() const { return !m_keptPoints.empty(); }

    /// The outline that holds the contours of a shape with holes, one sub-outline a contour; null when the
    /// points stand in the main point list.
    CCmplxFillOutline* Companion() const { return m_pCompanion.get(); }
    CCmplxFillOutline& EnsureCompanion();
    /// The companion's sub-outlines, in contour order.
    std::vector<CCmplxFillOutline*> SubOutlines() const;
    /// Puts copies of the companion's contours into the empty main point list, each starting with a part start,
    /// for the forms that keep every contour in one list; answers whether it did.
    bool MergeContoursIntoMainList(bool withClosingPoints = false);
    /// Takes the copies that `MergeContoursIntoMainList` made out again. A class archive refers to the objects it
    /// has written by their address until it is done, so the copies and their handles are kept until the next
    /// merge: a new object at the address of a dropped one would be written as a reference to it.
    void DropMergedContours();

    using COutlines::Serialize;
    /// The keyed form shared by the vector kinds: points, contours and the look.
    bool Serialize(CXArchive& ar) override;
    /// Draws the outline in its pen, filled with its brush when its first curve point starts a contour.
    int Draw(COutlineDrawParams& params) override;
    /// The point lists that drawing hands the 3-D renderer as shapes: the renderer keeps a shape's tessellated
    /// fill for as long as some object still has its points.
    virtual void CollectShapeOutlines(std::vector<const DigitizePtArray*>& outlines) const;
    int DrawDesign(COutlineDrawParams& params) override { return Draw(params); }
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// Deletes the selected points, keeping at least 4 on a closed contour and 2 on any other outline (a beep
    /// and 0 otherwise). The selection becomes the point after the last deleted one.
    using COutlines::DeleteSelectedPoints;
    virtual int DeleteSelectedPoints(std::vector<DigitizePoint*>& selection);
    /// Selects the points whose rounded positions lie in the rectangle, closing points of contours left out.
    /// Answers `kPointsSelected` when any did, else `kSelectionCleared` when the selection held points, else 0;
    /// 0 without points or while the document edits stitches, which a vector object has none of.
    using COutlines::HitTestVector;
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    /// Adds the points whose rounded positions lie in the region to the selection, closing points of contours left
    /// out; answers `kPointsSelected` when any did, else 0. Nothing while stitches are edited.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    /// Takes back the last input point: a pulled-out handle of the last point first (the point stays as a cusp),
    /// else the point, with a handle point that then ends the list. The stage steps back with it. 0 when no point
    /// is left.
    int TakeBackLastPoint();
    /// Places unset entry and exit points at the corners of the bounds (a line: at its ends).
    void SetDefaultEntryExit(int flag) override;
    int GetFullBoundingRect(CRect2D& rect) override;

    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// Takes a copy of the point at the end of the object's points.
    void AddManualPoint(const DigitizePoint& point) override;
    void CalcVectorBounds() override;
    /// The bounds of the curve points; inflating widens an empty extent to 20 and adds 20 on every side.
    int GetBoundingRect(CRect2D& rect, int flags) override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    int GetOutlineCount(int flags) override;
    int HitTestPoint(const CPoint2D& position) override { return HitTestPoint(position, 100); }
    /// Whether the position lies within max(40, half the pen width) of the outline, scaled for the zoom.
    int HitTestPoint(const CPoint2D& position, int zoomPercent);
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// Crossing test of a point against the curve points (see `PointInContours`).
    int IsPointInside(const CPoint2D& point, int rule, const ContourQuery& query = {}) const;
    /// The same answer through horizontal bands of edges, built on the first query after a change of the
    /// curve points, for many queries against one outline.
    int IsPointInsideBinned(const CPoint2D& point, int rule);
    /// Checksum of the main point list and its handles, keying cached pictures of the shape.
    std::uint32_t ComputeOutlineChecksum(ChecksumSums* sums = nullptr);

    /// Appends the outline as PostScript path text in the object's pen and brush, filled when its first
    /// curve point closes a contour. Answers false, writing nothing, when it has no colour to paint with.
    bool WritePathText(std::string& text);
    /// The outline as path text and/or path elements, as the target asks; false when nothing was written.
    virtual bool WritePath(const OutlinePathTarget& target);
    using COutlines::ConvertToVectorObjects;
    /// An object without points, in its main list or its contours, writes nothing and answers 0.
    int ConvertToVectorObjects(const OutlinePathTarget& target) override
    {
        return (!m_mainPoints.empty() || !SubOutlines().empty()) && WritePath(target) ? 1 : 0;
    }
    /// Appends a plain copy of the object to the list: a vector fill when it starts a contour, else a vector line,
    /// in its colours and width; 0 for an object without points.
    using COutlines::ConvertToStitchList;
    virtual int ConvertToStitchList(std::vector<std::unique_ptr<COutlines>>& list);
    /// The number of points of the contour being digitized (the last one); a contour of two points of which
    /// one of the last two has Bezier handles counts as three, as it already bounds an area.
    int GetFillOutlineState() override;
    /// Moving a point by a whole unit or more drops the points kept for smoothing and the smoothing level.
    void OffsetPoint(DigitizePoint* point, double dx, double dy) override;

    /// The vector base keeps its entry point as the exit-kind member and the other way round.
    DigitizePoint* GetEntryPointPtr() override { return &m_exitPoint; }
    DigitizePoint* GetExitPointPtr() override { return &m_entryPoint; }

    int m_nCurveSmoothing = kDefaultSmoothing;
    int m_nDigitizingStage = kStageHoleOrEntry;
    VectorBrush m_brush{VectorBrush::kSolid, kDefaultColor, 3};
    VectorPen m_pen{VectorPen::kSolid, 1, 0, kDefaultColor};
    double m_dPenWidth = 1.0;
    CRect2D m_rcBounds;
    int m_nFillRule = kAutomaticFillRule;
    DigitizePoint m_entryPoint{CPoint2D(), PointKind::EntryPoint};
    DigitizePoint m_exitPoint{CPoint2D(), PointKind::ExitPoint};
    DigitizePointList m_originalPoints;
    /// The merged copies last dropped, with their handle records.
    DigitizePointList m_droppedMergePoints;
    std::vector<std::unique_ptr<BezierStruct>> m_droppedMergeHandles;
    std::unique_ptr<CCmplxFillOutline> m_pCompanion;
    /// Edges of the curve points by horizontal band of `kEdgeBinHeight` units from the inflated bounds' bottom.
    std::vector<std::vector<EdgeBins>> m_edgeBins;
    static constexpr double kEdgeBinHeight = 4.0;

protected:
    /// A main point kept by `BackupPoints`, with copies of its handles.
    struct KeptPoint {
        CPoint2D position;
        short kind = 0;
        std::unique_ptr<DigitizePoint> in;
        std::unique_ptr<DigitizePoint> out;
    };
    std::vector<KeptPoint> m_keptPoints;

    bool IsLine() const;
    static bool IsOwnColorNumber(int number);
    void BuildEdgeBins(const CRect2D& bounds);
    /// Adds the main points that the test wants to the selection, the closing points of contours left out;
    /// answers `kPointsSelected` when any point was wanted, else 0. The test is given where each point is kept
    /// and where its mark is shown.
    int SelectPointsWhere(std::vector<DigitizePoint*>& selection,
        const std::function<bool(const CPoint2D& kept, const CPoint2D& shown)>& wanted);
    /// Draws curve arrays as one path of figures: filled by the rule with the brush colour when `fill` is not
    /// `kNoColor`, then stroked with the pen.
    void DrawFigures(COutlineDrawParams& params, const std::vector<const DigitizePtArray*>& figures, int fill,
        const VectorPen& pen, bool oddEven, AreaPattern pattern = AreaPattern::Solid);
    /// Closes the main point list for the time of the evaluation when the outline is closed.
    void EvaluateMainPoints(DigitizePtArray& out);
};

} // namespace corvantia
