#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnRails.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr double kOpenedRingGap = 10.0;
/// Each rail keeps at least this many points other than control points.
constexpr std::size_t kFewestRailPoints = 2;
constexpr int kRecalculate = 4;
constexpr int kGenerateAll = 1;

bool Holds(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

std::size_t CountIf(const DigitizePointList& rail, auto predicate)
{
    return static_cast<std::size_t>(std::count_if(rail.begin(), rail.end(), predicate));
}

} // namespace

int CColumn2::OnCloseOutline()
{
    if (m_bClosed || m_rail1Points.size() < 3 || m_rail2Points.size() < 3)
        return 0;
    if (!RailEndsMeet(m_rail1Points, m_rail2Points))
        return 0;
    m_bClosed = 1;
    // The last points move onto the first ones with everything attached to them.
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        const CPoint2D offset = rail->front()->GetPoint() - rail->back()->GetPoint();
        OffsetPoint(rail->back(), offset.x, offset.y);
    }
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

int CColumn2::FinishOutline(int smooth)
{
    if (FinishHandleOutline(smooth))
        return 1;
    // A rail that its closing cannot join over its first point is closed by the flag alone: every
    // recomputation closes its curve.
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        if (rail->size() <= 2 || rail->back()->GetPoint() == rail->front()->GetPoint())
            continue;
        CloseOutline(*rail, smooth != 0);
    }
    // Set before the rails are recomputed, so that the arrays come back to their first points.
    m_bClosed = 1;
    RecalculateRails();
    return 1;
}

int CColumn2::CollectPointLists(std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>& /*inner*/,
    std::vector<DigitizePoint*>& entryExit)
{
    outlines.push_back(&m_rail1Points);
    outlines.push_back(&m_rail2Points);
    entryExit.push_back(&m_EntryPoint);
    entryExit.push_back(&m_ExitPoint);
    return 1;
}

int CColumn2::DeleteSelectedRailPoints(std::vector<DigitizePoint*>& selection)
{
    const auto selectedNode
        = [&](const DigitizePoint* p) { return p->GetType() != PointKind::BezierHandle && Holds(selection, p); };
    const auto isHandle = [](const DigitizePoint* p) { return p->GetType() == PointKind::BezierHandle; };
    const std::size_t s1 = CountIf(m_rail1Points, selectedNode);
    const std::size_t s2 = CountIf(m_rail2Points, selectedNode);
    DeletePoints(m_rail1Points, selection);
    DeletePoints(m_rail2Points, selection);
    const std::size_t c1 = CountIf(m_rail1Points, isHandle);
    const std::size_t c2 = CountIf(m_rail2Points, isHandle);
    if (m_rail1Points.size() < c1 + kFewestRailPoints + s1 || m_rail2Points.size() < c2 + kFewestRailPoints + s2) {
        CurrentPrompts().Beep();
        return 0;
    }
    const RailPlace entry = PlaceOf(m_EntryPoint, m_rail1Points, m_rail2Points);
    const RailPlace exit = PlaceOf(m_ExitPoint, m_rail1Points, m_rail2Points);

    DigitizePoint* remembered = nullptr;
    for (DigitizePointList* rail : {&m_rail2Points, &m_rail1Points}) {
        bool first = true;
        for (std::size_t i = rail->size(); i-- > 0;) {
            DigitizePoint* point = (*rail)[i];
            if (!Holds(selection, point))
                continue;
            if (first && rail == &m_rail2Points)
                remembered = i > 0 ? (*rail)[i - 1] : rail->back();
            first = false;
            if (m_bHasDirectionPoints)
                AdjustDirectionPoints(static_cast<int>(i), false, rail == &m_rail1Points ? 1 : 2);
            std::erase(selection, point);
            if (remembered == point)
                remembered = nullptr;
            AttachHandles(point, nullptr, nullptr);
            rail->Remove(point);
        }
    }
    selection.clear();
    DigitizePoint* chosen = remembered ? remembered : m_rail2Points.front();
    if (chosen)
        selection.push_back(chosen);
    PutBack(m_EntryPoint, entry, m_rail1Points, m_rail2Points);
    PutBack(m_ExitPoint, exit, m_rail1Points, m_rail2Points);
    RecalculateRails();
    return 1;
}

COutlines::SplitResult CColumn2::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    if (m_rail1Points.empty() || m_rail2Points.empty())
        return {};
    if (selection.size() == 2) {
        m_directionPoints.clear();
        m_bHasDirectionPoints = 0;
        DigitizePoint* first = selection[0];
        DigitizePoint* second = selection[1];
        if (!m_rail1Points.Contains(first))
            std::swap(first, second);
        if (m_rail1Points.Contains(first) && m_rail2Points.Contains(second)) {
            if (IsClosed())
                return {SplitClosed(first, second), nullptr};
            const auto inner = [](const DigitizePointList& rail, const DigitizePoint* point) {
                return point != rail.front() && point != rail.back();
            };
            if (inner(m_rail1Points, first) && inner(m_rail2Points, second)) {
                std::unique_ptr<COutlines> created = SplitOpen(first, second);
                COutlines* part = created.get();
                return {part, std::move(created)};
            }
        }
    }
    CurrentPrompts().Tell(LookupText(ColumnText::kSplitColumn2), PromptIcon::Warning);
    return {};
}

std::unique_ptr<COutlines> CColumn2::SplitOpen(DigitizePoint* first, DigitizePoint* second)
{
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_EntryPoint.SetPoint(unset);
    m_ExitPoint.SetPoint(unset);
    auto column = std::make_unique<CColumn2>();
    column->m_nDigitizingState = m_nDigitizingState;
    column->CopySettingsFrom(*this);
    for (auto [rail, split] : {std::pair{&m_rail1Points, first}, std::pair{&m_rail2Points, second}}) {
        DigitizePointList& into = rail == &m_rail1Points ? column->m_rail1Points : column->m_rail2Points;
        const std::size_t at = static_cast<std::size_t>(rail->IndexOf(split));
        CopyPointTo(*column, into, *split, false, true)->SetType(PointKind::Corner);
        for (std::size_t i = at + 1; i < rail->size(); ++i)
            CopyPointTo(*column, into, *(*rail)[i], true, true);
        while (rail->size() > at + 1) {
            AttachHandles(rail->back(), nullptr, nullptr);
            rail->RemoveBack();
        }
        into.back()->SetType(PointKind::Corner);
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

COutlines* CColumn2::SplitClosed(DigitizePoint* first, DigitizePoint* second)
{
    for (auto [rail, split] : {std::pair{&m_rail1Points, first}, std::pair{&m_rail2Points, second}}) {
        // A ring that repeats its first point at its end drops the repeat on the side away from the split.
        if (rail->size() > 1 && rail->back()->GetPoint() == rail->front()->GetPoint()) {
            DigitizePoint* duplicate = split == rail->back() ? rail->front() : rail->back();
            AttachHandles(duplicate, nullptr, nullptr);
            rail->Remove(duplicate);
        }
        RotateToStart(*rail, static_cast<std::size_t>(rail->IndexOf(split)));
    }
    // The opened ring ends on a copy of its new first point, drawn back so that the ends do not overlap.
    for (DigitizePointList* rail : {&m_rail1Points, &m_rail2Points}) {
        rail->front()->SetType(PointKind::Corner);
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
