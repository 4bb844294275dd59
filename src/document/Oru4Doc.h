#pragma once

#include "document/NativeDesignFile.h"
#include "geometry/points/Point2D.h"
#include "objects/core/Oru4Interfaces.h"
#include "platform/graphics/ColorRef.h"
#include "products/garment/GarmentDocument.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class CAction;
class CActionOutlines;
class CCmplxFill;
class CDesign;
class CExpandedAnalyzer;
class CFabricStyle;
class CGPColorComboData;
class CGPColorLayer;
class CGPValidColor;
class CDocumentObserver;
class COru4Undo;
class CNextOrigin;
class COutlines;
class CExpandedPoint;
class CFDisk;
class CImage;
class CLettering;
class CLetterSave;
class ILetterKeeper;
class IStitchFileSource;
struct PictureTraceRequest;
struct TextureElementChoice;
class CActiveColors;
class CColorInfo;
class CPrjDefaults;
class CPropManagerBase;
class CSelGroups;
class CSingleVectorTool;
class CVectorDigitizingWizard;
class RemovedTrims;
struct CRect2D;
struct CSaveParams;
class Prompts;
struct OutlineMerge;

/// What opening a native file gave.
enum class OpenResult {
    Opened = 0,
    /// The file could not be read: the document was left empty and the open-failure message was shown.
    Failed = 2,
};

/// A design document: the designs of a project with their settings and palette, the selection and editing state,
/// the undo list, and the native file it was read from. Every edit is an undo step on the document
/// (CActionOutlines); observers hear of every change through numbered hints.
/// Where a fabric style given to a document goes.
namespace FabricStyleApply {
/// Every object of the project, and the defaults.
inline constexpr int kProject = 0;
inline constexpr int kSelection = 1;
/// Only the defaults, from which new objects start.
inline constexpr int kNewObjects = 2;
} // namespace FabricStyleApply

class COru4Doc : public COru4DocInterface, public IGarmentDocument {
public:
    /// Messages go to the given prompts, or to the program's current ones.
    explicit COru4Doc(Prompts* prompts = nullptr);
    ~COru4Doc() override;
    COru4Doc(const COru4Doc&) = delete;
    COru4Doc& operator=(const COru4Doc&) = delete;

    // The project
    const std::vector<std::unique_ptr<CDesign>>& Designs() const { return m_project.designs; }
    /// Hands the designs over to the caller, keeping no undo step; the document is left without any.
    std::vector<std::unique_ptr<CDesign>> ReleaseDesigns();
    int GetDesignCount() const override { return static_cast<int>(m_project.designs.size()); }
    CDesign* GetDesign(int index) const override;
    /// Inserts a design after the current one (at the end without one) and makes it current; with record set,
    /// as an undo step.
    CDesign* InsertDesign(bool record, std::unique_ptr<CDesign> design = nullptr);
    CDesign* GetCurrentDesign() const { return m_pCurrentDesign; }
    /// Makes a top-level design of the document the current one; others are refused.
    void SetCurrentDesign(CDesign* design);
    /// The first lettering of the designs, through their groups, whose group names are switched on, which
    /// machine files sew once for each chosen name; null when there is none.
    CLettering* FindActiveLettering() const;
    /// The top-level design that holds the object (directly or through groups), or null.
    CDesign* FindContainingDesign(const COutlines* object) const;
    int IndexOfDesign(const CDesign* design) const;
    /// Moves the designs, keeping their order, to stand together before the design `before` (at the end when it
    /// is null or one of them); the other designs keep their order.
    void MoveDesigns(const std::vector<CDesign*>& designs, const CDesign* before);
    /// Replaces a design in place; the selection is emptied as it may point into the old one.
    void ReplaceDesign(int index, std::unique_ptr<CDesign> design);
    /// Replaces the whole project.
    void ReplaceProject(NativeProject project);
    /// Replaces the parts of the project that an undo record holds: the selection groups, the machine settings,
    /// the carried decorative stitches and the fabric style stay the document's, as their changes are steps of
    /// their own.
    void RestoreRecordedProject(NativeProject project);
    /// Takes the whole project out, leaving the document with an empty one and no selection.
    NativeProject TakeProject();
    const NativeProject& Project() const { return m_project; }

    /// The background pictures, drawn behind the designs in this order.
    const std::vector<std::unique_ptr<CImage>>& Pictures() const { return m_project.pictures; }
    CImage* AddPicture(std::unique_ptr<CImage> picture);
    /// Whether the document holds pictures and keeps every one of them inside its project file.
    bool KeepsPicturesInFile() const;
    /// Keeps the pictures' bytes inside the project file from the next save on, or, without `keep`, each in its
    /// own file again; a picture whose own file cannot be found stays inside, so that no save loses it.
    void KeepPicturesInFile(bool keep);
    /// The selected background pictures, in the order they were selected.
    const std::vector<CImage*>& SelectedPictures() const { return m_selectedPictures; }
    std::vector<CImage*>& SelectedPictures() { return m_selectedPictures; }
    /// Makes the picture the one selected picture, the object selection being emptied (hint 45202 when objects
    /// were selected, 45105 when other pictures were, 45103 when the picture was not); null empties the picture
    /// selection (hint 45104 when there was one). A picture that the document does not hold is refused.
    void SelectPicture(CImage* picture, const CDocumentObserver* sender = nullptr);

    /// Regenerates the stitches of every object that generates its own; a file or an undo step keeps only what
    /// the stitches are made from.
    void RegenerateAllStitches();

    void GetProjectSize(int& width, int& height) const;
    void SetProjectSize(int width, int height);
    COru4Palette* GetProjectPalette() override { return &m_project.palette; }
    /// The defaults from which new objects of the project take their parameters.
    CPrjDefaults& GetPrjDefaults() { return *m_pDefaults; }
    /// The defaults as new objects are made from them: their palette is the project palette, so that a new object
    /// sews in the palette's current colour.
    CPrjDefaults& GetNewObjectDefaults();
    const CPrjDefaults& GetPrjDefaults() const { return *m_pDefaults; }
    const std::string& GetNote() const { return m_project.note; }
    void SetNote(const std::string& note) { m_project.note = note; }
    /// What the multi-head machine sews the project with, kept in the design file.
    const CMachineSettings& GetMachineSettings() const { return m_project.machine; }
    /// Stores the machine values as one undo step and marks the document modified; false, recording nothing,
    /// when they are the values held.
    bool SetMachineSettings(const CMachineSettings& settings);
    /// The number of colour changes of all designs; plus one it is the number of colour blocks.
    int CountColorChanges() const override;
    /// The needle that sews each colour step, one entry a step and 0 where none is assigned; a ZSK file opened
    /// into the empty document assigns the needles it was written for.
    std::vector<std::uint8_t> GetNeedleSequence() const;

    // Objects
    /// The insertion point: new objects go before it; null is the end of the current design. Its colour
    /// becomes the palette's current colour.
    void SetCurrentObject(COutlines* object);
    COutlines* GetCurrentObject() const override { return m_pCurrentObject; }
    /// Remembers the object that input finished last, for Edit Mode to select.
    void SetLastCreatedObject(COutlines* object) { m_pLastCreated = object; }
    /// The object that input finished last while a design still holds it, or null; it is forgotten either way.
    COutlines* TakeLastCreatedObject();
    /// The object sewn before the given one over all designs, or null.
    COutlines* GetPreviousObject(const COutlines* object) const override;
    /// Whether any design holds an expanded-stitch object.
    bool HasExpStitch() const;
    // Finding
    /// Goes to a stitch: with `fromTop` the one numbered `number` over all designs, counted from 1 (0 is the
    /// first); otherwise the one after (`forward`) or before the current stitch. The stitch becomes the current
    /// one, its object the selection, and the views bring it into sight (`HintObjectFound`). With none there the
    /// user is told "Finished searching project." and false comes back.
    bool GotoStitch(int number, bool fromTop, bool forward);
    /// The same over the jump stitches alone.
    bool GotoJumpStitch(int number, bool fromTop, bool forward);
    /// The same over the objects of one type code, in sewing order through nested designs, stepping from the
    /// first selected object.
    bool GotoObject(int typeCode, int number, bool fromTop, bool forward);
    /// Selects every object of every design; the whole project counts as selected until the selection changes.
    void SelectAll();
    bool IsProjectSelected() const { return !m_selection.empty() && m_selection == m_projectSelection; }
    /// The kind of object that Change Element Type converts from: that of the first selected object (of the first
    /// object of the current design when nothing is selected) among walks, columns, complex fills, manual
    /// stitches, letterings, appliques and vector objects, as a family with its kind bits; 0 for any other first
    /// object. The list, when given, receives the objects of that kind; it stays empty with 0.
    int GetConvertibleSelection(std::vector<COutlines*>* list);
    /// Stores whether the stitches of new objects are shown.
    void SetStitchesShownDefault(bool shown);
    /// Deletes the selected objects, and designs that become empty, as one undo step. False with no selection.
    /// In expanded-stitch editing with stitches chosen, the objects keep their place and lose those stitches.
    bool DeleteSelection();
    /// The selected objects delete their chosen stitches, as one undo step; false when none could go.
    bool DeleteSelectedStitches();
    /// The one selected object when it is a fill whose directions Ctrl+Enter sets back: a complex fill, or an
    /// outline group that is stitched; else null.
    COutlines* SelectedDirectedFill() const;
    /// Sets the directions of the selected fill back as one undo step: a complex fill rebuilds them for its
    /// direction kind, an outline group drops the direction lines it was given and follows its stitch angle
    /// again. A complex fill whose curved directions have no first guide to follow, or a group without direction
    /// lines, stays as it was, and no step is recorded; false then.
    bool ResetFillDirections(COutlines& fill);
    /// What document-wide commands work on: the selected objects (4) when there are any, else the selected
    /// background pictures (6), else the whole project (2).
    int GetDesignMode() const;
    static constexpr int DesignModeProject = 2;
    /// A vector design held as the document, or a group being edited on its own; see GetDesignMode.
    static constexpr int DesignModeGroup = 3;
    static constexpr int DesignModeSelection = 4;
    static constexpr int DesignModePictures = 6;

    // Project colours
    /// The palette entry with the colour's thread number, colour and names; -1 when there is none.
    int FindColor(const CColorInfo& colour) const;
    /// Sets project colour n when n is below the colours in use, and what is sewn in that place's thread takes the
    /// new one; otherwise nothing.
    void SetProjectColor(int n, const CColorInfo& colour);

    // Project colour table: the design's thread colours in order, with their use counts, locks and shown marks
    std::vector<CActiveColors>& ColorTable();
    int GetColorTableSize() const;
    /// Brings the table up to date with the designs: a thread colour the designs sew that the table lacks is
    /// appended, in sewing order, and every entry's use count and shown mark are counted afresh.
    void UpdateColorTable();
    /// After a change, in sewing order through the designs: the automatic trims are rebuilt, the objects refresh
    /// their connections and their ties to the object sewn before them, sequin drops are tested for overlap, the
    /// colour table is brought up to date and the start point moves to the first stitch. Answers whether a trim
    /// was put in or taken out, so that objects' places in their lists moved.
    bool UpdateDesign();
    /// Fills the property sheet and the property bars that are shown with a document's selection; the program
    /// sets it.
    using PropertyRefresher = std::function<void(COru4Doc&)>;
    static void SetPropertyRefresher(PropertyRefresher refresher);
    /// Whether a change since the last refresh asks for the shown properties to be filled afresh: hints of a
    /// changed selection, view settings, objects or stitches mark it.
    bool HasPendingPropertyRefresh() const { return m_bPropertiesPending; }
    /// Run when the program is idle: with a refresh pending, the shown properties take the selection's values.
    void RefreshPendingProperties();
    /// Where the design starts: the first stitch of the first object that sews; none while nothing sews.
    const std::optional<IntPoint>& GetStartPoint() const { return m_startPoint; }
    /// Gives the selected objects a colour as one undo step: the given colour, else project colour table entry
    /// `index` (fromTable) or palette entry `index`. False when nothing changed or the index names no colour.
    bool SetColorOfSelection(int index, bool fromTable, const CColorInfo* colour = nullptr);
    /// Selects, shows or hides the objects of table entry `entry` by the actions of `ColorAction`, through every
    /// design. Selecting fills `list` (the selection when null); the other actions are one undo step with
    /// record set. The ORed answers of the designs; 0 for an index outside the table.
    int SelectByColor(int entry, int action, std::vector<COutlines*>* list, bool record);
    /// Replaces table entry `index` by the colour, and the objects that sew the old colour follow. A locked
    /// value of kKeepLocked leaves the entry's lock; an entry's needle pattern stays when the new colour has none
    /// or keepPattern is set. With undo the change is one undo step. Throws std::invalid_argument for an index
    /// outside the table.
    static constexpr int kKeepLocked = 2;
    void SetColor(int index, const CColorInfo& colour, int locked, bool undo, bool keepPattern);
    /// Appends a copy of the colour to the table, numbered one above the last entry of the same thread; with
    /// update the views are told. As one undo step.
    int AppendColor(const CColorInfo& colour, bool update);
    /// Moves table entry `from` to place `to`, the entries between shifting by one, as one undo step; the views
    /// are told even when the places are the same.
    void MoveColor(int from, int to);
    /// Inverts the lock of table entry `index` as one undo step.
    void ToggleColorLocked(int index);
    /// The threads of the design's colour steps in sewing order, as the machine files sew them: entry k is the
    /// thread of step k. The steps are numbered afresh.
    std::vector<CColorInfo> GetColorSequence();
    /// Gives every colour step the thread of its entry, where it differs, as one undo step; entries beyond the
    /// steps are ignored. False when no step changed.
    bool SetColorSequence(const std::vector<CColorInfo>& threads);
    /// The colour that the colour pages edit: -1 the background, otherwise a palette or table index.
    int GetColorEditIndex() const { return m_nColorEditIndex; }
    void SetColorEditIndex(int index) { m_nColorEditIndex = index; }

    // Transforming the selection
    /// The rectangle round the selected objects, its top above its bottom as y points up; false with none.
    bool GetSelectionRect(CRect2D& rect) const;
    /// Scales the selected objects about the centre of their rectangle and turns them about it by the angle in
    /// degrees (counter-clockwise); they regenerate, and with record set it is one undo step under the command.
    /// False with nothing selected or nothing to change.
    bool TransformSelection(int commandId, double angleDegrees, double scaleX, double scaleY, bool record);

    // Extent
    /// The union of the designs' bounds and, with pictures set, the shown pictures; false when nothing is there.
    bool GetDesignBounds(CRect2D& bounds, bool withPictures) const;
    /// Grows the project, centred on the origin, to twice the largest extent plus a fifth when the design or its
    /// shown pictures reach beyond it. True when it grew.
    bool GrowProjectToFitDesign();

    // Observers
    void AddObserver(CDocumentObserver* observer);
    void RemoveObserver(CDocumentObserver* observer);
    /// Tells every observer but the sender, in the order they were added.
    void UpdateViews(const CDocumentObserver* sender, int hint, COutlines* object = nullptr);
    /// Tells every observer that the colour of one palette entry changed (`HintColorChanged`); a negative index
    /// names no single colour.
    void UpdateViewsForColor(int paletteIndex);
    /// The palette entry that the colour hint being told names; -1 at any other time.
    int ChangedColorIndex() const { return m_nChangedColor; }

    // Selection and editing state
    std::vector<COutlines*>& Selection() { return m_selection; }
    /// Empties the selection lists (objects, pictures and stitches) and the current object, so that new objects
    /// go to the end of the current design; true when anything was selected.
    bool ClearSelection(bool sendHints = false);
    /// Before a change reaches locked objects of the selection, asks the user whether they may be unlocked, and
    /// unlocks them when the user agrees; false when the user cancels. Nothing is asked when none is locked.
    bool UnlockSelectionWithConsent();
    int GetEditMode() const { return m_nEditMode; }
    void SetEditMode(int mode) { m_nEditMode = mode; }
    /// Edit mode unless the document is already in it.
    void EnterEditMode();
    /// Leaves the edit mode for input: the selection is emptied and the views are told. The insertion point
    /// stays, as the input method has just placed it after the selection.
    void EnterInputMode();
    /// The property group chosen for editing the selection ("Fill.Satin", "Walk", ...); empty while none is.
    const std::string& GetCurrentGroup() const { return m_currentGroup; }
    void SetCurrentGroup(std::string group) { m_currentGroup = std::move(group); }

    // COru4DocInterface
    int GetEditingMode() const override { return m_nEditMode; }
    void SetEditingMode(int mode) override { m_nEditMode = mode; }
    bool IsOnlySelected(const COutlines* object) const override
    {
        return m_selection.size() == 1 && m_selection.front() == object;
    }
    std::vector<CExpandedPoint*>& CurrentStitches() override { return m_currentStitches; }
    std::vector<CExpandedPoint*>& SelectedStitches() override { return m_selectedStitches; }
    bool HasSeparateTies() const override { return false; }
    int GetPointDisplayLevel() const override { return m_nPointDisplayLevel; }
    const CPrjDefaults* GetProjectDefaults() const override { return m_pDefaults.get(); }
    COutlines* GetLastObject() const override;
    const std::vector<COutlines*>& GetSelectedObjects() const override { return m_selection; }
    /// An object's hint goes to every observer.
    void UpdateViews(int hint, COutlines* object) override { UpdateViews(nullptr, hint, object); }
    void SetPointDisplayLevel(int level) { m_nPointDisplayLevel = level; }

    // The alphabet editor's letter frame (document/NextOriginFrame.cpp)
    /// The input mode of the document (`kInterpreterShapeInput` while interpreted letter shapes are edited).
    int GetInputMode() const override { return m_nInputMode; }
    void SetInputMode(int mode) { m_nInputMode = mode; }
    /// The frame of the letter being edited, which the views draw and hand the mouse while nothing is selected;
    /// null when no letter is edited. Undo steps over the whole project keep it with the designs, so that it may
    /// be replaced by an older state: look it up here rather than keeping it.
    CNextOrigin* GetNextOriginFrame() const { return m_pNextOrigin.get(); }
    /// Gives the document the frame of the letter being edited (null takes it away); the views are told.
    void SetNextOriginFrame(std::unique_ptr<CNextOrigin> frame);
    std::unique_ptr<CNextOrigin> TakeNextOriginFrame();
    /// Convert Object To Wireframe of the letter frame: the frame's objects replace those of the current design
    /// (the first without one) and the frame gives up its objects and its interpreter, as one undo step with the
    /// hint 45204. False, changing nothing, when there is no frame or it holds no objects.
    bool ConvertFrameObjectsToWireframe();
    void ReplaceDesignObjects(CDesign& design, std::vector<std::unique_ptr<COutlines>> objects) override;

    // Grid
    /// The design origin, the snap steps of the project defaults' grid and whether points snap to it.
    void GetOriginInfo(double& originX, double& originY, double& stepX, double& stepY, bool& snap) const;
    /// The point the grid lines run through: the grid's own origin when it has one, else the design origin.
    void GetGridOrigin(double& x, double& y) const;
    /// Snap To Grid Mode (46196) on or off.
    void ToggleSnapToGrid();
    bool IsSnapToGrid() const;

    // Digitizing mode
    /// How new objects take their points: the modes of the Bezier (46069), Oru (46071), Freeform (46089) and
    /// Edge Snap (46175) commands, or plain input when none of them is on.
    enum DigitizingMode {
        kPlainDigitizing = 0,
        kBezierDigitizing = 8,
        kOruDigitizing = 9,
        kFreeformDigitizing = 10,
        kEdgeSnapDigitizing = 11
    };
    int GetDigitizingMode() const { return m_nDigitizingMode; }
    /// Bezier sets its mode; the others switch between their mode and plain input.
    void SwitchDigitizingMode(int mode);
    /// The application's copy of the mode: the document starts in it and writes every change back.
    void ShareDigitizingMode(int* applicationCopy);

    /// Whether the views join each object's stitches to the stitches before it (Toggle Connectors).
    bool IsShowingConnectors() const { return m_bShowConnectors; }
    void SetShowingConnectors(bool shown) { m_bShowConnectors = shown; }

    // Hoop
    /// Whether the views show the project's hoop behind the designs (Display Hoop).
    bool IsHoopShown() const { return m_bShowHoop; }
    void SetHoopShown(bool shown) { m_bShowHoop = shown; }

    // Sequencing
    /// Whether the document orders its objects by the design library's rules (its documents set it); the program's
    /// documents keep the program's.
    bool UsesLibraryResequencing() const { return m_bLibraryResequencing; }
    void SetLibraryResequencing(bool library) { m_bLibraryResequencing = library; }
    /// Where the condensed and expanded stitch files that the document writes get their files: the source hands
    /// them out and takes them back, dropping a failed one; null (the program's way) lets the savers write them.
    /// The source stays the caller's.
    void SetStitchFileSource(IStitchFileSource* source) { m_pStitchFiles = source; }
    /// Auto-Sequence (45986).
    static constexpr int ResequenceCommand = 45986;
    /// Reorders the objects of the current design so that the connections between them become short, as one undo
    /// step: with `minimiseJumps` a new order is searched, with `entryExit` (and no search) only the entry and exit
    /// points move to the closest places of their neighbours, with `minimiseColourChanges` each colour is sewn once
    /// where overlaps allow. Trims and colour changes are made anew. False when the design holds fewer than two
    /// objects.
    bool ResequenceObjects(bool minimiseJumps, bool entryExit, bool minimiseColourChanges);
    /// The number of thread colours of the current design, weighted by their use as the colour reduction counts.
    int DesignColourCount();
    /// Auto-Sequence... as the dialog asks it, in one undo step kept only when the design changed: the design's
    /// colours reduced to `colours` when that is above 0 and differs from their count, then the objects
    /// resequenced, with travel walks over other objects where `travelWalks` is set and they reach within
    /// `travelThreshold`. Answers whether anything changed.
    bool AutoSequence(int colours, bool minimiseJumps, bool entryExit, bool minimiseColourChanges, bool travelWalks,
        double travelThreshold);
    /// Auto Compute Entry/Exit Points Closest Point (46373).
    static constexpr int EntryExitCommand = 46373;
    /// Moves the entry and exit points of the objects from the first to the last selected one, in the design that
    /// holds them, to the closest places of their neighbours, as one undo step; the order stays. False with fewer
    /// than two selected objects.
    bool ComputeClosestEntryExit();
    /// Reorders the selected objects of the first design that holds any of them so that sewing runs from `start`
    /// to `end` with short connections, travelling over other objects where `travel` allows (only where the travel
    /// reaches within `travelLimit`, when that is above 0), as one undo step. The objects return where the first
    /// of them stood, and the selection holds them in their new order. False when nothing is selected there.
    bool ResequenceSelection(const CPoint2D& start, const CPoint2D& end, bool travel, double travelLimit);

    // Stitch proximity
    /// Stitch Proximity Plot... (40113) and Proximity Filter... (40114).
    static constexpr int ProximityPlotCommand = 40113;
    static constexpr int ProximityFilterCommand = 40114;
    /// The density analysis of the document's stitches; the plot is shown exactly while it exists.
    CExpandedAnalyzer* GetExpandedAnalyzer() const { return m_pAnalyzer.get(); }
    /// Shows the plot of how closely the stitches crowd, or takes it away again.
    void ToggleProximityPlot();
    /// Measures the stitches again for the plot; a design too large to plot is told, and the plot goes.
    void AnalyzeProximity();
    /// Thins out and moves crowded stitches of every stitch design, which become one design of stitches, as one
    /// undo step. Wireframe objects are converted only when the user agrees. False when nothing changed.
    bool FilterProximity(double maxOffset, int sensitivity);
    /// Runs the stitch filter of the user's "Options" over the selected expanded-stitch objects, or over every one
    /// when none is selected; with "Optimize Locks" the ties left at both ends of every expanded-stitch object are
    /// cleaned up as well. One undo step; false when there was no expanded-stitch object.
    bool FilterDesignStitches();
    static constexpr int DesignFilterCommand = 46901;

    // Selection groups
    /// Group (33616) and Ungroup (33617).
    static constexpr int GroupCommand = 33616;
    static constexpr int UngroupCommand = 33617;
    /// The selection groups, first brought in step with the objects that the designs hold now: undo and
    /// deletion replace or remove objects, and the numbers that the objects carry decide.
    CSelGroups& SelGroups();
    /// Group: the selection becomes one group, as one undo step. The group's number, or -1 when nothing changed.
    int GroupSelection();
    /// Ungroup: the group of every selected object is dissolved and every object of the document that carried
    /// its number loses it, as one undo step. Answers how many objects lost their number.
    int UngroupSelection();
    /// Group needs a selection; Ungroup a selected object of a group.
    bool CanGroupSelection() const { return !m_selection.empty(); }
    bool CanUngroupSelection() const;
    /// Replaces the selection by every object that carries the number (none for a negative one) and tells the
    /// views; answers how many objects were selected.
    int SelectGroup(int number);
    /// Adds the object and every other member of its group to the selection; a number that names no group is
    /// cleared from the object. Answers how many objects were newly selected.
    int SelectGroupOf(COutlines* object);

    // Properties
    /// The object kind of the project-level page of the project defaults.
    static constexpr int kProjectPage = -1;
    /// The undo step of an edit of the project defaults.
    static constexpr int kChangeDefaultsCommand = 33425;
    /// Fills a store with what the property pages show: the properties of the selected objects, merged over the
    /// selection, or with nothing selected the project defaults for objects of the kind `shownKind` (its type
    /// code; kProjectPage for the project-level page). False when no selected object has properties that this
    /// program edits.
    /// `own` is asked first for each object: the exchange of kinds whose properties the program edits itself.
    using ObjectExchange = bool (*)(CPropManagerBase& manager, COutlines& object);
    bool DefineProperties(CPropManagerBase& manager, int shownKind = kProjectPage, ObjectExchange own = nullptr);
    /// Stores the given keys of a store into every selected object as one undo step, or with nothing selected
    /// into the project defaults for objects of `shownKind`; the objects regenerate and the views are told. False
    /// when nothing was stored.
    bool SetProperty(CPropManagerBase& manager, const std::vector<std::string>& keys, int shownKind = kProjectPage,
        ObjectExchange own = nullptr);

    // Single-vector conversion
    /// The tool of the interactive conversion under way, or null.
    CSingleVectorTool* GetSingleVectorTool() const { return m_pSingleVectorTool.get(); }
    /// Deletes the tool the document holds; with `start` a new one converts the selection into stitch objects of
    /// the requested type, and stays while that conversion is interactive. The views are told.
    void StartSingleVector(
        bool start, bool keepOwnColours, int requestedType, bool complexFill, bool flatten, double overlap);
    /// Hands a command of the context bar to the tool, which may end.
    void SingleVectorCommand(const std::string& command);
    /// The tool ends when the selection no longer holds what it made; called as the bars show the selection.
    void UpdateSingleVectorTool();
    /// The project's fabric style, or null: its values went to the objects the user chose when it was set.
    CFabricStyle* GetFabricStyle() const { return m_project.fabricStyle.get(); }
    /// Gives the project a copy of the style, or none, as one undo step, and applies its values by the apply type
    /// in the profile ("Defaults"/"FabricStyleApplyType").
    void SetFabricStyle(const CFabricStyle* style);
    /// The same by a given apply type: `FabricStyleApply::kProject` gives the values to every object and to
    /// the defaults, `kSelection` to the selected objects, `kNewObjects` only to the defaults new objects
    /// start from.
    void SetFabricStyle(const CFabricStyle* style, int applyType);
    /// Tells the user which alphabets of the project's letterings its fabric style does not recommend.
    void WarnOfNotRecommendedAlphabets() const;
    /// While the document shows its fabric styles page set, its pages edit a style, not the design.
    bool IsFabricStylesMode() const { return m_bFabricStylesMode; }
    void SetFabricStylesMode(bool on) { m_bFabricStylesMode = on; }
    /// The fabric style whose parameters converted objects take; empty or "*" for none.
    const std::string& GetConversionFabricStyle() const { return m_conversionFabricStyle; }
    void SetConversionFabricStyle(std::string name) { m_conversionFabricStyle = std::move(name); }

    // The vector digitizing wizard (document/wizard/VectorWizard.h)
    /// The running wizard, or null.
    CVectorDigitizingWizard* GetVectorWizard() const { return m_pVectorWizard.get(); }
    /// Starts the wizard over the document's artwork, or ends the running one; the undo steps go either way and
    /// the views are told. False when it was to start and found nothing to work on.
    bool RunVectorWizard(bool start);
    /// The bar's Next, Previous and commands, handed to the running wizard.
    void VectorWizardNext();
    void VectorWizardPrevious();
    void VectorWizardCommand(const std::string& command);
    /// The running wizard's step, 0 when none runs.
    int GetVectorWizardState() const override;
    /// The tool the views make active for the wizard's step (0 for their own); the wizard sets it as it moves on.
    int GetWizardTool() const { return m_nWizardTool; }
    void SetWizardTool(int tool) { m_nWizardTool = tool; }
    /// Deletes every undo and redo step.
    void ClearUndoSteps();
    /// Replaces the design list as a whole; nothing is selected afterwards and no design is current.
    void ReplaceDesigns(std::vector<std::unique_ptr<CDesign>> designs);
    /// Takes a picture out of the document without an undo step; false when it holds none.
    bool RemovePicture(CImage& picture);
    bool HoldsPicture(const CImage* picture) const;
    // Undo and redo
    /// Prepares the undo step of a pending change; kind 1 covers the whole design set.
    void BeginUndoAction(int kind) override;
    /// Commits the pending step under the command (or drops it with discard).
    void EndUndoAction(bool discard, int commandId, int hint = 0) override;
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }
    /// The steps that Undo and Redo take back, the next one last.
    const std::vector<std::unique_ptr<CAction>>& UndoSteps() const { return m_undo; }
    const std::vector<std::unique_ptr<CAction>>& RedoSteps() const { return m_redo; }
    void Undo();
    void Redo();
    /// Undoes the last step and forgets it, as for an insertion the user cancelled: Redo cannot bring it back, and
    /// the modified flag becomes `modified`, what it was before the step.
    void WithdrawLastStep(bool modified);
    /// True while Undo or Redo puts objects back: hints sent meanwhile describe a half-restored project, and views
    /// that rebuild from it wait for the hint that follows the restore.
    bool IsRestoringUndo() const { return m_bRestoringUndo; }
    /// Records the step's after-state, adds it to the undo list, marks the document modified and sends the hint
    /// to the observers.
    void Commit(std::unique_ptr<CActionOutlines> action, int hint, int commandId, int textId = 0);
    /// Adds a committed step; the redo list is emptied.
    void AddUndoAction(std::unique_ptr<CAction> action);
    /// Makes the steps added since the undo list held `count` steps one step, named as the first of them, so that
    /// one Undo takes them all back.
    void JoinUndoStepsSince(int count);
    COru4Undo& UndoFile();

    // Files
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);
    const std::filesystem::path& GetPathName() const { return m_path; }
    void SetPathName(const std::filesystem::path& path) { m_path = path; }
    /// The index of the older program version to save for (0 to 6), or -1 for this version.
    void SetDownRevIndex(int index) { m_nDownRevIndex = index; }
    int GetDownRevIndex() const { return m_nDownRevIndex; }

    /// Reads a native file into the document, replacing what it held; false (document unchanged) when the file
    /// cannot be read. The objects make their stitches and the design is brought up to date, unless the caller
    /// asks for neither because it does both itself.
    enum class AfterLoad { Generate, LeaveToCaller };
    bool LoadDesignFile(const std::filesystem::path& path, AfterLoad after = AfterLoad::Generate);
    /// Opens a native file as the document's own: on failure shows the open-failure message and leaves the
    /// document empty, without a path and unmodified.
    OpenResult OnOpenDocument(const std::filesystem::path& path);
    bool ReadFailed() const { return m_bOpenFailed; }
    /// Writes the document as a native file and makes the path its own; clears the modified flag.
    bool SaveDesignFile(const std::filesystem::path& path);
    /// Writes the document as a native file at the path, keeping its own path and modified state. A failure is
    /// reported with the access message and leaves an earlier file at the path whole.
    bool SaveToPath(const std::filesystem::path& path, bool quiet = false);

    // Combining, subtracting and breaking fill elements
    enum class CommandBoolean { Combine, Subtract, Break };
    /// Combine Elements, Subtract Elements and Break Object on the selection, as one undo step recorded under the
    /// command: fill groups through the fill engine, other fill shapes through the outline shape evaluator. The
    /// results take the selection's place and become the selection. False, changing nothing, when nothing could
    /// be made.
    bool ApplyFillBoolean(CommandBoolean kind, int commandId);
    /// Whether the selection gives the commands something to work on.
    bool CanApplyBoolean() const;
    /// Offset Outline: grows, or with a negative distance shrinks, the outlines of every selected outline group
    /// (its holes the other way), as one undo step recorded under the command. False, changing nothing, for a
    /// distance of 0 or a selection without outline groups.
    bool OffsetSelectedOutlines(double distance, int commandId);
    /// Whether the selection holds an outline group that Offset Outline can work on.
    bool CanOffsetOutlines() const;

    // Tracing pictures (document/PictureTracing.h)
    /// Traces a picture through the object interpreter. In click mode the object under the click is handed back,
    /// coloured, placed on the picture and generated, and the document does not change (null for a click beside
    /// the picture). Otherwise the traced objects go into a new design, a vector layer for vector output, and
    /// stitch objects become the selection, as one undo step; a trace into vector shapes over the whole picture
    /// takes the picture away in a step of its own unless it is to be kept. Null then, and when the interpreter
    /// traced nothing.
    std::unique_ptr<COutlines> VectorizeArtwork(CImage& picture, PictureTraceRequest& request);
    /// Photo Fill (45985): the picture, as it shows over its rectangle on a white ground, becomes a block of small
    /// stitch patterns by brightness in a new design, with a column round it and a return to the origin when the
    /// settings ask, and the picture hidden when they ask, as one undo step. False when the user cancelled or
    /// nothing was made.
    static constexpr int kPhotoFillCommand = 45985;
    bool PhotoFillPicture(CImage& picture);
    /// Takes a picture out of the document as one undo step named "Delete graphic"; false when it holds none.
    bool DeletePicture(CImage& picture);
    /// Takes every selected picture out of the document as one such step; false when none is selected.
    bool DeleteSelectedPictures();

    // Import and export
    /// Adds the file's content as a new design, by the path's extension: a native file's designs, condensed
    /// (".dav"), expanded (".exp"), Tajima (".dst"), FDR, FMC and ZSK stitch files, and home-machine formats.
    /// False, with the document unchanged, for an empty path, an unknown kind or a file that cannot be read.
    bool ImportFile(const std::filesystem::path& path);
    /// Reads an expanded, Tajima, FDR, FMC or ZSK stitch file into a new design holding one expanded-stitch
    /// object; false, changing nothing, when the file cannot be read or holds no stitches.
    bool ImportExpandedFile(const std::filesystem::path& path, bool record = true);
    bool ImportDstFile(const std::filesystem::path& path, bool record = true);
    bool ImportFdrFile(const std::filesystem::path& path, bool record = true);
    bool ImportFmcFile(const std::filesystem::path& path, bool record = true);
    bool ImportZskFile(const std::filesystem::path& path, bool record = true);
    /// Reads a schiffli machine file, with the needle patterns and comments of its companion files, as one design
    /// for each design block that its repeat structure places; false, changing nothing, when none is read.
    bool ImportSchiffliFile(const std::filesystem::path& path, bool record = true);
    /// Reads a home-machine format through the home-format bridge. This machine has no bridge: nothing is read
    /// and the answer is false.
    bool ImportHomeFormatFile(const std::filesystem::path& path, bool record = true);
    /// Reads a picture file as a new background picture, shown and scaled to its resolution, as one undo step. A
    /// picture that cannot be read offers the user another file; false when none was loaded.
    bool ImportPictureFile(const std::filesystem::path& path);
    /// Scans a picture from the chosen scanner as a new background picture, shown at the size it was scanned at
    /// and given a file of its own, as one undo step; false, changing nothing, when no scan resulted.
    bool ScanPicture();
    /// Plays the artwork of a vector picture (the given one, else the first selected, else the first) into a new
    /// vector design, in one undo step; with `replace` the picture goes in the same step. A picture of bitmaps
    /// alone becomes a bitmap picture and nothing else happens. True when vector objects were made.
    bool ImportPictureArtwork(CImage* picture, bool replace);
    /// Reads vector artwork (".svg", ".svgz", ".cmx", ".ai", ".eps") as a new vector layer, in one undo step;
    /// false, changing nothing, when the file cannot be read or draws nothing. Artwork that a design was exported
    /// as brings its embroidery objects back in a design of their own; when the open design still holds objects
    /// that it was exported from, the merge question decides whether those take the edited outlines instead.
    bool ImportVectorFile(const std::filesystem::path& path, bool record = true);
    /// Asked, once an import finds edited outlines of objects the open design holds, whether to merge them into
    /// those objects (true) or to add them as a new design; the program sets it. Unset, they are added.
    using OutlineMergeQuestion = std::function<bool()>;
    static void SetOutlineMergeQuestion(OutlineMergeQuestion question);
    /// Takes Illustrator artwork that another program put on the clipboard into the document as an import does,
    /// in one undo step of the command; false, changing nothing, when it holds no artwork.
    bool PasteIllustratorArtwork(std::span<const std::uint8_t> bytes, int commandId);
    /// Reads a condensed ".dav" file as a new design of editable objects; false, changing nothing, when the file
    /// holds none.
    bool ImportCondensedFile(const std::filesystem::path& path, bool record = true);
    /// The same for the bytes of a condensed file held in memory.
    bool ImportCondensedBytes(std::span<const std::uint8_t> bytes, bool record = true);
    /// Adds the stitches, read from a machine file by the caller, as a new design holding one expanded-stitch
    /// object; false for no stitches.
    bool ImportStitchList(std::vector<CExpandedPoint> stitches, bool record = true);
    /// Adds a design read from a machine diskette, given as expanded stitch bytes or as condensed records, as a
    /// new design in one undo step; a ZSK diskette's needles go with it when it is the document's first design.
    /// False, changing nothing, when the bytes hold no stitches.
    bool ImportDiskDesign(const CFDisk& disk, std::span<const std::uint8_t> expanded,
        std::span<const std::uint8_t> condensed, bool record = true);
    /// Makes the designs, in their colour sequence, and the output settings of the document those that the
    /// disk's next write takes.
    void TargetDisk(CFDisk& disk);
    /// Writes the stitches of every design as an expanded or a Tajima stitch file; an empty design counts as
    /// written.
    bool SaveExpFile(const std::filesystem::path& path);
    bool WriteDstFile(const std::filesystem::path& path);
    /// Renders the designs' stitches into a PNG picture of size x size pixels.
    bool SaveDesignImage(const std::filesystem::path& path, int size = 512) const;
    /// Writes the designs' outlines as an SVG drawing, compressed for ".svgz"; a failure is told and leaves an
    /// earlier file whole.
    bool SaveVectorFile(const std::filesystem::path& path);
    /// Writes the design in the format of the path's extension (".ziv", ".dav", ".exp", ".dst", ".fdr", ".fmc",
    /// ".zsk", ".png", ".svg", ".svgz"); false for another, or when the write failed.
    bool ExportDesignFile(const std::filesystem::path& path);

    // Machine files for the export (file mode of the machine disk classes)
    /// Readies the objects before a design file is written: an object that has no stitches yet generates them.
    void PrepareStitchExport();
    /// Sews whole every cross stitch whose sewing the user stopped, so that a machine file gets all its crosses.
    /// When the user stops one of them again, tells the user that the file at the path was not written and
    /// answers false.
    bool SewCrossStitchesWhole(const std::filesystem::path& path);
    /// The designs' stitches for a machine file, through the stitch filter.
    std::vector<CExpandedPoint> CollectStitches();
    /// Replaces each expanded-stitch object, in its place, by the runs, columns and fills recognised in its
    /// stitches, in its colour, as one undo step; the replaced objects leave the selection. An object in which
    /// nothing is recognised, or whose stitches hold a trim, colour change or other function, keeps its stitches.
    /// False, changing nothing, when no object was replaced.
    bool ConvertExpandedToWireframe();
    /// Writes a condensed ".dav" file. When the design holds expanded-stitch objects, which the condensed form
    /// cannot carry, the user is asked first; Cancel writes nothing and gives false.
    bool WriteDavFile(const std::filesystem::path& path);
    /// Write FDR, FMC and ZSK stitch files; a failed write is shown to the user and leaves no partial file.
    bool WriteFdrFile(const std::filesystem::path& path);
    bool WriteFmcFile(const std::filesystem::path& path);
    bool WriteZskFile(const std::filesystem::path& path);
    /// Writes a schiffli machine file with its needle-pattern and comment files, in the colours of the colour
    /// table; a failed write is shown to the user and leaves an older file whole.
    bool WriteSchiffliFile(const std::filesystem::path& path);
    /// Writes the shadow file beside a design file (DesignCounters.h): its statistics and picture, for the file
    /// manager. Without force only while "Options"/"WriteShadowFiles" is on (as it is by default). False when
    /// nothing was written.
    bool WriteShadowFile(const std::filesystem::path& designFile, bool force = false);
    /// Brings the icon data of the design file the document was just opened from up to date: a native file in the
    /// present layout is written again with its picture inside; any other file gets its shadow file, whatever
    /// "WriteShadowFiles" says.
    bool WriteIconData(const std::filesystem::path& designFile);
    /// Writes a home-machine format through the home-format bridge. This machine has no bridge: nothing is
    /// written and the answer is false.
    bool WriteGnFile(const std::filesystem::path& path, const std::string& formatId);

    // Auto-save
    /// Writes the document to its auto-save file in the folder, choosing a name first; nothing is written when
    /// the file exists and nothing changed since the last auto-save. Keeps the modified state; failures are
    /// ignored.
    void AutoSave(const std::filesystem::path& folder);
    /// The folder that auto-save files go to: a private folder under the user's data folder, created when
    /// missing and readable by the user alone.
    static std::filesystem::path AutosaveFolder();
    /// The first "~AS<n>.ziv" in the folder that does not exist, or "~AS<n>.gfm" for a garment document.
    static std::filesystem::path MakeAutosaveName(const std::filesystem::path& folder, bool garment = false);
    const std::filesystem::path& GetAutosaveFileName() const { return m_autosavePath; }
    void SetAutosaveFileName(const std::filesystem::path& path) { m_autosavePath = path; }
    int GetAutosaveCountdown() const { return m_nAutosaveCountdown; }
    void SetAutosaveCountdown(int minutes) { m_nAutosaveCountdown = minutes; }

    /// Empties the document: designs, selection and undo steps; the auto-save file is deleted.
    void DeleteContents();

    // Garment preview (DocumentGarment.cpp)
    /// How Save Garment Jpegs (46194) writes: every view in the current colours, every view in every colour
    /// combination followed by the product and view files, the edited view's picture as it shows, or the product
    /// and view files alone.
    enum class GarmentOutput { CurrentColors, AllCombinations, SinglePicture, ProductData };
    static constexpr int kInsertGarmentViewCommand = 46185;
    static constexpr int kDeleteGarmentViewCommand = 46187;
    static constexpr int kSaveGarmentJpegsCommand = 46194;
    /// The extension of a garment preparation, the file of a document that holds a garment.
    static constexpr const char* kGarmentExtension = ".gfm";

    /// The garment the document previews, or null while it is no garment document.
    CGPColorComboData* GetGarment() const { return m_pGarment.get(); }
    /// Whether the document holds a garment and its product: files opened then join it, and it saves as a
    /// garment preparation.
    bool HoldsProductData() const { return m_pGarment != nullptr; }
    /// Makes the document a garment document with an empty product; a background picture it shows becomes the
    /// first view, its designs that view's layer groups. Nothing when it is one already.
    void EnterGarmentPreview();
    /// Insert Garment View: the picture file becomes a new view under the name, and the current one; the view
    /// shown before keeps its layer groups. Null, with the view added without a picture, when the file cannot be
    /// read.
    CImage* InsertGarmentView(const std::filesystem::path& picture, const std::string& name);
    /// Delete Garment View: the current view goes with its layer groups, as an undo step that shows it again, and
    /// the one before it (or the first) is shown; false without one.
    bool DeleteGarmentView();
    /// Stores the current view and shows the view at the index in the current colours; false when there is no
    /// such view, or it is the current one already.
    bool ShowGarmentView(int index);
    /// Chooses the layer's colour set (1-based, 0 for the picture's own colours) and recolours the view.
    bool SelectGarmentColor(const std::string& layer, int index);
    /// Chooses the combination's sets and recolours the view.
    void ApplyGarmentCombination(const CGPValidColor& combination);
    /// After layer outlines changed: the view's layer mask from the groups, and the view recoloured.
    void RefreshGarmentView();
    /// Writes the garment's pictures or its product files as the kind asks; the garment is named after the file.
    /// The number of pictures written, or for the product files 1 when they were written; 0 without a garment.
    int SaveGarmentOutput(const std::filesystem::path& path, GarmentOutput kind);
    /// The masks are the design groups placed on the garment, the current view's layer groups; the current
    /// mask is the current design. Makes the mask at the index current and selects all its objects.
    bool SelectGarmentMask(int index);
    /// Deletes the layer groups of the name and the garment's layer of that name, its colour sets leaving every
    /// combination, as one undo step. False, changing nothing, when there is neither.
    bool DeleteGarmentLayer(const std::string& name);
    /// Change View Graphic: the view at the index takes the picture file as its picture; its layer outlines go, as
    /// they were drawn over the old picture, and its application areas stay. The view is shown again when it is
    /// the current one. False, changing nothing, when the file cannot be read as a picture.
    bool ChangeGarmentViewGraphic(int index, const std::filesystem::path& picture);
    /// Delete Color: the layer's colour set (1-based), or with CGPColorComboData::kAllColorSets every set of it,
    /// leaves the layer with its texture areas, and the combinations that use it go, as one undo step. The layer
    /// keeps showing the set it had chosen, or the picture's own colours when that set went. False, changing
    /// nothing, when the layer has no such set.
    bool DeleteGarmentColor(const std::string& layer, int index);
    /// Add Texture Element (46191): the picture becomes a texture area of the current mask, in the colour of its
    /// layer that the choice names (a selected application area of the mask takes the picture instead of a new
    /// one), and that colour is shown. False, changing nothing, without a view and a mask or when the picture
    /// cannot be read.
    bool AddGarmentTexture(const TextureElementChoice& choice);
    /// Insert Garment Layer: a new, empty layer group of the name becomes the current mask, as one undo step. A
    /// name that a layer group has already makes that group the current mask; null without a garment or a name.
    CDesign* InsertGarmentLayer(const std::string& name);
    /// The garment layer of the current mask, made when missing; null without a garment or a current mask.
    CGPColorLayer* CurrentGarmentLayer();
    /// The current mask's own colour in the view being edited; white when the view has none for it.
    ColorRef CurrentGarmentLayerColor() const;
    /// Refills the palette from the current mask's layer: its own colour in the view, then the target colour of
    /// each of its colour sets; the views hear of it.
    void UpdateGarmentPalette();
    /// Reads a garment preparation into the document, replacing what it held, and shows its current view; false,
    /// the document unchanged, when the file cannot be read.
    bool LoadGarmentPreparation(const std::filesystem::path& path);
    /// The same for the bytes of the file.
    bool LoadGarmentPreparation(std::vector<std::uint8_t> bytes);
    /// The garment preparation of the document, the view being edited stored with it.
    std::vector<std::uint8_t> GarmentPreparationBytes();

    // IGarmentDocument
    const std::vector<std::unique_ptr<CDesign>>& GarmentLayerGroups() const override { return m_project.designs; }
    std::vector<std::unique_ptr<CDesign>> TakeGarmentLayerGroups() override;
    void SetGarmentLayerGroups(std::vector<std::unique_ptr<CDesign>> groups) override;
    CImage* GarmentPicture() const override;
    void SetGarmentPicture(std::unique_ptr<CImage> picture) override;
    void SetGarmentTitle(const std::string& title) override { m_title = title; }
    int GetGarmentViewIndex() const override { return m_nGarmentView; }
    void SetGarmentViewIndex(int index) override { m_nGarmentView = index; }

    // Alphabet letters (DocumentLetter.cpp)
    /// The height at which letters are edited: "Settings"/"AlpEditHeight", 254 when it is below 10.
    static double LetterEditHeight();
    /// Puts a copy of the letter's objects into the document as a design of their own, scaled to the edit height,
    /// with their stitches. The document is unmodified afterwards and has no undo steps.
    void LoadLetter(const CLetterSave& letter);
    /// Copies the document's objects (its automatic trims left out) into the letter at the letter's own scale,
    /// replacing what it held; nothing for null.
    void StoreLetter(CLetterSave* letter) const;
    /// Empties the designs, the selection and the undo steps, and takes the letter frame away.
    void RemoveAllObjects();
    /// The keeper of the letter the document shows, or null for an ordinary design.
    ILetterKeeper* GetLetterKeeper() const { return m_pLetterKeeper; }
    void SetLetterKeeper(ILetterKeeper* keeper) { m_pLetterKeeper = keeper; }
    /// A title that the document's window shows in place of its file name; empty for none.
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

protected:
    /// A windowless document drops its undo steps as they come.
    bool m_bKeepsUndo = true;

private:
    /// Reads artwork into a vector design and the embroidery design beside it, with the merge to offer.
    using ArtworkReader = std::function<bool(CDesign& artwork, CDesign& embroidery, OutlineMerge& merge)>;
    bool ImportArtwork(bool record, int commandId, const ArtworkReader& read);

    void ResequenceDesign(CDesign& design, bool minimiseJumps, bool entryExit, bool minimiseColourChanges, bool travel,
        double travelLimit);
    /// Undo and redo bring back objects with their group numbers: each joins the group of its number again.
    void AttachRestoredToGroups();
    bool ImportStitches(std::vector<CExpandedPoint> stitches, bool record);
    /// Adds a picture just loaded or scanned, shown at its resolution and selected, as one undo step.
    void AddNewPicture(std::unique_ptr<CImage> picture);
    bool ApplyVectorBoolean(CommandBoolean kind, int commandId);
    /// Puts the results where the first replaced object stood and takes every replaced object out of the designs.
    bool ReplaceSelectionWith(const std::vector<COutlines*>& replaced, std::vector<std::unique_ptr<COutlines>> results);
    /// Adds a design read from a condensed file, its colour blocks taking the palette's entries.
    bool ImportCondensedDesign(std::unique_ptr<CDesign> design, bool record);
    /// Names a colour table step and adds it to the undo list; with broadcast the views hear the hint.
    void CommitColorStep(std::unique_ptr<CActionOutlines> step, int hint, const char* name, bool broadcast = true);
    /// Every colour of the designs takes its place in their colour sequence, by which the machine files place
    /// their colour changes.
    void NumberColorSequence();
    /// The project's "ReturnToOrigin" and "ConnectorStLength", which every machine file follows, and the names of
    /// the first lettering whose group names are on, which the machine files sew one after another; names meant
    /// for files of their own are repeated in one output unless `singleOutput` is off.
    CSaveParams OutputSettings(bool singleOutput = true);
    std::vector<CDesign*> DesignList() const;
    /// Lets the selection, the current object and the stitch lists drop what went with the removed trims.
    void ForgetRemovedTrims(const RemovedTrims& removed);
    /// Empties the selection lists, keeping the insertion point; with hints the views are told.
    bool ClearSelectionLists(bool sendHints);
    /// Goes to the stitch that `wanted` accepts, as GotoStitch does over all stitches.
    bool GotoStitchWhere(
        int number, bool fromTop, bool forward, const std::function<bool(const CExpandedPoint&)>& wanted);
    /// Tells the user that a search found nothing; false.
    bool ReportNothingFound();
    /// Makes the found object the selection in edit mode and the stitch, when there is one, the current stitch.
    void ShowFound(COutlines* object, CExpandedPoint* stitch);

    friend class CActionMachineSettings;
    friend class CActionFabricStyle;
    NativeProject m_project;
    std::unique_ptr<CPrjDefaults> m_pDefaults;
    CDesign* m_pCurrentDesign = nullptr;
    COutlines* m_pCurrentObject = nullptr;
    /// Only compared with the designs' children, never followed: the object may have gone since.
    COutlines* m_pLastCreated = nullptr;
    /// The selection that Select All made, only compared with the selection list: a selection put together in
    /// any other way, even one of a single object lying where all the others lie, is not the whole project.
    std::vector<COutlines*> m_projectSelection;
    std::vector<CDocumentObserver*> m_observers;
    std::vector<COutlines*> m_selection;
    std::vector<CImage*> m_selectedPictures;
    std::vector<CExpandedPoint*> m_currentStitches;
    std::vector<CExpandedPoint*> m_selectedStitches;
    std::optional<IntPoint> m_startPoint;
    bool m_bPropertiesPending = false;
    int m_nEditMode = 0;
    std::string m_currentGroup;
    int m_nPointDisplayLevel = 1;
    int m_nColorEditIndex = 0;
    int m_nChangedColor = -1;
    std::unique_ptr<COru4Undo> m_undoFile;
    std::vector<std::unique_ptr<CAction>> m_undo;
    std::vector<std::unique_ptr<CAction>> m_redo;
    std::unique_ptr<CActionOutlines> m_pendingAction;
    std::filesystem::path m_path;
    std::filesystem::path m_autosavePath;
    int m_nAutosaveCountdown = 3;
    bool m_bModified = false;
    bool m_bRestoringUndo = false;
    bool m_bShowHoop = false;
    bool m_bShowConnectors = false;
    bool m_bLibraryResequencing = false;
    IStitchFileSource* m_pStitchFiles = nullptr;
    int m_nDigitizingMode = kBezierDigitizing;
    int* m_pSharedDigitizingMode = nullptr;
    bool m_bChangedSinceAutosave = false;
    bool m_bOpenFailed = false;
    int m_nDownRevIndex = -1;
    /// The needles of the colour steps as a machine file gave them.
    std::vector<std::uint8_t> m_needleSequence;
    Prompts* m_pPrompts;
    std::unique_ptr<CExpandedAnalyzer> m_pAnalyzer;
    std::unique_ptr<CSingleVectorTool> m_pSingleVectorTool;
    std::unique_ptr<CVectorDigitizingWizard> m_pVectorWizard;
    int m_nWizardTool = 0;
    std::string m_conversionFabricStyle;
    bool m_bFabricStylesMode = false;
    int m_nInputMode = 0;
    std::unique_ptr<CNextOrigin> m_pNextOrigin;
    ILetterKeeper* m_pLetterKeeper = nullptr;
    /// The factor by which the letter shown was scaled to the edit height.
    double m_letterScale = 1.0;
    std::string m_title;
    std::unique_ptr<CGPColorComboData> m_pGarment;
    int m_nGarmentView = -1;
    /// Runs the work with the view being edited stored in the garment; its layer groups, texture areas and the
    /// selection come back unchanged afterwards.
    void WithGarmentViewStored(const std::function<void()>& work);
};

/// The document without a window: it loads, imports and exports designs for batch work and previews. It has no
/// views, and its edits keep no undo steps.
class CZIVDesignDocument : public COru4Doc {
public:
    CZIVDesignDocument();
    /// The extent of all objects in whole design units; false for an empty design.
    bool GetDesignExtent(int& left, int& top, int& right, int& bottom) const;
};

} // namespace corvantia
