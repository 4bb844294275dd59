/*
 * Routes point editing to the one selected letter of a lettering, and falls back to the base
 * outline editing when no single letter is selected. Picking goes by bounds, and a press that none
 * of the letter's own outlines answers can drag the letter as a whole. Outline edits and drags
 * both end in regeneration, which carries bent edits back to the straight layout before stitches
 * are laid and collected. Restoring a letter from its source instead runs the whole layout again,
 * and deleting stitches bypasses the letter route.
 */
#include "lettering/letters/LetterSave.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/runs/RunEditing.h"
#include "platform/input/InputSource.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

using namespace EditResult;

/// The pointer must go this many pixels from the press before a letter follows it.
constexpr double kDragStartPixels = 3.0;
constexpr int kLeftButton = 2;
constexpr int kGenerateAll = 1;

// Separates answers that changed the letter from those that only touched the selection or nothing;
// only the former cost a regeneration.
bool IsEdit(int result)
{
    return result == kWireframeChange || result == kStitchesChange || result == kEmbeddedRegenerated;
}

/// The letter's bounds in the design, or none.
bool LetterRect(CLetter& letter, CRect2D& rect)
{
    if (!letter.GetBoundingRect(rect, 0))
        return false;
    // Orders the sides so that left <= right and bottom <= top, with y growing upwards. Contains
    // relies on this: a rectangle with swapped sides would hold no point.
    rect = CRect2D(std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::max(rect.top, rect.bottom),
        std::min(rect.top, rect.bottom));
    return true;
}

bool Contains(const CRect2D& rect, const CPoint2D& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y <= rect.top && point.y >= rect.bottom;
}

} // namespace

CLetter* CLettering::LetterAt(const CPoint2D& position) const
{
    // A press inside a letter's bounds finds it, between its strokes too, so that a thin letter is easy to pick;
    // where the bounds of letters overlap, the smallest that holds the press is the letter meant.
    CLetter* found = nullptr;
    double foundArea = 0.0;
    for (const auto& letter : m_letterList) {
        CRect2D rect;
        if (!letter->HasOutlines() || !LetterRect(*letter, rect) || !Contains(rect, position))
            continue;
        const double area = rect.Width() * std::abs(rect.top - rect.bottom);
        // On equal areas the later letter in the list wins. With areas 400, 100 and 100 all
        // holding the press, the third is returned.
        if (!found || area <= foundArea) {
            found = letter.get();
            foundArea = area;
        }
    }
    return found;
}

bool CLettering::SelectLetterAt(const CPoint2D& position)
{
    CLetter* hit = LetterAt(position);
    // A miss leaves hit null, which equals no letter, so the loop then clears the whole selection.
    for (auto& letter : m_letterList)
        letter->SetSelected(letter.get() == hit);
    return hit != nullptr;
}

void CLettering::RegenerateLetter(CLetter& letter)
{
    // Must come first: the edited points are still in their bent position here, and are mapped
    // back through the envelope before anything is rebuilt from them. It does nothing for a letter
    // that is not bent.
    KeepBentEdits(letter);
    // Letters joined at their closest points are joined afresh, and each of them sews its new way in.
    if (m_params.ConnectionType == LetterConnection::ClosestPoint) {
        ConnectLetters();
        for (auto& each : m_letterList)
            each->GenerateStitches(kGenerateAll);
    } else {
        letter.GenerateStitches(kGenerateAll);
    }
    CollectStitches();
}

// With query set, this only reports whether a restore may be tried and changes nothing; the fetch
// itself can still fail afterwards.
bool CLettering::RestoreSelectedLetter(bool query)
{
    CLetter* letter = GetSingleSelectedLetter();
    if (!letter || letter->IsControl() || letter->GetChar() == LetterControl::Space)
        return false;
    ILetterSource& source = CurrentLetterSource();
    if (!source.CanUse(letter->GetAlphabet()))
        return false;
    if (query)
        return true;
    if (!source.FetchLetter(letter->GetAlphabet(), letter->GetChar(), m_params.LetterParams.TrueTypeParams))
        return false;
    FetchOutlines(*letter);
    // The fetched outlines may have another width, so the whole text is laid out and stitched
    // again, not just this letter.
    KernAndConnectLetters();
    GenerateStitches(kGenerateAll);
    return true;
}

bool CLettering::SaveSelectedLetter()
{
    CLetter* letter = GetSingleSelectedLetter();
    if (!letter || !letter->HasOutlines())
        return false;
    const std::unique_ptr<CLetterSave> save = letter->MakeLetterSave();
    if (!CurrentLetterSource().StoreLetter(letter->GetAlphabet(), letter->GetChar(), *save))
        return false;
    // The alphabet's size is measured afresh from the letters it holds now.
    RefreshAlphabets();
    return true;
}

template <class Ask> int CLettering::AskSelectedLetter(EditContext& context, const Ask& ask)
{
    CLetter* letter = GetSingleSelectedLetter();
    if (!letter || m_bLocked)
        return kNothing;
    // The letter's outlines offer their points as in wireframe editing, whatever mode shows the letter.
    const int mode = context.editMode;
    context.editMode = EditMode::kWireframe;
    int result = kNothing;
    const auto& objects = letter->GetObjects();
    // Objects are asked from last to first until one gives a decisive answer. A weaker answer is
    // kept but gives way to any later one that is not kNothing.
    for (auto it = objects.rbegin(); it != objects.rend() && !IsDecisive(result); ++it)
        if (const int answer = ask(**it); answer != kNothing)
            result = answer;
    // The caller's mode is put back before regeneration, so the wireframe mode lasts only while
    // the objects are asked.
    context.editMode = mode;
    if (IsEdit(result))
        RegenerateLetter(*letter);
    return result;
}

int CLettering::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    if (!GetSingleSelectedLetter())
        return COutlines::HitTestHandles(context, position, mode, a, b);
    const int edited = AskSelectedLetter(
        context, [&](COutlines& object) { return object.HitTestHandles(context, position, mode, a, b); });
    // An outline's answer takes precedence over dragging. The letter has already been regenerated
    // by now, so every kind of edit is reported as a wireframe change.
    if (edited != kNothing)
        return IsEdit(edited) ? kWireframeChange : edited;
    CLetter* letter = GetSingleSelectedLetter();
    // The lock is tested again because a locked lettering also answers kNothing above. A smaller
    // letter overlapping the selected one takes the press, so the selected one is not dragged from
    // there.
    if (!letter || m_bLocked || LetterAt(position) != letter)
        return kNothing;
    // The right button leaves the letter to its menu.
    if (mode != kLeftButton)
        return kNothing;
    return DragLetter(*letter, context, position) ? kWireframeChange : kSubSelectionChanged;
}

int CLettering::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a)
{
    if (!GetSingleSelectedLetter())
        return COutlines::EditEndAt(context, position, mode, a);
    return AskSelectedLetter(context, [&](COutlines& object) { return object.EditEndAt(context, position, mode, a); });
}

int CLettering::EditBeginAt(const CPoint2D& position, EditContext& context)
{
    if (!GetSingleSelectedLetter())
        return COutlines::EditBeginAt(position, context);
    return AskSelectedLetter(context, [&](COutlines& object) { return object.EditBeginAt(position, context); });
}

int CLettering::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    // Outside stitch editing, or without a document, deletion works on outline points through the
    // base class.
    if (!document || document->GetEditingMode() != RunEditing::kStitchEditingMode)
        return COutlines::DeleteSelectedPoints(document, selection);
    if (!RunEditing::DeleteSelectedStitches(*this, *document))
        return 0;
    m_bBoundsValid = 0;
    UpdateSequinOutput();
    return 1;
}

int CLettering::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    if (!GetSingleSelectedLetter())
        return COutlines::EditQueryAt(context, position);
    return AskSelectedLetter(context, [&](COutlines& object) { return object.EditQueryAt(context, position); });
}

// Follows the pointer until release or lost capture, and returns true only if the letter began to
// move.
bool CLettering::DragLetter(CLetter& letter, EditContext& context, const CPoint2D& press)
{
    CEditView& view = context.view;
    InputSource* input = view.BeginTracking();
    if (!input)
        return false;
    const EditGrid grid = view.GetGrid();
    // The threshold is turned into design units: 3 at zoom 100, 1.5 at zoom 200. The lower limit
    // of 1 avoids dividing by zero.
    const double startDistance = kDragStartPixels * 100.0 / std::max(1, context.zoom);
    CPoint2D reference = press;
    // Both ends of each step are snapped, so the letter moves by differences between snapped
    // points and keeps its own offset from the grid.
    grid.SnapPoint(reference);
    bool started = false;
    for (;;) {
        const InputEvent event = input->NextEvent();
        // Losing capture does not undo the drag: steps already made stay, and the letter is
        // regenerated below.
        if (event.kind == InputEventKind::CaptureLost)
            break;
        const bool release = event.kind == InputEventKind::LeftUp || event.kind == InputEventKind::RightUp;
        if (event.kind != InputEventKind::MouseMove && !release)
            continue;
        CPoint2D at = view.DesignFromDevice(event.x, event.y);
        if (release)
            context.releasedAt = at;
        // Measured from the unsnapped press, and only until the drag starts; after that, coming
        // back near the press still moves the letter.
        if (!started && at.Distance(press) <= startDistance) {
            if (release)
                break;
            continue;
        }
        started = true;
        grid.SnapPoint(at);
        // The letter's outlines follow the pointer; its stitches are laid once it is put down.
        letter.MoveOutlines(at.x - reference.x, at.y - reference.y);
        // Each move is relative to the last one, so the reference must advance or earlier distance
        // would be added again.
        reference = at;
        SetBoundsValid(0);
        view.ShowFeedback();
        if (release)
            break;
    }
    view.EndTracking();
    if (!started)
        return false;
    RegenerateLetter(letter);
    return true;
}

} // namespace corvantia
