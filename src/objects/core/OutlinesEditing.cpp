/*
 * Routes mouse edits on an outline object to the parts that can answer them: its point editor, the
 * tree of fill outlines, linked objects and attached objects. A press goes through EditBeginAt or
 * HitTestHandles, a release through EditEndAt and a query through EditQueryAt, and each returns an
 * int code. A decisive code keeps most of the later parts from being asked. kWireframeChange makes
 * the level that receives it rebuild, through Regenerate for the object's own parts or
 * RegenerateDesign for linked ones, so handlers must pass that code on unaltered. Sub-outline
 * selection lives in m_SubSelection and is changed both on press and on a toggling release.
 */
#include "objects/core/DecorativeOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/editing/EditTexts.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineCreate.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/editing/RectTrackerExt.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/input/InputSource.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

using namespace EditResult;

/// Set to 1 once the user asked not to be warned again before stitches edited by hand are given up.
constexpr std::string_view kShowEditWarningKey = "ShowEditWarning";
// Press modes that SelectSubOutlineAt tells apart: a left press may start a tracker drag, while a
// right press inside the tracker leaves the sub-selection as it is.
constexpr int kLeftButton = 2;
constexpr int kRightButton = 3;
// Point type that a Ctrl toggle in EditEndAt hands to the editor's button handler, except on a
// lettering object.
constexpr int kDecorativeHandle = 45;

/// Point-editor hit codes for which the fill-outline tree is not asked: the entry, the exit and stitches.
bool LeavesTreeOut(int hit)
{
    return hit == kOverEntry || hit == kOverExit || hit == kOverStitch;
}

/// Keeps a plain hit only while nothing else was kept; anything decisive replaces it.
void Combine(int& kept, int answer)
{
    // Starting from kNothing, an answer of kDeselected is kept, and a decisive one arriving later
    // overwrites it. An answer that is neither decisive nor kDeselected is dropped, even when
    // nothing has been kept yet.
    if (IsDecisive(answer) || (answer == kDeselected && kept == kNothing))
        kept = answer;
}

bool IsSubSelected(const std::vector<COutlines*>& selection, const COutlines* object)
{
    return std::find(selection.begin(), selection.end(), object) != selection.end();
}

} // namespace

void COutlines::Regenerate()
{
    // The wireframe comes first, so that the stitches are generated after it has been brought up
    // to date.
    CalcWireframeAt(CPoint2D(), WireframeMode::Recalculate);
    GenerateStitches(1);
}

void COutlines::RegenerateEmbeddedObjects()
{
    // The embedded objects of each collected outline are rebuilt before the object itself. Without
    // a fill-outline tree this is the same as a plain Regenerate.
    if (m_pRootFillOutline) {
        std::vector<CCmplxFillOutline*> outlines;
        m_pRootFillOutline->CollectOutlines(outlines);
        for (CCmplxFillOutline* outline : outlines)
            for (const auto& embedded : outline->m_EmbeddedObjects)
                embedded->Regenerate();
    }
    Regenerate();
}

// Answers with this object or null. Attached objects are not searched here, and a null point is
// never found.
COutlines* COutlines::FindChildContaining(const DigitizePoint* point)
{
    if (!point)
        return nullptr;
    if (FindPointList(point) || FindDigitizePoint(point))
        return this;
    return nullptr;
}

// Returns 1 once the point has been offset and 0 for a null point, which is left alone.
int COutlines::AddPointAt(DigitizePoint* point, double dx, double dy)
{
    if (!point)
        return 0;
    OffsetPoint(point, dx, dy);
    return 1;
}

// Returns 1 when the outline may be edited and 0 when the user refuses to give up the stitches.
// With askAttached set, one attached object that has letters is enough for a yes, and then neither
// the question nor the reset of the stitch-editing state takes place.
int COutlines::HasEditableOutline(bool askAttached)
{
    if (askAttached)
        for (const auto& attached : m_AttachedObjects)
            if (attached->GetLetterCount() != 0)
                return 1;
    if (AsksBeforeOutlineChange()) {
        // The answer is asked with a box that turns the question off; either button keeps the box's state.
        bool dontAskAgain = false;
        PromptMessage question;
        question.text = LookupText(EditText::kEditWarning);
        question.buttons = PromptButtons::YesNo;
        question.icon = PromptIcon::Warning;
        question.title = LookupText(EditText::kEditWarningTitle);
        const PromptAnswer answer
            = CurrentPrompts().AskWithOption(question, LookupText(EditText::kDontShowAgain), dontAskAgain);
        // Stored before the answer is looked at, so that a ticked box counts with No as well.
        CurrentHost().Profile().WriteInt(ProfileSection::kSettings, kShowEditWarningKey, dontAskAgain ? 1 : 0);
        if (answer != PromptAnswer::Yes)
            return 0;
    }
    // Reached after a Yes and also when no question was due, so the state is cleared on both
    // paths.
    SetEditingStitches(0);
    return 1;
}

bool COutlines::AsksBeforeOutlineChange() const
{
    // A missing entry reads as 0 and therefore warns; a stored 1 silences the question for every
    // object.
    const bool warn = CurrentHost().Profile().GetInt(ProfileSection::kSettings, kShowEditWarningKey, 0) == 0;
    return warn && GetEditingStitches() != 0 && !m_bLocked;
}

// Hands out plain pointers in list order. The snapshot lets callers walk it without holding
// iterators into m_AttachedObjects, but it owns nothing and is good only while the objects live.
OutlineList COutlines::EditAttachedObjects()
{
    OutlineList attached;
    for (const auto& object : m_AttachedObjects)
        attached.push_back(object.get());
    return attached;
}

int COutlines::HitTestAttached(const CPoint2D& position, EditContext& context)
{
    const OutlineList attachedObjects = EditAttachedObjects();
    // Walked from the back, so the object attached last answers first; the first nonzero answer
    // ends the search.
    for (auto it = attachedObjects.rbegin(); it != attachedObjects.rend(); ++it)
        if (const int answer = (*it)->EditBeginAt(position, context))
            return answer;
    return kNothing;
}

int COutlines::ForwardEditToAttached(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    int result = kNothing;
    const OutlineList attachedObjects = EditAttachedObjects();
    for (auto it = attachedObjects.rbegin(); it != attachedObjects.rend() && !IsDecisive(result); ++it) {
        COutlines& attached = **it;
        // Both questions are always put: the release test may change the attached object's selection.
        const int ends = attached.EditEndAt(context, position, 0, 0);
        // The press test runs after the release test, so it sees whatever selection that test left
        // behind. The object gets the real press below if either test reports something.
        const int begins = attached.EditBeginAt(position, context);
        if (ends != kNothing || begins != kNothing)
            Combine(result, attached.HitTestHandles(context, position, mode, a, b));
    }
    return result;
}

int COutlines::ForwardEditEndToAttached(EditContext& context, const CPoint2D& position, int mode, int a)
{
    int result = kNothing;
    const OutlineList attachedObjects = EditAttachedObjects();
    for (auto it = attachedObjects.rbegin(); it != attachedObjects.rend() && !IsDecisive(result); ++it)
        Combine(result, (*it)->EditEndAt(context, position, mode, a));
    return result;
}

// Stops at the first attached object with a nonzero answer, beginning with the last one attached.
int COutlines::ForwardEditQueryToAttached(EditContext& context, const CPoint2D& position)
{
    const OutlineList attachedObjects = EditAttachedObjects();
    for (auto it = attachedObjects.rbegin(); it != attachedObjects.rend(); ++it)
        if (const int answer = (*it)->EditQueryAt(context, position))
            return answer;
    return kNothing;
}

// The order of precedence is the point editor, the fill-outline tree, linked objects, then
// attached objects. An object without a point editor merely passes the question on to its linked
// objects.
int COutlines::EditBeginAt(const CPoint2D& position, EditContext& context)
{
    OutlineList linked;
    CollectLinkedObject(linked);
    const auto askLinked = [&]() {
        int result = kNothing;
        for (COutlines* object : linked) {
            const int answer = object->EditBeginAt(position, context);
            // A wireframe change ends the loop at once, while a lesser answer is remembered and
            // the rest are still asked. For the answers kNothing, kDeselected, kWireframeChange
            // the result is kWireframeChange, not the earlier kDeselected.
            if (answer == kWireframeChange) {
                RegenerateDesign();
                // The change happened in another object, so rebuilding this one would not be
                // enough.
                return answer;
            }
            if (result == kNothing)
                result = answer;
        }
        return result;
    };
    if (!m_pPointEditor)
        return askLinked();

    DigitizePoint* first = nullptr;
    DigitizePoint* second = nullptr;
    if (const int part = m_pPointEditor->FindHitPart(position, context, &first, &second))
        return part;
    if (m_pRootFillOutline) {
        const int answer = m_pRootFillOutline->EditBeginAt(position, context);
        if (answer == kWireframeChange)
            Regenerate();
        if (answer != kNothing)
            return answer;
    }
    // Lesser answers from linked objects are dropped here, and the attached objects then decide
    // the result.
    if (const int answer = askLinked(); answer == kWireframeChange)
        return answer;
    const int answer = HitTestAttached(position, context);
    if (answer == kWireframeChange)
        Regenerate();
    return answer;
}

// Handles a press. The fill-outline tree goes first unless the point under the cursor rules it
// out, then the point editor, attached objects and linked objects, and last the choice of a
// sub-outline. Each later step is skipped once the result is decisive, and a, b are merely passed
// along.
int COutlines::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    OutlineList linked;
    CollectLinkedObject(linked);
    const auto askLinked = [&]() {
        int result = kNothing;
        for (COutlines* object : linked) {
            result = object->HitTestHandles(context, position, mode, a, b);
            if (result == kWireframeChange) {
                RegenerateDesign();
                break;
            }
        }
        return result;
    };
    if (!m_pPointEditor)
        return askLinked();

    DigitizePoint* hitPoint = nullptr;
    // Run with Classify to learn what lies under the cursor; the press itself reaches the editor
    // through OnButtonDown further down.
    const int hit = m_pPointEditor->HitTest(context, position, COutlineEdit::Classify, &hitPoint, false);
    if (m_pRootFillOutline && !LeavesTreeOut(hit)) {
        const int answer = m_pRootFillOutline->HitTestHandles(context, position, mode, a, b);
        if (answer == kEmbeddedEdited) {
            // The embedded objects must be made again along with their owner, and the caller gets
            // kEmbeddedRegenerated to show that this has been done.
            RegenerateEmbeddedObjects();
            RemoveFromOwner();
            return kEmbeddedRegenerated;
        }
        if (answer == kWireframeChange) {
            // A stretched decorative tile frame resizes the pattern through the frame itself: columns read the
            // pattern's size back from their handles and fills from their repeat frame when they are made
            // again, so scaling the pattern by the frame's track ratios here as well would stretch it twice.
            Regenerate();
            RemoveFromOwner();
            return answer;
        }
        if (answer != kNothing) {
            RemoveFromOwner();
            return answer;
        }
    }

    int result = m_pPointEditor->OnButtonDown(context, position, mode, nullptr, nullptr);
    // An outline group does not forward the press to its attached objects from here. For other
    // types, any answer but kNothing replaces the editor's own non-decisive one.
    if (ObjectType() != ObjectTypeCode::kOutlineGroup && !IsDecisive(result)) {
        const int answer = ForwardEditToAttached(context, position, mode, a, b);
        if (answer != kNothing)
            result = answer;
        if (answer == kWireframeChange)
            Regenerate();
    }
    if (!IsDecisive(result))
        if (const int answer = askLinked(); answer != kNothing)
            result = answer;
    if (m_pRootFillOutline && !IsDecisive(result))
        if (const int answer = SelectSubOutlineAt(context, position, mode); answer != kNothing)
            result = answer;
    return result;
}

// False without a tracker.
bool COutlines::IsInEditTracker(const EditContext& context, const CPoint2D& position) const
{
    if (!context.tracker)
        return false;
    double x = 0;
    double y = 0;
    // The design position loses its fraction before conversion and the device position loses its
    // own in the cast, both towards zero: (12.7, -3.4) is converted as (12, -3). Normalizing the
    // rectangle keeps the test valid when its edges are in reverse order.
    context.view.DeviceFromDesign(CPoint2D(std::trunc(position.x), std::trunc(position.y)), x, y);
    return context.tracker->m_rect.Normalized().Contains(static_cast<int>(x), static_cast<int>(y));
}

// Selects the fill outline under the press, or drags the current selection with the tracker. The
// caller must have checked m_pRootFillOutline, which is used here without a test. A right press
// inside the tracker yields kNothing.
int COutlines::SelectSubOutlineAt(EditContext& context, const CPoint2D& position, int mode)
{
    const bool inTracker = IsInEditTracker(context, position);
    int result = kNothing;
    if (mode != kRightButton || !inTracker) {
        double distance = 0;
        CCmplxFillOutline* found = m_pRootFillOutline->FindOutlineAt(position, distance);
        DigitizePoint* point = nullptr;
        const int type = ObjectType();
        const bool ownPoint
            = m_pPointEditor->HitTest(context, position, COutlineEdit::Classify, &point, false) != kNothing;
        // A press that finds no outline counts as one on the root. So does a press on one of the
        // object's own points in a vector fill or appliqué, so that the handle wins over the
        // sub-outline beneath it.
        if (!found || (ownPoint && (type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kApplique)))
            found = m_pRootFillOutline.get();
        const bool isRoot = found == m_pRootFillOutline.get();
        // Something is due in two cases: a press on the root outside the tracker while
        // sub-outlines are selected, or a press on a child that is not yet selected. Pressing a
        // child already in the selection changes nothing.
        const bool due
            = (isRoot && !inTracker && !m_SubSelection.empty()) || (!isRoot && !IsSubSelected(m_SubSelection, found));
        bool tracked = false;
        if (due && mode == kLeftButton && context.tracker) {
            // The outlines that the tracker moves find their way back to this object through the root.
            m_pRootFillOutline->m_pFillOwner = this;
            double x = 0;
            double y = 0;
            context.view.DeviceFromDesign(position, x, y);
            tracked = context.tracker->Track(context.view, static_cast<int>(x), static_cast<int>(y));
        }
        if (tracked) {
            result = TransformInvalidated(*context.tracker);
        } else if (due) {
            // The old point selection is reset before the new outline is selected. For the root no
            // selection follows the reset.
            ResetPoints();
            if (!isRoot)
                SelectSubOutline(found);
            result = kSubSelectionChanged;
        }
    }
    RemoveFromOwner();
    return result;
}

// Applies a finished tracker drag to the entries of m_invalidateList and makes the result current
// itself, since SelectSubOutlineAt returns the code without rebuilding.
int COutlines::TransformInvalidated(const CRectTrackerExt& tracker)
{
    // A letter of a decorative lettering moves its whole owner, whose embedded objects are then made again; an
    // object whose stitches are collected from its decorative pieces moves as a whole too. The last entry decides.
    enum class Mark { kNone, kLetterOwner, kWholeObject };
    Mark mark = Mark::kNone;
    // A copy, so the loop does not depend on the member list staying unchanged while objects are
    // transformed.
    const std::vector<COutlines*> entries = m_invalidateList;
    for (COutlines* entry : entries) {
        // Tested before the stitch state, so a letter in decorative mode counts as kLetterOwner
        // even while decorations are being built.
        if (entry->ObjectType() == ObjectTypeCode::kLetter && IsDecorativeMode1())
            mark = Mark::kLetterOwner;
        else if (m_nStitchState == kBuildingDecorations)
            mark = Mark::kWholeObject;
        else
            mark = Mark::kNone;
        tracker.TransformObject(mark == Mark::kNone ? *entry : *this);
    }
    if (mark == Mark::kLetterOwner)
        RegenerateEmbeddedObjects();
    if (mark != Mark::kNone)
        return kEmbeddedRegenerated;
    GenerateStitches(1);
    return kWireframeChange;
}

// Handles a release. The object's own editor normally answers first, followed by attached objects,
// the fill-outline tree and linked objects; for a complex fill the editor is asked last.
int COutlines::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a)
{
    OutlineList linked;
    CollectLinkedObject(linked);
    if (!m_pPointEditor) {
        int result = kNothing;
        for (COutlines* object : linked) {
            result = object->EditEndAt(context, position, mode, a);
            if (result == kWireframeChange) {
                RegenerateDesign();
                break;
            }
        }
        return result;
    }
    const bool complexFill = ObjectType() == ObjectTypeCode::kComplexFill;
    int result = kNothing;
    DigitizePoint* found = nullptr;
    // For a complex fill, result stays kNothing and found stays null here, so the tree and the
    // linked objects get their say before its points do.
    if (!complexFill)
        result = m_pPointEditor->HitTest(context, position, mode, &found, false);
    // A Ctrl toggle becomes a Ctrl action when the release hit no point but did hit a part, or
    // when it hit a decorative handle outside a lettering.
    if (mode == COutlineEdit::Toggle && (context.modifiers & kModifierCtrl) != 0) {
        DigitizePoint* first = nullptr;
        DigitizePoint* second = nullptr;
        const bool partFound = result == kNothing && m_pPointEditor->FindHitPart(position, context, &first, &second);
        const bool decorativeHandle = IsDecorativeMode1() && found && found->GetType() == kDecorativeHandle
            && ObjectType() != ObjectTypeCode::kLettering;
        if (partFound || decorativeHandle)
            result = m_pPointEditor->OnButtonDown(context, position, COutlineEdit::kCtrlAction, nullptr, nullptr);
    }
    // Unlike on a press, an attached object's answer counts here only if it is decisive; a plain
    // one does not disturb the editor's result.
    if (ObjectType() != ObjectTypeCode::kOutlineGroup && !IsDecisive(result))
        if (const int answer = ForwardEditEndToAttached(context, position, mode, a); IsDecisive(answer))
            result = answer;
    if (result == kWireframeChange)
        Regenerate();
    if (!m_pRootFillOutline || IsDecisive(result))
        return result;

    const int answer = m_pRootFillOutline->EditEndAt(context, position, mode, a);
    if (answer == kEmbeddedEdited) {
        RegenerateEmbeddedObjects();
        result = kEmbeddedRegenerated;
    } else if (answer == kWireframeChange) {
        Regenerate();
        result = answer;
    } else if (answer != kNothing) {
        result = answer;
    }
    for (COutlines* object : linked) {
        const int linkedAnswer = object->EditEndAt(context, position, mode, a);
        if (linkedAnswer == kWireframeChange) {
            RegenerateDesign();
            result = linkedAnswer;
            break;
        }
        if (linkedAnswer != kNothing)
            result = linkedAnswer;
    }
    // The postponed point test of a complex fill, skipped if the tree or a linked object has
    // already settled the release.
    if (complexFill && !IsDecisive(result)) {
        const int hit = m_pPointEditor->HitTest(context, position, mode, &found, false);
        if (hit == kWireframeChange)
            Regenerate();
        if (hit != kNothing)
            result = hit;
    }
    return FinishEditEnd(position, mode, result);
}

// Closes a release. If nothing answered and sub-outlines are already selected, a toggle adds the
// outline under the cursor to them.
int COutlines::FinishEditEnd(const CPoint2D& position, int mode, int result)
{
    if (result != kNothing) {
        // Mode 0 is what ForwardEditToAttached passes when it merely asks, so that question must
        // not take the object from its owner.
        if (mode != 0)
            RemoveFromOwner();
        return result;
    }
    if (mode != COutlineEdit::Toggle || m_SubSelection.empty() || !m_pRootFillOutline)
        return result;
    double distance = 0;
    CCmplxFillOutline* found = m_pRootFillOutline->FindOutlineAt(position, distance);
    // The root and outlines already selected are left alone, so a toggle here can extend the
    // selection but not shrink it.
    if (!found || found == m_pRootFillOutline.get() || IsSubSelected(m_SubSelection, found))
        return result;
    // No ResetPoints beforehand, in contrast to SelectSubOutlineAt, because the outlines selected
    // so far are to be kept.
    SelectSubOutline(found);
    RemoveFromOwner();
    return kSubSelectionChanged;
}

int COutlines::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    if (!m_pPointEditor)
        return kNothing;
    // Attached objects come before the object's own points, and whatever code they give is reduced
    // to 1.
    if (ObjectType() != ObjectTypeCode::kOutlineGroup && ForwardEditQueryToAttached(context, position) != kNothing)
        return 1;
    if (const int answer = m_pPointEditor->TrackPoint(context, position))
        return answer;
    return m_pRootFillOutline ? m_pRootFillOutline->EditQueryAt(context, position) : kNothing;
}

// Only the position matters; the context, the view and both numbers are ignored.
int COutlines::HitTestObject(EditContext&, COru4ViewInterface*, const CPoint2D& position, int, int)
{
    return HitTestPoint(position);
}

int COutlines::BeginCreateAt(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode)
{
    // The creator is a local that refers to this object, so it exists only for the length of the
    // Track call.
    COutlineCreate create(*this);
    return create.Track(view, viewInterface, position, mode) ? 1 : 0;
}

// Deletes what is selected in attached objects and returns 1 if anything went. The selection is an
// in-out list: points of a removed line are taken out of it. With a line A, B, C and the selection
// A, X, the line is erased because A is its first point, and X remains selected.
int COutlines::DeleteSelectedInAttached(std::vector<DigitizePoint*>& selection)
{
    if (selection.empty())
        return 0;
    const auto selected = [&selection](const DigitizePoint* point) {
        return point && std::find(selection.begin(), selection.end(), point) != selection.end();
    };
    int result = 0;
    for (auto it = m_AttachedObjects.begin(); it != m_AttachedObjects.end();) {
        COutlines& attached = **it;
        const DigitizePointList& points = attached.MainPoints();
        // The empty test must come first, as front and back are not valid on an empty list.
        if (!points.empty() && (selected(points.front()) || selected(points.back()))) {
            // A line without one of its ends means nothing any more: it goes whole.
            std::erase_if(
                selection, [&attached](DigitizePoint* point) { return attached.FindPointList(point) != nullptr; });
            // Done after the selection is purged, because the purge still asks the attached object
            // about its points. The references attached and points must not be used past this
            // line, and erase already yields the next element, hence the continue without an
            // increment.
            it = m_AttachedObjects.erase(it);
            result = 1;
            continue;
        }
        // Both ends survive here, so a vector object loses just its selected inner points;
        // attached objects of other types are passed over.
        if (auto* vector = dynamic_cast<CVectorObject*>(&attached))
            result |= vector->DeleteSelectedPoints(selection);
        ++it;
    }
    return result;
}

} // namespace corvantia
