/*
 * Deletes the selected points from an outline and its children without letting an outline fall
 * below its minimum size. DeleteSelectedPoints treats the outline's own points first and then
 * hands the same selection to each child, so the selection shrinks as its points are met. A child
 * too small to lose a point does not remove itself: it records the user's consent in
 * m_bRemovalAsked, and its parent deletes it.
 */
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The fewest points a closed outline keeps, and an open one.
constexpr std::size_t kClosedMinimum = 3;
constexpr std::size_t kOpenMinimum = 2;
constexpr int kRecalculateWireframe = 4;

// Compares addresses, so a closing copy lying on the start counts as a different point.
bool IsSelected(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

bool AskToDeleteOutline()
{
    PromptMessage question;
    question.text = LookupText(FillTextId::DeleteOutline);
    question.buttons = PromptButtons::YesNo;
    question.icon = PromptIcon::Warning;
    return CurrentPrompts().Ask(question) == PromptAnswer::Yes;
}

} // namespace

bool CCmplxFillOutline::DeleteOwnSelectedPoints(std::vector<DigitizePoint*>& selection, DigitizePoint*& next)
{
    DigitizePointList& points = MainPoints();
    if (points.empty())
        return false;
    DeletePoints(points, selection);
    const std::size_t minimum = m_bClosed ? kClosedMinimum : kOpenMinimum;
    bool deleted = false;
    bool asked = false;
    bool removeOutline = false;
    // Walks a copy because Remove changes the list. In a closed outline of 4 points with two
    // selected, the first goes since 4 > 3 and the second stays since 3 <= 3, yet both leave the
    // selection.
    for (DigitizePoint* point : std::vector<DigitizePoint*>(points.begin(), points.end())) {
        if (!IsSelected(selection, point))
            continue;
        std::erase(selection, point);
        if (points.size() <= minimum) {
            // Too few points would remain: an outline without parent stays, another may go whole.
            if (!m_pParentOutline)
                CurrentPrompts().Beep();
            else if (!asked) {
                // The question is put once per call, however many points are refused.
                asked = true;
                removeOutline = AskToDeleteOutline();
            }
            continue;
        }
        // Both values are read before Remove changes the front of the list.
        const bool wasStart = point == points.front() && point->GetType() == PointKind::OutlineStart;
        const CPoint2D removedAt = point->GetPoint();
        // Only an unselected follower is taken, so the loop does not go on to remove the point
        // that next names.
        if (DigitizePoint* after = points.Next(point); after && !IsSelected(selection, after))
            next = after;
        AttachHandles(point, nullptr, nullptr);
        points.Remove(point);
        deleted = true;
        if (wasStart && !points.empty()) {
            // For A, B, C, D and a copy of A at the end, removing A makes B the start and moves
            // the copy onto B, so the contour stays closed.
            points.front()->SetType(PointKind::OutlineStart);
            // A closing copy of the start moves onto the new start.
            if (points.back()->GetPoint() == removedAt)
                points.back()->SetPoint(points.front()->GetPoint());
        }
    }
    RemoveTrailingHandle(points);
    m_bRemovalAsked = removeOutline;
    if (deleted)
        CalcWireframeAt({}, kRecalculateWireframe);
    return deleted;
}

int CCmplxFillOutline::DeleteSelectedPoints(std::vector<DigitizePoint*>& selection)
{
    DigitizePoint* next = nullptr;
    int result = DeleteOwnSelectedPoints(selection, next) ? 1 : 0;
    bool childDeleted = false;
    // ChildPointers returns a separate list, so DeleteChildOutline can alter m_ChildOutlines
    // during the walk.
    for (CCmplxFillOutline* child : ChildPointers()) {
        if (child->DeleteSelectedPoints(selection))
            childDeleted = true;
        // A child that the user let go leaves the tree here, where its list of siblings is not being walked.
        if (child->m_bRemovalAsked && child->GetOutlineKind() != OutlineType::kParent) {
            DeleteChildOutline(child);
            childDeleted = true;
        }
    }
    // The outline's own follower is selected only when no child lost anything, since a child's
    // call may have selected a follower of its own.
    if (childDeleted)
        result = 1;
    else if (next)
        selection.push_back(next);
    return result;
}

std::vector<CCmplxFillOutline*> CCmplxFillOutline::ChildPointers() const
{
    std::vector<CCmplxFillOutline*> children;
    for (const auto& child : m_ChildOutlines)
        children.push_back(child.get());
    return children;
}

} // namespace corvantia
