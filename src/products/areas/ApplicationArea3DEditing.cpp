/*
 * Deletes selected rail points while keeping the rails paired. Selected Bezier handles go alone,
 * but any other selected point takes along its partner at the same position on the other rail. The
 * caller's selection is changed in place, and the outline is computed again once something was
 * deleted.
 */
#include "geometry/points/PointKinds.h"
#include "platform/host/Prompts.h"
#include "products/areas/ApplicationArea3D.h"

#include <algorithm>

namespace corvantia {

namespace {

/// A zone needs two pairs of rail points to span a surface.
constexpr std::size_t kFewestPairs = 2;

bool Holds(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

void Drop(std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    selection.erase(std::remove(selection.begin(), selection.end(), point), selection.end());
}

std::vector<DigitizePoint*> PairPoints(const DigitizePointList& rail)
{
    std::vector<DigitizePoint*> points;
    for (DigitizePoint* point : rail)
        if (point->GetType() != PointKind::BezierHandle)
            points.push_back(point);
    return points;
}

} // namespace

int CApplicationArea3D::DeleteSelectedPoints(COru4DocInterface* /*document*/, std::vector<DigitizePoint*>& selection)
{
    if (selection.empty())
        return 0;
    const int deleted = DeleteSelectedPairs(selection);
    if (deleted)
        CalcWireframeAt({}, 4);
    return deleted;
}

int CApplicationArea3D::DeleteSelectedPairs(std::vector<DigitizePoint*>& selection)
{
    bool removedHandles = false;
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        DeletePoints(*rail, selection);
        // Loops over a copy, because Remove changes the rail during the loop.
        for (DigitizePoint* point : std::vector<DigitizePoint*>(rail->begin(), rail->end()))
            if (point->GetType() == PointKind::BezierHandle && Holds(selection, point)) {
                Drop(selection, point);
                rail->Remove(point);
                removedHandles = true;
            }
    }
    if (removedHandles)
        for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
            RemoveTrailingHandle(*rail);

    const std::vector<DigitizePoint*> first = PairPoints(m_rail1Points);
    const std::vector<DigitizePoint*> second = PairPoints(m_rail2Points);
    const std::size_t pairs = std::min(first.size(), second.size());
    std::size_t selectedPairs = 0;
    for (std::size_t i = 0; i < pairs; ++i)
        selectedPairs += Holds(selection, first[i]) || Holds(selection, second[i]) ? 1 : 0;
    if (selectedPairs == 0)
        return removedHandles ? 1 : 0;
    // With 4 pairs and 2 selected, 4 < 4 is false and 2 pairs remain; with 3 and 2 the deletion is
    // refused. Handles removed above stay removed, so the result can still be 1.
    if (pairs < kFewestPairs + selectedPairs) {
        CurrentPrompts().Beep();
        return removedHandles ? 1 : 0;
    }

    DigitizePoint* remembered = nullptr;
    bool removedAny = false;
    // Runs from the last pair down. The point before the highest deleted pair is remembered for
    // the selection: deleting pair 3 remembers second[2]. If pair 2 goes as well, the pointer is
    // cleared before the removal, so it cannot name a removed point.
    for (std::size_t i = pairs; i-- > 0;) {
        if (!Holds(selection, first[i]) && !Holds(selection, second[i]))
            continue;
        if (!removedAny && i > 0)
            remembered = second[i - 1];
        removedAny = true;
        for (DigitizePoint* point : {first[i], second[i]}) {
            Drop(selection, point);
            if (remembered == point)
                remembered = nullptr;
        }
        m_rail1Points.Remove(first[i]);
        m_rail2Points.Remove(second[i]);
    }
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points})
        if (!rail->empty())
            (*rail)[0]->SetType(PointKind::Corner);
    if (selection.empty()) {
        // At least two pairs remain here, so the second rail has a last point to choose when no
        // neighbour was remembered.
        DigitizePoint* chosen = remembered ? remembered : m_rail2Points.back();
        if (chosen)
            selection.push_back(chosen);
    }
    return 1;
}

} // namespace corvantia
