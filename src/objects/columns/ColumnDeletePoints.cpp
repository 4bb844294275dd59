/*
 * Deletes the selected parts of a column. DeleteBeforeOwnPoints tries stitches, decorations,
 * attached direction lines and handle outlines in a fixed order; a value from it ends the
 * deletion, while an empty optional passes the selection on to the column type's own points.
 * RegenerateAfter then rebuilds the stitches if those points changed. CTransGuide goes straight to
 * its own deletion.
 */
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/columns/TransGuide.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/runs/RunEditing.h"
#include "platform/host/Prompts.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The document's editing mode in which the direction lines attached to an object are edited.
constexpr int kDirectionEditingMode = 7;
constexpr int kRegenerate = 1;

int EditingMode(const COru4DocInterface* document)
{
    return document ? document->GetEditingMode() : 0;
}

// Points match by address, so another point at the same place does not count as selected.
bool HoldsAny(const DigitizePointList& points, const std::vector<DigitizePoint*>& selection)
{
    return std::any_of(points.begin(), points.end(), [&selection](const DigitizePoint* point) {
        return std::find(selection.begin(), selection.end(), point) != selection.end();
    });
}

} // namespace

bool CColumn::DeleteSelectedDecorations(std::vector<DigitizePoint*>& selection)
{
    bool deleted = false;
    // The compound assignment does not short-circuit, so later decorations still lose their
    // selected copies after an earlier one has reported a deletion.
    for (const auto& decorations : m_DecorativeObjects)
        deleted |= decorations->DeleteCopiesWithSelectedHandles(selection);
    if (!deleted)
        return false;
    // Set before GenerateStitches, which therefore runs with the decorations already marked as
    // placed by hand.
    m_nEditingStitches = kDecorationsPlacedByHand;
    GenerateStitches(kRegenerate);
    return true;
}

int CColumn::DeleteSelectedStitches(COru4DocInterface& document)
{
    if (!RunEditing::DeleteSelectedStitches(*this, document))
        return 0;
    m_bBoundsValid = 0;
    UpdateSequinOutput();
    return 1;
}

int CColumn::DissolveHandleOutlines()
{
    // Both resets come before the check, so they take effect even when there are no handles.
    m_pHandleOutline = nullptr;
    m_bHandlesMadeForDigitizing = false;
    if (!m_pRootFillOutline)
        return 0;
    // Each outline inside the handles goes; outlines that it held stay with the handles.
    std::vector<const CCmplxFillOutline*> inner;
    // The children are gathered first because deleting one changes the list being walked; outlines
    // that move up to the handles are not in this list and so survive.
    for (const auto& child : m_pRootFillOutline->ChildOutlines())
        inner.push_back(child.get());
    for (const CCmplxFillOutline* outline : inner)
        m_pRootFillOutline->DeleteChildOutline(outline);
    if (!inner.empty())
        m_bBoundsValid = 0;
    return inner.empty() ? 0 : 1;
}

// Needs existing handles, which the caller checks. The first outline whose deletion gives a
// nonzero result ends the search; a zero result lets the next one try.
int CColumn::DeleteHandleOutlinePoints(std::vector<DigitizePoint*>& selection)
{
    std::vector<CCmplxFillOutline*> outlines;
    m_pRootFillOutline->CollectOutlines(outlines);
    for (CCmplxFillOutline* outline : outlines)
        if (HoldsAny(outline->MainPoints(), selection))
            if (const int result = outline->CVectorObject::DeleteSelectedPoints(selection)) {
                m_bBoundsValid = 0;
                return result;
            }
    return 0;
}

int CColumn::RegenerateAfter(int deleted)
{
    if (deleted)
        GenerateStitches(kRegenerate);
    return deleted;
}

std::optional<int> CColumn::DeleteBeforeOwnPoints(
    COru4DocInterface* document, std::vector<DigitizePoint*>& selection, AttachedLines attached)
{
    // Stitch editing is decided here whatever the outcome: no selected stitch answers 1, and
    // outline points are not touched.
    const int mode = EditingMode(document);
    if (mode == RunEditing::kStitchEditingMode)
        return document->SelectedStitches().empty() ? 1 : DeleteSelectedStitches(*document);
    if (DeleteSelectedDecorations(selection))
        return 1;
    if (!HasEditableOutline(true))
        return 0;
    // In direction editing even a 0 is final, so a miss cannot go on to delete rail points.
    if (mode == kDirectionEditingMode)
        return DeleteSelectedInAttached(selection);
    // Outside that mode a 0 only means that no attached line was selected, and the search
    // continues.
    if (attached == AttachedLines::kAlways)
        if (const int result = DeleteSelectedInAttached(selection))
            return result;
    if (m_pRootFillOutline) {
        // With handles present, an empty selection removes the outlines inside them, and the
        // answer is final even if there were none.
        if (selection.empty())
            return DissolveHandleOutlines();
        if (const int result = DeleteHandleOutlinePoints(selection))
            return result;
    }
    return std::nullopt;
}

int CColumn1::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    if (const std::optional<int> decided = DeleteBeforeOwnPoints(document, selection, AttachedLines::kWhenEdited))
        return *decided;
    return RegenerateAfter(DeleteSelectedPairs(selection));
}

int CColumn2::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    if (const std::optional<int> decided = DeleteBeforeOwnPoints(document, selection, AttachedLines::kAlways))
        return *decided;
    return RegenerateAfter(DeleteSelectedRailPoints(selection));
}

int CTransGuide::DeleteSelectedPoints(COru4DocInterface* /*document*/, std::vector<DigitizePoint*>& selection)
{
    return DeleteSelectedPoints(selection);
}

int CSingleline::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    // Stitch editing with no stitch selected has nothing to delete.
    if (EditingMode(document) == RunEditing::kStitchEditingMode && document->SelectedStitches().empty()) {
        // Must precede the shared steps, which would answer 1 for this case without a beep.
        CurrentPrompts().Beep();
        return 0;
    }
    if (const std::optional<int> decided = DeleteBeforeOwnPoints(document, selection, AttachedLines::kWhenEdited))
        return *decided;
    return RegenerateAfter(DeleteSelectedPoints(selection));
}

} // namespace corvantia
