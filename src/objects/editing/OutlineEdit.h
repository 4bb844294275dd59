#pragma once

#include "geometry/points/Point2D.h"
#include "objects/core/EditHook.h"
#include "stitches/points/DigitizePoint.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CEditView;
class CExpandedPoint;
class CGeneralTransformation;
class COutlineGroup;
class COutlines;
class CVectorLine;
class COru4DocInterface;
class CRectTrackerExt;
class DigitizePointList;

/// The document's edit modes as the editing protocol reads them.
namespace EditMode {
inline constexpr int kWireframe = 1;
inline constexpr int kStitches = 3;
inline constexpr int kDecorativeHandles = 4;
inline constexpr int kStitchDirection = 7;
inline constexpr int kSpliceLines = 12;
} // namespace EditMode

/// The editing state that a view hands to an object with every mouse step: the view, the points selected for
/// editing (the last one being edited) and the document's edit mode. The edit mode is the document's while the
/// step runs: an object may change it, and the view hands the value that the step leaves back to the document.
struct EditContext {
    CEditView& view;
    std::vector<DigitizePoint*>& selection;
    int zoom = 100;
    int editMode = 1;
    /// Size of the point markers in pixels.
    int markerSize = 12;
    /// The modifier keys of the press, as bits of `InputModifier`.
    unsigned modifiers = 0;
    /// The document, or null where objects are edited without one.
    COru4DocInterface* document = nullptr;
    /// The tracker that shows the edited object's frame in the view, or null.
    CRectTrackerExt* tracker = nullptr;
    /// Bits an object keeps between steps of one edit (see `EditFlag`).
    unsigned flags = 0;
    /// The object through which dragged points move (its `AddPointAt`): an owner that edits its parts through
    /// their own editors names itself here; null is the editor's own object.
    COutlines* pointMover = nullptr;
    /// Where the press's button came up (design units), once a drag that followed the press has read its
    /// release; nothing that follows the press waits for the release again.
    std::optional<CPoint2D> releasedAt;
};

/// Follows the line that a press draws, as `TrackLine` does from the press to the next press or release. When a
/// drag before it has already read the press's release, no further input is read: the line ends where the button
/// came up, each end on the view's grid.
bool TrackPressLine(EditContext& context, CPoint2D& from, int button, CPoint2D& to);

/// Bits of `EditContext::flags`.
namespace EditFlag {
/// A drag in stitch direction editing is running.
inline constexpr unsigned kDirectionDrag = 2;
/// A splice end is being dragged in splice-line editing.
inline constexpr unsigned kSpliceDrag = 4;
/// Only classify the press: no drags or new lines are started.
inline constexpr unsigned kClassifyOnly = 8;
} // namespace EditFlag

/// Answers of the editor to hit tests and clicks. The codes travel to the view, which records undo and redraws by
/// them.
namespace EditResult {
inline constexpr int kNothing = 0;
inline constexpr int kWireframeChange = 45303;
inline constexpr int kStitchesChange = 45304;
/// The selected outlines inside the object changed.
inline constexpr int kSubSelectionChanged = 45313;
/// The object changed and its embedded objects were made again.
inline constexpr int kEmbeddedRegenerated = 45317;
/// An embedded object finished an edit: its owner makes its embedded objects again (and answers 45317).
inline constexpr int kEmbeddedEdited = 45319;
inline constexpr int kSelected = 45400;
inline constexpr int kDeselected = 45401;
inline constexpr int kOverPoint = 45402;
inline constexpr int kOverCurvePoint = 45403;
inline constexpr int kOverWidthPoint = 45404;
inline constexpr int kOverEntry = 45405;
inline constexpr int kOverExit = 45406;
inline constexpr int kOverDirectionPoint = 45407;
inline constexpr int kOverStitch = 45410;
inline constexpr int kOverLetteringHandle = 45411;
inline constexpr int kOverOrigin = 45412;
inline constexpr int kOverWireframeLine = 45701;

/// Whether a step answered something that ends the asking: anything but nothing and a plain hit.
inline bool IsDecisive(int result)
{
    return result != kNothing && result != kDeselected;
}
} // namespace EditResult

/// The editor through which the mouse edits the digitised points of one design object: hit tests on the point
/// markers, selection of points, drags of points and segments, and insertion of new points where a click meets
/// the outline.
class COutlineEdit {
public:
    /// What a hit test does with the point it finds.
    enum HitMode : int { Classify = 0, SelectOnly = 1, Toggle = 2, SelectedOnly = 3 };
    /// The button handler's mode of a Ctrl press: the segment under the press is reshaped, nothing inserted.
    static constexpr int kCtrlAction = 63;
    /// The part of the object that `FindHitPart` found.
    enum Part : int { PartNothing = 0, PartSegment = 2, PartInnerOutline = 8 };

    explicit COutlineEdit(COutlines& owner);
    virtual ~COutlineEdit();
    COutlineEdit(const COutlineEdit&) = delete;
    COutlineEdit& operator=(const COutlineEdit&) = delete;

    COutlines& Owner() const { return m_owner; }

    /// One editable list of digitised points with the computed outline drawn through it.
    struct EditablePart {
        DigitizePointList* points = nullptr;
        const DigitizePtArray* outline = nullptr;
        /// The object that holds the list: the owner, or the member of a group through which it is edited.
        COutlines* object = nullptr;
    };
    /// The owner's lists that the mouse edits: the main outline, or the two rails of a two-rail object; for an
    /// outline group, those of its members in order.
    std::vector<EditablePart> EditableParts() const;
    /// The lists in which `FindHitPart` looks for a segment, by the owner's kind and the edit mode.
    std::vector<EditablePart> HitSearchParts(int editMode) const;

    /// Whether a pointer position lies inside the marker of a point of the type at `at` (design units).
    static bool MarkerContains(
        int type, const CPoint2D& at, bool highlighted, int markerSize, int zoom, const CPoint2D& position);

    /// Finds the point under the pointer and acts on it by the mode; answers an edit result and the point.
    int HitTest(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles);
    /// Acts by the mode on the point found under the press at `position`.
    int ActOnHitPoint(
        EditContext& context, const CPoint2D& position, int mode, DigitizePoint* point, DigitizePoint** found);
    /// Which editable list has a segment under the pointer, with the two digitised points that bound it.
    int FindHitPart(const CPoint2D& position, EditContext& context, DigitizePoint** first, DigitizePoint** second);

    void ClearSelectedPoints(EditContext& context);
    void ClearSelectedPoints(std::vector<DigitizePoint*>& selection) { selection.clear(); }

    /// A word and two hooks that the editing tools leave with the editor of the object they work on.
    void SetValue(int value) { m_nValue = value; }
    int GetValue() const { return m_nValue; }
    void SetHandler(EditHook handler) { m_handler = std::move(handler); }
    const EditHook& GetHandler() const { return m_handler; }
    void SetCallback(EditHook callback) { m_callback = std::move(callback); }
    const EditHook& GetCallback() const { return m_callback; }
    /// The letter of the owner being edited, or null.
    void SetLetter(COutlines* letter) { m_pLetter = letter; }
    COutlines* GetLetter() const { return m_pLetter; }
    /// The fill through which the owner is being edited, or null. A point inserted into the owner leaves the
    /// fill's direction records where they lay on it.
    void SetGroup(COutlineGroup* group) { m_pGroup = group; }
    COutlineGroup* GetGroup() const { return m_pGroup; }
    void SelectPoint(EditContext& context, DigitizePoint* point);

    /// The stitch of the owner under the pointer in expanded editing, acted on by the mode as `ClickStitch`.
    int HitTestStitches(EditContext& context, const CPoint2D& position, int mode, CExpandedPoint** found);
    /// The hit-test modes applied to one stitch: selects, toggles or reports it; answers an edit result.
    int ClickStitch(
        EditContext& context, int mode, CExpandedPoint* stitch, CExpandedPoint** found, const CPoint2D& position);
    /// Inserts a stitch where a click meets a segment between two stitches: the right button (point type 3) makes
    /// a jump, the left a stitch. 2 when a stitch went in; when only reporting, 1 when a segment qualifies.
    int InsertStitch(EditContext& context, const CPoint2D& position, int pointType, bool reportOnly);
    /// Whether the pointer rested over one of the owner's stitches at the last classifying hit test.
    bool IsOverStitch() const { return m_bStitchHover; }
    bool StitchesMoved() const { return m_bStitchesMoved; }
    bool StitchInserted() const { return m_bStitchInserted; }
    bool StitchesChanged() const { return m_bStitchesChanged; }
    /// The kinds whose generated stitches the object keeps once they were edited by hand.
    static bool KeepsEditedStitches(int kind);

    /// A click of the left (point type 2) or right (3) button on the object: selects and drags points, drags a
    /// segment, or inserts a point where the click meets the outline. `kCtrlAction` only reshapes a segment.
    int OnButtonDown(
        EditContext& context, const CPoint2D& position, int pointType, int* selectionResult, DigitizePoint** newPoint);
    /// The edit query of a press that moved nothing: a drag away from the one selected point pulls a Bezier
    /// handle out of it; with expanded stitches a press on the one selected stitch turns it between a stitch and
    /// a jump. 1 when the object changed, else 0.
    int TrackPoint(EditContext& context, const CPoint2D& position);

    /// Follows the drag of a grabbed point, handle or segment until the button is released; 1 when something moved.
    int DragPoints(EditContext& context, const CPoint2D& position, DigitizePoint* grabbed, bool markDragged,
        DigitizePoint* first = nullptr, DigitizePoint* second = nullptr);

    /// The placement under which a point's mark is shown: the owner's for its entry and exit and, outside
    /// lettering, for the points of a placed fill's outlines and lines, of runs, single lines and vector lines,
    /// and of a column's rails and their handles; else null.
    const CAffineTransformation* MarkPlacementOf(const DigitizePoint* point) const;
    /// Where the point's mark is shown: where it is pressed, dragged and taken by a band.
    CPoint2D ShownAt(const DigitizePoint& point) const;
    /// The insertion of one point on a segment of a list.
    struct InsertRequest {
        CPoint2D position;
        int zoom = 100;
        DigitizePointList* points = nullptr;
        const DigitizePtArray* outline = nullptr;
        /// The object that holds the list; null is the owner.
        COutlines* object = nullptr;
        int pointType = 2;
        bool reportOnly = false;
        /// A path length along the outline at which the point goes, in place of the foot of the click.
        double fixedPosition = -1;
        bool nearEndsAllowed = false;
        /// The placement under which the outline shows the list's points, or null: the new point found on the
        /// outline is taken back into the list's own space before it is made.
        const CGeneralTransformation* placement = nullptr;
        /// The placement under which the outline itself is shown where it is computed unplaced, or null.
        const CGeneralTransformation* outlinePlacement = nullptr;
        /// Direction editing: segments past the last digitised point count, and the first near one answers; a
        /// column then gets a direction line at the position in place of a point in the list.
        bool direction = false;
        std::vector<DigitizePoint*>* selectionTarget = nullptr;
        DigitizePoint* newPoint = nullptr;
        int index = -1;
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
    };
    /// Whether the object's computed rails hold its digitised points with negated kinds: a column with direction
    /// lines keeps the lines' vertices as the positive kinds there.
    static bool StoresNegatedKinds(const COutlines& object);
    /// The object whose list holds the point: a member of the owner, or the owner itself.
    COutlines& ObjectOfPoint(const DigitizePoint* point) const;
    /// 1 when a segment was found and, unless only reporting, a point inserted on it.
    int InsertPointOnSegment(InsertRequest& request);
    /// Sets the placements under which a placed fill's outline or line, the holder of a list, shows its
    /// computed outline and its points.
    void PlaceRequest(const COutlines& holder, InsertRequest& request) const;
    /// 0 nothing, 1 a point inserted, 2 a point and its partner on the other rail. In direction editing a column
    /// pressed on a rail gets a direction line there instead (1). A fill takes no point itself: its outlines and
    /// lines take them through their own editors.
    int InsertPointAt(EditContext& context, const CPoint2D& position, int pointType, DigitizePoint** newPoint);

    bool EntryMoved() const { return m_bEntryMoved; }
    /// Whether `FindHitPart` found a segment of a complex fill's inner outline.
    bool FoundInnerOutline() const { return m_nPartFlag != 0; }
    bool ExitMoved() const { return m_bExitMoved; }

private:
    /// Whether the owner's stitches rather than its points are edited: in expanded editing, and always for an
    /// object made of stitches alone.
    bool EditsStitches(const EditContext& context) const;
    bool StitchMarkerContains(
        const EditContext& context, const CExpandedPoint& stitch, bool highlighted, const CPoint2D& position) const;
    /// A left press in expanded editing on a stitch: marks it when it is not marked and drags the marks.
    int PressOnStitch(EditContext& context, const CPoint2D& position);
    /// The sound of a point inserted by a click of the button that gives the point type.
    static void PlayInsertionSound(int pointType);
    /// Whether a step of a stitch drag to `at` is applied; gives the owner its hand-edited stitch state.
    bool StitchDragApplies(const EditContext& context, const CPoint2D& at, const CPoint2D& press);
    /// Whether dragging the point must first ask the owner to let go of stitches edited by hand.
    bool NeedsConsentToMove(const DigitizePoint& grabbed) const;
    /// Moves the selected stitches by the pointer's way since the last step.
    void DragStitches(EditContext& context, const CPoint2D& position);
    /// The candidates of the hit test by the owner's kind and the edit mode, tried in order.
    int HitTestCandidates(
        EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles);
    int HitTestPointLists(
        EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles);
    int HitTestSpecialPoints(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found);
    /// Points hit as special points: on their marker alone; a selecting mode makes the point the only selection
    /// and any other mode answers its code.
    int HitTestSpecial(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found,
        const std::vector<DigitizePoint*>& points);
    /// A complex fill's candidates: its own lists, then its entry, exit and direction once it has all four, then
    /// the points of its inner outline and guide line as special points.
    int HitTestComplexFill(
        EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found, bool skipHandles);
    /// The points of a list tried as the hit test tries the points of the object's lists.
    int HitTestListed(EditContext& context, const CPoint2D& position, int mode, DigitizePoint** found,
        const std::vector<DigitizePoint*>& points);
    /// The points that are hit without the pre-filter, in the order they are tried; absent ones are null.
    std::array<DigitizePoint*, 4> SpecialPoints() const;
    /// A position where the point's mark is shown, taken into the space in which the point is kept.
    CPoint2D OwnSpaceOf(const DigitizePoint& point, const CPoint2D& shown) const;
    /// For a width point of a single line the other width point; null otherwise.
    DigitizePoint* OtherWidthPoint(const DigitizePoint* point) const;
    /// The point from which an Alt drag of `grabbed` (kept by `holder`) measures its angle: the node of a handle,
    /// the point that a complex fill or a split outline names, the other width point of a single line, else the
    /// point before it in its list, or after it for the first; null when there is none.
    DigitizePoint* AltReferencePoint(COutlines& holder, DigitizePoint* grabbed, DigitizePoint* node) const;
    /// Moves the selected points (or reshapes the grabbed segment) so that the reference follows the pointer.
    void MoveDraggedPoints(
        const EditContext& context, const CPoint2D& position, DigitizePoint* grabbed, const CPoint2D& reference);
    void ReshapeSegment(
        DigitizePoint& first, DigitizePoint& second, const CPoint2D& target, double t, const CPoint2D& thirdDerivative);
    /// Makes a straight segment a Bezier segment, or a Bezier one straight; handles taken off leave `picked`.
    void ToggleSegmentCurve(DigitizePoint& first, DigitizePoint& second, std::vector<DigitizePoint*>& picked);
    /// Follows the pull from a point until the button is released; true when a handle came out of it.
    bool PullHandle(EditContext& context, DigitizePointList& list, COutlines& holder, DigitizePoint& point);
    /// Toggles the one selected stitch of an expanded-stitch object between a stitch and a jump.
    int ToggleSelectedStitch(EditContext& context);
    /// Puts the partner of the point that went into one rail after its digitised point `index`, in the column's
    /// own space, at the same fraction of the other rail's matching segment; `targetRail` names the rail that
    /// receives the partner.
    void InsertRailPartner(int index, int targetRail, int pointType);
    /// The placement under which the owner's rails are shown: the edited letter's, else the owner's own; null
    /// when the points are shown where they are kept.
    const CGeneralTransformation* RailPlacement() const;
    /// The lists that a click inserts into, in the order they are tried: the owner's own lists, and for a complex
    /// fill its inner outline and its first guide line after them.
    std::vector<EditablePart> InsertionParts() const;
    /// A complex fill's inner outline and first guide line, as far as they take edits; none for other kinds.
    std::vector<EditablePart> FillOutlineParts() const;
    /// Whether a segment of the list lies under the press, with the two digitised points that bound it.
    bool SegmentUnder(const EditablePart& part, const CPoint2D& position, int zoom, bool direction,
        DigitizePoint** first, DigitizePoint** second);
    /// Inserts the point into the first of the lists whose segment lies under the press (see `InsertPointAt`).
    int InsertIntoParts(EditContext& context, const std::vector<EditablePart>& parts, const CPoint2D& position,
        int pointType, DigitizePoint** newPoint);
    /// A line's own list first, then its side paths, each searched with the line's two ends at its head and tail.
    int InsertIntoVectorLine(
        CVectorLine& line, EditContext& context, const CPoint2D& position, int pointType, DigitizePoint** newPoint);
    /// The press of direction editing on a column: a direction line where the press meets a rail; 1 when one
    /// was added.
    int InsertDirectionPoint(EditContext& context, const CPoint2D& position, int pointType);
    /// The column's own direction-line insertion for a request that found its segment.
    static int InsertColumnDirection(InsertRequest& request, COutlines& target);
    /// Keeps a column's direction lines at their places along the rails after the digitised point `key` went
    /// into a rail (the first one when `firstRail`).
    void KeepDirectionLines(int key, bool firstRail);
    void FinishEdit(int result);

    COutlines& m_owner;
    int m_nValue = 0;
    EditHook m_handler;
    EditHook m_callback;
    COutlines* m_pLetter = nullptr;
    COutlineGroup* m_pGroup = nullptr;
    int m_nPartFlag = 0;
    bool m_bExitMoved = false;
    bool m_bEntryMoved = false;
    bool m_bStitchHover = false;
    bool m_bStitchesMoved = false;
    bool m_bStitchInserted = false;
    bool m_bStitchesChanged = false;
    /// The stitch a drag grabbed in expanded editing, and where the pointer was at the last step of that drag.
    CExpandedPoint* m_pPressedStitch = nullptr;
    CPoint2D m_lastStitchDrag;
    /// Points closer than this to a segment's ends are not inserted by a click, in design units.
    double m_dMinimumGap = 1.0;
};

} // namespace corvantia
