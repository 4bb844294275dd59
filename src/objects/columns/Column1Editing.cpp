#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>

namespace corvantia {

namespace {

/// How far the end of a ring opened by a split is drawn back, so that the ends do not overlap.
constexpr double kOpenedRingGap = 10.0;
/// A column keeps at least this many pairs.
constexpr std::size_t kFewestPairs = 2;
constexpr int kRecalculate = 4;
constexpr int kGenerateAll = 1;

bool IsControlPoint(const DigitizePoint* point)
{
    return point->GetType() == PointKind::BezierHandle;
}

bool Holds(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

void Drop(std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    std::erase(selection, point);
}

} // namespace

std::vector<DigitizePoint*> PairPoints(const DigitizePointList& rail)
{
    std::vector<DigitizePoint*> points;
    for (DigitizePoint* point : rail)
        if (!IsControlPoint(point))
            points.push_back(point);
    return points;
}

int CColumn1::OnCloseOutline()
{
    if (m_bClosed || m_rail1Points.size() < 3 || m_rail2Points.size() < 3)
        return 0;
    if (!RailEndsMeet(m_rail1Points, m_rail2Points))
        return 0;
    m_bClosed = 1;
    // The ring closes over the first points.
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        AttachHandles(rail->back(), nullptr, nullptr);
        rail->RemoveBack();
    }
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

int CColumn1::FinishOutline(int smooth)
{
    if (FinishHandleOutline(smooth))
        return 1;
    if (m_rail1Points.size() < 3 || m_rail2Points.size() < 3)
        return 0;
    const bool open = m_rail1Points.back()->GetPoint() != m_rail1Points.front()->GetPoint()
        || m_rail2Points.back()->GetPoint() != m_rail2Points.front()->GetPoint();
    if (open) {
        const bool matched = m_rail1Points.size() == m_rail2Points.size();
        if (CloseOutline(m_rail1Points, smooth != 0))
            CloseOutline(m_rail2Points, smooth != 0);
        // The pairs stay matched: rail one gets a partner for rail two's closing point, on its ring point.
        if (matched && m_rail1Points.size() < m_rail2Points.size())
            m_rail1Points.Append(m_rail1Points.front()->GetPoint(), PointKind::Corner);
    }
    // Set before the rails are recomputed, so that the arrays come back to their first points.
    m_bClosed = 1;
    RecalculateRails();
    return 1;
}

std::vector<DigitizePoint*> CColumn1::PairOrder() const
{
    std::vector<DigitizePoint*> order;
    for (std::size_t i = 0; i < m_rail1Points.size() && i < m_rail2Points.size(); ++i) {
        order.push_back(m_rail1Points[i]);
        order.push_back(m_rail2Points[i]);
    }
    return order;
}

int CColumn1::CollectPointLists(std::vector<DigitizePointList*>& /*outlines*/,
    std::vector<DigitizePointList*>& /*inner*/, std::vector<DigitizePoint*>& entryExit)
{
    const std::vector<DigitizePoint*> order = PairOrder();
    entryExit.insert(entryExit.end(), order.begin(), order.end());
    entryExit.push_back(&m_EntryPoint);
    entryExit.push_back(&m_ExitPoint);
    return 1;
}

int CColumn1::DeleteSelectedPairs(std::vector<DigitizePoint*>& selection)
{
    const RailPlace entry = PlaceOf(m_EntryPoint, m_rail1Points, m_rail2Points);
    const RailPlace exit = PlaceOf(m_ExitPoint, m_rail1Points, m_rail2Points);
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        DeletePoints(*rail, selection);
        for (DigitizePoint* point : std::vector<DigitizePoint*>(rail->begin(), rail->end()))
            if (IsControlPoint(point) && Holds(selection, point)) {
                Drop(selection, point);
                rail->Remove(point);
            }
    }

    const std::vector<DigitizePoint*> first = PairPoints(m_rail1Points);
    const std::vector<DigitizePoint*> second = PairPoints(m_rail2Points);
    const std::size_t pairs = std::min(first.size(), second.size());
    std::size_t selectedPairs = 0;
    for (std::size_t i = 0; i < pairs; ++i)
        selectedPairs += Holds(selection, first[i]) || Holds(selection, second[i]) ? 1 : 0;
    if (selectedPairs == 0)
        return 0;
    if (pairs < kFewestPairs + selectedPairs) {
        CurrentPrompts().Beep();
        return 0;
    }

    DigitizePoint* remembered = nullptr;
    bool removedAny = false;
    for (std::size_t i = pairs; i-- > 0;) {
        if (!Holds(selection, first[i]) && !Holds(selection, second[i]))
            continue;
        if (!removedAny && i > 0)
            remembered = second[i - 1];
        removedAny = true;
        if (m_bHasDirectionPoints)
            AdjustDirectionPoints(static_cast<int>(i), false, 0);
        for (DigitizePoint* point : {first[i], second[i]}) {
            Drop(selection, point);
            if (remembered == point)
                remembered = nullptr;
            AttachHandles(point, nullptr, nullptr);
        }
        m_rail1Points.Remove(first[i]);
        m_rail2Points.Remove(second[i]);
    }
    if (selection.empty()) {
        DigitizePoint* chosen = remembered ? remembered : m_rail2Points.back();
        if (chosen)
            selection.push_back(chosen);
    }
    PutBack(m_EntryPoint, entry, m_rail1Points, m_rail2Points);
    PutBack(m_ExitPoint, exit, m_rail1Points, m_rail2Points);
    RecalculateRails();
    return 1;
}

COutlines::SplitResult CColumn1::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    if (m_rail1Points.empty() || m_rail2Points.empty())
        return {};
    const std::size_t n = m_rail1Points.size();
    if (!IsClosed()) {
        if (n == m_rail2Points.size() && n > 2 && (selection.size() == 1 || selection.size() == 2)) {
            m_directionPoints.clear();
            m_bHasDirectionPoints = 0;
            int index = m_rail1Points.IndexOf(selection.front());
            if (index < 0)
                index = m_rail2Points.IndexOf(selection.front());
            const bool partners = selection.size() == 1
                || (index >= 0 && Holds(selection, m_rail1Points[index]) && Holds(selection, m_rail2Points[index]));
            if (partners && index > 0 && static_cast<std::size_t>(index) < n - 1) {
                std::unique_ptr<COutlines> created = SplitOpen(static_cast<std::size_t>(index));
                COutlines* second = created.get();
                return {second, std::move(created)};
            }
        }
    } else {
        m_directionPoints.clear();
        m_bHasDirectionPoints = 0;
        const std::size_t pairs = std::min(n, m_rail2Points.size());
        for (std::size_t i = 0; i < pairs && selection.size() <= 2; ++i) {
            const int held
                = (Holds(selection, m_rail1Points[i]) ? 1 : 0) + (Holds(selection, m_rail2Points[i]) ? 1 : 0);
            if (held == static_cast<int>(selection.size()))
                return {SplitClosed(i), nullptr};
        }
    }
    CurrentPrompts().Tell(LookupText(ColumnText::kSplitColumn1), PromptIcon::Warning);
    return {};
}

std::unique_ptr<COutlines> CColumn1::SplitOpen(std::size_t index)
{
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_EntryPoint.SetPoint(unset);
    m_ExitPoint.SetPoint(unset);
    auto column = std::make_unique<CColumn1>();
    column->m_nDigitizingState = m_nDigitizingState;
    column->CopySettingsFrom(*this);

    // The pairs after the split pair move to the new column; its first points are copies of the split pair.
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        DigitizePointList& into = rail == &m_rail1Points ? column->m_rail1Points : column->m_rail2Points;
        DigitizePoint* split = (*rail)[index];
        DigitizePoint* copy = CopyPointTo(*column, into, *split, false, true);
        copy->SetType(PointKind::Corner);
        for (std::size_t i = index + 1; i < rail->size(); ++i)
            CopyPointTo(*column, into, *(*rail)[i], true, i + 1 < rail->size());
        while (rail->size() > index + 1) {
            AttachHandles(rail->back(), nullptr, nullptr);
            rail->RemoveBack();
        }
        into.back()->SetType(PointKind::Corner);
        // The split point keeps its incoming handle; the outgoing one went with its copy.
        DigitizePoint* in = nullptr;
        FindAttachedAtPoint(split, &in, nullptr);
        const DigitizePoint keep = in ? *in : DigitizePoint();
        AttachAtPoint(split, in ? &keep : nullptr, nullptr);
        split->SetType(PointKind::Corner);
    }
    column->CalcWireframeAt({}, kRecalculate);
    column->GenerateStitches(kGenerateAll);
    CopyColorsTo(*column);
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(kGenerateAll);
    return column;
}

COutlines* CColumn1::SplitClosed(std::size_t index)
{
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        RotateToStart(*rail, index);
        CopyPointTo(*this, *rail, *rail->front(), true, false);
        PullBackLastPoint(*rail, kOpenedRingGap);
    }
    m_EntryPoint.SetPoint(m_rail1Points.front()->GetPoint());
    m_ExitPoint.SetPoint(m_rail2Points.back()->GetPoint());
    m_bClosed = 0;
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(kGenerateAll);
    return this;
}

} // namespace corvantia
