/*
 * Feeds fill objects to the polygon engine as adding or cutting operands and turns the polygons
 * that come back into new outline groups. FillElementsBoolean works in a fixed order: sort the
 * sources, drop useless cuts, build the polygon, evaluate it, rebuild groups, sequence and finish
 * them. The three wrappers below it set flags and mode, then hand on directions and generate
 * stitches for the groups found behind the old end of the results. They read the source list after
 * the call, when it holds just the objects that took part. Operands and collected directions are
 * borrowed pointers, so the sources and the temporary shapes must live until the results are
 * finished.
 */
#include "objects/fills/FillElementsBoolean.h"

#include "fillengine/PolygonProcessor.h"
#include "fillengine/input/PolygonObject.h"
#include "fillengine/iterators/PolygonIterator.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectSequencer.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/CurvePoints.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
constexpr int kBezierInput = 1;
/// Result groups smaller than this many square units are dropped.
constexpr double kLeastResultArea = 1.0;
/// A point this close to its neighbours, or to their chord, adds nothing to a result outline.
constexpr double kRedundantPoint = 0.01;

/// One object handed to the engine with whether it adds or cuts.
struct Operand {
    // Not owned: it points into a source or into an object kept by the temporary list. Moving the
    // owning pointer into that list leaves the object where it is, so this stays valid.
    COutlineGroup* group;
    int flag;
};

// Swaps sides that come back in reverse order, because Intersect gives right answers only for left
// <= right and top <= bottom.
CRect2D OrderedBounds(COutlines& object)
{
    CRect2D rect;
    object.GetBoundingRect(rect, 1);
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

// Rectangles that merely touch count as meeting: 0..10 and 10..20 share the value 10 and pass both
// comparisons.
bool Intersect(const CRect2D& a, const CRect2D& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

/// The outline groups that stand for a column or lettering: the vector shapes of its outlines, each converted.
void AddShapeGroups(
    COutlines& source, int flag, std::vector<Operand>& operands, std::vector<std::unique_ptr<COutlines>>& temporary)
{
    // The link is taken off for the conversion and put back straight after it, so the source
    // leaves here linked as it came.
    COutlines* linked = source.GetLinkedObject();
    source.SetLinkedObject(nullptr);
    std::vector<std::unique_ptr<COutlines>> shapes;
    source.ConvertToVectorObjects(shapes);
    source.SetLinkedObject(linked);
    const CPrjDefaults defaults;
    for (auto& shape : shapes) {
        if (auto converted = shape->ConvertLegacy(&defaults, 1))
            shape = std::move(converted);
        shape->SetDigitizingMode(kBezierInput, 0.0, 0);
        if (auto* group = dynamic_cast<COutlineGroup*>(shape.get()))
            operands.push_back({group, flag});
        // Every shape is kept, also one that gave no operand. The list must outlive the evaluation
        // because the operands point into it.
        temporary.push_back(std::move(shape));
    }
}

/// Drops, from the last to the first, every cutting operand whose bounds meet none of the adding ones before it.
void DropCutsThatMissEverything(std::vector<Operand>& operands)
{
    // Going backwards lets the erase shift only entries that were already examined. Only operands
    // before the cut are compared: with add A, cut B, add C, the cut B stays only if it meets A,
    // and a cut in first place always goes.
    for (std::size_t i = operands.size(); i-- > 0;) {
        if (operands[i].flag == kAddedSource)
            continue;
        const CRect2D cut = OrderedBounds(*operands[i].group);
        bool meets = false;
        for (std::size_t j = 0; j < i && !meets; ++j)
            meets = operands[j].flag == kAddedSource && Intersect(cut, OrderedBounds(*operands[j].group));
        if (!meets)
            operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Writes one group as one engine object: every child that is no split line becomes an outline of
// it. The flag and the fill rule hold for the whole object, so they are given once at its
// beginning.
void AddGroupToPolygon(CPolygonObject& polygon, COutlineGroup& group, int flag)
{
    polygon.BeginObject(flag, group.GetFillRule());
    for (const auto& child : group.Children()) {
        if (COutlineGroup::IsSplitLine(child.get()))
            continue;
        int marks = 0;
        // The outline is closed just while its points are read. The second call gets the same
        // marks back and ends the closed state, so nothing that reads the points may move outside
        // this pair.
        child->ClosePointList(true, &marks, true);
        const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
        AddOutlineToPolygon(polygon, *child, outline ? outline->CurvePoints() : child->OutlinePoints(1));
        child->ClosePointList(false, &marks, true);
    }
    polygon.EndObject();
}

/// Deletes the inner points of an outline that lie on their neighbours or their chord and carry no handles there;
/// after a deletion the point before stays the predecessor.
void RemoveRedundantPoints(COutlines& outline)
{
    DigitizePointList& points = outline.MainPoints();
    // The first and last points are never candidates, since only the middle of three consecutive
    // points can go. An outline of two points or fewer is left as it is.
    std::size_t q = 0;
    while (q + 2 < points.size()) {
        DigitizePoint* before = points[q];
        DigitizePoint* middle = points[q + 1];
        DigitizePoint* after = points[q + 2];
        DigitizePoint* beforeOut = nullptr;
        DigitizePoint* middleIn = nullptr;
        DigitizePoint* middleOut = nullptr;
        DigitizePoint* afterIn = nullptr;
        outline.FindAttachedAtPoint(before, nullptr, &beforeOut);
        outline.FindAttachedAtPoint(middle, &middleIn, &middleOut);
        outline.FindAttachedAtPoint(after, &afterIn, nullptr);
        CPoint2D foot;
        // All four handles must be absent, because a handle on either side bends the outline
        // between these points, and removing the middle one would then change its shape.
        const bool straight = !beforeOut && !middleIn && !middleOut && !afterIn;
        const bool redundant = PointDistance(middle->GetPoint(), before->GetPoint()) < kRedundantPoint
            || PointDistance(after->GetPoint(), middle->GetPoint()) < kRedundantPoint
            || PointToSegmentDistance(before->GetPoint(), after->GetPoint(), middle->GetPoint(), foot)
                < kRedundantPoint;
        // After a removal q stays, so the next point is measured against the same predecessor.
        // With (0,0), (5,0), (10,0), (10,8) the point (5,0) lies on its chord and goes; then
        // (10,0) is tested between (0,0) and (10,8) and stays.
        if (straight && redundant)
            points.Remove(middle);
        else
            ++q;
    }
}

// Drops the sign, so the size test does not depend on which way round the outline runs.
double FirstOutlineArea(COutlines& object)
{
    return std::abs(object.GetColumnWidthAt(0));
}

/// Brings a result group into shape: the template's settings and input state, tidy outlines, the directions.
void FinishResultGroup(COutlineGroup& group, COutlineGroup& model, const std::vector<COutlines*>& directions)
{
    // The style has to be copied first, because the next call works on the group's own style
    // record.
    group.Style() = model.Style();
    group.GetParamsRecord(group.Style(), group.ObjectType(), 0, 0);
    group.m_CurrInputting = model.m_CurrInputting;
    for (const auto& child : group.Children()) {
        if (COutlineGroup::IsSplitLine(child.get()))
            continue;
        ClassifyCurvePoints(child->MainPoints(), child.get());
        RemoveRedundantPoints(*child);
    }
    group.CalcWireframeAt({}, kWireframeFinished);
    group.AssignDirectionLines(directions, true);
    // When the assignment left the group without a direction line, it gets a copy of the first one
    // collected. Only if none was collected at all does it stay without.
    if (!group.HasDirectionLines() && !directions.empty())
        group.DirectionList().push_back(directions.front()->Clone());
}

} // namespace

bool FillElementsBoolean(std::vector<COutlines*>& sources, std::vector<int>& flags,
    std::vector<std::unique_ptr<COutlines>>& results, FillBoolean mode, double distance, double tolerance)
{
    std::vector<Operand> operands;
    std::vector<std::unique_ptr<COutlines>> temporary;
    std::vector<COutlines*> kept;
    std::vector<COutlines*> taking;
    // Missing flags are filled with 0, so a short list means that the remaining sources add. The
    // flags are not narrowed along with the sources later; their indices go on belonging to the
    // list as it was passed in.
    flags.resize(sources.size(), kAddedSource);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        COutlines* source = sources[i];
        const int flag = flags[i];
        if (auto* group = dynamic_cast<COutlineGroup*>(source);
            group && group->ObjectType() == ObjectTypeCode::kOutlineGroup) {
            // A group without area is neither an operand nor copied to the results, and it leaves
            // the source list.
            if (group->GetColumnWidthAt(0) == 0.0)
                continue;
            group->SetDigitizingMode(kBezierInput, 0.0, 0);
            taking.push_back(source);
            // Only cutting groups shrink, and by the distance as passed, before it is scaled
            // below. Shrinking may give several pieces, each an operand of its own with the same
            // flag, or none; the source still counts as taking part.
            if (mode == FillBoolean::Subtract && distance != 0.0 && flag > 0) {
                COutlineGroup::GroupList shrunk;
                group->MakeOffsetGroups(-distance, shrunk);
                for (auto& piece : shrunk) {
                    operands.push_back({piece.get(), flag});
                    temporary.push_back(std::move(piece));
                }
            } else {
                operands.push_back({group, flag});
            }
        } else if (source->IsColumnObject() || source->ObjectType() == ObjectTypeCode::kLettering) {
            taking.push_back(source);
            AddShapeGroups(*source, flag, operands, temporary);
        } else if (flag == kAddedSource) {
            // Other objects survive as copies only when their flag is 0. One flagged as a cut
            // disappears from the sources without a copy.
            kept.push_back(source);
        }
    }
    // The caller's list is narrowed and the copies are appended before the check for operands, so
    // both have happened even when the answer is false.
    sources = taking;
    for (COutlines* object : kept)
        results.push_back(object->Clone());

    DropCutsThatMissEverything(operands);
    // Cuts off after the second decimal instead of rounding: 1.239 becomes 1.23, and anything from
    // 0 to below 0.01 becomes 0. The distance is then scaled by the shortened value, so a distance
    // of 10 at tolerance 0.5 counts as 5.
    tolerance = std::floor(tolerance * 100.0) / 100.0;
    distance *= tolerance;
    if (operands.empty())
        return false;

    CPolygonObject polygon(1, tolerance);
    std::vector<COutlines*> directions;
    // Both ends can be read only here, after the check that at least one operand is left.
    const CPoint2D firstExit = operands.front().group->GetExitPointPtr()->GetPoint();
    const CPoint2D lastEntry = operands.back().group->GetEntryPointPtr()->GetPoint();
    for (const Operand& operand : operands) {
        for (const auto& object : operand.group->DirectionList())
            if (const COutlines* line = DirectionLineOf(object.get()))
                directions.push_back(const_cast<COutlines*>(line));
        AddGroupToPolygon(polygon, *operand.group, operand.flag);
    }
    CSplices splices;
    if (mode == FillBoolean::Break) {
        // Numbers run on over all operands, starting at 1. A line with fewer than two points is
        // skipped and uses up no number.
        int number = 1;
        for (const Operand& operand : operands)
            for (const auto& line : operand.group->SpliceLines())
                if (line->MainPoints().size() >= 2)
                    AddSpliceLineToInput(splices, *line, number++);
    }
    // In subtraction the distance has already gone into shrinking the cuts, so the engine gets 0
    // and does not apply it a second time.
    const double engineDistance = mode == FillBoolean::Subtract ? 0.0 : distance;
    std::unique_ptr<CPolygonIterator> evaluation(CPolygonProcessor::EvaluateOutlines(
        &polygon, mode == FillBoolean::Break ? &splices : nullptr, 0, engineDistance, 0, nullptr));

    COutlineGroup& model = *operands.front().group;
    // The model's style is brought up to date before the loop below copies it into each result.
    model.GetParamsRecord(model.Style(), model.ObjectType(), 1, 0);
    COutlineGroup::GroupList built;
    // Without an evaluation no groups are built, yet the function still answers true; the results
    // then hold just the copies of the kept sources.
    if (evaluation)
        COutlineGroup::BuildGroupsFromPolygons(*evaluation, built, &model);
    std::vector<std::unique_ptr<COutlines>> made;
    for (auto& group : built) {
        group->CalcWireframeAt({}, kWireframeFinished);
        group->Style() = model.Style();
        // Under the odd-even rule a contour lying inside another reads as a hole, whichever way it
        // runs.
        group->m_nFillRule = COutlineGroup::kOddEvenRule;
        group->GetParamsRecord(group->Style(), group->ObjectType(), 0, 0);
        if (FirstOutlineArea(*group) >= kLeastResultArea)
            made.push_back(std::move(group));
    }
    // A single group needs no sequencing, so its ends are set directly. Several go to the
    // sequencer with both points; when there is none they stay in the order they were built.
    if (made.size() == 1) {
        made.front()->GetExitPointPtr()->SetPoint(firstExit);
        made.front()->GetEntryPointPtr()->SetPoint(lastEntry);
    } else if (made.size() > 1) {
        if (IObjectSequencer* sequencer = GetObjectSequencer())
            sequencer->Resequence(made, &firstExit, &lastEntry);
    }
    for (auto& object : made) {
        // Entry and exit may have changed since the first pass, so the wireframe is computed anew
        // and the area test repeated before anything reaches the results.
        object->CalcWireframeAt({}, kWireframeFinished);
        auto* group = dynamic_cast<COutlineGroup*>(object.get());
        if (group && FirstOutlineArea(*group) < kLeastResultArea)
            continue;
        if (group)
            FinishResultGroup(*group, model, directions);
        results.push_back(std::move(object));
    }
    return true;
}

bool CombineFillElements(std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results,
    double distance, double tolerance)
{
    std::vector<int> flags(sources.size(), kAddedSource);
    // Marks the old end of the results. Behind it come the copies of kept sources as well as new
    // groups, which is why the cast in the loop can fail.
    const std::size_t first = results.size();
    if (!FillElementsBoolean(sources, flags, results, FillBoolean::Combine, distance, tolerance))
        return false;
    for (std::size_t i = first; i < results.size(); ++i) {
        auto* group = dynamic_cast<COutlineGroup*>(results[i].get());
        if (!group)
            continue;
        for (COutlines* source : sources)
            if (auto* from = dynamic_cast<COutlineGroup*>(source))
                group->TakeOverDirections(*from, true);
        group->GenerateStitches(1);
    }
    return true;
}

bool SubtractFillElements(
    std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results, double overlap)
{
    std::vector<int> flags(sources.size(), kSubtractedSource);
    // The front source is the one cut into: three sources get the flags 0, 1, 1. An empty list has
    // no front to set.
    if (!flags.empty())
        flags.front() = kAddedSource;
    const std::size_t first = results.size();
    if (!FillElementsBoolean(sources, flags, results, FillBoolean::Subtract, overlap, 1.0))
        return false;
    // Read after the call, when the list is already narrowed. If its front is no outline group,
    // lead is null and no directions are handed over, but stitches are still generated.
    auto* lead = sources.empty() ? nullptr : dynamic_cast<COutlineGroup*>(sources.front());
    for (std::size_t i = first; i < results.size(); ++i) {
        if (auto* group = dynamic_cast<COutlineGroup*>(results[i].get()); group && lead)
            group->TakeOverDirections(*lead, true);
        results[i]->GenerateStitches(1);
    }
    return true;
}

bool BreakFillElements(std::vector<COutlines*>& sources, std::vector<std::unique_ptr<COutlines>>& results)
{
    std::vector<int> flags(sources.size(), kAddedSource);
    const std::size_t first = results.size();
    if (!FillElementsBoolean(sources, flags, results, FillBoolean::Break, 0.0, 1.0))
        return false;
    COutlineGroup::GroupList groups;
    // places[g] is the index in the results from which groups[g] was taken, so each group can go
    // back to its own slot.
    std::vector<std::size_t> places;
    for (std::size_t i = first; i < results.size(); ++i) {
        auto* group = dynamic_cast<COutlineGroup*>(results[i].get());
        if (group)
            for (COutlines* source : sources)
                if (auto* from = dynamic_cast<COutlineGroup*>(source))
                    group->TakeOverDirections(*from, false);
        results[i]->GenerateStitches(1);
        if (group) {
            places.push_back(i);
            // The transfer of direction points needs all groups in one list, so ownership moves
            // there and the result slots stay null until the last loop refills them. The static
            // cast holds because the dynamic cast above succeeded for this object.
            groups.emplace_back(static_cast<COutlineGroup*>(results[i].release()));
        }
    }
    for (COutlines* source : sources)
        if (auto* from = dynamic_cast<COutlineGroup*>(source))
            COutlineGroup::TransferDirectionPoints(groups, *from);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        COutlineGroup& group = *groups[g];
        // Fallback for a group that got neither direction points nor direction lines from the
        // steps before: it asks the sources again, this time with the second argument true.
        if (group.m_directionPoints.empty() && !group.HasDirectionLines())
            for (COutlines* source : sources)
                if (auto* from = dynamic_cast<COutlineGroup*>(source))
                    group.TakeOverDirections(*from, true);
        results[places[g]] = std::move(groups[g]);
    }
    return true;
}

} // namespace corvantia
