/*
 * Drives the wizard from step to step and keeps the picture overlay in line with the step. Going
 * forward saves a snapshot before the state changes, and going back restores it, step number
 * included, so the two have to stay paired. For a picture, design points map to overlay cells, and
 * cells to pixels of the reduced picture, whose colour and alpha decide how each cell shows. For
 * artwork objects, state bits and the locked and hidden flags do that work instead. Finish closes
 * a pass or, when asked for all, the whole wizard.
 */
#include "document/wizard/VectorWizard.h"
#include "document/wizard/VectorWizardParts.h"

#include "artwork/colors/ColorReduction.h"
#include "artwork/picture/Image.h"
#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "document/PictureTracing.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Prompts.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {
namespace {

// Null until an editor is set; until then EditVectorConversionOptions returns false and leaves the
// options alone.
VectorOptionsEditor g_optionsEditor = nullptr;

/// Overlay cells of the working colour in step 5 are only tinted.
constexpr std::uint32_t kStepFiveAlpha = 10;
constexpr std::uint32_t kOpaque = 0xFF;
/// A cell is half a design unit; the overlay reaches this many cells beyond the picture.
constexpr int kCellMargin = 6;

// The alpha has to fit in eight bits. It replaces the top byte: 0x00BBGGRR with alpha 10 becomes
// 0x0ABBGGRR.
std::uint32_t WithAlpha(std::uint32_t colourRef, std::uint32_t alpha)
{
    return (colourRef & 0x00FFFFFFu) | (alpha << 24);
}

/// A picture pixel (0xAARRGGBB) as a colour reference (0x00BBGGRR).
std::uint32_t ColourRefOf(std::uint32_t argb)
{
    return static_cast<std::uint32_t>(ColorOfArgb(argb));
}

std::uint32_t AlphaOf(std::uint32_t argb)
{
    return argb >> 24;
}

} // namespace

void SetVectorOptionsEditor(VectorOptionsEditor editor)
{
    g_optionsEditor = editor;
}

bool EditVectorConversionOptions(CVectorOptions& options)
{
    return g_optionsEditor && g_optionsEditor(options);
}

// Cells of the overlay

void CVectorDigitizingWizard::ResetCellRect()
{
    CRect2D bounds;
    // Without a picture or its bounds the former cell rectangle stays in force.
    if (!m_pImage || !m_pImage->GetBoundRect(bounds))
        return;
    const auto cell = [](double v) { return static_cast<int>(v * kCellsPerUnit); };
    // The edges may come reversed, hence min and max. With two cells to the unit, edges at 10.3
    // and 50 give cells 20 and 100, and the margin widens them to 14 and 106.
    m_cellLeft = std::min(cell(bounds.left), cell(bounds.right)) - kCellMargin;
    m_cellRight = std::max(cell(bounds.left), cell(bounds.right)) + kCellMargin;
    m_cellTop = std::min(cell(bounds.top), cell(bounds.bottom)) - kCellMargin;
    m_cellBottom = std::max(cell(bounds.top), cell(bounds.bottom)) + kCellMargin;
}

// The indices count from the corner of the cell rectangle and are written even when the point lies
// outside, so they may be used for access just when the result is true.
bool CVectorDigitizingWizard::CellOf(const CPoint2D& point, int& i, int& j) const
{
    i = static_cast<int>(point.x * kCellsPerUnit) - m_cellLeft;
    j = static_cast<int>(point.y * kCellsPerUnit) - m_cellTop;
    return i >= 0 && j >= 0 && i < CellWidth() && j < CellHeight();
}

CPoint2D CVectorDigitizingWizard::DesignPointOfCell(int i, int j) const
{
    // Gives the corner of the cell, not its middle: with m_cellLeft at 14, cell 6 lies at 20 / 2 =
    // 10.
    return {(m_cellLeft + i) / kCellsPerUnit, (m_cellTop + j) / kCellsPerUnit};
}

// The pixel is usable when the result is true. Cells in the margin round the picture normally fail
// here, and the overlay builders leave them at 0.
bool CVectorDigitizingWizard::ReducedPixelAt(int i, int j, IntPoint& pixel) const
{
    if (!m_pImage || m_reduced.IsEmpty())
        return false;
    const CPoint2D at = DesignPointOfCell(i, j);
    pixel = wizard::PixelUnder(*m_pImage, m_reduced, at);
    return m_reduced.Contains(pixel.x, pixel.y);
}

std::uint32_t CVectorDigitizingWizard::DimmedCell(int i, int j) const
{
    IntPoint pixel;
    if (!ReducedPixelAt(i, j, pixel))
        return 0;
    const std::uint32_t argb = m_reduced.Pixel(pixel.x, pixel.y);
    if (AlphaOf(argb) == 0)
        return 0;
    // A fifth of the pixel's own alpha: an opaque pixel with 255 shows at 51.
    return WithAlpha(ColourRefOf(argb), static_cast<std::uint32_t>(AlphaOf(argb) * 0.2));
}

std::uint32_t CVectorDigitizingWizard::WorkingCell() const
{
    return WithAlpha(static_cast<std::uint32_t>(m_crPictureColor), kOpaque);
}

void CVectorDigitizingWizard::BuildOverlay()
{
    const WaitCursor wait;
    m_overlay.assign(static_cast<std::size_t>(CellWidth()) * CellHeight(), 0);
    for (int j = 0; j < CellHeight(); ++j)
        for (int i = 0; i < CellWidth(); ++i) {
            IntPoint pixel;
            if (!ReducedPixelAt(i, j, pixel))
                continue;
            const std::uint32_t argb = m_reduced.Pixel(pixel.x, pixel.y);
            // Tested before the colour, because a fully transparent pixel may still carry the
            // working colour in its other bytes.
            if (AlphaOf(argb) == 0)
                continue;
            OverlayCell(i, j)
                = ColourRefOf(argb) == static_cast<std::uint32_t>(m_crPictureColor) ? WorkingCell() : DimmedCell(i, j);
        }
}

// Does more than redraw: cells labelled with the current pass lose their label, and their pixels
// in m_reduced become opaque again. It reads the step, the pass and the labels, so the snapshot
// has to be restored first.
void CVectorDigitizingWizard::RebuildOverlayAfterRestore()
{
    const WaitCursor wait;
    m_overlay.assign(static_cast<std::size_t>(CellWidth()) * CellHeight(), 0);
    // Labels are indexed like the overlay, so they mean something just when both have the same
    // size.
    const bool labelled = m_passLabels.size() == m_overlay.size();
    for (int j = 0; j < CellHeight(); ++j)
        for (int i = 0; i < CellWidth(); ++i) {
            IntPoint pixel;
            if (!ReducedPixelAt(i, j, pixel))
                continue;
            const std::size_t index = static_cast<std::size_t>(j) * CellWidth() + i;
            std::uint32_t argb = m_reduced.Pixel(pixel.x, pixel.y);
            // This comes before the alpha test, so that a labelled cell is restored even where its
            // pixel is transparent. In the lines step the labels stay as they are.
            if (labelled && m_passLabels[index] == m_nPass && m_nStep != WizardStep::kLines) {
                // The colour this pass committed is taken back: its cells are the working colour again.
                m_passLabels[index] = 0;
                OverlayCell(i, j) = WorkingCell();
                m_reduced.SetPixel(pixel.x, pixel.y, (argb & 0x00FFFFFFu) | 0xFF000000u);
            } else if (AlphaOf(argb) == 0) {
                OverlayCell(i, j) = 0;
            } else if (m_nStep == WizardStep::kLines
                && ColourRefOf(argb) == static_cast<std::uint32_t>(m_crPictureColor)) {
                OverlayCell(i, j) = WithAlpha(ColourRefOf(argb), kStepFiveAlpha);
            } else {
                OverlayCell(i, j) = WithAlpha(ColourRefOf(argb), static_cast<std::uint32_t>(AlphaOf(argb) * 0.2));
            }
        }
    m_doc.UpdateViews(nullptr, HintDesignChanged);
}

// Steps

void CVectorDigitizingWizard::Next()
{
    DropLostPicture();
    m_doc.ClearUndoSteps();
    m_doc.SetModifiedFlag();
    // Has to come before the step is raised, so that the snapshot holds the step being left.
    PushSnapshot();
    ++m_nStep;
    m_pLastSequenced = nullptr;
    if (m_nStep == WizardStep::kSequence) {
        Confirm();
        m_doc.SetWizardTool(WizardTool::kManualSequence);
        ShowLayers(false);
    } else if (m_nStep == WizardStep::kLines) {
        CDesign* design = GetStitchDesign();
        std::vector<COutlines*> run;
        CollectColorRun(design, &run);
        if (design && !run.empty()) {
            // The object directly before the run serves as its starting link; a run at index 0 has
            // none, and its first object then gets its own entry and exit.
            const int first = design->IndexOfChild(run.front());
            ResequenceColorRun(first > 0 ? design->GetChild(first - 1) : nullptr, run);
        }
        m_pTempGroup = std::make_unique<COutlineGroup>(&m_doc.GetPrjDefaults());
    } else if (m_nStep == WizardStep::kPassEnd) {
        ++m_nPass;
        // Finish reads m_nStep and applies the temporary lines just in the lines and pass end
        // steps, so the step may go back to picking a colour after this call, not before. The pass
        // end is thus never left standing as the current step.
        Finish(false);
        m_overlay.clear();
        m_nStep = WizardStep::kPickColour;
        ShowLayers(true);
    }
}

void CVectorDigitizingWizard::Previous()
{
    DropLostPicture();
    m_doc.ClearUndoSteps();
    // The step isn't counted down here; the tests below rely on the value that the snapshot brings
    // back.
    PopSnapshot();
    if (m_pImage) {
        if (m_nStep == WizardStep::kPickColour)
            m_overlay.clear();
        else if (m_nStep == WizardStep::kTweakColour || m_nStep == WizardStep::kLines)
            RebuildOverlayAfterRestore();
    }
    m_doc.UpdateViews(nullptr, HintVisibilityChanged);
}

// Commands that match no branch do nothing. Where the wizard is told to stop, that is the last
// call on its path, so no member is read afterwards.
void CVectorDigitizingWizard::DoCommand(const std::string& command)
{
    DropLostPicture();
    // A prefix test: each command that begins with these letters ends the wizard.
    if (command.rfind("Exit", 0) == 0) {
        m_doc.RunVectorWizard(false);
    } else if (command == "Confirm") {
        Confirm();
    } else if (command == "Back") {
        m_pConverted.reset();
        if (!GetArtworkLayer()) {
            m_doc.RunVectorWizard(false);
            return;
        }
        --m_nStep;
    } else if (command == "VectorWizard.Options") {
        // The editor works on a copy, so a cancelled edit leaves the defaults untouched.
        CVectorOptions options = m_doc.GetPrjDefaults().VectorOptions;
        if (EditVectorConversionOptions(options))
            m_doc.GetPrjDefaults().VectorOptions = options;
    } else if (command == "ConvertNow") {
        if (m_reduced.IsEmpty() || !m_pImage)
            return;
        CImage& picture = *m_pImage;
        // The whole picture is traced as it shows in its reduced colours. Its own pixels come back before it
        // goes, so that undoing the trace brings back the picture as it was.
        corvantia::Picture shown = m_reduced;
        // After this swap the local picture holds the original pixels, and the second swap hands
        // them back; both must stay on either side of the trace.
        picture.SwapPixels(shown);
        PictureTraceRequest request;
        request.vectorOutput = 1;
        request.showOptions = true;
        request.keepPicture = true;
        m_doc.VectorizeArtwork(picture, request);
        picture.SwapPixels(shown);
        // Set to 1 above, so the picture goes unless the trace has put the value back to 0, in
        // which case it stays.
        if (request.vectorOutput != 0)
            m_doc.DeletePicture(picture);
        m_doc.RunVectorWizard(false);
    }
}

void CVectorDigitizingWizard::SetColorCount(int count)
{
    DropLostPicture();
    // An unchanged count returns early, which spares a full reduction.
    if (!m_pReducer || count == m_pReducer->GetTargetCount())
        return;
    if (m_pImage) {
        const WaitCursor wait;
        ReducePicture(count);
        m_doc.UpdateViews(nullptr, HintPictureChanged);
    } else {
        ReduceLayerColours(count);
        m_pReducer->SetTargetCount(count);
    }
}

// In the sequence step a pick sets the order; in the colour step it chooses the working colour and
// goes straight on to tweaking. In other steps it is refused.
bool CVectorDigitizingWizard::PickObject(CDesign* design, COutlines* object, int tool)
{
    if (m_nStep == WizardStep::kSequence)
        return PickSequenced(design, object, tool);
    if (m_nStep != WizardStep::kPickColour || !object)
        return false;
    const WaitCursor wait;
    // Taken before the layer, colour and marks change, so that Previous can return to the choice
    // of colour.
    PushSnapshot();
    m_pLayer = design;
    m_nLayerIndex = m_doc.IndexOfDesign(design);
    m_Clicks.clear();
    m_crWorkingColor = object->GetColorInfoCopy().m_nColor;
    // Needs the layer and the working colour set just above.
    MarkWorkingColor();
    ConvertColor(m_pLayer);
    m_nStep = WizardStep::kTweakColour;
    return true;
}

void CVectorDigitizingWizard::MarkWorkingColor()
{
    if (!m_pLayer)
        return;
    for (const auto& child : m_pLayer->Children()) {
        int& state = child->m_nVectWizardState;
        // These bits are worked out anew for each colour, while kConverted survives and brings
        // kDone back. An object converted earlier that now has another colour ends with
        // kOtherColour, kConverted and kDone.
        state &= ~(WizardState::kOtherColour | WizardState::kHighlighted | WizardState::kDone);
        if (child->GetColorInfoCopy().m_nColor == m_crWorkingColor)
            state |= WizardState::kWorkingColour | WizardState::kHighlighted;
        else
            state = (state & ~WizardState::kWorkingColour) | WizardState::kOtherColour;
        if (state & WizardState::kConverted)
            state |= WizardState::kDone;
    }
}

// With artwork true the artwork layer is shown unlocked and the other designs are hidden and
// locked. With false the layer is hidden and locked, and the others are shown with just the colour
// run unlocked. When there is no artwork layer, the designs are treated as stitches.
void CVectorDigitizingWizard::ShowLayers(bool artwork)
{
    std::vector<COutlines*> run;
    if (!artwork)
        CollectColorRun(GetStitchDesign(), &run);
    CDesign* layer = GetArtworkLayer();
    for (const auto& design : m_doc.Designs()) {
        if (design.get() == layer)
            SetDesignWizardVisibility(*design, !artwork, artwork);
        else
            SetDesignWizardVisibility(*design, artwork, !artwork, artwork ? nullptr : &run);
    }
    m_doc.UpdateViews(nullptr, HintVisibilityChanged);
}

void CVectorDigitizingWizard::SetDesignWizardVisibility(
    CDesign& design, bool lock, bool show, const std::vector<COutlines*>* unlocked)
{
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            if (auto* nested = dynamic_cast<CDesign*>(child.get()))
                SetDesignWizardVisibility(*nested, lock, show, unlocked);
        // A given list overrides the lock argument, and an empty one therefore locks every child.
        // A nested design is judged by the list as well, apart from its children.
        const bool locked
            = unlocked ? std::find(unlocked->begin(), unlocked->end(), child.get()) == unlocked->end() : lock;
        child->m_bLocked = locked ? 1 : 0;
        child->m_bHidden = show ? 0 : 1;
    }
}

namespace {

// The flags are set outright, not put back to what they were before the wizard: artwork ends
// locked and hidden, other designs open and visible.
void ClearWizardMarks(CDesign& design, bool artwork)
{
    for (const auto& child : design.Children()) {
        if (child->ObjectType() == ObjectTypeCode::kDesign)
            if (auto* nested = dynamic_cast<CDesign*>(child.get()))
                ClearWizardMarks(*nested, artwork);
        child->m_nVectWizardState = 0;
        child->m_nVectWizardNumber = 0;
        child->m_bLocked = artwork ? 1 : 0;
        child->m_bHidden = artwork ? 1 : 0;
    }
}

} // namespace

namespace {

/// Fills that were still waiting for a direction when their pass ended are sewn along their own angle.
void SewWaitingFills(CDesign& design)
{
    for (const auto& child : design.Children())
        if (auto* group = dynamic_cast<COutlineGroup*>(child.get()); group && group->m_CurrInputting) {
            // Cleared before the stitches are generated, so that the fill is no longer waiting
            // when it is sewn.
            group->m_CurrInputting = 0;
            group->GenerateStitches(1);
        }
}

} // namespace

// With all false, as at the end of a pass, it just applies the temporary lines and sews the
// waiting fills; marks and grid stay for the next pass.
void CVectorDigitizingWizard::Finish(bool all)
{
    if (m_nStep == WizardStep::kLines || m_nStep == WizardStep::kPassEnd)
        ApplyTempLines(GetStitchDesign(), true);
    if (CDesign* stitches = GetStitchDesign(); stitches && m_nStep >= WizardStep::kSequence)
        SewWaitingFills(*stitches);
    if (!all)
        return;
    // Work from a picture has no artwork layer to hide, so the null here leaves every design
    // visible and unlocked.
    CDesign* layer = m_pImage ? nullptr : GetArtworkLayer();
    for (const auto& design : m_doc.Designs())
        ClearWizardMarks(*design, design.get() == layer);
    m_doc.GetPrjDefaults().Grid.m_bShowGrid = m_bSavedShowGrid;
    m_doc.UpdateViews(nullptr, HintVisibilityChanged);
}

} // namespace corvantia
