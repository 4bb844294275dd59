/*
 * Works on the objects of a document: finding, selecting and deleting them, matching and replacing
 * their colours, and measuring them. The designs own the objects, while the selection and the
 * current object are raw pointers into them, so deleting has to clear those pointers along with
 * the objects. Edits open their undo step before the first change and close it after the last. The
 * measuring methods gather rectangles through one helper, and the project's size is grown from
 * their result.
 */
#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/OutlineGroup.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr int DeleteCommand = 33016;
/// Expanded-stitch editing, where the objects' own stitches are chosen rather than their points.
constexpr int StitchEditMode = 3;
/// The margin a grown project keeps around the design.
constexpr double GrowthMargin = 1.2;

// Here y grows upwards, so top takes the larger value and bottom the smaller: top 10 and bottom 0
// united with top 5 and bottom -5 give 10 and -5. While found is false, the old content of into is
// ignored, so the first rectangle is taken whole.
void Unite(CRect2D& into, const CRect2D& rect, bool& found)
{
    if (!found) {
        into = rect;
        found = true;
        return;
    }
    into.left = std::min(into.left, rect.left);
    into.right = std::max(into.right, rect.right);
    into.top = std::max(into.top, rect.top);
    into.bottom = std::min(into.bottom, rect.bottom);
}

} // namespace

void COru4Doc::SetCurrentObject(COutlines* object)
{
    m_pCurrentObject = object;
    // A null object leaves the palette's current colour as it was.
    if (object)
        m_project.palette.SetCurrentColorInfo(object->GetColorInfoCopy());
}

CPrjDefaults& COru4Doc::GetNewObjectDefaults()
{
    // The palette is copied in at each call, so the shared defaults follow colour changes made
    // since the last one. The caller gets a reference to the document's own defaults, not a copy.
    m_pDefaults->LogicalPalette = m_project.palette;
    // Kinds that take their settings from the style find there what the project holds.
    m_pDefaults->SyncStyle(true);
    return *m_pDefaults;
}

// The designs are strung into one list, so the object before the first one of a design can belong
// to the design before it. The very first object and one that is not in the list both give null.
COutlines* COru4Doc::GetPreviousObject(const COutlines* object) const
{
    OutlineList all;
    for (const auto& design : m_project.designs)
        design->CollectObjects(all);
    const auto found = std::find(all.begin(), all.end(), object);
    if (found == all.end() || found == all.begin())
        return nullptr;
    return *(found - 1);
}

COutlines* COru4Doc::GetLastObject() const
{
    const CDesign* design = m_pCurrentDesign;
    // The last design stands in only when none is current; a current design without children gives
    // null.
    if (!design && !m_project.designs.empty())
        design = m_project.designs.back().get();
    if (!design || design->GetChildCount() == 0)
        return nullptr;
    return design->GetChild(design->GetChildCount() - 1);
}

bool COru4Doc::HasExpStitch() const
{
    for (const auto& design : m_project.designs) {
        OutlineList all;
        design->CollectObjects(all);
        if (std::any_of(all.begin(), all.end(),
                [](const COutlines* object) { return object->ObjectType() == ObjectTypeCode::kExpandedStitches; }))
            return true;
    }
    return false;
}

void COru4Doc::SelectAll()
{
    // Takes the direct children of each design, without descending into them.
    m_selection.clear();
    for (const auto& design : m_project.designs)
        for (const auto& child : design->Children())
            m_selection.push_back(child.get());
    m_projectSelection = m_selection;
    UpdateViews(nullptr, HintSelectionChanged);
}

bool COru4Doc::DeleteSelection()
{
    if (m_selection.empty())
        return false;
    if (m_nEditMode == StitchEditMode && !m_selectedStitches.empty())
        return DeleteSelectedStitches();
    auto action = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    // A copy is needed because ClearSelection runs before the objects are removed.
    OutlineList remove = m_selection;
    ClearSelection();
    for (const auto& design : m_project.designs) {
        int first = -1;
        std::vector<std::unique_ptr<COutlines>> removed;
        design->RemoveObjects(remove, &first, &removed);
    }
    // Compares addresses only, as the objects in the list may already be destroyed at this point.
    if (m_pCurrentObject && std::find(remove.begin(), remove.end(), m_pCurrentObject) != remove.end())
        m_pCurrentObject = nullptr;
    auto& designs = m_project.designs;
    designs.erase(std::remove_if(designs.begin(), designs.end(),
                      [&](const auto& design) {
                          const bool empty = design->GetChildCount() == 0;
                          // The pointer is cleared before erase destroys the design, so the test
                          // below can pick the last remaining one instead.
                          if (empty && design.get() == m_pCurrentDesign)
                              m_pCurrentDesign = nullptr;
                          return empty;
                      }),
        designs.end());
    if (!m_pCurrentDesign)
        m_pCurrentDesign = GetDesign(GetDesignCount() - 1);
    Commit(std::move(action), HintObjectsChanged, DeleteCommand);
    return true;
}

bool COru4Doc::DeleteSelectedStitches()
{
    BeginUndoAction(ActionMode::Objects);
    bool deleted = false;
    std::vector<DigitizePoint*> noPoints;
    // The call stands to the left of the || so that it runs for each object; the other way round,
    // the first success would skip the rest. The loop walks a copy, so the selection may change
    // meanwhile.
    for (COutlines* object : OutlineList(m_selection))
        deleted = object->DeleteSelectedPoints(this, noPoints) != 0 || deleted;
    // The stitch left selected after the deleted block is also the current one; none of the old ones may stay.
    m_currentStitches.clear();
    if (!m_selectedStitches.empty())
        m_currentStitches.push_back(m_selectedStitches.front());
    EndUndoAction(!deleted, DeleteCommand, HintObjectsChanged);
    return deleted;
}

COutlines* COru4Doc::SelectedDirectedFill() const
{
    if (m_selection.size() != 1)
        return nullptr;
    // A complex fill here never carries a companion satin, so its directions are always its own.
    COutlines* object = m_selection.front();
    if (dynamic_cast<CCmplxFill*>(object))
        return object;
    const auto* group = dynamic_cast<COutlineGroup*>(object);
    return group && group->m_InVectorList == 0 ? object : nullptr;
}

bool COru4Doc::ResetFillDirections(COutlines& fill)
{
    auto* group = dynamic_cast<COutlineGroup*>(&fill);
    // A group with neither direction lines nor end positions has nothing to reset, so no undo
    // action is opened for it.
    if (group && !group->HasDirectionLines() && group->DirectionEndPositions().empty())
        return false;
    BeginUndoAction(ActionMode::Objects);
    if (group) {
        group->ClearDirectionLines();
    } else if (auto* complex = dynamic_cast<CCmplxFill*>(&fill)) {
        try {
            complex->UpdateDirectionPoints();
        } catch (const std::invalid_argument&) {
            // The action is already open, so it has to be ended on this way out too, with the same
            // flag that DeleteSelectedStitches passes when nothing was deleted.
            EndUndoAction(true, 0);
            return false;
        }
    }
    EndUndoAction(false, 0, HintObjectsChanged);
    return true;
}

// Number, code, chart and name must all agree, and the first such place wins. A colour with a
// needle pattern matches no entry and gives -1.
int COru4Doc::FindColor(const CColorInfo& colour) const
{
    const COru4Palette& palette = m_project.palette;
    for (int i = 0; i < std::min(palette.GetNumColors(), palette.GetArraySize()); ++i) {
        const CPaletteColor& entry = palette.Entry(i);
        if (entry.m_nColor == colour.m_nColor && entry.m_nCode == colour.m_nCode && entry.m_strChart == colour.m_strType
            && entry.m_strName == colour.m_strName && !colour.GetNeedlePattern())
            return i;
    }
    return -1;
}

void COru4Doc::SetProjectColor(int n, const CColorInfo& colour)
{
    if (n < 0 || n >= m_project.palette.GetNumColors())
        return;
    const CPaletteColor& entry = m_project.palette.Entry(n);
    // The old thread is copied out before SetColor, because entry refers into the palette and
    // would show the new values afterwards, leaving ReplaceColor nothing old to look for.
    CColorInfo previous;
    previous.m_nColor = entry.m_nColor;
    previous.m_strName = entry.m_strName;
    previous.m_strType = entry.m_strChart;
    previous.m_nCode = entry.m_nCode;
    previous.m_nColorIndex = n;
    m_project.palette.SetColor(n, colour.m_nColor, colour.m_strType.c_str(), colour.m_strName.c_str(), colour.m_nCode);
    // What is sewn in the thread of that place takes the new thread too.
    CColorInfo replacement = colour;
    replacement.m_nColorIndex = n;
    for (const auto& design : m_project.designs)
        design->ReplaceColor(previous, replacement, 1);
}

// When nothing selected has bounds, the result is false and rect is left untouched.
bool COru4Doc::GetSelectionRect(CRect2D& rect) const
{
    bool found = false;
    for (COutlines* object : m_selection) {
        CRect2D bounds;
        if (object && object->GetBoundingRect(bounds, 0))
            Unite(rect, bounds, found);
    }
    return found;
}

bool COru4Doc::GetDesignBounds(CRect2D& bounds, bool withPictures) const
{
    bool found = false;
    for (const auto& design : m_project.designs) {
        CRect2D rect;
        if (design->GetBoundingRect(rect, 0))
            Unite(bounds, rect, found);
    }
    // Hidden pictures do not count towards the bounds.
    if (withPictures)
        for (const auto& picture : m_project.pictures) {
            CRect2D rect;
            if (picture->IsShown() && picture->GetBoundRect(rect))
                Unite(bounds, rect, found);
        }
    return found;
}

bool COru4Doc::GrowProjectToFitDesign()
{
    CRect2D bounds;
    if (!GetDesignBounds(bounds, true))
        return false;
    // The project is centred on the origin, so the edge farthest from it decides. With left -100,
    // right 300, top 50 and bottom -50 the largest is 300, which gives a size of 2 * 300 * 1.2 =
    // 720. A project of 1000 by 400 then becomes 1000 by 720, since neither side ever shrinks.
    const double largest
        = std::max({std::abs(bounds.left), std::abs(bounds.right), std::abs(bounds.top), std::abs(bounds.bottom)});
    if (largest <= m_project.width / 2.0 && largest <= m_project.height / 2.0)
        return false;
    const int size = static_cast<int>(std::ceil(2 * largest * GrowthMargin));
    m_project.width = std::max(m_project.width, size);
    m_project.height = std::max(m_project.height, size);
    return true;
}

} // namespace corvantia
