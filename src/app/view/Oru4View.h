#pragma once

#include "app/view/InputKinds.h"
#include "app/view/ViewMapping.h"
#include "document/DocumentObserver.h"
#include "document/StepAndRepeat.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditView.h"
#include "objects/editing/RectTrackerExt.h"
#include "platform/time/Clock.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QAction;
class QMenu;

namespace corvantia {

/// The fill types of the view's commands.
namespace FillType {
inline constexpr int kStandard = 0;
inline constexpr int kSatin = 1;
inline constexpr int kHole = 4;
inline constexpr int kSplit = 5;
} // namespace FillType

class CCustom;
class CCrosshairCursor;
class CDesignDrawPass;
enum class ViewCursor;
class CExpandedPoint;
class CEdgeSnapTracer;
class CImage;
class CLetter;
class CLettering;
class CVectorDigitizingWizard;
struct WizardMenuEntry;
class COutlineDrawParams;
class CRuler;
class CSlowDrawDialogBar;
class CRulerSplitterWnd;
class COutlineEdit;
class DigitizePoint;
struct DrawnMarks;
class InputSource;
class QtInputSource;
struct EditContext;
class COru4Doc;
class QtSurface;
class CViewGlWindow;
class CViewRenderer;
class CRedrawSpeed;
class Surface;

/// The scrolling window in which a design document is shown and edited.
///
/// The view keeps a retained picture of its client area. Invalidating an area only records it as dirty; the
/// design is drawn into the picture in budgeted steps from idle time, so that a large design never holds up input.
/// A pass covers the dirty area it started with; a new dirty area that covers the running pass restarts it, and
/// any other waits for the next pass. Painting the window copies the picture and draws the overlays above it.
class COru4View : public QAbstractScrollArea, public COru4ViewInterface, public CDocumentObserver, public CEditView {
    Q_OBJECT
public:
    /// Stitches per step while idle, while the frame forces steps, and while the redraw delay slows drawing.
    static constexpr int kIdleBudget = 50;
    static constexpr int kForcedBudget = 100;
    static constexpr int kDelayedBudget = 3;
    static constexpr int kDefaultActualSizeZoom = 100;
    /// The digitizing cursor styles: the class cursor, and the crosshair across the window.
    static constexpr int kDefaultCursorStyle = 4;
    static constexpr int kCrosshairCursorStyle = 5;

    explicit COru4View(COru4Doc& document, QWidget* parent = nullptr);
    ~COru4View() override;

    COru4Doc& Document() const { return m_document; }
    const CViewMapping& Mapping() const { return m_mapping; }

    // COru4ViewInterface
    void ShowSizeStatus(const std::string& text, int mode) override;
    /// The input mode, or while the wizard's sequencing tool is on that tool, whose numbers the objects show.
    int GetInputMode() const override;
    COru4DocInterface* GetDocument() const override;
    /// The step of the running outline tool; 0 without one.
    int GetElementKind() const override;
    /// Takes the current-stitch marker off the stitch before the document's current stitch changes.
    void EraseStitchHighlight(const CExpandedPoint& stitch) override;
    /// Marks the last stitch of the object, or with `previous` of the object sewn before it, while the view paints
    /// what lies over the stitches; nothing in stitch editing, nor for the object before while objects are input.
    void EndDraw(COutlines* object, int previous) override;

    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    // CEditView
    int GetZoomPercent() const override { return m_mapping.Zoom(); }
    CPoint2D DesignFromDevice(double x, double y) const override;
    void DeviceFromDesign(const CPoint2D& point, double& x, double& y) const override;
    InputSource* BeginTracking() override;
    void EndTracking() override;
    void ShowFeedback() override;
    void ShowStatusText(const std::string& text) override;
    /// Lays the main window's status bar out for the widest cursor readout, with its length and angle when asked.
    void SetMessageBarText(bool withLength) override;
    /// The document's grid: its snap steps through the grid's origin, and whether points snap to it.
    EditGrid GetGrid() const override;
    double ConstraintStepDegrees() const override;
    bool GetClientSize(int& width, int& height) const override;
    void ShowLineFeedback(bool shown, const CPoint2D& from, const CPoint2D& to) override;
    void ShowOutlineFeedback(const std::vector<CPoint2D>& outline) override;
    bool ShowCrosshair3d(const CPoint2D* at) override;
    /// Scrolls three lines at a time towards the side the pointer has left, at the pace of "Options"/
    /// "AutoScrollSpeed", until the pointer comes back or the view can scroll no further that way.
    bool AutoScroll(double& x, double& y, bool testOnly) override;
    /// Milliseconds between two auto-scroll steps at a speed setting; a speed of 0 or less is the fastest.
    static int AutoScrollDelay(int speed);

    // Zoom and scrolling
    /// Sets the zoom, clamped to the view's range, keeping `centre` (design units) or else the design point at the
    /// middle of the window in the middle.
    void SetZoom(int percent, const CPoint2D* centre = nullptr);
    int ZoomIn() override;
    int ZoomOut() override;
    void ActualSize();
    /// Shows the whole design, its shown pictures and the shown hoop with a margin of 5 % on each side; Actual
    /// Size when there is none of them.
    void FitWindow();
    /// The rectangle Fit Window shows, in design units; false when there is nothing to show.
    bool GetFitRect(CRect2D& fit) const;
    /// Shows a design just opened: the project grows to hold it, and the view centres it at the actual-size zoom,
    /// or at 95 % of the zoom that fits it when "Options"/"OpenFileAt" asks for fitting.
    void OnDesignOpened();
    /// The zoom at which a design of these bounds opens when fitting is asked for.
    int FittedOpeningZoom(const CRect2D& bounds) const;
    /// Shows the selection (the whole design while the project is selected) with a margin of 10 % of its size
    /// on each side; nothing happens without a selection.
    void FitSelection();
    /// Scrolls the selection's centre (the design's without a selection) to the middle at the same zoom.
    void CenterSelection();
    /// Draws the whole view again from the design.
    void Redraw();
    /// Shows where the copies of a step and repeat will lie, as the paths of their stitches; none removes them.
    void SetStepRepeatPreview(const std::optional<StepRepeatLayout>& layout);
    const std::optional<StepRepeatLayout>& StepRepeatPreview() const { return m_stepRepeatPreview; }
    void PreviousView();
    /// Graphical Zoom In: arms (or disarms) the next left press to draw the rectangle to zoom to.
    void ToggleGraphicalZoom();
    bool IsGraphicalZoomArmed() const { return m_bGraphicalZoom; }
    void DisarmGraphicalZoom() { m_bGraphicalZoom = false; }
    /// Zooms to the band that the mouse draws from `from`, or one step in when it draws none.
    void GraphicalZoom(QPoint from);
    /// Zooms about a device rectangle's centre so that the rectangle fills the window; an empty one does nothing.
    void ZoomToDeviceRect(const QRect& rect);
    bool CanZoomIn() const { return m_mapping.Zoom() < m_mapping.MaxZoom(); }
    bool CanZoomOut() const { return CViewMapping::kMinZoom < m_mapping.Zoom(); }
    bool CanActualSize() const { return m_mapping.Zoom() != m_nActualSizeZoom; }
    bool CanPreviousView() const { return m_nPrevZoom != m_mapping.Zoom(); }
    /// The zoom that Actual Size shows; the commands learn whether it would change the view.
    void SetActualSizeZoom(int zoom)
    {
        m_nActualSizeZoom = zoom;
        InputStateChanged();
    }
    /// Scrolls a design point to the middle of the window, as far as the scroll range allows.
    void CentreOn(const CPoint2D& point);
    /// Zooms so that the design rectangle fills the window.
    void ZoomToRect(const CRect2D& rect) { ZoomToDesignRect(rect, 0); }
    /// The part of the design that the window shows, in design units.
    CRect2D VisibleDesignRect() const;
    /// Zooms one step in (`steps` > 0) or out about a device point, which keeps the design point under it.
    void ZoomAbout(QPoint device, int steps);

    // Drawing
    /// Marks a device rectangle for drawing; the whole client area when null.
    void InvalidateDevice(const QRect* rect);
    /// Marks a design rectangle for drawing, widened by a margin for markers and pens.
    void InvalidateDesignRect(const CRect2D& rect);
    /// The device area of the stitch objects that sew in palette entry `index`, widened for their pens; empty when
    /// none does. `skipHidden` leaves hidden objects out.
    QRect ColorBlockArea(int index, bool skipHidden);
    /// The palette entry whose blocks wait to be drawn alone over the picture, or -1.
    int PendingRedrawColor() const { return m_nRedrawColor; }
    /// The palette entry that the pass under way draws alone; -1 for a pass over every colour or no pass.
    int PassColor() const;
    /// The device rectangle of a design rectangle at the current zoom and scroll position.
    QRect DeviceRectOf(const CRect2D& rect) const;
    /// Scrolls the rectangle's centre to the middle of the window when none of it is visible.
    void EnsureVisible(const CRect2D& rect);
    /// One drawing step; true while more remains. `forced` steps draw a larger budget.
    bool OnDrawStep(bool forced);
    bool HasDrawingWork() const;
    /// Draws until nothing remains, as the idle loop would, and answers the number of steps.
    int DrawAll();
    /// The redraw delay 0..99: 0 draws at full speed, larger values skip idle calls between small steps.
    void SetRedrawDelay(int delay);
    int GetRedrawDelay() const { return m_nRedrawDelay; }
    /// Brings the redraw-speed panel to the front, or opens it.
    void ShowRedrawSpeed();
    CRedrawSpeed* RedrawSpeedPanel() const { return m_pRedrawSpeedDlg; }
    /// Runs "3D Settings" over the view's renderer, or over the stored settings while it has none; OK applies
    /// them, stores them and draws the view again.
    void Edit3dSettings();
    /// Runs "Slow Redraw Step Size" over the slow-redraw bar's step settings and keeps them on OK.
    void EditSlowRedrawSteps();
    /// Runs "Sequin" over the pattern library's sequin shapes; OK makes the chosen one the default sequin, keeps
    /// it in the settings and draws the view again.
    void EditSequinDefaults();
    /// While set, drawing steps run without a budget (a mouse handler is under way).
    void SetInputBusy(bool busy) { m_bInputBusy = busy; }
    /// The retained picture of the client area.
    const QImage& RetainedPicture() const;

    // Stitches in 3-D
    /// Shows the stitches as threads, through the OpenGL renderer when a context can be had and with shaded pens
    /// otherwise, or as plain lines; the document keeps the choice.
    void SetShow3D(bool show);
    bool Shows3D() const;
    /// Whether the picture on screen was last drawn with OpenGL in the window's own context.
    bool DrawsOnWindow() const { return m_bFrameOnWindow; }
    /// Whether a renderer draws the threads, on the window or off screen.
    bool HasRenderer() const { return m_pRenderer != nullptr; }
    /// The renderer whose frame the window shows, over which reversible marks are drawn; null while the window
    /// shows the retained picture.
    CViewRenderer* RendererOnWindow() const { return m_bFrameOnWindow ? m_pRenderer.get() : nullptr; }
    /// Marks were drawn over the frame on the window: it is shown again, and read back afresh when asked for.
    void FrameMarked();
    /// Called after every drawing step with the step's length in microseconds; for measurement.
    void SetStepObserver(std::function<void(long long)> observer) { m_stepObserver = std::move(observer); }

    // Slow redraw and the stitch position
    /// Begin Slow Redraw: the design is drawn again stitch by stitch at the slow-redraw bar's speed; while that
    /// runs, it ends and the rest is drawn at once.
    void ToggleSlowRedraw();
    bool IsSlowRedrawing() const { return m_slow.mode != SlowMode::Off; }
    /// The player's steps (`CSlowDrawDialogBar::StepKind`) by the bar's step settings: while the slow redraw runs
    /// they move it, otherwise they move the stitch position.
    void StepSlowRedraw(int kind);
    /// The bar's slider was moved: the stitch position, or the running slow redraw, goes there.
    void OnSlowPositionChosen();
    /// How many stitches of the design are shown: -1 all.
    int SlowStitchPosition() const { return m_slow.stitch; }
    /// The stitches of all designs, against which the bar's position is measured.
    int DesignStitchTotal() const;
    /// The stitches the stitch position counts: those of the selected elements while any is selected, else the
    /// design's.
    int CountedStitchTotal() const;
    /// Stitches drawn so far by the pass under way; -1 without a pass.
    long long PassDrawnStitches() const;

    // Input
    /// Makes the design object of an input kind from the document's project defaults; null for a kind that cannot
    /// be made. Without a factory no object can be digitized.
    using ObjectFactory = std::function<std::unique_ptr<COutlines>(int inputKind)>;
    void SetObjectFactory(ObjectFactory factory) { m_objectFactory = std::move(factory); }
    /// The kind of object that the next press in input mode starts; 0 selects and edits.
    void SetInputKind(int kind) { m_nInputKind = kind; }
    /// Chooses the kind of the objects to digitize and puts the document into input mode; new objects go after
    /// the selection.
    void StartInputMethod(int kind);
    /// Starts a walk of the walk type (normal, bean, decorative or jump): the project defaults take the type
    /// first. A decorative walk takes the library's first decorative stitch when the defaults name none.
    void StartWalkInput(int walkType);
    /// The walk type of the project defaults, which walks being input take.
    int InputWalkType() const;
    /// Whether the pattern library holds a decorative stitch for a decorative walk.
    static bool CanInputDecorativeWalk();
    /// The column and single-line kinds that were input last, which their tool-bar buttons start again.
    int LastColumnKind() const { return m_nLastColumnKind; }
    int LastSinglelineKind() const { return m_nLastSinglelineKind; }
    /// Previous Insert Tool: starts again the input method that was chosen before the current one; a walk comes
    /// back in bean or decorative stitches when it had them, else in normal stitches. Nothing without one.
    void StartPreviousInputMethod();
    /// The input method chosen before the current one; 0 for none.
    int PreviousInputKind() const { return m_nPrevInputKind; }
    /// The complex-fill input variants: the normal fill, the simple fill and the third variant.
    enum FillInputVariant { kNormalFill = 0, kSimpleFill = 1, kUnaFill = 2 };
    /// Starts complex-fill input in one of the variants.
    void StartFillInput(int variant);
    int GetFillInputVariant() const { return m_nFillInputVariant; }
    /// Whether the complex-fill input was started by voice or a tablet button (hint 45508) rather than a menu.
    bool IsAltFillInput() const { return m_bAltFillInput; }
    /// Leaves input for editing: an unfinished object is dropped and presses select and edit.
    void StartEditMode();
    /// Called whenever the input kind, the document's edit mode or the zoom changed, for the commands' checks.
    void SetInputStateSink(std::function<void()> sink) { m_inputStateChanged = std::move(sink); }
    int GetInputKind() const { return m_nInputKind; }
    /// The step of the outline tool kind: which element its next line becomes.
    int GetToolStep() const { return m_nToolStep; }
    /// The object being digitized point by point, or null.
    COutlines* ObjectBeingDigitized() const { return m_pCreate.get(); }
    /// Starts digitizing a new object of the input kind at a design point; false when none can be made.
    bool BeginInputAt(const CPoint2D& point);
    /// The automatic shapes: choosing one again returns to point-by-point input.
    void SelectAutoShape(int shape);
    /// Starts the custom-shape input: the next click places the pattern library's current shape.
    void SelectCustomShapeInput();
    /// Leaves any shape input for point-by-point input, the view's select mode.
    void SelectPointInput();
    /// Puts copies of the custom's objects into the current design, the middle of their box at a point of the
    /// drawing area (device pixels), as one undo step; false when the custom has nothing to place.
    bool InsertCustomAt(CCustom& custom, QPointF device);
    /// Whether a shape command is enabled and checked; an automatic shape does not outlast input.
    void UpdateAutoShapeState(int shape, bool& enabled, bool& checked);
    /// Whether objects of the input kind can be placed as automatic shapes.
    bool IsAutoShapeUsable() const;
    /// Ends the input of the object being digitized: a valid object goes into the current design as one undo step.
    /// `close` and `ctrl` say whether Shift and Ctrl were held at Enter.
    bool FinishInput(bool close, bool ctrl = false);
    /// Puts the object whose input is complete into the design, in the form that replaces an older kind.
    void InsertCreatedObject();
    /// A digitizing mode command of the document (Bezier, Oru or Freeform); the points of an object being
    /// digitized are switched to the new mode's form.
    void SwitchDigitizingMode(int mode);
    /// Deletes the selected points of the one selected fill as one undo step; false when it has none selected.
    bool DeleteSelectedPoints();

    // Selecting and editing
    /// The events of the view's drags come from this source (a script in tests) instead of the window; null
    /// goes back to the window's events.
    void SetInputSource(InputSource* source) { m_pScriptInput = source; }
    /// The tracker around the selection; its rectangle follows the selected objects.
    CRectTrackerExt& Tracker() { return m_tracker; }
    /// The points of the single selected object that are selected for editing.
    std::vector<DigitizePoint*>& SelectedPoints() { return m_selectedPoints; }
    /// Selects by click or rubber band from a device point; Shift adds to and takes from the selection. A band
    /// the press has already tracked is given as `tracked`.
    void SelectAt(QPoint device, Qt::KeyboardModifiers modifiers, const QRect* tracked = nullptr);
    /// The one selected background picture, whose tracker the view shows; none unless exactly one is selected.
    CImage* SelectedPicture() const;
    /// A press on the selected picture: a left press moves or scales it through its tracker (Shift keeps the
    /// proportions) as one undo step, a right press opens the picture's menu, and a press beside it lets the
    /// picture go. True unless no single picture is selected.
    bool PictureButtonDown(QPoint device, Qt::KeyboardModifiers modifiers, bool left);
    /// Whether the main window shows the garment preview's bars; the view then offers no menu of its own.
    bool InProductMode() const;
    /// Shows one of the view's context menus at a device point: 3 the selection's, 4 the view's, 7 the
    /// picture's, 11 the selection's with the letter commands ahead of it, 13 the selection's with the direction
    /// editing entries; true when shown.
    virtual bool ShowContextMenu(int menu, QPoint device);
    /// The context menus, by the numbers ShowContextMenu takes.
    static constexpr int kSelectionMenu = 3;
    static constexpr int kViewMenu = 4;
    static constexpr int kPictureMenu = 7;
    static constexpr int kLetterMenu = 11;
    static constexpr int kDirectionMenu = 13;
    /// Where the context menus find the program's commands.
    void SetCommandLookup(std::function<QAction*(int)> lookup) { m_commandLookup = std::move(lookup); }
    /// The menu kind for a right press on the selection: the direction editing entries join the selection's
    /// menu while several objects are edited in direction or splice editing, the letter commands while one
    /// letter of the one selected lettering is picked.
    int SelectionMenuKind() const;
    /// Whether a context menu shows, for tests and benchmarks that close it again.
    QMenu* ShownContextMenu() const { return m_contextMenu; }
    /// The menu of a fill in the vector wizard's line step, and its commands run on the fill.
    int ChooseWizardMenuEntry(const std::vector<WizardMenuEntry>& entries, const CPoint2D& at);
    void RunWizardCommand(int command);
    /// A press on the selection: the tracker or the single selected object's points take it. True when taken.
    bool ToolButtonDown(QPoint device, Qt::KeyboardModifiers modifiers, bool left);
    /// Ctrl with a click on the single selected object: a point joins or leaves the point selection, or is
    /// dragged. True when taken.
    bool EditPointsAt(QPoint device, Qt::KeyboardModifiers modifiers);
    /// The press goes to the letter frame of the alphabet editor when the document holds one: its handles, also
    /// over a selected object, then with nothing selected the interpreted outline it shows. True when the frame
    /// took the press.
    bool FrameButtonDown(QPoint device, Qt::KeyboardModifiers modifiers, bool left);
    /// Whether the device point lies on a handle of the alphabet editor's letter frame.
    bool IsOverFrameHandle(QPoint device);
    /// While the next vector shape is awaited: selects what lies under the click and converts a fill made from
    /// artwork there.
    void ConvertVectorShapeAt(QPoint device, Qt::KeyboardModifiers modifiers);
    /// Shift with a band on the single selected object: the object selects its points inside the band (with
    /// Ctrl as well, its stitches). False when the band is too small to be one.
    bool SelectPointsInBand(COutlines* object, const QRect& band, bool stitchesOnly);
    /// Shift with the left button on the one selected object: the tracker keeps the proportions; a press that
    /// tracks nothing goes to the object's edit query. True when the press was taken.
    bool ProportionalButtonDown(COutlines* object, QPoint device, Qt::KeyboardModifiers modifiers);
    /// Applies the operation of a finished tracking to the tracked objects as one undo step.
    void CommitTrackerTransform();
    /// Puts the tracker around the selection again, in its mode or the given one.
    void ResetTracker(int mode = -1);
    /// Switches the tracker between moving and scaling and rotating and slanting.
    void ToggleTrackerMode();
    /// Transform Outline: a single lettering takes the envelope baseline; any other selection switches the
    /// selection frame to an envelope around it, or back to moving and scaling.
    void TransformOutline();
    /// Whether Transform Outline has a selection to work on: anything but a single cross stitch.
    bool CanTransformOutline() const;
    /// The one selected object when it is a lettering, and its one picked letter; else null.
    CLettering* EditedLettering() const;
    CLetter* EditedLetter() const;
    /// A click inside the selected lettering that moved nothing picks the letter under it, or lets the picked
    /// letters go beside them. False when the click was no lettering's.
    bool PickLetterAt(QPoint device);
    /// Save Letter...: after the user agrees, the picked letter is stored in its alphabet as it is now.
    void SaveSelectedLetter();
    bool CanSaveLetter() const;
    /// Restore Letter...: the picked letter takes its alphabet's outlines again, as one undo step.
    void RestoreSelectedLetter();
    bool CanRestoreLetter() const;
    /// Whether the tracker can switch: something is selected (or a design is current) and not all of it locked.
    bool CanToggleTrackerMode() const;
    /// An arrow key: with Shift (or while a nudge runs) the selection moves by the step, committed as one undo
    /// step when the key is released; without Shift the selected point, or the selection, steps to its neighbour.
    void MoveSelectionByKey(int key, int repeat, int step, bool down, bool shift);
    /// Shows or hides the stitches of the selected objects: -1 hides a mixed or shown selection and shows a
    /// hidden one. With `queryOnly` only the state that would be set is answered.
    int ToggleSelectionVisibility(int state, bool queryOnly);
    /// Show/Hide Stitches of the selection as one undo step.
    void ToggleStitches();
    /// Turns the document's 3D display on or off; every view of the document redraws. With a renderer the
    /// threads are drawn by the renderer, without one as shaded pens on the surface.
    void ToggleShowIn3D();
    /// Toggle Connectors: every view of the document joins each object's stitches to those before it, or
    /// stops doing so.
    void ToggleConnectors();
    /// Display Hoop: shows or hides the project's hoop (the application's default hoop when the project's is not
    /// in the database), sizes the project to hold it and fits the window.
    void ToggleDisplayHoop();
    /// Shows the stitch points of the whole selection when any object hides them, else hides them; one undo step.
    void ToggleExpandedPoints();
    /// 1 when every selected object shows its stitch points, 0 when some hides them, -1 without a selection.
    int SelectionExpandedPointsState() const;
    /// Whether the document's designs are shown in 3D.
    bool ShowsIn3D() const;
    /// Split Element: cuts the one selected object at its selected points, as one undo step; a second part goes
    /// right after the object in its design. False when nothing was split (the object tells the user why).
    bool SplitElement();
    bool CanSplitElement() const;
    /// Hide Vectors and Show Vectors: every object of the vector designs hides or shows its stitches, as one undo
    /// step over the project.
    void SetVectorsShown(bool shown);
    /// Whether some object of a vector design shows (`shown`) or hides its stitches.
    bool HasVectorObjectsShown(bool shown) const;
    /// Normal Direction and Normal Splice: the document edits the stitch directions or the splice lines of the
    /// selection, or, when it already does, goes back to editing objects.
    void ToggleLineEditing(int editMode);
    /// Place Origin here: the grid's origin goes to the design point of the last right press, to whole units.
    void PlaceOriginAtLastRightClick();
    /// New Design: a new design after the current one takes the objects digitized next, as one undo step.
    void StartNewDesign();
    /// Auto Compute Direction Lines and Auto Compute Splice Lines: the fill engine works out the stitch
    /// directions, or the splice lines, of every selected fill, as one undo step. A fill made from vector art keeps
    /// its own directions and gets a computed copy beside it, which becomes the selection.
    void AutoComputeDirectionLines();
    void AutoComputeSpliceLines();
    bool CanAutoCompute() const;
    /// Expanded Editing Mode: presses mark, drag and insert the single stitches of the selected object; the
    /// command again goes back to editing its outline points, as Wireframe Editing Mode does.
    void ToggleExpandedEditing();
    void StartWireframeEditing();
    bool CanEditStitches() const;
    /// Whether the one selected object takes stitch directions, or splice lines, in the document's edit mode.
    bool CanEditDirections() const;
    bool CanEditSplices() const;
    /// Insert EntryExit: the next two presses put the entry and then the exit point of the one selected object;
    /// the command again while the entry is awaited turns the tool off.
    void ToggleEntryExitInput();
    /// Custom Select: the next left press draws a freehand polygon that selects the objects wholly inside it, or
    /// the points or stitches of the one selected object; the command again turns it off. Turning it on lets go of
    /// the points or stitches picked in that object.
    void ToggleCustomSelection();
    /// Whether the freehand selection has something to select: points picked, one object selected, or objects
    /// with nothing selected; never while stitch directions are edited.
    bool CanCustomSelect() const;
    bool IsCustomSelecting() const { return m_bCustomSelection; }
    bool CanInputEntryExit() const;
    /// Whether the entry and exit tool awaits a press.
    bool InputsEntryExit() const;
    /// The tools that draw an outline or a line into the one selected object: a hole, a split or an island
    /// (`OutlineTool::kInsertion` with the outline type), a curved direction or a curved splice. The command again
    /// while its tool is on turns it off.
    void ToggleOutlineTool(int toolStep, int outlineType = 0);
    bool CanUseOutlineTool(int toolStep) const;
    /// Whether that tool is on.
    bool UsesOutlineTool(int toolStep, int outlineType = 0) const;
    /// A click with Ctrl or Shift on a button that starts an input method converts the selected objects to the
    /// button's kind first (Shift also makes the button's variant the one its generic button starts); the button's
    /// command then follows and keeps the converted objects selected. True when the click is to be swallowed:
    /// Ctrl or Shift without a selection.
    bool InputButtonClicked(int commandId, bool ctrl, bool shift);
    /// Whether a Ctrl or Shift click on the button converts the selection.
    static bool IsInputButton(int commandId);
    /// The button that a generic button (walk, column, single line) stands for: the variant used last.
    int ButtonOfLastVariant(int commandId) const;
    /// A right-click on a tool-bar button: the command that the click runs, the button's own or that of the
    /// variant its generic button stands for; 0 when the click runs nothing here.
    int RightClickCommand(int commandId);
    /// The fill types: Standard Fill and Satin Fill make the outlines inside the one selected fill islands of that
    /// stitch, Split makes them splits, Hole holes (one undo step); without such outlines Standard and Satin Fill
    /// set the type of the fills input from now on.
    void ApplyFillType(int fillType);
    /// 1 when the type is the one in force, 0 when another is, -1 when the command does not apply.
    int FillTypeState(int fillType) const;
    /// Tiled: the outlines inside the one selected fill repeat on a tile frame, or stop doing so; one undo step.
    void ToggleTiled();
    /// 1 when they all repeat, 0 when not, -1 without such outlines.
    int TiledState() const;
    /// Clear Direction Lines: the one selected fill loses its direction lines, a point-pair column becomes a
    /// two-rail column, another column is laid out afresh; one undo step.
    void ClearDirectionLines();
    bool CanClearDirectionLines() const;
    /// Clear Splice Lines: the one selected fill loses its splice lines and its direction lines; one undo step.
    void ClearSpliceLines();
    bool CanClearSpliceLines() const;
    /// The column stitch type commands: the type becomes the default for new columns and, when one column is
    /// selected, its own (one undo step).
    void SetColumnStitchType(int type);
    /// 1 when the type is the one in force (that of the columns being input, or of the one selected column), 0
    /// when another is, -1 when the commands do not apply.
    int ColumnStitchTypeState(int type) const;
    /// The stitch the view marks: the one chosen stitch of the one selected object, unless it is a colour
    /// change, trim or sequin; null otherwise.
    const CExpandedPoint* MarkedStitch() const;
    /// Shows (`erase` false) or takes away the current-stitch marker at the stitch. Like a marker drawn inverting,
    /// it is shown once however often it is asked for, and taking it away when it is not shown does nothing;
    /// colour changes, trims and sequins get none, and nothing is shown unless the document has exactly one
    /// current stitch.
    void DrawRubberBand(const CExpandedPoint* stitch, bool erase);
    /// Where the current-stitch marker is shown (the stitch's whole-unit position), or none.
    std::optional<IntPoint> StitchMarkerPosition() const;
    /// The design area of the points picked for editing or of the current stitches, which the view redraws when
    /// they change; none while nothing is picked or more than one object is selected.
    const std::optional<CRect2D>& HighlightRect() const { return m_rcHighlight; }
    void UpdateHighlightRect();
    /// Whether the marks over the stitches are to be shown afresh when the drawing under way is over.
    bool IsHandleRefreshPending() const { return m_bRefreshHandles; }
    /// Selects the next (or previous) object under the point of the last click; false when there is none.
    bool SelectNextUnderCursor(bool forward);
    /// What lies under a device point in the edit modes, for the cursor.
    int HoverKindAt(QPoint device);
    /// Whether a device point lies over one of the object's points that its editor lets the user grab.
    bool IsOverEditablePoint(COutlines* object, QPoint device);

    // Grid rulers
    /// The rulers around the view; the splitter that holds the view attaches itself.
    void AttachRulers(CRulerSplitterWnd* rulers) { m_pRulers = rulers; }
    CRulerSplitterWnd* Rulers() const { return m_pRulers; }
    /// Grid Ruler (46049): the rulers on or off; the choice is remembered for the next design window.
    void ToggleGridRuler();
    bool IsGridRulerShown() const { return m_bShowGridRuler; }
    /// Hands the scroll position, a marker point in the client area, the project size and the zoom to the rulers:
    /// kind 3 moves their markers, any other redraws them. Nothing while the rulers are off.
    void ShowPositionStatus(int kind, int markerX = 0, int markerY = 0) override;

    // On-screen ruler
    /// Ruler (32902): presses in the view measure with the on-screen ruler until it is turned off, by this
    /// command, a zoom command, the middle button or a key.
    void ToggleOnScreenRuler();
    bool IsOnScreenRulerShown() const { return m_bOnScreenRuler; }
    void HideOnScreenRuler() { m_bOnScreenRuler = false; }
    /// The measurement that runs now, or null.
    CRuler* ActiveRuler() const { return m_pActiveRuler; }

    // Crosshair
    /// The digitizing cursor style, from the user's options.
    int GetCursorStyle() const { return m_nCursorStyle; }
    /// The pointer the view last chose.
    ViewCursor ShownCursor() const { return m_shownCursor; }
    /// The crosshair while the view shows one, or null.
    CCrosshairCursor* Crosshair() const { return m_pCrosshair.get(); }

    /// Called with every status text, for the frame's status bar.
    void SetStatusSink(std::function<void(const std::string&, int)> sink) { m_statusSink = std::move(sink); }
    /// Opens the properties of the selection; a double click in the edit modes asks for it.
    void SetPropertiesSink(std::function<void()> sink) { m_propertiesSink = std::move(sink); }
    /// Called whenever the zoom or the scroll position changed.
    void SetViewChangedSink(std::function<void()> sink) { m_viewChanged = std::move(sink); }
    /// Lets the object tree place the document's insertion point by its selection (by the selected rows when
    /// asked, else by its caret); the sink answers whether the tree placed it.
    void SetTreeSyncSink(std::function<bool(bool choose)> sink) { m_treeSync = std::move(sink); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// In the edit modes a double click opens the properties of the selection; input and the point tools leave it
    /// to the window.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// Runs the freehand selection from a left press, then turns the tool off.
    void RunCustomSelection(QPointF device);
    /// Lays the proximity plot, while the document shows one, over what the pass drew.
    /// The entry and exit tool over several objects: the first press picks where sewing begins, the second where
    /// it ends, and the objects are sequenced between them.
    bool SequenceSelectionAt(const CPoint2D& point);
    void DrawProximityPlot();
    /// Lays the proximity plot's pixels over threads drawn in 3D into the retained picture.
    void DrawProximityPixels();
    /// The sound of an accepted press while digitizing, or its tone.
    void PlayPressSound(bool left) const;
    /// The one selected fill or column takes the fill pattern of the project defaults, as one undo step.
    void ApplyPatternFromDefaults(COutlines& object);
    /// Gives a new object the point-input state of the document's digitizing mode.
    void PrepareForDigitizingMode(COutlines& object);
    CEdgeSnapTracer* EdgeTracerFor(COutlines& object);
    /// The one selected object, or null.
    COutlines* SingleSelected() const;
    /// The one selected object when it is a column, or null.
    COutlines* SelectedColumn() const;
    /// Whether columns or single lines are being input.
    bool InputsColumns() const;
    /// A left press while the entry and exit tool is on: the point goes to the selected object as one undo step.
    /// True when the tool took the press.
    bool PlaceEntryExitAt(const CPoint2D& point);
    /// Runs one measurement of the on-screen ruler from a device point.
    void MeasureWithRuler(QPointF device);
    CPoint2D DesignPointOf(QPointF device) const;
    /// The design point of an input press, move or release: snapped to the grid and, with Alt, to the constraint
    /// angle.
    CPoint2D InputPointOf(QPointF device, Qt::KeyboardModifiers modifiers) const;
    void ShowDigitizePrompt();
    /// What a document change does to the view: redraws, scrolls or resets what the hint names.
    void ApplyHint(int hint, COutlines* object);
    /// The hints that voice and tablet buttons send to run an input, zoom or view command; false for others.
    bool RunHintCommand(int hint);
    /// Marks the area of the document's current colour for drawing, or the whole view when that colour is none or
    /// the background. A colour whose blocks are drawn last waits to be drawn alone.
    void RedrawCurrentColorBlock();
    /// A colour of the palette changed: the area of the objects sewn in it is drawn again, or the whole view when
    /// the document names no single colour or the palette's last entry.
    void RedrawChangedColor();
    /// Whether the blocks of the palette entry are drawn over everything else, so that drawing them again alone
    /// gives the picture that a full redraw would.
    bool IsDrawnOverEverything(int index);
    /// The colour waiting to be drawn alone is drawn in full with the dirty area instead.
    void TakePendingColorIntoDirtyArea();
    /// Whether a pass may draw one colour alone now.
    bool CanDrawOneColor() const;
    /// The number of palette entries the drawing walks through, at least 1.
    int PaletteSize() const;
    /// The text of the digitizing prompt for the object under construction or the input state; 0 for none.
    int DigitizePromptId() const;
    /// The middle button outside digitizing: moves on from input to editing.
    void AdvanceGuidedInput();
    /// What follows the insertion of a digitized object, by its kind: a lettering is selected, a two-rail column
    /// leads into its directions. `wasModified` is the document's modified flag before the insertion.
    void FollowUpCreatedObject(COutlines* object, bool wasModified);
    /// Whether Enter closes the line of an outline tool whatever Shift says: holes and islands of fills, and
    /// every outline of a vector fill or an applique.
    bool ClosesOutlineToolInput() const;
    /// The point kind of a digitizing press: 2 for the left button, 3 for the right or with the space bar held.
    int PressKind(bool left) const;
    void AddCreatedObject(std::unique_ptr<COutlines> object);
    /// Places the grid of a new cross stitch over the rectangle that a drag from the point draws.
    void PlaceCrossStitchCanvas(const CPoint2D& point, std::unique_ptr<COutlines> object);
    /// Gives a new application area the rectangle that a drag from the point draws; a click places none.
    void PlaceApplicationArea(const CPoint2D& point, std::unique_ptr<COutlines> object);
    /// On a garment picture a column drawn with its two rails marks a drop zone on a curved surface: the zone
    /// that takes its rails, or null for any other object or without a picture.
    std::unique_ptr<COutlines> ZoneFromColumn(COutlines& object) const;
    /// A press with an outline tool on: a new line is drawn from the point. False when no tool that draws is on.
    bool BeginOutlineToolAt(const CPoint2D& point);
    /// The line drawn with an outline tool goes into the one selected object as one undo step.
    void InsertIntoSelected(std::unique_ptr<COutlines> element);
    /// The state of a fill type command while an outline tool is on: it sets the type of the outlines inserted.
    int InsertedOutlineTypeState(int fillType, COutlines* object) const;
    /// The prompt that the outline tool shows, or empty.
    std::string OutlineToolPrompt() const;
    void DrawDigitizeFeedback(QPainter& painter);
    /// What the view lays over the picture while objects are selected or edited: the trackers, every object's
    /// marks, the points of the edited object that its marks leave out, the rubber band and a dragged line.
    void DrawEditFeedback(QPainter& painter);
    void DrawSelectionTrackers(QPainter& painter);
    /// The selected picture's frame and handles, and its preview while it is dragged.
    void DrawPictureTracker(QPainter& painter);
    /// Puts the picture's tracker round the picture as the view shows it now.
    void PlacePictureTracker(CImage& picture) const;
    void DrawEditedPoints(QPainter& painter, COutlines& object, const DrawnMarks& marks);
    /// The picked letter of the selected lettering: a dashed frame round it and the points of its outlines.
    void DrawEditedLetter(QPainter& painter, const DrawnMarks& marks);
    /// Draws over the picture the marks each shown object lays over its stitches (outlines and points, splice and
    /// direction lines, entry and exit, stitch symbols, editing handles), as its selection and the edit mode ask,
    /// where it meets the area; notes in `marks` what the objects marked.
    void DrawObjectOverlays(QPainter& painter, const QRect& area, DrawnMarks& marks);
    /// Whether an object lays marks over its stitches while nothing is selected.
    bool HasUnselectedOverlays() const;
    void DrawOutlineFeedback(QPainter& painter);
    /// Places the automatic shape of the input mode from a press, as objects of the input kind made like the
    /// template; false when the input mode is no built-in shape.
    bool PlaceAutoShapeAt(const CPoint2D& point, std::unique_ptr<COutlines> templateObject);
    /// Puts placed objects into the current design, before the current object, as one undo step; those added.
    std::vector<COutlines*> AddPlacedObjects(std::vector<std::unique_ptr<COutlines>>& made);
    /// Places the automatic shape of the input mode from a press into the one selected object, which takes it as
    /// outlines of the kind the outline tool inserts, as one undo step; false when no shape is placed that way.
    bool PlaceShapeIntoSelectedAt(const CPoint2D& point);
    /// The marker of the stitch chosen in the stitch list: four arrow heads and a cross round it.
    void DrawStitchMarker(QPainter& painter) const;
    /// The inverted outline of the one selected object while it has several current stitches or marked ones.
    void DrawCurrentStitchesOutline(QPainter& painter);
    void DrawStepRepeatPreview(QPainter& painter);
    /// The marker of the design's start point; the view remembers where it showed it.
    void DrawStartMarker(QPainter& painter);
    /// The start point moved while objects are input: where its marker was and where it is now are redrawn.
    void OnStartPointMoved();
    /// The current stitch moved, or several stitches became current: the marker follows it and the highlight
    /// area is redrawn.
    void OnCurrentStitchMoved(COutlines* object);
    /// The current stitch was cleared: its marker goes and its highlight area is redrawn.
    void OnCurrentStitchCleared();
    /// A search selected the object, and made one of its stitches current when it looked for stitches: the
    /// selection and the marker follow, and the stitch, else the object, comes into sight.
    void ShowFoundObject(COutlines* object);
    /// Brings the current-stitch marker to the document's current stitch, taking it off a stitch that no longer
    /// is the current one.
    void SyncStitchMarker();
    /// The device area that the current-stitch marker covers round a design point.
    QRect StitchMarkerArea(const IntPoint& at) const;
    /// The small design area round a point that its markers cover, redrawn when they move.
    void InvalidatePointArea(const IntPoint& at);
    /// A marker picture centred on a design point; over threads drawn through the renderer, the line marker.
    void DrawMarker(QPainter& painter, const IntPoint& design, int imageId, int maskId) const;
    void DrawThreadMarker(QPainter& painter, QPoint at) const;
    QPoint DeviceMarkerPoint(const IntPoint& design) const;
    void EditPress(QMouseEvent* event);
    EditContext MakeEditContext(Qt::KeyboardModifiers modifiers);
    /// Takes back what an object's edit step left for the view: the edit mode and the bits of the edit.
    void FinishEditStep(const EditContext& context);
    /// A band selects the objects lying wholly inside the design rectangle, with their selection groups.
    void SelectInBand(const CRect2D& area);
    /// A click takes the topmost object under the point into the selection, or out of it, with its group.
    void SelectByClick(const CPoint2D& point);
    /// Runs a rubber band from a device point until the button is released; the band in device pixels.
    QRect TrackRubberBand(QPoint from);
    /// The device rectangle of an object's bounds, or an empty one.
    QRect ObjectDeviceRect(COutlines* object) const;
    /// Sets the tracker's rectangle, style and objects from the selection.
    void UpdateTracker();
    std::vector<COutlines*> TrackedObjects() const;
    /// The extent of the tracked objects in design units; false when they have none.
    bool SelectionExtent(CRect2D& extent) const;
    void SelectionChanged();
    /// Lets go of the picked letters of every lettering but the one selected, and puts the document into the
    /// letter edit mode while letters are picked, back into editing when none is.
    void SyncLetterEditing();
    /// Sets the pointer for what a press at the device point does: the outline tool's, a one-shot tool's, that of
    /// the mark or frame under the pointer while editing, else the digitizing cursor of the preferences.
    void UpdateCursor(QPoint device);
    ViewCursor ChooseCursor(QPoint device);
    std::optional<ViewCursor> OutlineToolCursor() const;
    std::optional<ViewCursor> EditCursor(QPoint device);
    /// Whether the crosshair belongs to the present input state, and whether it follows the mouse there.
    bool CrosshairWanted() const;
    bool CrosshairFollows() const;
    /// Makes or removes the crosshair for the input state and moves it to the pointer.
    void UpdateCrosshair(QPoint device);
    void LoadCursorStyle();
    bool HandleArrowKey(QKeyEvent* event, bool down);
    void CommitNudge();
    /// Escape: an object being digitized is given up, the document leaves point, stitch and direction editing
    /// for editing objects, the on-screen ruler hides and the point selection empties.
    void CancelInput();
    /// Enter while nothing is digitized: moves the guided follow-up of a new object or an outline tool on; true
    /// when it took the key. Otherwise Ctrl+Enter rebuilds the directions of a selected complex fill, and Enter
    /// has a selected cross-stitch object compute its cells when they are not yet.
    bool EnterWithoutInput(Qt::KeyboardModifiers modifiers);
    /// The keypad's plus and minus in input: zoom about the cursor one step in or out.
    void ZoomByKeypad(bool in);
    /// The one selected object when its selected points, or in expanded editing its current stitch, are nudged.
    COutlines* NudgedObject() const;
    /// Steps the current stitch of the edited object, among the marked stitches when there are some.
    bool StepCurrentStitch(COutlines& object, int count, bool forward);
    void OnProjectSizeChanged();
    /// Redraws where the object was and where it is now; the whole view when its earlier place is not known.
    enum class ObjectChange { Added, Removed, Changed };
    void InvalidateObject(COutlines* object, ObjectChange change, bool bringIntoSight);
    /// The device rectangle the object asks to be redrawn at the present zoom (its invalidation rectangle, or the
    /// decorations whose handles are selected), widened when it is flat; empty when it has none.
    QRect ObjectScreenRect(COutlines* object);
    void UpdateScrollSizes();
    void SyncScrollBars();
    void MoveScrollPosition(int x, int y);
    void StartPass();
    /// Sets the pass that starts up for the slow redraw, the stitch position or Draw To Stitch.
    void PreparePlayerPass();
    /// Settles the budget of a step for the slow redraw and the stitch position; false when nothing is due yet.
    bool PlayerStepBudget(int& budget);
    /// Ends a slow redraw when its pass is over.
    void PlayerPassFinished();
    /// Whether the player limits what the pass draws, which only the surface can draw.
    bool PlayerLimitsDrawing() const;
    /// A change to the design forgets the stitch position and shows all stitches again.
    void StopSlowRedraw();
    void StopSlowRedrawFor(int hint);
    /// Colour steps count over the whole design: the selection is emptied and the position among its stitches
    /// becomes the same stitch of the design.
    void CountWholeDesign();
    /// The one selected element and the index of its current stitch, for Draw To Stitch; false when there is none.
    bool DrawToStitchTarget(COutlines*& object, int& index) const;
    /// Moves the stitch position to the end (`forward`) or the start of the object or colour block it lies in.
    void StepStitchPositionBy(int stepOut);
    void ResetDrawPass();
    void FinishPass();
    /// Consumes a pending handle refresh.
    void RefreshHandles();
    void DrawBackground(QPainter& painter, const QRect& area);
    /// Draws the grid and the origin axes over the pass's area, on the surface in logical units.
    void DrawGridAndOrigin();
    /// The project's hoop, while the document shows it, drawn inverting over what the pass drew.
    void DrawHoop(Surface& surface);
    /// The document's shown background pictures, in their order, behind the grid and the designs.
    void DrawPictures(Surface& surface);
    // The vector digitizing wizard (ViewVectorWizard.cpp)
    CVectorDigitizingWizard* Wizard() const;
    /// A press that the running wizard takes for its step's tool; true when the view is to do nothing more.
    bool WizardPress(QMouseEvent* event);
    /// The wizard's cells over the picture, and the picture in the wizard's reduced colours in its place.
    void DrawWizardOverlay(Surface& surface);
    bool DrawWizardPicture(Surface& surface, const CImage& picture);
    /// The sewing numbers of the colour being sequenced, each in its label box beside the object's centre.
    void DrawWizardNumbers(QPainter& painter) const;
    /// A press of the line step: the lines already drawn are edited, new ones drawn, a fill's menu opened.
    bool WizardLinePress(QMouseEvent* event);
    /// A line dragged in the sequencing step orders the colour's elements along it; false for a click.
    bool WizardSequenceLine(const CPoint2D& from);
    /// The line step's lines that all fills of the colour share, with their selected points.
    void DrawWizardTempLines(COutlineDrawParams& params);
    /// Draws the whole picture through the renderer when threads are shown and one can draw; false otherwise.
    bool DrawThreadsStep();
    /// Settles how threads are drawn the first time they are shown.
    void ChooseRenderer();
    /// Makes the renderer again, on the window that shows it or off screen.
    void RecreateRenderer();
    void InstallGlWindow();
    void OnGlWindowReady();
    /// The attributes every client area of the view gets.
    void ConfigureViewport();
    /// Paints the OpenGL client area: the frame straight from the renderer, or with feedback over it.
    void PaintGlWindow(QPainter& painter, const QRect& area);
    /// Whether anything is drawn over the picture: a band, an object being digitized, the crosshair or a selection.
    bool HasFeedback() const;
    void ApplyDesignTransform(Surface& surface);
    int StepBudget(bool forced);
    void ScheduleIdleDrawing();
    void ViewChanged();
    void InputStateChanged();
    /// The document changed without the view: the commands' checks and enabling are brought up to date once the
    /// changes of this turn of the event loop are through.
    void ScheduleInputStateUpdate();
    /// Zooms so that a design rectangle, widened on each side by a share of its size, fills the window.
    void ZoomToDesignRect(const CRect2D& rect, int marginPercent);
    /// Shows the cursor position, and the segment from the last digitized point while an object is being
    /// digitized, in the main window's status bar.
    void ShowCursorStatus(const CPoint2D& point) const;
    /// The last stitch of the document's current object, when it is not selected, has stitches and is no colour
    /// change or trim.
    std::optional<CPoint2D> LastStitchOfCurrentObject() const;
    void ShowCursorValues(const CPoint2D& at, const CPoint2D* from) override;

    COru4Doc& m_document;
    CViewMapping m_mapping;
    int m_nPrevZoom = 100;
    /// The zoom last reported to the main window's status bar, and the one the commands' states last saw.
    int m_nReportedZoom = 0;
    int m_nCommandsZoom = 0;
    CPoint2D m_ptPrevZoomCentre;
    int m_nActualSizeZoom = kDefaultActualSizeZoom;
    bool m_bZoomChanged = false;
    bool m_bSyncingScrollBars = false;

    int m_nInputMode = 0x20000001;
    bool m_bInputBusy = false;
    bool m_bInputStateUpdatePending = false;
    int m_nInputKind = 0;
    /// Which outline tool presses use while the input kind is the outline tool.
    int m_nToolStep = 0;
    /// Where sewing of several selected objects should begin, picked by the entry and exit tool's first press.
    CPoint2D m_ptSequenceStart;
    /// A new object leads the user through its follow-up steps (a column's directions), stepped by the middle
    /// button and Enter.
    bool m_bGuidedInput = false;
    /// Set by a converting button click for the command that follows it: the selection stays, input does not start.
    bool m_bKeepSelectionOnce = false;
    int m_nLastColumnKind = InputKind::kColumn1;
    int m_nLastSinglelineKind = InputKind::kSinglelineCentre;
    /// The input method chosen before the current one, and the walk type it had when it was a walk.
    int m_nPrevInputKind = InputKind::kNone;
    int m_nPrevWalkType = 0;
    int m_nFillInputVariant = kNormalFill;
    bool m_bAltFillInput = false;
    ObjectFactory m_objectFactory;
    std::unique_ptr<COutlines> m_pCreate;
    /// 1 after a left press, 2 after a right press, until the release.
    int m_nPendingPress = 0;
    /// The kind of the last point given, for the prompt.
    int m_nLastPointKind = -1;
    /// Where the right button last went down on the design while nothing was digitized, in device pixels.
    QPoint m_ptLastRightClick;
    /// The space bar is held: left presses make curve points.
    bool m_bSpaceHeld = false;
    /// The document's digitizing mode that the object being digitized was started in.
    int m_nCreateMode = 0;
    QElapsedTimer m_pressTimer;
    CPoint2D m_ptLastInput;
    CPoint2D m_ptMouse;

    CRectTrackerExt m_tracker;
    std::vector<DigitizePoint*> m_selectedPoints;
    /// The design area of the picked points or of the current stitches, widened for their marks.
    std::optional<CRect2D> m_rcHighlight;
    /// The current-stitch marker is shown, at the stitch's whole-unit position.
    bool m_bMarkerShown = false;
    IntPoint m_ptMarker;
    /// Where the start marker was last shown.
    std::optional<IntPoint> m_shownStartPoint;
    /// The marks over the stitches are shown afresh over the whole window when the drawing under way is over.
    bool m_bRefreshHandles = false;
    std::unique_ptr<QtInputSource> m_qtInput;
    InputSource* m_pScriptInput = nullptr;
    QRect m_rubberBand;
    /// The line that a line drag of an object shows, in design units.
    struct LineFeedback {
        bool shown = false;
        CPoint2D from;
        CPoint2D to;
    } m_lineFeedback;
    /// The outline of a shape being placed, in design units.
    std::vector<CPoint2D> m_outlineFeedback;
    /// Bits that an object keeps between the edit steps of the view.
    unsigned m_nEditFlags = 0;
    /// A nudge by the arrow keys under way: the object whose selected point moves, or the offset of the whole
    /// selection so far.
    struct NudgeState {
        bool inProgress = false;
        COutlines* object = nullptr;
        CPoint2D offset;
    };
    NudgeState m_nudge;
    /// The context menu while it shows.
    QMenu* m_contextMenu = nullptr;
    std::function<QAction*(int)> m_commandLookup;
    /// The design point of the last click on an object.
    CPoint2D m_ptLastCursor;
    bool m_bHasLastCursor = false;
    int m_nHoverKind = 0;
    ViewCursor m_shownCursor{};

    /// Filled from the window's frame when that is newer (see `m_bFrameOnWindow`).
    mutable QImage m_picture;
    /// The painter of the overlays while the view paints them, on which end markers are drawn; null otherwise.
    QPainter* m_pMarkerPainter = nullptr;
    QRect m_rcDirty;
    QRect m_rcPass;
    /// A palette entry whose blocks are to be drawn alone over the picture, and their device area; -1 for none.
    int m_nRedrawColor = -1;
    QRect m_rcRedrawColor;
    std::unique_ptr<QtSurface> m_surface;
    std::unique_ptr<CDesignDrawPass> m_pPassParams;
    /// Draws the picture with the stitches as threads when a drawing context could be had; null otherwise.
    std::unique_ptr<CViewRenderer> m_pRenderer;
    /// The client area when it is an OpenGL window; null while it is a plain one.
    CViewGlWindow* m_glWindow = nullptr;
    /// How threads are to be drawn was settled (renderer, OpenGL window or neither).
    bool m_bRendererChosen = false;
    /// The last frame lives in the renderer's frame buffer on the window; the picture has it only once read back.
    mutable bool m_bFrameOnWindow = false;
    mutable bool m_bPictureStale = false;
    bool m_bPassBackground = false;
    int m_nRedrawDelay = 0;
    /// The modeless redraw-speed panel while it is open; it clears this as it goes.
    CRedrawSpeed* m_pRedrawSpeedDlg = nullptr;
    int m_nSkipCount = 0;
    /// The slow redraw: off, asked to start with the next pass, or running since `start`.
    enum class SlowMode { Off, Requested, Running };
    struct SlowRedrawState {
        SlowMode mode = SlowMode::Off;
        Clock::Ticks start{};
        /// The stitch position: how many stitches are shown; -1 all.
        int stitch = -1;
        /// The design's stitches, taken when a pass starts.
        int total = 0;
        /// Subtracted from the stitches drawn when the due count is worked out.
        long long advance = 0;
        /// A step by objects (±1) or colours (±2) that the bar asked for.
        int stepState = 0;
    } m_slow;
    QTimer m_idleTimer;
    /// Where each object that a hint named was last seen, in design units.
    std::unordered_map<const COutlines*, CRect2D> m_objectPlaces;

    int m_nCursorStyle = kDefaultCursorStyle;
    std::unique_ptr<CCrosshairCursor> m_pCrosshair;
    bool m_bOnScreenRuler = false;
    bool m_bGraphicalZoom = false;
    bool m_bCustomSelection = false;
    CRuler* m_pActiveRuler = nullptr;
    CRulerSplitterWnd* m_pRulers = nullptr;
    bool m_bShowGridRuler = false;

    std::function<void(long long)> m_stepObserver;
    std::function<void(const std::string&, int)> m_statusSink;
    std::function<void()> m_viewChanged;
    std::function<void()> m_propertiesSink;
    std::optional<StepRepeatLayout> m_stepRepeatPreview;
    std::function<bool(bool)> m_treeSync;
    std::function<void()> m_inputStateChanged;
};

} // namespace corvantia
