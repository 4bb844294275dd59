/*
 * Keeps the tree of fill outlines that an object owns through its root: outlines are added, picked
 * into the sub-selection, given properties, deleted, replaced and tiled. The sub-selection holds
 * plain pointers into that tree, or to letters of embedded lettering, so code that removes
 * outlines compares addresses with the live tree before it touches them again. A new outline goes
 * below the first sub-selected entry if that is a fill outline, otherwise below the root.
 * `SetSelectedOutlineProperties` passes its split kind on to `SetSplitTypeOfSelection`, which may
 * put a new group in place of the selected outlines.
 */
#include "objects/core/Outlines.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/FillOutline.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Answers of `DeleteSelectedSubOutlines`.
constexpr int kNothingDeleted = 0;
constexpr int kOutlinesDeleted = 1;
// Takes precedence when one call removes both outlines and letters, since the letters are handled
// last and overwrite the answer.
constexpr int kLettersDeleted = 30;

/// Values of the sub-selection's properties: none seen yet, and mixed.
constexpr int kNoneSeen = -2;
// Stands for kind and stitch type. `SetSelectedOutlineProperties` skips negative values, so
// handing back a mixed answer leaves those properties as they are.
constexpr int kMixed = -1;
/// The split state that tells the tiling command that the selection is mixed, and that setters leave alone.
constexpr int kSplitMixed = 2;

/// Replaced and new outlines are measured by their own extent, not widened by the point markers, so that a new
/// shape takes exactly the place of the old one.
constexpr int kExactRect = 0;

bool Contains(const std::vector<COutlines*>& list, const COutlines* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Answers null for a null pointer as well as for an object of another type, so one test filters a
// sub-selection that also holds letters. The object must still exist, because its type is read.
CCmplxFillOutline* AsFillOutline(COutlines* object)
{
    return object && object->ObjectType() == ObjectTypeCode::kComplexFillOutline
        ? static_cast<CCmplxFillOutline*>(object)
        : nullptr;
}

/// The rectangle with left below right and top below bottom.
CRect2D Normalised(const CRect2D& r)
{
    // The members come in the order left, right, top, bottom, so {10, 2, 5, 1} becomes {2, 10, 1,
    // 5}.
    return {std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
}

// While `empty` is set the first rectangle is taken whole; joining it with the starting value of
// `area` would pull that value into the result.
void Unite(CRect2D& area, bool& empty, const CRect2D& rect)
{
    const CRect2D r = Normalised(rect);
    if (empty) {
        area = r;
        empty = false;
        return;
    }
    area = {std::min(area.left, r.left), std::max(area.right, r.right), std::min(area.top, r.top),
        std::max(area.bottom, r.bottom)};
}

/// The whole-unit centre of a rectangle, as placements of replaced outlines take it.
CPoint2D WholeCentre(const CRect2D& r)
{
    // Truncation goes towards zero: sides 1 and 4 have their middle at 2.5 and give 2, sides -4
    // and -1 give -2.
    return {std::trunc((r.left + r.right) / 2), std::trunc((r.top + r.bottom) / 2)};
}

// Takes a snapshot, so a caller may remove outlines while walking the list. Entries can then name
// outlines that are gone, which `IsAlive` finds out. Without a root the list is empty.
std::vector<CCmplxFillOutline*> TreeOutlines(CCmplxFillOutline* root)
{
    std::vector<CCmplxFillOutline*> all;
    if (root)
        root->CollectOutlines(all);
    return all;
}

/// Whether the object is still an outline of the tree; compares addresses only, so it may name a destroyed one.
bool IsAlive(CCmplxFillOutline* root, const COutlines* object)
{
    const std::vector<CCmplxFillOutline*> all = TreeOutlines(root);
    return std::find(all.begin(), all.end(), object) != all.end();
}

// Turns a tile point, which is a position, into an axis measured from the centre: an end at (30,
// 10) with its centre at (10, 10) gives (20, 0).
CPoint2D FrameVector(const DigitizePoint& end, const DigitizePoint& centre)
{
    return end.GetPoint() - centre.GetPoint();
}

bool HasLength(const CPoint2D& v)
{
    return v.x != 0.0 || v.y != 0.0;
}

} // namespace

// Starts an outline and makes it the current one, on which the mode, state and drawing methods
// below act. With a root present it is added as a hole. Without one it becomes the root itself: a
// fill for a complex fill object, a parent for other objects, and only then does it take over the
// object's parameters.
void COutlines::CreateFillOutline()
{
    if (m_pRootFillOutline) {
        CCmplxFillOutline* parent = m_pRootFillOutline.get();
        if (CCmplxFillOutline* selected = m_SubSelection.empty() ? nullptr : AsFillOutline(m_SubSelection.front()))
            parent = selected;
        m_pCurrentFillOutline = parent->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kHole));
    } else {
        const bool complexFill = ObjectType() == ObjectTypeCode::kComplexFill;
        m_pRootFillOutline
            = std::make_unique<CCmplxFillOutline>(complexFill ? OutlineType::kFill : OutlineType::kParent);
        m_pCurrentFillOutline = m_pRootFillOutline.get();
        m_pRootFillOutline->CopyParamsFrom(*this);
    }
    // The new outline takes its points in the object's form: Bezier nodes, or the older curve points.
    m_pCurrentFillOutline->SetFillOutlineMode(GetFillOutlineKind());
    m_pCurrentFillOutline->m_nDigitizingState = m_nDigitizingState;
    m_pCurrentFillOutline->m_bSmoothCurves = m_bSmoothCurves;
}

int COutlines::FindNearestPoint(COutlines&, int, const CPrjDefaults*, int, int)
{
    return 0;
}

// Moves an outline into the tree. When a short split or a group is refused as root, `outline`
// still holds its object, and `ReplaceSelectedOutlines` relies on that to give it back. An object
// other than a complex fill first gets a root from `CreateFillOutline`, which also becomes the
// current outline, so only a complex fill can take the outline itself as its root.
int COutlines::PrepareFillOutline(std::unique_ptr<CCmplxFillOutline>& outline)
{
    if (!outline)
        return 0;
    outline->m_bLocked = 0;
    const bool complexFill = ObjectType() == ObjectTypeCode::kComplexFill;
    if (!complexFill && !m_pRootFillOutline)
        CreateFillOutline();
    if (m_pRootFillOutline) {
        CCmplxFillOutline* target = m_pRootFillOutline.get();
        if (CCmplxFillOutline* selected = m_SubSelection.empty() ? nullptr : AsFillOutline(m_SubSelection.front()))
            target = selected;
        return target->AddChildOutline(std::move(outline)) ? 1 : 0;
    }
    const int kind = outline->GetOutlineKind();
    // Reached only by a complex fill without a root. A split of two points is refused, one of
    // three points passes and is turned into a fill below, as is a hole, so the root taken here
    // has the kind of a fill.
    const bool shortSplit = kind == OutlineType::kSplit && outline->MainPoints().size() <= 2;
    if (shortSplit || kind == OutlineType::kParent)
        return 0;
    if (kind != OutlineType::kFill)
        outline->SetOutlineKind(OutlineType::kFill);
    m_pRootFillOutline = std::move(outline);
    return 1;
}

int COutlines::GetFillOutlineState()
{
    return m_pCurrentFillOutline ? m_pCurrentFillOutline->GetFillOutlineState() : 0;
}

void COutlines::SetFillOutlineMode(int mode)
{
    if (m_pCurrentFillOutline)
        m_pCurrentFillOutline->SetFillOutlineMode(mode);
}

int COutlines::GetFillOutlineKind() const
{
    return m_pCurrentFillOutline ? m_pCurrentFillOutline->GetFillOutlineKind() : 0;
}

void COutlines::DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode)
{
    if (!m_pCurrentFillOutline)
        return;
    // The outline's own handling runs first; the change to a split comes after it and so has the
    // last word on the kind.
    m_pCurrentFillOutline->DrawFillOutline(mode, defaults, closeMode);
    const int type = ObjectType();
    if (type == ObjectTypeCode::kComplexFill || type == ObjectTypeCode::kOutlineGroup)
        return;
    // Outlines digitised into other objects divide them: with holes asked for, they become splits.
    if (defaults && defaults->FillOutlineParams.m_nOutlineType == OutlineType::kHole) {
        m_pCurrentFillOutline->SetOutlineKind(OutlineType::kSplit);
        // Whatever split kind the defaults name, other than none, the outline becomes tiled here,
        // with zero vectors for both axes.
        if (defaults->FillOutlineParams.m_bTiled != SplitKind::kNone)
            m_pCurrentFillOutline->SetSplitType(SplitKind::kTiled, CPoint2D(), CPoint2D(), nullptr);
    }
}

// An outline inside a group is not picked alone: the group enters the sub-selection in its place,
// and only once. The root does not count as such a group even if it is a parent, so outlines
// directly below it are picked themselves.
void COutlines::SelectSubOutline(CCmplxFillOutline* outline)
{
    if (!outline || Contains(m_SubSelection, outline))
        return;
    CCmplxFillOutline* parent = outline->GetParentOutline();
    if (parent && parent != m_pRootFillOutline.get() && parent->GetOutlineKind() == OutlineType::kParent) {
        if (!Contains(m_SubSelection, parent))
            m_SubSelection.push_back(parent);
    } else {
        m_SubSelection.push_back(outline);
    }
    RemoveFromOwner();
}

// This implementation leaves the list as it was, which the callers here read as no letters
// selected.
void COutlines::CollectSelectedLetters(OutlineList&)
{
}

// Brings the letters in the sub-selection up to date. Entries that are not fill outlines are
// dropped and the letters now selected are appended, so repeated calls do not list a letter twice.
// Fill outlines stay in front in their order, which matters because the first entry becomes the
// parent of new outlines. Without embedded objects nothing changes.
void COutlines::RemoveFromOwner()
{
    if (!m_pRootFillOutline || m_pRootFillOutline->m_EmbeddedObjects.empty())
        return;
    std::erase_if(m_SubSelection, [](COutlines* item) { return !AsFillOutline(item); });
    for (const auto& embedded : m_pRootFillOutline->m_EmbeddedObjects) {
        if (!embedded->IsLetteringObject())
            continue;
        OutlineList letters;
        embedded->CollectSelectedLetters(letters);
        m_SubSelection.insert(m_SubSelection.end(), letters.begin(), letters.end());
    }
}

// Folds the selected outlines into three values. The first outline sets each value, and a
// differing one turns it into its mixed mark: stitch types 4, 4, 7 give 4, 4 and then -1. Without
// a fill outline in the sub-selection each value is -2. A null pointer means that the caller does
// not want that value.
void COutlines::GetSelectedOutlineProperties(int* kind, int* stitchType, int* splitKind)
{
    int values[3] = {kNoneSeen, kNoneSeen, kNoneSeen};
    const int mixed[3] = {kMixed, kMixed, kSplitMixed};
    for (COutlines* item : m_SubSelection) {
        const CCmplxFillOutline* outline = AsFillOutline(item);
        if (!outline)
            continue;
        const int own[3] = {outline->GetOutlineKind(), outline->m_Params.m_nFillKind, outline->GetSplitKind()};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == kNoneSeen)
                values[i] = own[i];
            else if (values[i] != own[i])
                values[i] = mixed[i];
        }
    }
    if (kind)
        *kind = values[0];
    if (stitchType)
        *stitchType = values[1];
    if (splitKind)
        *splitKind = values[2];
}

// Changes only the properties whose argument is not a mark for mixed: kind -1, stitch type 3 and
// split kind 2 alter the stitch type alone.
void COutlines::SetSelectedOutlineProperties(int kind, int stitchType, int splitKind)
{
    for (COutlines* item : m_SubSelection) {
        CCmplxFillOutline* outline = AsFillOutline(item);
        if (!outline)
            continue;
        // A group of splits is made by tiling several outlines, never chosen as a kind.
        if (kind == OutlineType::kParent)
            kind = OutlineType::kSplit;
        if (kind >= 0)
            outline->SetOutlineKind(kind);
        if (stitchType >= 0)
            outline->m_Params.m_nFillKind = stitchType;
        if (splitKind != kSplitMixed)
            outline->m_Params.m_bTiled = splitKind;
    }
    // Must follow the loop: tiling several outlines empties and refills the sub-selection being
    // walked above. It also depends on the kinds just set, since a hole doubles the default frame.
    if (splitKind != kSplitMixed)
        SetSplitTypeOfSelection(splitKind);
}

// Removes the selected outlines first and the selected letters second, then drops the pointers
// that could still lead to what has gone.
int COutlines::DeleteSelectedSubOutlines()
{
    if (m_SubSelection.empty())
        return kNothingDeleted;
    int answer = kNothingDeleted;
    // Walks the tree's own list instead of the sub-selection, so letters are passed over here and
    // left to the loop over embedded objects.
    for (CCmplxFillOutline* outline : TreeOutlines(m_pRootFillOutline.get())) {
        if (!Contains(m_SubSelection, outline))
            continue;
        // An outline below a removed group of splits went with it.
        if (IsAlive(m_pRootFillOutline.get(), outline) && DeleteFromFillTree(*outline))
            answer = kOutlinesDeleted;
    }
    // Cleared even if the current outline survived, as it may have been among those destroyed.
    m_pCurrentFillOutline = nullptr;
    if (m_pRootFillOutline) {
        auto& embedded = m_pRootFillOutline->m_EmbeddedObjects;
        // The iterator moves on only when the object stays, because `erase` already answers the
        // next one. Lettering left without letters is removed whole.
        for (auto it = embedded.begin(); it != embedded.end();) {
            COutlines& lettering = **it;
            OutlineList letters;
            if (lettering.IsLetteringObject())
                lettering.CollectSelectedLetters(letters);
            if (letters.empty()) {
                ++it;
                continue;
            }
            lettering.DeleteSelectedPoints(0);
            answer = kLettersDeleted;
            if (lettering.GetLetterCount() == 0)
                it = embedded.erase(it);
            else
                ++it;
        }
    }
    m_SubSelection.clear();
    ClearColors();
    // Lettering that lost letters is laid again, and the object with it.
    if (answer == kLettersDeleted)
        RegenerateEmbeddedObjects();
    // A parent root with neither children nor embedded objects is dropped, so that the next
    // outline starts a new root. A root of another kind stays even when nothing is below it.
    const CCmplxFillOutline* root = m_pRootFillOutline.get();
    if (root && root->GetOutlineKind() == OutlineType::kParent && root->ChildOutlines().empty()
        && root->m_EmbeddedObjects.empty())
        m_pRootFillOutline.reset();
    // The list may still name sub-outlines from an earlier invalidation that no longer exist, so
    // it is reset to the object itself.
    m_invalidateList = {this};
    return answer;
}

// Puts new objects in the place of the selected outlines: the old ones are measured and deleted,
// the new ones are added, then scaled and moved to fit. Fill outlines that join the tree are owned
// by it and form the new sub-selection; what remains in `objects` still belongs to the caller.
void COutlines::ReplaceSelectedOutlines(std::vector<std::unique_ptr<COutlines>>& objects)
{
    CRect2D oldArea;
    bool oldEmpty = true;
    CCmplxFillOutline* target = nullptr;
    const std::vector<COutlines*> selection = m_SubSelection;
    std::vector<CCmplxFillOutline*> replaced;
    for (COutlines* item : selection) {
        CCmplxFillOutline* outline = AsFillOutline(item);
        if (!outline)
            continue;
        CRect2D rect;
        if (outline->GetBoundingRect(rect, kExactRect))
            Unite(oldArea, oldEmpty, rect);
        // The new outlines go below the parent of the first selected one. If that parent turns up
        // later in the selection it will be deleted as well, so the root takes over.
        if (!target)
            target = outline->GetParentOutline();
        else if (outline == target)
            target = m_pRootFillOutline.get();
        replaced.push_back(outline);
    }
    // Deletion waits until the loop above has read every selected outline, because removing one
    // can destroy others in the list.
    for (CCmplxFillOutline* outline : replaced)
        if (IsAlive(m_pRootFillOutline.get(), outline))
            DeleteFromFillTree(*outline);
    m_SubSelection.clear();
    // `PrepareFillOutline` adds below the first sub-selected outline, so the target is put there
    // for the time of the insertion. The root needs no entry, being the default.
    if (target && target != m_pRootFillOutline.get() && IsAlive(m_pRootFillOutline.get(), target))
        m_SubSelection.push_back(target);

    CRect2D newArea;
    bool newEmpty = true;
    std::vector<COutlines*> placed;
    for (auto& object : objects) {
        if (!object)
            continue;
        CRect2D rect;
        if (object->GetBoundingRect(rect, kExactRect))
            Unite(newArea, newEmpty, rect);
        // The plain pointer is kept because `object` becomes null once its outline is released to
        // the tree.
        COutlines* added = object.get();
        if (AsFillOutline(added)) {
            std::unique_ptr<CCmplxFillOutline> outline(static_cast<CCmplxFillOutline*>(object.release()));
            if (!PrepareFillOutline(outline)) {
                // A refused outline returns to its slot in the caller's list and is neither
                // transformed nor selected.
                object = std::move(outline);
                continue;
            }
        }
        placed.push_back(added);
    }

    // One factor serves both directions and keeps the proportions; the smaller ratio makes the
    // result fit. An old area 100 wide and 60 high and a new one of 50 by 20 give min(3, 2) = 2,
    // so the result is 100 by 40.
    const double scale = std::min(
        std::abs(oldArea.Height()) / std::abs(newArea.Height()), std::abs(oldArea.Width()) / std::abs(newArea.Width()));
    m_SubSelection.clear();
    CAffineTransformation fit;
    const CPoint2D from = WholeCentre(newArea);
    const CPoint2D to = WholeCentre(oldArea);
    // The order matters: the new centre is moved to the origin, scaled there and then moved to the
    // old centre. With centres (10, 0) and (50, 50) and factor 2, the point (15, 0) goes to (5,
    // 0), (10, 0) and (60, 50).
    fit.Translate(-from.x, -from.y);
    fit.Scale(scale, scale);
    fit.Translate(to.x, to.y);
    for (COutlines* object : placed) {
        object->Transform(fit, 0);
        // Objects that did not join the tree stay with the caller and so outside the sub-selection.
        if (AsFillOutline(object) && IsAlive(m_pRootFillOutline.get(), static_cast<CCmplxFillOutline*>(object)))
            m_SubSelection.push_back(object);
    }
    // Slots whose outline moved into the tree are null by now and are removed together with
    // entries that were null from the start.
    std::erase_if(objects, [](const std::unique_ptr<COutlines>& object) { return !object; });
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
}

// Works in one of two ways. Several entries, the first being an outline with a parent, are
// gathered in a new group with a common frame; otherwise each outline is set by itself.
// `SplitKind::kNone` takes the second way, so removing a split does not build a group.
void COutlines::SetSplitTypeOfSelection(int kind)
{
    CPoint2D xDefault;
    CPoint2D yDefault;
    if (kind != SplitKind::kNone) {
        CRect2D area;
        bool empty = true;
        double factor = 1.0;
        for (COutlines* item : m_SubSelection)
            if (CCmplxFillOutline* outline = AsFillOutline(item)) {
                CRect2D rect;
                if (outline->GetBoundingRect(rect, 0))
                    Unite(area, empty, rect);
                if (outline->GetOutlineKind() == OutlineType::kHole)
                    factor = 2.0;
            }
        // The default axes span the united area of the selection, and one hole in it doubles them
        // for all: 40 by 30 becomes (80, 0) and (0, 60).
        xDefault = {factor * area.Width(), 0.0};
        yDefault = {0.0, factor * area.Height()};
    }
    CCmplxFillOutline* first = m_SubSelection.empty() ? nullptr : AsFillOutline(m_SubSelection.front());
    if (kind != SplitKind::kNone && m_SubSelection.size() > 1 && first && first->GetParentOutline()) {
        // Several outlines tiled together share one frame: they become the splits of a new group.
        CCmplxFillOutline* group
            = first->GetParentOutline()->AddChildOutline(std::make_unique<CCmplxFillOutline>(OutlineType::kParent));
        for (COutlines* item : m_SubSelection) {
            CCmplxFillOutline* outline = AsFillOutline(item);
            if (!outline || !outline->GetParentOutline())
                continue;
            // Ownership passes from the old parent through `taken` to the group. The outline gives
            // up its own tiling, since the group now carries it. An outline without a parent was
            // skipped, as there is nobody to take it from.
            std::unique_ptr<CCmplxFillOutline> taken = outline->GetParentOutline()->RemoveChildOutline(outline);
            taken->m_Params.m_bTiled = SplitKind::kNone;
            group->AddChildOutline(std::move(taken));
        }
        ResetPoints();
        group->SetSplitType(kind, xDefault, yDefault, nullptr);
        m_SubSelection.clear();
        m_SubSelection.push_back(group);
        return;
    }
    // A copy is walked because groups are erased from the sub-selection inside the loop.
    const std::vector<COutlines*> selection = m_SubSelection;
    for (COutlines* item : selection) {
        CCmplxFillOutline* outline = AsFillOutline(item);
        if (!outline || !IsAlive(m_pRootFillOutline.get(), outline))
            continue;
        if (outline->GetOutlineKind() == OutlineType::kParent)
            std::erase(m_SubSelection, item);
        const CPoint2D x = FrameVector(outline->m_XTilePoint, outline->m_CenterTilePoint);
        const CPoint2D y = FrameVector(outline->m_YTilePoint, outline->m_CenterTilePoint);
        // An outline keeps its own frame only if both axes have a length. With one axis missing
        // both defaults are used, so the two frames are never mixed.
        const bool ownFrame = HasLength(x) && HasLength(y);
        outline->SetSplitType(kind, ownFrame ? x : xDefault, ownFrame ? y : yDefault, nullptr);
    }
}

} // namespace corvantia
