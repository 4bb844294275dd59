/*
 * Puts the objects of a colour run into sewing order, by single clicks, by direction, between two
 * points or automatically when the run is handed on. The lists hold plain pointers while the
 * design owns the objects, so a reorder takes children out and inserts them again. Automatic
 * orders pass through Resequence, which refills the places the objects held, and then MoveRun,
 * which gathers them behind an anchor. m_pLastSequenced links the commands: each one goes on after
 * the object that the last one ended with.
 */
#include "document/wizard/VectorWizard.h"
#include "document/wizard/VectorWizardParts.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "sequencing/Resequencer.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {
namespace {

/// A number label at zoom z is a box of 3000/z by 2000/z half sizes round a point 1900/z, 1100/z off the anchor.
constexpr double kLabelOffsetX = 1900.0;
constexpr double kLabelOffsetY = 1100.0;
constexpr float kLabelHalfWidth = 3000.0f;
constexpr float kLabelHalfHeight = 2000.0f;
/// Entry and exit points that were never placed.
constexpr double kUnsetPoint = 32000.0;

bool Contains(const std::vector<COutlines*>& list, const COutlines* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Both coordinates must match exactly; a point with just one of them at the marker value counts as
// placed.
bool IsUnset(const DigitizePoint& point)
{
    return point.GetPoint().x == kUnsetPoint && point.GetPoint().y == kUnsetPoint;
}

// The bounding box may come with its edges reversed; the callers rely on left <= right and top <=
// bottom for their unions, middles and sides.
CRect2D NormalisedBounds(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 0);
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

/// The centre of the object's needle points, or of its bounds while it has none.
CPoint2D WeightedCentre(COutlines& object)
{
    const int count = object.GetStitchCount();
    if (count <= 0)
        return NormalisedBounds(object).Centre();
    // Each needle point weighs the same, so densely stitched parts pull the centre towards them.
    double x = 0.0;
    double y = 0.0;
    for (int i = 0; i < count; ++i) {
        const CPoint2D p = object.GetStitch(i)->GetPoint2D();
        x += p.x;
        y += p.y;
    }
    return {x / count, y / count};
}

/// Reorders objects of one design among the places they hold, from the start towards the end point when given;
/// the list then holds them in their new order, with any travel the resequencer put between them.
void Resequence(std::vector<COutlines*>& list, CDesign& design, CPrjDefaults& defaults, const CPoint2D* start,
    const CPoint2D* end, bool libraryRules)
{
    if (list.size() < 2)
        return;
    std::vector<int> places;
    for (COutlines* object : list)
        places.push_back(design.IndexOfChild(object));
    // Checked before anything is taken out: if one object is not a direct child of the design,
    // both design and list stay as they were.
    if (std::find(places.begin(), places.end(), -1) != places.end())
        return;
    // Ascending order makes the recorded places valid again on insertion. With places 2, 5 and 7,
    // filling 2 first puts back the child that 5 was counted with, and so on.
    std::sort(places.begin(), places.end());
    CWFResequencer::ObjectList objects;
    for (COutlines* object : list)
        objects.push_back(design.TakeChild(object));
    ResequenceOptions options;
    options.startPoint = start;
    options.endPoint = end;
    options.travelThroughObjects = false;
    options.libraryRules = libraryRules;
    {
        CWFResequencer resequencer;
        resequencer.Resequence(objects, 0, static_cast<int>(objects.size()) - 1, &defaults, options);
    }
    list.clear();
    // The first places are taken again in turn; what the resequencer added follows the last of them.
    int place = 0;
    // With places 2, 5 and 7 and five objects returned, they go in at 2, 5, 7, 8 and 9.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int at = i < places.size() ? places[i] : place + 1;
        place = at;
        // The plain pointer has to be noted and the outline finished before the move below empties
        // objects[i].
        list.push_back(objects[i].get());
        objects[i]->CalcWireframeAt(CPoint2D(), wizard::kWireframeFinished);
        design.InsertChild(std::min(at, design.GetChildCount()), std::move(objects[i]));
    }
}

} // namespace

// The box is inclusive at its edges and shrinks as the zoom grows. At zoom 100 the centre lies 19,
// 11 off the anchor and the half sizes are 30 and 20, so it spans -11 to 49 across and -9 to 31
// down. A zoom of zero or less matches nothing, which also keeps the divisions defined.
bool CVectorDigitizingWizard::LabelContains(const COutlines& object, const CPoint2D& point, int zoom)
{
    if (zoom <= 0)
        return false;
    const double z = zoom;
    const double halfWidth = static_cast<float>(kLabelHalfWidth / z);
    const double halfHeight = static_cast<float>(kLabelHalfHeight / z);
    const double cx = object.m_vectWizardLabelPos.x + kLabelOffsetX / z;
    const double cy = object.m_vectWizardLabelPos.y + kLabelOffsetY / z;
    return point.x >= cx - halfWidth && point.x <= cx + halfWidth && point.y >= cy - halfHeight
        && point.y <= cy + halfHeight;
}

bool CVectorDigitizingWizard::ClickSequence(const CPoint2D& point, int zoom)
{
    CDesign* design = m_doc.Designs().empty() ? nullptr : m_doc.Designs().back().get();
    if (!design)
        return false;
    const CPoint2D at = wizard::Rounded(point);
    // Runs from the last child to the first, so where objects overlap the later one is tried
    // first. If PickSequenced refuses it, the search goes on to the objects before it.
    for (int index = design->GetChildCount() - 1; index >= 0; --index) {
        COutlines* object = design->GetChild(index);
        if (object->m_bHidden || object->m_bLocked || object->m_nVectWizardNumber == 0)
            continue;
        // The outline is tested at the rounded point, the label at the exact one.
        if ((object->HitTestPoint(at) || LabelContains(*object, point, zoom))
            && PickSequenced(design, object, WizardTool::kManualSequence))
            return true;
    }
    return false;
}

// Gathers the given objects directly behind the child at anchorIndex, or at the start of the
// design when the index is negative. The anchor must not be among the objects moved, as its
// position is looked up again once they are out.
bool CVectorDigitizingWizard::MoveRun(CDesign& design, const std::vector<COutlines*>& ordered, int anchorIndex)
{
    // The objects leave the design and come back in their new order after the anchor.
    const COutlines* anchor = anchorIndex >= 0 ? design.GetChild(anchorIndex) : nullptr;
    std::vector<std::unique_ptr<COutlines>> taken;
    for (COutlines* object : ordered)
        taken.push_back(design.TakeChild(object));
    // Removing children shifts the indices, so the anchor is followed by pointer. If the child at
    // 1 moves behind the anchor at 4, the anchor drops to 3 and the child goes in at 4.
    int at = anchor ? design.IndexOfChild(anchor) + 1 : 0;
    for (auto& object : taken)
        if (object)
            design.InsertChild(at++, std::move(object));
    // Has to follow the last insertion, so that the run is collected from the new order.
    CollectColorRun(&design, nullptr);
    return true;
}

// The first pick brings an object to the front of the run, and each later one goes directly behind
// the pick before it. In a run A B C D, picking C gives C A B D, and then picking B gives C B A D.
// Returns false when the pick is not accepted, which lets ClickSequence try another object.
bool CVectorDigitizingWizard::PickSequenced(CDesign* design, COutlines* object, int /*tool*/)
{
    if (!design || !object)
        return false;
    std::vector<COutlines*> run;
    CollectColorRun(design, &run);
    const bool inRun = Contains(run, object);
    if (m_pLastSequenced || !inRun) {
        // A later pick needs the previous one still in this design as its anchor. An object
        // outside the run is refused here too, even when nothing has been picked yet.
        const bool lastHeld = m_pLastSequenced && design->IndexOfChild(m_pLastSequenced) >= 0;
        if (!lastHeld || !inRun || object == m_pLastSequenced)
            return false;
        auto step = std::make_unique<CActionDesign>(m_doc, design);
        MoveRun(*design, {object}, design->IndexOfChild(m_pLastSequenced));
        m_pLastSequenced = object;
        m_doc.Commit(std::move(step), HintWireframesReplaced, 0);
        return true;
    }
    // An object already at the front needs no move and so leaves no undo step, but it is still
    // remembered as the anchor for the next pick.
    if (run.front() != object) {
        auto step = std::make_unique<CActionDesign>(m_doc, design);
        MoveRun(*design, {object}, design->IndexOfChild(run.front()) - 1);
        m_doc.Commit(std::move(step), HintWireframesReplaced, 0);
    }
    m_pLastSequenced = object;
    return true;
}

// A positive direction orders the list from west to east and a negative one from east to west.
// Zero works outwards from the middle: first the right half eastwards, then the left half
// westwards. The list may grow by the travel that Resequence reports.
void CVectorDigitizingWizard::SequenceByDirection(std::vector<COutlines*>& list, int direction)
{
    bool any = false;
    CRect2D bounds;
    std::vector<COutlines*> left;
    std::vector<COutlines*> right;
    for (COutlines* object : list) {
        const CRect2D rect = NormalisedBounds(*object);
        // A box without extent in either direction is left out, so that it can't stretch the
        // bounds.
        if (rect.left == rect.right && rect.top == rect.bottom)
            continue;
        if (!any) {
            bounds = rect;
            any = true;
        } else {
            bounds.left = std::min(bounds.left, rect.left);
            bounds.right = std::max(bounds.right, rect.right);
            bounds.top = std::min(bounds.top, rect.top);
            bounds.bottom = std::max(bounds.bottom, rect.bottom);
        }
    }
    if (direction == 0) {
        // The split is at x = 1: a centre at 0.5 goes left, one at exactly 1.0 goes right. Each
        // half works out its own bounds in the nested call, and an empty half returns there
        // without change.
        for (COutlines* object : list)
            (WeightedCentre(*object).x < 1.0 ? left : right).push_back(object);
        SequenceByDirection(right, 1);
        SequenceByDirection(left, -1);
        list = right;
        list.insert(list.end(), left.begin(), left.end());
        return;
    }
    // The middle is a whole number, as the edges lose their fractions and the division drops its
    // remainder: 3.7 and 8.2 give (3 + 8) / 2 = 5.
    const double midY
        = static_cast<double>((static_cast<long long>(bounds.top) + static_cast<long long>(bounds.bottom)) / 2);
    const CPoint2D west(bounds.left, midY);
    const CPoint2D east(bounds.right, midY);
    CDesign* design = list.empty() ? nullptr : m_doc.FindContainingDesign(list.front());
    if (!design)
        return;
    if (direction > 0)
        Resequence(list, *design, m_doc.GetPrjDefaults(), &west, &east, m_doc.UsesLibraryResequencing());
    else
        Resequence(list, *design, m_doc.GetPrjDefaults(), &east, &west, m_doc.UsesLibraryResequencing());
}

namespace {

/// The objects that the sequencing commands reorder: the selected ones in the design, else the colour run.
std::vector<COutlines*> ObjectsToOrder(COru4Doc& document, CDesign& design)
{
    std::vector<COutlines*> chosen;
    for (const auto& child : design.Children())
        if (Contains(document.Selection(), child.get()))
            chosen.push_back(child.get());
    if (chosen.empty())
        CVectorDigitizingWizard::CollectColorRun(&design, &chosen);
    return chosen;
}

} // namespace

void CVectorDigitizingWizard::AutoSequence(int direction)
{
    if (m_nStep != WizardStep::kSequence || m_doc.Designs().empty())
        return;
    CDesign& design = *m_doc.Designs().back();
    std::vector<COutlines*> objects = ObjectsToOrder(m_doc, design);
    if (objects.empty())
        return;
    int anchor = design.IndexOfChild(objects.front()) - 1;
    if (m_pLastSequenced && design.IndexOfChild(m_pLastSequenced) >= 0) {
        anchor = design.IndexOfChild(m_pLastSequenced);
        // An object about to be moved can't serve as anchor, so the search steps back past such
        // objects. With children A B C D, of which B and C are ordered and C was sequenced last,
        // the anchor ends at A. Reaching -1 means the start of the design.
        while (anchor >= 0 && Contains(objects, design.GetChild(anchor)))
            --anchor;
    }
    auto step = std::make_unique<CActionDesign>(m_doc, &design);
    std::vector<COutlines*> ordered = objects;
    // This reorders the objects among their old places, which may lie apart; MoveRun then closes
    // them up behind the anchor.
    SequenceByDirection(ordered, direction);
    MoveRun(design, ordered, anchor);
    m_doc.Commit(std::move(step), HintWireframesReplaced, 0);
    m_pLastSequenced = ordered.back();
}

// Works as AutoSequence does, but with the caller's two points instead of the edges of the bounds.
// A single object isn't resequenced, so the points have no effect on it, though it still moves
// behind the anchor.
void CVectorDigitizingWizard::SequenceBetween(const CPoint2D& start, const CPoint2D& end)
{
    if (m_nStep != WizardStep::kSequence || m_doc.Designs().empty())
        return;
    CDesign& design = *m_doc.Designs().back();
    std::vector<COutlines*> objects = ObjectsToOrder(m_doc, design);
    if (objects.empty())
        return;
    int anchor = design.IndexOfChild(objects.front()) - 1;
    if (m_pLastSequenced && design.IndexOfChild(m_pLastSequenced) >= 0) {
        anchor = design.IndexOfChild(m_pLastSequenced);
        while (anchor >= 0 && Contains(objects, design.GetChild(anchor)))
            --anchor;
    }
    auto step = std::make_unique<CActionDesign>(m_doc, &design);
    std::vector<COutlines*> ordered = objects;
    Resequence(ordered, design, m_doc.GetPrjDefaults(), &start, &end, m_doc.UsesLibraryResequencing());
    MoveRun(design, ordered, anchor);
    m_doc.Commit(std::move(step), HintWireframesReplaced, 0);
    m_pLastSequenced = ordered.back();
}

// Orders the run as a continuation of the object before it, places missing entry and exit points
// at the ends, and stitches the run anew. The caller's vector is replaced by the new order,
// including added travel.
void CVectorDigitizingWizard::ResequenceColorRun(COutlines* before, std::vector<COutlines*>& run)
{
    if (run.empty())
        return;
    std::vector<COutlines*> list;
    if (before)
        list.push_back(before);
    list.insert(list.end(), run.begin(), run.end());
    CDesign* design = m_doc.FindContainingDesign(run.front());
    if (!design)
        return;
    // The run goes on from the object before it, which keeps its place.
    Resequence(list, *design, m_doc.GetPrjDefaults(), nullptr, nullptr, m_doc.UsesLibraryResequencing());
    if (before) {
        std::erase(list, before);
        // The resequencer may have put another object ahead of this one. If places 4, 5 and 6 come
        // back as R1, before, R2, taking out R1 and R2 lets it fall back to 4, and they follow at
        // 5 and 6.
        MoveRun(*design, list, design->IndexOfChild(before));
    }
    run = list;
    if (run.empty())
        return;
    const auto setEnds = [](COutlines& object, bool firstObject) {
        DigitizePoint* entry = object.GetEntryPointPtr();
        DigitizePoint* exit = object.GetExitPointPtr();
        if (!entry || !exit)
            return;
        const CRect2D rect = NormalisedBounds(object);
        const double cy = (rect.top + rect.bottom) / 2.0;
        const double cx = (rect.left + rect.right) / 2.0;
        // The second point depends on the first, so the order of the two matters: it goes to the
        // side across the middle. With bounds from 0 to 100 and an entry placed at 80, the middle
        // 50 lies left of it and the exit goes to 0. Points already placed are kept.
        if (firstObject) {
            if (IsUnset(*entry))
                entry->SetPoint(CPoint2D(rect.left, cy));
            if (IsUnset(*exit))
                exit->SetPoint(CPoint2D(cx >= entry->GetPoint().x ? rect.right : rect.left, cy));
        } else {
            if (IsUnset(*exit))
                exit->SetPoint(CPoint2D(rect.left, cy));
            if (IsUnset(*entry))
                entry->SetPoint(CPoint2D(cx >= exit->GetPoint().x ? rect.right : rect.left, cy));
        }
    };
    if (!before)
        setEnds(*run.front(), true);
    // For a lone object with none before it this is the second call; the first has already placed
    // its points, so they stay.
    setEnds(*run.back(), false);
    // Stitches come last, once the outer entry and exit points are set.
    for (COutlines* object : run)
        object->GenerateStitches(1);
}

} // namespace corvantia
