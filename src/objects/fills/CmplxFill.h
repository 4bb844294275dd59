#pragma once

#include "objects/core/Outlines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CCmplxFillOutline;
class CCmplxSatin;
class CCustomID;
class CDirectionPoints;
class COutlineGroup;
class CVectorLine;
class ILibraryPattern;
class CDecorativeParams;
class CFillOutlineParams;

/// The fill area of the older object model: an outline with holes and split pieces (a tree of fill outlines),
/// a stitch direction given by a straight line or by two curved guide lines with direction lines between
/// them, and an entry and an exit point. It sews through the complex-fill generator while it lives (as it is
/// digitized, as a temporary area that travel crosses, as the stored form of fills in designs saved for older
/// versions); a finished or loaded complex fill is replaced by the outline group that `ConvertLegacy` makes of
/// it, and the fill engine stitches that group.
class CCmplxFill : public COutlines {
public:
    static constexpr int CurrentSchema = 12;
    /// Schemas written for the older program versions 0 to 6.
    static constexpr std::uint16_t DownLevelSchemas[7] = {3, 4, 6, 6, 8, 9, 12};

    /// What the next input places while the fill is digitized.
    enum Stage {
        kStageOutlineStarted = 30,
        kStageExit = 31,
        kStageEntry = 32,
        kStageDirectionStart = 33,
        kStageDirectionEnd = 34,
        kStageOutline = 35,
    };
    /// The answer of the click that places the last point: the fill is complete.
    static constexpr int kDigitizeDone = kDigitizeComplete;
    /// Whether a stage places one of the four special points.
    static constexpr bool IsSpecialStage(int stage) { return stage >= kStageExit && stage <= kStageDirectionEnd; }

    /// Fill subtypes, kept as the stitch kind of the parameter record.
    enum Subtype {
        kStandardFill = 207,
        kPatternFill = 208,
        kDecorativeFill = 209,
        kResolvedPatternFill = 210,
        kSequinFill = 213,
    };
    /// Direction kinds: a straight line, curved guides, or a second guide reduced to a direction vector.
    enum DirectionKind {
        kStraightDirection = 0,
        kCurvedGuides = 1,
        kCurvedGuides2 = 2,
        kReducedVector = 3,
        kReducedVector2 = 4
    };
    /// Parameter flag that switches the underlays off.
    static constexpr int kUnderlayOffFlag = 8;

    CCmplxFill();
    /// A fill with the complex-fill values of a set of project defaults.
    explicit CCmplxFill(const CPrjDefaults* defaults);
    ~CCmplxFill() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;

    // Identity
    int ObjectType() const override;
    std::string GetKindName() const override { return "CmplxFill"; }
    int IsClosed() const override { return 1; }
    /// Set while the companion sews the fill as columns or a run.
    int IsColumnOrFill() const override;
    int GetEditFlags() const override { return 5; }
    /// Whether the fill's decorative parameters are those of sequins.
    int IsDecorativeMode1() const override;
    std::uint64_t GetCapabilities() const override;
    /// Names the fill "Complex Fill" with its object number.
    void ValidateStitchType() override;

    // Outlines: the root fill outline of the base is the outer outline, its holes and splits hang below it
    /// The root outline and its direct children that are holes: the outlines that bound the area.
    std::vector<CCmplxFillOutline*> GetOutlines() const;
    /// One more than the root's children; 1 without a root.
    int GetFillOutlineCount() const;
    /// Takes a point that a file or a conversion hands over: a start point (or the first point) begins a new
    /// outline, any other point goes to the current outline.
    void AddManualPoint(std::unique_ptr<DigitizePoint> point);
    void AddManualPoint(const DigitizePoint& point) override { AddManualPoint(std::make_unique<DigitizePoint>(point)); }
    /// Removes every outline of the fill, so that the points handed over next give it a new shape.
    void RemoveOutlines();
    /// Closes the current outline: the outer outline as an area, any other as the mode and the defaults ask.
    void DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode) override;
    int GetOutlineCount(int flags) override;
    int GetOutlinePoints(std::vector<DigitizePoint*>& list) const override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    DigitizePoint* GetFirstPoint() override;

    // Special points
    DigitizePoint* GetEntryPointPtr() override { return m_pEntryPoint.get(); }
    DigitizePoint* GetExitPointPtr() override { return m_pExitPoint.get(); }
    /// Moves the entry or exit, or places it when the fill has none yet.
    void SetEntryPoint(const CPoint2D& position);
    void SetExitPoint(const CPoint2D& position);
    DigitizePoint* GetDirectionStart() const { return m_pDirectionStart; }
    DigitizePoint* GetDirectionEnd() const { return m_pDirectionEnd; }
    /// Places a new special point of kind 31 to 34 on a fresh fill; other kinds do nothing.
    void SetSpecialPoint(const CPoint2D& position, int kind);
    /// The angle of the direction line: radians as atan2, or degrees from the vertical in 0 to 180.
    double GetFillAngle(bool radians) const;
    /// Turns the direction line to the angle in degrees, keeping its length; a change below half a degree is
    /// ignored.
    void SetFillAngle(double degrees);
    CDirectionPoints* FirstGuide() const { return m_pFirstGuide.get(); }
    CDirectionPoints* SecondGuide() const { return m_pSecondGuide.get(); }
    const std::vector<std::unique_ptr<CDirectionPoints>>& IntermediateLines() const { return m_intermediateLines; }
    /// A direction line between the guides at the fraction t of the bars that join their ends.
    void AddDirectionLine(double t);
    int GetDirectionKind() const { return m_nDirectionKind; }
    void SetDirectionKind(int kind) { m_nDirectionKind = kind; }
    /// Rebuilds the direction guides for the direction kind once it has changed: two curved walks along the
    /// first walk's direction, a little beyond the fill, or, radial, a centre and a point on its circle.
    /// Throws std::invalid_argument for curved walks without a first walk to take the direction from.
    void UpdateDirectionPoints();
    void SetDefaultsIndex(int index) { m_nDefaultsIndex = index; }

    // Digitizing: the outline points, then the exit, the entry and the two ends of the direction line
    int GetFillOutlineKind() const override { return m_nStage; }
    void SetFillOutlineMode(int stage) override;
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    /// The last point fixed on the outline being digitised; none while the special points are placed.
    const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const override;
    /// A click: a point of the current outline, or the special point of the stage; `kDigitizeDone` after the
    /// direction end.
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    /// The finish-step command. On an outline it closes it and starts the next; on an outline that has not got
    /// going (one point at most) it moves on to the exit point. While the direction line is placed it completes
    /// that line by default and answers 1, ending the input; 0 means that digitizing goes on.
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    /// One step back: the pending special point goes and the one before it follows the mouse again, or the last
    /// point of the current outline goes (on an empty new outline, that of the outline before it).
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom) override;

    // Editing
    /// Sets the point mode of the fill, its outlines and its guides; the direction ends stay the guide's ends.
    void SetDigitizingMode(int mode, double tolerance, int recompute) override;
    /// Moves a point: a guide's end takes the ends of the direction lines between the guides along at their
    /// fractions of the bar, an end of such a line slides along its bar between its neighbours, and any other
    /// point moves with its outline.
    void OffsetPoint(DigitizePoint* point, double dx, double dy) override;
    /// A press: the base answer, else the first direction line between the guides that takes it.
    int EditBeginAt(const CPoint2D& position, EditContext& context) override;
    /// One mouse edit step: the outlines, then the guides and the lines between them (moved through the fill);
    /// a press on a bar that joins the guides' ends inserts a direction line there.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    /// The release test: the base answer, then the guides and the lines between them; a press on a bar
    /// between the guides' ends answers that it lies on a wireframe line.
    int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a) override;
    /// In stitch direction editing the companion answers; otherwise the base, and an edit makes the companion
    /// again.
    int EditQueryAt(EditContext& context, const CPoint2D& position) override;
    /// The selection test of the base, only when the caller's flag asks for it; 0 otherwise.
    int HitTestObject(EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action,
        int flag) override;
    /// The other end of the direction line for one of its ends; for any other point the point that the root outline
    /// measures it against. Null when there is none.
    DigitizePoint* GetDirectionPartner(const DigitizePoint* point) const;
    /// While stitches are edited, the selected stitches. Otherwise the selected points of the outline tree (which
    /// asks before an outline goes whole), else those of a guide line, else those of the direction lines between
    /// the guides (a line whose end is selected goes whole); without selected points the selected outlines go.
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// Selects the stitches in the rectangle while stitches are edited, else the outlines lying wholly in it.
    int HitTestVector(COru4DocInterface* document, const CRect2D& rect) override;
    /// The same, with the point selection emptied first: when the rectangle holds no whole outline, the points of
    /// the outlines that lie in it are selected instead.
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    /// The lasso: stitches in the region while stitches are edited, else it only clears the point selection.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    /// The points that the user can select and move: the outlines', the exit and entry, and the direction's.
    void CollectManualPoints(std::vector<DigitizePoint*>& list) const;

    // Points and their handles: those of the outline being digitized, or of the outline tree
    CObject* FindObjectForPoint(const DigitizePoint* point) const override;
    int FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out) override;
    int AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out) override;
    DigitizePoint* GetLastPoint(DigitizePoint** outPoint) override;
    void GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2) override;
    /// The area of an outline of the tree, by its place in pre-order.
    double GetColumnWidthAt(double index) override;
    /// The state of the outline being digitized; without one, the points placed in the current outline.
    int GetFillOutlineState() override;
    /// Moves one of the points the user can select (`CollectManualPoints`) to a position typed in for it; false
    /// for a point that is not the fill's.
    bool ApplyPointPosition(DigitizePoint* point, const CPoint2D& position);

    // Outline parameters: the outlines the user has picked out of the tree, or the root outline
    /// Takes the stitch-line values of the picked outlines into the fill's record: the first outline's values,
    /// mixed where a further one differs. Without picked outlines the root outline's.
    void ApplyOutlineParams();
    /// Hands the fill's stitch-line values to the picked outlines, or to the root outline without any.
    void UpdateOutlineParams();
    /// The split kind the picked outlines share, 2 when they differ, 0 without picked outlines.
    int GetCommonSplitKind() const;
    /// Sizes the decorative pattern from a frame: its origin, the end of its length and a point at its width. The
    /// length becomes the stitch length and twice the width the row spacing; the fill becomes a decorative fill
    /// (a sequin fill with sequin parameters).
    void SetPatternFrame(const CPoint2D& origin, const CPoint2D& lengthEnd, const CPoint2D& widthPoint);
    /// The width and height of a library pattern in the fill's stitch parameter record.
    double& PatternWidth() { return m_stitchParam.m_dLegacyEdgeWidth; }
    double& PatternHeight() { return m_stitchParam.m_dValue8; }

    // Library patterns: a pattern fill (subtype 208) or a decorative stitch repeated over the area (209)
    /// Links the fill to a library pattern fill.
    void SetPattern(ILibraryPattern* pattern, bool regenerate);
    /// Links the fill to a library decorative stitch at the size its record asks for; false when the pattern
    /// gives no stitches of that size.
    bool SetCustomPattern(ILibraryPattern* pattern, bool regenerate);
    /// Finds the decorative stitch of the fill's pattern in the library and sizes it to the fill. Without
    /// decorative parameters it makes them, with their spacing taken from the pattern unless `keep` is set.
    void LoadDecorativePattern(bool keep);
    /// Places the outlines of the library pattern fill over the fill, centred on it and turned to its direction,
    /// as split outlines of its own (subtype 210). A pattern the library lacks makes the fill a standard fill,
    /// after a warning.
    void LoadPatternFill();
    /// Replaces the fill's splits by copies of saved ones, centred and turned to the fill; 0 for none.
    int ApplySavedFill(const std::vector<const CCmplxFillOutline*>& saved);
    /// Takes the subtype with the pattern or sequins the project defaults give for it; a subtype whose pattern
    /// cannot be had becomes a standard fill.
    void ApplyPatternDefaults(const CPrjDefaults* defaults, int subtype);
    /// Adds the library pattern the fill sews, if any.
    void AddCustomPattern(std::vector<ILibraryPattern*>& collector) const;

    // Geometry
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetFullBoundingRect(CRect2D& rect) override;
    /// Inside when the crossings of the outlines' wireframes to the right of the point are odd.
    int HitTestPoint(const CPoint2D& position) override;
    /// Sews the fill through the complex-fill generator: its outline and holes, its direction line and its
    /// entry and exit. A fill without an outline of three points sews nothing.
    void GenerateStitches(int notify) override;
    /// Hands the generator the fill's area: the root outline's wireframe with the holes below it. False when the
    /// fill has no area yet (its wireframe is made by `CalcWireframeAt`).
    bool PrepareRegion();
    /// The stitches it carries, read from a file or converted, count as fill stitches.
    void AddStitchCounts(const StitchCounters& counters) override;

    // Drawing
    /// The fill's stitches (an attached object first while connectors show), then its marks while its wireframe
    /// shows or it is drawn selected; nothing in a pass for other objects or another colour.
    int Draw(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(COutlineDrawParams& params, int value, int all) override;
    /// The fill's marks: the outline tree's, its own wireframe and straight direction line, and by the document's
    /// edit mode the symbols of its stitches or of its points, guides and the bars between them. A preview (with
    /// a transformation that moves the fill) shows the moved wireframe and points only.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int preview, const CGeneralTransformation* transformation) override;

    /// The fill as a complex-fill block of condensed records.
    int GetColumnOutline(CondensedList& list) override;

    // Conversion
    /// The outline group that replaces the fill: one "Outline" per outline, the first guide line as its direction
    /// line, the fill's values in its style record. Never null.
    std::unique_ptr<COutlines> ConvertLegacy(const CPrjDefaults* defaults, int mode) override;
    /// Takes the stitch values of an outline group's style record, the other way round of the conversion.
    void TakeParamsFrom(const COutlineGroup& group);

    // The satin companion, through which the fill's outline sews as complex columns or a complex run
    CCmplxSatin* GetComplexSatin() const { return m_pComplexSatin.get(); }
    /// Whether the fill sews through its companion: it has one whose kind is not complex fills only.
    bool HasActiveComplexSatin() const;
    /// Makes the companion when there is none and `create` is set (false without one otherwise); a kind other
    /// than -1 that differs from the companion's is taken, and the companion made again.
    bool UseComplexSatin(bool create, const CPrjDefaults* defaults, int satinKind);
    /// Drops what the companion made, and its interpreter: the next generation builds it from the outline again.
    void InvalidateComplexSatin();
    /// Removes the companion: the fill sews as a fill again.
    void DropComplexSatin();
    /// The objects the active companion made, in the fill's colour, to stand in the fill's place in a design;
    /// empty when the companion is inactive or made nothing.
    std::vector<std::unique_ptr<COutlines>> TakeComplexSatinObjects();

    /// 1 while the shape may have more than one outline, as the interpreter reads it; not stored.
    int m_nMultiOutline = 1;

    /// Objects made only to be written into an archive; they live as long as the fill.
    std::vector<std::unique_ptr<COutlines>> m_keepAlive;
    int m_nDefaultsIndex = -1;
    int m_bOutlineChanged = 1;
    int m_nDigitizedCount = 0;
    std::unique_ptr<CCustomID> m_pPatternId;

private:
    void InitFill();
    void InitFromDefaults(const CPrjDefaults& defaults);
    /// The pattern of a stored pattern or decorative fill, looked up again in the library.
    void ReloadLibraryPattern();
    void ReleasePattern();
    void ApplySequinDefaults(const CDecorativeParams& record);

    // Outline tree
    std::vector<CCmplxFillOutline*> ListedFillOutlines() const;
    CCmplxFillOutline* StartFillOutline();
    void RemoveFillOutline(CCmplxFillOutline* outline);
    CCmplxFillOutline* DeepestLastOutline() const;

    // Special points
    DigitizePoint* EnsureSpecialPoint(int stage, const CPoint2D& at);
    void DeleteSpecialPoint(int stage);
    std::unique_ptr<DigitizePoint>& OwnedSpecialPoint(int stage);
    void SetActivePoint(DigitizePoint* point) { m_pActivePoint = point; }
    /// Makes the direction ends designate the first guide line's ends.
    void DesignateGuideEnds();
    /// Builds both guide lines from the straight direction line when there are none.
    void BuildGuidesFromDirection();
    int FinishOutlineStep(COru4ViewInterface* view, int zoom, int ctrl);
    int CompleteDirectionByDefault();
    int StepBackSpecialPoint();
    void ReopenOutline(CCmplxFillOutline& outline);
    int PlaceSpecialPoint(const CPoint2D& position);
    bool MoveGuidePoint(DigitizePoint* point, const CPoint2D& offset);
    bool DeleteGuidePoints(std::vector<DigitizePoint*>& selection);
    bool DeleteIntermediatePoints(std::vector<DigitizePoint*>& selection);
    bool MoveIntermediateEnd(DigitizePoint* point, const CPoint2D& offset);
    /// The guides (the second unless it is reduced to a vector) and the direction lines between them.
    std::vector<COutlines*> DirectionParts() const;
    /// Whether the position lies on a bar between the guides' first or last points, and at what fraction.
    bool FindBarAt(const CPoint2D& position, int zoom, double& fraction) const;

    // Drawing
    void DrawOwnWireframe(COutlineDrawParams& params, const CGeneralTransformation* transformation);
    void DrawStitchPointSymbols(COutlineDrawParams& params, const CGeneralTransformation* transformation);
    void DrawPointSymbols(COutlineDrawParams& params, int preview, const CGeneralTransformation* transformation);
    void DrawGuideBars(COutlineDrawParams& params);
    bool IsMarkedSelected(const COutlineDrawParams& params, const DigitizePoint* point) const;

    // Archive
    void StoreFill(CArchive& ar, std::uint32_t schema);
    void LoadFill(CArchive& ar, std::uint32_t schema);
    /// The outline tree at the end of the fill's own part: a reference to the one the base part read, or the tree
    /// itself in files that keep it only there.
    void ReadRootOutlineReference(CArchive& ar);
    void CompleteLoad(std::uint32_t schema);
    void ExchangePoints(CArchive& ar, DigitizePointList& list);
    void ClearGuides();

    // Conversion
    void CopyOutlineInto(CCmplxFillOutline& source, CCmplxFillOutline& target) const;
    std::unique_ptr<CVectorLine> GuideAsVectorLine() const;
    /// The bounds of a copy of the fill turned by the angle about the centre.
    CRect2D BoundsTurnedBy(double angle, const CPoint2D& centre) const;
    void WriteParamsInto(COutlineGroup& group) const;
    /// The name of the decorative stitch of a decorative pattern fill.
    std::string DecorativePatternName() const;
    /// A decorative pattern fill's pattern, sized as the fill sews it, in the group's style record.
    void WriteDecorativeInto(COutlineGroup& group) const;
    /// A sequin fill's sequins, spaced as the fill sews them, in the group's style and sequin object.
    void WriteSequinsInto(COutlineGroup& group) const;
    /// Whether the guides or the effects' curve shape the group's effects.
    bool HasDirectionEffect() const;
    /// The fill's custom density curve as the group's custom density profile.
    void WriteCustomDensityInto(COutlineGroup& group) const;
    /// Curved or radial directions as the group's distortion effect with its effect lines.
    void WriteDirectionEffectInto(COutlineGroup& group) const;

    std::unique_ptr<DigitizePoint> m_pExitPoint;
    std::unique_ptr<DigitizePoint> m_pEntryPoint;
    std::unique_ptr<CCmplxSatin> m_pComplexSatin;
    /// The areas handed to the generator: the root outline first, its holes after it.
    std::vector<std::unique_ptr<CFillOutlineParams>> m_regionAreas;
    /// The ends of the straight direction line while they are the fill's own; once the first guide line has
    /// points, the direction ends designate its first and last points instead.
    std::unique_ptr<DigitizePoint> m_pOwnDirectionStart;
    std::unique_ptr<DigitizePoint> m_pOwnDirectionEnd;
    DigitizePoint* m_pDirectionStart = nullptr;
    DigitizePoint* m_pDirectionEnd = nullptr;
    std::unique_ptr<CDirectionPoints> m_pFirstGuide;
    std::unique_ptr<CDirectionPoints> m_pSecondGuide;
    std::vector<std::unique_ptr<CDirectionPoints>> m_intermediateLines;
    int m_nStage = kStageOutline;
    int m_nDirectionKind = kStraightDirection;
    /// The special point that follows the mouse while it is digitized, or null.
    DigitizePoint* m_pActivePoint = nullptr;
    CRect2D m_bounds;
    /// The library pattern fill or decorative stitch the fill is linked to, and the size of the stitch in use;
    /// the library owns them.
    ILibraryPattern* m_pPatternFill = nullptr;
    ILibraryPattern* m_pCustomPattern = nullptr;
    const std::vector<DigitizePt>* m_pPatternInstance = nullptr;
};

} // namespace corvantia
