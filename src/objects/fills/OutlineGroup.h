#pragma once

#include "objects/core/DecorativeOutput.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorContours.h"

#include <memory>
#include <vector>

namespace corvantia {

class CCmplxFill;
class CCmplxFillOutline;
class CDirectionLines;
class CStitchFill;
class CPolygonIterator;
class CSGTransformation;
class CSGFillInformation;
class CStyleDefaults;
class CVectorLine;
class CDecorativePattern;
class CSGFillEffects;

/// The fill through which areas with outlines, holes, splits, splice lines and direction lines are stitched.
/// Its children are fill outlines (outer outlines and holes) and split lines; towards the document it is one
/// object with one stitch array, one colour, one parameter record and one entry and exit point. It hands its
/// parts to the fill engine and turns the engine's answer into its stitches.
class COutlineGroup : public CDesign, public IDecorationStore {
public:
    std::vector<std::unique_ptr<CDecorativeObjects>>& Decorations() override { return m_DecorativeObjects; }
    static constexpr int CurrentSchema = 3;
    /// Older program versions keep outline groups in another form, which this build does not write.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    /// Added to a splice line's position in `IndexOfObject` and in direction-point references.
    static constexpr int kSpliceLineIndexBit = 0x40000000;
    /// Fill rules handed to the fill engine.
    static constexpr int kOddEvenRule = 1;
    static constexpr int kNonZeroRule = 0;

    /// The cached end positions of a direction-points record, kept beside the record's references.
    struct DirectionEnds {
        CPoint2D end1;
        CPoint2D end2;
        int fixed = 0;
    };
    /// One connection of a splice line to the outlines, as the fill engine reports it.
    struct SpliceConnect {
        int a = 0;
        int b = 0;
        int c = 0;
    };

    COutlineGroup();
    explicit COutlineGroup(const CPrjDefaults* defaults);
    ~COutlineGroup() override;

    using CDesign::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    // Identity: one leaf object towards the document
    int ObjectType() const override;
    std::string GetKindName() const override { return "CmplxFill"; }
    std::string GetName() const override;
    COutlineIterator GetOutlineStartIterator() override;
    COutlineIterator GetNextChild(COutlineIterator& iterator) override;
    COutlineIterator GetFirstChildIterator(const COutlineIterator& iterator) override;
    void SetTreeFlag(int flag) override;
    void CollectObjects(OutlineList& list) override;
    int IsStitchObject() const override { return m_InVectorList ? 0 : 1; }
    int IsColumnOrFill() const override { return 1; }
    std::uint64_t GetCapabilities() const override;
    int GetEditFlags() const override { return m_InVectorList ? 1 : 5; }
    int HasEditFlags() const override { return m_InVectorList ? 0 : 1; }
    /// A group of vector form keeps its defaults with the vector shapes, any other with the fills.
    std::string GetStyleKey() const override { return m_InVectorList ? "Vector" : COutlines::GetStyleKey(); }
    virtual int IsShadowFill() const { return 0; }
    /// The handles of a point belong to the outline or splice line whose point it is.
    int AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out) override;
    int FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out) override;
    /// Rebuilds the name from the fill's stitch type (or its vector state) and the titles of the children.
    void ValidateStitchType() override;
    /// The point form is the outlines' and the direction lines': each is converted, the last first; the group
    /// keeps none of its own.
    void SetDigitizingMode(int mode, double tolerance, int recompute) override;
    /// A fill exports its vector art as a stitch object does, not as a group of its outlines.
    int CollectMachineFunctions(CVectorExporter& exporter) override
    {
        return COutlines::CollectMachineFunctions(exporter);
    }
    /// The linked object reaches every outline, splice line and direction line, and the group itself.
    void SetLinkedObject(COutlines* linked) override;
    /// A sequin fill that has its sequin object: its handles are sequins.
    int IsDecorativeMode1() const override;
    /// The wireframes of the fill outlines; the last one's arrays are the answer.
    void GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2) override;
    /// A vector shape has no thread colours to merge.
    int MergeColorInfo(CColorInfo& running) override;
    /// The outline being digitised is the last one.
    void DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode) override;
    /// A new outline goes into the one split chosen inside the group, else it becomes a part of the group.
    int PrepareFillOutline(std::unique_ptr<CCmplxFillOutline>& outline) override;

    // Parts
    int GetFillOutlineCount() const;
    /// Fill outlines and split lines together.
    using CDesign::GetChildCount;
    int GetFillRule() const { return m_nFillRule; }
    /// Whether a child is a split line: a fill outline of any kind but a hole.
    static bool IsSplitLine(const COutlines* child);
    /// Position among the children, else among the splice lines with the splice bit set, else -1.
    int IndexOfObject(const COutlines* object) const;
    /// The child, or else the splice line, whose main points hold the point; the last added is asked first.
    COutlines* PartHoldingPoint(const DigitizePoint* point) const;
    std::vector<std::unique_ptr<CVectorLine>>& SpliceLines() { return m_SpliceLines; }
    /// The direction lines and effect lines of the fill.
    std::vector<std::unique_ptr<CObject>>& DirectionList() { return m_auxList; }
    std::vector<DirectionEnds>& DirectionEndPositions() { return m_DirectionEnds; }
    /// Whether the group's placement places the direction marker at this index of the marker list: an end on a
    /// fill outline keeps its cached position where the outline was digitised, one on a splice line where the
    /// placed line lies.
    bool IsDirectionMarkerPlaced(int markerIndex) const;
    /// Where the direction-points records that end on one part of the fill (an outline or a splice line) lie on
    /// it, taken before the part's points change.
    struct RecordPlaces {
        int object = -1;
        std::vector<std::pair<DirectionPoints::Position*, CPoint2D>> ends;
    };
    /// The places of the records on the part as its wireframe shows them now; none for a part of another object.
    RecordPlaces RecordPlacesOn(const COutlines& part);
    /// Attaches the records to the part again where they lay, once the part's points changed and its wireframe
    /// was computed again: a point inserted into an outline leaves the records where they were.
    void RestoreRecordPlaces(const RecordPlaces& places);
    /// A direction line from one point to the other, appended to the direction list.
    CVectorLine* AddDirectionLine(const CPoint2D& from, const CPoint2D& to);
    /// A splice line along the points, appended to the splice lines.
    CVectorLine* AddSpliceLine(const std::vector<CPoint2D>& points);
    /// A new fill outline (a hole until the fill knows better) holding the points as corners.
    CCmplxFillOutline* AddFillOutline(const std::vector<CPoint2D>& points);
    /// Takes a copy of the point at the end of the last outline; a start point (or the first point) begins a new
    /// outline, with the point as its start.
    void AddManualPoint(const DigitizePoint& point) override;
    /// A copy of the fill as vector art: its outlines alone, without stitches, splits, direction and splice
    /// lines, entry or exit.
    int ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created) override;
    /// Writes the outlines (not the splits) as one path: in the thread colour with a pen of width 1, or for a
    /// vector shape in the artwork's colours and width, filled by the fill rule. Names the thread colour first.
    int ConvertToVectorObjects(const OutlinePathTarget& target) override;
    /// With a 3D renderer, over a fill drawn selected (or forced to be): the guide lines of the point pairs and the
    /// splice lines with their side paths; forced alone on an unlocked fill, the outlines as well.
    void Draw3DGuides(COutlineDrawParams& params, int forceSelected);
    /// The contours of the fill outlines (not the splits) with their curve handles.
    std::vector<Contour> FillContours();
    /// The angle of the first direction-points record when there is one, else the stored stitch angle.
    double GetStitchAngle() const;
    /// The stitch angle of a direction, in whole degrees from straight up, from 0 to below 360.
    static double StitchAngleAlong(const CPoint2D& direction);
    /// Keeps the angle as the group's stitch angle, without touching its direction.
    void StoreStitchAngle(double degrees) { m_dStitchAngle = degrees; }
    /// Lays the rows at the angle (radians): a direction line along it, the entry at the outlines' lowest point
    /// and the exit at their highest as seen with the rows level; then the group is made again.
    void SetStitchAngle(double radians);
    /// Sets the stitch angle unless it changes by less than half a degree; a lone direction-points record
    /// without direction lines then goes, so that the angle rules.
    void SetStitchAngleValue(double degrees);
    void NoteDirectionInput();
    /// Turns moved markers of the direction-points records into the records' new ends at once.
    void ConvertDirectionInput();
    void ClearSplicesAndDirections();

    // Stitches
    void GenerateStitches(int mode) override;
    bool GeneratesAlone() const override;
    /// What a fill pass does: sew; lay the rows out to replace a lone straight direction by records and keep what the
    /// engine chose by width for them; or lay the rows out only to keep what the engine chose by width.
    enum class FillPassKind { kSew, kDirectionOnly, kChoicesOnly };
    /// One pass of the fill engine from the entry to the exit; a sewing pass appends to the stitch array, the others
    /// append nothing. True when the pass replaced the group's straight direction by records.
    bool GenerateFillPass(CPoint2D entry, CPoint2D exit, FillPassKind kind = FillPassKind::kSew);
    /// Loads the pattern when it changed, lays its repeat frame out once, and keeps the frame scaled, turned to
    /// the fill's direction and its periods written back into the fill settings. Other fills have no frame.
    void PrepareDecorativeLevel();
    /// The fill outlines and splice lines as the fill engine's polygon input, evaluated; the caller owns it.
    std::unique_ptr<CPolygonIterator> EvaluateFillOutlines();
    /// Adds a split line and the splits nested in it to a fill request.
    void AddSplitInformation(CCmplxFillOutline& split, CSGFillInformation& request);
    int GetStitchCount() const override;
    CExpandedPoint* GetStitch(int index) override;
    void AppendStitches(StitchArray& out) override;
    void AddStitchCounts(const StitchCounters& counters) override;
    IntPoint GetFirstStitchPoint() const override;
    IntPoint GetLastStitchPoint() const override;
    IntPoint GetFirstOutputPoint() const override;
    IntPoint GetLastOutputPoint() const override;
    int EmitCondensedOutput(CondensedList& list) override;
    /// The outline form of condensed output: the group as a complex fill.
    int GetColumnOutline(CondensedList& list) override;
    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    void AddToColorSequence(CStatusInfo& statistics) override;
    void CollectColorSequence(ColorSequenceArray& sequence, int mode, int ignored, int flags) override;
    int InsertTrim(COutlines* previous) override;
    int UpdateTies(COutlines* previous, int force) override;
    void UpdateTieOff(int force) override;
    /// A fill has no rails: its rows pass for a wide satin column, whose centre can lie a row's length from where
    /// the needle goes in or comes out, so its ties are sewn along its first and last stitches instead.
    bool CalcCurveSegment(bool atStart, TieEndGeometry& geometry) override;

    // Colours: the group's own, never its children's
    int SetColorInfo(const CColorInfo* info, int number) override;
    int ApplyColorInfo(CColorInfo* out, int number) override;
    CColorInfo GetColorInfoCopy() const override;
    CColorInfo GetLastColorInfo() const override;
    int GetColorCount() const override;
    int CountColorChanges(CColorInfo& running) const override;
    int ReplaceColor(const CColorInfo& oldColor, const CColorInfo& newColor, int matchIndex) override;
    int SelectByColor(const CColorInfo& color, int action, OutlineList& list) override;

    // Entry and exit
    DigitizePoint* GetEntryPointPtr() override { return &m_entryPoint; }
    DigitizePoint* GetExitPointPtr() override { return &m_exitPoint; }
    /// The fill is sewn from and to its entry and exit where its placement puts them, and marks them there.
    const CAffineTransformation* GetEntryExitPlacement() const override { return GetTransformation(); }
    /// As the fill keeps them: the entry is stored in the point archived as "ExitPoint" and the other way round.
    void SetEntryPoint(double x, double y);
    void SetExitPoint(double x, double y);
    static bool IsSet(const DigitizePoint& point);

    // Geometry
    /// Brings the parts back in step after a change: rounds the splice lines, ties their ends to the outline
    /// points they sit on, turns the tile frames, recomputes every wireframe and drops emptied outlines.
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    /// Places the outlines, splice lines and direction lines with the group: their wireframes are then where the
    /// fill is sewn, and the entry and exit are placed when they go to the fill engine.
    void SetTransformation(const CAffineTransformation* transformation) override;
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetFullBoundingRect(CRect2D& rect) override;
    using COutlines::GetInvalidateRect;
    int GetInvalidateRect(CRect2D& rect) override;
    /// Inside the filled area by the fill rule; a vector shape without fill is hit near its outlines.
    int HitTestPoint(const CPoint2D& position) override;
    /// Selects the stitches in the rectangle while stitches are edited, else the outlines lying wholly in it.
    int HitTestVector(COru4DocInterface* document, const CRect2D& rect) override;
    /// The same, with the point selection emptied first: until an outline lies wholly in the rectangle, the
    /// outlines select their points in it; once one does, the outlines are the selection and no point is.
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    /// The lasso: adds the stitches in the region while stitches are edited; else selects the outlines whose
    /// points all lie in it (their points then leave the point selection) and the points of the first outlines
    /// asked.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    /// The centre of the bounding rectangle when it hits the fill, else the nearest outline point to it.
    CPoint2D GetCenter() override;
    /// The signed area of the index-th child's outline.
    double GetColumnWidthAt(double index) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    /// With its decorations kept in place the group carries them and its embedded objects along itself.
    bool TransformsItsStitches() const override { return m_nEditingStitches == kKeepStitchesInPlace; }
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    int GetOutlinePoints(std::vector<DigitizePoint*>& list) const override;
    int GetOutlineCount(int flags) override;
    /// Non-zero when the point lies inside the fill by the rule (-1: the group's own), from bands of the outline
    /// edges; an outline to leave out may be given.
    int IsInsideFill(const CPoint2D& position, int rule, const COutlines* leaveOut);
    /// The centre of the filled area (the rectangle's centre when it has none), and twice its area.
    CPoint2D GetNearestOutlinePoint(CPoint2D* result, double* area);
    /// Turns the fill into satin columns: the fill engine cuts the area into column-shaped pieces along its stitch
    /// directions, and each piece becomes a free column with its rails, its own directions and the group's style,
    /// sewn and sequenced from where the fill begins to where it ends. The columns are appended to `result`;
    /// nothing is appended when the engine makes no pieces.
    void ConvertToColumns(std::vector<std::unique_ptr<COutlines>>& result);
    /// Derives the cached ends of the direction-points records from their references into the outlines
    /// (object index, corner segment, parameter along the segment) and refreshes their markers; answers 1.
    virtual int RecalcColumnPieces();

    // Direction-points records: straight directions whose ends are attached to the outlines
    /// A place on an outline or splice line as a record end refers to it.
    struct OutlinePosition {
        int object = -1;
        int segment = 0;
        double parameter = 0.0;
        /// Where a record end on this place is cached: beside the fill outlines' digitised wireframes for a fill
        /// outline, where the placed line lies for a splice line.
        CPoint2D position;
        /// Where the place is shown.
        CPoint2D shown;
    };
    /// Stretches the record's line across the run of the fill that holds its middle; mode 2 refuses.
    int FitDirectionPoints(int record, int mode, int unused);
    /// Records from a straight line: one per run of the fill that it crosses (mode 0), one along the nearest
    /// outline or splice line (mode 22), or the refit of the lone record along its own line (mode 23).
    int DirectionPointsFromLine(const CPoint2D& first, const CPoint2D& second, int mode);
    /// Refits the record whose markers were moved; a line that no longer fits becomes a direction line.
    void ConvertDirectionPoints();
    /// Re-anchors a record after an end moved (0 both, +1 end 2, -1 end 1); answers the ends placed.
    int RefitDirectionPoints(int record, int movedEnd);
    /// The nearest place to a shown position on the outlines (children counted with split lines, which are never
    /// found) and, when asked, on the splice lines, measured where they are shown; false when there is no outline.
    bool FindNearestOutlinePosition(const CPoint2D& shown, OutlinePosition& found, bool withSplices) const;
    /// A point inserted into an outline for a splice end, with the neighbours' facing handles as they were, so
    /// that the insertion can be taken back.
    struct UndoInsertPoint {
        COutlines* host = nullptr;
        DigitizePoint* point = nullptr;
        DigitizePoint* previous = nullptr;
        DigitizePoint* next = nullptr;
        std::unique_ptr<DigitizePoint> previousOut;
        std::unique_ptr<DigitizePoint> nextIn;
    };
    /// The outline point at the position, or a corner inserted there on the outline under it (null when no
    /// outline passes there). With `inserted` given, an inserted point is left without a record and null is
    /// answered, the flag telling whether a point is there now.
    DigitizePoint* FindAnchorPoint(int zoom, const CPoint2D& position, int* inserted = nullptr);
    /// Takes back a point that `FindAnchorPoint` inserted, unless a splice line still ends at it.
    int RemoveAnchorPoint(DigitizePoint* anchor);
    /// Replaces every splice line by those that the fill engine proposes from the critical points of the fill
    /// outlines, their ends on outline points (existing ones within 2 units, else inserted); then remakes the
    /// group. `length`, when given, receives the engine's longest link. Answers 1.
    int GenerateAutoSplits(double* length);
    /// The main point of a fill outline (of the index-th child only, unless -1) within the tolerance of the
    /// position, else a corner inserted at the nearest place on the nearest outline; null without fill outlines.
    DigitizePoint* FindOutlinePoint(const CPoint2D& point, int child, double tolerance);
    /// Lets the fill engine work out the stitch directions: the direction lines and records give way to one
    /// record per direction the engine finds, each end kept as a place on an outline or splice line. Splices are
    /// made first where an area has more than one hole and, with the flag, where the engine asks for them.
    void EvaluateRegions(int allowAutoSplices);
    /// A splice line between anchors at the two positions; false (nothing inserted) when either has none.
    int AddSpliceBetween(int zoom, const CPoint2D& first, const CPoint2D& second);
    /// Moves the point by the offset onto an outline point there, else onto the nearest outline.
    void SnapToOutline(int zoom, DigitizePoint& point, const CPoint2D& offset);
    std::vector<UndoInsertPoint> m_UndoInsertPoints;
    /// Points of the fill outlines taken two at a time, each pair a guide line. The outlines own the points; a pair
    /// whose point has left its outline is dropped by `PrunePointPairs` before the list is used.
    std::vector<DigitizePoint*> m_PointPairs;
    /// Drops the pairs of `m_PointPairs` with a point that no fill outline holds any more, and an unpaired last point.
    void PrunePointPairs();
    /// Whether the point is in the point list of one of the fill outlines.
    bool HoldsOutlinePoint(const DigitizePoint* point) const;
    /// Deletes the splice lines that end at the point or share its link, with the records attached to them.
    int RemoveSplicesAtPoint(const DigitizePoint* point);
    /// Deletes the selected points and what depends on them: stitches while stitches are edited, direction
    /// markers with their records, splice lines ending at a point, outline and splice points, whole outlines
    /// (asking first when another outline stays) and the selected outlines; then regenerates. Answers 1 when
    /// anything was deleted; the selection keeps only points that are still there.
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// The complex fill that stands for the group in the layouts of older program versions: its outlines, entry
    /// and exit, and the first direction as its direction line; a vector shape becomes a vector fill.
    std::unique_ptr<COutlines> ConvertToLegacyFill() const override;
    /// The vector fill that stands for a vector shape in the layouts of older program versions.
    std::unique_ptr<COutlines> VectorShapeAsVectorFill() const;
    /// The first direction line with at least two points, or null.
    const COutlines* FirstDirectionLine() const;
    /// Deletes every direction line and record, then recomputes and regenerates.
    void ClearDirectionLines();
    /// Whether the direction list holds a direction line (effect lines do not count).
    bool HasDirectionLines() const;
    /// Appends a record with its cached ends; the record's type is its fixed flag.
    void AppendDirectionRecord(const DirectionPoints& record, const CPoint2D& end1, const CPoint2D& end2);
    void RemoveDirectionRecord(std::size_t index);
    void ClearDirectionRecords();
    /// Takes direction lines from outside: copies of those that reach into the fill (straight ones trimmed to
    /// 100 units beyond the fill), or references to them that the fill pass reads after its own.
    void AssignDirectionLines(const std::vector<COutlines*>& lines, bool copy);
    /// Direction lines owned elsewhere that steer this fill too; not owned.
    std::vector<COutlines*> m_AuxDirectionLines;
    /// Checksum of the referenced lines' points when they were assigned.
    std::uint32_t m_nDirectionLinesStamp = 0;
    // New groups from this one through the fill engine's outline evaluation
    using GroupList = std::vector<std::unique_ptr<COutlineGroup>>;
    /// Groups from the engine's outlines, one per object, taking the source's stitch settings when given.
    static void BuildGroupsFromPolygons(CPolygonIterator& polygons, GroupList& out, const COutlineGroup* source);
    /// One group per separate area of the outlines, with the splices and directions handed on; false when the
    /// outlines form at most one area.
    int SplitIntoGroups(GroupList& result);
    /// The groups of the outlines grown (positive) or shrunk (negative) by the distance.
    void MakeOffsetGroups(double distance, GroupList& result);
    /// Hands the source's splice lines to the groups whose outlines lie nearest to their ends.
    static int TransferSpliceLines(GroupList& groups, const COutlineGroup& source);
    /// Hands the source's fixed records to the groups whose outline lies nearest to both ends.
    static int TransferDirectionPoints(GroupList& groups, const COutlineGroup& source);
    /// Takes the stitch angle, the records that fit and the direction lines that cross from another group;
    /// with the fallback a straight line from its first direction when nothing else was taken.
    int TakeOverDirections(const COutlineGroup& source, bool fallback);
    /// Takes a newly digitised element in, by its kind: a direction line (7); a splice line (8), whose ends
    /// are anchored on the nearest outlines (0 when either end finds no anchor or the line is too short at the
    /// zoom); with `flag` any other kind as a new fill outline of the defaults' outline kind, nested in the one
    /// selected split line. Stitch directions and dragged splices (1, 3) are not taken. The source is left
    /// without points by every element it gives.
    int FindNearestPoint(COutlines& source, int flag, const CPrjDefaults* defaults, int elementKind, int zoom) override;
    /// Lays the pattern fill of that name from the library's "Patterns" out as tiled splits centred where the
    /// splits of the pattern before stood (else on the fill); the stitches are not made again. A name that the
    /// library does not hold changes nothing, unless it is empty or begins with '*': the pattern's splits then
    /// go. Answers 1 when the children changed.
    int SetNameParam(const std::string& name) override;
    /// The direction of the first direction-points record, else of the first direction line with points; zero
    /// without either.
    CPoint2D FirstDirection() const;
    /// Whether a segment of a fill outline crosses the other object's wireframe.
    int IntersectsOutline(const COutlines& other) const;
    /// Removes and deletes the index-th child (nothing beyond the children), then recomputes and regenerates;
    /// answers 0.
    int RemoveChildAt(int index);
    /// Embroidery types a vector shape can be made into.
    static constexpr int kManualFillType = 0x10000010;
    static constexpr int kAutomaticFillType = 0x10000011;
    static constexpr int kSingleDirectionFillType = 0x10000012;
    /// The embroidery type suggested for the group as a vector shape: the stored choice, none (-2) for an outline
    /// without fill, manual when asked for, else automatic for a narrow shape and single direction for a broad
    /// one, judged by the rectangle of the outlines' perimeter and area.
    using COutlines::GetTieIndex;
    int GetTieIndex(bool preferManual);
    /// Grows the outer outline and shrinks the holes by the distance (or offsets the sub-selected outlines
    /// alone), refits the records and regenerates; answers 1.
    int OffsetOutlines(double distance);
    /// Offsets one outline in place by the distance through the fill engine, keeping its largest piece.
    static void OffsetOutline(COutlines& outline, double distance);
    /// Markers of the records: two per record at its cached ends, kind 9 when fixed, 50 otherwise.
    DigitizePointList m_DirectionMarkers;
    /// Set whenever the records' cached ends were derived again.
    int m_DirectionRefresh = 0;

    // Editing with the mouse: the outlines, splice lines, direction lines and records, entry and exit
    /// A press: a direction-points record (2), a splice line, or what a child outline would edit.
    int EditBeginAt(const CPoint2D& position, EditContext& context) override;
    /// One mouse edit step by the document's edit mode: direction records and lines in stitch direction editing,
    /// splice ends and new splice lines in splice-line editing, else the child outlines' own editing; a press
    /// that no part takes selects the outline under it.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    /// The view's digitising click on the group: by the view's element kind, a dragged stitch direction (1), a
    /// point pair between two outline points (2), a dragged splice line (3), a digitised direction line (7) or
    /// splice line (8), or a new fill outline of the project defaults' outline kind. Answers 0 for the right
    /// button (action 3) or an element that was declined or found no anchors, leaving the group as it was;
    /// otherwise the group is made again and the answer is non-zero.
    int HitTestObject(EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action,
        int flag) override;
    /// The release: the base answer, then the splice lines, the child outlines and the direction lines.
    int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a) override;
    int EditQueryAt(EditContext& context, const CPoint2D& position) override;
    /// A direction-points marker moves its record's end along the outlines; any other point moves with its
    /// owner, and a splice end tied to it follows.
    int AddPointAt(DigitizePoint* point, double dx, double dy) override;
    /// The child outline, splice line or direction line that holds the point or its handle.
    COutlines* FindChildContaining(const DigitizePoint* point) override;
    int CollectPointLists(std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>& inner,
        std::vector<DigitizePoint*>& entryExit) override;
    /// The attached objects and the direction lines.
    OutlineList EditAttachedObjects() override;
    /// Bit of the vector-wizard state under which a lone record's markers move its ends.
    static constexpr int kWizardDirectionMarkers = 0x200;

    // Drawing
    /// The view's drawing of the fill. In the body pass: the stitches, or without stitches the filled area. In the
    /// overlay pass, over the finished picture: the outlines with their frames, the direction lines, the curve
    /// rails, entry and exit, the 3D guides, decorative handles, splice lines, the direction-points records and
    /// in stitch editing the stitch points, each as the edit mode and the selection ask.
    void DrawDecorations(COutlineDrawParams& params) override;
    /// The body alone: the stitches; without stitches the filled area.
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override;
    /// The overlay pass of `DrawDecorations`.
    void DrawEntryExitMarks(COutlineDrawParams& params, int value, int all) override;

    // Digitizing: the points arrive in the main list and become fill outlines when the input ends
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    /// Turns the group's own main point list into fill outlines, one per figure started by a point of kind 30.
    void TakeOverMainPoints();

    bool Equals(const CXObject& other) const override;

    int m_InVectorList = 0;
    int m_DirectionInputPending = 0;
    /// `m_SequinRunState` once a pass met the start of a sequin run.
    static constexpr int kSequinRunsSeen = 2;
    int m_SequinRunState = 0;
    /// Decorations and sequin runs laid on the fill's stitches; owned.
    std::vector<std::unique_ptr<CDecorativeObjects>> m_DecorativeObjects;
    /// Also kept by `GetStitchAngle` from a lone record.
    mutable double m_dStitchAngle = 90.0;
    int m_CurrInputting = 0;
    int m_nFillRule = kOddEvenRule;
    /// Set on a group made from a vector fill, with the look of the artwork: its fill and outline colours
    /// (colour index -1 where the artwork had none), outline width and smoothing level. Not stored.
    int m_bVectorOrigin = 0;
    CColorInfo m_vectorFillColor;
    CColorInfo m_vectorLineColor;
    double m_dVectorLineWidth = 0.0;
    int m_nVectorSmoothing = 0;
    /// The fill outlines of the object's sub-selection, whose own settings the property pages show.
    std::vector<CCmplxFillOutline*> SelectedOutlines() const;

private:
    struct GrabbedSpliceEnd;
    struct EdgeBin {
        CPoint2D a;
        CPoint2D b;
        const COutlines* outline = nullptr;
    };

    void InitGroup();
    /// The group's wireframe (at the origin, mode 4), then its stitches.
    void Recompute();
    /// The record that is not fixed whose segment passes nearest the position within the tolerance, or -1.
    int NearestRecordAt(const CPoint2D& position, double tolerance) const;
    /// The innermost outline of the children's trees under the position, of the split lines only when asked.
    CCmplxFillOutline* OutlineAt(const CPoint2D& position, bool splitLinesOnly, double& distance);
    /// Stitch direction editing; true when the step ends with `result`.
    /// The first selected point that is a decorative handle, or null.
    DigitizePoint* SelectedDecorativeHandle(const EditContext& context) const;
    /// Drags the handle and places its decoration where it was dropped; 45303 when it moved.
    int DragDecorativeHandle(EditContext& context, const CPoint2D& position, DigitizePoint& handle);
    bool EditDirection(EditContext& context, const CPoint2D& position, int mode, int a, int b, int& result);
    /// Replaces the record under the press by a direction line (curved for the right button).
    bool ConvertRecordAt(const EditContext& context, const CPoint2D& position, int mode);
    /// With ALT and a selected point linked with a splice line's end, draws a side path of that splice line from
    /// the press (the side the press lies on); true when the press went to it, with the answer in `result`.
    bool DrawSpliceSide(EditContext& context, const CPoint2D& position, int& result);
    int EditSpliceLines(EditContext& context, const CPoint2D& position, int mode, int a, int b, int result);
    bool GrabSpliceEnd(EditContext& context, CVectorLine& splice, const CPoint2D& position, GrabbedSpliceEnd& grabbed);
    int DropSpliceEnd(EditContext& context, GrabbedSpliceEnd& grabbed);
    void FollowSelectedLinks(const EditContext& context);
    void PullOutlinePointsToEnds(CVectorLine& splice);
    int DrawNewSpliceLine(EditContext& context, const CPoint2D& position);
    int EditChildren(EditContext& context, const CPoint2D& position, int mode, int a, int b, int result);
    int SelectChildAt(EditContext& context, const CPoint2D& position, int mode, int result);
    int MoveRecordEnd(int markerIndex, const CPoint2D& target);
    int DeleteSelectedStitches(COru4DocInterface& document);
    bool DeletePointPair(DigitizePoint* point, std::vector<DigitizePoint*>& selection);
    bool DeleteMarker(DigitizePoint* point, std::vector<DigitizePoint*>& selection);
    /// The record ends on a child or a splice line (by its record number) with their cached positions.
    std::vector<std::pair<DirectionPoints::Position*, CPoint2D>> RecordEndsOn(int object);
    /// Removes the records that refer to the outline and renumbers those that refer to later ones.
    void DeleteOutlineRecords(int outlineIndex);
    bool IsSpliceEnd(const DigitizePoint* point) const;
    /// The splice lines that end at the point go, and the outline points inserted for their ends.
    int RemoveSplicesWithAnchors(const DigitizePoint* point);
    /// Whether the middle of the interval from a to b lies inside the fill by the group's rule.
    bool IsFillInterval(const CPoint2D& a, const CPoint2D& b);
    /// One fixed record with both ends on the outline or splice line nearest to the two points.
    int DirectionAlongOutline(const CPoint2D& first, const CPoint2D& second);
    /// The search segment of a refit with both ends free: the records' line through the fill's rectangle.
    bool RefitSearchSegment(const DirectionEnds& ends, CPoint2D& from, CPoint2D& to);
    /// Removes the split lines the test picks from the children and the sub-selection; `centre`, when given,
    /// takes the centre of the last one removed. Answers how many went.
    int RemovePatternSplits(bool (*goes)(const CCmplxFillOutline&), CPoint2D* centre);
    int ClickStitchDirection(EditContext& context, const CPoint2D& position);
    int ClickPointPair(EditContext& context, const CPoint2D& position);
    int ClickSpliceDrag(EditContext& context, const CPoint2D& position);
    int ClickDirectionLine(
        EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action);
    int ClickSpliceLine(EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action);
    int ClickFillOutline(EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action,
        const CPrjDefaults* defaults);
    /// The first outline point under the position, asking the children from the first as a release would.
    DigitizePoint* ChildPointAt(EditContext& context, const CPoint2D& position);
    void TakeDirectionLine(COutlines& source);
    int TakeSpliceLine(COutlines& source, int zoom);
    void TakeFillOutline(COutlines& source, const CPrjDefaults* defaults);
    /// Puts a splice end on its anchor and gives both the anchor's link value (a new one for a fresh anchor).
    void LinkSpliceEnd(DigitizePoint& end, DigitizePoint& anchor);
    /// The direction of the first record, else of the first direction line, handed to every split line.
    void PassDirectionToSplits();
    /// The main point of a child under the position, by the size of the point markers at the zoom.
    DigitizePoint* PointAt(int zoom, const CPoint2D& position) const;
    /// Finds the record ends on a child or a splice line (by its record number) again, nearest to where they were,
    /// after points were inserted into it or deleted from it.
    void ReanchorRecordsOn(int object, const std::vector<std::pair<DirectionPoints::Position*, CPoint2D>>& ends);
    /// A link value that no point of the group carries yet.
    std::uint32_t NewLinkValue() const;
    void GenerateAllPasses(int mode);
    /// The fill's passes, a blend's two or one; true when one of them replaced the straight direction.
    bool RunFillPasses(FillPassKind kind);
    /// Whether every outline, splice and direction line has finite coordinates within reach of a machine.
    bool HasStitchableGeometry() const;
    /// Gives the older complex fill a decorative or sequin fill's pattern settings, sequins and repeat frame.
    void HandDecorationsTo(CCmplxFill& fill) const;
    struct DrawContext;
    DrawContext DrawContextOf(const COutlineDrawParams& params) const;
    void DrawBodyPass(COutlineDrawParams& params, const DrawContext& context);
    void DrawOverlay(COutlineDrawParams& params, const DrawContext& context);
    /// The filled area of a fill without stitches, by the fill rule, flat or through the renderer.
    void DrawArea(COutlineDrawParams& params, bool selected, int wizardNumber);
    /// The lines that join the ends of the first two effect lines of a curved fill.
    void DrawCurveRails(COutlineDrawParams& params);
    /// The direction-points records: their markers and the lines between their ends.
    void DrawDirectionRecords(COutlineDrawParams& params, bool dotted);
    /// The wireframes of the fill outlines (split lines left out) where the fill is shown and sewn.
    std::vector<DigitizePtArray> ShownOutlines() const;
    /// The rectangle of an outline where the fill is shown: through the placement when there is one.
    bool ShownBounds(CCmplxFillOutline& outline, CRect2D& bounds) const;
    /// Where end 0 or 1 of a direction-points record is shown and sewn, from its cached position.
    CPoint2D ShownDirectionEnd(std::size_t record, int end, const CPoint2D& cached) const;
    /// The handles of the laid-out sequins of a selected sequin fill while decorative handles are edited.
    void DrawDecorativeHandles(COutlineDrawParams& params, const DrawContext& context);
    void InitFromDefaults(const CPrjDefaults* defaults);
    int AddDirectionInput(CDirectionLines& lines, int& straight);
    /// Whether the direction input is one straight line that records replace for good: a two-point line of the
    /// direction list, or the stitch angle when no direction is given. A straight line assigned from another
    /// object stays that object's: the fill follows it as it stands, and it gives no records.
    bool HasStraightDirectionToReplace() const;
    /// Whether the engine chooses the stitch type or the underlays by the width it measures.
    bool ChoosesByWidth() const;
    /// Whether the fill may be sewn as a decorative or a sequin fill, directly or by a choice by width.
    bool MayBePatterned() const;
    /// Whether the engine may cut the fill into strips along several directions: more than one direction line is
    /// handed over, or the fill runs along its edges.
    bool MayFollowSeveralDirections() const;
    /// A record's end where the fill is sewn: under a placement an end on a fill outline is placed with it.
    CPoint2D PlacedEnd(const DirectionPoints::Position& end, CPoint2D cached) const;
    /// A record's end beside the fill outlines, where they were digitised: under a placement an end on a splice
    /// line or on a vector object that places itself is taken back through the placement.
    CPoint2D BesideFillOutlines(const DirectionPoints::Position& end, CPoint2D cached) const;
    /// Whether an end on this object keeps its cached position where the fill outlines were digitised.
    bool IsOnDigitisedWireframe(int object) const;
    void WriteBackEngineChoices(const CSGFillInformation& request);
    /// The stitch effect of the effects type from the group's effect lines, or null.
    std::unique_ptr<CSGTransformation> CreateEffectTransformation(int type);
    /// Replaces the one straight direction of a pass by records fitted along the fill's longest row.
    bool ReplaceStraightDirection(const CStitchFill& fill);
    /// Whether the row between two points runs along the fill's edge: beside its middle, one side lies outside.
    bool RunsAlongFillEdge(const CPoint2D& from, const CPoint2D& to);
    void EnsureDefaultEntryExit();
    /// Answers whether the sequin object is the one the record names.
    bool ReloadSequinPattern(CDecorativeParams& record);
    /// Whether a sequin is loaded and it is the pattern the record names.
    bool HoldsSequinPattern(const CDecorativeParams& record) const;
    /// Answers whether the pattern objects are the ones the record names.
    bool ReloadDecorativePattern(CDecorativeParams& record);
    /// After the pattern or the sequin was installed afresh: when the frame read with the fill belongs to it, the
    /// frame is kept as laid out and only the objects or the sequin take the stored size.
    void KeepStoredPatternFrame(CDecorativeParams& record, bool sequins);
    /// After reading: the frame that came with a decorative or sequin fill belongs to the pattern its record names.
    void NoteStoredPatternFrame();
    /// Moves and turns the pattern frame with the group, keeping its periods.
    void TransformPatternFrame(const CGeneralTransformation& transformation, int flag);
    void LayOutPatternFrame(const CDecorativeParams& record, bool sequins);
    void ScalePattern(CDecorativeParams& record, bool sequins);
    void AlignPatternFrame();
    void WriteBackPatternPeriods(CDecorativeParams& record);
    /// Hands the decorative pattern and the frame's level to the engine.
    void AddDecorativeInput(CSGFillInformation& request, CSGFillEffects& effects);
    CDecorativePattern& DecorativePatternRecord();
    /// Turns the engine's stitches into the pass's stitches; a sequin fill lays its runs out as sequins.
    void AppendEngineStitches(const CStitchFill& fill, std::size_t base);
    /// Lays the sequin run that starts at `start` out as sequins; answers the index of its last stitch.
    std::size_t TakeSequinRun(const CStitchFill& fill, std::size_t start, int count);
    /// Sews the way from the start of the fill's first sequin run, where the fill begins, along the run to where
    /// its sequins begin.
    void LeadIntoSequinRun(const CStitchFill& fill, std::size_t start, std::size_t end, std::size_t base);
    bool IsSequinRunStart(int code) const;

    void TieSpliceEnds(CCmplxFillOutline& outline);
    /// The normalised bounding rectangle (left <= right, top <= bottom); false without one.
    bool NormalisedBounds(CRect2D& rect);
    void RebuildEdgeBins(const CRect2D& bounds);
    void SerializeKeyedLines(CXArchive& ar);
    /// The pattern frame, the decorative pattern or sequin object the file carries, and the laid-out runs.
    void SerializeKeyedDecorations(CXArchive& ar);
    void SerializeKeyedPattern(CXArchive& ar);
    /// The stitch settings that the second stored layout keeps after the design body, read into the record.
    void ReadOlderStitchSettings(CArchive& ar);
    void SerializeDirectionRecords(CArchive& ar);
    void SerializePointPairs(CArchive& ar);
    /// The records of the anchor points inserted into the fill outlines, as the points they lie between.
    void SerializeInsertionRecords(CArchive& ar);
    void SerializeKeyedOutlines(CXArchive& ar);

    std::vector<std::unique_ptr<CVectorLine>> m_SpliceLines;
    std::vector<DirectionEnds> m_DirectionEnds;
    std::vector<SpliceConnect> m_SpliceConnects;
    std::vector<std::vector<EdgeBin>> m_EdgeBins;
    /// The geometry stamp at which the bins were built; the stamp moves whenever the wireframe is recomputed.
    std::uint32_t m_nEdgeBinsKey = 0;
    std::uint32_t m_nGeometryStamp = 1;
};

} // namespace corvantia
