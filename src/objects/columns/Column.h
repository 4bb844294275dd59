#pragma once

#include "objects/core/DecorativeOutput.h"
#include "objects/core/Outlines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CPrjDefaults;
class CCol1Piece;
class CSGTransformation;
class COutlineGroup;
class CColumn1;
class CColumn2;
struct CornerCuts;
struct ContourPoint;

/// Bits of `CColumn::m_nCornerFlags`: which corner treatments run before a column is generated.
namespace CornerFlag {
inline constexpr int kCap = 0x1;
inline constexpr int kMiterType1 = 0x2;
inline constexpr int kSmooth = 0x4;
inline constexpr int kMiterType2 = 0x8;
inline constexpr int kAnyTreatment = kCap | kMiterType1 | kSmooth | kMiterType2;
} // namespace CornerFlag

/// The rail that receives the next digitised point of a column (`COutlines::m_nDigitizeRail`).
namespace ColumnRail {
inline constexpr int kFirst = 7;
inline constexpr int kSecond = 8;
} // namespace ColumnRail

/// Point kinds that only columns give their rails.
namespace ColumnPointKind {
/// The column is cut into pieces after a point of this kind.
inline constexpr int kSplitMark = 9;
/// A corner that the single-line rail builder inserts.
inline constexpr int kInsertedCorner = 10;
} // namespace ColumnPointKind

/// Built-in texts of column editing.
namespace ColumnText {
inline constexpr int kSplitColumn2 = 36339;
inline constexpr int kSplitColumn1 = 36340;
} // namespace ColumnText

/// A satin column: an outline given as two rails of digitised points, stitched across from one rail to the
/// other. It keeps its own entry and exit points and the settings of its corner treatments. The column
/// kinds differ in how the user digitises the rails and how the rails become the arrays the generator reads.
class CColumn : public COutlines, public IDecorationStore {
public:
    std::vector<std::unique_ptr<CDecorativeObjects>>& Decorations() override { return m_DecorativeObjects; }
    /// Inlays the outlines of the library's pattern fill of that name (category "Patterns") inside the column,
    /// in place of an earlier pattern's and where that lay, and stitches again. False when there is none.
    bool ApplyPattern(const std::string& name);
    /// Gives a column without decorative handles a frame for its pattern around its centre: as long as the
    /// pattern's base length and as wide as its height at the width percentage (the spacing without a pattern),
    /// half that and moved by it for a custom edge fill.
    void CreateDecorativeHandles();
    /// Before a custom column is generated: makes its handles, or gives them their setting, and takes the size
    /// the user gave them as the pattern's spacing, length and percentages. Without decorative parameters the
    /// handles are given up (kept while they hold inlaid outlines).
    void UpdateDecorativeHandles();
    /// The frame that files written for older versions kept as stitch values: the handles set to the stitch
    /// length along and the spacing across.
    void FitDecorativeHandlesToStitchValues();
    static constexpr int CurrentSchema = 7;
    /// A coordinate of this value in both axes marks an entry or exit point as not set.
    static constexpr double kUnsetCoordinate = 32000.0;
    static constexpr short kExitPointType = 32;
    static constexpr short kEntryPointType = 31;

    CColumn();
    /// The constructor of the column kinds: the type code and the project defaults (may be null).
    CColumn(int objectType, const CPrjDefaults* defaults);
    ~CColumn() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    /// Besides the base's exchange, the corner switches, angles, overlaps and the longest cap stitch travel with
    /// the style's corner record, which the corners page edits and keyed archives keep.
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    bool Equals(const CXObject& other) const override;

    /// Fills the column's stitch values and corner settings from the project defaults; with applyStyle the
    /// defaults' current style is applied as well. Null defaults change nothing.
    void InitFromPrjDefaults(const CPrjDefaults* defaults, bool applyStyle);
    /// Writes the column's values where new columns take them from: the project's column values, the density
    /// into the member of the column's stitch kind, and the corner switches of the kinds that take them.
    void StoreColumnValues(CPrjDefaults& defaults) const;
    /// Takes another column's style record, column values and corner settings, then the settings every object
    /// copies.
    void CopySettingsFrom(const COutlines& source) override;

    int IsColumnObject() const override { return 1; }
    /// Set by the closed flag, or by two rails of at least four points that each end on their first point.
    int IsClosed() const override;
    int IsColumnOrFill() const override { return 1; }
    virtual int IsColumn() const { return 1; }
    int IsCutIntoPieces() const { return m_bCutIntoPieces; }

    DigitizePoint* GetEntryPointPtr() override { return &m_EntryPoint; }
    DigitizePoint* GetExitPointPtr() override { return &m_ExitPoint; }
    void SetEntryPoint(const CPoint2D& position) { m_EntryPoint.SetPoint(position); }
    void SetExitPoint(const CPoint2D& position) { m_ExitPoint.SetPoint(position); }
    void OffsetEntryPoint(int dx, int dy);
    void OffsetExitPoint(int dx, int dy);
    static bool IsSet(const DigitizePoint& point);
    /// The entry and exit are kept where they were digitised and sewn, marked and pressed where the placement
    /// puts them, as the rails are.
    const CAffineTransformation* GetEntryExitPlacement() const override { return GetTransformation(); }
    /// One of the four rail ends (1 start of rail one, 2 end of rail two, 3 start of rail two, 4 end of rail
    /// one) into `point`; a negative selector answers the number of the end at `point`. 0 when a rail is empty.
    int GetEndPoint(int selector, CPoint2D& point) const;
    DigitizePoint* GetFirstPoint() override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    /// The column's own points by identity, then those of its decorative handles.
    void GetPointIdList(std::vector<DigitizePoint*>& list) const override;
    /// Drops a handle left over at the end of either rail.
    void ReduceOutlinePoints() override;
    /// After a point's kind changed: the decorative handles' outlines are asked first, then the line of a single
    /// line, or the first rail and then the second. A list the caller names is worked on as given.
    int UpdateNodeHandles(DigitizePoint* point, int oldKind, DigitizePointList* list) override;
    int GetOutlineCount(int flags) override;
    int GetEditFlags() const override { return 5; }
    std::uint64_t GetCapabilities() const override;
    /// Counts as a column, or as a column fill when sewn with the fill stitch or when no column counter is given.
    void AddStitchCounts(const StitchCounters& counters) override;

    /// Mean of the distances between the first and between the last points of the two rail arrays.
    double GetMeanEndWidth() const;

    void GenerateStitches(int reason) override;
    /// The column's condensed records: its stitch settings around its outline points.
    int GetColumnOutline(CondensedList& list) override;
    /// The outline points alone, in the form of the column kind; 2 when a rail is too short to write.
    virtual int WriteCondensedOutline(CondensedList& list);
    /// The objects that stitch the column when its entry or exit lies inside it: walks under the satin from the
    /// entry and from the exit and the column pieces that end at the exit, in sewing order. With `walkOnly` only
    /// the walk from the entry. Pieces too short to stitch are left out.
    void SplitAtEntryExit(std::vector<std::unique_ptr<COutlines>>& out, bool walkOnly) const;
    /// Recomputes the rail arrays from the rail lists.
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;

    // Digitised columns
    /// Closes the column when both rails end within half a millimetre of where they began.
    virtual int OnCloseOutline();
    /// Closes both rails on request; `smooth` is handed to the rail closing.
    virtual int FinishOutline(int smooth);
    /// Takes back the newest click inside the creation loop; 0 when nothing is left.
    virtual int TakeBackPoint();

    // Outlines digitised inside the decorative handles
    /// Point kinds that start a further outline inside the decorative handles rather than go to a rail.
    static bool IsHandlePointKind(int kind);
    /// A digitised point: a decorative-handle point starts a new outline inside the decorative handles (made
    /// first when the column has none), and while such an outline is being digitised every point goes to it;
    /// other points are appended to the rail that takes the next click.
    void AddManualPoint(const DigitizePoint& point) override;
    /// The outline of the decorative handles that is being digitised; null when there is none.
    CCmplxFillOutline* HandleOutlineBeingDigitized() const;
    /// Gives up the outlines inside the decorative handles, and the digitising of one; the outlines they held
    /// stay with the handles. Answers whether any went.
    int DissolveHandleOutlines();
    /// Entry on the first rail's first point and exit on the second rail's end (with `exitOnFirstRail`, on
    /// the first rail's), as a new column starts.
    void ResetEntryExitPoints(bool exitOnFirstRail = false);
    /// Whether the two rails pair up point for point, control points travelling with the point after them.
    int RailsPairUp() const;
    /// A two-rail column with this column's points, colours, direction points and settings.
    std::unique_ptr<CColumn2> ConvertToColumn2(const CPrjDefaults* defaults) const;
    /// The same as a point-pair column; only meaningful when the rails pair up.
    std::unique_ptr<CColumn1> ConvertToColumn1(const CPrjDefaults* defaults) const;

    // Corners and pieces
    /// Treats the corners of the two rail copies before generation and cuts the column into pieces there.
    virtual void PrepareRails(DigitizePtArray& rail1, DigitizePtArray& rail2);
    /// The pieces of the last corner treatment; empty when the column is stitched whole.
    const std::vector<std::unique_ptr<CCol1Piece>>& GetPieces() const { return m_pPieces; }

    // Geometry
    /// The fill underlay of the style's underlay layers of the fill type: the column unrolled into a straight
    /// strip as wide as the column at every place, inset by each layer's margin, filled at the layer's angle,
    /// spacing and stitch length and carried back between the rails. It runs from the entry point to `end`, or
    /// back to the entry without one. Replaces the stitches; with an empty rail nothing changes.
    void GenerateFillUnderlay(const CPoint2D* end);
    /// Vector art of the column: one vector fill of the first rail forwards and the second backwards, or for a
    /// point-pair column that folds over itself one per stretch between its folds, with the points' curve
    /// handles. The last point of each rail list becomes a corner. Answers 1.
    int ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created) override;
    /// The same outlines written to the path target, filled in the column's colour; the writer's answer for the
    /// last one.
    int ConvertToVectorObjects(const OutlinePathTarget& target) override;

    /// Signed area of the outline (first rail forwards, second rail backwards); positive counter-clockwise.
    virtual double GetColumnArea(int unused) const;
    /// The 75th-percentile width of the column, sampled every two units; `count` receives the samples.
    double GetAverageWidth(int* count) const;
    /// The nearest distance of a point to the rails of `column` (this one when null), or with `position` the
    /// point's relative arc position on the nearer rail.
    double DistanceToRail(const CPoint2D& point, const CColumn* column, bool firstRailOnly, bool position) const;
    virtual int HasDirectionPoints() const { return m_bHasDirectionPoints; }
    /// The points in the order that a list of the object's points shows them: the rails or the line, the points
    /// of the decorative handles, then the entry and exit. Kinds that are not digitised list nothing.
    virtual std::vector<const DigitizePoint*> ConvertToOutline();
    /// The point list an editor works on: 2 the first rail, 4 the second; null for any other kind.
    virtual DigitizePointList* GetEditList(int kind);
    /// Also takes another column's corner treatment and makes the decorative parameters equal to the source's.
    void CopyParamsFrom(const COutlines& source) override;
    /// Gives a point-pair column one direction line at the start of each inner section, and marks the
    /// direction lines of any column as made.
    void InitDirectionPoints();
    /// Removes every direction line and its handles; with `off` the column has no direction points afterwards,
    /// otherwise it has them, with no lines yet.
    void ClearDirectionPoints(bool off);
    /// Inserts the direction lines into the freshly computed rail arrays as pairs of corresponding vertices, and
    /// puts the handles of their ends there. Records whose sections no longer exist are dropped.
    virtual void ApplyDirectionPoints();
    /// Dragging the handle of a direction line's end moves that end along its rail, no further than the
    /// neighbouring lines' ends; other points move as digitised points do.
    void OffsetPoint(DigitizePoint* point, double dx, double dy) override;
    void MoveDirectionHandle(DigitizePoint& handle, const CPoint2D& offset);
    /// Adds a line across the column where a click meets a rail, at the same section and fraction on both
    /// rails; false when the click is too far from the rails or too close to a digitised point.
    bool AddDirectionPointAt(int zoom, const CPoint2D& position);
    /// Adds a line at each pair of crossings of a drawn line with the rails, removing lines it would cross.
    bool InsertDirectionLineAt(const CPoint2D& start, const CPoint2D& end);
    /// The press on a selected column. The object core's handle test comes first; in direction editing a left
    /// press that it leaves (or that only cleared the point selection) draws a line from the press, and each pair
    /// of the line's crossings with the rails becomes a direction line. The column is then sewn again along its
    /// lines (45303); a line that adds none, or a cancelled one, changes nothing (45313).
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    /// Takes the direction lines of another column, which builds its default lines first when it has none.
    void CopyDirectionPoints(CColumn& source);
    /// Keeps the lines at their places along the rails when the digitised key point `key` was inserted or is
    /// about to be deleted on the given side (0 both rails, 1 the first, 2 the second).
    virtual void AdjustDirectionPoints(int key, bool inserted, int side);
    /// Draws every direction line across the column in blue, dotted when `highlight`; otherwise the handles of
    /// its ends first. Highlighted lines are drawn only when the lines were made and no other `object` is named.
    void DrawDirectionPoints(COutlineDrawParams& params, const COutlines* object, bool highlight,
        const CGeneralTransformation* transformation);
    /// A stored position (the entry or exit point, for one) placed under the object's transformation.
    CPoint2D Placed(const DigitizePoint& point) const;
    /// Both rails as lines with the handles of their curve points; the view marks the rails' points itself.
    void DrawRails(COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation);
    /// What the document's edit mode shows of a selected digitised column (direction lines, stitch markers, entry
    /// and exit), then its decorative handles and its direction lines' own handles.
    void DrawModeHandles(COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation);
    /// In decorative editing of sequin decorations: makes the decorative handles when there are none and lays
    /// out the pieces the decorations are edited on, once.
    void PrepareSequinEditing(const COutlineDrawParams& params);
    /// The handles of the direction lines' ends, two per line in line order (first rail, then second).
    const std::vector<std::unique_ptr<DigitizePoint>>& DirectionHandles() const { return m_directionHandles; }
    /// The handles of the direction lines' ends, which direction editing offers first.
    void GetRailLists(std::vector<DigitizePoint*>& list) const override;
    /// Removes the direction lines with a selected end, and then the attached lines that the selection names.
    /// Answers 1 when anything went; the selection is then emptied of what went.
    int DeleteSelectedInAttached(std::vector<DigitizePoint*>& selection) override;
    /// While the document edits stitches, selects the stitches inside the rectangle (left and bottom edges
    /// inside); answers the view hint of a selection made or cleared.
    int HitTestVector(COru4DocInterface* document, const CRect2D& rect) override;
    /// In point editing the rail points whose rounded positions lie inside the rectangle (left and bottom edges
    /// inside) replace the selection, the first rail's before the second's; in stitch editing the stitches are
    /// selected as above.
    int HitTestVector(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect) override;
    /// Adds the rail points, or in stitch editing the stitches, that lie in the region to the selection.
    int SelectInRegion(EditContext& context, const CRegion2D& region) override;
    /// The outline as one polygon of whole-unit vertices, filled by winding: the first rail, then the second rail
    /// backwards. None while the rails bound no area.
    std::unique_ptr<CRegion2D> CreateRegion() const override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;

    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    /// The stitch objects' quick rectangle.
    int GetBoundingRectQuick(CRect2D& rect, COru4DocInterface* document) override
    {
        return GetStitchObjectQuickRect(rect, document);
    }
    /// The rectangle to redraw around the column: its bounds, its points and the marks of its entry and exit.
    int GetFullBoundingRect(CRect2D& rect) override;

    DigitizePoint m_ExitPoint;
    DigitizePoint m_EntryPoint;
    int m_nCornerFlags = 0;
    CRect2D m_rcBounds;
    float m_fCornerAngleA = 75.0f;
    int m_nCornerCutLength = 20;
    float m_fCornerAngleB = 45.0f;
    int m_nCornerOffset = 3;
    int m_nCornerMaxSpan = 127;
    /// Decorations laid on the stitches, in the order they were made; owned.
    std::vector<std::unique_ptr<CDecorativeObjects>> m_DecorativeObjects;

protected:
    /// Lays the kept decorations on the stitches again, as the user placed them.
    void ReLayDecorations();
    void SerializeDecorations(CArchive& ar);
    void SerializeKeyedDecorations(CXArchive& ar);
    /// Adds the inlaid pattern outlines, carried into the straightened column, to the group that edge-fills it.
    void AddInlaidOutlines(COutlineGroup& group, double width, double height) const;
    /// A column in sequin mode takes the sequin its style names from the pattern library.
    void RenewSequinObject();
    /// The extra colours follow the effects: none without effects; a multi-colour profile starts its list with
    /// the object's own colour.
    void KeepEffectColours();
    /// Lettering held by the decorative handles goes, with the points that were numbered for it.
    void DropHandlesLettering();
    /// Finishes a full bounding rectangle: room for the entry and exit marks, which are drawn larger than the
    /// points, a margin around an empty rectangle and, while stitches are edited, the editing margin.
    void AddMarkAndEditingRoom(CRect2D& rect) const;
    /// The schema of the archive's object when loading, the class schema when storing.
    std::uint32_t GetArchiveSchema(CArchive& ar) const;
    /// The base part of the binary archive; answers the column's schema (0xFFFF: nothing written).
    std::uint32_t SerializeBase(CArchive& ar);
    /// Whether a loaded digitised column recomputes its rail arrays before its points are read as curves, or
    /// goes on with the arrays as they are.
    enum class LoadedRails { kRecompute, kAsStored };
    /// The archive of the digitised column kinds, whose own class record is given.
    void SerializeDigitized(CArchive& ar, const CRuntimeClass& own, LoadedRails rails);
    /// The rail arrays of a column just read, with its direction lines laid into them.
    void RecalculateLoadedRails();
    /// The column as a file would give it back, when that differs from the column itself: rails of plain points
    /// are read as curves. Kept until the column is stored again, so that no object the archive has written
    /// goes while the archive may still refer to it.
    CColumn* StoredForm(const CArchive& ar);
    /// Recomputes both rail arrays, closing the rails for the computation when the column is closed, and places
    /// them under the object's transformation.
    void RecalculateRails();
    /// After the rails of a digitised column are recomputed: its attached lines and its decorative handles follow
    /// them, and a full recomputation lays the direction lines into the rail arrays again.
    void RefreshRailDependents(int kind);
    /// Moves the decorations placed by hand by a shift, and sews them again where they now lie.
    void ShiftDecorations(const CAffineTransformation& shift);
    /// The rail that receives the next point, and the other one.
    DigitizePointList& ActiveRail() { return m_nDigitizeRail == ColumnRail::kSecond ? m_rail2Points : m_rail1Points; }
    /// Hands a point to the handle outline being digitised, beginning one for a decorative-handle point; false,
    /// taking nothing, for another point while no handle outline is being digitised.
    bool AddHandleOutlinePoint(const CPoint2D& position, int kind);
    /// Closing on request while an outline of the decorative handles is being digitised closes that outline and
    /// ends its digitising, leaving the rails as they are. False when none is being digitised.
    bool FinishHandleOutline(int smooth);
    /// Takes back the newest point of the handle outline being digitised. An outline left without points goes,
    /// and the decorative handles with it when they were made for it and hold nothing else. False when no handle
    /// outline is being digitised.
    bool TakeBackHandleOutlinePoint();
    /// Removes the newest point of a rail the way taking back a click does: only its Bezier handle when it has
    /// one (the point turns into a cusp), else the point and a control point just before it.
    void TakeBackLastPoint(DigitizePointList& rail);
    /// Copies a point with copies of its Bezier handles to the end of `rail` of `target`.
    DigitizePoint* CopyPointTo(
        CColumn& target, DigitizePointList& rail, const DigitizePoint& point, bool inHandle, bool outHandle) const;
    void CopyColorsTo(COutlines& target) const;
    /// Gives a new column copies of the rails, colours, closing, direction points and settings.
    void CopyColumnTo(CColumn& column) const;
    /// Draws the two rail arrays scaled by the zoom percentage.
    void DrawRailArrays(Surface& surface, int zoom) const;
    /// Moves a rail's last point the given distance towards the point before it.
    static void PullBackLastPoint(DigitizePointList& rail, double distance);
    /// Fills a column of the edge fill kinds: the column is straightened into a rectangle as long as its rails'
    /// mean and as wide as its end rungs' mean, the fill engine fills that with the column's style, and every
    /// stitch is carried back between the rails. Replaces the stitches.
    void GenerateEdgeFill(bool layDecorations);
    /// Prepares the style record for a generation: the advanced fill settings, the width it measures, and the
    /// underlays and fill that the style chooses by width, which the column keeps.
    /// The copy of the style's blocks that one older layout kept in the column part.
    void SerializeStyleBlock(CArchive& ar);
    /// What a record of an older layout leaves to be worked out after loading.
    void AfterOlderLoad(std::uint32_t schema);
    void RebuildCustomDensityCurve();
    /// Decorations of the layouts before decorative objects: sequin settings and hand-placed decorations.
    void ConvertOlderDecorations();
    /// The size an older layout gives its hand-placed motif runs, from the column's decorative parameters.
    double OlderDecorationSize();
    /// A decoration set of the column's pattern with the motifs of an older run of motifs; none when it has none.
    std::unique_ptr<CDecorativeObjects> OlderMotifRun(COutlines& motifs);
    void PrepareStyleForGeneration();
    /// Takes the style's values back after choosing by width, keeping a custom pattern kind that the style cannot
    /// name while the style's stitch type has not changed.
    void TakeStyleBack();
    /// Whether the style asks for an underlay of the fill kind, which the column makes itself.
    bool MakesFillUnderlay() const;
    /// Lends the generator the spacing profile of the style's custom density, when it is on.
    void LendCustomDensity();
    /// The stitch effect that the style's effects type and the column's effect lines give; null for none.
    std::unique_ptr<CSGTransformation> CreateStitchEffect();
    /// Generates the satin on the column's rails, or through a stitch effect on the rails carried into its plain
    /// space, the stitches then carried back.
    void GenerateSatin(bool layPattern);
    /// After the rungs of a custom E stitch were sewn marked, gives the column its kind back and, when asked,
    /// lays its pattern or sequins along the marked rungs.
    void LayPatternOnMarkedRungs(bool layPattern);
    /// Runs the stitch generator, through the corner treatment and pieces when corner flags are set, on the
    /// given rails between the given entry and exit.
    void GenerateAlongRails(
        const DigitizePtArray& rail1, const DigitizePtArray& rail2, const CPoint2D& entry, const CPoint2D& exit);
    /// Generates the column piece by piece after its corners cut it.
    void GeneratePieces(const CPoint2D& entry, const CPoint2D& exit);
    /// Replaces the pieces by those that the split marks of the treated rails cut out.
    void CutIntoPieces(const DigitizePtArray& rail1, const DigitizePtArray& rail2, const CornerCuts& cuts);

    /// Whether there is a first rail to stitch from; an object without one keeps the stitches it has.
    virtual bool HasRails() const { return !m_rail1Points.empty(); }

    /// Where a kind offers a deletion to the direction lines attached to it: only while they are edited, or
    /// before its own points every time.
    enum class AttachedLines { kWhenEdited, kAlways };
    /// The steps of deleting the editor's selection that come before the column's own points: selected stitches
    /// in stitch editing, decorations whose handles are selected, the attached direction lines and the outlines
    /// inside the decorative handles. Answers the result when one of them decides it, nothing when the column's
    /// own points are next.
    std::optional<int> DeleteBeforeOwnPoints(
        COru4DocInterface* document, std::vector<DigitizePoint*>& selection, AttachedLines attached);
    /// Appends the handle points of the decorative handles and of the outlines inside them.
    void AppendHandlePoints(std::vector<const DigitizePoint*>& list) const;
    /// Deletes the decorations whose handles are selected and stitches again as the user placed the rest.
    bool DeleteSelectedDecorations(std::vector<DigitizePoint*>& selection);
    /// Deletes the stitches that the document has selected; the column keeps its stitches as edited.
    int DeleteSelectedStitches(COru4DocInterface& document);
    /// After the column's own points were deleted (`deleted` 1) it is stitched again on its new rails.
    int RegenerateAfter(int deleted);

    std::vector<std::unique_ptr<CCol1Piece>> m_pPieces;
    std::vector<std::unique_ptr<DigitizePoint>> m_directionHandles;
    /// Whether the rail arrays hold the direction lines' vertices, their digitised points negated: a drag
    /// recomputes the rails without them.
    bool m_bRailsHoldLines = false;
    /// The spacing profile lent to the generator while a custom density is on: x along the column in percent,
    /// y the spacing.
    DigitizePtArray m_customDensityPoints;

private:
    void ApplyColumnDefaults();
    /// What a new column takes from the defaults' style.
    void TakeDefaultStyle(const CPrjDefaults& defaults);
    /// The project's column values: stitch values, density by stitch kind, corner settings, pattern parameters.
    void TakeColumnValues(const CPrjDefaults& defaults);
    /// Offers the deletion to the outlines inside the decorative handles that hold a selected point.
    int DeleteHandleOutlinePoints(std::vector<DigitizePoint*>& selection);
    /// A new outline inside the decorative handles, which are made first when the column has none.
    void BeginHandleOutline();

    /// The outline of the decorative handles that digitised points go to; it belongs to the handles' tree.
    CCmplxFillOutline* m_pHandleOutline = nullptr;
    /// Set when the decorative handles were made for the outline being digitised.
    bool m_bHandlesMadeForDigitizing = false;
    /// The copy that `StoredForm` last wrote in the column's place.
    std::unique_ptr<COutlines> m_pStoredForm;
    void SerializeColumnValues(CArchive& ar, std::uint32_t schema);
    void SerializeDirectionRecords(CArchive& ar);
    void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema);
    void UpdateLegacyPullComp();
    void FillDefaultEnds();
    /// The outlines of the column's vector art, with the handles each point keeps; with `firstRailLengths`,
    /// how many of each outline's points come from the first rail.
    std::vector<std::vector<ContourPoint>> VectorArtOutlines(std::vector<std::size_t>* firstRailLengths = nullptr);

    int m_bCutIntoPieces = 0;
};

/// A column digitised as point pairs: the clicks alternate between the first and the second rail.
class CColumn1 : public CColumn {
public:
    static constexpr int CurrentSchema = 5;

    /// Made by the archive: the kind is known from the class.
    CColumn1();
    /// A new column from the project defaults, with their corner treatments.
    explicit CColumn1(const CPrjDefaults* defaults);
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    std::string GetKindName() const override { return "column.Column1"; }
    using CColumn::Serialize;
    void Serialize(CArchive& ar) override;

    /// Adds a point of the given kind to the rail whose turn it is and recomputes; kind 4 only recomputes.
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    /// The rails take turns: the segment being entered starts at the point last fixed on the other rail.
    const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const override;
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    int TakeBackPoint() override;
    DigitizePoint* GetLastPoint(DigitizePoint** outPoint) override;
    /// The point before the rubber point: on the partner rail while the second rail holds only it.
    DigitizePoint* GetRubberPrevious() const;
    /// Both rails as far as given, and the pair line from the partner rail's end to the cursor.
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom) override;
    /// Both rails, the line across each pair while points are edited or the column is shown selected, then
    /// what the edit mode shows, as the two-rail column draws it.
    void DrawEditHandles(COutlineDrawParams& params, const void* caller = nullptr,
        const CGeneralTransformation* transformation = nullptr) override;

    int OnCloseOutline() override;
    int FinishOutline(int smooth) override;
    /// Rail points in pair order, then the entry and exit points.
    int CollectPointLists(std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>& inner,
        std::vector<DigitizePoint*>& entryExit) override;
    /// The pairs in turn, first-rail point first.
    std::vector<const DigitizePoint*> ConvertToOutline() override;
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// The selected points' pairs go whole; a column keeps at least two pairs (a beep refuses more).
    int DeleteSelectedPairs(std::vector<DigitizePoint*>& selection);
    /// Splits at a selected pair: an open column gives a new column of the pairs from there on, a closed one
    /// opens there (the result is the column itself). Nothing, after telling the user, when the selection does
    /// not name one inner pair.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;

    /// Set when the rails arrived whole (loaded, or built from a shape) rather than click by click.
    int m_bRailsGiven = 0;

private:
    /// Points of both rails in pair order, as far as both rails have points.
    std::vector<DigitizePoint*> PairOrder() const;
    std::unique_ptr<COutlines> SplitOpen(std::size_t index);
    COutlines* SplitClosed(std::size_t index);
};

/// A column whose two sides are digitised one after the other; its points do not pair, its stitch
/// directions come from its direction lines.
class CColumn2 : public CColumn {
public:
    static constexpr int CurrentSchema = 5;

    CColumn2();
    explicit CColumn2(const CPrjDefaults* defaults);
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    std::string GetKindName() const override { return "column.Column2"; }
    using CColumn::Serialize;
    void Serialize(CArchive& ar) override;
    int IsColumn() const override { return HasDirectionPoints(); }

    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list) override;
    int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list) override;
    /// The segment being entered starts on the rail being digitised.
    const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const override;
    int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list) override;
    int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target) override;
    int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList) override;
    int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close) override;
    int TakeBackPoint() override;
    DigitizePoint* GetLastPoint(DigitizePoint** outPoint) override;
    DigitizePoint* GetRubberPrevious() const;
    /// Both rails as far as given; before the second rail starts, the line from the first rail's start to
    /// the cursor shows where it will begin.
    void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom) override;
    /// Both rails, then what the edit mode shows of the column.
    void DrawEditHandles(COutlineDrawParams& params, const void* caller = nullptr,
        const CGeneralTransformation* transformation = nullptr) override;

    int OnCloseOutline() override;
    int FinishOutline(int smooth) override;
    /// Both rails as lists, then the entry and exit points.
    int CollectPointLists(std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>& inner,
        std::vector<DigitizePoint*>& entryExit) override;
    /// Each rail after a marker of its rail kind; the entry and the exit each when set.
    std::vector<const DigitizePoint*> ConvertToOutline() override;
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;
    /// Deletes the selected points; each rail keeps at least two points (a beep refuses more).
    int DeleteSelectedRailPoints(std::vector<DigitizePoint*>& selection);
    /// Splits at two selected points, one on each rail, as the point-pair column does. Nothing, after telling
    /// the user, otherwise.
    SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection) override;

    int m_bRailsGiven = 0;

    /// The two rails one after the other.
    int WriteCondensedOutline(CondensedList& list) override;

protected:
    /// The constructor of the kinds built on two rails that report a type code of their own.
    explicit CColumn2(int objectType);

private:
    std::unique_ptr<COutlines> SplitOpen(DigitizePoint* first, DigitizePoint* second);
    COutlines* SplitClosed(DigitizePoint* first, DigitizePoint* second);
};

/// One piece of a column cut at its corners: a point-pair column of its own, with its column's stitch
/// values. Pieces live only in memory, owned by their column.
class CCol1Piece : public CColumn1 {
public:
    CCol1Piece();
    explicit CCol1Piece(const CColumn& owner);
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    /// Stitches the piece between its own entry and exit points, or its rail ends where they are not set.
    void GenerateStitches(int reason) override;

    /// The column that made the piece; not owned.
    const CColumn* m_pOwnerColumn = nullptr;
};

/// Makes the column kinds known by name to the class archive. Called once at start-up.
void RegisterColumnClasses();

} // namespace corvantia
