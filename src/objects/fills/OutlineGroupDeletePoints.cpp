/*
 * Deletes what is selected in a fill: stitches, decoration copies, direction markers, splice
 * lines, outline points or whole outlines. DeleteSelectedPoints drives the work and picks a route
 * from the document's editing mode, with the other methods as its steps. They share the selection,
 * a list of raw pointers, and a step takes a point out of it once handled so that later passes
 * skip it. Direction records name their outline by index, so they are renumbered when a child
 * goes, and their ends are noted before points go and anchored again afterwards.
 */
#include "objects/core/Oru4Interfaces.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/DecorativeObjects.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <set>

namespace corvantia {

namespace {

constexpr int kStitchEditMode = 3;
constexpr int kDirectionEditMode = 7;
constexpr int kRecalculate = 4;
/// Editing-stitches mode after stitches were deleted by hand.
constexpr int kStitchesDeleted = 1;
// DeleteMarker accepts both marker kinds, while DeletePointPair accepts just the fixed one, so a
// fixed marker is told apart by which list holds it.
constexpr short kFixedMarker = PointKind::LegacyNode9;
constexpr short kMarker = PointKind::SquareMarker;

// Points are compared by address, so two points at the same place count as different.
bool Selected(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

void Deselect(std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    selection.erase(std::remove(selection.begin(), selection.end(), point), selection.end());
}

/// Takes one point out of an outline's list, its neighbours reshaped so that the curve keeps its course.
void DeleteListPoint(COutlines& owner, DigitizePointList& list, DigitizePoint* point)
{
    // The curve is reshaped while the point is still in the list, because the reshaping works from
    // its place among its neighbours.
    owner.PrepareCurveForRemoval(list, point);
    owner.AttachHandles(point, nullptr, nullptr);
    list.Remove(point);
}

} // namespace

// Returns 0 without touching anything when fewer than two stitches exist or none is selected. The
// selection holds addresses inside m_stitches, which decides both the direction of the walk and
// the clearing afterwards.
int COutlineGroup::DeleteSelectedStitches(COru4DocInterface& document)
{
    std::vector<CExpandedPoint*>& selected = document.SelectedStitches();
    if (m_stitches.size() < 2 || selected.empty())
        return 0;
    int first = -1;
    // Walking from the back keeps the addresses still to be compared valid: an erase shifts only
    // the stitches behind it, and those have been checked already.
    for (std::size_t i = m_stitches.size(); i-- > 0;) {
        CExpandedPoint* stitch = &m_stitches[i];
        if (std::find(selected.begin(), selected.end(), stitch) == selected.end())
            continue;
        // Set once, at the highest selected index, on the reckoning that the selection is one
        // unbroken block. With stitches 4, 5 and 6 selected, the first hit is 6 and first becomes
        // 6 - 3 + 1 = 4, which is where old stitch 7 lies after the erasing.
        if (first < 0)
            first = static_cast<int>(i) - static_cast<int>(selected.size()) + 1;
        m_stitches.erase(m_stitches.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // After the erasing these addresses name other stitches or lie past the end, so they are
    // dropped before the new one is added.
    selected.clear();
    if (first >= 0 && !m_stitches.empty()) {
        // The stitch after the deleted block becomes the selection, at most the last one.
        const std::size_t head = std::min(static_cast<std::size_t>(std::max(first, 0)), m_stitches.size() - 1);
        selected.push_back(&m_stitches[head]);
        document.UpdateViews(COru4DocInterface::kStitchesDeletedHint, this);
    }
    m_nEditingStitches = kStitchesDeleted;
    return 1;
}

bool COutlineGroup::DeleteMarker(DigitizePoint* point, std::vector<DigitizePoint*>& selection)
{
    const short kind = point->GetType();
    const int index = m_DirectionMarkers.IndexOf(point);
    if ((kind != kMarker && kind != kFixedMarker) || index < 0)
        return false;
    Deselect(selection, point);
    // Markers lie two to a direction record, in record order: index 5 belongs to record 2, whose
    // markers are 4 and 5.
    const std::size_t record = static_cast<std::size_t>(index) / 2;
    RemoveDirectionRecord(record);
    // The second marker goes first, so that the first one still lies at 2 * record when its turn
    // comes.
    for (int k = 1; k >= 0; --k)
        if (DigitizePoint* marker = m_DirectionMarkers[2 * record + static_cast<std::size_t>(k)])
            m_DirectionMarkers.Remove(marker);
    if (m_directionPoints.empty() && !HasDirectionLines())
        m_CurrInputting = 1;
    return true;
}

// Dissolves a pair without deleting its points: both become ordinary corners and leave the
// selection, so the outline pass keeps them.
bool COutlineGroup::DeletePointPair(DigitizePoint* point, std::vector<DigitizePoint*>& selection)
{
    const auto found = std::find(m_PointPairs.begin(), m_PointPairs.end(), point);
    if (point->GetType() != kFixedMarker || found == m_PointPairs.end())
        return false;
    // Rounds the position down to the even start of its pair, so 5 gives 4 and 4 stays 4. A last
    // point without a partner is refused below.
    const auto first = m_PointPairs.begin() + (found - m_PointPairs.begin()) / 2 * 2;
    if (first + 1 == m_PointPairs.end())
        return false;
    for (DigitizePoint* end : {first[0], first[1]}) {
        end->SetType(PointKind::Corner);
        Deselect(selection, end);
    }
    m_PointPairs.erase(first, first + 2);
    return true;
}

// Drops the records that have an end on the outline and moves the rest down by one where they name
// a later outline. Removing outline 2 turns a reference to 3 into 2 and leaves 1 alone. Ends on
// splice lines carry kSpliceLineIndexBit and are numbered separately, so they are passed over.
void COutlineGroup::DeleteOutlineRecords(int outlineIndex)
{
    for (std::size_t r = m_directionPoints.size(); r-- > 0;) {
        DirectionPoints& record = m_directionPoints[r];
        auto refers = [&](const DirectionPoints::Position& end) {
            return !(end.outline & kSpliceLineIndexBit) && end.outline == outlineIndex;
        };
        if (refers(record.first) || refers(record.second)) {
            RemoveDirectionRecord(r);
            continue;
        }
        for (DirectionPoints::Position* end : {&record.first, &record.second})
            if (!(end->outline & kSpliceLineIndexBit) && end->outline > outlineIndex)
                --end->outline;
    }
}

bool COutlineGroup::IsSpliceEnd(const DigitizePoint* point) const
{
    for (const auto& splice : m_SpliceLines)
        if (!splice->MainPoints().empty()
            && (splice->MainPoints().front() == point || splice->MainPoints().back() == point))
            return true;
    return false;
}

int COutlineGroup::RemoveSplicesWithAnchors(const DigitizePoint* point)
{
    // The outline points under the ends of the splice lines that go; the ones inserted for them are taken back.
    const std::uintptr_t link = static_cast<std::uintptr_t>(point->GetData());
    // Collected before the splice lines are removed, since their end positions cannot be read from
    // them afterwards. A line counts when its end is the point itself or shares its nonzero link
    // data; zero means no link.
    std::vector<CPoint2D> ends;
    for (const auto& splice : m_SpliceLines) {
        const DigitizePointList& main = splice->MainPoints();
        if (main.empty())
            continue;
        for (const DigitizePoint* end : {main.front(), main.back()})
            if (end == point || (link != 0 && static_cast<std::uintptr_t>(end->GetData()) == link)) {
                ends.push_back(main.front()->GetPoint());
                ends.push_back(main.back()->GetPoint());
            }
    }
    if (!RemoveSplicesAtPoint(point))
        return 0;
    for (const auto& child : m_children) {
        // Anchors are gathered first and removed in a second loop, so the list is not changed
        // while it is being walked. They are matched by exact position, and the given point itself
        // is left to the caller.
        std::vector<DigitizePoint*> anchors;
        for (DigitizePoint* anchor : child->MainPoints())
            if (anchor != point && std::find(ends.begin(), ends.end(), anchor->GetPoint()) != ends.end())
                anchors.push_back(anchor);
        for (DigitizePoint* anchor : anchors)
            RemoveAnchorPoint(anchor);
    }
    return 1;
}

// Pairs each record end on the object with its present position, for ReanchorRecordsOn to use
// after the shape has changed. The pointers lead into m_directionPoints itself, so no record may
// be added or removed between the two calls.
std::vector<std::pair<DirectionPoints::Position*, CPoint2D>> COutlineGroup::RecordEndsOn(int object)
{
    m_DirectionEnds.resize(m_directionPoints.size());
    std::vector<std::pair<DirectionPoints::Position*, CPoint2D>> ends;
    for (std::size_t r = 0; r < m_directionPoints.size(); ++r) {
        DirectionPoints& record = m_directionPoints[r];
        if (record.first.outline == object)
            ends.emplace_back(&record.first, m_DirectionEnds[r].end1);
        if (record.second.outline == object)
            ends.emplace_back(&record.second, m_DirectionEnds[r].end2);
    }
    return ends;
}

int COutlineGroup::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    const int mode = document ? document->GetEditingMode() : 0;
    if (mode == kStitchEditMode) {
        if (!document || !DeleteSelectedStitches(*document))
            return 0;
        if (m_pSequin && Style().Params.MainFill.StitchType == CSGFillParams::kSequin)
            UpdateSequinOutput();
        return 1;
    }
    // Selected sequin or pattern handles take their copies with them; the other copies stay where they are.
    bool handles = false;
    // The call stands before the "or" so that each decoration is asked even after an earlier one
    // has deleted copies.
    for (const auto& decorations : m_DecorativeObjects)
        handles = decorations->DeleteCopiesWithSelectedHandles(selection) || handles;
    if (handles) {
        m_nEditingStitches = kKeepStitchesInPlace;
        GenerateStitches(1);
        return 1;
    }
    if (!HasEditableOutline(true))
        return 0;

    // The loop below runs over a copy, because its steps take points out of the selection.
    bool deleted = false;
    // Direction markers and splice lines that end at a selected point go first.
    for (DigitizePoint* point : std::vector<DigitizePoint*>(selection)) {
        if (DeleteMarker(point, selection)) {
            deleted = true;
            continue;
        }
        if (DeletePointPair(point, selection)) {
            deleted = true;
            continue;
        }
        if (IsSpliceEnd(point))
            Deselect(selection, point);
        deleted |= RemoveSplicesWithAnchors(point) != 0;
    }

    // Outline points; an outline that would keep at most one point goes as a whole.
    std::set<COutlines*> marked;
    DigitizePoint* selectAfter = nullptr;
    bool remembered = false;
    // Decides whether the user is asked before outlines go: true when a splice line exists or an
    // outline that is not a split line is kept.
    bool somethingStays = !m_SpliceLines.empty();
    if (mode != kDirectionEditMode) {
        for (const auto& child : m_children) {
            DigitizePointList& points = child->MainPoints();
            std::size_t count = 0;
            for (const DigitizePoint* point : points)
                count += Selected(selection, point) ? 1 : 0;
            // Of five points, four selected would leave one, so the outline is marked whole; three
            // selected would leave two, and they are deleted singly. Its points are deselected, so
            // they stay if the user then declines.
            if (count > 0 && points.size() - count <= 1) {
                marked.insert(child.get());
                for (const DigitizePoint* point : points)
                    Deselect(selection, point);
                continue;
            }
            if (!IsSplitLine(child.get()))
                somethingStays = true;
            if (count == 0)
                continue;
            // The direction records on this outline are found again where they were once its points have gone.
            const auto ends = RecordEndsOn(IndexOfChild(child.get()));
            for (std::size_t i = points.size(); i-- > 0;) {
                DigitizePoint* point = points[i];
                if (!Selected(selection, point))
                    continue;
                // Taken once, at the highest selected point of the first outline that is
                // shortened. It stays null when the following point is selected as well.
                if (!remembered) {
                    DigitizePoint* next = points.Next(point);
                    selectAfter = next && !Selected(selection, next) ? next : nullptr;
                    remembered = true;
                }
                Deselect(selection, point);
                DeleteListPoint(*child, points, point);
                deleted = true;
            }
            // The wireframe must follow the shortened outline before the record ends are placed on
            // it again.
            child->CalcWireframeAt({}, kRecalculate);
            ReanchorRecordsOn(IndexOfChild(child.get()), ends);
        }
    }

    // Interior points of splice lines and points of their side lists; the records on a line keep their places.
    for (std::size_t n = 0; n < m_SpliceLines.size(); ++n) {
        CVectorLine& splice = *m_SpliceLines[n];
        const int object = kSpliceLineIndexBit + static_cast<int>(n);
        const auto ends = RecordEndsOn(object);
        bool shortened = false;
        for (DigitizePointList* list : {&splice.RightPoints(), &splice.LeftPoints(), &splice.MainPoints()})
            for (std::size_t i = list->size(); i-- > 0;) {
                DigitizePoint* point = (*list)[i];
                // The two ends of the main list are kept here, since the line hangs on them; they
                // were dealt with in the first pass by removing the whole line.
                const bool end = list == &splice.MainPoints() && (i == 0 || i + 1 == list->size());
                if (end || !Selected(selection, point))
                    continue;
                Deselect(selection, point);
                DeleteListPoint(splice, *list, point);
                shortened = true;
            }
        if (!shortened)
            continue;
        deleted = true;
        splice.CalcWireframeAt({}, kRecalculate);
        ReanchorRecordsOn(object, ends);
    }

    if (!marked.empty() && somethingStays) {
        PromptMessage question;
        question.text = LookupText(FillTextId::DeleteOutline);
        question.buttons = PromptButtons::YesNo;
        question.icon = PromptIcon::Warning;
        // Yes also empties the selection, so the attached lines below find nothing selected. No
        // spares the marked outlines and lets the remaining steps go on.
        if (CurrentPrompts().Ask(question) == PromptAnswer::Yes)
            selection.clear();
        else
            marked.clear();
    }

    // Lines attached to the fill go when one of their ends was selected.
    if (DeleteSelectedInAttached(selection)) {
        deleted = true;
        if (m_directionPoints.empty() && !HasDirectionLines())
            m_CurrInputting = 1;
    }

    // Selected outlines go when nothing else was deleted, beside any outline that is going for its points.
    if (!deleted && !SelectedOutlines().empty()) {
        for (CCmplxFillOutline* outline : SelectedOutlines()) {
            // Direct children are only marked and go in the final loop with their records; a
            // nested outline is removed by its own parent at once.
            if (IndexOfChild(outline) >= 0)
                marked.insert(outline);
            else if (CCmplxFillOutline* parent = outline->GetParentOutline())
                parent->DeleteChildOutline(outline);
        }
        m_SubSelection.clear();
        deleted = true;
    }

    // The marked outlines go from the last to the first, with the records and splice lines that depend on them.
    // Records name an outline by its place among all the children, split lines included, so the records of the
    // outlines after any child that goes are renumbered.
    for (int index = GetChildCount(); index-- > 0;) {
        COutlines* child = GetChild(index);
        if (!marked.contains(child))
            continue;
        // Runs before the child is taken, while index still matches the records. With children 1
        // and 3 marked, a record on 4 becomes 3 and then 2.
        DeleteOutlineRecords(index);
        if (!IsSplitLine(child))
            for (const DigitizePoint* point : child->MainPoints())
                RemoveSplicesWithAnchors(point);
        if (std::unique_ptr<COutlines> removed = TakeChild(child); removed)
            deleted = true;
    }

    PrunePointPairs();
    if (!deleted)
        return 0;
    // The selection keeps only points that are still there.
    std::vector<DigitizePoint*> remaining;
    GetAllPointLists(remaining);
    // The test compares addresses only and does not read the points, since some of them may have
    // been deleted.
    std::erase_if(selection, [&](const DigitizePoint* point) {
        return std::find(remaining.begin(), remaining.end(), point) == remaining.end();
    });
    // The remembered point replaces the whole selection, provided an outline still holds it; its
    // own outline may have gone since.
    if (selectAfter) {
        for (const auto& child : m_children)
            if (child->MainPoints().Contains(selectAfter))
                selection.assign(1, selectAfter);
    }
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
    return 1;
}

} // namespace corvantia
