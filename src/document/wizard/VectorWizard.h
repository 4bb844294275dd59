#pragma once

#include "geometry/points/Point2D.h"
#include "platform/graphics/Picture.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CColorReduction;
class CDesign;
class CEditView;
class CImage;
class COru4Doc;
struct EditContext;
class COutlineGroup;
class COutlines;
class DigitizePoint;
struct CVectorOptions;

/// Shows the vector conversion options for editing; true when the user accepted them. The program installs its
/// dialog; without one the options cannot be edited.
using VectorOptionsEditor = bool (*)(CVectorOptions& options);
void SetVectorOptionsEditor(VectorOptionsEditor editor);
bool EditVectorConversionOptions(CVectorOptions& options);

/// The steps of the vector digitizing wizard, one thread colour a pass.
namespace WizardStep {
inline constexpr int kReduceColours = 1;
inline constexpr int kPickColour = 2;
inline constexpr int kTweakColour = 3;
inline constexpr int kSequence = 4;
inline constexpr int kLines = 5;
/// Reached only for a moment: the pass ends and the next one starts at the colour pick.
inline constexpr int kPassEnd = 6;
} // namespace WizardStep

/// The view's tools while the wizard runs, by their character codes.
namespace WizardTool {
inline constexpr int kEyedropper = '*';
inline constexpr int kPaintBucket = '+';
inline constexpr int kInclude = '(';
inline constexpr int kExclude = ')';
inline constexpr int kFillHoles = '-';
inline constexpr int kManualSequence = 44;
inline constexpr int kAutoSplices = 46;
inline constexpr int kAutoDirections = 47;
inline constexpr int kDirectionLine = 7;
inline constexpr int kSpliceLine = 8;
} // namespace WizardTool

/// The wizard's marks on design objects (`m_nVectWizardState`).
namespace WizardState {
inline constexpr int kConverted = 0x01;
inline constexpr int kWorkingColour = 0x02;
inline constexpr int kOtherColour = 0x04;
inline constexpr int kHighlighted = 0x08;
inline constexpr int kDone = 0x10;
inline constexpr int kRegionRemoved = 0x20;
inline constexpr int kExcluded = 0x40;
inline constexpr int kInnerRegionsRemoved = 0x100;
} // namespace WizardState

/// What the views and bars read of the running wizard: the picture being traced, the overlay of cells over it
/// and the picture in its reduced colours.
class CVectorWizardInterface {
public:
    /// A design unit is two cells.
    static constexpr double kCellsPerUnit = 2.0;

    CImage* Picture() const { return m_pImage; }
    /// The cells over the picture, row by row from the smallest y, each a colour reference with its alpha in the
    /// top byte; empty when there is none.
    const std::vector<std::uint32_t>& Overlay() const { return m_overlay; }
    bool HasOverlay() const { return !m_overlay.empty(); }
    /// The cells' rectangle: left, top (smallest y), right, bottom in cells.
    int CellLeft() const { return m_cellLeft; }
    int CellTop() const { return m_cellTop; }
    int CellWidth() const { return m_cellRight - m_cellLeft; }
    int CellHeight() const { return m_cellBottom - m_cellTop; }
    /// The picture in its reduced colours; empty in artwork-layer mode.
    const corvantia::Picture& ReducedPicture() const { return m_reduced; }
    int GetStep() const { return m_nStep; }
    int GetPass() const { return m_nPass; }

protected:
    CImage* m_pImage = nullptr;
    std::vector<std::uint32_t> m_overlay;
    int m_cellLeft = 0;
    int m_cellTop = 0;
    int m_cellRight = 0;
    int m_cellBottom = 0;
    corvantia::Picture m_reduced;
    int m_nStep = WizardStep::kReduceColours;
    int m_bSavedShowGrid = 0;
    /// Looks only; the object may have gone.
    COutlines* m_pLastSequenced = nullptr;
    std::unique_ptr<CDesign> m_pConverted;
    /// The artwork design whose colour is worked; not owned.
    CDesign* m_pLayer = nullptr;
    int m_nPass = 1;
};

/// One entry of a fill's right-click menu in the line step; command 0 is a separator.
struct WizardMenuEntry {
    int command = 0;
    std::string text;
};

/// What the line step's right-click menu needs of the view that shows it.
class IWizardMenuHost {
public:
    virtual ~IWizardMenuHost() = default;
    /// Shows the entries at the design point and answers the command chosen, 0 for none.
    virtual int ChooseFromMenu(const std::vector<WizardMenuEntry>& entries, const CPoint2D& at) = 0;
    /// Runs a command of the program on the selection, as its menu entry would.
    virtual void RunCommand(int command) = 0;
};

/// A click of step 3 that a reconversion replays.
struct HitStruct {
    int op = 0;
    CPoint2D point;
    std::int32_t checksum = 0;
    std::int32_t zoom = 100;
};

/// Turns a document's artwork into stitch objects one thread colour at a time: an artwork layer (a design of
/// vector shapes) colour by colour, or a background picture reduced to a few colours and traced area by area.
/// The document owns the wizard while it runs; its state lives in memory, in its snapshots (one a step) and in
/// the document's undo steps, never in the design file.
class CVectorDigitizingWizard : public CObject, public CVectorWizardInterface {
public:
    explicit CVectorDigitizingWizard(COru4Doc& document);
    ~CVectorDigitizingWizard() override;
    CVectorDigitizingWizard(const CVectorDigitizingWizard&) = delete;
    CVectorDigitizingWizard& operator=(const CVectorDigitizingWizard&) = delete;

    /// Whether construction found artwork to work on; a wizard without is deleted again.
    bool IsUsable() const { return m_bUsable; }
    void Serialize(CArchive& ar) override;

    // Snapshots: one is pushed at every step and colour pick, Previous pops it.
    void PushSnapshot();
    void PopSnapshot();
    int GetSnapshotCount() const { return static_cast<int>(m_snapshots.size()); }

    // Queries
    /// The last design of the document that is not an artwork layer, or null.
    CDesign* GetStitchDesign() const;
    /// The first artwork layer of the document, or null.
    CDesign* GetArtworkLayer() const;
    /// The artwork layer's objects, those of nested designs after the rest.
    void CollectLayerObjects(std::vector<COutlines*>& list) const;
    int GetColorCount() const;
    bool HasConvertedObjects() const { return m_pConverted != nullptr; }
    CDesign* ConvertedObjects() const { return m_pConverted.get(); }
    COutlineGroup* TempGroup() const { return m_pTempGroup.get(); }
    bool IsNotEditingLines() const;
    /// The colour value of the object's colour n; -1 when it has none.
    static int GetObjectColor(COutlines& object, int n);
    std::int32_t GetPictureColor() const { return m_crPictureColor; }
    std::int32_t GetWorkingColor() const { return m_crWorkingColor; }
    bool IsFirstColour() const { return m_nPass == 1; }

    /// Undo and redo put new designs and pictures in place of the old ones: the wizard takes its picture again by
    /// its place in the picture list, and its artwork layer by its place in the design list.
    void FollowRestoredProject();

    // Steps and commands
    void Next();
    void Previous();
    /// "Confirm", "Back", "Exit...", "ConvertNow" and "VectorWizard.Options" of the bar.
    void DoCommand(const std::string& command);
    void SetColorCount(int count);
    bool GetFlatten() const { return m_bFlatten; }
    void SetFlatten(bool flatten) { m_bFlatten = flatten; }
    double GetFlattenOverlap() const { return m_dFlattenOverlap; }
    void SetFlattenOverlap(double overlap) { m_dFlattenOverlap = overlap; }
    const std::string& GetFabricStyle() const { return m_strFabricStyle; }
    void SetFabricStyle(const std::string& name) { m_strFabricStyle = name; }
    /// A click on an artwork object in step 2, or a sequencing click in step 4; true when it was used.
    bool PickObject(CDesign* design, COutlines* object, int tool);
    /// Shows the artwork and hides the stitch designs (true), or the other way round with only the colour run
    /// unlocked.
    void ShowLayers(bool artwork);
    /// Ends the wizard's marks on the objects; with `all` every design's, as the wizard ends.
    void Finish(bool all);
    void MarkWorkingColor();
    static void SetDesignWizardVisibility(
        CDesign& design, bool lock, bool show, const std::vector<COutlines*>* unlocked = nullptr);

    // Conversion
    /// The working colour's artwork objects become pending stitch objects; recorded clicks are replayed.
    void ConvertColor(CDesign* layer);
    /// Commits the pending objects, or the traced areas of the working colour, into the stitch design.
    void Confirm();
    /// Numbers the run of one colour at the end of the design and appends it to the list.
    static void CollectColorRun(CDesign* design, std::vector<COutlines*>* list);

    // Clicks of steps 1 to 5
    /// A click of the view's tool at a design point; true when it was used.
    bool OnClick(
        const CPoint2D& point, int tool, int zoom, std::int32_t checksum, bool snapshot, CEditView* view = nullptr);

    // Sequencing (step 4)
    /// Left to right (1), right to left (-1) or from the centre out (0).
    void AutoSequence(int direction);
    void SequenceBetween(const CPoint2D& start, const CPoint2D& end);
    void SequenceByDirection(std::vector<COutlines*>& list, int direction);
    void ResequenceColorRun(COutlines* before, std::vector<COutlines*>& run);
    /// The half sizes and centre offset of a number label at the zoom.
    static bool LabelContains(const COutlines& object, const CPoint2D& point, int zoom);

    // Lines (step 5)
    /// Hands the temp group's lines to every fill of the design's colour run: while the step lasts the fills
    /// follow them, at its end (`final`) each keeps the pieces that cross it.
    void ApplyTempLines(CDesign* design, bool final);
    void RefreshTempLines();
    /// A direction line drawn over the colour: the temp group takes it for every fill, and each column it
    /// crosses takes it at once; one undo step. False when nothing took it.
    bool AddTempLine(const CPoint2D& from, const CPoint2D& to);
    /// A splice line drawn over the colour: every fill takes the pieces of it that lie inside it, their ends on
    /// its outlines. False when no fill took any.
    bool AddSpliceToRun(const CPoint2D& from, const CPoint2D& to, int zoom);
    /// The view's press in the line step (button 2 left, 3 right): a line already drawn, on the temp group or on
    /// one fill, is edited on its own; a right drag in direction editing gives the nearest fill a direction along
    /// its outline, and a right click opens the fill's menu. Answers the edit result; `changed` is set when
    /// something changed.
    int EditTrack(EditContext& context, const CPoint2D& point, int button, bool& changed, IWizardMenuHost* menu);
    /// What the press would edit, without editing it.
    int EditBeginAt(const CPoint2D& point, EditContext& context);
    int EditEndAt(EditContext& context, const CPoint2D& point, int mode, int a);
    int EditQueryAt(EditContext& context, const CPoint2D& point);
    /// Deletes the selected lines: those of the temp group first, else those of one fill of the colour. True
    /// when anything was deleted.
    bool ApplyEdit(std::vector<DigitizePoint*>& selection);
    /// The right-click menu of the fill of the colour under the point: 0 without one, 45313 when nothing was
    /// chosen, 45303 when a command ran on the fill.
    int ShowGroupMenu(const CPoint2D& point, int zoom, IWizardMenuHost& menu);

private:
    friend class CActionVectorWizard;
    /// A picture that the document no longer holds is let go.
    void DropLostPicture();
    void ChoosePicture();
    void TakeVectorPicture(CImage& picture);
    void ReducePicture(int target);
    void ReduceLayerColours(int target);
    // Overlay
    bool CellOf(const CPoint2D& point, int& i, int& j) const;
    CPoint2D DesignPointOfCell(int i, int j) const;
    /// The reduced picture's pixel under the cell; false outside the picture.
    bool ReducedPixelAt(int i, int j, IntPoint& pixel) const;
    std::uint32_t& OverlayCell(int i, int j) { return m_overlay[static_cast<std::size_t>(j) * CellWidth() + i]; }
    /// The dimmed picture colour of a cell: its reduced colour with a fifth of its alpha, 0 outside.
    std::uint32_t DimmedCell(int i, int j) const;
    std::uint32_t WorkingCell() const;
    void BuildOverlay();
    void RebuildOverlayAfterRestore();
    void ResetCellRect();
    // Step tools
    bool ClickReduceStep(const CPoint2D& point, int tool);
    bool PickPictureColour(const CPoint2D& point, bool snapshot);
    bool ClickPictureTweak(const CPoint2D& point, int tool);
    bool ClickLayerTweak(const CPoint2D& point, int tool, int zoom, std::int32_t checksum);
    bool ClickSequence(const CPoint2D& point, int zoom);
    bool PickSequenced(CDesign* design, COutlines* object, int tool);
    bool ClickLines(const CPoint2D& point, int tool, int zoom, CEditView* view);
    int EditTrackTempGroup(EditContext& context, const CPoint2D& point, int button, bool& changed);
    int EditTrackRun(EditContext& context, const CPoint2D& point, int button, bool& changed);
    int AddRightDragDirection(EditContext& context, const CPoint2D& point, bool& changed);
    void FloodCells(int i, int j, std::uint32_t from, std::uint32_t to);
    void RemoveRegionOrFillHoles(int i, int j, bool fillHoles);
    // Conversion parts
    void BuildWorkList(CDesign& layer, std::vector<COutlines*>& work, std::vector<int>& marks,
        std::vector<std::unique_ptr<COutlines>>& pieces);
    void ConvertLines();
    void ConfirmPicture();
    void ConfirmLayer();
    void CommitObjects(std::vector<std::unique_ptr<COutlines>> objects, bool layerMode);
    void StyleCommitted(COutlines& object, bool insertedDesign, bool layerMode);
    void DefaultFillSetup(COutlines& object);
    void FinishLayerMarks();
    bool MoveRun(CDesign& design, const std::vector<COutlines*>& ordered, int anchorIndex);
    void WriteState(CArchive& ar);
    void ReadState(CArchive& ar);

    COru4Doc& m_doc;
    bool m_bUsable = false;
    /// Where the picture and the layer stand in the document's lists, -1 for none.
    int m_nPictureIndex = -1;
    int m_nLayerIndex = -1;
    std::unique_ptr<COutlineGroup> m_pTempGroup;
    std::unique_ptr<CColorReduction> m_pReducer;
    std::int32_t m_crWorkingColor = 0;
    std::vector<HitStruct> m_Clicks;
    std::vector<std::uint16_t> m_passLabels;
    std::int32_t m_crPictureColor = 0;
    std::vector<std::vector<std::uint8_t>> m_snapshots;
    double m_dFlattenOverlap = 5.0;
    bool m_bFlatten = true;
    std::string m_strFabricStyle;
    CPoint2D m_ptPicked;
};

} // namespace corvantia
